// The inventory with 100 items, through the real software renderer: the rebuild (clear,
// 100 items handed in, layout) and one flush with the box open; the toolkit's own
// flush of a main bar, four dialogs and a 200-row list and the frame clear run beside
// them (FlushBench.cpp, built into this program).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ToolkitFrame.h"
#include "app/GameContext.h"
#include "app/UiFormat.h"
#include "items/FXItemBox.h"
#include "items/ItemBoxGame.h"
#include "objects/ItemObject.h"
#include "objects/ObjectKinds.h"
#include "platform/Clock.h"
#include "tarvofox/FXIcon.h"
#include "widgets/FXYItemList.h"

namespace {

// Everything outside the box does nothing.
using QuietGame = NullItemBoxGame;

void Texture(int id, int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> texels(static_cast<std::size_t>(w * h * 3));
    for (std::size_t i = 0; i < texels.size(); i += 3) {
        texels[i] = r;
        texels[i + 1] = g;
        texels[i + 2] = b;
    }
    flTexImage2D(GL_TEXTURE_2D, id, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
}

// Ten item templates with pictures of their own, the box open at its first place.
struct InventoryScene {
    ToolkitFrameRenderer renderer;
    platform::FakeClock clock{1000};
    FXApp* app = nullptr;
    QuietGame game;
    FXItemBox* box = nullptr;
    std::vector<std::unique_ptr<CYItemObject>> templates;
    std::vector<CYItemObject*> table;
    std::vector<std::unique_ptr<FXIcon>> icons;
    CYItemObject** savedTable = nullptr;
    LONG savedCount = 0;

    InventoryScene()
    {
        platform::SetClock(&clock);
        SetUiFormatTraceSink([](const char*) {});
        app = new FXApp("", "Default");
        app->setScreenSize(800, 600);
        for (int i = 0; i < 10; ++i) {
            Texture(16000 + i, 32, 32, static_cast<unsigned char>(40 + 20 * i), 120, static_cast<unsigned char>(200 - 15 * i));
            icons.push_back(std::make_unique<FXIcon>(app, 16000 + i, 32, 32));
            auto t = std::make_unique<CYItemObject>(("item" + std::to_string(i)).c_str());
            t->id = MakeItemId(CLASS_ITEM, i + 1);
            t->durability = 10;
            t->price = 100;
            t->attach.icons = {icons.back().get(), nullptr};
            table.push_back(t.get());
            templates.push_back(std::move(t));
        }
        CYGameContext* ctx = GetGameContext();
        savedTable = ctx->templates;
        savedCount = ctx->templateCount;
        ctx->templates = table.data();
        ctx->templateCount = static_cast<LONG>(table.size());
        box = new FXItemBox(app, game);
        app->create();
        box->show();
        app->flush();
    }
    ~InventoryScene()
    {
        delete app;
        CYGameContext* ctx = GetGameContext();
        ctx->templates = savedTable;
        ctx->templateCount = savedCount;
        fxSetFontService(nullptr);
        platform::SetClock(nullptr);
    }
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
