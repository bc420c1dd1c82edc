// A character fishing: six steps move it through the five fishing actions (53 ready,
// 54 casting, 55 waiting, 56 fighting, 57 pulling out). Every character runs the
// steps, so other players are seen fishing; only the user's own character talks to
// the server, drives the fish box and reads the keys.
#include "objects/FishingSequence.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/AvatarActions.h"
#include "app/GameContext.h"
#include "objects/ActionTable.h"
#include "objects/Character.h"
#include "objects/FishingItems.h"
#include "objects/GameObjects.h"
#include "objects/ParticleSystems.h"
#include "objects/PlaceScene.h"
#include "platform/Seam.h"
#include "world/Animator.h"
#include "world/GraphicObject.h"

namespace {

IFishingHost* g_host = nullptr;
// Kept between calls and shared by the steps: the charge sound, the throw button, the repeat
// counters and the base of the wall clock.
LocalFishingState g_local;

Vec3 GraphicPosition(const CYCharacter& c)
{
    if (const CYNode* n = AsNode(c.graphic)) return n->transform.position;
    return c.position;
}

// Sounds of other players' fishing carry only so far.
void PlayNear(const CYCharacter& c, LONG sound)
{
    IPlaceScene& scene = PlaceScene();
    // The distance test applies only to other characters, and only when there is a local one to
    // measure from.
    if (!c.IsLocalCharacter() && scene.HasLocalCharacter()) {
        const Vec3 a = GraphicPosition(c), b = scene.LocalPosition();
        if (Vec3Distance(a, b) >= kFishingSoundRange) return;
    }
    FishingHost().PlaySound(sound);
}

// Ask before ChangeAction; afterwards the action is already the current one and the entry sound or
// splash would not come.
bool Entering(const CYCharacter& c, LONG action) { return c.MapAction(action) != c.currentAction; }

float TickStep()
{
    const CYGameContext* ctx = GetGameContext();
    return ctx->gameTime - ctx->prevGameTime;
}

// Long timers run on the wall clock, short ones on the game's ticks.
void RunDown(float& timer)
{
    IFishingHost& host = FishingHost();
    const DWORD now = host.Milliseconds();
    const float wall = static_cast<float>(now - g_local.wallBase) * 0.001f;
    // Moved on in the tick case as well, so that the next wall clock step covers one call and not
    // all the time since the last long timer. With 12 left and 50 ms gone, 11.95 remains.
    g_local.wallBase = now;
    timer -= timer > 10.0f ? wall : TickStep();
    if (timer < 0) timer = 0;
}

// A splash of bubbles where the float meets the water.
void Splash(const Vec3& at, float speed, LONG count)
{
    // A template id holds the class in the upper 16 bits and the number in the lower, here number
    // 0.
    CYItemObject* t = FindItemTemplate(CLASS_PARTICLESYSTEM << 16);
    // Only bubbles splash: they end themselves once their particles are spent.
    if (!t || !t->IsKindOf(CLASS_BUBBLE)) return;
    auto* effect = static_cast<CYBubbles*>(CloneItemObject(*t));
    if (!effect) return;
    {
        CYBubbles* bubbles = effect;
        BubbleParams p;
        p.respawn = 0;
        p.radius = 10.0f;
        p.speed = speed;
        p.gravity = 200.0f;
        p.upFactor = 3.0f;
        p.fixedSize = 1;
        bubbles->SetBubbleParams(p);
    }
    effect->SetNodePosition(at);
    effect->SetParticleCount(count);
    // Comes last, so that the particles start with the parameters, position and count set above.
    effect->RespawnAll();
    FishingHost().AddEffect(effect);
}

void Trace(const char* line) { FishingHost().Trace(line); }

} // namespace

// The steps trace through the host for other players' characters too, so SetFishingHost must have
// been called before any character fishes.
IFishingHost& FishingHost() { return platform::InstalledSeam(g_host, "the fishing host (SetFishingHost)"); }
void SetFishingHost(IFishingHost* host) { g_host = host; }
LocalFishingState& LocalFishing() { return g_local; }

CYFishRodItemObject* CYCharacter::HeldRod() const
{
    return heldItem && heldItem->IsKindOf(CLASS_FISHROD) ? static_cast<CYFishRodItemObject*>(heldItem) : nullptr;
}

// Step 1 is entered at the start and again after each pull that goes on fishing. A new rod
// replaces the held item and belongs to the character from then on; null, or the rod already in
// hand, keeps what is held.
void CYCharacter::Prepare2Fish(CYFishRodItemObject* rod)
{
    Trace("1. Prepare2Fish...\n");
    ChangeAction(kFishReadyAction, true);
    if (rod && heldItem != rod) {
        delete heldItem;
        heldItem = rod;
    }
    if (CYFishRodItemObject* r = HeldRod()) {
        r->SetRodModel(1);
        r->ShowFloat(false);
        r->ShowLine(false);
        r->ResetFishing();
        // Follows ResetFishing, which sets the stage back to idle.
        r->SetStage(kRodReady, kRippleNone);
    }
    if (!IsLocalCharacter()) return;
    IFishingHost& host = FishingHost();
    host.ShowFishBox(true);
    // A fish still on the hook has to be dealt with first, so its page opens in place of a new
    // session.
    if (HeldRod() && HeldRod()->hookedFish) {
        host.SelectFishPage(2);
    } else {
        host.SetSkillFishingState(0);
        host.PrepareToFish();
    }
    host.SetFishingSwitches(false);
    host.EnableBaitList(true);
    g_local.castRepeats = 0;
    g_local.biteRetries = 0;
    g_local.chargeSound = false;
    g_local.throwHeld = false;
}

void CYCharacter::ThrowFishRod()
{
    Trace("2. ThrowFishRod...\n");
    CYFishRodItemObject* rod = HeldRod();
    if (Entering(*this, 54))
        PlayNear(*this, rod && rod->sizeClass == 1 && IsLocalCharacter() ? kSoundCastBig : kSoundCastSmall);
    ChangeAction(kFishCastAction, false);
    if (rod) {
        rod->SetRodModel(0);
        rod->ShowFloat(false);
        rod->ShowLine(false);
        rod->SetStage(kRodIdle, kRippleNone);
    }
    if (!IsLocalCharacter() || !rod) return;
    IFishingHost& host = FishingHost();
    host.SelectFishPage(1);
    const LONG bait = host.SelectedBait();
    // A selection outside the rod's bait list falls back to the first bait.
    rod->baitIndex = bait >= 0 && static_cast<size_t>(bait) < rod->baitList.size() ? bait : 0;
    // The server is asked as the throw begins, and the outcome is left in castValid until the cast
    // animation ends and OnSequenceEnd reads it.
    CastFishingRod(0);
    host.EnableBaitList(true);
}

void CYCharacter::CastFishingRod(DWORD castFlags)
{
    CYFishRodItemObject* rod = HeldRod();
    if (!IsLocalCharacter() || !rod) return;
    IFishingHost& host = FishingHost();
    const float lo = static_cast<float>(rod->minCastCells) * CYFishRodItemObject::kCellUnits;
    const float hi = static_cast<float>(rod->maxCastCells) * CYFishRodItemObject::kCellUnits;
    // The distance grows evenly and is full after a charge of 2: with limits 200 and 600 a charge
    // of 1 gives 400, and anything above 2 stays at 600.
    const float d = std::min(lo + rod->chargeTime * 0.5f * (hi - lo), hi);
    const Vec3 from = GraphicPosition(*this);
    const Vec3 point{from.x + std::cos(azimuth) * d, from.y + std::sin(azimuth) * d, from.z};
    // Cleared before the first request, so each refusal below counts as a miss when the cast
    // animation ends.
    rod->castValid = 0;
    LONG cx = 0, cy = 0;
    if (!host.WorldToCell(point, cx, cy)) return;
    const Vec3 cell{static_cast<float>(cx), static_cast<float>(cy), 0.0f};
    if (rod->baitList.empty()) Trace("CastFishingRod: the rod has no bait list, bait 0\n");
    const SHORT bait = static_cast<SHORT>(rod->BaitCode(rod->baitIndex));
    // The previous fish is named only on a recast with flag 0x80 after an earlier cast; otherwise
    // -1 is sent.
    const SHORT last = (castFlags & 0x80) && rod->previousCastTime ? static_cast<SHORT>(rod->fishId) : SHORT{-1};
    // The previous cast of this session (step 1 clears it) and its fish.
    const bool previousLow = rod->previousCastTime != 0 && rod->fishId >= 0 && rod->fishId <= 2;
    FishingCastReply reply;
    if (!host.CastFishingRod(cell, bait, last, reply)) {
        host.ShowErrorBox(" CastFishingRod rpc error ");
        return;
    }
    // These two results end as an ordinary miss, without an error box.
    if (reply.result == 8 || reply.result == 10) {
        Trace("CastFishingRod: not water\n");
        return;
    }
    if (reply.result != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "CastFishingRod error result = %d", static_cast<int>(reply.result));
        host.ShowErrorBox(text);
        return;
    }
    rod->castPoint = {point.x, point.y, host.GroundHeight(point.x, point.y)};
    rod->castValid = 1;
    rod->fishId = reply.fish;
    rod->catchStrength = reply.strength;
    rod->catchLength = reply.length;
    rod->sizeClass = reply.sizeClass;
    rod->castKind = reply.kind;
    rod->replyExtra = reply.extra;
    rod->ChooseLine(reply.kind);
    rod->biteFlag = 0;
    if (host.DebugMode() && castFlags == 0) {
        rod->castTime = 10;
        rod->biteTimer = 3;
        rod->previousCastTime = 10;
    } else {
        if (castFlags && rod->previousCastTime) {
            // The time already waited is taken off the new cast time. If the last cast gave 30 and
            // 12 are left, 18 have passed, so a reply of 40 leaves 22; a result of 0 or less
            // becomes 3.
            const float t =
                static_cast<float>(reply.castTime) - (static_cast<float>(rod->previousCastTime) - rod->castTime);
            rod->castTime = t > 0 ? t : 3.0f;
        } else {
            rod->castTime = reply.castTime;
        }
        // Stored only now, because the subtraction above still needs the previous value.
        rod->previousCastTime = reply.castTime;
        rod->biteTimer = reply.biteTime;
    }
    // The smallest fish ids come up again at once, at most twice in a row.
    const bool low = reply.fish >= 0 && reply.fish <= 2;
    // previousLow was taken before the reply replaced fishId, and it is false for the first cast
    // after ResetFishing. The nested call overwrites the whole result, castValid included.
    if (low && previousLow && g_local.castRepeats < 2) {
        ++g_local.castRepeats;
        CastFishingRod(castFlags);
    }
}

// Runs when a cast has landed in water. Other players show the float alone; the line appears only
// for the user's own character, further down.
void CYCharacter::WaitForfish(const Vec3& castPoint)
{
    Trace("3. WaitForfish...\n");
    if (Entering(*this, 55)) {
        Splash(castPoint, 40.0f, 5);
        PlayNear(*this, kSoundSplash);
    }
    ChangeAction(kFishWaitAction, true);
    CYFishRodItemObject* rod = HeldRod();
    if (rod) {
        rod->ShowLine(false);
        rod->ShowFloat(true);
        rod->castPoint = castPoint;
        rod->SetStage(kRodWaiting, kRippleSmall);
    }
    if (!IsLocalCharacter() || !rod) return;
    IFishingHost& host = FishingHost();
    host.EnableBaitList(false);
    host.SelectFishPage(1);
    rod->ShowLine(true);
    // Measured from the tip as last drawn: a tip at 250 over water at 100 gives 150.
    rod->lineLength = rod->tipPosition.z - castPoint.z;
    char line[64];
    std::snprintf(line, sizeof line, "line length %.1f\n", static_cast<double>(rod->lineLength));
    Trace(line);
}

void CYCharacter::PullNPush()
{
    Trace("4. PullNPush...\n");
    if (Entering(*this, 56)) PlayNear(*this, kSoundBite);
    ChangeAction(kFishFightAction, false);
    CYFishRodItemObject* rod = HeldRod();
    if (rod) {
        rod->ShowFloat(true);
        rod->ShowLine(false);
        rod->SetStage(kRodFighting, kRippleBig);
    }
    if (!IsLocalCharacter() || !rod) return;
    IFishingHost& host = FishingHost();
    host.SelectFishPage(1);
    rod->ShowLine(true);
    // Stays on during the fight and is switched off again by PullFishRod.
    host.SetFishing(1);
    host.EnableBaitList(false);
}

// Pulls the rod out, with fish -1 meaning a miss. A continueFlag of 1 makes OnSequenceEnd finish
// the session after the animation; another value goes back to step 1 with the same rod.
void CYCharacter::PullFishRod(LONG fish, LONG continueFlag)
{
    Trace("5. PullFishRod...\n");
    CYFishRodItemObject* rod = HeldRod();
    CYFishItemObject* caught = nullptr;
    if (fish != -1) {
        CYItemObject* t = FindItemTemplate((CLASS_FISH << 16) | (fish & 0xFFFF));
        caught = t ? dynamic_cast<CYFishItemObject*>(CloneItemObject(*t)) : nullptr;
        if (!caught) {
            // A fish the item files do not know hooks nothing: the pull-out goes on as a miss.
            char line[64];
            std::snprintf(line, sizeof line, "PullFishRod: no fish template %d\n", static_cast<int>(fish));
            Trace(line);
            fish = -1;
        }
    }
    if (Entering(*this, 57)) {
        if (fish == -1) {
            PlayNear(*this, kSoundCastSmall);
        } else if (rod) {
            Splash(rod->castPoint, 60.0f, 20);
            PlayNear(*this, kSoundCatch);
            // The starting length from which the fish's DrawSelf draws the line in.
            rod->lineLength = rod->tipPosition.z - rod->castPoint.z;
        }
    }
    ChangeAction(kFishPullAction, true);
    if (rod) {
        rod->ShowLine(false);
        rod->ShowFloat(false);
        rod->SetStage(kRodPulling, kRippleNone);
    }
    if (caught && rod) {
        caught->fishSize = rod->catchLength;
        caught->fishPower = rod->catchStrength;
        caught->SetDisplayName(PlaceScene().UserId().c_str());
        // The fish becomes a child of the rod, whose DrawSelf looks for fish among its children
        // and draws them.
        caught->AttachTo({rod, rod->castPoint});
        if (caught->graphic) caught->graphic->visible = 1;
        rod->hookedFish = caught;
    } else {
        // Without a rod there is nothing to hang the fish on, so the clone is freed; after a miss
        // the pointer is null and nothing happens.
        delete caught;
    }
    if (!IsLocalCharacter()) return;
    if (rod) rod->continueFlag = continueFlag;
    IFishingHost& host = FishingHost();
    host.SetFishing(0);
    host.EnableBaitList(false);
}

// In mid cast, wait or fight this only starts a pull-out with continueFlag 1. When that animation
// ends, OnSequenceEnd calls here again, and as the action is then the pull, the rest runs.
void CYCharacter::EndFishing()
{
    if (currentAction == kFishCastAction || currentAction == kFishWaitAction || currentAction == kFishFightAction) {
        PullFishRod(-1, 1);
        return;
    }
    Trace("6. EndFishing...\n");
    CYFishRodItemObject* rod = HeldRod();
    if (IsLocalCharacter()) {
        IFishingHost& host = FishingHost();
        // The catch is handed over first, since ClearCatch forgets it and the rod is deleted at
        // the end.
        if (rod && rod->hookedFish) host.PutCaughtFishIntoInventory();
        if (rod) {
            rod->SetRodModel(1);
            rod->ResetFishing();
            rod->ClearCatch();
        }
        host.ResetFishBox();
        host.ShowFishBox(false);
        host.SetFishingSwitches(true);
        if (g_local.chargeSound) host.StopSound(kSoundCharge);
        g_local.chargeSound = false;
    }
    ChangeAction(kStandAction, true);
    if (rod && heldItem == rod) {
        heldItem = nullptr;
        // The rod is gone after this, so callers must not use a rod pointer they took earlier;
        // HandleInput returns right after the call.
        delete rod;
    }
}

bool CYFishActionState::HandleInput(CYCharacter& c, DWORD input)
{
    CYFishRodItemObject* rod = c.HeldRod();
    if (!rod) return false;
    IFishingHost& host = FishingHost();
    const DWORD prev = GetGameContext()->prevKeys;
    // Fresh keys are down now but were not in the previous input; released keys are the opposite.
    const DWORD fresh = input & ~prev;
    const DWORD released = prev & ~input;
    switch (c.currentAction) {
    case kFishReadyAction: {
        // Only the turning keys are passed on, and the speed is zeroed, so the character aims
        // without leaving its place.
        MoveCharacter(c, input & static_cast<DWORD>(kKeyLeft | kKeyRight));
        c.speed = 0;
        c.SetNextAction(kFishReadyAction);
        if (input & static_cast<DWORD>(kKeyUp | kKeyDown)) {
            c.EndFishing();
            return true;
        }
        const bool throwHeld = host.ThrowButtonHeld();
        // The throw button has no place in the key word, so its release is found by comparing with
        // the state kept from the last call.
        const bool throwReleased = g_local.throwHeld && !throwHeld;
        g_local.throwHeld = throwHeld;
        // A fish still on the hook blocks charging; releasing the key then puts the catch away.
        if (((input & kKeyJump) || throwHeld) && !rod->hookedFish) {
            if (!g_local.chargeSound) {
                host.PlayLoopingSound(kSoundCharge);
                g_local.chargeSound = true;
            }
            // CastFishingRod turns this time into the casting distance.
            rod->chargeTime += TickStep();
        } else if ((released & kKeyJump) || throwReleased) {
            if (rod->hookedFish) {
                host.ContainCatch();
            } else if (rod->chargeTime > 0) {
                host.StopSound(kSoundCharge);
                g_local.chargeSound = false;
                c.ThrowFishRod();
            }
        }
        return true;
    }
    case kFishWaitAction: {
        c.SetNextAction(kFishWaitAction);
        if (fresh & kKeyJump) {
            // Pulling before the fight is a miss, and flag 0 leads back to step 1 for another
            // throw.
            c.PullFishRod(-1, 0);
            return true;
        }
        // Waiting has two parts: castTime runs down to the bite, which sets biteFlag, and
        // biteTimer then runs down to the fight.
        if (rod->biteFlag) {
            RunDown(rod->biteTimer);
            if (rod->biteTimer <= 0) {
                // At level 10 the chance is 70 against a die of 0 to 99, so 71 of 100 throws
                // succeed, and from level 25 on all do. After one failed roll the next attempt
                // succeeds whatever the die shows.
                const LONG chance = host.LocalLevel() * 2 + 50;
                const LONG die = std::rand() % 100;
                if (chance >= die || g_local.biteRetries > 0) {
                    g_local.biteRetries = 0;
                    c.PullNPush();
                } else {
                    ++g_local.biteRetries;
                    const float s = host.DebugMode() ? 3.0f : static_cast<float>(std::rand() % 100) * 0.01f;
                    const float strength = static_cast<float>(rod->catchStrength);
                    // Stronger fish make the retry wait longer: strength 4 with s at 0.5 gives 2 +
                    // 5 + 12 = 19.
                    rod->biteTimer = strength * s + 5 + strength * 3;
                }
            }
        } else {
            RunDown(rod->castTime);
            // Setting the state to 2 keeps the skill from being used again on the following calls.
            if (rod->castTime < 5 && host.SkillFishingState() == 0) {
                host.UseSkill();
                host.SetSkillFishingState(2);
            }
            if (rod->castTime <= 0) {
                rod->biteFlag = 1;
                // Only the rod changes its look here; the character's action stays at waiting
                // until PullNPush.
                rod->SetStage(kRodFighting, kRippleBig);
                if (rod->sizeClass == 1) host.PlaySound(kSoundBigBite);
            }
        }
        return true;
    }
    case kFishFightAction:
        c.SetNextAction(kFishFightAction);
        if (fresh & kKeyJump) host.Pull();
        else if (released & kKeyJump) host.StopPull();
        return true;
    case kFishCastAction:
    case kFishPullAction:
        c.turnRate = 0;
        // Kept current through casting and pulling, so that the first RunDown of the wait does not
        // subtract the length of the animation.
        g_local.wallBase = host.Milliseconds();
        return true;
    default: return true;
    }
}

bool CYFishActionState::OnSequenceEnd(CYAnimator& animator)
{
    auto* c = dynamic_cast<CYCharacter*>(BoundObject(animator));
    // Other players' characters are not moved on from here; only the user's own goes to the next
    // step when an animation ends.
    if (!c || !c->IsLocalCharacter()) return false;
    CYFishRodItemObject* rod = c->HeldRod();
    if (action == kFishCastAction) {
        // False for a throw that missed the water or failed on the server, and for a missing rod
        // it is not asked at all; both lead to a miss.
        if (rod && rod->castValid) {
            c->WaitForfish(rod->castPoint);
        } else {
            FishingHost().PlaySound(kSoundMiss);
            c->PullFishRod(-1, 0);
        }
        return true;
    }
    if (action == kFishPullAction) {
        if (rod && rod->continueFlag == 1) c->EndFishing();
        else c->Prepare2Fish(rod);
        return true;
    }
    return false;
}
