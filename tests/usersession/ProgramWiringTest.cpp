// The program's wiring: each phase installs what it is handed, and its removal takes
// every one of them out again, so that nothing of a phase that ended is still reached
// (a host of a deleted window would be a dangling seam).
#include <gtest/gtest.h>

#include "InstalledSeam.h"
#include "NeutralItemBoxGame.h"
#include "ProgramScene.h"
#include "ProgramServicesUi.h"
#include "ProgramWiring.h"
#include "Recorder.h"
#include "RecordingBalloonCanvas.h"
#include "RecordingCreatureWorld.h"
#include "RecordingGameWindowHooks.h"
#include "RecordingMainWindowGame.h"
#include "RecordingPlayerServicesUi.h"
#include "RecordingSoundOptions.h"
#include "RecordingViewScene.h"
#include "ShellScene.h"
#include "app/SharedChannels.h"
#include "core/ServerCallForwarder.h"
#include "creatures/CreatureWorld.h"
#include "creatures/ScriptedSequence.h"
#include "creatures/SoundList.h"
#include "items/ItemBoxGame.h"
#include "objects/LocalServices.h"
#include "scene/FrameHooks.h"
#include "scene/WorldCreatures.h"
#include "tarvofox/FXDrawTable.h"
#include "ui/MainWindowPicking.h"
#include "world/SceneHooks.h"

namespace {

TEST(ProgramWiring, TheWindowPhaseInstallsItsHostsAndTakesThemAllOut)
{
    RecordingMainWindowGame game;
    RecordingViewScene scene;
    SetMainWindowGame(nullptr);
    SetViewScene(nullptr);
    NeutralItemBoxGame items;
    const WindowSeams seams{game, scene, &items};

    InstallWindowSeams(seams);
    EXPECT_EQ(&MainWindowGame(), &game);
    EXPECT_EQ(&ViewScene(), &scene);
    EXPECT_EQ(&ItemBoxGame(), &items);

    RemoveWindowSeams(seams);
    EXPECT_DEATH(MainWindowGame(), "main window's game services");
    EXPECT_DEATH(ViewScene(), "view scene");
    EXPECT_DEATH(ItemBoxGame(), "item box services");
}

TEST(ProgramWiring, TheMainWindowPhaseInstallsWhatItIsHandedAndTakesThemAllOut)
{
    RecordingPlayerServicesUi itemUi;
    itemUi.ready = true;
    // The chain of server-call handlers: each link passes on to the next, the last to
    // the chain's end, and the client's calls enter at the first.
    CServerCallForwarder first, second;
    CRHMRpcServerToClient_Stub end;
    MainWindowSeams seams;
    seams.itemUi = &itemUi;
    seams.chain = {&first, &second};
    seams.chainEnd = &end;

    // The player's services outlive the window: before it (the process phase gave them
    // the services of no window) they have no inventory.
    CProgramServicesUi& services = ProgramServicesUi();
    NoWindowPlayerServicesUi noWindow;
    services.SetWindowServices(&noWindow);
    EXPECT_FALSE(services.ItemBoxReady());
    services.SetGold(5);
    EXPECT_EQ(services.WearSlotOf(0x10001), -1);

    InstallMainWindowSeams(seams);
    EXPECT_TRUE(services.ItemBoxReady());
    services.SetGold(7);
    services.SetFlower(2, 3);
    EXPECT_EQ(itemUi.gold, std::vector<LONG>{7});
    EXPECT_EQ(itemUi.calls, std::vector<std::string>{"flower 2=3"});
    EXPECT_EQ(first.GetServerCallHandlers(), &second);
    EXPECT_EQ(second.GetServerCallHandlers(), &end);

    RemoveMainWindowSeams(seams);
    EXPECT_FALSE(services.ItemBoxReady());
    services.SetGold(9);
    EXPECT_EQ(itemUi.gold, std::vector<LONG>{7});
    EXPECT_EQ(first.GetServerCallHandlers(), nullptr);
    EXPECT_EQ(second.GetServerCallHandlers(), nullptr);
    services.SetWindowServices(nullptr);
    EXPECT_DEATH(services.ItemBoxReady(), "main window's player services");
}

TEST(ProgramWiring, TheGameSessionsEndTakesTheScenesHooksWithIt)
{
    RecordingCreatureWorld creatures; // installed before the session: the session's own replaces it
    CRendererLoading renderer(nullptr, nullptr);
    CProgramSceneSteps steps;
    const CSoundList* fresh = &ActiveSoundList();
    RecordingGameWindowHooks hooks;
    InstallGameSeams(GameSeams{renderer, steps, hooks});
    // No main window yet: the messenger's codes find nothing to act on.
    EXPECT_NE(dynamic_cast<NoMainWindowMessengerTargets*>(&MessengerTargets()), nullptr);
    EXPECT_EQ(&GameWindowHooks(), &hooks);
    InstallSceneSeams();
    EXPECT_NE(dynamic_cast<CGameFrameHooks*>(&SceneHooks()), nullptr);
    EXPECT_NE(dynamic_cast<CWorldCreatures*>(&CreatureWorld()), nullptr);

    EXPECT_NE(dynamic_cast<CWorldCreatures*>(&ScriptLookup()), nullptr);
    // The world's creatures hear what is made in it.
    EXPECT_NE(&ActiveSoundList(), fresh);
    SoundListInsert(1, {10, 20, 30}, 384, 5.0f);
    ASSERT_GE(SoundListActiveHead(), 0);
    EXPECT_EQ(SoundListRecord(SoundListActiveHead())->volume, 384);

    RemoveGameSeams();
    EXPECT_DEATH(SceneHooks(), "scene's hooks");
    EXPECT_DEATH(CreatureWorld(), "creatures' world");
    EXPECT_DEATH(ScriptLookup(), "script lookup");
    EXPECT_DEATH(SoundListActiveHead(), "creatures' sound list");
    EXPECT_DEATH(MessengerTargets(), "messenger's targets");
    EXPECT_DEATH(GameWindowHooks(), "game window's hooks");
}

// A button's enter and press sounds go from the toolkit's drawing table to the sound
// front-end's interface channel.
TEST(ProgramWiring, TheToolkitsButtonSoundsPlayOnTheInterfaceChannel)
{
    RecordingSoundOptions options;
    options.toolkitReady = options.soundOn = true;
    const rhmtest::InstalledSeam<ISoundOptions> installed(&SetSoundOptions, &options);
    InstallToolkitRenderer();
    fxDrawTable().playSound(18);
    EXPECT_EQ(options.asked, std::vector<int>{kChannelInterface});
    rec::InstallRecordingTable(); // the other tests' table
}

} // namespace
