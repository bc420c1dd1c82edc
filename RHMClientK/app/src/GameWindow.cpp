/*
 * Runs the game loop pass by pass and answers the game window's messages. A pass handles bridge
 * commands first; an active game then gets ticks, messages, a frame and the connection check,
 * while an inactive one waits for a tick and draws rarely. The window procedure and the passes
 * meet in g_gameWindow: activation messages set gameActive there, and the pass reads it.
 * SetGameWindowHooks must come before the first window message, since the procedure fetches the
 * hooks on entry.
 */
#include "app/GameWindow.h"

#include <cstdio>

#include "app/FrameChange.h"
#include "app/SharedChannels.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "platform/Exception.h"
#include "platform/Seam.h"

GameWindowState g_gameWindow;

namespace {
IGameWindowHooks* g_hooks = nullptr;
constexpr int kLaterBridgeFailure = 452; // language string shown when a later bridge run fails

// Runs the pending ticks of this pass with the game update on the last. False when
// the core stopped running and the loop must end (checked only when checkRunning is
// set).
bool RunTicks(IGameCore& core, IGameHost& host, bool checkRunning)
{
    return RunPendingTicks(core, [&](bool last) {
        // A tick moves the game on: whatever it moved shows in the next frame.
        MarkFrameChanged();
        if (last) host.UpdateGameFrame();
        return !checkRunning || core.IsRunning();
    });
}

// False when WM_QUIT was taken.
bool PumpMessages(IGameHost& host)
{
    WindowMessage msg;
    while (host.PeekMessage(msg)) {
        if (msg.message == WM_QUIT) return false;
        // Input and the window's own messages may open, move or repaint anything.
        MarkFrameChanged();
        host.DispatchMessage(msg);
    }
    return true;
}

} // namespace

PassResult RunGamePass(IGameCore& core, IGameHost& host)
{
    // Taken before any waiting, so the inactive frames are spaced by the start times of their
    // passes.
    const DWORD t = host.Now();
    if (host.HasBridgeCommand()) {
        if (g_gameWindow.gameActive) host.DrawFrame();
        if (!host.ExecuteBridgeCommands()) host.ShowSystemNotice(GetUiString(kLaterBridgeFailure));
        MarkFrameChanged();
    }

    if (g_gameWindow.gameActive) {
        if (!RunTicks(core, host, true)) return PassResult::stopped;
        if (!PumpMessages(host)) return PassResult::quit;
        // A dispatched message may have stopped the core, so this is asked again before drawing.
        if (!core.IsRunning()) return PassResult::stopped;
        host.DrawFrame();
        if (g_gameWindow.displaySwitchRequested) {
            // Cleared before the switch, so a request raised during it is kept for a later pass. A
            // request made while the game is inactive waits until it is active again.
            g_gameWindow.displaySwitchRequested = false;
            host.SwitchDisplay();
            MarkFrameChanged();
            StartupSettings.windowedMode = StartupSettings.windowedMode == 1 ? 0 : 1;
        }
        CheckConnection(core, host);
        return core.IsRunning() ? PassResult::goOn : PassResult::stopped;
    }

    // Inactive: block on the ticker instead of spinning, and draw rarely.
    core.WaitForTick(INFINITE_WAIT);
    // The result is dropped because the running check is off here; the core's state is looked at
    // after the messages and the connection check.
    RunTicks(core, host, false);
    if (!PumpMessages(host)) return PassResult::quit;
    CheckConnection(core, host);
    if (!core.IsRunning()) return PassResult::stopped;
    // The unsigned difference stays right when the millisecond counter wraps.
    if (static_cast<DWORD>(t - g_gameWindow.lastInactiveFrameTime) > kInactiveFrameMs) {
        g_gameWindow.lastInactiveFrameTime = t;
        host.DrawFrame();
    }
    return PassResult::goOn;
}

void RunGameLoop(IGameCore& core, IGameHost& host)
{
    g_gameWindow.gameLoopRunning = true;
    try {
        while (RunGamePass(core, host) == PassResult::goOn) {}
    } catch (const CException&) {
        // An exception from a pass ends the loop here and asks for a close, which GameWndProc
        // turns into WM_CLOSE.
        GameWindowHooks().Post(WM_CLOSE_REQUEST, 0, 0);
    }
    g_gameWindow.gameLoopRunning = false;
}

// Gives how long the loop may sleep while the last frame is kept. Zero, meaning no wait, comes
// back when the game is inactive, the frame was not kept, passes are awaited or the frame step
// clock runs; otherwise the toolkit's next due time, up to the cap.
DWORD KeptFrameWaitMs(const KeptFrameWait& wait)
{
    if (!g_gameWindow.gameActive || !wait.frameKept || wait.passesAwaited || wait.frameStepClock) return 0;
    return wait.toolkitDueMs < kKeptFrameMaxWaitMs ? wait.toolkitDueMs : kKeptFrameMaxWaitMs;
}

void RequestDisplaySwitch() { g_gameWindow.displaySwitchRequested = true; }
void OnServerNotResponding() {}

IGameWindowHooks& GameWindowHooks()
{
    return platform::InstalledSeam(g_hooks, "the game window's hooks (SetGameWindowHooks)");
}
void SetGameWindowHooks(IGameWindowHooks* hooks) { g_hooks = hooks; }

void PostAppWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    GameWindowHooks().Post(message, wParam, lParam);
}

// Routes each message to the toolkit, the default procedure or both. Where both get it, the
// toolkit goes first and the default procedure's result is returned.
LRESULT GameWndProc(const WindowMessage& msg)
{
    IGameWindowHooks& hooks = GameWindowHooks();
    auto toolkit = [&] { return hooks.ToToolkit(msg); };
    auto byDefault = [&] { return hooks.DefaultProcedure(msg); };
    auto trace = [&](const char* text) { hooks.Trace(text); };

    // The close hook sees every message first.
    if (msg.message == WM_CLOSE_REQUEST) hooks.Post(WM_CLOSE, 0, 0);

    switch (msg.message) {
    case WM_DESTROY:
        hooks.Post(WM_QUIT, 0, 0);
        toolkit();
        return byDefault();
    case WM_SIZE: {
        char text[128];
        // The low 16 bits of lParam are the width, the high 16 the height.
        std::snprintf(text, sizeof text, "WM_SIZE window 위치 지정..w,h = %d,%d...\n",
                      static_cast<int>(msg.lParam & 0xFFFF), static_cast<int>((msg.lParam >> 16) & 0xFFFF));
        trace(text);
        return byDefault();
    }
    // Looks only at the high word, the minimized state: 0x00010000 makes the game inactive, while
    // the activation code in the low word is not read.
    case WM_ACTIVATE: g_gameWindow.gameActive = ((msg.wParam >> 16) & 0xFFFF) == 0; return byDefault();
    case WM_PAINT:
        if (StartupSettings.windowedMode == 1) hooks.Repaint();
        return byDefault();
    case WM_CLOSE:
        // Ends the front loop if that is still the one taking messages. Returning 0 without the
        // default procedure keeps the window alive, since the default answer to WM_CLOSE destroys
        // it.
        hooks.Post(WM_FRONT_QUIT, 0, 0);
        hooks.ShowQuitDialog();
        return 0;
    case WM_ACTIVATEAPP:
        g_gameWindow.gameActive = msg.wParam != 0 || g_gameWindow.keepActiveWhenInactive;
        return byDefault();
    case WM_WINDOWPOSCHANGED:
        trace("WM_WINDOWPOSCHANGED window 위치 지정..\n");
        toolkit();
        return byDefault();
    case WM_COPYDATA: return HandleMessengerCopyData(msg.wParam, reinterpret_cast<const COPYDATASTRUCT*>(msg.lParam));
    case WM_KEYDOWN:
        hooks.ResetIdleTimer();
        toolkit();
        return byDefault();
    case WM_SYSCOMMAND:
        // The system uses the low four bits itself, so they are masked off before comparing.
        // Swallowing SC_KEYMENU keeps Alt or F10 from entering menu mode, which would hold up the
        // game.
        if ((msg.wParam & 0xFFF0) == SC_KEYMENU) return 0;
        return byDefault();
    case WM_CREATE:
    case WM_DISPLAYCHANGE:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_EXITSIZEMOVE:
    case WM_IME_NOTIFY:
    case WM_IME_CONTROL: toolkit(); return byDefault();
    default: return byDefault();
    }
}
