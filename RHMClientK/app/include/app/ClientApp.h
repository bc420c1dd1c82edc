// The client program's run from start to end: guards, settings, command line,
// log-on, the game window, and the orderly shut-down.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/GameWindow.h"
#include "app/LogonProcedure.h"
#include "app/Startup.h"

// What the start-up needs of the client core on top of the loop's and the log-on's
// needs.
class IClientCore : public IGameCore, public ILogonLink {
public:
    // Starts the 100 ms ticker and the running flag; throws when the ticker cannot start.
    virtual void Start() = 0;
    virtual void SetOwnUserName(const char* name) = 0;
    // True while any engine thread still runs (the shut-down waits for none).
    virtual bool EngineThreadsActive() = 0;
};

// What the start-up needs of the window side; the program provides the real one.
class IClientShell {
public:
    virtual ~IClientShell() = default;
    // Runs the log-on dialog modally (its result is not looked at).
    virtual void RunLogonDialog(IClientCore& core) = 0;
    // Opens the game window and runs it until the game ends.
    virtual void RunGameWindow(IClientCore& core) = 0;
    // Shows resource string 117 until no engine thread runs.
    virtual void ShowShutdownWait(IClientCore& core) = 0;
    // What the window shown while a call waits for the server says from now on.
    virtual void SetServerWaitText(const char* text) = 0;
};

// The built-in second and third server addresses, written to the settings when
// missing: the second instance of the stand-in server listens on 127.0.0.2.
inline constexpr const char* kDefaultServerAddressA = "127.0.0.1";
inline constexpr const char* kDefaultServerAddressB = "127.0.0.2";

enum class StartupEnd {
    secondInstance, // resource string 111
    notInstalled,   // resource string 22
    notLaunched,    // resource string 124 ("-nu" missing)
    notConnected,   // logged off or the log-on failed
    gameEnded,      // the game window ran and the user ended it
    connectionLost, // the game window ran until the server connection went
};

// The program's exit code: 0 after the user ended the game, 1 when no game started,
// 2 when the connection to the server was lost.
int ExitCodeOf(StartupEnd end);

// Runs the client: the start-up steps in order, the game, the shut-down. words are
// the command-line words (without the program name).
StartupEnd RunClient(IClientCore& core, IClientShell& shell, const std::vector<std::string>& words);

// The same run in two halves, for hosts that drive the game window themselves (the
// dialog tests pump it pass by pass): StartClient takes the steps up to the game
// window and leaves windowDue set when the user is logged on; FinishClient takes the
// shut-down after it. The guards stay held in between.
struct ClientRun {
    InstanceGuards guards;
    bool started = false;   // the client core runs
    bool windowDue = false; // logged on: the game window runs next
};
// The start-up's result when it ended early (windowDue clear), else gameEnded.
StartupEnd StartClient(IClientCore& core, IClientShell& shell, const std::vector<std::string>& words, ClientRun& run);
StartupEnd FinishClient(IClientCore& core, IClientShell& shell, ClientRun& run);
