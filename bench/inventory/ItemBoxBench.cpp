// The inventory with 100 items, through the real software renderer: the rebuild (clear,
// 100 items handed in, layout) and one flush with the box open; the toolkit's own
// flush of a main bar, four dialogs and a 200-row list and the frame clear run beside
// them (FlushBench.cpp, built into this program).
#include <benchmark/benchmark.h>

#include "ItemBenchScene.h"
#include "NeutralItemBoxGame.h"
#include "items/FXItemBox.h"
#include "widgets/FXYItemList.h"

namespace {

// Everything outside the box does nothing.
using QuietGame = NeutralItemBoxGame;

// Ten item templates with pictures of their own, the box open at its first place.
struct InventoryScene : ItemBenchScene {
    QuietGame game;
    FXItemBox* box = nullptr;

    InventoryScene() : ItemBenchScene(true)
    {
        box = new FXItemBox(app, game);
        app->create();
        box->show();
        app->flush();
    }
    ~InventoryScene() { DeleteApp(); }
    void Rebuild()
    {
        box->ClearAll();
        for (int i = 0; i < 100; ++i) box->OnItemChanged(MakeItemId(CLASS_ITEM, i % 10 + 1), 1, 1000 + i, 1440, 0);
        box->layout();
    }
};

void BM_InventoryRebuild100Items(benchmark::State& state)
{
    InventoryScene scene;
    for (auto _ : state) {
        scene.Rebuild();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InventoryRebuild100Items)->Unit(benchmark::kMicrosecond);

void BM_FlushInventoryOpenAt100Rows(benchmark::State& state)
{
    InventoryScene scene;
    scene.Rebuild();
    scene.app->flush();
    for (auto _ : state) {
        scene.box->update();
        scene.app->flush();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FlushInventoryOpenAt100Rows)->Unit(benchmark::kMicrosecond);

} // namespace
