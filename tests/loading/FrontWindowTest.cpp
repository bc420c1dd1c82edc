/*
 * Runs ClientMain, the front phase, against a fake core and host and checks how it ends. The
 * fakes, the recording renderer and the recording scene steps write to one shared call log, and
 * the tests compare ClientMain's result and the order of the log entries with what is expected.
 * The loader and the intro work beside the phase, so their entries are filtered out before
 * comparing, and both must have ended before the log or the loading flags are reset.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "FrontFakes.h"
#include "LoadingRecorder.h"
#include "RecordingNotices.h"
#include "app/BridgeCommands.h"
#include "app/ErrorBox.h"
#include "app/FrontWindow.h"
#include "app/LoadingScene.h"
#include "app/LogonProcedure.h"
#include "app/Strings.h"

using Calls = std::vector<std::string>;

namespace {

class FrontPhase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLoadingFlags();
        ClearBridgeCommand();
        platform::SetClock(&clock);
        SetLoadingRenderer(&renderer);
        SetSceneSteps(&steps);
        SetResourceLanguage(kLangEnglish);
        g_logonRecord.accountMode = 0;
    }
    void TearDown() override
    {
        // The loader must finish and the animation must be joined before the pointers below are
        // cleared, because both use them while they run. The flag is dropped before the join,
        // since the animation goes on while it is set.
        WaitForLoader();
        GetLoadingFlags().animationRunning = false;
        JoinLoadingAnimation();
        ClearBridgeCommand();
        SetSceneSteps(nullptr);
        SetLoadingRenderer(nullptr);
        platform::SetClock(nullptr);
        ResetLoadingFlags();
        g_logonRecord.accountMode = 0;
    }
    // The calls of the front phase itself, without the loader's and the intro's (which
    // draws once the front phase ends, until the scene goes).
    Calls FrontCalls() const
    {
        Calls out;
        for (const std::string& c : log.Calls()) {
            bool other = c == "swap";
            // rfind with position 0 matches only at the start of an entry, so this is a prefix
            // test: "step DeleteGameContext" is dropped, while "status gone" stays.
            for (const char* prefix : {"step", "load", "release", "fill", "sprite"})
                other = other || c.rfind(prefix, 0) == 0;
            if (!other) out.push_back(c);
        }
        return out;
    }

    YieldingClock clock;
    CallLog log;
    RecordingLoadingRenderer renderer{log};
    RecordingSceneSteps steps{log};
    RecordingNotices notices;
    Core core{log};
    Host host{log};
};

const WindowMessage kDone{WM_FRONT_DONE, 0, 0};
const WindowMessage kQuit{WM_FRONT_QUIT, 0, 0};
const WindowMessage kWmQuit{WM_QUIT, 0, 0};
const WindowMessage kMouse{WM_MOUSEMOVE, 0, 0};

} // namespace

// How the front phase ends: what it returns and what it leaves behind.
TEST_F(FrontPhase, WaysOut)
{
    const std::string stopping = "status [" + std::string(LoadResString(IDS_LOADING_STOPPED).c_str()) + "]";
    const Calls quitting{"delete app, front phase on", stopping, "font gone", "status gone"};
    struct Case {
        const char* what;
        bool startWarp;
        LONG account;
        bool storedAllowed;
        std::vector<WindowMessage> messages;
        LONG state;
        bool result;
        Calls loop; // between the start and the end
    };
    // In the log the mouse message is 512, done is 1124 and quit is 1125. In the refused case the
    // second kMouse is not dispatched, because done has already ended the loop. WM_QUIT ends it
    // without being dispatched itself.
    const Case cases[] = {
        {"start warp queued", true, 0, true, {kMouse}, 1, true, {}},
        {"stored place", false, 1, true, {kMouse}, 1, true, {}},
        {"stored place, second kind", false, 2, true, {kMouse}, 1, true, {}},
        {"stored place refused, then done",
         false,
         2,
         false,
         {kMouse, kDone, kMouse},
         1,
         true,
         {"dispatch 512", "dispatch 1124"}},
        {"map, then done", false, 0, true, {kMouse, kDone}, 1, true, {"dispatch 512", "dispatch 1124"}},
        {"map, then quit", false, 3, true, {kQuit, kDone}, 1, false, {"dispatch 1125"}},
        {"map, then WM_QUIT", false, 0, true, {kWmQuit, kDone}, 1, false, {}},
        {"connection lost",
         false,
         0,
         true,
         {},
         2,
         false,
         {"message Server connection is closed by network problems..", "core stop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        ResetLoadingFlags();
        ClearBridgeCommand();
        // The cases share one fixture, so what a run changes is set again here; the lost
        // connection, for one, stops the core.
        core.running = true;
        core.updates = 0;
        core.state = c.state;
        host.messages.assign(c.messages.begin(), c.messages.end());
        host.storedPlaceAllowed = c.storedAllowed;
        g_logonRecord.accountMode = c.account;

        EXPECT_EQ(ClientMain(core, host, c.startWarp), c.result);
        Calls expected{"tables", "front window", GoesToStoredPlace(c.account) ? "stored place" : "page w0"};
        expected.insert(expected.end(), c.loop.begin(), c.loop.end());
        if (c.result) expected.push_back("delete app, front phase on");
        else expected.insert(expected.end(), quitting.begin(), quitting.end());
        EXPECT_EQ(FrontCalls(), expected);
        EXPECT_FALSE(GetLoadingFlags().frontPhase);
        // Quitting waited for the loader and released the scene once; going on left both.
        EXPECT_EQ(log.Only("step DeleteGameContext").size(), c.result ? 0u : 1u);
        if (!c.result) {
            EXPECT_TRUE(GetLoadingFlags().loaderDone);
        }
        EXPECT_EQ(core.updates, 0);
        // After a true result the loader and the intro may still be running, and they must end
        // before the next case clears the log and the flags.
        WaitForLoader();
        GetLoadingFlags().animationRunning = false;
        JoinLoadingAnimation();
    }
}

TEST_F(FrontPhase, NetworkRunsEveryPassAtMostSixTicks)
{
    core.pending = 10;
    host.messages = {kMouse};
    // Two passes: the done message arrives in the second.
    struct DoneLater : Host {
        using Host::Host;
        bool PeekMessage(WindowMessage& msg) override
        {
            // Ten pending ticks at no more than six a pass need two passes, 6 and then 4, so the
            // first two peeks find nothing and the third returns the done message.
            if (++peeks == 3) {
                msg = kDone;
                return true;
            }
            return false;
        }
        int peeks = 0;
    } later(log);
    EXPECT_TRUE(ClientMain(core, later, false));
    EXPECT_EQ(core.pending, 0u);
    EXPECT_EQ(core.updates, 10);
    EXPECT_EQ(later.presents, 3);
}

TEST_F(FrontPhase, FrameworkExceptionQuits)
{
    // The fake host throws, and ClientMain has to turn that into a core stop, a message and a
    // false result, with the scene released once.
    host.throwOnCreate = true;
    EXPECT_FALSE(ClientMain(core, host, false));
    const Calls calls = FrontCalls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[2], "core stop");
    EXPECT_EQ(calls[3], "message " + std::string(99, 'e')); // the game exception keeps 99 characters
    EXPECT_EQ(log.Only("step DeleteGameContext").size(), 1u);
}
