// Where the program hands its hosts, scenes and services to the libraries: every
// process-wide seam of qvld is installed and removed here, phase by phase, each phase
// the lifetime of the objects it installs. A getter asked before its phase stops the
// program naming the seam (platform/Seam.h), so a phase left out shows at once.
//
//   process      main()'s run: the connection, its neighbours, estate and travel
//                services, the world's server calls and main window steps, the
//                stage's hooks, the furniture host, the player's and the game's
//                services, the place and character scenes, the sound options of a
//                client without a main window
//   game         the shell's game session: loading, scene steps, window hooks, keys
//   scene        from the building of the game's world: the frame hooks over it, the
//                creatures' world and its sound list
//   window       while the in-game window's hosts live, before its main window
//   main window  while the toolkit's main window lives; it answers the sound options
//
// Each Remove... takes the seams out in the reverse order of its Install....
#pragma once

#include <functional>
#include <vector>

#include "GameShell.h"

class CProgramServicesUi;
class CRHMClient;
class CRHMRpcServerToClient_Stub;
class CServerCallForwarder;
class FXTarvoMainWindow;
class IBridgeServices;
class IEstateServices;
class IFurnitureHost;
class IGameWindowHooks;
class IItemBoxGame;
class ILoadingRenderer;
class IMainWindowGame;
class IPlayerServicesUi;
class IServerConnection;
class ISceneSteps;
class ITravelServices;
class IViewScene;
class IWorldServerCalls;
namespace in_stage_client {
class IReplicaHooks;
}
namespace rhmnet {
class CClientNeighbours;
class IStageNotices;
} // namespace rhmnet

struct ProcessSeams {
    CRHMClient& client;
    IServerConnection& connection;
    rhmnet::CClientNeighbours& neighbours;
    ITravelServices& travel;
    IEstateServices& estate;
    IWorldServerCalls& worldCalls;
    CGameShell& shell;
    IFurnitureHost& furniture;
    IBridgeServices& bridge;
    in_stage_client::IReplicaHooks& stageEvents;
    rhmnet::IStageNotices& stageNotices;
    CGameShell::StartWarpRunner startWarp;
};
void InstallProcessSeams(const ProcessSeams& seams);
// The toolkit draws and measures through the renderer and plays its interface sounds (a
// button's enter and press sounds) through the sound front-end: before the log-on
// dialog, the front window and the in-game window build their applications.
void InstallToolkitRenderer();
// The process phase's part on the connection alone: the place and character scenes and
// the stage as the game pass's object manager (also for a session run without a shell).
void InstallPlaceSeams(CRHMClient& client);
void RemovePlaceSeams();
void RemoveProcessSeams(const ProcessSeams& seams);
// The player's services the process phase installs; the main window phase lends them
// the window's inventory and counters.
CProgramServicesUi& ProgramServicesUi();

struct GameSeams {
    ILoadingRenderer& renderer;
    ISceneSteps& steps;
    IGameWindowHooks& hooks;
};
void InstallGameSeams(const GameSeams& seams);
// Also removes the scene's seams: the scene ends with the game session.
void RemoveGameSeams();

void InstallSceneSeams();
void RemoveSceneSeams();

struct WindowSeams {
    IMainWindowGame& game;
    IViewScene& viewScene;
    IItemBoxGame* itemGame = nullptr; // none without a connection
};
void InstallWindowSeams(const WindowSeams& seams);
void RemoveWindowSeams(const WindowSeams& seams);

// Tests that build a main window of their own install it with the window alone.
struct MainWindowSeams {
    FXTarvoMainWindow* window = nullptr; // none when the toolkit could not build it
    IPlayerServicesUi* itemUi = nullptr; // none without the window's item box: lent to the player's services
    CRHMClient* client = nullptr;        // takes the chain of server-call handlers
    // The chain's links, first to last, each passing on what it does not take, and the
    // handler at its end.
    std::vector<CServerCallForwarder*> chain;
    CRHMRpcServerToClient_Stub* chainEnd = nullptr;
};
void InstallMainWindowSeams(const MainWindowSeams& seams);
void RemoveMainWindowSeams(const MainWindowSeams& seams);
