// The scene's quadtree against a linear walk of the same 10,000 scenery objects:
// segment and box traces, and the scene walk of a background redraw that sees a
// quarter of the map. One weather pass (99 drops, 700 flakes) next to the frame's
// buffer copy.
#include <benchmark/benchmark.h>
#include <tarvofl/tarvofl.h>

#include <platform/video/Display.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameView.h"
#include "RecordingObjectView.h"
#include "RecordingWorldHost.h"
#include "SampleWorldFiles.h"
#include "SampleWorlds.h"
#include "objects/Camera.h"
#include "objects/ItemObject.h"
#include "platform/Notice.h"
#include "platform/PathResolver.h"
#include "scene/Block.h"
#include "scene/World.h"
#include "world/Frame.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"
#include "world/TerrainDraw.h"
#include "world/WorldPreload.h"

namespace {

constexpr int kObjects = 10000;

// Sees the quarter x 0..4096, y -4096..0 of the map; counts what it is asked to draw
// and pick.
class QuarterView : public RecordingObjectView {
public:
    QuarterView()
    {
        record = false;
        primary = false;
        allVisible = true;
        darkness = 0;
    }
    bool IsSphereVisible(const BoxBounds& b) const override
    {
        return b.min.x <= b.max.x && b.max.x >= 0 && b.min.x <= 4096 && b.max.y >= -4096 && b.min.y <= 0;
    }
    // A pick only counts: the traces keep the scene's own answers.
    void PickGraphic(CYGraphicObject&, TraceQuery&) override { ++picked; }
    Matrix4x4 GraphicRootMatrix(const CYGraphicObject&) const override { return Matrix4x4::Identity(); }
};

class SilentNotices : public platform::INoticeSink {
public:
    int Show(const char*, const char*, UINT style) override { return platform::DefaultAnswer(style); }
};

class Scene {
public:
    Scene()
    {
        root = std::filesystem::temp_directory_path() / ("rhm-bench-scene-" + std::to_string(::getpid()));
        std::string error;
        sampledata::WriteWorldSample(root, &error);
        sampledata::WriteWorldFilesSample(root, &error);
        platform::SetInstallationRoot(root);
        platform::SetNoticeSink(&notices);
        StartGameView(presenter);
        flSetInstallRoot(root.c_str());
        rv = CreateRenderView();
        PreloadWorldResources();
        world = std::make_unique<CYWorld>(host);
        // Scenery strewn over the whole map, 20-unit boxes.
        std::srand(1);
        for (int i = 0; i < kObjects; ++i) {
            auto* o = new CYZMeshItemObject("Rock");
            auto* node = new CYNode("Rock");
            node->boundsMin = {-10, -10, 0};
            node->boundsMax = {10, 10, 20};
            o->SetGraphic(node);
            Vec3 p{static_cast<float>(std::rand() % 8192), -static_cast<float>(std::rand() % 8192), 0};
            world->AddToTree(o, p, 0);
            objects.push_back(o);
        }
    }
    ~Scene()
    {
        world.reset();
        ReleaseAllBlocks();
        DestroyRenderView();
        flSetInstallRoot(nullptr);
        platform::SetNoticeSink(nullptr);
        platform::SetInstallationRoot({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    SilentNotices notices;
    platform::video::HeadlessPresenter presenter;
    std::filesystem::path root;
    CRenderView* rv = nullptr;
    RecordingWorldHost host;
    std::unique_ptr<CYWorld> world;
    std::vector<CYBaseObject*> objects; // owned by the tree
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

TraceQuery Segment()
{
    TraceQuery q;
    InitTraceResult(q);
    q.queryType = TraceQuery::segment;
    // Low over the ground, as a pick along a walk.
    q.start = {1000, -1000, 15};
    q.end = {1800, -1600, 5};
    return q;
}

TraceQuery Box()
{
    TraceQuery q;
    InitTraceResult(q);
    q.queryType = TraceQuery::boxOverlap;
    q.bounds = {{3000, -3200, 0}, {3200, -3000, 100}};
    return q;
}

// The object tree's own per-object test over every object, one after the other.
void LinearTrace(Scene& s, TraceQuery& q, QuarterView& view)
{
    for (CYBaseObject* o : s.objects) {
        const bool hit = q.queryType == TraceQuery::segment ? SegmentBoxOverlap(q.start, q.end, o->worldBox) != 0
                                                            : BoxOverlap(q.bounds, o->worldBox) != 0;
        if (hit) view.PickGraphic(*o->graphic, q);
    }
}

void BM_SegmentTraceQuadtree(benchmark::State& state)
{
    Scene& s = TheScene();
    QuarterView view;
    for (auto _ : state) {
        TraceQuery q = Segment();
        s.world->TraceTreeCell(s.world->root, q, view);
    }
    state.counters["picks"] = benchmark::Counter(static_cast<double>(view.picked), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SegmentTraceQuadtree);

void BM_SegmentTraceLinear(benchmark::State& state)
{
    Scene& s = TheScene();
    QuarterView view;
    for (auto _ : state) {
        TraceQuery q = Segment();
        LinearTrace(s, q, view);
    }
    state.counters["picks"] = benchmark::Counter(static_cast<double>(view.picked), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SegmentTraceLinear);

void BM_BoxTraceQuadtree(benchmark::State& state)
{
    Scene& s = TheScene();
    QuarterView view;
    for (auto _ : state) {
        TraceQuery q = Box();
        s.world->TraceTreeCell(s.world->root, q, view);
    }
    state.counters["picks"] = benchmark::Counter(static_cast<double>(view.picked), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoxTraceQuadtree);

void BM_BoxTraceLinear(benchmark::State& state)
{
    Scene& s = TheScene();
    QuarterView view;
    for (auto _ : state) {
        TraceQuery q = Box();
        LinearTrace(s, q, view);
    }
    state.counters["picks"] = benchmark::Counter(static_cast<double>(view.picked), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoxTraceLinear);

// The scenery part of a background redraw whose view holds a quarter of the map.
void BM_QuarterRedrawQuadtree(benchmark::State& state)
{
    Scene& s = TheScene();
    QuarterView view;
    for (auto _ : state) s.world->DrawTreeCell(view, s.world->root);
    state.counters["drawn"] =
        benchmark::Counter(static_cast<double>(view.rendered), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QuarterRedrawQuadtree);

void BM_QuarterRedrawLinear(benchmark::State& state)
{
    Scene& s = TheScene();
    QuarterView view;
    for (auto _ : state)
        for (CYBaseObject* o : s.objects)
            if (view.IsSphereVisible(o->worldBox)) o->DrawSelf(view);
    state.counters["drawn"] =
        benchmark::Counter(static_cast<double>(view.rendered), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QuarterRedrawLinear);

// One frame pass of the weather: 99 drops and 700 flakes updated and drawn.
void BM_WeatherPass(benchmark::State& state)
{
    Scene& s = TheScene();
    s.world->SetWeather(2 | 8);
    CYCamera camera({4000, -4000, 300}, {4200, -4200, 80}, {0, 0, 1});
    camera.ApplyView();
    camera.PublishView();
    for (int i = 0; i < 12; ++i) cameraTransform.m[i] = g_publishedView.view.m[i];
    std::srand(3);
    flRenderPrimary();
    QuarterView frame;
    frame.primary = true;
    for (auto _ : state) s.world->DrawWeather(frame);
    s.world->SetWeather(0);
}
BENCHMARK(BM_WeatherPass);

void BM_CopyBackToPrimary(benchmark::State& state)
{
    TheScene();
    for (auto _ : state) flCopyBackToPrimary();
}
BENCHMARK(BM_CopyBackToPrimary);

} // namespace
