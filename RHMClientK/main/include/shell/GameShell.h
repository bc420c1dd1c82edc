// The window side of the client program: the game window on SDL with the software
// renderer, its message queue, and the host the game loop runs on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BridgeCommands.h"
#include "app/ClientApp.h"
#include "app/GameWindow.h"
#include "app/StartWarp.h"
#include "dialogs/ServerWait.h"

using CStartWarpQueue = std::function<void(const std::string&, const std::vector<std::string>&)>;
#include "platform/FramePacer.h"
#include "platform/input/InputScript.h"
#include "platform/winmsg/MessagePump.h"

namespace platform::video {
class Presenter;
}

// Ends the running game as WM_QUIT does; safe to call from any thread.
void RequestGameQuit();
// Ends the game by itself after this many milliseconds of game loop (0: never), even
// while a modal box waits for an answer.
void SetGameQuitAfter(DWORD ms);

class CGameShell : public IClientShell, public IGameHost, public IGameWindowHooks {
public:
    // headless: no display at all (frames go to a presenter that keeps them).
    explicit CGameShell(bool headless);
    ~CGameShell() override;

    // IClientShell
    void RunLogonDialog(IClientCore& core) override;
    void RunGameWindow(IClientCore& core) override;
    void ShowShutdownWait(IClientCore& core) override;
    void SetServerWaitText(const char* text) override;

    // IGameHost
    DWORD Now() override;
    bool PeekMessage(WindowMessage& msg) override;
    LRESULT DispatchMessage(const WindowMessage& msg) override;
    void DrawFrame() override;
    void UpdateGameFrame() override;
    bool HasBridgeCommand() override;
    bool ExecuteBridgeCommands() override;
    void ShowSystemNotice(const char* text) override;
    void SwitchDisplay() override;
    void ShowMessage(const char* text) override;

    // IGameWindowHooks
    LRESULT ToToolkit(const WindowMessage& msg) override;
    LRESULT DefaultProcedure(const WindowMessage& msg) override;
    void Post(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ShowQuitDialog() override;
    void ResetIdleTimer() override;
    void Repaint() override;
    void Trace(const char* text) override;

    // Queues the start warp when "-auto" asked for one; the program's builder of the
    // warp services is given the queue to put the command in.
    using StartWarpRunner = std::function<StartWarp(const CStartWarpQueue&)>;
    void SetStartWarpRunner(StartWarpRunner runner) { m_startWarp = std::move(runner); }
    // What the pending bridge commands run on.
    void SetBridgeServices(IBridgeServices* services) { m_bridge = services; }

    // Asks the running game to end as the window's close box does (any thread).
    void RequestClose();
    DWORD PassesRun() const { return m_passes; }
    // On the frame-step clock: the frames shown since the game scene started.
    DWORD ScenePasses() const { return m_sceneStarted ? m_passes - m_sceneStartPass : 0; }

    const CServerWait& ServerWait() const { return m_serverWait; }

private:
    void SaveLastFrame(const char* file);
    // After each frame shown: paces the next, and with traces on says every few seconds
    // how many frames were presented (the idle benchmark reads the rate from it).
    void FrameShown();
    void TraceFramesShown();

    bool m_headless;
    std::unique_ptr<platform::video::Presenter> m_presenter;
    // Every blocking call of the main thread (the shell's) waits through it, from the
    // connect to the shut-down.
    CServerWait m_serverWait;
    CRpcCallWaitScope m_serverWaitScope{m_serverWait};
    std::unique_ptr<platform::winmsg::MessagePump> m_pump;
    // Input from a file instead of a user (RHM_INPUT_SCRIPT), for tests of the program.
    std::unique_ptr<platform::input::InputScript> m_inputScript;
    // Frames the script asked to keep, and those written (RHM_FRAME_FILE.1, .2, ...).
    unsigned m_framesAsked = 0, m_framesKept = 0;
    DWORD m_frameDue = 0;
    static constexpr DWORD kFrameRequestPasses = 3;
    platform::CopyDataDoor m_copyDataDoor; // the messenger's copy-data records
    IClientCore* m_core = nullptr;
    DWORD m_passes = 0;
    platform::FramePacer m_pacer;
    DWORD m_framesTracedAt = 0;
    StartWarpRunner m_startWarp;
    IBridgeServices* m_bridge = nullptr;
    platform::winmsg::Message m_lastInput; // the input of the message being dispatched
    // A script's "wait N": the pass the lines after it go on at (0: none waiting).
    DWORD m_resumeAt = 0;
    // RHM_FRAME_STEP_MS: the game's clock follows the frames, one update a frame.
    // The clock starts, and the input script is read, once the game scene runs, so a
    // script written whole before the start meets the world at the same frame each run.
    bool m_frameStepClock = false;
    // The frame last shown was the one kept: nothing it shows changed.
    bool m_frameKept = false;
    bool m_sceneStarted = false;
    DWORD m_sceneStartPass = 0;
};
