#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoadingRecorder.h"
#include "RecordingNotices.h"
#include "app/LoadingScene.h"
#include "platform/QuitSignals.h"

using Calls = std::vector<std::string>;

namespace {

class SceneLife : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLoadingFlags();
        platform::SetClock(&clock);
        SetLoadingRenderer(&renderer);
        SetSceneSteps(&steps);
        renderer.SetSize(10461, 400, 300);
        renderer.SetSize(10462, 282, 16);
    }
    void TearDown() override
    {
        steps.hold = false;
        WaitForLoader();
        GetLoadingFlags().animationRunning = false;
        JoinLoadingAnimation();
        SetSceneSteps(nullptr);
        SetLoadingRenderer(nullptr);
        platform::SetClock(nullptr);
        ResetLoadingFlags();
    }
    // The calls without the intro's drawing, which depends on the threads' timing.
    Calls Steps() const
    {
        Calls out;
        for (const std::string& c : log.Calls())
            if (c.rfind("sprite", 0) != 0 && c != "swap" && c.rfind("fill", 0) != 0) out.push_back(c);
        return out;
    }

    YieldingClock clock;
    CallLog log;
    RecordingLoadingRenderer renderer{log};
    RecordingSceneSteps steps{log};
    RecordingNotices notices;
};

const Calls kCreate{"step LoadIconTable", "step CreateRenderView", "step InitSoundDevice"};
const Calls kLoader{"load 10461 Interface\\intro.gif",
                    "load 10462 Interface\\intro_ba.gif",
                    "step LoadFurnitureBounds",
                    "step PreloadWorldResources",
                    "step InitGameScene",
                    "step ResetRainPhase",
                    "step LoadSelfIlluminationLists"};
const Calls kRelease{"step DestroyGameObjects", "step UnloadAllZModels", "step UninitRenderer",
                     "step ReleaseSoundDevice", "step DeleteRenderView", "step DeleteGameContext"};

Calls Join(std::initializer_list<Calls> parts)
{
    Calls out;
    for (const Calls& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

// Into the game: the scene, the loader beside the front window, the intro shown once
// the front window is gone, the in-game interface after the loader, then the game's
// shut-down once.
TEST_F(SceneLife, IntoTheGameAndOut)
{
    y_create_scene();
    steps.hold = true; // the loader stays in the scene set-up
    y_start_thread();
    ASSERT_TRUE(log.WaitFor("step InitGameScene", 1));
    EXPECT_FALSE(GetLoadingFlags().loaderDone);
    EXPECT_TRUE(log.Only("fill").empty()); // the front window owns the screen

    GetLoadingFlags().frontPhase = false;
    ASSERT_TRUE(log.WaitFor("swap", 1)); // the intro shows while the loader works
    steps.hold = false;
    EXPECT_TRUE(y_finish_loading());
    EXPECT_FALSE(GetLoadingFlags().introPhase);
    EXPECT_FALSE(GetLoadingFlags().animationRunning);

    y_shutdown_game();
    y_shutdown_game();
    y_shutdown_scene();
    EXPECT_EQ(Steps(), Join({kCreate,
                             kLoader,
                             {"step CreateToolkitApp", "release 10461", "release 10462", "step ModelCacheShutdownHook",
                              "step DeleteToolkitApp"},
                             kRelease}));
    EXPECT_TRUE(notices.notices.empty());
}

// Quitting from the front window waits for the loader before anything is released.
TEST_F(SceneLife, QuitFromTheFrontWindow)
{
    y_create_scene();
    y_start_thread();
    WaitForLoader();
    y_shutdown_scene();
    y_shutdown_scene();
    y_shutdown_game();
    EXPECT_EQ(Steps(), Join({kCreate, kLoader, {"release 10461", "release 10462"}, kRelease}));
}

// A loader step that throws still ends the loader: the main thread is not left
// waiting, shows the text and the game does not go on.
TEST_F(SceneLife, LoaderFailureEndsTheWait)
{
    steps.throwAt = "PreloadWorldResources";
    y_create_scene();
    y_start_thread();
    GetLoadingFlags().frontPhase = false;
    EXPECT_FALSE(y_finish_loading());
    EXPECT_TRUE(GetLoadingFlags().loaderDone);
    EXPECT_EQ(LoaderFailureText(), "There is no Item File!!");
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "There is no Item File!!\r\n");
    EXPECT_TRUE(log.Only("step CreateToolkitApp").empty());
    EXPECT_TRUE(log.Only("step InitGameScene").empty());
    EXPECT_FALSE(GetLoadingFlags().animationRunning);
    y_shutdown_scene();
    EXPECT_EQ(log.Only("step DeleteGameContext").size(), 1u);
}

// A quit asked for while the loader works ends it after its current step: the way out
// waits for it. No interface is built over the half-made world, and the scene is
// released as usual.
namespace {
std::atomic<bool> g_quitAsked{false};
bool QuitAsked() { return g_quitAsked.load(); }
} // namespace

TEST_F(SceneLife, AQuitEndsTheLoaderBetweenItsSteps)
{
    y_create_scene();
    steps.hold = true;
    y_start_thread();
    ASSERT_TRUE(log.WaitFor("step InitGameScene", 1));
    platform::SetQuitCheck(&QuitAsked);
    g_quitAsked = true;
    steps.hold = false;
    GetLoadingFlags().frontPhase = false;
    EXPECT_TRUE(y_finish_loading());
    platform::SetQuitCheck(nullptr);
    g_quitAsked = false;
    EXPECT_TRUE(GetLoadingFlags().loaderStopped);
    EXPECT_FALSE(GetLoadingFlags().loaderFailed);
    EXPECT_TRUE(notices.notices.empty());
    y_shutdown_game();
    const Calls loaded(kLoader.begin(), kLoader.begin() + 5); // up to InitGameScene
    EXPECT_EQ(Steps(), Join({kCreate,
                             loaded,
                             {"release 10461", "release 10462", "step ModelCacheShutdownHook", "step DeleteToolkitApp"},
                             kRelease}));
}
