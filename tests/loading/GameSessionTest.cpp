/*
 * Runs RunGameSession from renderer start to shutdown with fakes for the core, the front window
 * and the game, and checks its SessionEnd value and the order of its milestones. Messages queued
 * in the front host decide how the front phase ends, while the game host ends the game loop at its
 * first pump. All fakes write to one log, from which Milestones keeps the entries that matter for
 * the order. The loading flags, the game window state and the startup settings are global, so they
 * are reset around the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontFakes.h"
#include "LoadingRecorder.h"
#include "RecordingNotices.h"
#include "TempInstall.h"
#include "app/FrontWindow.h"
#include "app/GameWindow.h"
#include "app/LoadingScene.h"
#include "app/LogonProcedure.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "platform/QuitSignals.h"

using Calls = std::vector<std::string>;

namespace {

class GameHost : public IGameHost {
public:
    explicit GameHost(CallLog& log) : m_log(log) {}
    DWORD Now() override { return 0; }
    bool PeekMessage(WindowMessage& msg) override
    {
        // The game loop's first pump ends it.
        msg = WindowMessage{WM_QUIT, 0, 0};
        return true;
    }
    LRESULT DispatchMessage(const WindowMessage&) override { return 0; }
    void DrawFrame() override { m_log.Add("frame"); }
    void UpdateGameFrame() override { m_log.Add("game update"); }
    bool HasBridgeCommand() override { return false; }
    bool ExecuteBridgeCommands() override
    {
        // The loader's state goes into the entry itself, so a comparison of milestones also proves
        // that the first move waited until loading was done.
        m_log.Add(std::string("bridge run, loading ") + (GetLoadingFlags().loaderDone ? "done" : "running"));
        return bridgeOk;
    }
    void ShowSystemNotice(const char* text) override { m_log.Add(std::string("notice ") + text); }
    void SwitchDisplay() override {}
    void ShowMessage(const char* text) override { m_log.Add(std::string("message ") + text); }

    bool bridgeOk = true;

private:
    CallLog& m_log;
};

std::string Strings()
{
    // The braces make a string of two bytes, 20 and 0, which is the entry count with its low byte
    // first. Entry i reads "S" and its number, so a notice "S11" in the log tells that string 11
    // was shown.
    std::string table{static_cast<char>(20), 0};
    for (int i = 0; i < 20; ++i) table += "S" + std::to_string(i) + '\0';
    return table;
}

class GameSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        install.Write("Interface/strings.lst", Strings());
        LoadLanguageStrings();
        ResetLoadingFlags();
        ClearBridgeCommand();
        platform::SetClock(&clock);
        SetLoadingRenderer(&renderer);
        SetSceneSteps(&steps);
        StartupSettings.autoWarp = false;
        g_gameWindow = GameWindowState();
        g_logonRecord.accountMode = 0;
    }
    void TearDown() override
    {
        // The threads have to end before the steps, the renderer and the clock are taken away, as
        // they still use them; the animation ends only once its flag is cleared.
        WaitForLoader();
        GetLoadingFlags().animationRunning = false;
        JoinLoadingAnimation();
        SetSceneSteps(nullptr);
        SetLoadingRenderer(nullptr);
        platform::SetClock(nullptr);
        ResetLoadingFlags();
        StartupSettings.autoWarp = false;
        g_gameWindow = GameWindowState();
    }
    // The milestones of the run, in order.
    Calls Milestones() const
    {
        // Entries are matched by prefix, so "step CreateToolkitApp" is kept while other scene
        // steps are left out. "frame" is in the list although no test expects it: a frame drawn by
        // the game host would make the comparison fail.
        static const char* const kept[] = {"init",
                                           "perspective",
                                           "front window",
                                           "step CreateToolkitApp",
                                           "bridge run",
                                           "disconnect",
                                           "notice",
                                           "message",
                                           "frame",
                                           "step ModelCacheShutdownHook",
                                           "step DeleteGameContext"};
        Calls out;
        for (const std::string& c : log.Calls())
            for (const char* k : kept)
                if (c.rfind(k, 0) == 0) {
                    // The perspective entry carries its numbers in the log; only the word is kept,
                    // so these tests do not depend on them. The break adds an entry once even if a
                    // second prefix would match.
                    out.push_back(c.rfind("perspective", 0) == 0 ? "perspective" : c);
                    break;
                }
        return out;
    }

    TempInstall install;
    YieldingClock clock;
    CallLog log;
    RecordingLoadingRenderer renderer{log};
    RecordingSceneSteps steps{log};
    RecordingNotices notices;
    Core core{log};
    Host front{log};
    GameHost host{log};
};

const Calls kStart{"init", "perspective", "front window"};
const Calls kShutdown{"step ModelCacheShutdownHook", "step DeleteGameContext"};

Calls Join(std::initializer_list<Calls> parts)
{
    Calls out;
    for (const Calls& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST_F(GameSession, IntoTheGameAndOutOnce)
{
    // The done message lets the front phase succeed; the game loop then gets WM_QUIT from the game
    // host at once, so the session passes through each stage a single time.
    front.messages = {WindowMessage{WM_FRONT_DONE, 0, 0}};
    EXPECT_EQ(RunGameSession(core, host, front, nullptr), SessionEnd::loopEnded);
    EXPECT_EQ(Milestones(), Join({kStart, {"step CreateToolkitApp", "bridge run, loading done"}, kShutdown}));
    EXPECT_FALSE(g_gameWindow.gameLoopRunning);
}

TEST_F(GameSession, FirstMoveFailingDisconnects)
{
    front.messages = {WindowMessage{WM_FRONT_DONE, 0, 0}};
    // A failed first move ends the session before the game loop, but the full shutdown still has
    // to follow the disconnect and the notice.
    host.bridgeOk = false;
    EXPECT_EQ(RunGameSession(core, host, front, nullptr), SessionEnd::firstRunFailed);
    EXPECT_EQ(
        Milestones(),
        Join({kStart, {"step CreateToolkitApp", "bridge run, loading done", "disconnect", "notice S11"}, kShutdown}));
}

TEST_F(GameSession, QuitInTheFrontWindowReleasesTheSceneOnly)
{
    front.messages = {WindowMessage{WM_FRONT_QUIT, 0, 0}};
    EXPECT_EQ(RunGameSession(core, host, front, nullptr), SessionEnd::frontQuit);
    // Unlike the other ends that release the scene, this one runs no ModelCacheShutdownHook, so
    // kShutdown cannot be used here.
    EXPECT_EQ(Milestones(), Join({kStart, {"step DeleteGameContext"}}));
}

// A quit asked for in the front window or on the way in: the interface is not built
// and the first move not made; the scene goes as after the game loop. The quit is
// there once the log holds the given milestone (from the start for "").
const CallLog* g_quitLog = nullptr;
const char* g_quitFrom = "";
// Searches the whole log on each call, so once the milestone has been logged the answer stays
// true. Without a log it reports no quit.
bool QuitAfterMilestone()
{
    if (!g_quitLog) return false;
    for (const std::string& c : g_quitLog->Calls())
        if (c.rfind(g_quitFrom, 0) == 0) return true;
    return false;
}

TEST_F(GameSession, AQuitOnTheWayInSkipsWhatIsLeftOfIt)
{
    struct Case {
        const char* quitFrom;
        Calls milestones;
    };
    const Case cases[] = {
        {"", Join({kStart, kShutdown})},
        {"step CreateToolkitApp", Join({kStart, {"step CreateToolkitApp"}, kShutdown})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quitFrom);
        log.Clear();
        ResetLoadingFlags();
        g_gameWindow = GameWindowState();
        front.messages = {WindowMessage{WM_FRONT_DONE, 0, 0}};
        g_quitLog = &log;
        g_quitFrom = c.quitFrom;
        // Installed after the log and the milestone are set, because the check reads both, and
        // removed before the log pointer is cleared.
        platform::SetQuitCheck(&QuitAfterMilestone);
        EXPECT_EQ(RunGameSession(core, host, front, nullptr), SessionEnd::loopEnded);
        platform::SetQuitCheck(nullptr);
        g_quitLog = nullptr;
        EXPECT_EQ(Milestones(), c.milestones);
        EXPECT_FALSE(g_gameWindow.gameLoopRunning);
    }
}

TEST_F(GameSession, LoaderFailureShowsItsTextAndEnds)
{
    // Makes the recorded step of this name throw during loading. The session must then skip the
    // toolkit application and the first move, yet still shut down fully.
    steps.throwAt = "LoadSelfIlluminationLists";
    front.messages = {WindowMessage{WM_FRONT_DONE, 0, 0}};
    EXPECT_EQ(RunGameSession(core, host, front, nullptr), SessionEnd::loaderFailed);
    EXPECT_EQ(Milestones(), Join({kStart, kShutdown}));
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "There is no Item File!!\r\n");
}

TEST_F(GameSession, StartWarp)
{
    struct Case {
        StartWarp warp;
        SessionEnd end;
        Calls milestones;
    };
    const Case cases[] = {
        {StartWarp::badPlaceType, SessionEnd::badPlaceType, {"init", "perspective"}},
        // Queued: the front window is made but its loop does not run.
        {StartWarp::queued, SessionEnd::loopEnded,
         Join({kStart, {"step CreateToolkitApp", "bridge run, loading done"}, kShutdown})},
    };
    for (const Case& c : cases) {
        log.Clear();
        ResetLoadingFlags();
        g_gameWindow = GameWindowState();
        StartupSettings.autoWarp = true;
        // A quit message is queued on purpose: if the front loop ran in the queued case, the
        // session would end with frontQuit instead of loopEnded.
        front.messages = {WindowMessage{WM_FRONT_QUIT, 0, 0}};
        int asked = 0;
        EXPECT_EQ(RunGameSession(core, host, front,
                                 [&] {
                                     ++asked;
                                     // The callback sets the queued flag itself, as the session
                                     // reads the global state as well as the returned value.
                                     if (c.warp == StartWarp::queued) g_gameWindow.autoWarpQueued = true;
                                     return c.warp;
                                 }),
                  c.end);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(Milestones(), c.milestones);
        // The next case clears the log and the flags, so a loader still at work would write into
        // its results.
        WaitForLoader();
    }
}
