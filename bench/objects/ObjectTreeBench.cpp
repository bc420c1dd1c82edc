/*
 * Times tracing a segment and drawing through a tree of 2,000 objects, each against a plain loop
 * over an array. Every benchmark builds its own Scene, which holds the objects both as children of
 * a root and as pointers in a flat list. The view stands in for the renderer: it decides
 * visibility by x alone and gives every pick the same distance. The flat loops make the view calls
 * themselves, with no tree to walk.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "RecordingObjectView.h"
#include "objects/BaseObject.h"
#include "world/GraphicObject.h"

namespace {

constexpr int kItems = 2000;

// A view that culls by the box's origin and counts what it is asked to render or
// pick; every pick hits half way.
class CountingView : public RecordingObjectView {
public:
    CountingView()
    {
        record = false;
        darkness = 0;
    }
    bool IsBoxVisible(const OrientedBox& b) const override { return b.origin.x >= 0; }
    bool IsSphereVisible(const BoxBounds& b) const override { return b.max.x >= 0; }
    void PickGraphic(CYGraphicObject& g, TraceQuery& t) override
    {
        RecordingObjectView::PickGraphic(g, t);
        // Overwrites whatever the base call left. Once nearest is 0.5 a further pick cannot lower
        // it, so in the flat loop the first object hit stays the result.
        t.nearest = 0.5f;
    }
};

// 2,000 items under one root, half of them outside the view (negative x), every one
// with a world box as drawing leaves it.
struct Scene {
    CYBaseObject root{"root"};
    std::vector<CYBaseObject*> flat;
    Scene()
    {
        for (int i = 0; i < kItems; ++i) {
            auto* o = new CYBaseObject("item");
            // Even items go right and odd ones left: i = 0 starts at 10, i = 1 at -30, i = 2 at
            // 50. The box of i = 1 ends at -20, so IsSphereVisible rejects it.
            const float x = (i % 2 ? -1.0f : 1.0f) * static_cast<float>(10 + i * 20);
            o->graphic = new CYGraphicObject("g");
            o->graphic->boundsMin.x = x;
            o->localBox = {{0, 0, 0}, {10, 10, 10}};
            o->worldBox = {{x, 0, 0}, {x + 10, 10, 10}};
            root.AttachChild(o);
            flat.push_back(o);
        }
    }
};

void BM_TraceTestTree(benchmark::State& state)
{
    Scene s;
    CountingView view;
    for (auto _ : state) {
        TraceQuery t;
        t.queryType = TraceQuery::segment;
        // The segment runs along x through the middle of the boxes, whose y and z span 0 to 10,
        // and reaches past the farthest ones near 40,000 on either side.
        t.start = {-50000, 5, 5};
        t.end = {50000, 5, 5};
        s.root.firstChild->TraceTest(t, view);
        benchmark::DoNotOptimize(t.hitObject);
    }
}
BENCHMARK(BM_TraceTestTree);

void BM_TraceBruteForceArray(benchmark::State& state)
{
    Scene s;
    CountingView view;
    for (auto _ : state) {
        TraceQuery t;
        t.queryType = TraceQuery::segment;
        t.start = {-50000, 5, 5};
        t.end = {50000, 5, 5};
        for (CYBaseObject* o : s.flat) {
            if (!view.IsSphereVisible(o->worldBox)) continue;
            const float before = t.nearest;
            if (SegmentBoxOverlap(t.start, t.end, o->worldBox)) view.PickGraphic(*o->graphic, t);
            if (t.nearest < before) t.hitObject = o;
        }
        benchmark::DoNotOptimize(t.hitObject);
    }
}
BENCHMARK(BM_TraceBruteForceArray);

void BM_DrawTree(benchmark::State& state)
{
    Scene s;
    CountingView view;
    for (auto _ : state) s.root.firstChild->Draw(view);
    benchmark::DoNotOptimize(view.rendered);
}
BENCHMARK(BM_DrawTree);

void BM_DrawFlatArray(benchmark::State& state)
{
    Scene s;
    CountingView view;
    for (auto _ : state) {
        for (CYBaseObject* o : s.flat) {
            OrientedBox box;
            BoxToOrientedBox(o->localBox, view.GraphicRootMatrix(*o->graphic), box);
            if (view.IsBoxVisible(box)) {
                view.SetRedrawFlag(false);
                view.RenderGraphic(*o->graphic);
                view.SetDarkness(0);
                view.SetRedrawFlag(false);
            }
            // Done outside the visibility test, so that culled items get a fresh world box too.
            TransformedBoxBounds(box, o->worldBox);
        }
    }
    benchmark::DoNotOptimize(view.rendered);
}
BENCHMARK(BM_DrawFlatArray);

} // namespace
