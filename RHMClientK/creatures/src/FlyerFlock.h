// What the flying flock creatures share whatever their kind: the flyer's record,
// the flock chain (a leader and a next member on every creature), keeping apart
// from flock mates, falling to the ground when killed, and the animation rate that
// follows changes of speed. Each kind keeps its own steering and its own numbers.
#pragma once

#include <cmath>
#include <cstring>

#include "app/GameContext.h"
#include "creatures/Creatures.h"

namespace flyer {

inline constexpr float kStepInterval = 0.1f;

// Alive, solid, flying, not damageable, health 1, a wide view cone, a small box.
template <class Flyer>
void InitRecord(Flyer& f)
{
    CYEntityRecord& r = *f.entity;
    r.deadFlag = 0;
    r.className = InternEntityString("monster_flyer");
    r.solid = 3;
    r.moveType = 5;
    r.takeDamage = 0;
    r.health = 1.0f;
    f.avoiding = 0;
    f.viewConeCosine = 0.2f;
    SetEntityBounds(r, {-5, -5, 0}, {5, 5, 2});
}

// ---- the flock chain, walked from the leader along the next members ----

template <class Flyer>
void ClearLinks(Flyer& f)
{
    f.leader = f.nextMember = nullptr;
}

// On the leader: the member goes in right behind it.
template <class Flyer>
void AddMember(Flyer& leader, Flyer* member)
{
    if (!member) return;
    member->nextMember = leader.nextMember;
    leader.nextMember = member;
    member->leader = &leader;
}

template <class Flyer>
int CountMembers(const Flyer& f)
{
    int n = 0;
    for (const Flyer* m = f.leader; m; m = m->nextMember) ++n;
    return n;
}

template <class Flyer>
void Disband(Flyer& f)
{
    for (Flyer* m = f.leader; m;) {
        Flyer* next = m->nextMember;
        ClearLinks(*m);
        m = next;
    }
}

// On the leader. A flock of fewer than three is disbanded; a leader that leaves
// hands the rest, and where the enemy was last seen, to the next member; any other
// member is taken out of the chain.
template <class Flyer>
void Leave(Flyer& leader, Flyer* who)
{
    if (!who) return;
    if (CountMembers(leader) < 3) {
        Disband(leader);
        return;
    }
    if (who == &leader) {
        Flyer* heir = leader.nextMember;
        for (Flyer* m = heir; m; m = m->nextMember) m->leader = heir;
        if (heir) heir->enemyLastSeenAt = leader.enemyLastSeenAt;
        ClearLinks(leader);
        return;
    }
    for (Flyer* m = &leader; m; m = m->nextMember)
        if (m->nextMember == who) {
            m->nextMember = who->nextMember;
            break;
        }
    ClearLinks(*who);
}

// Adds to the velocity a unit step away from every mate within 100 units (one
// upwards for a mate on the very same point).
template <class Flyer>
void AvoidMates(Flyer& f)
{
    CYEntityRecord& r = *f.entity;
    for (Flyer* mate = f.leader; mate; mate = mate->nextMember) {
        if (mate == &f) continue;
        const Vec3& at = mate->entity->origin;
        const Vec3 away{r.origin.x - at.x, r.origin.y - at.y, r.origin.z - at.z};
        const float d = Vec3Length(away);
        if (d > 100.0f) continue;
        if (d == 0) {
            r.velocity.z += 1;
            continue;
        }
        r.velocity = {r.velocity.x + away.x / d, r.velocity.y + away.y / d, r.velocity.z + away.z / d};
    }
}

// ---- dying ----

// The flock is alarmed for 15 s, the flyer leaves it and drops; `fall` runs from
// the next step on until it lies on the world.
template <class Flyer>
void Kill(Flyer& f, void (Flyer::*fall)())
{
    for (Flyer* m = f.leader; m; m = m->nextMember) m->alarmTime = GetGameTime() + 15.0f;
    if (f.leader) f.leader->LeaveFlock(&f);
    CYEntityRecord& r = *f.entity;
    r.deadFlag = 2;
    r.frameRate = 0;
    r.effects = 32;
    SetEntityBounds(r, {}, {});
    r.moveType = 6;
    f.thinkCallback = static_cast<CYBaseObject::ThinkFn>(fall);
    f.nextThinkTime = GetGameTime() + kStepInterval;
}

// A step of the fall: once on the ground it stops there when the ground is the
// world; on anything else it lifts off again and looks once more next step.
inline void FallStep(CYBaseObject& f)
{
    CYEntityRecord& r = *f.entity;
    if (!(r.entityFlags & kOnGround)) return;
    const char* ground =
        r.groundEntity && r.groundEntity->entity ? EntityString(r.groundEntity->entity->className) : nullptr;
    if (ground && std::strcmp(ground, "worldspawn") == 0) {
        r.velocity = {};
        f.thinkCallback = nullptr;
    } else {
        r.entityFlags &= ~kOnGround;
        f.nextThinkTime = GetGameTime() + kStepInterval;
    }
}

// ---- the wing beat ----

// The animation rate follows how fast the speed changes against its smoothed value,
// held between the kind's bounds; the smoothed value then moves a fifth of the way
// to the speed. Returns the rate, which the record also takes.
inline float FrameRateFromSpeed(CYEntityRecord& r, float& smoothedSpeed, float lowest, float highest)
{
    float rate = std::fabs((r.speed - smoothedSpeed) * 0.1f);
    if (rate < lowest) rate = lowest;
    if (rate > highest) rate = highest;
    r.frameRate = rate;
    smoothedSpeed = smoothedSpeed * 0.8f + r.speed * 0.2f;
    return rate;
}

} // namespace flyer
