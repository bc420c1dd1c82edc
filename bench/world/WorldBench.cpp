// bench_world: one run shows both sides of each comparison.
//  - BM_ZMeshObjects: 30 Z-mesh models of about 800 triangles drawn through their
//    graphic objects (transform, light, back faces, per-face state); counter
//    allocs_per_frame counts every allocation made while drawing.
//  - BM_PretransformedTriangles: the same triangles, already in view space and lit,
//    sent straight to the renderer: the renderer's own cost.
//    The client's share is the first minus the second.
//  - BM_ZMeshObjectsUntextured: the same models in a material's colour, without a
//    texture, as the furniture is drawn.
//  - BM_ZMeshRead / BM_CopyBytes: reading a large Z mesh next to a copy of its bytes.
#include <benchmark/benchmark.h>
#include <tarvofl/tarvofl.h>

#include <platform/video/Display.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "SampleModels.h"
#include "SampleTextures.h"
#include "app/GameContext.h"
#include "platform/PathResolver.h"
#include "world/ModelDraw.h"
#include "world/RenderView.h"
#include "world/ZMeshObject.h"
#include "world/ZModel.h"

#include "CountingNew.h"
#include "GameView.h"

namespace {

constexpr int kModels = 30;

struct Scene {
    std::filesystem::path folder;
    platform::video::HeadlessPresenter presenter;
    std::vector<std::unique_ptr<CYASEGraphicObject>> objects;
    std::vector<std::unique_ptr<CYASEGraphicObject>> plainObjects;
    std::vector<Matrix4x4> places;
    // The direct path: per model, per triangle three (x, y, z, u, v, grey) corners.
    std::vector<std::vector<float>> triangles;
    std::vector<int> textures;

    Scene()
    {
        folder = std::filesystem::temp_directory_path() / ("rhm-bench-world-" + std::to_string(::getpid()));
        std::string error;
        sampledata::WriteTexture(folder, "material/stone.jpg", sampledata::Checker(64, 0x808080, 0xA0A0A0, 8), &error);
        platform::SetInstallationRoot(folder);
        flSetInstallRoot(folder.c_str());
        StartGameView(presenter);
        flEnable(GL_CLIP_PLANE0);
        flDisable(GL_FOG);
        CRenderView* rv = CreateRenderView();
        Matrix4x4 view;
        MatrixLookAt(view, Vec3{0, -300, 150}, Vec3{0, 0, 20}, Vec3{0, 0, 1});
        rv->SetMatrix(1, view);

        sampledata::ZWriteMesh mesh;
        sampledata::ZWriteMaterial stone;
        stone.texture = "stone.jpg";
        mesh.materials = {stone};
        mesh.objects = {sampledata::SphereObject(1000, 1000, 20, 21, 0)}; // 798 triangles
        const auto bytes = sampledata::EncodeZMesh(mesh, sampledata::ZLayout::binary);
        for (int i = 0; i < kModels; ++i) {
            ZModelSlot& slot = ZModelCacheSlot(i);
            std::snprintf(slot.path, sizeof slot.path, "bench%d.z", i);
            slot.scale = 0.012f;
            ReadZMeshBytes(slot, bytes.data(), bytes.size());
            objects.push_back(std::make_unique<CYASEGraphicObject>("bench", i));
            Matrix4x4 place = Matrix4x4::Identity();
            place.at(0, 3) = -150.0f + 60.0f * static_cast<float>(i % 6);
            place.at(1, 3) = 60.0f * static_cast<float>(i / 6);
            places.push_back(place);
        }
        // The same spheres untextured, in a material's colour, as the furniture is drawn.
        sampledata::ZWriteMesh plain;
        sampledata::ZWriteMaterial paint;
        paint.red = 200, paint.green = 120, paint.blue = 60;
        plain.materials = {paint};
        plain.objects = {sampledata::SphereObject(1000, 1000, 20, 21, 0)};
        const auto plainBytes = sampledata::EncodeZMesh(plain, sampledata::ZLayout::binary);
        for (int i = 0; i < kModels; ++i) {
            ZModelSlot& slot = ZModelCacheSlot(kModels + i);
            std::snprintf(slot.path, sizeof slot.path, "plain%d.z", i);
            slot.scale = 0.012f;
            ReadZMeshBytes(slot, plainBytes.data(), plainBytes.size());
            plainObjects.push_back(std::make_unique<CYASEGraphicObject>("plain", kModels + i));
        }
        // The direct path's triangles: what the client would send, computed once.
        for (int i = 0; i < kModels; ++i) {
            rv->SetMatrix(0, places[static_cast<size_t>(i)]);
            Matrix4x4 combined;
            MatrixMultiply4(combined, rv->worldMatrix, rv->viewMatrix);
            const ZModelSlot& s = ZModelCacheSlot(i);
            const ZObject& o = s.objects[0];
            textures.push_back(s.materials[0].textureSlot);
            std::vector<float> tris;
            for (size_t f = 0; f < o.faces.size(); ++f) {
                const ZFace& face = o.faces[f];
                Vec3 v[3];
                const WORD idx[3] = {face.a, face.b, face.c};
                for (int k = 0; k < 3; ++k) TransformPoint(v[k], o.vertices[idx[k]], combined);
                Vec3 n;
                TransformVector(n, o.faceNormals[f], combined);
                if (-(n.x * v[0].x + n.y * v[0].y + n.z * v[0].z) <= 0) continue;
                for (int k = 0; k < 3; ++k) {
                    const WORD uv = o.uvFaces[f * 3 + static_cast<size_t>(k)];
                    const float grey = rv->LightModel(n);
                    tris.insert(tris.end(),
                                {v[k].x, v[k].y, v[k].z, o.uvs[2 * uv] / 2048.0f, o.uvs[2 * uv + 1] / 2048.0f, grey});
                }
            }
            triangles.push_back(std::move(tris));
        }
    }
    ~Scene()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// The scene's models of one kind, each at its place, in a cleared frame.
void DrawModels(benchmark::State& state, std::vector<std::unique_ptr<CYASEGraphicObject>> Scene::*models)
{
    Scene& scene = TheScene();
    CRenderView& rv = *g_renderView;
    auto frame = [&] {
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < kModels; ++i) {
            rv.SetMatrix(0, scene.places[static_cast<size_t>(i)]);
            (scene.*models)[static_cast<size_t>(i)]->Render(rv);
        }
    };
    DrawCountingAllocations(state, frame);
}

void BM_ZMeshObjects(benchmark::State& state) { DrawModels(state, &Scene::objects); }
BENCHMARK(BM_ZMeshObjects)->Unit(benchmark::kMillisecond);

// The untextured spheres at the same places: the furniture's path, face by face through
// the immediate calls into the Gouraud set-up.
void BM_ZMeshObjectsUntextured(benchmark::State& state) { DrawModels(state, &Scene::plainObjects); }
BENCHMARK(BM_ZMeshObjectsUntextured)->Unit(benchmark::kMillisecond);

void BM_PretransformedTriangles(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < kModels; ++i) {
            flEnable(GL_TEXTURE_2D);
            flBindTexture(GL_TEXTURE_2D, static_cast<unsigned>(scene.textures[static_cast<size_t>(i)]));
            const std::vector<float>& t = scene.triangles[static_cast<size_t>(i)];
            for (size_t c = 0; c + 18 <= t.size(); c += 18) {
                flBegin(GL_TRIANGLES);
                for (size_t k = 0; k < 3; ++k) {
                    const float* p = &t[c + 6 * k];
                    flTexCoord2f(p[3], p[4]);
                    flColor3f(p[5], p[5], p[5]);
                    flVertex3f(p[0], p[1], p[2]);
                }
                flEnd();
            }
        }
    }
}
BENCHMARK(BM_PretransformedTriangles)->Unit(benchmark::kMillisecond);

std::vector<std::uint8_t> BigMesh()
{
    sampledata::ZWriteMesh mesh;
    sampledata::ZWriteMaterial plain;
    mesh.materials = {plain};
    for (int i = 0; i < 40; ++i) mesh.objects.push_back(sampledata::SphereObject(1000, 0, 40, 60, 0));
    return sampledata::EncodeZMesh(mesh, sampledata::ZLayout::binary);
}

void BM_ZMeshRead(benchmark::State& state)
{
    const auto bytes = BigMesh();
    for (auto _ : state) {
        ZModelSlot slot;
        slot.scale = 0.012f;
        benchmark::DoNotOptimize(ReadZMeshBytes(slot, bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ZMeshRead)->Unit(benchmark::kMillisecond);

void BM_CopyBytes(benchmark::State& state)
{
    const auto bytes = BigMesh();
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CopyBytes);

} // namespace
