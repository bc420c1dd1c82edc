/*
 * Connects the program's objects to the pointers and hooks through which the rest of the client
 * reaches them, and disconnects them again. The work is split by lifetime: process, place, game,
 * scene, window and main window. Each Remove function clears what its Install function set, in the
 * reverse order. The setters are given addresses, so the objects behind them must stay alive until
 * the matching Remove has run.
 */
#include "ProgramWiring.h"

#include "ProgramGameServices.h"
#include "ProgramScene.h"
#include "ProgramServicesUi.h"
#include "TravelServices.h"
#include "app/FXTarvoFrontWindow.h"
#include "app/GameKeys.h"
#include "app/LoadingScene.h"
#include "core/RHMClient.h"
#include "creatures/CreatureWorld.h"
#include "creatures/ScriptedSequence.h"
#include "estate/EstateServices.h"
#include "estate/FrontTravelBox.h"
#include "estate/TravelServices.h"
#include "items/ItemBoxGame.h"
#include "objects/CharacterScene.h"
#include "objects/ChatBalloon.h"
#include "objects/FishingSequence.h"
#include "objects/FurnitureHost.h"
#include "objects/LocalServices.h"
#include "objects/ObjectReplicas.h"
#include "objects/PlaceScene.h"
#include "platform/winmsg/MessagePump.h"
#include "replica/Hooks.h"
#include "scene/GamePass.h"
#include "scene/WorldCreatures.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/FishBoxHost.h"
#include "ui/MainWindowDrops.h"
#include "ui/MainWindowPicking.h"
#include "widgets/UDNDManager.h"
#include "world/SceneHooks.h"

namespace {

// The scene's hooks hold no state of their own: they read the game context's world.
CGameFrameHooks g_frameHooks;
CWorldCreatures g_creatureWorld;
// The player's services live for the run; the main window lends them its own.
CProgramServicesUi g_servicesUi;
// The game's services ask the game's state of the moment: they live for the run.
CProgramGameServices g_gameServices;

} // namespace

// ---- process ----

void InstallPlaceSeams(CRHMClient& client)
{
    // The scene is created first, because the next two lines publish its place and character
    // sides.
    CreateProgramScene(client);
    SetPlaceScene(ProgramPlaceScene());
    SetCharacterScene(ProgramCharacterScene());
    SetObjectReplicas(&client.Stage());
}

void RemovePlaceSeams()
{
    // The pointers are cleared before the scene is destroyed, so nothing can reach it through them
    // afterwards.
    SetObjectReplicas(nullptr);
    SetCharacterScene(nullptr);
    SetPlaceScene(nullptr);
    DestroyProgramScene();
}

void InstallProcessSeams(const ProcessSeams& s)
{
    // The core's system notices go to the game's notice boxes, and its reload of the
    // friend list reaches the main window's hand phone.
    s.client.SetNeighbours(&s.neighbours);
    SetTravelServices(&s.travel);
    SetEstateServices(&s.estate);
    SetFrontTravelBoxMaker(&MakeFrontTravelBox);
    SetFurnitureHost(&s.furniture);
    // Installed here without a window behind it: until InstallMainWindowSeams lends one, it gives
    // its no-window answers.
    SetPlayerServicesUi(&g_servicesUi);
    SetGameServices(&g_gameServices);
    s.shell.SetBridgeServices(&s.bridge);
    s.client.Stage().SetNotices(&s.stageNotices);
    InStage_Client::SetReplicaHooks(&s.stageEvents);
    InstallPlaceSeams(s.client);
    s.shell.SetStartWarpRunner(s.startWarp);
}

void RemoveProcessSeams(const ProcessSeams& s)
{
    // An empty function takes the runner's place, so the shell lets go of whatever the runner
    // captured before the services below are withdrawn.
    s.shell.SetStartWarpRunner({});
    RemovePlaceSeams();
    InStage_Client::SetReplicaHooks(nullptr);
    s.client.Stage().SetNotices(nullptr);
    s.shell.SetBridgeServices(nullptr);
    SetGameServices(nullptr);
    SetPlayerServicesUi(nullptr);
    SetFurnitureHost(nullptr);
    SetFrontTravelBoxMaker(nullptr);
    SetEstateServices(nullptr);
    SetTravelServices(nullptr);
    s.client.SetNeighbours(nullptr);
}

CProgramServicesUi& ProgramServicesUi() { return g_servicesUi; }

// ---- game ----

void InstallGameSeams(const GameSeams& s)
{
    SetLoadingRenderer(&s.renderer);
    SetSceneSteps(&s.steps);
    SetGameWindowHooks(s.hooks);
    SetGameKeyStateSource(&platform::winmsg::MessagePump::AsyncKeyState);
}

void RemoveGameSeams()
{
    // The scene's hooks go first, although InstallGameSeams did not set them. That function only
    // writes nulls, so it does no harm if the scene has already removed them.
    RemoveSceneSeams();
    SetGameKeyStateSource(nullptr);
    SetGameWindowHooks({});
    SetSceneSteps(nullptr);
    SetLoadingRenderer(nullptr);
}

// ---- scene ----

void InstallSceneSeams()
{
    SetSceneHooks(&g_frameHooks);
    // One object serves both as the creature world and as the script lookup, so the two are set
    // and cleared together.
    SetCreatureWorld(&g_creatureWorld);
    SetScriptLookup(&g_creatureWorld);
}

void RemoveSceneSeams()
{
    SetScriptLookup(nullptr);
    SetCreatureWorld(nullptr);
    SetSceneHooks(nullptr);
}

// ---- window ----

void InstallWindowSeams(const WindowSeams& s)
{
    SetMainWindowGame(&s.game);
    SetViewScene(&s.viewScene);
    SetWorldServerCalls(&s.worldCalls);
    SetWorldMainWindow(&s.worldWindow);
    // The item game is optional: without one, the current setting is left alone. RemoveWindowSeams
    // makes the same test, so it must be given the same seams.
    if (s.itemGame) SetItemBoxGame(s.itemGame);
}

void RemoveWindowSeams(const WindowSeams& s)
{
    if (s.itemGame) SetItemBoxGame(nullptr);
    SetWorldMainWindow(nullptr);
    SetWorldServerCalls(nullptr);
    SetViewScene(nullptr);
    SetMainWindowGame(nullptr);
}

// ---- main window ----

void InstallMainWindowSeams(const MainWindowSeams& s)
{
    // Each part of the seams is optional and skipped when absent. The entrance box is lent only if
    // travel services of the client's own type are already installed, so InstallProcessSeams has
    // to run before this.
    if (s.window) {
        DndManager().SetGame(s.window->GetDropGame());
        SetFishingHost(s.window->GetFishBoxHost());
        // A taxi to a building hands over to the window's entrance box.
        if (auto* travel = dynamic_cast<CClientTravelServices*>(TravelServices()))
            travel->SetEntranceBox(s.window->GetEnterBox());
    }
    if (s.itemUi) g_servicesUi.SetWindowServices(s.itemUi);
    // The local avatar decides for the whole set: without it, no avatars are handed over.
    if (s.avatars.local) SetChatAvatars(s.avatars);
    if (s.balloons) SetBalloonCanvas(s.balloons);
    if (s.client) s.client->SetServerCallHandlers(s.handlers);
}

void RemoveMainWindowSeams(const MainWindowSeams& s)
{
    // Handlers are cleared only while they are still the ones from these seams. If a second window
    // has put in its own before the first is removed, the comparison fails and the second window's
    // handlers stay. The item services and the entrance box below are compared in the same way.
    if (s.client && s.client->GetServerCallHandlers() == s.handlers) s.client->SetServerCallHandlers(nullptr);
    if (s.balloons) SetBalloonCanvas(nullptr);
    if (s.avatars.local) SetChatAvatars({});
    if (s.itemUi && g_servicesUi.WindowServices() == s.itemUi) g_servicesUi.SetWindowServices(nullptr);
    if (s.window) {
        if (auto* travel = dynamic_cast<CClientTravelServices*>(TravelServices());
            travel && travel->EntranceBox() == s.window->GetEnterBox())
            travel->SetEntranceBox(nullptr);
        SetFishingHost(nullptr);
        // A drag still going ends without a drop before the manager forgets the window.
        if (DndManager().IsDragging()) DndManager().CancelDrag();
        DndManager().SetGame(nullptr);
    }
}
