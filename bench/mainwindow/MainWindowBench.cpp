// One frame's toolkit work of the in-game main window through the real software
// renderer: the top bar shown with every built dialog hidden, and with the options
// box open; for scale, clearing the 960,000-byte frame in the same run.
#include <benchmark/benchmark.h>

#include <platform/video/Display.h>
#include <tarvofl/tarvofl.h>

#include <cstring>
#include <vector>

#include "MainWindowFakes.h"
#include "RendererPictures.h"
#include "app/UiFormat.h"
#include "platform/Clock.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/ToolkitTarvofl.h"
#include "ui/FXOptionBox.h"
#include "ui/FXTarvoMainWindow.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

struct Scene {
    platform::video::HeadlessPresenter presenter;
    platform::FakeClock clock{1000};
    FakeServices services;
    FXApp* app = nullptr;
    FXTarvoMainWindow* window = nullptr;

    explicit Scene(bool optionsOpen)
    {
        platform::SetClock(&clock);
        SetUiFormatTraceSink([](const char*) {}); // no language table here
        flInit(&presenter, nullptr);
        flRenderPrimary();
        UseTarvoflForToolkit();
        app = new FXApp("", "Default");
        app->setScreenSize(800, 600);
        UseRendererPictures(app);
        window = new FXTarvoMainWindow(app);
        app->create();
        window->show();
        if (optionsOpen) window->GetOptionBox()->show();
        app->flush();
    }
    ~Scene()
    {
        DeleteAllMessageBoxes();
        delete window;
        delete app;
        ResetMessageBoxPictures();
        UseRendererPictures(nullptr);
        fxSetFontService(nullptr);
        platform::SetClock(nullptr);
    }
};

void BM_FrameBarShownDialogsHidden(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state) {
        scene.app->flush();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameBarShownDialogsHidden)->Unit(benchmark::kMicrosecond);

void BM_FrameWithOptionsBoxOpen(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state) {
        scene.app->flush();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameWithOptionsBoxOpen)->Unit(benchmark::kMicrosecond);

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
