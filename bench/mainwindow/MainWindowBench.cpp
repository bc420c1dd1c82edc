// One frame's toolkit work of the in-game main window through the real software
// renderer: the top bar shown with every built dialog hidden, and with the options
// box open; for scale, clearing the 960,000-byte frame in the same run.
#include "MainWindowFakes.h"
#include "NeutralItemBoxGame.h"
#include "RecordingMainWindowGame.h"
#include "RecordingSoundOptions.h"
#include "RendererPictures.h"
#include "ToolkitFrame.h"
#include "app/UiFormat.h"
#include "platform/Clock.h"
#include "ui/FXOptionBox.h"
#include "ui/FXTarvoMainWindow.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

struct Scene {
    ToolkitFrameRenderer renderer;
    platform::FakeClock clock{1000};
    RecordingGameServices services;
    NeutralItemBoxGame itemGame;
    RecordingMainWindowGame game;
    RecordingSoundOptions sound; // silent: the frame is what is measured
    FXApp* app = nullptr;
    FXTarvoMainWindow* window = nullptr;

    explicit Scene(bool optionsOpen)
    {
        platform::SetClock(&clock);
        SetUiFormatTraceSink([](const char*) {}); // no language table here
        app = new FXApp("", "Default");
        app->setScreenSize(800, 600);
        UseRendererPictures(app);
        SetItemBoxGame(&itemGame);
        SetSoundOptions(&sound);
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
        SetSoundOptions(nullptr);
        SetItemBoxGame(nullptr);
        ResetMessageBoxPictures();
        UseRendererPictures(nullptr);
        platform::SetClock(nullptr);
    }
};

void BM_FrameBarShownDialogsHidden(benchmark::State& state)
{
    Scene scene(false);
    FlushEachFrame(state, *scene.app);
}
BENCHMARK(BM_FrameBarShownDialogsHidden)->Unit(benchmark::kMicrosecond);

void BM_FrameWithOptionsBoxOpen(benchmark::State& state)
{
    Scene scene(true);
    FlushEachFrame(state, *scene.app);
}
BENCHMARK(BM_FrameWithOptionsBoxOpen)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_MemsetFrame960000)->Unit(benchmark::kMicrosecond);

} // namespace
