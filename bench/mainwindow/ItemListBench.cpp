// Painting an item list of 100 rows with their marks and empty slots through the real
// software renderer; for scale, clearing the 960,000-byte frame in the same run.
#include <benchmark/benchmark.h>

#include <platform/video/Display.h>
#include <tarvofl/tarvofl.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ItemListScene.h"
#include "app/UiFormat.h"
#include "platform/Clock.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/ToolkitTarvofl.h"
#include "widgets/FXYItemList.h"

namespace {

void BM_PaintItemList100Rows(benchmark::State& state)
{
    platform::video::HeadlessPresenter presenter;
    platform::FakeClock clock{1000};
    platform::SetClock(&clock);
    SetUiFormatTraceSink([](const char*) {});
    flInit(&presenter, nullptr);
    flRenderPrimary();
    UseTarvoflForToolkit();
    auto* app = new FXApp("", "Default");
    app->setScreenSize(800, 600);
    {
        // Ten rows of ten: the whole list in view.
        ItemListScene scene(app, 100, 362, 400, 10, 2);
        app->flush();
        for (auto _ : state) {
            scene.List()->update();
            app->flush();
            benchmark::ClobberMemory();
        }
    }
    delete app;
    fxSetFontService(nullptr);
    platform::SetClock(nullptr);
}
BENCHMARK(BM_PaintItemList100Rows)->Unit(benchmark::kMicrosecond);

void BM_MemsetFrame960000(benchmark::State& state)
{
    std::vector<unsigned char> frame(960000);
    for (auto _ : state) {
        std::memset(frame.data(), static_cast<int>(state.iterations() & 0xFF), frame.size());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetFrame960000)->Unit(benchmark::kMicrosecond);

} // namespace
