// A creature's attacks on others: damage in a radius, shots, bleeding along a hit,
// the hull attack, the push of a blow, and the item a dead carrier drops. The world
// queries they stand on find nothing in the client (the sphere search, the hull
// trace, creation by class name), so most of them end early there.
#include <algorithm>
#include <cmath>

#include "BrainMaths.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "creatures/CarriedItems.h"
#include "creatures/Creatures.h"

namespace {

using namespace brainmaths;

// The objects a sphere search finds: none in the client.
int FindInSphere(CYBaseObject**, int, const Vector&, float) { return 0; }

} // namespace

float CBaseMonster::DamagePush(float damage) const
{
    const Vec3& s = entity->size;
    const float volume = s.x * s.y * s.z;
    if (volume <= 0) return 1000.0f; // a body without size is pushed the furthest
    return std::min(73728.0f / volume * damage * 5.0f, 1000.0f);
}

Vector CBaseMonster::AimDirection(const Vector& source)
{
    if (!enemy || !enemy->entity) return ToVector(GetGameContext()->forward);
    const Vec3 aim = enemy->GetAimPoint(), origin = enemy->entity->origin;
    return Normalised(enemyLastSeenAt - source) + Vector(aim.x - origin.x, aim.y - origin.y, aim.z - origin.z);
}

CYBaseObject* CBaseMonster::DropCarriedItem(const char* className, const Vector&, const Vector&)
{
    if (!className) return nullptr;
    // Creation by class name makes nothing in the client.
    return nullptr;
}

void CBaseMonster::DamageInRadius(const Vector& source, CYBaseObject* inflictor, CYBaseObject* attacker, float damage,
                                  float radius, LONG ignoredKind, DWORD kinds)
{
    const float falloff = radius != 0 ? damage / radius : 1.0f;
    if (!attacker) attacker = inflictor;
    CYBaseObject* found[64] = {};
    const int count = FindInSphere(found, 64, source, radius);
    for (int i = 0; i < count; ++i) {
        CYBaseObject* o = found[i];
        CBaseMonster* creature = o ? AsCreature(o) : nullptr;
        if (!creature || creature->entity->takeDamage == 0 || (ignoredKind && o->IsKindOf(ignoredKind))) continue;
        TraceQuery trace;
        const Vec3 aim = o->GetAimPoint();
        TraceSegment(ToVec3(source), aim, 1, inflictor, trace);
        if (trace.hitObject && trace.hitObject != o) continue;
        const float aimDistance = (ToVector(aim) - source).Length();
        const float amount = std::max(0.0f, damage - aimDistance * falloff);
        if (trace.hitObject == o) {
            // A direct hit goes through the object's reaction to hits, which gathers
            // nothing for a creature, and the accumulator.
            ApplyAccumulatedDamage(inflictor, attacker);
        } else {
            creature->ApplyDamage(inflictor, attacker, amount, kinds);
        }
    }
}

void CBaseMonster::ShootBullets(int count, const Vector& source, const Vector& direction, const Vector& spread,
                                float range, int, float, CYBaseObject* attacker)
{
    ClearAccumulatedDamage();
    Vec3 f, side, up;
    AnglesToAxes(entity->angles, f, side, up);
    for (int shot = 0; shot < count; ++shot) {
        float x = 0, y = 0;
        do {
            x = RandomFloat(-0.5f, 0.5f) + RandomFloat(-0.5f, 0.5f);
            y = RandomFloat(-0.5f, 0.5f) + RandomFloat(-0.5f, 0.5f);
        } while (x * x + y * y > 1);
        const Vector aim = direction + ToVector(side) * (x * spread.x) + ToVector(up) * (y * spread.y);
        TraceQuery trace;
        TraceSegment(ToVec3(source), ToVec3(source + aim * range), 1, this, trace);
        if (!trace.hitObject) continue;
        // The hit object's reaction (kinds 0x1002 below 17 damage, else 0x2002) gathers
        // nothing for the client's objects; the surface sound and decal hooks are empty.
        EntityNullHookC();
    }
    ApplyAccumulatedDamage(this, attacker ? attacker : this);
}

int CBaseMonster::BleedAlongTrace(int count, float spread, const TraceQuery& trace, const Vector& direction)
{
    if (!IsAlive() && entity->maxHealth <= 0) return 0;
    if (!IsAlive()) entity->maxHealth -= 1; // one blood decal spent
    int hits = 0;
    for (int i = 0; i < count; ++i) {
        const Vector d = direction + Vector(RandomFloat(-spread, spread), RandomFloat(-spread, spread),
                                            RandomFloat(-spread, spread));
        const Vector start = ToVector(trace.hitPoint);
        TraceQuery t;
        TraceSegment(ToVec3(start), ToVec3(start + d * 172.0f), 1, this, t);
        if (t.hitObject) ++hits; // the blood decal hook draws nothing
    }
    return hits;
}

CYBaseObject* CBaseMonster::HullAttack(float reach, float damage, DWORD kinds)
{
    const Vector forward = Forward();
    const Vec3 start{entity->origin.x, entity->origin.y, entity->origin.z + entity->size.z * 0.5f};
    TraceQuery trace;
    InitTraceResult(trace);
    y_null_hook2(start, {start.x + forward.x * reach, start.y + forward.y * reach, start.z}, 0, 1, this, trace);
    CBaseMonster* victim = trace.hitObject ? AsCreature(trace.hitObject) : nullptr;
    if (victim) victim->ApplyDamage(this, this, damage, kinds);
    return trace.hitObject;
}

Vector ClampGibVelocity(const Vector& velocity)
{
    const float speed = velocity.Length();
    return speed > 1500.0f ? velocity * (1500.0f / speed) : velocity;
}
