// bench_world_animation: one run shows both sides of each comparison.
//  - BM_AnimatorAdvance: 100 animators of 24 bones (rotation and position tracks of
//    30 keys) advanced by one frame; counter allocs_per_frame counts every
//    allocation made while advancing.
//  - BM_PlainQuaternionSteps: the same number of quaternion and vector steps in a
//    plain loop over arrays (key search and node writes left out): the floor.
//  - BM_DrawSMDMesh: a 2,000-triangle skinned mesh over 24 bones drawn through the
//    render context (skinning, light per normal).
//  - BM_PretransformedSMDElements: the same elements sent to the renderer with the
//    positions and colours already computed: the renderer's own cost.
#include <benchmark/benchmark.h>
#include <tarvofl/tarvofl.h>

#include <platform/video/Display.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "app/Collision.h"
#include "objects/BaseObject.h"
#include "world/Animator.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

#include "CountingNew.h"
#include "GameView.h"

namespace {

// Two independent comparisons share this code. Crowd supplies animators for the first, with a
// plain loop over the same 100 * 24 = 2400 bones beside it. Skin supplies the second: it starts
// the game view, builds a mesh bound to bones and also stores the transformed positions and lit
// colours, so one benchmark computes them per frame and the other just submits them. Crowd and
// Skin are function-local statics, built on first use and kept while the library repeats a
// benchmark to settle its iteration count.
constexpr int kAnimators = 100;
constexpr int kBones = 24;
constexpr int kKeys = 30;

struct Crowd {
    std::vector<std::unique_ptr<CYObject>> objects;
    // Declared after the objects, so the animators are destroyed first; they were initialised with
    // pointers to those objects and their models.
    std::vector<std::unique_ptr<CYAnimator>> animators;

    Crowd()
    {
        std::vector<CYAnimChannel> channels(kBones);
        for (int b = 0; b < kBones; ++b) {
            auto rot = std::make_shared<CYKeyTrack>();
            rot->InitRotation(kKeys);
            auto pos = std::make_shared<CYKeyTrack>();
            pos->InitVector(kKeys);
            for (int k = 0; k < kKeys; ++k) {
                rot->keyTimes[static_cast<size_t>(k)] = static_cast<DWORD>(k);
                pos->keyTimes[static_cast<size_t>(k)] = static_cast<DWORD>(k);
                // The angle climbs from 0 to 0.6 and drops back at keys 7, 14, 21 and 28, so
                // neighbouring keys always differ and there's a real rotation to interpolate.
                RotationXYZToQuaternion(0.1f * static_cast<float>(k % 7), 0.05f * static_cast<float>(b), 0,
                                        rot->rotations[static_cast<size_t>(k)]);
                pos->vectors[static_cast<size_t>(k)] = {static_cast<float>(k), 0, static_cast<float>(b)};
            }
            channels[static_cast<size_t>(b)].rotationTrack = rot;
            channels[static_cast<size_t>(b)].positionTrack = pos;
        }
        for (int a = 0; a < kAnimators; ++a) {
            auto object = std::make_unique<CYObject>("crowd");
            auto* model = new CYModelNode("model");
            for (int b = 0; b < kBones; ++b) {
                auto* bone = new CYNode("bone");
                bone->boneIndex = b;
                model->AddChild(bone);
                model->bones.push_back(bone);
                // The tracks are shared by the whole crowd and only the target node changes per
                // animator. Index b must mean the same bone in boneIndex, in model->bones and in
                // the channel list.
                channels[static_cast<size_t>(b)].node = bone;
            }
            model->boneCount = kBones;
            object->SetGraphic(model);
            auto animator = std::make_unique<CYAnimator>();
            animator->Init(object.get(), model, kBones, 2);
            animator->animations[0].SetName("walk");
            animator->animations[0].length = kKeys;
            animator->animations[0].SetKeys(kBones, channels.data());
            // Start values run from 0.0 to 2.9 and repeat after 30 animators, so the crowd doesn't
            // pass its keys in step.
            animator->Play(0, static_cast<float>(a % kKeys) / 10.0f, 0.1f);
            // The animation follows itself and loops, so the animators still have work however
            // many iterations are run.
            animator->QueueNext(0);
            animator->SetLoop();
            objects.push_back(std::move(object));
            animators.push_back(std::move(animator));
        }
    }
};

void BM_AnimatorAdvance(benchmark::State& state)
{
    static Crowd crowd;
    // Read after the crowd exists, so its construction isn't counted. One frame here is one
    // iteration over all 100 animators.
    const long long before = g_allocations.load();
    for (auto _ : state) {
        for (auto& a : crowd.animators) a->Advance(0.05f);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimatorAdvance)->Unit(benchmark::kMicrosecond);

void BM_PlainQuaternionSteps(benchmark::State& state)
{
    // Two key sets taken in turn, so that every step stays a real spherical step as
    // it does when an animation moves from key to key.
    std::vector<QuatWXYZ> states(kAnimators * kBones), keysA(kAnimators * kBones), keysB(kAnimators * kBones);
    std::vector<Vec3> positions(kAnimators * kBones), targets(kAnimators * kBones);
    for (size_t i = 0; i < keysA.size(); ++i) {
        RotationXYZToQuaternion(0.01f * static_cast<float>(i % 50), 0.6f, 0, keysA[i]);
        // Opposite turns of 0.6 and -0.6 keep the states moving. With one key set the remaining
        // gap would shrink to 0.9 of itself each pass, about 1% after 44 passes.
        RotationXYZToQuaternion(0.01f * static_cast<float>(i % 50), -0.6f, 0, keysB[i]);
        targets[i] = {static_cast<float>(i % 30), 0, 1};
    }
    const float w = 0.1f;
    bool odd = false;
    for (auto _ : state) {
        const std::vector<QuatWXYZ>& keys = odd ? keysB : keysA;
        odd = !odd;
        for (size_t i = 0; i < states.size(); ++i) {
            // The old value is copied because states[i] is also the output of the interpolation.
            const QuatWXYZ from = states[i];
            QuaternionInterpolate(states[i], from, keys[i], w);
            Vec3& p = positions[i];
            // Moves a tenth of the way per pass: from 0 towards 10 it goes to 1, then to 1.9.
            p = {targets[i].x * w + p.x * (1 - w), targets[i].y * w + p.y * (1 - w), targets[i].z * w + p.z * (1 - w)};
        }
        benchmark::DoNotOptimize(states.data());
        benchmark::DoNotOptimize(positions.data());
    }
}
BENCHMARK(BM_PlainQuaternionSteps)->Unit(benchmark::kMicrosecond);

// A skinned mesh of about 2,000 triangles: 167 small boxes of 8 corners, 6 normals
// and 12 triangles spread over 24 bones.
struct Skin {
    platform::video::HeadlessPresenter presenter;
    std::vector<SMDVertex> vertices;
    std::vector<SMDNormal> normals;
    std::vector<FLTriangleVertex> elements;
    std::vector<float> positions; // pre-transformed (view space)
    std::vector<float> colours;   // pre-lit grey per normal

    Skin()
    {
        StartGameView(presenter);
        flDisable(GL_FOG);
        CRenderView* rv = CreateRenderView();
        Matrix4x4 view;
        MatrixLookAt(view, Vec3{0, -60, 10}, Vec3{0, 0, 9}, Vec3{0, 0, 1});
        rv->SetMatrix(1, view);
        for (int b = 0; b < kBones; ++b) {
            Matrix4x4 m = Matrix4x4::Identity();
            // Bones stand in a grid of 6 columns and 4 rows, x from -8 to 7 and z from 0 to 12.
            // Bone 23 is at x 7, z 12.
            m.at(0, 3) = static_cast<float>(b % 6) * 3.0f - 8.0f;
            m.at(2, 3) = static_cast<float>(b / 6) * 4.0f;
            rv->SetBoneMatrix(b, m);
        }
        // Corner numbers are bit masks: 4 is high x, 2 is high y, 1 is high z. The faces are
        // listed in the order of kNormals, so face f uses normal f; face 0 holds corners 0 to 3,
        // all at low x, and its normal is -x.
        static const int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        static const float kNormals[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
        const int boxes = 2000 / 12 + 1; // 167 boxes: 2,004 triangles
        for (int k = 0; k < boxes; ++k) {
            const int bone = k % kBones;
            // Boxes on the same bone are shifted so they don't coincide. Box 24 returns to bone 0
            // but sits at x 2.0, z 2.0.
            const float ox = static_cast<float>(k % 5) * 0.5f, oz = static_cast<float>(k / 5 % 7) * 0.5f;
            // The bases are taken before this box's corners are added, since the face table counts
            // from 0 within a box.
            const int v0 = static_cast<int>(vertices.size()), n0 = static_cast<int>(normals.size());
            for (int c = 0; c < 8; ++c) {
                vertices.push_back({bone, {ox + (c & 4 ? 0.4f : 0), (c & 2 ? 0.4f : 0), oz + (c & 1 ? 0.4f : 0)}});
            }
            for (const auto& n : kNormals) normals.push_back({bone, {n[0], n[1], n[2]}});
            for (int f = 0; f < 6; ++f) {
                for (const int* tri : {kTriA, kTriB}) {
                    FLTriangleVertex t;
                    // Each face is split into two triangles. For box 1, v0 is 8 and n0 is 6, so
                    // the second triangle of face 2 uses vertices 8, 13 and 12 with normal 8.
                    for (int c = 0; c < 3; ++c) t.corner[c] = {v0 + kFaces[f][tri[c]], n0 + f, 0, 0};
                    elements.push_back(t);
                }
            }
        }
        // What DrawSMDMesh computes, done once.
        for (const SMDVertex& v : vertices) {
            Vec3 p;
            // Needs the bone matrices set above. Positions keep the order of vertices and colours
            // that of normals, so the same element indices fit both benchmarks.
            TransformPoint(p, v.position, rv->boneMatrices[v.bone]);
            positions.insert(positions.end(), {p.x, p.y, p.z});
        }
        for (const SMDNormal& n : normals) {
            Vec3 d;
            TransformVector(d, n.direction, rv->boneNormalMatrices[n.bone]);
            const float grey = rv->LightModel(d);
            colours.insert(colours.end(), {grey, grey, grey});
        }
    }
    static constexpr int kTriA[3] = {0, 1, 2};
    static constexpr int kTriB[3] = {0, 2, 3};
};

Skin& TheSkin()
{
    static Skin skin;
    return skin;
}

void BM_DrawSMDMesh(benchmark::State& state)
{
    Skin& s = TheSkin();
    // Read after TheSkin, whose constructor creates the render view.
    CRenderView& rv = *g_renderView;
    auto frame = [&] {
        // Colour and depth are cleared inside the timed part in both mesh benchmarks, so each
        // frame starts empty and the clearing cost cancels out in the comparison.
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        rv.DrawSMDMesh(static_cast<int>(s.vertices.size()), s.vertices.data(), static_cast<int>(s.normals.size()),
                       s.normals.data(), static_cast<int>(s.elements.size()), s.elements.data());
    };
    DrawCountingAllocations(state, frame);
    state.counters["triangles"] = static_cast<double>(s.elements.size());
}
BENCHMARK(BM_DrawSMDMesh)->Unit(benchmark::kMicrosecond);

void BM_PretransformedSMDElements(benchmark::State& state)
{
    Skin& s = TheSkin();
    for (auto _ : state) {
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        flVertexPointerEx(s.positions.data(), static_cast<int>(s.vertices.size()));
        // Colours are counted by normals and not by vertices: a corner's normal index selects its
        // grey, three floats per entry.
        flColorPointer(s.colours.data(), static_cast<int>(s.normals.size()));
        for (FLTriangleVertex& t : s.elements) flDrawSMDElements(GL_TRIANGLES, &t);
    }
}
BENCHMARK(BM_PretransformedSMDElements)->Unit(benchmark::kMicrosecond);

} // namespace
