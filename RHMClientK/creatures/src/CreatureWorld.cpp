#include "creatures/CreatureWorld.h"

#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "world/SceneHooks.h"
#include "world/Terrain.h"

float ICreatureWorld::GroundHeight(float x, float y) const { return GetTerrainHeight(x, y); }

LONG ICreatureWorld::CellValue(float, float) const { return -1; }

bool ICreatureWorld::IsOutdoor() const
{
    const LONG n = SceneHooks().WorldNumber();
    return n >= 0 && n < 9999;
}

LONG ICreatureWorld::EnvironmentKeyIndex() const { return GetGameContext()->now.GetHour() % 12; }

LONG ICreatureWorld::PlaySoundLoop(LONG soundId, float volume) { return static_cast<LONG>(PlaySoundId(soundId, volume, true, false)); }
bool ICreatureWorld::IsSoundPlaying(LONG handle) { return IsSoundIdPlaying(handle, false); }
void ICreatureWorld::SetSoundVolume(LONG handle, float volume) { ::SetSoundVolume(handle, volume, false); }
void ICreatureWorld::StopSound(LONG handle) { StopSoundOrMusic(handle, false); }

namespace {

// No world is loaded: nobody to meet, nothing to hit, no tree, day, everything seen.
class CNoCreatureWorld final : public ICreatureWorld {
public:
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
