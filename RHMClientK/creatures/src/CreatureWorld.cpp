#include "creatures/CreatureWorld.h"

#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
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

// No world is loaded: nobody to meet, nothing to hit, no tree, day, everything seen.
class CNoCreatureWorld final : public ICreatureWorld {
public:
    float GroundHeight(float x, float y) const override { return TerrainGroundHeight(x, y); }
    LONG CellValue(float, float) const override { return -1; }
    bool IsOutdoor() const override { return SceneIsOutdoor(); }
    LONG EnvironmentKeyIndex() const override { return ClockEnvironmentKeyIndex(); }
    LONG PlaySoundLoop(LONG soundId, float volume) override { return PlayAmbientLoop(soundId, volume); }
    bool IsSoundPlaying(LONG handle) override { return AmbientPlaying(handle); }
    void SetSoundVolume(LONG handle, float volume) override { SetAmbientVolume(handle, volume); }
    void StopSound(LONG handle) override { StopAmbient(handle); }
    bool IsNight() const override { return false; }
    CYBaseObject* LocalPlayer() const override { return nullptr; }
    bool LocalPlayerPosition(Vec3&) const override { return false; }
    void ForEachAvatar(const std::function<bool(CYBaseObject&)>&) const override {}
    CYBaseObject* ObjectTreeRoot() const override { return nullptr; }
    int QuadtreeCellCount() const override { return 0; }
    CYBaseObject* QuadtreeCell(int) const override { return nullptr; }
    void TraceTest(TraceQuery&) override {}
    void DrawGlow(const Vec3&, float) override {}
    IObjectView* View() const override { return nullptr; }
};

CNoCreatureWorld g_neutral;
ICreatureWorld* g_world = nullptr;
DWORD g_randState = 1;
} // namespace

ICreatureWorld& CreatureWorld() { return g_world ? *g_world : g_neutral; }
void SetCreatureWorld(ICreatureWorld* world) { g_world = world; }

// A linear congruential generator whose high bits give 15-bit values, the range the
// creature steps were tuned for.
int CreatureRand()
{
    g_randState = g_randState * 214013u + 2531011u;
    return static_cast<int>((g_randState >> 16) & 0x7FFF);
}

void SeedCreatureRand(DWORD seed) { g_randState = seed; }
