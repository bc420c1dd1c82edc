// bench_world_studio: one run shows both sides of the comparison.
//  - BM_StudioModelPoseAndDraw: a studio model of 24 bones and 2,004 triangles (167
//    boxes, each face a fan of four) advanced, posed from 30-frame run-length values
//    on every rotation channel, lit and drawn, once per frame; counter
//    allocs_per_frame counts every allocation made while drawing.
//  - BM_StudioTrianglesPretransformed: the same triangles sent to the renderer in the
//    same immediate-mode calls with view-space positions, texture coordinates and
//    light already computed: the renderer's own cost, the floor.
#include <benchmark/benchmark.h>
#include <tarvofl/tarvofl.h>

#include <platform/video/Display.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "SampleStudioModels.h"
#include "app/Collision.h"
#include "app/GameContext.h"
#include "world/RenderView.h"
#include "world/StudioModel.h"

#include "CountingNew.h"
#include "GameView.h"

namespace {

using namespace sampledata;

// With 167 boxes dealt out as k % 24, bones 0 to 22 carry seven boxes each and bone 23 carries
// six. The triangle count follows from the boxes: 167 * 6 faces * 2 = 2004.
constexpr int kBones = 24;
constexpr int kFrames = 30;
constexpr int kBoxes = 167;

class NoImages : public IStudioTextureSink {
public:
    int ImageTexture(const char*) override { return -1; }
    void Upload(int id, int width, int height, const std::vector<std::uint8_t>& rgb) override
    {
        flTexImage2D(GL_TEXTURE_2D, id, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    }
};

// Takes no input and uses no random numbers, so each call gives the same model. Scene relies on
// that: it encodes one result for the model to load and reads vertices and commands from a second
// one.
StudioModelSpec Boxes()
{
    StudioModelSpec m;
    m.name = "boxes";
    for (int b = 0; b < kBones; ++b) {
        StudioBoneSpec bone;
        bone.name = "b" + std::to_string(b);
        // The bones form a binary tree: 1 and 2 hang from 0, and 23 hangs from 11. A parent's
        // index is lower than its child's, so one pass in index order meets parents first.
        bone.parent = b == 0 ? -1 : (b - 1) / 2;
        bone.value = {b == 0 ? 0.0f : 2.0f, 0, b == 0 ? 0.0f : 1.5f, 0, 0, 0};
        bone.scale = {1, 1, 1, 0.002f, 0.002f, 0.002f};
        m.bones.push_back(bone);
    }
    StudioSequenceSpec s;
    s.name = "sway";
    s.fps = 30;
    s.frames = kFrames;
    s.boxMin = {-20, -20, -20};
    s.boxMax = {20, 20, 20};
    StudioBlendSpec blend(kBones);
    for (int b = 0; b < kBones; ++b) {
        // Only the rotation channels 3 to 5 get runs. Raw values stay within 150, which the 0.002
        // scale turns into at most 0.3, and b + c shifts the phase so that neighbouring bones and
        // channels differ.
        for (int c = 3; c < 6; ++c) {
            StudioRunSpec run;
            for (int f = 0; f < kFrames; ++f)
                run.values.push_back(static_cast<std::int16_t>(150 * std::sin(0.2 * f + b + c)));
            run.total = kFrames;
            blend[std::size_t(b)][std::size_t(c)] = {run};
        }
    }
    s.blends = {blend};
    m.sequences = {s};
    StudioTextureSpec t;
    t.name = "boxes.bmp";
    t.width = t.height = 8;
    // A checkerboard of palette entries 0 and 1: pixel 0 gives 0, pixel 1 gives 1, and pixel 8,
    // which starts the next row, gives 1 again.
    for (int i = 0; i < 64; ++i) t.pixels.push_back(static_cast<std::uint8_t>((i / 8 + i) % 2));
    t.palette.assign(768, 0);
    t.palette[0] = 200, t.palette[1] = 120, t.palette[2] = 60;
    t.palette[3] = 240, t.palette[4] = 220, t.palette[5] = 160;
    m.textures = {t};
    m.skins = {{0}};

    StudioSubModelSpec sm;
    sm.name = "boxes";
    StudioMeshSpec mesh;
    // Corner numbers are bit masks: 4 is high x, 2 high y, 1 high z. Face 0 uses 0, 2, 3 and 1,
    // all without bit 4, so it is the low x side and matches the first normal. Both tables must
    // keep the same face order.
    static const int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    static const float kNormals[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int k = 0; k < kBoxes; ++k) {
        const auto bone = static_cast<std::uint8_t>(k % kBones);
        // Boxes 0.4 wide sit on a 5 by 7 grid with a step of 0.5; box 7 lands at x 1.0, z 0.5.
        // Offsets repeat after 35 boxes, but then on another bone.
        const float ox = static_cast<float>(k % 5) * 0.5f, oz = static_cast<float>(k / 5 % 7) * 0.5f;
        // Taken before this box's corners and normals are appended, so they are the base indices
        // for its faces.
        const int v0 = static_cast<int>(sm.vertices.size()), n0 = static_cast<int>(sm.normals.size());
        for (int c = 0; c < 8; ++c) {
            sm.vertices.push_back({ox + (c & 4 ? 0.4f : 0), (c & 2 ? 0.4f : 0), oz + (c & 1 ? 0.4f : 0)});
            sm.vertexBones.push_back(bone);
        }
        for (const auto& n : kNormals) {
            sm.normals.push_back({n[0], n[1], n[2]});
            sm.normalBones.push_back(bone);
        }
        for (int f = 0; f < 6; ++f) {
            // The negative count marks a fan of four corners. Each corner follows as four values:
            // vertex index, normal index, then s and t in texels, 0 or 8.
            mesh.commands.push_back(-4);
            for (int c = 0; c < 4; ++c) {
                for (int v : {v0 + kFaces[f][c], n0 + f, (c & 1) * 8, (c & 2) * 4})
                    mesh.commands.push_back(static_cast<std::int16_t>(v));
            }
        }
    }
    sm.meshes = {mesh};
    m.bodyParts = {StudioBodyPartSpec{"body", 1, {sm}}};
    return m;
}

struct Scene {
    platform::video::HeadlessPresenter presenter;
    CYModelState record;
    CCModel model{"boxes"};
    struct Corner {
        float s, t, light, x, y, z;
    };
    std::vector<Corner> corners; // three per triangle, as the model sends them

    Scene()
    {
        StartGameView(presenter);
        flDisable(GL_FOG);
        CRenderView* rv = CreateRenderView();
        Matrix4x4 view;
        MatrixLookAt(view, Vec3{0, -60, 10}, Vec3{0, 0, 9}, Vec3{0, 0, 1});
        rv->SetMatrix(1, view);
        rv->SetMatrix(0, Matrix4x4::Identity());
        const Bytes bytes = WriteStudioModel(Boxes());
        NoImages sink;
        model.Load(
            "boxes.mdl",
            [&](const std::string&, std::string& out) {
                out.assign(bytes.begin(), bytes.end());
                return true;
            },
            sink);
        // The model keeps a pointer to a member of this same Scene, so a Scene must not be copied
        // or moved.
        model.state = &record;
        // Halfway between two stored frames. It must be set before PoseBones, since the fixed
        // corners are taken from that pose.
        record.frame = 3.5f;

        // What the model computes for one frame, done once: the posed, view-space
        // corners of every triangle of the fans.
        const StudioModelSpec spec = Boxes();
        const StudioSubModelSpec& sm = spec.bodyParts[0].models[0];
        const Matrix3x4* bones = model.PoseBones();
        Matrix3x4 vw;
        std::copy_n(view.m, 12, vw.m);
        std::vector<Vec3> points;
        for (std::size_t v = 0; v < sm.vertices.size(); ++v) {
            Matrix3x4 combined;
            // Vertices are stored relative to their bone, so the bone matrix applies first and the
            // view second. The world matrix is the identity and can be left out.
            MatrixMultiply(vw, bones[sm.vertexBones[v]], combined);
            Vec3 p;
            MatrixTransformPoint(Vec3{sm.vertices[v][0], sm.vertices[v][1], sm.vertices[v][2]}, combined, p);
            points.push_back(p);
        }
        const std::vector<std::int16_t>& c = sm.meshes[0].commands;
        // One count plus four corners of four values makes 17 entries per fan. This stride holds
        // only while Boxes writes nothing but four-corner fans.
        for (std::size_t at = 0; at < c.size(); at += 1 + 16) {
            const std::int16_t* fan = &c[at + 1];
            const auto corner = [&](int i) {
                const std::int16_t* q = fan + 4 * i;
                const Vec3& p = points[std::size_t(q[0])];
                corners.push_back({q[2] / 8.0f, q[3] / 8.0f, 0.8f, p.x, p.y, p.z});
            };
            // Splits the fan into triangles 0, 2, 1 and 0, 3, 2.
            for (int k = 1; k + 1 < 4; ++k) {
                corner(0);
                corner(k + 1);
                corner(k);
            }
        }
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_StudioModelPoseAndDraw(benchmark::State& state)
{
    Scene& s = TheScene();
    // The Scene constructor creates the render view, so this must come after TheScene().
    CRenderView& rv = *g_renderView;
    CYGameContext* ctx = GetGameContext();
    ctx->prevDrawTime = 0;
    // The times stay fixed, so each drawn frame sees the same step of 1/60 second, half a frame of
    // the 30 fps sequence.
    ctx->drawTime = 1.0f / 60;
    auto frame = [&] {
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        s.model.Render(rv);
    };
    DrawCountingAllocations(state, frame);
    state.counters["triangles"] = static_cast<double>(s.corners.size() / 3);
}
BENCHMARK(BM_StudioModelPoseAndDraw)->Unit(benchmark::kMicrosecond);

void BM_StudioTrianglesPretransformed(benchmark::State& state)
{
    Scene& s = TheScene();
    const int id = s.model.files->textureIds[0];
    for (auto _ : state) {
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        flBindTexture(GL_TEXTURE_2D, static_cast<unsigned>(id));
        flEnable(GL_TEXTURE_2D);
        for (std::size_t i = 0; i < s.corners.size(); i += 3) {
            // One begin and end pair per triangle, not one for the whole list, keeps the call
            // pattern comparable with the model's own drawing.
            flBegin(GL_TRIANGLES);
            for (std::size_t k = i; k < i + 3; ++k) {
                const Scene::Corner& c = s.corners[k];
                flTexCoord2f(c.s, c.t);
                flColor3f(c.light, c.light, c.light);
                flVertex3f(c.x, c.y, c.z);
            }
            flEnd();
        }
    }
    state.counters["triangles"] = static_cast<double>(s.corners.size() / 3);
}
BENCHMARK(BM_StudioTrianglesPretransformed)->Unit(benchmark::kMicrosecond);

} // namespace
