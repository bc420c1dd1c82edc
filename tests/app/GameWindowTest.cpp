/*
 * Drives the game loop and the window procedure without a real window. FakeCore and FakeHost
 * append a letter to one common log for the calls whose order matters, so a pass with a single
 * tick reads "quqGD". The loop tests script ticks, messages and states, call RunGamePass and
 * compare that log; the procedure tests send messages to GameWndProc and read what the recording
 * hooks received. Both work on the globals g_gameWindow and StartupSettings, so the window state
 * is reset before a test uses it.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "InstalledSeam.h"
#include "RecordingGameWindowHooks.h"
#include "app/FrameChange.h"
#include "app/GameKeys.h"
#include "app/GameWindow.h"
#include "app/Startup.h"
#include "platform/Exception.h"

namespace {

// A core whose state the test sets directly. In the log, q is message processing, u an update, w a
// wait and S a stop. ConsumeTicks really lowers pending, so ticks left over by one pass are there
// for the next.
class FakeCore : public IGameCore {
public:
    DWORD PendingTicks() override { return pending; }
    void ConsumeTicks(DWORD n) override { pending -= n; }
    void SetTicksThisPass(DWORD n) override { ticksThisPass.push_back(n); }
    void ProcessQueuedMessages() override { log += "q"; }
    void UpdateFrame() override
    {
        log += "u";
        // The count is lowered before it is compared, so 2 stops the core in the second update.
        // The default of -1 moves away from 0 and lets the core run on.
        if (--updatesUntilStop == 0) running = false;
    }
    bool IsRunning() override { return running; }
    LONG ConnectionState() override { return state; }
    bool ServerStoppedMidMessage() override { return stalled; }
    void Stop() override
    {
        running = false;
        log += "S";
    }
    // Returns at once and brings no ticks; a test sets pending itself.
    bool WaitForTick(DWORD) override
    {
        log += "w";
        return true;
    }

    DWORD pending = 0;
    bool running = true;
    LONG state = 1;
    bool stalled = false;
    int updatesUntilStop = -1;
    std::vector<DWORD> ticksThisPass;
    std::string log;
};

// Writes to the core's log: D is a drawn frame, G a game-frame update, B a bridge run and X a
// display switch. It keeps a reference to the core, which must outlive it. Dispatched messages and
// shown texts go to lists of their own and leave no letter in the log.
class FakeHost : public IGameHost {
public:
    explicit FakeHost(FakeCore& core) : m_core(core) {}
    DWORD Now() override { return now; }
    bool PeekMessage(WindowMessage& msg) override
    {
        if (messages.empty()) return false;
        msg = messages.front();
        messages.pop_front();
        return true;
    }
    LRESULT DispatchMessage(const WindowMessage& msg) override
    {
        dispatched.push_back(msg.message);
        return 0;
    }
    void DrawFrame() override { m_core.log += "D"; }
    void UpdateGameFrame() override { m_core.log += "G"; }
    bool HasBridgeCommand() override { return bridgePending; }
    bool ExecuteBridgeCommands() override
    {
        // Cleared here so that one request is served once and later passes run without it.
        bridgePending = false;
        m_core.log += "B";
        return bridgeOk;
    }
    void ShowSystemNotice(const char*) override { ++systemNotices; }
    void SwitchDisplay() override { m_core.log += "X"; }
    void ShowMessage(const char* text) override { shown.push_back(text); }

    DWORD now = 0;
    std::deque<WindowMessage> messages;
    std::vector<UINT> dispatched;
    bool bridgePending = false, bridgeOk = true;
    int systemNotices = 0;
    std::vector<std::string> shown;

private:
    FakeCore& m_core;
};

class GameLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The loop keeps its flags in globals, so a change such as gameActive = false would
        // otherwise carry over into the next test.
        g_gameWindow = GameWindowState{};
        StartupSettings = StartupSettingsRecord{};
    }
    // Declared before host, because members are built in this order and host takes a reference to
    // core.
    FakeCore core;
    FakeHost host{core};
};

} // namespace

TEST_F(GameLoop, APassWithoutTicksStillRunsMessagesAndDraws)
{
    EXPECT_EQ(RunGamePass(core, host), PassResult::goOn);
    EXPECT_EQ(core.log, "qD");
}

TEST_F(GameLoop, AtMostSixTicksAPassAndTheRestLater)
{
    core.pending = 10;
    RunGamePass(core, host);
    // A tick is one update followed by message processing. G comes once, after the last tick of
    // the pass and not after each one, and D ends the pass.
    EXPECT_EQ(core.log, "q"
                        "uq"
                        "uq"
                        "uq"
                        "uq"
                        "uq"
                        "uqG"
                        "D");
    core.log.clear();
    core.pending += 1; // a tick arrived meanwhile
    RunGamePass(core, host);
    EXPECT_EQ(core.log, "q"
                        "uq"
                        "uq"
                        "uq"
                        "uq"
                        "uqG"
                        "D");
    // The first pass takes 6 of the 10 ticks and leaves 4; the new one makes 5, which fit into the
    // second pass.
    EXPECT_EQ(core.ticksThisPass, (std::vector<DWORD>{6, 5}));
}

TEST_F(GameLoop, ACoreThatStopsEndsThePassAtOnce)
{
    core.pending = 3;
    core.updatesUntilStop = 2;
    EXPECT_EQ(RunGamePass(core, host), PassResult::stopped);
    // The second update clears running. Messages are still processed after it, but the third tick,
    // G and D are dropped.
    EXPECT_EQ(core.log, "q"
                        "uq"
                        "uq");
}

TEST_F(GameLoop, QuitMessageEndsTheLoop)
{
    host.messages = {{WM_KEYDOWN, 0, 0}, {WM_QUIT, 0, 0}, {WM_KEYUP, 0, 0}};
    EXPECT_EQ(RunGamePass(core, host), PassResult::quit);
    // WM_QUIT itself is not dispatched, and WM_KEYUP behind it is not reached.
    EXPECT_EQ(host.dispatched, (std::vector<UINT>{WM_KEYDOWN}));
}

// A server that stopped in the middle of a message is named as the reason.
TEST_F(GameLoop, ClosedConnectionIsShownAndStopsTheCore)
{
    struct Case {
        bool stalled;
        const char* shown;
    };
    const Case cases[] = {
        {false, "Server connection is closed by network problems.."},
        {true, "Server connection is closed by network problems..\nThe server stopped sending in the middle of a "
               "message."},
    };
    for (const Case& c : cases) {
        FakeCore caseCore;
        FakeHost caseHost(caseCore);
        g_gameWindow = GameWindowState{};
        // A pass with state 1 counts the connection as alive, so the loss seen below comes from
        // state 3 alone.
        EXPECT_EQ(RunGamePass(caseCore, caseHost), PassResult::goOn);
        EXPECT_FALSE(g_gameWindow.connectionLost);
        caseCore.log.clear();
        caseCore.state = 3;
        caseCore.stalled = c.stalled;
        EXPECT_EQ(RunGamePass(caseCore, caseHost), PassResult::stopped);
        EXPECT_EQ(caseHost.shown, (std::vector<std::string>{c.shown}));
        // The frame is still drawn before the core is stopped.
        EXPECT_EQ(caseCore.log, "qDS");
        EXPECT_TRUE(g_gameWindow.connectionLost); // the program's exit code tells it
    }
}

TEST_F(GameLoop, DisplaySwitchAfterTheNextFrameOnce)
{
    RequestDisplaySwitch();
    RunGamePass(core, host);
    // The request takes effect only after the frame, X following D. It is then used up: the second
    // pass adds just qD.
    EXPECT_EQ(core.log, "qDX");
    EXPECT_EQ(StartupSettings.windowedMode, 1);
    RunGamePass(core, host);
    EXPECT_EQ(core.log, "qDXqD");
}

TEST_F(GameLoop, BridgeCommandsRunAfterAFrame)
{
    host.bridgePending = true;
    host.bridgeOk = false;
    RunGamePass(core, host);
    // A waiting command brings a frame of its own before the bridge runs, and the usual pass
    // follows. The failed result adds the one system notice.
    EXPECT_EQ(core.log, "DBqD");
    EXPECT_EQ(host.systemNotices, 1);
}

// A world at rest keeps its frame until something may have changed it: every tick,
// window message, bridge run and display switch marks the frame changed; a pass with
// none of them leaves the mark clear.
TEST_F(GameLoop, WhatMayChangeTheFrameMarksIt)
{
    const struct {
        const char* what;
        std::function<void()> arrange;
        bool marked;
    } passes[] = {
        {"nothing happened", [] {}, false},
        {"a tick", [&] { core.pending = 1; }, true},
        {"a window message",
         [&] {
             host.messages = {{WM_MOUSEMOVE, 0, 0}};
         },
         true},
        {"a bridge command", [&] { host.bridgePending = true; }, true},
        {"a display switch", [] { RequestDisplaySwitch(); }, true},
        {"nothing again", [] {}, false},
    };
    // The mark is global and taking it clears it, so one left by an earlier test is dropped first.
    // The rows then run in order on the same core and host, and the last row shows that a mark
    // does not reach the following pass.
    TakeFrameChanged();
    for (const auto& p : passes) {
        p.arrange();
        EXPECT_EQ(RunGamePass(core, host), PassResult::goOn) << p.what;
        EXPECT_EQ(TakeFrameChanged(), p.marked) << p.what;
    }
}

// A kept frame lets the loop wait for news, bounded by the dialogs' next time-out and
// by one tick; anything that counts on the next passes coming at the frame rate (a
// script's frame or wait, a line read, the frame-step clock) keeps it from waiting, and
// so does a frame that changed. The inactive loop waits on its ticker instead.
TEST_F(GameLoop, AKeptFrameWaitsForNewsOnlyWhenNothingCountsOnTheNextPass)
{
    const struct {
        const char* what;
        // In order: whether the frame was kept, whether a script counts on the passes, whether the
        // frame-step clock does, and the milliseconds until the dialogs are due. A wait of 500 is
        // cut to kKeptFrameMaxWaitMs, while 30 is returned as it is.
        KeptFrameWait wait;
        bool active;
        DWORD ms;
    } cases[] = {
        {"kept, nothing due", {true, false, false, 500}, true, kKeptFrameMaxWaitMs},
        {"kept, a time-out in 30 ms", {true, false, false, 30}, true, 30},
        {"kept, the dialogs have work now", {true, false, false, 0}, true, 0},
        {"the frame changed", {false, false, false, 500}, true, 0},
        {"a script counts on the passes", {true, true, false, 500}, true, 0},
        {"the frame-step clock", {true, false, true, 500}, true, 0},
        {"an inactive window", {true, false, false, 500}, false, 0},
    };
    for (const auto& c : cases) {
        g_gameWindow.gameActive = c.active;
        EXPECT_EQ(KeptFrameWaitMs(c.wait), c.ms) << c.what;
    }
    g_gameWindow.gameActive = true;
}

TEST_F(GameLoop, InactiveModeBlocksAndDrawsEvery500ms)
{
    g_gameWindow.gameActive = false;
    g_gameWindow.lastInactiveFrameTime = 0xFFFFFF00u; // the clock wraps in between
    // Unsigned subtraction carries the elapsed time across the wrap: 0xF0 - 0xFFFFFF00 = 0x1F0 =
    // 496. Comparing the two times directly would take the later one for the earlier.
    host.now = 0x000000F0u;                           // 496 ms later: no frame yet
    core.pending = 2;
    RunGamePass(core, host);
    // An inactive pass begins with the wait. Both ticks and G still run; only D is held back.
    EXPECT_EQ(core.log, "w"
                        "q"
                        "uq"
                        "uqG");
    host.now = 0x00000101u; // 513 ms after the last frame
    core.log.clear();
    RunGamePass(core, host);
    EXPECT_EQ(core.log, "wqD");
    // The time is stored with the drawn frame, so the next interval counts from here.
    EXPECT_EQ(g_gameWindow.lastInactiveFrameTime, 0x101u);
}

TEST_F(GameLoop, PlatformExceptionEndsTheLoop)
{
    struct Boom : CException {
        const char* what() const noexcept override { return "boom"; }
    };
    class ThrowingHost : public FakeHost {
    public:
        using FakeHost::FakeHost;
        void DrawFrame() override { throw Boom(); }
    } throwing(core);
    RecordingGameWindowHooks hooks;
    // Declared after hooks, so it is destroyed first and does not outlive the object it was given.
    const rhmtest::InstalledSeam<IGameWindowHooks> installed(&SetGameWindowHooks, &hooks);
    // The exception leaves DrawFrame in the middle of a pass and must not get past this call. The
    // loop ends by clearing its flag and posting a close request.
    RunGameLoop(core, throwing);
    EXPECT_FALSE(g_gameWindow.gameLoopRunning);
    EXPECT_EQ(hooks.PostedMessages(), (std::vector<UINT>{WM_CLOSE_REQUEST}));
}

TEST(GameWindowProc, Messages)
{
    g_gameWindow = GameWindowState{};
    RecordingGameWindowHooks hooks;
    // 99 marks an answer that came from the default handling; messages the procedure settles
    // itself answer 0.
    hooks.defaultResult = 99;
    const rhmtest::InstalledSeam<IGameWindowHooks> installed(&SetGameWindowHooks, &hooks);

    EXPECT_EQ(GameWndProc({WM_CLOSE, 0, 0}), 0);
    EXPECT_EQ(hooks.PostedMessages(), (std::vector<UINT>{WM_FRONT_QUIT}));
    EXPECT_EQ(hooks.quitDialogs, 1);

    // SC_KEYMENU is swallowed, while the other system command below goes on to the default
    // handling.
    EXPECT_EQ(GameWndProc({WM_SYSCOMMAND, SC_KEYMENU, 0}), 0);
    EXPECT_EQ(GameWndProc({WM_SYSCOMMAND, 0xF060, 0}), 99);

    GameWndProc({WM_ACTIVATE, 0x10000, 0}); // minimised
    EXPECT_FALSE(g_gameWindow.gameActive);
    GameWndProc({WM_ACTIVATE, 1, 0});
    EXPECT_TRUE(g_gameWindow.gameActive);
    GameWndProc({WM_ACTIVATEAPP, 0, 0});
    EXPECT_FALSE(g_gameWindow.gameActive);
    g_gameWindow.keepActiveWhenInactive = true;
    GameWndProc({WM_ACTIVATEAPP, 0, 0});
    // The game was inactive just before, so with the flag set the message switches it on and does
    // not merely leave it alone.
    EXPECT_TRUE(g_gameWindow.gameActive);

    StartupSettings.windowedMode = 0;
    GameWndProc({WM_PAINT, 0, 0});
    // A paint message leads to a repaint only in windowed mode.
    EXPECT_EQ(hooks.repaints, 0);
    StartupSettings.windowedMode = 1;
    GameWndProc({WM_PAINT, 0, 0});
    EXPECT_EQ(hooks.repaints, 1);

    // A key press restarts the avatar's idle timer and reaches the toolkit.
    hooks.toolkit.clear();
    GameWndProc({WM_KEYDOWN, 0, 0});
    EXPECT_EQ(hooks.idleResets, 1);
    // The paint and timer messages are sent as well, to show that they are held back from the
    // toolkit.
    for (UINT m : {WM_LBUTTONDOWN, WM_KEYUP, WM_TIMER, WM_PAINT}) GameWndProc({m, 0, 0});
    EXPECT_EQ(hooks.toolkit,
              (std::vector<UINT>{WM_KEYDOWN, WM_LBUTTONDOWN, WM_KEYUP})); // no other message reaches the toolkit

    hooks.posted.clear();
    GameWndProc({WM_CLOSE_REQUEST, 0, 0});
    // Closing goes in steps: WM_CLOSE_REQUEST, which the loop posts after an exception, becomes
    // WM_CLOSE, and that one opens the quit dialog and posts WM_FRONT_QUIT.
    EXPECT_EQ(hooks.PostedMessages(), (std::vector<UINT>{WM_CLOSE}));

    // The procedure run before the program installed its hooks stops naming them.
    SetGameWindowHooks(nullptr);
    // A death test makes the call in a child process, so this one goes on. The pattern requires
    // the message to name the hooks.
    EXPECT_DEATH(GameWndProc({WM_PAINT, 0, 0}), "game window's hooks");
}

TEST(GameKeysState, OnlyWhileActiveWithTheKeyboard)
{
    g_gameWindow = GameWindowState{};
    // The source reports any key as down, so a 0 below can only come from the window state.
    SetGameKeyStateSource([](int) -> SHORT { return static_cast<SHORT>(0x8000); });
    EXPECT_NE(GetGameKeyState(VK_UP), 0);
    g_gameWindow.viewHasKeyboard = false;
    EXPECT_EQ(GetGameKeyState(VK_UP), 0);
    g_gameWindow.viewHasKeyboard = true;
    g_gameWindow.gameActive = false;
    EXPECT_EQ(GetGameKeyState(VK_UP), 0);
    SetGameKeyStateSource(nullptr);
    EXPECT_EQ(GetGameKeyState(VK_UP), 0); // inactive: no source is asked
    g_gameWindow.gameActive = true;
    // An active window needs a source, and the call is fatal without one.
    EXPECT_DEATH(GetGameKeyState(VK_UP), "game's key state");
    g_gameWindow = GameWindowState{};
}
