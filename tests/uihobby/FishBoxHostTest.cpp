// The program's fishing host away from the panel: the clock the long fishing timers
// count by, and where a splash goes.
#include <gtest/gtest.h>

#include "RecordingWorldHost.h"
#include "TempAppFolders.h"
#include "app/GameContext.h"
#include "core/RHMClient.h"
#include "hobby/FishBoxHost.h"
#include "objects/ParticleSystems.h"
#include "platform/Clock.h"
#include "scene/GamePass.h"
#include "scene/World.h"

namespace {

float g_gameSeconds = 0;
float GameSeconds() { return g_gameSeconds; }

// A client that never connects: neither the clock nor the effects reach the server. Its
// shared channels live in a throw-away runtime folder.
TEST(FishBoxHostClock, FollowsTheGamesOwnClockWhenOneIsSetAndTheWallClockOtherwise)
{
    TempAppFolders folders;
    CRHMClient client;
    CFishBoxHost host{client};
    // A frame-step clock stands for the wall clock, rounded to the millisecond.
    SetGamePassClock(&GameSeconds);
    for (const auto& [seconds, ms] : {std::pair{0.0f, 0u}, {1.5f, 1500u}, {20.0004f, 20000u}, {-3.0f, 0u}}) {
        g_gameSeconds = seconds;
        EXPECT_EQ(host.Milliseconds(), ms) << seconds;
    }
    SetGamePassClock(nullptr);
    const DWORD before = timeGetTime();
    const DWORD read = host.Milliseconds();
    EXPECT_GE(read, before);
    EXPECT_LE(read, timeGetTime());
}

TEST(FishBoxHostEffects, ASplashJoinsTheLoadedWorldAndIsDeletedWithoutOne)
{
    TempAppFolders folders;
    CRHMClient client;
    CFishBoxHost host{client};
    RecordingWorldHost worldHost;
    {
        CYWorld world(worldHost);
        g_loadedWorld = &world;
        auto* splash = new CYBubbles("Splash", -1, 7);
        host.AddEffect(splash);
        g_loadedWorld = nullptr;
        EXPECT_EQ(splash->parent, &world);
        EXPECT_EQ(world.FindDescendant(splash), splash);
    } // the world deletes it
    // No world: the host owns it and lets it go (the sanitizer build sees a leak).
    host.AddEffect(new CYBubbles("Splash", -1, 7));
    host.AddEffect(nullptr);
}

} // namespace
