/*
 * Runs the actions a character can be in: which animations play, how keys become speed and
 * turning, and which action is requested next. Enter starts an action's list of animation ids,
 * Animate steps through it with the animator, and HandleInput reads the keys, mostly through the
 * shared MoveCharacter. One-shot, jump and item actions replace HandleInput to limit what the keys
 * can do. Speeds come from two tables indexed by body, and time comes from the game context, so
 * drawTime and prevDrawTime must be current before these calls.
 */
#include <algorithm>
#include <cmath>

#include "app/AvatarActions.h"
#include "app/GameContext.h"
#include "objects/ActionTable.h"
#include "objects/Character.h"
#include "objects/CharacterScene.h"
#include "world/Animator.h"

// Columns read here, as pairs of a rested and a tired value: 0-1 speed gained per call, 2-3 speed
// lost per call, 4-5 walking limit, 6-7 running limit, 10-11 jump speed. Column 8 is the turn rate
// and column 12 the seconds before a jump takes off.
const float g_movementTable[kActionBodies][13] = {
    {91, 20, 26, 10, 135, 70, 248, 191, 2.3726f, 96, 157, 150, 0.09f},
    {91, 17, 41, 10, 136, 26, 240, 171, 2.268f, 43, 187, 130, 0.09f},
};

// Indexed by animation id, not by action. Animate gives a player these speeds in place of the
// state's own; a 0, as for id 44, makes the animator advance by nothing.
const float g_animationSpeeds[kActionBodies][kAnimationSlots] = {
    {0.58f, 0.38f, 0.41f, 1.01f, 0.99f, 0.9f, 0.78f, 1.0f,  0.96f, 0.55f, 1.0f,  0.2f,  0.78f, 0.41f,
     0.26f, 0.67f, 0.32f, 0.61f, 1.0f,  1.0f, 0.41f, 0.52f, 1.0f,  0.38f, 0.99f, 1.0f,  0.26f, 0.2f,
     0.29f, 1.28f, 1.33f, 1.19f, 0.43f, 1.0f, 0.64f, 0.67f, 0.55f, 0.58f, 0.32f, 0.35f, 1.0f,  0.64f,
     0.64f, 0.64f, 0.0f,  0.64f, 0.9f,  0.4f, 0.3f,  1.0f,  1.0f,  1.0f,  0.4f,  1.8f,  0.2f,  0.3f,
     0.3f,  0.4f,  0.4f,  0.4f,  0.4f,  0.4f, 0.4f,  0.4f,  0.4f,  0.4f,  0.4f,  0.4f},
    {0.26f, 0.26f, 0.29f, 0.99f, 0.87f, 0.72f, 0.72f, 0.41f, 0.93f, 0.43f, 0.52f, 0.52f, 0.72f, 0.49f,
     0.49f, 0.55f, 0.26f, 0.55f, 0.49f, 0.49f, 0.35f, 0.61f, 0.46f, 0.46f, 0.87f, 0.49f, 0.43f, 0.38f,
     0.41f, 1.07f, 1.13f, 0.96f, 0.38f, 0.43f, 0.41f, 0.41f, 0.55f, 0.46f, 0.41f, 0.41f, 0.7f,  0.58f,
     0.58f, 0.64f, 0.0f,  0.64f, 0.64f, 0.2f,  0.2f,  1.0f,  0.4f,  0.4f,  0.4f,  1.8f,  0.2f,  0.3f,
     0.3f,  0.4f,  0.4f,  0.4f,  0.4f,  0.4f,  0.4f,  0.4f,  0.4f,  0.4f,  0.4f,  0.4f},
};

namespace {

float FrameTime() { return GetGameContext()->drawTime; }

// A body other than 1 reads row 0, so an odd value cannot index past the table.
const float* Movement(const CYCharacter& c) { return g_movementTable[c.body == 1 ? 1 : 0]; }

} // namespace

bool CYActionState::Enter(CYAnimator& animator)
{
    lastAnimateTime = FrameTime() - 0.1f;
    currentIndex = 0;
    if (count > 0) {
        // With a single id, 1 % 1 is 0 and the animation queues itself; with more, ids[1] follows.
        animator.QueueNext(ids[static_cast<size_t>(1 % count)]);
        animator.Play(ids[0], 0, 0.1f);
        // A negative speed plays backwards and so has to start from the end.
        if (playSpeed < 0) animator.time = animator.length;
    }
    // A one-shot must run through its list before it counts as finished, while a looping action
    // counts as finished from the start.
    if (IsOneShot()) {
        animator.ClearLoop();
        finished = count > 0 ? 0 : 1; // nothing to play is over at once
    } else {
        animator.SetLoop();
        finished = 1;
    }
    return true;
}

// Steps the list round and queues the animation after the new one: with three ids, index 2 wraps
// to 0 and ids[1] is queued.
void CYActionState::NextAnimation(CYAnimator& animator)
{
    // An empty list would make the modulo below divide by zero.
    if (count <= 0) return;
    currentIndex = (currentIndex + 1) % count;
    animator.QueueNext(ids[static_cast<size_t>((currentIndex + 1) % count)]);
}

bool CYActionState::Animate(CYAnimator& animator)
{
    const CYGameContext& ctx = *GetGameContext();
    if (lastAnimateTime == 0) lastAnimateTime = ctx.drawTime;
    if (count <= 0) {
        lastAnimateTime = ctx.drawTime;
        return true;
    }
    // The cap of 0.13 seconds keeps a long frame from skipping through an animation, and a clock
    // that steps back counts as no time.
    const float dt = std::clamp(ctx.drawTime - ctx.prevDrawTime, 0.0f, 0.13f);
    const CYBaseObject* object = BoundObject(animator);
    if (object && object->IsKindOf(CLASS_PLAYER)) {
        const LONG b = static_cast<const CYCharacter*>(object)->body == 1 ? 1 : 0;
        const SHORT id = ids[static_cast<size_t>(std::clamp<LONG>(currentIndex, 0, count - 1))];
        const float table = id >= 0 && id < kAnimationSlots ? g_animationSpeeds[b][id] : 1.0f;
        // The table gives only the size of the speed; the sign is kept so that a backward action
        // stays backward.
        playSpeed = playSpeed < 0 ? -table : table;
    }
    if (animator.Advance(dt * playSpeed)) {
        const bool last = currentIndex >= count - 1;
        // A one-shot with ids left only rewinds; finished is set once its last id ends.
        if (IsOneShot() && !last) animator.time = 0;
        else finished = 1;
        // When OnSequenceEnd answers true after the last id, the list is not moved on to its
        // start.
        if (last && OnSequenceEnd(animator)) return true;
        NextAnimation(animator);
    }
    lastAnimateTime = ctx.drawTime;
    return true;
}

bool CYActionState::HandleInput(CYCharacter& character, DWORD input) { return MoveCharacter(character, input); }

// Speed gain, friction and turn decay are applied per call and not scaled by frame time, so the
// call rate affects how quickly a character speeds up and stops.
bool CYActionState::MoveCharacter(CYCharacter& c, DWORD input)
{
    const float* T = Movement(c);
    const int t = c.tired ? 1 : 0;
    c.turnRate -= c.turnRate * 0.5f;
    // Fast characters turn more slowly: body 0 turns at 2.3726 when still and at half that at
    // speed 120. With both keys held, right wins because it is written last.
    if (input & kKeyLeft) c.turnRate = T[8] / (std::fabs(c.speed) * 0.008333334f + 1);
    if (input & kKeyRight) c.turnRate = -T[8] / (std::fabs(c.speed) * 0.008333334f + 1);
    if (input & kKeyUp) {
        c.speed += T[0 + t];
        // For body 0, rested and starting from 0, the first call gives 91 x 1.5 = 136.5 and the
        // second reaches the limit of 248; without the boost the speed stops at 135.
        if ((c.actionFlags & 0x2) && c.currentAction != kSwimAction && !(c.actionFlags & 0x20))
            c.speed = std::min(c.speed * 1.5f, T[6 + t]);
        else c.speed = std::min(c.speed, T[4 + t]);
        CharacterScene().HideTravelMap();
    } else if (input & kKeyDown) {
        c.speed = std::max(c.speed - T[0 + t], -T[4 + t]);
        CharacterScene().HideTravelMap();
    } else if (std::fabs(c.speed) < T[2 + t]) {
        // Less than one friction step left means a full stop; subtracting again would swing the
        // speed around zero. For body 0, 31 falls to 5 and then to 0.
        c.speed = 0;
    } else {
        c.speed += c.speed > 0 ? -T[2 + t] : T[2 + t];
    }

    // The requests go from the weakest to the strongest, so the last one made fits the strongest
    // movement. For a rested body 0, walking is asked for above 67.5 and running above 191.5.
    c.SetNextAction(c.posture == kPostureStanding ? kStandAction
                                                  : (c.posture == kPostureSitting ? kSitAction : kLieAction));
    if (c.speed > T[4 + t] * 0.5f || std::fabs(c.turnRate) > T[8] * 0.5f) c.SetNextAction(kWalkAction);
    if (c.speed < -(T[4 + t] * 0.5f)) c.SetNextAction(kWalkBackAction);
    if (c.speed > T[4 + t] + (T[6 + t] - T[4 + t]) * 0.5f) c.SetNextAction(kRunAction);

    if ((input & kKeyJump) && !(c.actionFlags & 0x20)) {
        const DWORD f = c.actionFlags;
        const bool water = (c.flags & kCharInWater) != 0;
        struct Pick {
            DWORD flag;
            LONG action;
        };
        // The first matching bit decides, so the order matters when several are set. The bits
        // tested after this loop count only when none of these matches.
        static constexpr Pick kPlain[] = {{0x4, 44},   {0x8, 45},   {0x10, 46},   {0x40, 59},   {0x100, 60},
                                          {0x400, 61}, {0x800, 62}, {0x2000, 64}, {0x4000, 65}, {0x10000, 10}};
        LONG next = 10;
        bool found = false;
        for (const Pick& p : kPlain)
            if (f & p.flag) {
                next = p.action;
                found = true;
                break;
            }
        if (!found) {
            // In water this bit and the next fall back to action 10 with handAttachMode 1; on land
            // they use their own action with mode 0.
            if (f & 0x80000) {
                next = water ? 10 : 67;
                c.handAttachMode = water ? 1 : 0;
            } else if (f & 0x100000) {
                next = water ? 10 : 70;
                c.handAttachMode = water ? 1 : 0;
            } else if (f & 0x200000) {
                next = 72;
                c.handAttachMode = 0;
            } else if (f & 0x400000) {
                next = 75;
                c.handAttachMode = 0;
            } else if (f & 0x20000) {
                next = 78;
                c.handAttachMode = 0;
            }
        }
        c.SetNextAction(next);
    }
    // Asked for after the ground and key choices, once the upward speed passes half the jump
    // speed, 78.5 for a rested body 0.
    if (c.verticalSpeed > T[10 + t] * 0.5f) c.SetNextAction(kJumpAction);
    return true;
}

// With the movement keys masked out, speed and turning still run down by friction and a following
// action is still requested.
bool CYOneActionState::HandleInput(CYCharacter& character, DWORD input)
{
    return MoveCharacter(character,
                         input & ~static_cast<DWORD>(kKeyLeft | kKeyRight | kKeyUp | kKeyDown | kKeyShift | kKeyJump));
}

// Clearing jumpStarted and noting the time rearm the wait and the single kick in HandleInput.
bool CYJumpActionState::Enter(CYAnimator& animator)
{
    enterTime = FrameTime();
    CYBaseObject* object = BoundObject(animator);
    if (object && object->IsKindOf(CLASS_PLAYER)) {
        auto* c = static_cast<CYCharacter*>(object);
        c->jumpStarted = 0;
        c->jumpFromGround = CharacterScene().IsWater(c->position.x, c->position.y) ? 0 : 1;
        c->jumpStartHeight = AsNode(c->graphic) ? AsNode(c->graphic)->transform.position.z : c->position.z;
    }
    return CYActionState::Enter(animator);
}

// Works in three stages: hold the vertical speed at 0 for 0.09 seconds, give the jump speed once,
// then ignore the keys until the character is on the ground. The forward speed is therefore left
// alone here during the flight.
bool CYJumpActionState::HandleInput(CYCharacter& c, DWORD input)
{
    const float* T = Movement(c);
    const int t = c.tired ? 1 : 0;
    if (FrameTime() < enterTime + T[12]) {
        c.verticalSpeed = 0;
    } else if (!c.jumpStarted) {
        c.jumpStarted = 1;
        c.verticalSpeed = T[10 + t];
    } else if (c.flags & kCharOnGround) {
        // The jump key is masked so that holding it does not ask for another jump on landing.
        MoveCharacter(c, input & ~static_cast<DWORD>(kKeyJump));
    }
    return true;
}

bool CYItemActionState::HandleInput(CYCharacter& c, DWORD input)
{
    c.castsShadow = 0;
    c.speed = 0;
    // Only keys that were up in the previous frame count; a key still held from walking would
    // otherwise make the character get up at once.
    const DWORD fresh = input & ~GetGameContext()->prevKeys;
    if (fresh & kKeyUp) GetUp(c, 2);
    else if (fresh & kKeyLeft) GetUp(c, 0);
    else if (fresh & kKeyRight) GetUp(c, 1);
    return true;
}

// Tries up to four spots beside the furniture and takes the first one where the collision test
// reports no bump.
void CYItemActionState::GetUp(CYCharacter& c, LONG mode)
{
    c.LeaveFurniture();
    c.castsShadow = 1;
    c.speed = 0;
    const Vec3 p = c.position;
    const float a = c.azimuth;
    const bool sitting = c.posture == kPostureSitting;
    // Mode 0 leaves to the left, mode 1 to the right and mode 2 straight ahead.
    const float firstDirection = mode == 0 ? a + 1.5707964f : (mode == 1 ? a - 1.5707964f : a);
    // Moves from p along a direction, with the distances of the mode first asked for.
    auto place = [&](float direction, float z) {
        Vec3 to = p;
        if (sitting) {
            const float d = mode == 2 ? 80.0f : 65.0f;
            to.x += d * std::cos(direction);
            to.y += d * std::sin(direction);
        } else if (mode == 2) {
            to.y += 150.0f * std::sin(direction);
        } else {
            to.x += 100.0f * std::cos(direction);
            to.y += 80.0f * std::sin(direction);
        }
        to.z = z;
        c.position = to;
        c.previousPosition = p;
        // Cleared before the test so that the answer concerns this spot and not an earlier
        // attempt.
        c.flags &= ~static_cast<DWORD>(kCharOnFurniture | kCharBumped);
        c.StandUpCollisionTest();
        return (c.flags & kCharBumped) == 0;
    };
    bool clear = place(firstDirection, sitting ? p.z - 30 : p.z - 45);
    const float retries[3] = {a + 1.5707964f, a - 1.5707964f, a};
    // The retries also change the drop in height, from 30 to 45 when sitting and from 45 to 30
    // otherwise, so the first direction gets a second chance at another height.
    for (int i = 0; i < 3 && !clear; ++i) clear = place(retries[i], sitting ? p.z - 45 : p.z - 30);
    c.posture = kPostureStanding;
    // With no free spot the character stands up where it was; kCharOnFurniture stays cleared.
    if (!clear) {
        c.position = p;
        c.flags &= ~static_cast<DWORD>(kCharBumped);
        c.ChangeAction(kStandAction, false);
        return;
    }
    c.ChangeAction(kStandAction, true);
}

void CYCharacter::SteerTowardIdealPosition()
{
    const float* m = Movement(*this);
    const Vec3 slide{(idealPosition.x - position.x) * 10.0f, (idealPosition.y - position.y) * 10.0f,
                     (idealPosition.z - position.z) * 10.0f};
    const float length = Vec3Length(slide);
    float wanted = length;
    if (nextAction == kStandAction || nextAction == kWalkAction || nextAction == kWalkPaceAction) wanted = 1.5f * m[4];
    else if (nextAction == kRunAction) wanted = 1.2f * m[6];
    // Nothing to rescale at the ideal position: there the slide simply stops.
    const float scale = length > 0 ? wanted / length : 0.0f;
    slideVelocity = {slide.x * scale, slide.y * scale, slide.z * scale};
    // Uses the length before rescaling: for body 0 a standing character starts to run when it is
    // more than 6.75 units away.
    if (currentAction == kStandAction && length > 0.5f * m[4]) ChangeAction(kRunAction, false);
}
