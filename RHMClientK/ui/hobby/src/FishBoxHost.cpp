/*
 * Stands between the fishing logic, the fish box panel and the rest of the client. Steps meant for
 * the panel are forwarded to m_box if there is one, and page, fishing flag, visibility and bait
 * list state are also kept here, so they are recorded without a panel. In the other direction,
 * requests go out through the rhmnet calls on m_client, to the local character, the world or the
 * sound functions. The server calls return whether the call went through and hand back the
 * server's own verdict separately in result, so callers have to check both.
 */
#include "hobby/FishBoxHost.h"

#include <cmath>
#include <cstdint>

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "app/LogonProcedure.h"
#include "app/SoundFrontEnd.h"
#include "core/FishingCalls.h"
#include "core/RHMClient.h"
#include "hobby/FXFishBox.h"
#include "objects/Character.h"
#include "objects/FishingItems.h"
#include "objects/LocalCharacter.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "replica/Players.h"
#include "scene/GamePass.h"
#include "scene/World.h"
#include "tarvofox/FXObject.h"
#include "widgets/FXYItemList.h"

namespace {
CYWorld* World() { return g_loadedWorld; }
} // namespace

// The end-fishing step hides the panel through the toolkit alone: the panel's own
// hide would end fishing once more.
void CFishBoxHost::ShowFishBox(bool shown)
{
    m_shown = shown;
    if (!m_box) return;
    if (shown) m_box->show();
    else m_box->FXSkinDialog::hide();
}

void CFishBoxHost::SelectFishPage(int page)
{
    // Recorded first, so the page is known even when there is no panel to turn.
    m_page = page;
    if (m_box) m_box->SelectPage(page);
}

void CFishBoxHost::SetFishing(int flag)
{
    // The flag is kept as given, while the panel only learns whether it is nonzero.
    m_fishing = flag;
    if (m_box) m_box->SetFishing(flag != 0);
}

void CFishBoxHost::Pull()
{
    // Runs the panel's own command handler as if the button had been used. onPull and onCmdContain
    // ignore their arguments, so null and 0 will do; a handler that starts to read them would
    // break these calls.
    if (m_box) m_box->onPull(nullptr, 0, nullptr);
}

void CFishBoxHost::StopPull()
{
    if (m_box) m_box->onCmdStopPull(nullptr, 0, nullptr);
}

void CFishBoxHost::ContainCatch()
{
    if (m_box) m_box->onCmdContain(nullptr, 0, nullptr);
}

void CFishBoxHost::ResetFishBox()
{
    // The copies here are reset along with the panel, whose Reset selects page 0 itself.
    m_page = 0;
    m_fishing = 0;
    if (m_box) m_box->Reset();
}

void CFishBoxHost::EnableBaitList(bool enabled)
{
    m_baitListEnabled = enabled;
    // The panel can exist without a bait list, so both are tested.
    if (m_box && m_box->BaitList()) {
        if (enabled) m_box->BaitList()->enable();
        else m_box->BaitList()->disable();
    }
}

bool CFishBoxHost::ThrowButtonHeld() const { return m_box && m_box->ThrowHeld(); }

// The panel's selection wins; m_bait counts only without a panel.
LONG CFishBoxHost::SelectedBait() const { return m_box ? m_box->SelectedBait() : m_bait; }

void CFishBoxHost::PutCaughtFishIntoInventory()
{
    // With a panel, the catch goes through its version, which can offer a sale when there is no
    // room. The way below only sends the call and logs errors.
    if (m_box) {
        m_box->PutCaughtFishIntoInventory();
        return;
    }
    // The rod is ready again by now (its cast values cleared): the hooked fish keeps its
    // kind and length, the rod the grade its cast was answered with.
    const CYFishRodItemObject* rod = g_localCharacter ? g_localCharacter->HeldRod() : nullptr;
    if (rod && rod->hookedFish)
        KeepCatch(static_cast<int>(rod->hookedFish->id & 0xFFFF), rod->hookedFish->fishSize, rod->replyExtra);
}

// True means that the call went through, not that the fish was kept; the outcome is in
// m_keepResult. Result 13, no room in the inventory, is an expected answer and gives no warning.
bool CFishBoxHost::KeepCatch(int fish, float length, LONG grade)
{
    DWORD result = 0;
    int amount = 0;
    float rate = 0;
    if (!CallKeepCatch(fish, length, grade, result, amount, rate)) {
        fxwarning("PutCaughtFishIntoInventory rpc error..");
        return false;
    }
    m_keepResult = result;
    if (result != 0 && result != 13)
        fxwarning(" PutCaughtFishIntoInventory result error = %d..\n", static_cast<int>(result));
    return true;
}

void CFishBoxHost::PrepareToFish() { rhmnet::CallPrepareToFish(m_client); }

bool CFishBoxHost::CastFishingRod(const Vec3& cell, SHORT bait, SHORT lastFish, FishingCastReply& reply)
{
    rhmnet::CastAnswer a;
    // On failure reply is left untouched, so the caller must not read it then.
    if (!rhmnet::CallCastFishingRod(m_client, cell, bait, lastFish, a)) return false;
    // The values are passed by position, so their order must follow that of FishingCastReply.
    reply =
        FishingCastReply{a.result, a.sizeClass, a.fish, a.length, a.strength, a.castTime, a.biteTime, a.kind, a.extra};
    return true;
}

// Sent with the user's own machine as the target and no skill bits.
void CFishBoxHost::UseSkill()
{
    int amount = 0;
    DWORD result = 0;
    rhmnet::CallUseSkill(m_client, static_cast<DWORD>(m_client.GetThisMachineId()), 0, amount, result);
}

// The text goes in as an argument to "%s", so a percent sign in it is printed rather than read as
// a format. The leading :: is needed to reach the global function, which this member would
// otherwise hide.
void CFishBoxHost::ShowErrorBox(const char* text) { ::ShowErrorBox("%s", text ? text : ""); }

void CFishBoxHost::Trace(const char* line) { platform::Trace("%s", line ? line : ""); }

// The options dialog keeps no switch of its own in this client: the gesture picker's is the one.
void CFishBoxHost::SetFishingSwitches(bool on)
{
    // The link is optional; without it the switch has no effect.
    if (m_links.fishingSwitches) m_links.fishingSwitches(on);
}

bool CFishBoxHost::WorldToCell(const Vec3& p, LONG& column, LONG& row) const
{
    const CYWorld* world = World();
    // Without a world this returns false and leaves column and row unset.
    return world && world->WorldToCell(p.x, p.y, p.z, column, row);
}

float CFishBoxHost::GroundHeight(float x, float y) const
{
    const CYWorld* world = World();
    // A height of 0 can also mean that no world is loaded.
    return world ? world->GetGroundHeight(x, y) : 0.0f;
}

void CFishBoxHost::PlaySound(LONG id) { PlaySoundId(id, 1.0f, false, false); }
void CFishBoxHost::PlayLoopingSound(LONG id) { PlaySoundId(id, 1.0f, true, false); }
void CFishBoxHost::StopSound(LONG id) { StopSoundId(id); }

LONG CFishBoxHost::LocalLevel() const
{
    const in_stage_client::PlayerPrivData* own = CollectReplicatedPlayers().ownPrivData;
    // Without replicated data of the own player the level is 0, which leaves the hit window at its
    // base share of 0.3.
    return own ? own->m_level.value : 0;
}

bool CFishBoxHost::DebugMode() const { return GetGameContext()->debugLevel != 0; }

DWORD CFishBoxHost::Milliseconds() const
{
    // A game clock of its own (a test's, or one step per frame shown) stands for the
    // wall clock too, so that the long timers keep pace with the short ones.
    if (const GamePassClock clock = CurrentGamePassClock()) {
        // Seconds become whole milliseconds, rounded: 1.2346 gives 1235. Going through 64 bits
        // makes large values wrap at 2^32, as timeGetTime does, since a double too large for DWORD
        // must not be converted directly. Negative times become 0.
        const double ms = std::floor(static_cast<double>(clock()) * 1000.0 + 0.5);
        return ms > 0 ? static_cast<DWORD>(static_cast<std::uint64_t>(ms)) : DWORD{0};
    }
    return timeGetTime();
}

void CFishBoxHost::AddEffect(CYBaseObject* effect)
{
    // The caller gives up the effect with this call: it goes to the world or, if none is loaded,
    // is deleted at once.
    if (!effect) return;
    // The world's update walk moves the splash and lets it end itself once spent.
    if (CYWorld* world = World()) world->AttachChild(effect);
    else delete effect;
}

bool CFishBoxHost::CallKeepCatch(int fish, float length, LONG rate, DWORD& result, int& gained, float& r)
{
    const bool ok = rhmnet::CallPutCaughtFishIntoInventory(m_client, fish, length, rate, result, gained, r);
    // Stored only for a call that went through, so a failed one keeps the last real result. The
    // panel and KeepCatch both pass through here.
    if (ok) m_keepResult = result;
    return ok;
}

bool CFishBoxHost::CallSellCatch(int fish, float length, LONG rate, DWORD& result, int& a, int& b, float& r)
{
    return rhmnet::CallSellCaughtFish(m_client, fish, length, rate, result, a, b, r);
}

bool CFishBoxHost::CallSetFishingMode(bool on) { return rhmnet::CallSetFishingMode(m_client, on); }

bool CFishBoxHost::CallFishRanking(int ranking, DWORD& result, std::vector<CFishCatch>& records)
{
    // The user id from the logon record is sent along with the ranking number.
    return rhmnet::CallFishRanking(m_client, ranking, g_logonRecord.userId, result, records);
}

bool CFishBoxHost::HasAvatar() const { return g_localCharacter != nullptr; }

// Null without a local character, so callers test the rod before use.
CYFishRodItemObject* CFishBoxHost::HandRod() const { return g_localCharacter ? g_localCharacter->HeldRod() : nullptr; }

LONG CFishBoxHost::AvatarAction() const { return g_localCharacter ? g_localCharacter->currentAction : 0; }

void CFishBoxHost::PullOutStep(LONG fish)
{
    // The panel passes -1 for a miss or an empty pull and the rod's fishId for a catch.
    if (g_localCharacter) g_localCharacter->PullFishRod(fish, 0);
}

void CFishBoxHost::PrepareStep(CYFishRodItemObject* rod)
{
    if (g_localCharacter) g_localCharacter->Prepare2Fish(rod);
}

void CFishBoxHost::EndFishingStep()
{
    if (g_localCharacter) g_localCharacter->EndFishing();
}

void CFishBoxHost::PlayUiSound(LONG id) { ::PlayUiSound(id, false, false); }

float CFishBoxHost::FrameSeconds() const
{
    // Needs an existing game context. The result is the game time between the last two frames, so
    // it is 0 while that time stands still.
    const CYGameContext* ctx = GetGameContext();
    return ctx->gameTime - ctx->prevGameTime;
}

LONG CFishBoxHost::LanguageIndex() const { return GetGameContext()->languageIndex; }
