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
#include "RecordingMainWindowGame.h"
#include "RecordingPlayerServicesUi.h"
#include "RecordingSoundOptions.h"
#include "RecordingViewScene.h"
#include "RecordingWorldHost.h"
#include "ShellScene.h"
#include "creatures/CreatureWorld.h"
#include "creatures/ScriptedSequence.h"
#include "creatures/SoundList.h"
#include "items/ItemBoxGame.h"
#include "objects/ChatBalloon.h"
#include "objects/LocalServices.h"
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
    RecordingWorldHost world;
    NeutralItemBoxGame items;
    const WindowSeams seams{game, scene, world, world, &items};

    InstallWindowSeams(seams);
    EXPECT_EQ(&MainWindowGame(), &game);
    EXPECT_EQ(ViewScene(), &scene);
    EXPECT_EQ(&ItemBoxGame(), &items);

    RemoveWindowSeams(seams);
    EXPECT_DEATH(MainWindowGame(), "main window's game services");
    EXPECT_EQ(ViewScene(), nullptr);
    EXPECT_DEATH(ItemBoxGame(), "item box services");
}

TEST(ProgramWiring, TheMainWindowPhaseInstallsWhatItIsHandedAndTakesThemAllOut)
{
    RecordingBalloonCanvas balloons;
    RecordingPlayerServicesUi itemUi;
    itemUi.ready = true;
    SetBalloonCanvas(nullptr);
    MainWindowSeams seams;
    seams.itemUi = &itemUi;
    seams.balloons = &balloons;

    // The player's services outlive the window: before it they have no inventory.
    CProgramServicesUi& services = ProgramServicesUi();
    EXPECT_FALSE(services.ItemBoxReady());
    services.SetGold(5);
    EXPECT_EQ(services.WearSlotOf(0x10001), -1);

    InstallMainWindowSeams(seams);
    EXPECT_EQ(BalloonCanvas(), &balloons);
    EXPECT_TRUE(services.ItemBoxReady());
    services.SetGold(7);
    services.SetFlower(2, 3);
    EXPECT_EQ(itemUi.gold, std::vector<LONG>{7});
    EXPECT_EQ(itemUi.calls, std::vector<std::string>{"flower 2=3"});

    RemoveMainWindowSeams(seams);
    EXPECT_EQ(BalloonCanvas(), nullptr);
    EXPECT_FALSE(services.ItemBoxReady());
    services.SetGold(9);
    EXPECT_EQ(itemUi.gold, std::vector<LONG>{7});
}

TEST(ProgramWiring, TheGameSessionsEndTakesTheScenesHooksWithIt)
{
    RecordingCreatureWorld creatures; // installed before the session: the session's own replaces it
    CRendererLoading renderer(nullptr, nullptr);
    CProgramSceneSteps steps;
    const CSoundList* fresh = &ActiveSoundList();
    InstallGameSeams(GameSeams{renderer, steps, {}});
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
}

// A button's enter and press sounds go from the toolkit's drawing table to the sound
// front-end's interface channel.
TEST(ProgramWiring, TheToolkitsButtonSoundsPlayOnTheInterfaceChannel)
{
    RecordingSoundOptions options;
    options.toolkitReady = options.soundOn = true;
    const rhmtest::InstalledSeam<ISoundOptions> installed(&SetSoundOptions, &options);
    UseRendererForToolkit();
    fxDrawTable().playSound(18);
    EXPECT_EQ(options.asked, std::vector<int>{kChannelInterface});
    rec::InstallRecordingTable(); // the other tests' table
}

} // namespace
