// What a creature with a brain sees and hears, whom it takes as its enemy and
// remembers, and which attacks its enemy's place allows.
#include <cmath>

#include "BrainMaths.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "creatures/Creatures.h"
#include "creatures/SoundList.h"

namespace {

using namespace brainmaths;

// Starting best distance for ClosestHeard and PickVisibleEnemy. In ClosestHeard it is also a hard
// limit, since an entry must be strictly nearer than this to be taken.
constexpr float kFarAway = 8192.0f;

Vector OriginOf(CYBaseObject& o) { return o.entity ? ToVector(o.entity->origin) : Vector{}; }

} // namespace

// A creature supplies its own eye point. Anything else uses its graphic position plus the view
// offset, and an object with no entity record yields the zero vector.
Vector EyePointOf(CYBaseObject& object)
{
    if (CBaseMonster* c = AsCreature(&object)) {
        const Vec3 e = c->GetEyePoint();
        return {e.x, e.y, e.z};
    }
    if (!object.entity) return {};
    const Vec3 p = GraphicPosition(object), v = object.entity->viewOffset;
    return {p.x + v.x, p.y + v.y, p.z + v.z};
}

// Traces eye to eye. The line counts as clear when nothing is hit, when the hit is the object
// itself, or when the trace runs its full length. Facing is not tested here, so callers that care
// pair this with IsObjectInSight.
bool CanSeeObject(CYBaseObject& viewer, CYBaseObject& object)
{
    const Vector from = EyePointOf(viewer), to = EyePointOf(object);
    TraceQuery trace;
    TraceSegment({from.x, from.y, from.z}, {to.x, to.y, to.z}, 1, &viewer, trace);
    return trace.hitObject == nullptr || trace.hitObject == &object || trace.nearest >= 1.0f;
}

// Non-creatures report no flags, so a flag test on them simply fails.
DWORD SpawnFlagsOf(CYBaseObject& object)
{
    CBaseMonster* c = AsCreature(&object);
    return c ? c->spawnFlags : 0;
}

// Rows match either way round, so two objects have the same attitude towards each other. The first
// matching row wins, which makes the order of kAttitudes matter. No match gives 0, which
// SurveyCreatures skips.
LONG CBaseMonster::AttitudeTowards(CYBaseObject* other)
{
    if (!other) return 0;
    for (const AttitudeRow& row : kAttitudes)
        if ((IsKindOf(row.kindA) && other->IsKindOf(row.kindB)) || (IsKindOf(row.kindB) && other->IsKindOf(row.kindA)))
            return row.attitude;
    return 0;
}

// Only direction counts here, not distance or obstacles. A larger viewConeCosine narrows the view:
// with unit vectors, 0.5 accepts less than 60 degrees to either side.
bool CBaseMonster::IsPointInSight(const Vector& point)
{
    const Vector direction = Flat(Origin(), point);
    return Dot(direction, Forward()) > viewConeCosine;
}

bool CBaseMonster::IsObjectInSight(CYBaseObject* object) { return object && IsPointInSight(OriginOf(*object)); }

// Rebuilds the seen list and the sight conditions from nothing. UpdateEnemyMemory and
// UpdateEnemyState read both, so the survey has to come before them in a think.
void CBaseMonster::SurveyCreatures(float range)
{
    seenCount = 0;
    conditionBits &=
        ~(COND_SEE_HATE | COND_SEE_MINUS | COND_SEE_DISLIKE | COND_SEE_ENEMY | COND_SEE_PLAYER | COND_SEE_FEAR);
    // Tested after the clearing, so a creature with this flag ends up with an empty list and no
    // stale sight conditions. The same flag on another creature hides it from the loop below.
    if (spawnFlags & 0x10) return;
    CYBaseObject* found[kMaxSeen] = {};
    // The search is a box, not a sphere, and no distance test follows: a range of 2048 reaches
    // about 3547 units at the corners.
    const Vec3& o = entity->origin;
    const int count = y_find_entities_in_box(found, kMaxSeen, {o.x - range, o.y - range, o.z - range},
                                             {o.x + range, o.y + range, o.z + range});
    DWORD collected = 0;
    for (int i = 0; i < count; ++i) {
        CYBaseObject* other = found[i];
        if (other == this || !other || !other->entity) continue;
        if (SpawnFlagsOf(*other) & 0x10) continue;
        const LONG attitude = AttitudeTowards(other);
        // The trace in CanSeeObject comes last, so it is spent only on objects that pass the
        // cheaper tests.
        if (attitude == 0 || !IsObjectInSight(other) || (other->entity->entityFlags & 0x80) ||
            !CanSeeObject(*this, *other))
            continue;
        if (other->IsPlayerObject()) {
            // With spawn flag 1 the creature ignores the player until the player has it in view.
            // The flag is then cleared, so later surveys skip this test.
            if (spawnFlags & 1) {
                CBaseMonster* looker = AsCreature(other);
                if (!looker || !looker->IsObjectInSight(this)) continue;
                spawnFlags &= ~1u;
            }
            collected |= COND_SEE_PLAYER;
        }
        // The latest found heads the list.
        for (int k = seenCount; k > 0; --k) seen[k] = seen[k - 1];
        seen[0] = other;
        ++seenCount;
        if (other == enemy) collected |= COND_SEE_ENEMY;
        switch (attitude) {
        case -1: collected |= COND_SEE_MINUS; break;
        case 1: collected |= COND_SEE_DISLIKE; break;
        case 2: collected |= COND_SEE_HATE; break;
        case 3: collected |= COND_SEE_FEAR; break;
        default: break;
        }
    }
    conditionBits |= collected;
}

// Chains the sounds and smells this creature perceives through nextHeard, starting at
// heardSoundHead. The links live in the shared sound records, so another creature's scan can
// overwrite them; use the chain within the same think.
void CBaseMonster::HearingScan()
{
    heardSoundHead = -1;
    heardSoundKinds = 0;
    conditionBits &= ~(COND_SMELL_FOOD | COND_HEAR_SOUND | COND_SMELL);
    DWORD listened = HeardSoundKinds();
    // A running schedule can only narrow what is listened for; without one, every kind from
    // HeardSoundKinds counts.
    if (schedule) listened &= schedule->soundMask;
    const Vector ear = EyePointOf(*this);
    int guard = 0;
    // The guard bounds the walk by the number of records, so a looped list cannot hang the think.
    for (LONG i = SoundListActiveHead(); i >= 0 && guard < CSoundList::kRecords; ++guard) {
        SoundRecord* r = SoundListRecord(i);
        if (!r) break;
        const LONG next = r->next;
        // Volume works as a radius: at a scale of 1, a volume of 500 is heard at 500 units but not
        // at 501.
        if ((static_cast<DWORD>(r->kind) & listened) &&
            static_cast<float>(r->volume) * HearingScale() >= Distance(r->origin, ear)) {
            r->nextHeard = heardSoundHead;
            heardSoundHead = i;
            // A hearable sound raises only the hearing condition. Other kinds count as smells, and
            // those with a bit of 0x18 raise the food condition as well.
            if (IsHearableSound(*r)) conditionBits |= COND_HEAR_SOUND;
            else if (r->kind & 0x18) conditionBits |= COND_SMELL | COND_SMELL_FOOD;
            else conditionBits |= COND_SMELL;
            heardSoundKinds |= static_cast<DWORD>(r->kind);
        }
        i = next;
    }
}

namespace {
// The heard entry nearest to `from` among those the test takes, nearer than 8192.
template <class Take>
LONG ClosestHeard(LONG head, const Vector& from, Take take)
{
    // Follows nextHeard, so it sees just what the last HearingScan chained. The comparison is
    // strict, so of two equally near entries the first in the chain wins; -1 means none qualified.
    LONG best = -1;
    float bestDistance = kFarAway;
    int guard = 0;
    for (LONG i = head; i >= 0 && guard < CSoundList::kRecords; ++guard) {
        const SoundRecord* r = SoundListRecord(i);
        if (!r) break;
        const float d = Distance(r->origin, from);
        if (take(*r) && d < bestDistance) {
            bestDistance = d;
            best = i;
        }
        i = r->nextHeard;
    }
    return best;
}
} // namespace

// Measured from the eyes, as in HearingScan, whereas ClosestScent measures from the origin.
LONG CBaseMonster::ClosestHeardSound()
{
    return ClosestHeard(heardSoundHead, EyePointOf(*this), [](const SoundRecord& r) { return IsHearableSound(r); });
}

LONG CBaseMonster::ClosestScent()
{
    return ClosestHeard(heardSoundHead, Origin(), [](const SoundRecord& r) { return IsSmell(r); });
}

// How far inside a sound's radius the creature stands: volume 500 at 300 units gives 200, and a
// negative result means outside. HearingScale is not applied, and a missing record gives 0, the
// same as standing exactly on the edge.
float CBaseMonster::SoundMargin(LONG sound) const
{
    const SoundRecord* r = SoundListRecord(sound);
    return r ? static_cast<float>(r->volume) - Distance(r->origin, Origin()) : 0.0f;
}

// Refreshes the conditions that concern the enemy and returns whether enemyLastSeenAt was updated.
// It relies on COND_SEE_ENEMY from the survey.
bool CBaseMonster::UpdateEnemyState(CYBaseObject* currentEnemy)
{
    if (!currentEnemy || !currentEnemy->entity) return false;
    conditionBits &= ~COND_ENEMY_FACING_ME;
    if (!CanSeeObject(*this, *currentEnemy)) conditionBits |= COND_ENEMY_OCCLUDED;
    else conditionBits &= ~COND_ENEMY_OCCLUDED;
    // A dead enemy ends the update here, before range, attacks and route are looked at.
    if (!currentEnemy->IsAlive()) {
        conditionBits &= ~(COND_SEE_ENEMY | COND_ENEMY_OCCLUDED);
        conditionBits |= COND_ENEMY_DEAD;
        return false;
    }
    const Vector enemyOrigin = OriginOf(*currentEnemy);
    const float halfHeight = currentEnemy->entity->size.z * 0.5f;
    const Vector raised = enemyOrigin + Vector(0, 0, halfHeight), lowered = enemyOrigin - Vector(0, 0, halfHeight);
    float d = Distance(Origin(), raised);
    const float toOrigin = Distance(Origin(), enemyOrigin);
    // Takes the nearest of three heights on the enemy. With the creature at height 0 and an enemy
    // 60 units away, its origin at 36 and half height 36, the distances are about 94, 70 and 60.
    // The result, 60, is within near attack range where the origin alone would not be.
    if (toOrigin <= d) d = std::fmin(toOrigin, Distance(Origin(), lowered));
    bool updated = false;
    if (conditionBits & COND_SEE_ENEMY) {
        enemyLastSeenAt = enemyOrigin;
        if (CBaseMonster* other = AsCreature(currentEnemy)) {
            if (other->IsObjectInSight(this)) conditionBits |= COND_ENEMY_FACING_ME;
            else conditionBits &= ~COND_ENEMY_FACING_ME;
        }
        const Vec3& v = currentEnemy->entity->velocity;
        // The random factor is zero or negative, so subtracting moves the point forward along the
        // velocity by up to 0.05 seconds of travel: at speed 200, at most 10 units.
        enemyLastSeenAt = enemyLastSeenAt - Vector(v.x, v.y, v.z) * RandomFloat(-0.05f, 0);
        updated = true;
    } else if (!(conditionBits & COND_ENEMY_OCCLUDED) && d <= 256.0f) {
        // An enemy within 256 units that is not occluded is located even outside the view cone,
        // but without the lead added above.
        enemyLastSeenAt = enemyOrigin;
        updated = true;
    }
    if (d >= tooFarDistance) conditionBits |= COND_ENEMY_TOOFAR;
    else conditionBits &= ~COND_ENEMY_TOOFAR;
    // When checks are not allowed, the attack conditions keep their previous values.
    if (AttackChecksAllowed()) CheckAttacks(currentEnemy, d);
    if (moveGoalKind == ROUTE_ENEMY) {
        for (LONG i = routeIndex; i >= 0 && i < 8; ++i) {
            // Only the waypoint that is both enemy and goal is compared. Once the enemy's last
            // seen place is more than 80 units from it, the route is rebuilt, and the loop stops
            // because the waypoints it was reading may have changed.
            if ((route[i].kind & (ROUTE_ENEMY | ROUTE_GOAL)) == (ROUTE_ENEMY | ROUTE_GOAL) &&
                Distance(route[i].position, enemyLastSeenAt) > 80.0f) {
                RebuildRoute();
                break;
            }
        }
    }
    return updated;
}

// Clears all four attack conditions, then asks the matching check for each capability the creature
// has. StartCreature adds those capabilities from the model's activities.
void CBaseMonster::CheckAttacks(CYBaseObject* victim, float range)
{
    const float dot = Dot(Flat(Origin(), OriginOf(*victim)), Forward());
    conditionBits &= ~(COND_CAN_FAR_A | COND_CAN_NEAR_A | COND_CAN_FAR_B | COND_CAN_NEAR_B);
    if ((capabilityBits & CAP_FAR_A) && CanAttackFarA(dot, range)) conditionBits |= COND_CAN_FAR_A;
    if ((capabilityBits & CAP_FAR_B) && CanAttackFarB(dot, range)) conditionBits |= COND_CAN_FAR_B;
    if ((capabilityBits & CAP_NEAR_A) && CanAttackNearA(dot, range)) conditionBits |= COND_CAN_NEAR_A;
    if ((capabilityBits & CAP_NEAR_B) && CanAttackNearB(dot, range)) conditionBits |= COND_CAN_NEAR_B;
}

// Exactly 64 units belongs to the near attacks, so near and far never overlap. At 600 units only
// far attack A is possible. For unit vectors, 0.5 means within 60 degrees of straight ahead and
// 0.7 within about 45.
bool CBaseMonster::CanAttackFarA(float dot, float range) { return range > 64 && range <= 784 && dot >= 0.5f; }
bool CBaseMonster::CanAttackFarB(float dot, float range) { return range > 64 && range <= 512 && dot >= 0.5f; }
bool CBaseMonster::CanAttackNearA(float dot, float range)
{
    // Unlike near attack B, this one also needs the current enemy to be on the ground.
    return range <= 64 && dot >= 0.7f && enemy && enemy->entity && (enemy->entity->entityFlags & kOnGround);
}
bool CBaseMonster::CanAttackNearB(float dot, float range) { return range <= 64 && dot >= 0.7f; }

// A stronger attitude beats any distance, and distance decides only between equals: attitude 2 at
// 900 units wins over attitude 1 at 100. Attitudes of zero or below are never picked.
CYBaseObject* CBaseMonster::PickVisibleEnemy()
{
    CYBaseObject* best = nullptr;
    LONG bestAttitude = 0;
    float bestDistance = kFarAway;
    for (int i = 0; i < seenCount; ++i) {
        CYBaseObject* o = seen[i];
        if (!o || !o->IsAlive()) continue;
        const LONG attitude = AttitudeTowards(o);
        if (attitude <= 0 || attitude < bestAttitude) continue;
        const float d = Distance(Origin(), OriginOf(*o));
        if (attitude > bestAttitude || d <= bestDistance) {
            best = o;
            bestAttitude = attitude;
            bestDistance = d;
        }
    }
    return best;
}

bool CBaseMonster::UpdateEnemyMemory()
{
    if (conditionBits & (COND_SEE_HATE | COND_SEE_DISLIKE | COND_SEE_FEAR)) {
        CYBaseObject* picked = PickVisibleEnemy();
        // The enemy changes only if the running schedule can be interrupted by a new one;
        // otherwise the present enemy is kept.
        if (picked && picked != enemy && schedule && (schedule->interruptMask & COND_NEW_ENEMY)) {
            // Must come before the assignment, while enemy and enemyLastSeenAt still describe the
            // old enemy.
            RememberEnemy(enemy, enemyLastSeenAt);
            enemy = picked;
            conditionBits |= COND_NEW_ENEMY;
            enemyLastSeenAt = OriginOf(*picked);
            CBaseMonster* pickedCreature = AsCreature(picked);
            CYBaseObject* owner = pickedCreature ? pickedCreature->ownerObject : nullptr;
            CBaseMonster* ownerCreature = owner ? AsCreature(owner) : nullptr;
            // The owner of the picked creature is remembered too, under the picked creature's
            // position rather than its own.
            if (ownerCreature && (owner->entity->entityFlags & 0x20) && AttitudeTowards(owner) != 0)
                RememberEnemy(owner, enemyLastSeenAt);
        }
    }
    // Without an enemy, memory is tried. A recalled enemy is taken even if the schedule does not
    // allow the interruption; only the condition is then left out.
    if (!enemy && RecallEnemy() && schedule && (schedule->interruptMask & COND_NEW_ENEMY))
        conditionBits |= COND_NEW_ENEMY;
    return enemy != nullptr;
}

// Fills the first free slot of four. An object already remembered keeps its stored position, and
// when all slots are taken the new one is dropped.
void CBaseMonster::RememberEnemy(CYBaseObject* object, const Vector& position)
{
    if (!object) return;
    for (int i = 0; i < 4; ++i) {
        if (oldEnemies[i] == object) return;
        if (!oldEnemies[i]) {
            oldEnemies[i] = object;
            oldEnemyPositions[i] = position;
            return;
        }
    }
}

// Searches from the last slot down. Dead entries met on the way are erased, which frees their
// slots, while the recalled one stays in memory.
bool CBaseMonster::RecallEnemy()
{
    for (int i = 3; i >= 0; --i) {
        if (!oldEnemies[i]) continue;
        if (oldEnemies[i]->IsAlive()) {
            enemy = oldEnemies[i];
            enemyLastSeenAt = oldEnemyPositions[i];
            return true;
        }
        oldEnemies[i] = nullptr;
    }
    return false;
}
