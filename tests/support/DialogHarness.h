// The headless dialog harness: one client logged on to the stand-in server in the
// same process, with the toolkit drawing into the recording table (or the software
// renderer), input by widget id, and everything the server received in order.
//
// Use:
//   dialogtest::DialogHarness h;                      // sample installation, server, log-on
//   ASSERT_TRUE(h.LoggedOn()) << h.Failure();
//   auto* box = new FXMyBox(&h.App(), ...);           // built on the harness's application
//   h.App().create();
//   box->show();
//   h.Click(box, FXMyBox::ID_OK);                     // pointer press and release at its centre
//   h.Pump();                                         // one pass: clock, server calls, toolkit
//   EXPECT_EQ(h.Received(10021).at(0).args, (std::vector<std::string>{"player"}));
//   EXPECT_EQ(h.Posted().back().message, WM_FRONT_DONE);
//
// Options: `server` adds accounts, places and scripted answers to the stand-in
// server's options before it starts; `renderer` draws through the software renderer
// into an 800 x 600 frame (`Frame()`) in place of the recording table (`Drawn()`).
// The clock of the toolkit, the game loop and the client core is a fake one that
// only `Pump` moves; the server's answers arrive on real threads, so `PumpUntil`
// waits (briefly, in real time) for what a test expects.
//
// The client starts through its own start-up (settings of a sample installation
// written into a fresh folder, the command line "-nu -i <user> -psw <password>", the
// direct log-on, the start-up portal list); the harness then runs the game window's
// passes itself, with the program-wide state of a fresh program (travel flags, no
// pending bridge command). The stand-in server keeps its state in a fresh database
// per harness, holding what the sample installation names (its places, rooms and
// crowding; the account "player" owns a room).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ImageCompare.h"
#include "LoadingRecorder.h"
#include "NeutralItemBoxGame.h"
#include "PlayerInput.h"
#include "QuietNeighbours.h"
#include "RecordingGameWindowHooks.h"
#include "RecordingNotices.h"
#include "RecordingStageNotices.h"
#include "app/ClientApp.h"
#include "app/GameWindow.h"
#include "gameserver/GameServer.h"
#include "platform/Clock.h"
#include "tarvofox/FXApp.h"

class CRHMClient;
class FXWindow;
class FXIconList;
class FXComboBox;
class FXList;
class FXSlider;
class FXTableList;
class FXMainWindow;
class FXTarvoMainWindow;
class ClientMainWindowGame;
class CClientCoreAdapter;
class CClientTravelServices;
class CProgramServerConnection;
class CClientEstateServices;

namespace dialogtest {

struct HarnessOptions {
    std::string user = "player";
    std::string password = "secret";
    // Draw through the software renderer in place of the recording table.
    bool renderer = false;
    // Changes the stand-in server's options before it starts.
    std::function<void(gameserver::Options&)> server;
};

// A client call the server received, its arguments decoded by the call table: numbers
// in decimal, a char as itself, texts as they stand, lists as "[count]", records "{}".
struct ReceivedCall {
    DWORD id = 0;
    std::string name;
    std::vector<std::string> args;
};

// Decodes the argument bytes of client call `id`; an unknown id or bytes that do not
// read give the name "?" and no arguments.
ReceivedCall DecodeClientCall(DWORD id, const std::vector<BYTE>& args);

class DialogHarness {
public:
    explicit DialogHarness(HarnessOptions options = {});
    ~DialogHarness();
    DialogHarness(const DialogHarness&) = delete;
    DialogHarness& operator=(const DialogHarness&) = delete;

    bool LoggedOn() const { return m_loggedOn; }
    // What went wrong in the start-up, for the assertion message.
    const std::string& Failure() const { return m_failure; }

    FXApp& App() { return *m_app; }
    // The 800 x 600 application window dialogs centre on.
    FXMainWindow& Window() { return *m_window; }
    CRHMClient& Client() { return *m_client; }
    gameserver::GameServer& Server() { return *m_server; }
    platform::FakeClock& Clock() { return m_clock; }
    RecordingNotices& Notices() { return m_notices; }
    // The travel dialogs' services over the harness's client (installed for them).
    CClientTravelServices& Travel() { return *m_travel; }
    const std::filesystem::path& Installation() const { return m_install; }
    // The folder the stand-in server keeps its state database in.
    const std::filesystem::path& ServerState() const { return m_serverState; }

    // The input steps on the harness's application: pointer moves, presses and
    // releases at a point, keys and typed text (the clicks below are its too).
    PlayerInput& Input() { return *m_input; }

    // Game-window passes: each moves the clock by `ms`, runs the server calls the
    // client has queued, and flushes the toolkit (time-outs, updates, painting).
    void Pump(int passes = 1, DWORD ms = 100);
    // Pumps until `done` holds, waiting up to ten seconds of real time for the
    // server's threads; false when it never held.
    bool PumpUntil(const std::function<bool()>& done);

    // Window messages the game and its dialogs posted to the application window
    // (WM_FRONT_DONE, WM_FRONT_QUIT, ...), in order.
    const std::vector<WindowMessage>& Posted() const { return m_windowHooks.posted; }
    void ClearPosted() { m_windowHooks.posted.clear(); }
    // What the client's stage told of the objects it mirrors.
    RecordingStageNotices& StageNotices() { return m_stageNotices; }

    // The first window in `under`'s tree (itself included) whose message id is `id`;
    // null when none.
    static FXWindow* Find(FXWindow* under, FXuint id);
    // A left-button press and release at the widget's centre through the toolkit's
    // input (clicks 2 for the second click of a double click); false when no widget
    // of that id is on the screen (it and every window above it shown) or another
    // window covers its centre. The pass that follows is the caller's (`Pump`).
    bool Click(FXWindow* under, FXuint id, int clicks = 1);
    // A left-button press and release at the screen point through the toolkit's input
    // (moving the pointer there first), as a player's click lands: the window under the
    // point takes it, whatever it is. The window that was under the point; null when
    // none was (the click went nowhere).
    FXWindow* ClickAt(int x, int y, int clicks = 1);
    // A click at the centre of a list's row, scrolled into view first (clicks 2 for
    // the second click of a double click); false when the list is not on the screen,
    // has no such row, or another window covers the point.
    bool ClickRow(FXIconList* list, int row, int clicks = 1);
    bool DoubleClickRow(FXIconList* list, int row) { return ClickRow(list, row, 1) && ClickRow(list, row, 2); }
    // The same for a plain list's row and for a table list's row (a table list scrolls
    // by its own slider: the row must be among those it shows).
    bool ClickRow(FXList* list, int row, int clicks = 1);
    bool ClickTableRow(FXTableList* list, int row, int clicks = 1);
    bool DoubleClickTableRow(FXTableList* list, int row)
    {
        return ClickTableRow(list, row, 1) && ClickTableRow(list, row, 2);
    }
    // Opens the combo box's pane with a click on its arrow and clicks the row in it, as
    // a player chooses; false when the combo box is not on the screen, its pane did not
    // open or the row is not in it.
    bool Choose(FXComboBox* combo, int row);
    // A left-button drag through the toolkit's input: pressed at the first screen point,
    // moved a pixel at a time to the second and released there. The window the press
    // landed on; null when none was under it.
    FXWindow* DragAt(int fromX, int fromY, int toX, int toY);
    // Takes the slider's head and drags it, a pixel at a time, until the slider holds
    // `value`, then lets go, as a player drags it; false when the slider is not on the
    // screen, another window covers its head, or the drag never reached the value.
    bool Slide(FXSlider* slider, int value);
    // A key pressed and released through the toolkit's input, to the window with the
    // focus (and the accelerators of the windows above it).
    void PressKey(FXuint keysym);
    bool DoubleClick(FXWindow* under, FXuint id) { return Click(under, id, 1) && Click(under, id, 2); }
    // Each shown label or button in `under`'s tree (itself included) whose text, in the
    // face it is drawn in, does not lie wholly inside its frame where it is placed, as
    // "class \"text\" (WxH) in WxH": a cut word or a cut line. A dialog title that
    // scrolls its text through its place is meant to, and is left out.
    static std::vector<std::string> CutTexts(FXWindow* under);
    // Gives the widget the focus and types the text into it, then presses Enter when
    // asked; false when no widget of that id is on the screen.
    bool Type(FXWindow* under, FXuint id, const std::string& text, bool enter = false);

    // Recording table: what painting the window drew (one flush; the log is cleared
    // first). Renderer: empty.
    std::vector<std::string> Drawn(FXWindow* window);
    // The same for the window and every shown window inside it, parents first.
    std::vector<std::string> DrawnTree(FXWindow* window);
    // Renderer: the frame after one flush, as RGB (the whole 800 x 600 when width is 0).
    rhmtest::RgbImage Frame(int x = 0, int y = 0, int width = 0, int height = 0);
    // Renderer: the part of the frame the widget covers on the screen.
    rhmtest::RgbImage FrameOf(const FXWindow* widget);
    // Renderer: one frame as the world's pass makes it, the back buffer copied over the
    // primary, the toolkit flushed on top, the swap handed to the frame presenter; the
    // frame the presenter then holds (what a window shows), as RGB.
    rhmtest::RgbImage PresentOverBackBuffer();

    // What the server received, in order; with an id, only the calls of that id.
    std::vector<ReceivedCall> Received() const;
    std::vector<ReceivedCall> Received(DWORD id) const;

private:
    class Shell;
    void StartServer(const HarnessOptions& options);
    void StartClient(const HarnessOptions& options);
    void StartToolkit(bool renderer);

    std::filesystem::path m_root, m_install, m_serverState, m_oldDirectory;
    platform::FakeClock m_clock{100000};
    RecordingNotices m_notices;
    QuietNeighbours m_neighbours;
    RecordingStageNotices m_stageNotices;
    RecordingGameWindowHooks m_windowHooks;
    // The loading pictures of the moves the tests make.
    CallLog m_loadingLog;
    RecordingLoadingRenderer m_loadingRenderer{m_loadingLog};
    NeutralItemBoxGame m_itemGame;
    std::unique_ptr<gameserver::GameServer> m_server;
    std::unique_ptr<CRHMClient> m_client;
    std::unique_ptr<CProgramServerConnection> m_connection;
    std::unique_ptr<CClientCoreAdapter> m_core;
    std::unique_ptr<Shell> m_shell;
    std::unique_ptr<CClientTravelServices> m_travel;
    std::unique_ptr<CClientEstateServices> m_estate;
    std::unique_ptr<ClientRun> m_run;
    std::unique_ptr<FXApp> m_app;
    std::unique_ptr<PlayerInput> m_input;
    FXMainWindow* m_window = nullptr;
    bool m_renderer = false;
    bool m_loggedOn = false;
    std::string m_failure;
};

// The game's main window on a harness, built as the program builds it: its game (one
// that ends nothing) installed first, the window on the harness's application, the
// application created, and the seams the program installs for the window (its drop
// game, its fishing host); all taken down again, in reverse, at the end of the scope.
class HarnessMainWindow {
public:
    explicit HarnessMainWindow(DialogHarness& harness);
    ~HarnessMainWindow();
    HarnessMainWindow(const HarnessMainWindow&) = delete;
    HarnessMainWindow& operator=(const HarnessMainWindow&) = delete;

    FXTarvoMainWindow* get() const { return m_window; }
    FXTarvoMainWindow* operator->() const { return m_window; }
    ClientMainWindowGame& Game() { return *m_game; }

private:
    std::unique_ptr<ClientMainWindowGame> m_game;
    FXTarvoMainWindow* m_window = nullptr;
};

} // namespace dialogtest
