#include "ui/FishBoxHost.h"

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "core/FishingCalls.h"
#include "core/RHMClient.h"
#include "objects/Character.h"
#include "objects/FishingItems.h"
#include "objects/GamePass.h"
#include "objects/LocalCharacter.h"
#include "replica/Players.h"
#include "tarvofox/FXObject.h"
#include "world/World.h"

namespace {
const CYWorld* World() { return GetGameContext()->world; }
} // namespace

CRHMClient* CFishBoxHost::Client() const { return m_client ? m_client : g_client; }

void CFishBoxHost::ResetFishBox()
{
    m_page = 0;
    m_fishing = 0;
}

void CFishBoxHost::PutCaughtFishIntoInventory()
{
    // The rod is ready again by now (its cast values cleared): the hooked fish keeps its
    // kind and length, the rod the grade its cast was answered with.
    const CYFishRodItemObject* rod = g_localCharacter ? g_localCharacter->HeldRod() : nullptr;
    if (rod && rod->hookedFish)
        KeepCatch(static_cast<int>(rod->hookedFish->id & 0xFFFF), rod->hookedFish->fishSize, rod->replyExtra);
}

bool CFishBoxHost::KeepCatch(int fish, float length, LONG grade)
{
    CRHMClient* client = Client();
    DWORD result = 0;
    int amount = 0;
    float rate = 0;
    if (!client || !rhmnet::CallPutCaughtFishIntoInventory(*client, fish, length, grade, result, amount, rate)) {
        fxwarning("PutCaughtFishIntoInventory rpc error..");
        return false;
    }
    m_keepResult = result;
    if (result != 0 && result != 13) fxwarning(" PutCaughtFishIntoInventory result error = %d..\n", static_cast<int>(result));
    return true;
}

void CFishBoxHost::PrepareToFish()
{
    if (CRHMClient* client = Client()) rhmnet::CallPrepareToFish(*client);
}

bool CFishBoxHost::CastFishingRod(const Vec3& cell, SHORT bait, SHORT lastFish, FishingCastReply& reply)
{
    CRHMClient* client = Client();
    rhmnet::CastAnswer a;
    if (!client || !rhmnet::CallCastFishingRod(*client, cell, bait, lastFish, a)) return false;
    reply = FishingCastReply{a.result, a.sizeClass, a.fish, a.length, a.strength, a.castTime, a.biteTime, a.kind, a.extra};
    return true;
}

// Sent with the user's own machine as the target and no skill bits.
void CFishBoxHost::UseSkill()
{
    CRHMClient* client = Client();
    if (!client) return;
    int amount = 0;
    DWORD result = 0;
    rhmnet::CallUseSkill(*client, static_cast<DWORD>(client->GetThisMachineId()), 0, amount, result);
}

void CFishBoxHost::ShowErrorBox(const char* text) { ::ShowErrorBox("%s", text ? text : ""); }

void CFishBoxHost::Trace(const char* line) { fxwarning("%s", line ? line : ""); }

bool CFishBoxHost::WorldToCell(const Vec3& p, LONG& column, LONG& row) const
{
    const CYWorld* world = World();
    return world && world->WorldToCell(p.x, p.y, p.z, column, row);
}

float CFishBoxHost::GroundHeight(float x, float y) const
{
    const CYWorld* world = World();
    return world ? world->GetGroundHeight(x, y) : 0.0f;
}

void CFishBoxHost::PlaySound(LONG id) { PlaySoundId(id, 1.0f, false, false); }
void CFishBoxHost::PlayLoopingSound(LONG id) { PlaySoundId(id, 1.0f, true, false); }
void CFishBoxHost::StopSound(LONG id) { StopSoundId(id); }

LONG CFishBoxHost::LocalLevel() const
{
    const InStage_Client::PlayerPrivData* own = CollectReplicatedPlayers().ownPrivData;
    return own ? own->m_level.value : 0;
}

bool CFishBoxHost::DebugMode() const { return GetGameContext()->debugLevel != 0; }
