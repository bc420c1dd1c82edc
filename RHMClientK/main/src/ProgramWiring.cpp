#include "ProgramWiring.h"

#include "BalloonCanvas.h"
#include "InGameWindow.h"
#include "ProgramGameServices.h"
#include "ProgramScene.h"
#include "ProgramServicesUi.h"
#include "TravelServices.h"
#include "app/FXTarvoFrontWindow.h"
#include "app/GameKeys.h"
#include "app/LoadingScene.h"
#include "app/SharedChannels.h"
#include "app/SoundFrontEnd.h"
#include "core/RHMClient.h"
#include "core/ServerCallForwarder.h"
#include "creatures/CreatureWorld.h"
#include "creatures/ScriptedSequence.h"
#include "creatures/SoundList.h"
#include "estate/EstateServices.h"
#include "estate/FrontTravelBox.h"
#include "estate/TravelServices.h"
#include "hobby/FishBoxHost.h"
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
#include "scene/FrameHooks.h"
#include "scene/GamePass.h"
#include "scene/WorldCreatures.h"
#include "tarvofox/ToolkitTarvofl.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowChat.h"
#include "ui/MainWindowDrops.h"
#include "ui/MainWindowPicking.h"
#include "ui/MainWindowWorld.h"
#include "ui/ServerConnection.h"
#include "widgets/UDNDManager.h"
#include "world/SceneHooks.h"

namespace {

// The scene's hooks hold no state of their own: they read the loaded world (g_loadedWorld),
// and the main window's dialogs are drawn over its frame.
CGameFrameHooks g_frameHooks{&FlushInGameWindow, &InGameWindowDue};
CWorldCreatures g_creatureWorld;
// The player's services live for the run; the main window lends them its own, and
// without it they are those of no window.
CProgramServicesUi g_servicesUi;
NoWindowPlayerServicesUi g_noWindowServices;
// The game's services ask the game's state of the moment: they live for the run.
CProgramGameServices g_gameServices;
// The messenger's codes while no main window lives.
NoMainWindowMessengerTargets g_noWindowMessengerTargets;
// What a world change does to the main window: it looks the window up at each call.
CMainWindowWorldSteps g_worldWindow;
// The balloons of the avatars, the merchants and the objects: they speak from the first
// game pass on, before the main window, and the canvas reads the application of the
// moment.
CProgramBalloonCanvas g_balloonCanvas;
// The avatars the chat speaks over, the game objects' of the moment.
CSceneChatAvatars g_chatAvatars;

// The sound options while there is no main window: before it is built (log-on, the
// front window, loading) and after it is gone. Without its options dialog there is no
// sound switch and no volume, so every play that needs them stays silent; only the
// unscaled plays sound.
class CNoMainWindowSound final : public ISoundOptions {
public:
    bool HasMainWindow() override { return false; }
    bool SoundSwitchOn() override { return false; }
    float GetSoundValue(int) override { return 0.0f; }
    bool ToolkitReadyForSound() override { return false; }
};
CNoMainWindowSound g_noMainWindowSound;

// A button's enter and press sounds, from the toolkit's drawing table.
void ToolkitUiSound(FXint id, FXint loop, FXint positional) { PlayUiSound(id, loop != 0, positional != 0); }

} // namespace

// ---- process ----

void InstallPlaceSeams(CRHMClient& client)
{
    CreateProgramScene(client);
    SetPlaceScene(ProgramPlaceScene());
    SetCharacterScene(ProgramCharacterScene());
    SetObjectReplicas(&client.Stage());
    SetBalloonCanvas(&g_balloonCanvas);
    SetChatAvatars(&g_chatAvatars);
}

void RemovePlaceSeams()
{
    SetChatAvatars(nullptr);
    SetBalloonCanvas(nullptr);
    SetObjectReplicas(nullptr);
    SetCharacterScene(nullptr);
    SetPlaceScene(nullptr);
    DestroyProgramScene();
}

void InstallProcessSeams(const ProcessSeams& s)
{
    // The main window and its dialogs reach the server over the connection; the core's
    // system notices go to the game's notice boxes, and its reload of the friend list
    // reaches the main window's hand phone.
    SetServerConnection(&s.connection);
    s.client.SetNeighbours(&s.neighbours);
    SetTravelServices(&s.travel);
    SetEstateServices(&s.estate);
    SetWorldServerCalls(&s.worldCalls);
    SetWorldMainWindow(&g_worldWindow);
    SetFrontTravelBoxMaker(&MakeFrontTravelBox);
    SetFurnitureHost(&s.furniture);
    g_servicesUi.SetWindowServices(&g_noWindowServices);
    SetPlayerServicesUi(&g_servicesUi);
    SetGameServices(&g_gameServices);
    SetOptionCalls(&ClientOptionCalls());
    SetSoundOptions(&g_noMainWindowSound);
    s.shell.SetBridgeServices(&s.bridge);
    s.client.Stage().SetNotices(&s.stageNotices);
    in_stage_client::SetReplicaHooks(&s.stageEvents);
    InstallPlaceSeams(s.client);
    s.shell.SetStartWarpRunner(s.startWarp);
}

void RemoveProcessSeams(const ProcessSeams& s)
{
    s.shell.SetStartWarpRunner({});
    RemovePlaceSeams();
    in_stage_client::SetReplicaHooks(nullptr);
    s.client.Stage().SetNotices(nullptr);
    s.shell.SetBridgeServices(nullptr);
    SetSoundOptions(nullptr);
    SetOptionCalls(nullptr);
    SetGameServices(nullptr);
    SetPlayerServicesUi(nullptr);
    g_servicesUi.SetWindowServices(nullptr);
    SetFurnitureHost(nullptr);
    SetFrontTravelBoxMaker(nullptr);
    SetWorldMainWindow(nullptr);
    SetWorldServerCalls(nullptr);
    SetEstateServices(nullptr);
    SetTravelServices(nullptr);
    s.client.SetNeighbours(nullptr);
    SetServerConnection(nullptr);
}

CProgramServicesUi& ProgramServicesUi() { return g_servicesUi; }

void InstallToolkitRenderer()
{
    // The bridge's table drawing through the software renderer, and its extra functions.
    FillToolkitDrawTable(ToolkitRendererFromTarvofl());
    GiveFnptrsToInterface(&ToolkitDrawTable());
    GiveETCfuncToInterface(&ToolkitExtraTable());
    fxSetFontService(ToolkitTarvoflFontService());
    SetToolkitUiSound(&ToolkitUiSound);
}

// ---- game ----

void InstallGameSeams(const GameSeams& s)
{
    SetLoadingRenderer(&s.renderer);
    SetSceneSteps(&s.steps);
    SetGameWindowHooks(&s.hooks);
    SetGameKeyStateSource(&platform::winmsg::MessagePump::AsyncKeyState);
    SetMessengerTargets(&g_noWindowMessengerTargets);
}

void RemoveGameSeams()
{
    RemoveSceneSeams();
    SetMessengerTargets(nullptr);
    SetGameKeyStateSource(nullptr);
    SetGameWindowHooks(nullptr);
    SetSceneSteps(nullptr);
    SetLoadingRenderer(nullptr);
}

// ---- scene ----

void InstallSceneSeams()
{
    SetSceneHooks(&g_frameHooks);
    SetCreatureWorld(&g_creatureWorld);
    SetScriptLookup(&g_creatureWorld);
    SetActiveSoundList(&g_creatureWorld.NewSoundList());
}

void RemoveSceneSeams()
{
    SetActiveSoundList(nullptr);
    SetScriptLookup(nullptr);
    SetCreatureWorld(nullptr);
    SetSceneHooks(nullptr);
}

// ---- window ----

void InstallWindowSeams(const WindowSeams& s)
{
    SetMainWindowGame(&s.game);
    SetViewScene(&s.viewScene);
    if (s.itemGame) SetItemBoxGame(s.itemGame);
}

void RemoveWindowSeams(const WindowSeams& s)
{
    if (s.itemGame) SetItemBoxGame(nullptr);
    SetViewScene(nullptr);
    SetMainWindowGame(nullptr);
}

// ---- main window ----

void InstallMainWindowSeams(const MainWindowSeams& s)
{
    if (s.window) {
        DndManager().SetGame(s.window->GetDropGame());
        SetFishingHost(s.window->GetFishBoxHost());
        SetSoundOptions(s.window);
        SetMessengerTargets(s.window);
        // A taxi to a building hands over to the window's entrance box.
        if (auto* travel = dynamic_cast<CClientTravelServices*>(&TravelServices()))
            travel->SetEntranceBox(s.window->GetEnterBox());
    }
    if (s.itemUi) g_servicesUi.SetWindowServices(s.itemUi);
    // Each link passes on to the next, the last to the chain's end; the client's calls
    // enter at the first.
    CRHMRpcServerToClient_Stub* next = s.chainEnd;
    for (auto link = s.chain.rbegin(); link != s.chain.rend(); ++link) {
        (*link)->SetServerCallHandlers(next);
        next = *link;
    }
    if (s.client) s.client->SetServerCallHandlers(next);
}

void RemoveMainWindowSeams(const MainWindowSeams& s)
{
    CRHMRpcServerToClient_Stub* first = s.chain.empty() ? s.chainEnd : s.chain.front();
    if (s.client && s.client->GetServerCallHandlers() == first) s.client->SetServerCallHandlers(nullptr);
    for (CServerCallForwarder* link : s.chain) link->SetServerCallHandlers(nullptr);
    if (s.itemUi && &g_servicesUi.WindowServices() == s.itemUi) g_servicesUi.SetWindowServices(&g_noWindowServices);
    if (s.window) {
        if (auto* travel = dynamic_cast<CClientTravelServices*>(&TravelServices());
            travel && travel->EntranceBox() == s.window->GetEnterBox())
            travel->SetEntranceBox(nullptr);
        SetSoundOptions(&g_noMainWindowSound);
        SetMessengerTargets(&g_noWindowMessengerTargets);
        SetFishingHost(nullptr);
        // A drag still going ends without a drop before the manager forgets the window.
        if (DndManager().IsDragging()) DndManager().CancelDrag();
        DndManager().SetGame(nullptr);
    }
}
