// The program's game services ask the game's state of the moment: the options' music
// switch and volume reach the loaded world's music, and the display mode, the local
// avatar's sex and the window size are the game's own, with what holds before a
// world, an avatar or the toolkit exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramGameServices.h"
#include "RecordingWorldHost.h"
#include "app/GameContext.h"
#include "app/Startup.h"
#include "objects/LocalCharacter.h"
#include "scene/World.h"
#include "tarvofox/FXApp.h"
#include "ui/MainWindowHost.h"

namespace {

TEST(ProgramGameServices, TheOptionsMusicSwitchAndVolumeReachTheLoadedWorld)
{
    CProgramGameServices services;
    g_loadedWorld = nullptr;
    // No world yet: nothing plays, and nothing is there to change.
    services.MuteMusic();
    services.SetMusicVolume(0.5f);
    services.UnmuteMusic();

    RecordingWorldHost host;
    CYWorld world(host);
    world.worldNumber = kRoomWorldStart; // a room keeps the track it is given
    world.musicTrack = 5;
    world.musicHandle = 105;
    g_loadedWorld = &world;

    services.SetMusicVolume(0.5f);
    services.MuteMusic();
    EXPECT_EQ(world.musicMuted, 1);
    services.SetMusicVolume(0.7f); // the stopped track has no handle to set
    services.UnmuteMusic();
    EXPECT_EQ(world.musicMuted, 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"volume 105 0.5", "stop 5", "play 5"}));
    g_loadedWorld = nullptr;
}

TEST(ProgramGameServices, DisplayModeSexAndWindowSizeAreTheGamesOwn)
{
    CProgramGameServices services;
    const LONG windowed = StartupSettings.windowedMode;
    StartupSettings.windowedMode = 1;
    EXPECT_EQ(services.DisplayMode(), 1);
    StartupSettings.windowedMode = 0;
    EXPECT_EQ(services.DisplayMode(), 0);
    StartupSettings.windowedMode = windowed;

    CYLocalCharacter* const local = g_localCharacter;
    g_localCharacter = nullptr;
    EXPECT_EQ(services.LocalSex(), 0);
    CYCharacter base(1, "player");
    CYLocalCharacter avatar(base, true);
    g_localCharacter = &avatar;
    EXPECT_EQ(services.LocalSex(), 1);
    g_localCharacter = local;

    int width = 0, height = 0;
    GetGameContext()->app = nullptr;
    services.WindowSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(800, 600));
    FXApp app("", "Default");
    app.setScreenSize(640, 480);
    GetGameContext()->app = &app;
    services.WindowSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(640, 480));
    GetGameContext()->app = nullptr;
}

TEST(ProgramGameServices, NoneInstalledStopsTheProgramNamingThem)
{
    SetGameServices(nullptr);
    EXPECT_DEATH(GameServices(), "the game services \\(SetGameServices\\) was used before it was installed");
}

} // namespace
