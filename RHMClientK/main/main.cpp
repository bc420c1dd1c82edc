// qvld: the game client. Started by the launcher with "-nu" and the log-on values;
// runs the start-up, the game window and the shut-down, then ends.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ClientCore.h"
#include "GameShell.h"
#include "app/SharedChannels.h"
#include "app/Startup.h"
#include "platform/QuitSignals.h"
#include "platform/winmsg/NoticeBox.h"
#include "radedoziraze/RPCThread.h"

namespace {

bool Headless()
{
    if (const char* forced = std::getenv("RHM_HEADLESS"); forced && *forced && *forced != '0') return true;
    return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> words(argv + 1, argv + argc);
    HidePasswordArgument(argc, argv);

    const bool headless = Headless();
    if (!headless) platform::winmsg::InstallNoticeBoxes();
    // SIGINT/SIGTERM end the game loop and the log-on dialog and cancel any call the
    // server leaves unanswered; a second one ends the process at once.
    platform::QuitSignalWatcher quitSignals([] {
        RequestGameQuit();
        RpcCancelAllBlockedCall();
    });
    if (const char* after = std::getenv("RHM_QUIT_AFTER_MS"); after && *after) SetGameQuitAfter(static_cast<DWORD>(std::atoi(after)));

    try {
        CRHMClient client;
        CClientCoreAdapter core(client);
        CGameShell shell(headless);
        shell.SetStartWarpRunner([&client](const CStartWarpQueue& queue) {
            CStartWarpServices services(client, queue);
            return QueueAutoStartWarp(services);
        });
        const StartupEnd end = RunClient(core, shell, words);
        if (end == StartupEnd::gameEnded)
            std::fprintf(stderr, "qvld: the game ended after %u frames\n", static_cast<unsigned>(shell.PassesRun()));
        else
            std::fprintf(stderr, "qvld: the client did not start a game\n");
        return end == StartupEnd::gameEnded ? 0 : 1;
    } catch (const CException& e) {
        std::fprintf(stderr, "qvld: %s\n", e.what());
        return 1;
    }
}
