#include "GameShell.h"

#include "InGameWindow.h"
#include "ProgramScene.h"
#include "ProgramWiring.h"
#include "platform/Trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RunSettings.h"
#include "ShellScene.h"
#include "app/BridgeCommands.h"
#include "app/FrontWindow.h"
#include "app/GameKeys.h"
#include "app/SharedChannels.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "dialogs/LogonDlg.h"
#include "dialogs/PlainDialog.h"
#include "objects/CameraControl.h"
#include "platform/Clock.h"
#include "platform/LoopWake.h"
#include "platform/Notice.h"
#include "platform/QuitSignals.h"
#include "platform/Seam.h"
#include "platform/video/Display.h"
#include "tarvofl/tarvofl.h"
#include "tarvofox/FXApp.h"
#include "world/Frame.h"

#include "platform/PrivateFiles.h"
#include "sound/YSoundDevice.h"

namespace {
CGameShell* g_shell = nullptr;
// Set by the quit signals' watcher thread and read by the main thread.
std::atomic<bool> g_quitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
DWORD g_quitAfterMs = 0;
DWORD g_loopStart = 0;
bool g_loopStarted = false;

// The quit asked for, or the run time of RHM_QUIT_AFTER_MS up once the game loop runs.
// Also asked by every modal box, so that neither waits for an answer.
bool GameQuitDue()
{
    if (g_quitRequested.load()) return true;
    return g_quitAfterMs && g_loopStarted && static_cast<DWORD>(timeGetTime() - g_loopStart) >= g_quitAfterMs;
}
} // namespace

void RequestGameQuit()
{
    g_quitRequested.store(true);
    platform::WakeLoop();
}
void SetGameQuitAfter(DWORD ms) { g_quitAfterMs = ms; }

CGameShell::CGameShell(bool headless)
    : m_headless(headless),
      m_serverWait(
          !headless,
          [this](bool whole) {
              // Before the game window there is nothing to show again.
              if (!m_presenter) return;
              // The status window has gone: what stood under it is
              // sent again.
              if (auto* window = dynamic_cast<platform::video::Window*>(m_presenter.get()); window && whole)
                  window->SendWholeNextTime();
              Repaint();
          },
          [] { RequestGameQuit(); })
{
    g_shell = this;
    platform::SetQuitCheck(&GameQuitDue);
}

CGameShell::~CGameShell()
{
    if (g_shell != this) return;
    platform::SetQuitCheck(nullptr);
    g_shell = nullptr;
}

void CGameShell::RunLogonDialog(IClientCore& core)
{
    // Without a display nobody can answer the dialog: a headless run needs "-i" and "-psw".
    if (m_headless) {
        MessageBoxA(nullptr, "No display: start the client with -i and -psw.", "", MB_OK);
        return;
    }
    InstallToolkitRenderer();
    CLogonDlg dialog(core);
    // The dialog's calls connect first; a log-on that waits is still on its way in.
    SetServerWaitText(LoadResString(IDS_CONNECTING));
    dialog.DoModal();
    SetServerWaitText(kWaitingForServerText);
}

void CGameShell::RunGameWindow(IClientCore& core)
{
    m_core = &core;
    platform::Trace("qvld: logged on as %s\n", g_logonRecord.userId);
    std::string error;
    const char* rateSetting = std::getenv("RHM_FRAME_RATE");
    if (m_headless) {
        // Frames are kept only for a run that saves them.
        const char* frameFile = std::getenv("RHM_FRAME_FILE");
        m_presenter = std::make_unique<platform::video::HeadlessPresenter>(frameFile != nullptr && *frameFile != '\0');
        m_pacer.SetRate(platform::PresentationRate(rateSetting, false, 0));
    } else {
        auto window = platform::video::Window::Create(LoadResString(IDS_WINDOW_CLASS).str(), 800, 600, &error);
        if (!window) {
            std::fprintf(stderr, "qvld: cannot open the game window: %s\n", error.c_str());
            return;
        }
        m_pacer.SetRate(
            platform::PresentationRate(rateSetting, window->WaitsForVerticalBlank(), window->RefreshRate()));
        platform::Trace("qvld: frames go to the window through %s, %u a second at most\n",
                        window->PresentPath().c_str(), m_pacer.Rate());
        m_pump = std::make_unique<platform::winmsg::MessagePump>(window->GetWindowId());
        m_presenter = std::move(window);
    }
    if (!m_pump) m_pump = std::make_unique<platform::winmsg::MessagePump>();
    m_inputScript = platform::input::InputScript::FromEnvironment();
    // A script's "frame" keeps a frame, numbered after the frame file: one shown once
    // the inputs before it have been handled and the toolkit has updated; the script
    // goes on after it.
    if (m_inputScript)
        m_inputScript->SetFrameRequest([this] {
            ++m_framesAsked;
            m_frameDue = m_passes + kFrameRequestPasses;
        });
    if (m_inputScript)
        m_inputScript->SetWaitRequest([this](int frames) { m_resumeAt = m_passes + static_cast<DWORD>(frames); });
    SeedGeneratorsFromEnvironment();
    m_frameStepClock = InstallFrameStepClock([] { return g_shell ? g_shell->ScenePasses() : DWORD{0}; });
    m_sceneStarted = false;
    if (m_copyDataDoor.Open(CopyDataDoorPath())) m_pump->SetCopyDataDoor(&m_copyDataDoor);
    // The interface font: 12 pixels for the Japanese tables, else 14.
    platform::font::FontSpec uiFont;
    uiFont.pixelHeight = LoadResString(IDS_LANGUAGE_NAME) == "Japanese" ? 12 : 14;
    HFONT font = platform::font::FontService::Instance().CreateFont(uiFont);
    platform::font::FontService::Instance().SetCodePage(ResourceCodePage());

    CRendererLoading renderer(m_presenter.get(), font);
    CProgramSceneSteps steps;
    steps.createInterface = [this] {
        StartInGameWindow(
            [] {
                platform::Trace("qvld: the user leaves the game\n");
                RequestGameQuit();
            },
            m_presenter.get());
    };
    steps.deleteInterface = [] { StopInGameWindow(); };
    InstallGameSeams(GameSeams{renderer, steps, *this});

    CShellFront front(
        m_presenter.get(), font, [this](WindowMessage& msg) { return PeekMessage(msg); },
        [](const WindowMessage& msg) { GameWndProc(msg); },
        [this] {
            // The front window's frames count and are paced as the game's.
            ++m_passes;
            FrameShown();
        });
    auto startWarp = [this] {
        return platform::InstalledSeam(m_startWarp, "the shell's start warp (SetStartWarpRunner)")(
            [](const std::string& name, const std::vector<std::string>& args) {
                SetBridgeCommand(std::string_view(name), args);
            });
    };
    g_loopStart = timeGetTime();
    g_loopStarted = true;
    const SessionEnd end = RunGameSession(core, *this, front, startWarp);
    StopInGameWindow();
    // Only a stop before the front window leaves the renderer running.
    if (end == SessionEnd::badPlaceType) flUninit();

    if (m_frameStepClock) RemoveFrameStepClock();
    m_frameStepClock = false;
    RemoveGameSeams();
    m_pump->SetCopyDataDoor(nullptr);
    m_copyDataDoor.Close();
    if (const char* file = std::getenv("RHM_FRAME_FILE"); m_headless && file && *file) SaveLastFrame(file);
    m_presenter.reset();
    m_core = nullptr;
}

void CGameShell::ShowShutdownWait(IClientCore& core)
{
    // Nothing to show when the engine threads are already gone.
    if (!core.EngineThreadsActive()) return;
    if (m_headless) {
        while (core.EngineThreadsActive()) Sleep(10);
        return;
    }
    ShowStatusWhile(LoadResString(IDS_SHUTTING_DOWN), [&] {
        while (core.EngineThreadsActive()) Sleep(10);
    });
}

void CGameShell::SetServerWaitText(const char* text) { m_serverWait.SetText(text); }

// The last frame a headless run showed, as a binary PPM, for the tests and the demo
// that look at what the client drew.
void CGameShell::SaveLastFrame(const char* file)
{
    auto* headless = dynamic_cast<platform::video::HeadlessPresenter*>(m_presenter.get());
    if (!headless) return;
    int w = 0, h = 0;
    const std::vector<std::uint16_t> pixels = headless->LastFrame(&w, &h);
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return;
    std::string bytes = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    bytes.reserve(bytes.size() + pixels.size() * 3);
    for (std::uint16_t p : pixels) {
        const int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        bytes.push_back(static_cast<char>((r << 3) | (r >> 2)));
        bytes.push_back(static_cast<char>((g << 2) | (g >> 4)));
        bytes.push_back(static_cast<char>((b << 3) | (b >> 2)));
    }
    // What the game shows may be private (messages, names): the file is the user's alone.
    std::FILE* out = platform::OpenPrivateFile(file, true);
    if (!out) {
        std::fprintf(stderr, "qvld: cannot write the frame to %s\n", file);
        return;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !ok) std::fprintf(stderr, "qvld: cannot write the frame to %s\n", file);
}

DWORD CGameShell::Now() { return timeGetTime(); }

bool CGameShell::PeekMessage(WindowMessage& msg)
{
    if (GameQuitDue()) {
        msg = WindowMessage{WM_QUIT, 0, 0};
        return true;
    }
    if (m_inputScript && (!m_frameStepClock || m_sceneStarted)) m_inputScript->Poll();
    // The music's end notices come from the sequencer's thread; the device takes them
    // here, on its own thread, so a track that ends starts again.
    _YSOUNDDEVICE::ProcessMidiNotices();
    platform::winmsg::Message m;
    if (!m_pump || !m_pump->Peek(m)) return false;
    m_lastInput = m;
    msg.message = m.message;
    msg.wParam = m.wParam;
    msg.lParam = m.lParam;
    return true;
}

LRESULT CGameShell::DispatchMessage(const WindowMessage& msg)
{
    // The music pauses while another application has the user and goes on where it
    // was when the game comes back.
    if (msg.message == WM_ACTIVATEAPP) _YSOUNDDEVICE::OnActivateApp(msg.wParam != 0);
    RefreshInGameWindow();
    return GameWndProc(msg);
}

void CGameShell::DrawFrame()
{
    // On the frame-step clock every frame follows exactly one update, run here after
    // the pass's input whether or not the ticker had one due, so a key held for N
    // frames moves the game alike in every run.
    if (m_frameStepClock) RunGameScenePass();
    ++m_passes;
    if (m_frameStepClock && !m_sceneStarted && GameSceneRunning()) {
        m_sceneStarted = true;
        m_sceneStartPass = m_passes;
    }
    // The world sets the frame callback once a place is loaded; until then the game
    // window shows the empty frame with the main window over it.
    const LONG drawnBefore = FramesDrawn();
    if (DrawGameScene()) m_frameKept = FramesDrawn() == drawnBefore;
    else {
        FlushInGameWindow();
        m_frameKept = false;
    }
    flSwapBuffer(nullptr);
    if (m_framesAsked > m_framesKept && m_passes >= m_frameDue) {
        m_framesKept = m_framesAsked;
        if (const char* file = std::getenv("RHM_FRAME_FILE"); m_headless && file && *file)
            SaveLastFrame((std::string(file) + "." + std::to_string(m_framesKept)).c_str());
        WriteSceneReportIfAsked(m_framesKept);
        if (m_inputScript) m_inputScript->FrameKept();
    }
    if (m_resumeAt && m_passes >= m_resumeAt) {
        m_resumeAt = 0;
        if (m_inputScript) m_inputScript->Resume();
    }
    // The passes (and so the frames counted) follow the presentation rate; the game's
    // ticks come from the ticker and are not paced. A frame at rest waits for news
    // instead.
    KeptFrameWait wait;
    wait.frameKept = m_frameKept;
    wait.passesAwaited = m_framesAsked > m_framesKept || m_resumeAt != 0 ||
                         (m_inputScript && m_inputScript->HasLineWaiting()) || GameQuitDue();
    wait.frameStepClock = m_frameStepClock;
    wait.toolkitDueMs = InGameWindowMsUntilDue(kKeptFrameMaxWaitMs);
    const DWORD waitMs = KeptFrameWaitMs(wait);
    if (waitMs == 0 || !m_pump) {
        FrameShown();
        return;
    }
    TraceFramesShown();
    m_pump->WaitForInput(waitMs);
}

void CGameShell::FrameShown()
{
    TraceFramesShown();
    m_pacer.FrameShown();
}

void CGameShell::TraceFramesShown()
{
    if (platform::TraceOn()) {
        const DWORD now = timeGetTime();
        if (static_cast<DWORD>(now - m_framesTracedAt) >= 5000) {
            m_framesTracedAt = now;
            platform::Trace("qvld: %lu frames presented at %lu ms\n", static_cast<unsigned long>(m_passes),
                            static_cast<unsigned long>(now - g_loopStart));
        }
    }
}

void CGameShell::UpdateGameFrame()
{
    if (!m_frameStepClock) RunGameScenePass();
}

bool CGameShell::HasBridgeCommand() { return ::HasBridgeCommand(); }

bool CGameShell::ExecuteBridgeCommands()
{
    return ::ExecuteBridgeCommands(
        platform::InstalledSeam(m_bridge, "the shell's bridge services (SetBridgeServices)"));
}
// In the main window's notice box once the game view has started, else a plain box.
void CGameShell::ShowSystemNotice(const char* text) { ::ShowSystemNotice(text); }
void CGameShell::SwitchDisplay() { flSwitcher(); }
void CGameShell::ShowMessage(const char* text) { MessageBoxA(nullptr, text, "", MB_OK); }

void CGameShell::RequestClose()
{
    if (m_pump) m_pump->Post(WM_CLOSE);
}

void CGameShell::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pump) m_pump->Post(message, wParam, lParam);
}

LRESULT CGameShell::ToToolkit(const WindowMessage&)
{
    // The toolkit takes the input event the message was made from.
    FXApp* app = FXApp::instance();
    if (!app || !app->isInitialized() || !m_lastInput.hasInput) return 0;
    app->EventProc(m_lastInput.input);
    return 0;
}

// There is no system window procedure behind the game window here: the window's
// frame, size and painting are the presenter's, so nothing is left to do.
LRESULT CGameShell::DefaultProcedure(const WindowMessage&) { return 0; }

void CGameShell::ShowQuitDialog()
{
    // The quit question of the game objects: yes ends the game.
    if (MessageBoxA(nullptr, "Do you want to quit?", "Message...", MB_YESNO) == IDYES && m_core) m_core->Stop();
}

void CGameShell::ResetIdleTimer() { ResetLocalCharacterIdleTimer(); }

void CGameShell::Repaint() { flSwapBuffer(nullptr); }

void CGameShell::Trace(const char* text) { platform::Trace("%s", text); }
