// The game pass's refresh of an open trade's partner side (20 partner rows): a pass
// in which nothing changed asks the window row by row whether it shows the object, a
// changed pass rebuilds the side; beside them the plain comparison of the two id sets
// with std::equal that a pass could use instead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ToolkitFrame.h"
#include "app/GameContext.h"
#include "app/UiFormat.h"
#include "items/FXDealBox.h"
#include "items/FXItemBox.h"
#include "items/ItemBoxGame.h"
#include "objects/ItemObject.h"
#include "objects/ObjectKinds.h"
#include "platform/Clock.h"
#include "tarvofox/FXIcon.h"

namespace {

constexpr int kPartnerRows = 20;

struct TradeScene {
    ToolkitFrameRenderer renderer;
    platform::FakeClock clock{1000};
    FXApp* app = nullptr;
    NullItemBoxGame game;
    FXItemBox* box = nullptr;
    FXDealBox* deal = nullptr;
    std::vector<std::unique_ptr<CYItemObject>> templates;
    std::vector<CYItemObject*> table;
    CYItemObject** savedTable = nullptr;
    LONG savedCount = 0;
    std::vector<DWORD> ids;

    TradeScene()
    {
        platform::SetClock(&clock);
        SetUiFormatTraceSink([](const char*) {});
        app = new FXApp("", "Default");
        app->setScreenSize(800, 600);
        for (int i = 0; i < 10; ++i) {
            auto t = std::make_unique<CYItemObject>(("item" + std::to_string(i)).c_str());
            t->id = MakeItemId(CLASS_ITEM, i + 1);
            t->durability = 10;
            t->price = 100;
            table.push_back(t.get());
            templates.push_back(std::move(t));
        }
        CYGameContext* ctx = GetGameContext();
        savedTable = ctx->templates;
        savedCount = ctx->templateCount;
        ctx->templates = table.data();
        ctx->templateCount = static_cast<LONG>(table.size());
        box = new FXItemBox(app, game);
        deal = new FXDealBox(app, *box, game);
        app->create();
        box->trading = 1;
        deal->show();
        for (int i = 0; i < kPartnerRows; ++i) ids.push_back(0x40000000u + static_cast<DWORD>(i));
        Rebuild();
        app->flush();
    }
    ~TradeScene()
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
        deal->ClearSide(FXDealBox::kPartner);
        for (int i = 0; i < kPartnerRows; ++i)
            deal->SetPartnerItem(MakeItemId(CLASS_ITEM, i % 10 + 1), 1.0f, ids[static_cast<size_t>(i)], 100, 1440);
        deal->TrimList(FXDealBox::kPartner, kPartnerRows);
    }
};

void BM_TradePassUnchanged20Rows(benchmark::State& state)
{
    TradeScene scene;
    for (auto _ : state) {
        bool same = true;
        for (int i = 0; i < kPartnerRows; ++i) same = scene.deal->CheckItemAt(scene.ids[static_cast<size_t>(i)], i, 1) && same;
        benchmark::DoNotOptimize(same);
    }
}
BENCHMARK(BM_TradePassUnchanged20Rows)->Unit(benchmark::kNanosecond);

void BM_TradePassRebuild20Rows(benchmark::State& state)
{
    TradeScene scene;
    for (auto _ : state) {
        scene.Rebuild();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TradePassRebuild20Rows)->Unit(benchmark::kMicrosecond);

void BM_IdSetsStdEqual20(benchmark::State& state)
{
    std::vector<DWORD> shown, replicated;
    for (int i = 0; i < kPartnerRows; ++i) {
        shown.push_back(0x40000000u + static_cast<DWORD>(i));
        replicated.push_back(0x40000000u + static_cast<DWORD>(i));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(shown.data());
        benchmark::DoNotOptimize(replicated.data());
        const bool same = std::equal(shown.begin(), shown.end(), replicated.begin(), replicated.end());
        benchmark::DoNotOptimize(same);
    }
}
BENCHMARK(BM_IdSetsStdEqual20)->Unit(benchmark::kNanosecond);

} // namespace
