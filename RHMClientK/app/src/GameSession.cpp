#include "app/FrontWindow.h"
#include "app/LoadingScene.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "platform/QuitSignals.h"

namespace {
constexpr int kFirstRunFailed = 11; // language string shown when the first move fails
}

SessionEnd RunGameSession(IClientCore& core, IGameHost& host, IFrontHost& front,
                          const std::function<StartWarp()>& startWarp)
{
    InitRenderer();
    if (StartupSettings.autoWarp && startWarp && startWarp() == StartWarp::badPlaceType)
        return SessionEnd::badPlaceType;
    if (!ClientMain(core, front, g_gameWindow.autoWarpQueued)) return SessionEnd::frontQuit;

    SessionEnd end = SessionEnd::loopEnded;
    // A quit that came meanwhile (a signal while the front window was up, or on the
    // way in) skips what is left of the way in: building the interface and the first
    // move would only hold up the way out, and the game loop would end at once.
    if (platform::QuitRequested()) {
    } else if (!y_finish_loading()) {
        end = SessionEnd::loaderFailed;
    } else if (platform::QuitRequested()) {
    } else if (!host.ExecuteBridgeCommands()) {
        core.Disconnect();
        host.ShowSystemNotice(GetUiString(kFirstRunFailed));
        end = SessionEnd::firstRunFailed;
    } else {
        RunGameLoop(core, host);
    }
    g_gameWindow.gameLoopRunning = false;
    y_shutdown_game();
    return end;
}
