// qvld: the game client. Started by the launcher with "-nu" and the log-on values;
// runs the start-up, the game window and the shut-down, then ends.
#include "platform/Trace.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ClientCore.h"
#include "ClientEstateServices.h"
#include "GameShell.h"
#include "ProgramFurnitureHost.h"
#include "ProgramNeighbours.h"
#include "ProgramScene.h"
#include "ProgramServerConnection.h"
#include "ProgramWiring.h"
#include "ShellBridge.h"
#include "ShellStage.h"
#include "TravelServices.h"
#include "app/GameContext.h"
#include "app/SharedChannels.h"
#include "app/Startup.h"
#include "dialogs/MessageBoxDlg.h"
#include "platform/QuitSignals.h"
#include "platform/video/Display.h"
#include "radedoziraze/RPCThread.h"
#include "ui/WorldServerCalls.h"

namespace {

// Only asked for: a client that cannot reach its display says so and ends instead of
// logging on with nothing to show.
bool Headless()
{
    const char* asked = std::getenv("RHM_HEADLESS");
    return asked && *asked && std::strcmp(asked, "0") != 0;
}

// Runs before the program's other start-up code, so the password leaves the process
// list as early as the program can reach it (the C library hands the arguments to
// these functions as to main).
__attribute__((constructor(101))) void HideSecretsEarly(int argc, char** argv, char**)
{
    // A quit signal before the watcher below exists still ends the start-up the usual
    // way (exit 1), not by the signal's default action.
    platform::CatchQuitSignalsEarly();
    TakeStartupWords(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> words = TakeStartupWords(argc, argv);

    const bool headless = Headless();
    if (std::string error; !headless && !platform::video::OpenDisplay(&error)) {
        std::fprintf(
            stderr,
            "qvld: cannot open the display (%s); check DISPLAY or WAYLAND_DISPLAY, or set RHM_HEADLESS=1 to run "
            "without one\n",
            error.c_str());
        return 1;
    }
    if (!headless) InstallDialogNoticeBoxes();
    // SIGINT/SIGTERM end the game loop and the log-on dialog and cancel any call the
    // server leaves unanswered; a second one ends the process at once.
    platform::QuitSignalWatcher quitSignals([] {
        RequestGameQuit();
        RpcCancelAllBlockedCall();
    });
    if (const char* after = std::getenv("RHM_QUIT_AFTER_MS"); after && *after)
        SetGameQuitAfter(static_cast<DWORD>(std::atoi(after)));
    // "HH:MM": the game's time of day, so that frames compared between runs share a light.
    if (const char* at = std::getenv("RHM_GAME_TIME"); at && *at) {
        int hour = -1, minute = -1;
        if (std::sscanf(at, "%2d:%2d", &hour, &minute) == 2 && hour >= 0 && hour < 24 && minute >= 0 && minute < 60)
            SetGameStartTime(hour, minute);
        else std::fprintf(stderr, "qvld: RHM_GAME_TIME is not HH:MM: %s\n", at);
    }

    try {
        CProgramNeighbours neighbours;
        CRHMClient client;
        CProgramServerConnection connection(client);
        CClientCoreAdapter core(client);
        CClientTravelServices travel(client);
        CClientEstateServices estate(client);
        CClientWorldCalls worldCalls(client);
        CGameShell shell(headless);
        CProgramFurnitureHost furniture(client);
        CShellBridgeServices bridge(client);
        CWorldStageScene scene;
        CShellStageInterface stageUi(client);
        CStageEvents stageEvents(scene, stageUi);
        CShellStageNotices stageNotices(stageEvents);
        const ProcessSeams seams{client,
                                 connection,
                                 neighbours,
                                 travel,
                                 estate,
                                 worldCalls,
                                 shell,
                                 furniture,
                                 bridge,
                                 stageEvents,
                                 stageNotices,
                                 [&client](const CStartWarpQueue& queue) {
                                     CStartWarpServices services(client, queue);
                                     return QueueAutoStartWarp(services);
                                 }};
        InstallProcessSeams(seams);
        struct Unwire {
            const ProcessSeams& seams;
            ~Unwire() { RemoveProcessSeams(seams); }
        } unwire{seams};
        const StartupEnd end = RunClient(core, shell, words);
        if (end == StartupEnd::gameEnded)
            platform::Trace("qvld: the game ended after %u frames\n", static_cast<unsigned>(shell.PassesRun()));
        else if (end == StartupEnd::connectionLost)
            std::fprintf(stderr, "qvld: the connection to the server was lost after %u frames\n",
                         static_cast<unsigned>(shell.PassesRun()));
        else std::fprintf(stderr, "qvld: the client did not start a game\n");
        return ExitCodeOf(end);
    } catch (const std::exception& e) {
        // Nothing that goes wrong in the start-up may end in an abort and a core.
        std::fprintf(stderr, "qvld: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "qvld: the client stopped on an unexpected error\n");
        return 1;
    }
}
