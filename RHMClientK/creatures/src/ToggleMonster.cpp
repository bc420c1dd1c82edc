/*
 * Implements timed moves and turns for toggles, and the activity, sequence and aiming basics of
 * monsters built on them. A move sets a velocity and schedules a think for the moment of arrival;
 * the finishing method then snaps to the stored destination, stops the motion and calls moveDone.
 * Moves and turns share one thinkCallback and nextThinkTime, so starting one replaces the pending
 * finish of the other. Key values are tried here first and otherwise passed down to the base
 * class.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/GameContext.h"
#include "creatures/Creatures.h"

namespace {
bool ToggleKeyIs(const char* key, const char* name) { return key && std::strcmp(key, name) == 0; }
} // namespace

// ---- toggle ----

bool CBaseToggle::SetKeyValue(const char* key, const char* value)
{
    float* field = ToggleKeyIs(key, "lip")        ? &lip
                   : ToggleKeyIs(key, "wait")     ? &wait
                   : ToggleKeyIs(key, "distance") ? &distance
                                                  : nullptr;
    if (field) {
        *field = value ? std::strtof(value, nullptr) : 0.0f;
        return true;
    }
    if (ToggleKeyIs(key, "master")) return true; // masters are not looked up in the client
    return CBaseDelay::SetKeyValue(key, value);
}

// out holds at least 64 bytes.
bool CBaseToggle::GetKeyValue(const char* key, char* out)
{
    const float* field = ToggleKeyIs(key, "lip")        ? &lip
                         : ToggleKeyIs(key, "wait")     ? &wait
                         : ToggleKeyIs(key, "distance") ? &distance
                                                        : nullptr;
    // A null out skips the local answers and leaves the key to the base class.
    if (field && out) {
        std::snprintf(out, 64, "%.4f", static_cast<double>(*field));
        return true;
    }
    if (ToggleKeyIs(key, "master") && out) {
        std::snprintf(out, 64, "%s", "");
        return true;
    }
    return CBaseDelay::GetKeyValue(key, out);
}

bool CBaseToggle::MasterBlocks() const
{
    if (master == 0) return false;
    // Without a master nothing blocks; with one, a result of 0 does.
    return y_return_one(master, masterActivator) == 0;
}

void CBaseToggle::MoveToPoint(const Vec3& destination, float speed)
{
    linearDestination = destination;
    const Vec3& o = entity->origin;
    // Already there: finishing at once avoids dividing by a travel time of zero, and moveDone
    // still runs, inside this call.
    if (destination.x == o.x && destination.y == o.y && destination.z == o.z) {
        FinishPointMove();
        return;
    }
    const Vec3 delta{destination.x - o.x, destination.y - o.y, destination.z - o.z};
    const float length = Vec3Length(delta);
    // 100 units at speed 50 take 2 seconds, and dividing the delta by 2 gives a velocity of length
    // 50.
    const float travel = length / speed; // speed 0: never arrives
    thinkCallback = static_cast<ThinkFn>(&CBaseToggle::FinishPointMove);
    nextThinkTime = GetGameTime() + travel;
    entity->velocity = {delta.x / travel, delta.y / travel, delta.z / travel};
}

void CBaseToggle::FinishPointMove()
{
    // Snapping to the stored destination removes the error left by a think that comes slightly
    // early or late.
    SetEntityOrigin(*entity, linearDestination);
    entity->velocity = {};
    nextThinkTime = -1.0f;
    // Called last, so a callback may start the next move; clearing the velocity or think time
    // after it would cancel that move.
    if (moveDone) (this->*moveDone)();
}

void CBaseToggle::TurnToAngles(const Vec3& destination, float speed)
{
    angularDestination = destination;
    const Vec3& a = entity->angles;
    if (destination.x == a.x && destination.y == a.y && destination.z == a.z) {
        FinishTurn();
        return;
    }
    // Angles are subtracted as plain numbers without wrapping, so 350 to 10 turns by -340 rather
    // than 20.
    const Vec3 delta{destination.x - a.x, destination.y - a.y, destination.z - a.z};
    const float length = Vec3Length(delta);
    const float travel = length / speed;
    thinkCallback = static_cast<ThinkFn>(&CBaseToggle::FinishTurn);
    nextThinkTime = GetGameTime() + travel;
    entity->avelocity = {delta.x / travel, delta.y / travel, delta.z / travel};
}

void CBaseToggle::FinishTurn()
{
    entity->angles = angularDestination;
    entity->avelocity = {};
    nextThinkTime = -1.0f;
    if (moveDone) (this->*moveDone)();
}

// 0x40 selects z and wins over 0x80, which selects x; with neither bit the axis is y.
// SetAxisMoveDirection uses the same order, and the two must agree.
float AxisComponent(DWORD flags, const Vec3& v) { return (flags & 0x40) ? v.z : (flags & 0x80) ? v.x : v.y; }
float AxisComponentDelta(DWORD flags, const Vec3& a, const Vec3& b)
{
    return AxisComponent(flags, a) - AxisComponent(flags, b);
}
void SetAxisMoveDirection(DWORD flags, CYEntityRecord& record)
{
    record.forward = (flags & 0x40) ? Vec3{0, 0, 1} : (flags & 0x80) ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
}

// ---- monster core ----

bool CBaseMonster::SetKeyValue(const char* key, const char* value)
{
    if (ToggleKeyIs(key, "TriggerTarget")) {
        // The key is accepted and its value discarded, so the base class does not see it.
        triggerTarget = 0; // targets are not looked up in the client
        return true;
    }
    if (ToggleKeyIs(key, "TriggerCondition")) {
        triggerCondition = value ? std::atoi(value) : 0;
        return true;
    }
    return CBaseToggle::SetKeyValue(key, value);
}

bool CBaseMonster::GetKeyValue(const char* key, char* out)
{
    if (ToggleKeyIs(key, "TriggerTarget") && out) {
        out[0] = '\0';
        return true;
    }
    if (ToggleKeyIs(key, "TriggerCondition") && out) {
        std::snprintf(out, 64, "%d", static_cast<int>(triggerCondition));
        return true;
    }
    return CBaseToggle::GetKeyValue(key, out);
}

LONG CBaseMonster::GoProne()
{
    if (entity->entityFlags & kOnGround) entity->entityFlags &= ~kOnGround;
    // Only the ideal state is set here; the current state is not touched.
    idealCreatureState = 5;
    return 1;
}

Vec3 CBaseMonster::GetEyePoint() const
{
    return {entity->origin.x + entity->viewOffset.x, entity->origin.y + entity->viewOffset.y,
            entity->origin.z + entity->viewOffset.z};
}

Vec3 CBaseMonster::GetAimPoint() const
{
    const Vec3 eye = GetEyePoint(), centre = GetBoundsCentre();
    // The point lies a quarter of the way from the centre to the eye: eye height 64 and centre
    // height 32 give 16 + 24 = 40.
    return {eye.x * 0.25f + centre.x * 0.75f, eye.y * 0.25f + centre.y * 0.75f, eye.z * 0.25f + centre.z * 0.75f};
}

void CBaseMonster::ChangeActivity(LONG newActivity)
{
    const int sequence = PickSequenceForActivity(newActivity);
    if (sequence < 0) {
        // No sequence fits the activity: sequence 0 is used without a restart, yet the activity is
        // still recorded below.
        entity->sequence = 0;
    } else {
        if (sequence != entity->sequence || !(SequenceFlagBits() & 1)) {
            // Passing between idle and walking keeps the current frame, so the animation does not
            // jump. This reads the old activity, which is why activity is assigned at the end.
            const bool idleOrWalk = (activity == ACT_IDLE || activity == ACT_WALK_GX) &&
                                    (newActivity == ACT_IDLE || newActivity == ACT_WALK_GX);
            if (!idleOrWalk) entity->frame = 0;
        }
        entity->sequence = sequence;
        RestartSequence();
        AdjustYawSpeed();
    }
    activity = newActivity;
    // Both are set together, so no change of activity is left pending.
    idealActivity = newActivity;
}

// Sets a sequence directly and leaves activity and idealActivity as they were. Unlike
// ChangeActivity it makes no exception for idle and walking.
void CBaseMonster::ChangeSequenceByName(const char* sequenceName)
{
    const int sequence = FindSequenceByName(sequenceName);
    if (sequence < 0) {
        entity->sequence = 0;
        return;
    }
    // The frame is kept when the same sequence is asked for again and flag bit 1 is set. The
    // comparison must precede the assignment, or a change would go unnoticed.
    if (sequence != entity->sequence || !(SequenceFlagBits() & 1)) entity->frame = 0;
    entity->sequence = sequence;
    RestartSequence();
    AdjustYawSpeed();
}
