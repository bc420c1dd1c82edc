#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoadingRecorder.h"
#include "RecordingNotices.h"
#include "app/LoadingScene.h"

using Calls = std::vector<std::string>;

namespace {

class LoadingPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLoadingFlags();
        platform::SetClock(&clock);
        SetLoadingRenderer(&renderer);
        SetSceneSteps(nullptr);
        renderer.SetSize(10461, 400, 300);
        renderer.SetSize(10462, 282, 16);
        renderer.SetSize(10463, 100, 50);
    }
    void TearDown() override
    {
        GetLoadingFlags().animationRunning = false;
        JoinLoadingAnimation();
        SetLoadingRenderer(nullptr);
        platform::SetClock(nullptr);
        ResetLoadingFlags();
    }
    // A picture after the intro, with the front window gone.
    void AfterIntro()
    {
        GetLoadingFlags().frontPhase = false;
        GetLoadingFlags().introPhase = false;
    }
    static LoadingAnimationParams Params(int count, int delay, int mode)
    {
        LoadingAnimationParams p;
        p.pictureCount = count;
        p.delayMs = delay;
        p.animMode = static_cast<uint8_t>(mode);
        return p;
    }

    YieldingClock clock;
    CallLog log;
    RecordingLoadingRenderer renderer{log};
    RecordingNotices notices;
};

} // namespace

TEST_F(LoadingPictures, RendererStartsWithTheGameWindowSettings)
{
    InitRenderer();
    EXPECT_EQ(log.Calls(), (Calls{"init", "primary", "font", "foreground 150", "clip 0 0 800 600",
                                  "perspective 45 1.33333337 -20 -3000"}));
}

// The intro waits for the front window; stopped meanwhile it draws nothing at all and
// its thread ends.
TEST_F(LoadingPictures, IntroStoppedInTheFrontPhaseDrawsNothing)
{
    StartLoadingAnimation({"Interface\\intro.gif", "Interface\\intro_ba.gif"}, Params(2, 100, 0), true);
    StopLoadingAnimation();
    JoinLoadingAnimation();
    EXPECT_EQ(log.Calls(), (Calls{"load 10461 Interface\\intro.gif", "load 10462 Interface\\intro_ba.gif",
                                  "release 10461", "release 10462"}));
    EXPECT_FALSE(GetLoadingFlags().introPhase);
    EXPECT_FALSE(GetLoadingFlags().animationDrawing);
}

TEST_F(LoadingPictures, DisabledOrSecondStartIsRefused)
{
    StartLoadingAnimation({"Interface\\intro.gif"}, Params(1, 100, 0), false);
    EXPECT_TRUE(log.Calls().empty());
    EXPECT_FALSE(GetLoadingFlags().animationRunning);

    StartLoadingAnimation({"Interface\\intro.gif", "Interface\\intro_ba.gif"}, Params(2, 100, 0), true);
    StartLoadingAnimation({"Interface\\out.gif", "Interface\\intro_ba.gif"}, Params(2, 1000, 3), true);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "현재 다른 ani가 running중입니다..\r\n");
    // The running picture goes on with its own pictures.
    EXPECT_EQ(log.Only("load").size(), 2u);
    EXPECT_TRUE(GetLoadingFlags().animationRunning);
}

// The pictures with a bar: the main picture centred, the bar at its place with the
// progress times 282, one frame copy per drawing, and a last bar times 227 after the stop.
TEST_F(LoadingPictures, PicturesWithABar)
{
    struct Case {
        const char* what;
        bool intro;
        int mode;
        int barX, barY;
        int width; // progress x 282
        bool mainWindowHidden;
        float iconProgress = 0.5f;
        int lastWidth = 113; // 0.5 x 227
    };
    const Case cases[] = {
        {"intro", true, 0, 260, 417, 141, false},   // icon progress 0.5
        {"building", false, 2, 258, 455, 70, true}, // warp progress 0.25
        {"outside", false, 3, 260, 417, 70, true},
        // Icons the game makes past the size table while the intro still shows: the
        // bar stays full, inside its picture.
        {"intro past the table", true, 0, 260, 417, 282, false, 1.5f, 227},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        renderer.iconProgress = c.iconProgress;
        ResetLoadingFlags();
        GetLoadingFlags().frontPhase = false;
        GetLoadingFlags().introPhase = c.intro;
        StartLoadingAnimation({"Interface\\a.gif", "Interface\\intro_ba.gif"}, Params(2, 100, c.mode), true);
        ASSERT_TRUE(log.WaitFor("swap", 2));
        StopLoadingAnimation();
        const Calls calls = log.Calls();
        const std::string bar = "sprite 10462 " + std::to_string(c.barX) + " " + std::to_string(c.barY) + " ";
        size_t at = 0;
        if (c.mainWindowHidden) {
            EXPECT_EQ(calls[at++], "hide main");
        }
        EXPECT_EQ(calls[at++], "load 10461 Interface\\a.gif");
        EXPECT_EQ(calls[at++], "load 10462 Interface\\intro_ba.gif");
        EXPECT_EQ(calls[at++], "fill 0 0 800 600 0x010101");
        EXPECT_EQ(calls[at++].rfind("sprite 10461 200 150 400 300 10 ", 0), 0u);
        EXPECT_EQ(calls[at++].rfind(bar + std::to_string(c.width) + " 16 10 ", 0), 0u);
        EXPECT_EQ(calls[at++], "swap");
        // The end: the last bar, its copy, the slots, the main window (not after the intro).
        Calls tail{"swap", "release 10461", "release 10462"};
        if (c.mainWindowHidden) tail.push_back("show main");
        ASSERT_GE(calls.size(), at + tail.size() + 1);
        EXPECT_EQ(Calls(calls.end() - static_cast<long>(tail.size()), calls.end()), tail);
        EXPECT_EQ(calls[calls.size() - tail.size() - 1].rfind(bar + std::to_string(c.lastWidth) + " 16 10 ", 0), 0u);
        EXPECT_FALSE(GetLoadingFlags().introPhase);
    }
}

TEST_F(LoadingPictures, BarIsCopiedOnlyToAVisibleWindow)
{
    AfterIntro();
    renderer.visible = false;
    StartLoadingAnimation({"Interface\\enter_building.gif", "Interface\\intro_ba.gif"}, Params(2, 100, 2), true);
    ASSERT_TRUE(log.WaitFor("sprite 10462", 3));
    StopLoadingAnimation();
    EXPECT_TRUE(log.Only("swap").empty());
}

// Mode 1 turns the three pictures in the order 1, 2, 3, 1, one per delay, each centred
// with its own size; every drawing is copied to the window.
TEST_F(LoadingPictures, RotatingPicturesInTurn)
{
    AfterIntro();
    StartLoadingAnimation({"Interface\\loading1.gif", "Interface\\loading2.gif", "Interface\\loading3.gif"},
                          Params(3, 1000, 1), true);
    ASSERT_TRUE(log.WaitFor("sprite", 4));
    StopLoadingAnimation();
    const Calls sprites = log.Only("sprite");
    ASSERT_GE(sprites.size(), 4u);
    const char* expected[] = {"sprite 10461 200 150 400 300 10 t0", "sprite 10462 259 292 282 16 10 t1000",
                              "sprite 10463 350 275 100 50 10 t2000", "sprite 10461 200 150 400 300 10 t3000"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(sprites[i], expected[i]);
    EXPECT_EQ(log.Only("swap").size(), sprites.size());
    EXPECT_EQ(log.Only("fill").size(), 1u);
}

// A stop ends the sleep between two drawings at once, not after the whole delay.
TEST_F(LoadingPictures, StopEndsTheSleep)
{
    AfterIntro();
    StartLoadingAnimation({"Interface\\out.gif", "Interface\\intro_ba.gif"}, Params(2, 600000, 3), true);
    ASSERT_TRUE(log.WaitFor("swap", 1));
    StopLoadingAnimation();
    JoinLoadingAnimation();
    EXPECT_LT(timeGetTime(), 600000u);
}

TEST_F(LoadingPictures, NamesAndCountsAreBounded)
{
    AfterIntro();
    const std::string longName(80, 'x');
    // More pictures named than given: only the given ones are loaded.
    StartLoadingAnimation({longName}, Params(3, 1000, 1), true);
    StopLoadingAnimation();
    EXPECT_EQ(log.Only("load"), (Calls{"load 10461 " + std::string(49, 'x')}));
    EXPECT_EQ(log.Only("release"), (Calls{"release 10461"}));
}
