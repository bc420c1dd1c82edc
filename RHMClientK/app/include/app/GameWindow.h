// The game window's loop and window procedure. One pass of the loop runs the client
// core's pending ticks (at most 6), the queued network messages, the game update on
// the last tick, the window messages and one frame; an inactive window blocks on the
// ticker between passes and draws at most one frame every 500 ms.
#pragma once

#include "platform/Types.h"

// Window messages the game window and its neighbours use.
enum : UINT {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ACTIVATEAPP = 0x001C,
    WM_WINDOWPOSCHANGED = 0x0047,
    WM_COPYDATA = 0x004A,
    WM_DISPLAYCHANGE = 0x007E,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_IME_STARTCOMPOSITION = 0x010D,
    WM_IME_COMPOSITION = 0x010F,
    WM_IME_NOTIFY = 0x0282,
    WM_IME_CONTROL = 0x0283,
    WM_EXITSIZEMOVE = 0x0232,
    WM_USER = 0x0400,
    WM_CLOSE_REQUEST = WM_USER + 3, // asks the game window to close
    WM_FRONT_DONE = WM_USER + 100,  // ends the front window: the game goes on
    WM_FRONT_QUIT = WM_USER + 101,  // ends the front window: quit unless a warp is queued
};
inline constexpr WPARAM SC_KEYMENU = 0xF100;

struct WindowMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// What the loop needs of the client core.
class IGameCore {
public:
    virtual ~IGameCore() = default;
    virtual DWORD PendingTicks() = 0;
    virtual void ConsumeTicks(DWORD n) = 0;
    virtual void SetTicksThisPass(DWORD n) = 0;
    virtual void ProcessQueuedMessages() = 0;
    virtual void UpdateFrame() = 0;
    virtual bool IsRunning() = 0;
    virtual LONG ConnectionState() = 0; // 0 connecting, 1 connected, 2 disconnecting, 3 idle
    // The connection ended because the server stopped in the middle of a message.
    virtual bool ServerStoppedMidMessage() = 0;
    virtual void Stop() = 0;
    // Blocks until the ticker signals (inactive mode); false on time-out.
    virtual bool WaitForTick(DWORD timeoutMs) = 0;
};

// What the loop needs of the window, the world and the game objects.
class IGameHost {
public:
    virtual ~IGameHost() = default;
    virtual DWORD Now() = 0; // the multimedia clock, ms
    virtual bool PeekMessage(WindowMessage& msg) = 0;
    virtual LRESULT DispatchMessage(const WindowMessage& msg) = 0;
    virtual void DrawFrame() = 0;       // DrawGameFrame
    virtual void UpdateGameFrame() = 0; // the game objects' update
    virtual bool HasBridgeCommand() = 0;
    virtual bool ExecuteBridgeCommands() = 0; // false when they failed
    virtual void ShowSystemNotice(const char* text) = 0;
    virtual void SwitchDisplay() = 0;               // full screen <-> window, background invalidated
    virtual void ShowMessage(const char* text) = 0; // a message box
};

struct GameWindowState {
    bool gameActive = true;
    bool viewHasKeyboard = true;
    bool keepActiveWhenInactive = false;
    bool gameLoopRunning = false;
    bool displaySwitchRequested = false;
    DWORD lastInactiveFrameTime = 0;
    bool autoWarpQueued = false;
    bool connectionLost = false; // the loop ended because the server connection went
};
extern GameWindowState g_gameWindow;

inline constexpr DWORD kMaxTicksPerPass = 6;
inline constexpr DWORD kInactiveFrameMs = 500;

enum class PassResult { goOn, quit, stopped };

// The pending ticks of a pass (at most kMaxTicksPerPass): the queued messages before
// the first and after each, then `afterTick(last)`, whose false ends the pass there.
// False when it did.
template <class AfterTick>
bool RunPendingTicks(IGameCore& core, AfterTick&& afterTick)
{
    DWORD n = core.PendingTicks();
    if (n > kMaxTicksPerPass) n = kMaxTicksPerPass;
    core.SetTicksThisPass(n);
    core.ConsumeTicks(n);
    core.ProcessQueuedMessages();
    for (DWORD i = 0; i < n; ++i) {
        core.UpdateFrame();
        core.ProcessQueuedMessages();
        if (!afterTick(i + 1 == n)) return false;
    }
    return true;
}

// When the server connection has gone: marks it lost, tells the user through the
// host's message box (and why, when the server stopped inside a message) and stops
// the core.
template <class Host>
void CheckConnection(IGameCore& core, Host& host)
{
    const LONG state = core.ConnectionState();
    if (state < 0 || state > 1) {
        g_gameWindow.connectionLost = true;
        host.ShowMessage(core.ServerStoppedMidMessage() ? "Server connection is closed by network problems..\n"
                                                          "The server stopped sending in the middle of a message."
                                                        : "Server connection is closed by network problems..");
        core.Stop();
    }
}

// One pass of the loop; the loop runs passes until one does not return goOn.
PassResult RunGamePass(IGameCore& core, IGameHost& host);
// Passes until the loop ends; sets and clears gameLoopRunning. A platform exception
// ends the loop as well (the caller then shuts the game down once).
void RunGameLoop(IGameCore& core, IGameHost& host);

// A frame that was kept (nothing it shows changed) leaves the loop nothing to draw
// until news comes: a tick, a server call, an input or a posted message, each of which
// wakes the wait at once, so a key or a click is handled when it comes. What a pass
// knows of the wait ahead of it:
struct KeptFrameWait {
    bool frameKept = false;      // the frame just shown is the one kept
    bool passesAwaited = false;  // a script's line, frame or wait counts on the next passes
    bool frameStepClock = false; // the game's clock follows the frames: every pass moves it
    DWORD toolkitDueMs = 0;      // until the dialogs have work due by themselves (a time-out)
};
// The longest a kept frame waits: one tick of the game's ticker, in case its wake
// was missed.
inline constexpr DWORD kKeptFrameMaxWaitMs = 100;
// How long the loop may wait before its next pass (0: it goes on at the frame rate).
// Only an active window's loop waits here; the inactive one waits on its ticker.
DWORD KeptFrameWaitMs(const KeptFrameWait& wait);

void RequestDisplaySwitch();
void OnServerNotResponding();

// What the game window's procedure hands on: the messages the toolkit takes, the rest
// of the default handling, posts to the application window's queue, the quit question,
// the local avatar's idle timer, the repaint and the trace. The program implements
// them for the game session; the procedure run before they were installed stops the
// program naming the seam (platform/Seam.h).
class IGameWindowHooks {
public:
    virtual ~IGameWindowHooks() = default;
    virtual LRESULT ToToolkit(const WindowMessage& msg) = 0;
    virtual LRESULT DefaultProcedure(const WindowMessage& msg) = 0;
    virtual void Post(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void ShowQuitDialog() = 0;
    virtual void ResetIdleTimer() = 0;
    // Copies the current frame into the window.
    virtual void Repaint() = 0;
    virtual void Trace(const char* text) = 0;
};
IGameWindowHooks& GameWindowHooks();
void SetGameWindowHooks(IGameWindowHooks* hooks);
// Posts a message to the application window (the game window's queue; the front
// window's loop while it runs).
void PostAppWindowMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT GameWndProc(const WindowMessage& msg);
