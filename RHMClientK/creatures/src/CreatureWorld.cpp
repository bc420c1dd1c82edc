/*
 * Wraps terrain, scene, clock and sound calls for the creature code, and keeps two pieces of
 * shared state: the installed world pointer and the random state. SetCreatureWorld stores a bare
 * pointer, so the world must outlive its installation.
 */
#include "creatures/CreatureWorld.h"

#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "platform/Seam.h"
#include "world/SceneHooks.h"
#include "world/Terrain.h"

float TerrainGroundHeight(float x, float y) { return GetTerrainHeight(x, y); }

bool SceneIsOutdoor()
{
    const LONG n = SceneHooks().WorldNumber();
    return n >= 0 && n < 9999;
}

LONG ClockEnvironmentKeyIndex() { return GetGameContext()->now.GetHour() % 12; }

LONG PlayAmbientLoop(LONG soundId, float volume)
{
    return static_cast<LONG>(PlaySoundId(soundId, volume, true, false));
}
bool AmbientPlaying(LONG handle) { return IsSoundIdPlaying(handle, false); }
void SetAmbientVolume(LONG handle, float volume) { ::SetSoundVolume(handle, volume, false); }
void StopAmbient(LONG handle) { StopSoundOrMusic(handle, false); }

namespace {

ICreatureWorld* g_world = nullptr;
DWORD g_randState = 1;
} // namespace

ICreatureWorld& CreatureWorld() { return platform::InstalledSeam(g_world, "the creatures' world (SetCreatureWorld)"); }
void SetCreatureWorld(ICreatureWorld* world) { g_world = world; }

// A linear congruential generator whose high bits give 15-bit values, the range the
// creature steps were tuned for.
int CreatureRand()
{
    // Unsigned arithmetic wraps on overflow by definition, so the state just runs on modulo 2^32.
    // From seed 1 it becomes 2745024, whose bits 16 to 30 give 41.
    g_randState = g_randState * 214013u + 2531011u;
    return static_cast<int>((g_randState >> 16) & 0x7FFF);
}

void SeedCreatureRand(DWORD seed) { g_randState = seed; }
