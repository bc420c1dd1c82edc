#include "app/FrontWindow.h"

#include <string>

#include "app/BridgeCommands.h"
#include "app/LoadingScene.h"
#include "app/LogonProcedure.h"
#include "app/Strings.h"
#include "platform/Clock.h"
#include "platform/Exception.h"

namespace {

constexpr size_t kMaxErrorText = 300;

// The network part of a pass: the pending ticks and the queued messages; no game
// update before the world exists.
void RunNetwork(IGameCore& core)
{
    RunPendingTicks(core, [](bool) { return true; });
}

// The loop; true to go on into the game.
bool FrontLoop(IGameCore& core, IFrontHost& host, bool startWarpQueued)
{
    bool done = startWarpQueued;
    bool result = startWarpQueued;
    while (!done) {
        if (HasBridgeCommand()) return true;
        RunNetwork(core);
        CheckConnection(core, host);
        if (!core.IsRunning()) return false;
        WindowMessage msg;
        while (!done && host.PeekMessage(msg)) {
            if (msg.message == WM_QUIT) {
                done = true;
                break;
            }
            host.DispatchMessage(msg);
            if (msg.message == WM_FRONT_DONE) {
                done = true;
                result = true;
            } else if (msg.message == WM_FRONT_QUIT) {
                done = true;
            }
        }
        host.Present();
        Sleep(0);
    }
    return result;
}

void EndFrontPhase(IFrontHost& host)
{
    host.DeleteToolkitApp();
    GetLoadingFlags().frontPhase = false;
}

} // namespace

bool GoesToStoredPlace(LONG accountWord) { return accountWord == 1 || accountWord == 2; }

bool ClientMain(IGameCore& core, IFrontHost& host, bool startWarpQueued)
{
    host.InstallToolkitTables();
    y_create_scene();
    bool result = false;
    try {
        host.CreateFrontWindow();
        if (GoesToStoredPlace(g_logonRecord.accountMode)) host.WarpToStoredPlace();
        else host.ShowTravelPage("w0");
        // The game window stays shown: the front window is drawn into it.
        y_start_thread();
        result = FrontLoop(core, host, startWarpQueued);
        EndFrontPhase(host);
    } catch (const CException& e) {
        core.Stop();
        std::string text = e.what();
        if (text.size() > kMaxErrorText) text.resize(kMaxErrorText);
        host.ShowMessage(text.c_str());
        EndFrontPhase(host);
        result = false;
    }
    if (result) return true;

    // Quitting: the loader never works on released objects.
    host.ShowStatus(LoadResString(IDS_LOADING_STOPPED).c_str());
    WaitForLoader();
    y_shutdown_scene();
    host.DeleteFont();
    host.HideStatus();
    return false;
}
