// What happens to a creature that takes damage or health, dies, lies as a corpse,
// fades out or bursts apart.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "creatures/Creatures.h"
#include "creatures/SoundList.h"

namespace {

// A corpse fades in steps of this many seconds. FadeThink sets the amount lost at each step.
constexpr float kFadeInterval = 0.1f;
// These masks are tested against the damage kinds. kAlwaysGib and kNeverGib turn into gib modes 2
// and 1 in ApplyDamage. One bit shared with kCorpseDamage is enough for a blow to count against a
// corpse.
constexpr DWORD kNeverGib = 0x1000, kAlwaysGib = 0x2000, kCorpseDamage = 0x2e1;

void EmptySoundHook(CYBaseObject* creature, const char* text) { EntityNullHook(creature, text, 1.0f, 1.0f, 0, 100); }

} // namespace

LONG CBaseMonster::AddHealth(float amount, DWORD kinds)
{
    CYEntityRecord& r = *entity;
    if (r.takeDamage == 0) return 0;
    // The healed kinds are cleared before the health check, so a creature already at full health
    // still loses them. Only the low 14 bits can be cleared this way.
    damageKindBits &= ~(kinds & 0x3fff);
    if (r.health >= r.maxHealth) return 0;
    r.health = std::min(r.health + amount, r.maxHealth);
    return 1;
}

// Returns 1 when the target is still there to be hit: a living creature left with health, or a
// corpse that did not burst. Immunity, a script's hold and a death all give 0.
LONG CBaseMonster::ApplyDamage(CYBaseObject*, CYBaseObject* attacker, float amount, DWORD kinds)
{
    CYEntityRecord& r = *entity;
    if (r.takeDamage == 0) return 0;
    if (!IsAlive()) return DamageCorpse(attacker, amount, kinds);
    if (r.deadFlag == 0) SoundPain();
    damageKindBits |= kinds;
    if (IsPlayerObject()) {
        // The player's damage is summed before the 0x40 flag is tested, so damageTaken grows even
        // when the flag keeps health as it is.
        damageTaken += amount;
        if (r.entityFlags & 0x40) return 0;
    }
    r.health -= amount;
    if (creatureState == STATE_SCRIPT) {
        // A creature held by a script never dies of damage; the script hears of it.
        conditionBits |= COND_LIGHT_DAMAGE;
        return 0;
    }
    if (r.health > 0) return 1;
    // The always bit is tested first, so kinds 0x3000 give mode 2. With neither bit set, mode 0
    // leaves the choice to the health that remains.
    OnKilled(attacker, (kinds & kAlwaysGib) ? 2 : (kinds & kNeverGib) ? 1 : 0);
    return 0;
}

LONG CBaseMonster::DamageCorpse(CYBaseObject* attacker, float amount, DWORD kinds)
{
    CYEntityRecord& r = *entity;
    if (!(kinds & kCorpseDamage)) return 1;
    // A corpse loses a tenth of a blow smaller than its health: 50 health hit for 20 becomes 48. A
    // blow of 50 or more bursts it at once.
    if (r.health > amount) {
        r.health -= amount * 0.1f;
        return 1;
    }
    r.health = -50;
    OnKilled(attacker, 2);
    return 0;
}

void CBaseMonster::OnKilled(CYBaseObject*, LONG gibMode)
{
    CYEntityRecord& r = *entity;
    // Death is handled once. A later call, such as the one from DamageCorpse, can only burst the
    // body, and the owner is not told again.
    if (memoryBits & MEMORY_KILLED) {
        if (ShouldGib(gibMode)) GibOrCorpse();
        return;
    }
    memoryBits |= MEMORY_KILLED;
    EmptySoundHook(this, "");
    idealCreatureState = STATE_DEAD;
    conditionBits |= COND_LIGHT_DAMAGE;
    if (ownerObject)
        if (CBaseMonster* owner = AsCreature(ownerObject)) owner->OnOwnedCreatureKilled(r);
    if (ShouldGib(gibMode)) {
        GibOrCorpse();
        return;
    }
    // The body becomes a corpse right away here. BecomeCorpse gives it new health, so it must come
    // after ShouldGib has read the health left by the blow.
    if (r.entityFlags & 0x20) {
        notifyCallback = nullptr;
        BecomeCorpse();
    }
    // Mode 0 has already burst anything below -30, so health this low gets here through mode 1,
    // the kill that must not gib.
    if (r.health < -99) r.health = 0;
    idealCreatureState = STATE_DEAD;
}

bool CBaseMonster::ShouldGib(LONG gibMode) const
{
    // Mode 0 bursts the body only below -30; exactly -30 leaves it whole. Mode 1 falls through to
    // false.
    if (gibMode == 0) return entity->health < -30;
    return gibMode == 2;
}

bool CBaseMonster::UsesFleshGibs() const
{
    const LONG k = GetTypeCode();
    return k == 1 || k == 69 || k == 70 || k == 77;
}

bool CBaseMonster::UsesAlienGibs() const
{
    const LONG k = GetTypeCode();
    return k >= 71 && k <= 76;
}

void CBaseMonster::GibOrCorpse()
{
    CYEntityRecord& r = *entity;
    const bool gibs = UsesFleshGibs() || UsesAlienGibs();
    // From here on ApplyDamage and AddHealth both turn away at their first check.
    r.takeDamage = 0;
    r.solid = 0;
    if (gibs) {
        // These types keep the fade that FadeAway starts. The removal at the end is skipped for
        // them, since it would replace FadeThink as the think callback.
        FadeAway();
    } else {
        // This replaces the effects instead of adding to them. When FadeAway follows, it adds
        // 0x20, which gives 160.
        r.effects = 128;
        BurstIntoGibs();
    }
    r.deadFlag = 2;
    CheckTriggerCondition();
    if (r.health < -99) r.health = 0;
    // The removal waits for the next think pass: whoever dealt the damage may still
    // hold the creature.
    if (CorpseFades() && !gibs) ScheduleRemoval(0);
}

void CBaseMonster::BurstIntoGibs()
{
    EmptySoundHook(this, "common/bodysplat.wav");
    if (IsPlayerObject()) return;
    if (UsesFleshGibs() || UsesAlienGibs()) ScheduleRemoval(0);
    else FadeAway();
}

LONG CBaseMonster::FlinchActivity()
{
    // Hit groups without a case, 2 among them, keep the small flinch, as does a group whose
    // activity the creature lacks.
    LONG chosen = ACT_SMALL_FLINCH;
    switch (lastHitGroup) {
    case 1: chosen = ACT_FLINCH_HEAD; break;
    case 3: chosen = ACT_FLINCH_STOMACH; break;
    case 4: chosen = ACT_FLINCH_LEFTARM; break;
    case 5: chosen = ACT_FLINCH_RIGHTARM; break;
    case 6: chosen = ACT_FLINCH_LEFTLEG; break;
    case 7: chosen = ACT_FLINCH_RIGHTLEG; break;
    default: break;
    }
    return HasActivity(chosen) ? chosen : ACT_SMALL_FLINCH;
}

LONG CBaseMonster::ChooseDeathActivity()
{
    // Once dying has begun the activity stays as chosen, so a repeated call cannot switch the
    // animation.
    if (entity->deadFlag != 0) return idealActivity;
    // The attack direction is reversed before it is compared with the facing. A dot product above
    // 0.3 falls forward, one of -0.3 or less falls backward, and the band between takes the simple
    // death.
    const Vector attack = Vector{} - AttackDirection();
    const Vector forward = Forward();
    const float dot = attack.x * forward.x + attack.y * forward.y + attack.z * forward.z;
    auto byDirection = [dot]() -> LONG {
        return dot > 0.3f ? ACT_DIEFORWARD : dot <= -0.3f ? ACT_DIEBACKWARD : ACT_DIESIMPLE;
    };
    LONG chosen = lastHitGroup == 1 ? ACT_DIE_HEADSHOT : lastHitGroup == 3 ? ACT_DIE_GUTSHOT : byDirection();
    if (!HasActivity(chosen)) {
        if (lastHitGroup == 1 || lastHitGroup == 3) {
            // The direction rule takes over, except in the sideways band.
            const LONG direction = byDirection();
            if (direction != ACT_DIESIMPLE) chosen = direction;
        } else {
            chosen = ACT_DIESIMPLE;
        }
    }
    if (!HasActivity(chosen)) chosen = ACT_DIESIMPLE;
    if (chosen == ACT_DIEFORWARD || chosen == ACT_DIEBACKWARD) {
        const Vec3 centre = GetBoundsCentre();
        // A directed fall needs 64 units free from the centre of the body, ahead or behind.
        // Anything met on the way turns it into the simple death.
        const Vector f = forward * (chosen == ACT_DIEFORWARD ? 64.0f : -64.0f);
        TraceQuery trace;
        InitTraceResult(trace);
        y_null_hook2(centre, {centre.x + f.x, centre.y + f.y, centre.z + f.z}, 0, 1, this, trace);
        if (trace.hitObject || trace.nearest < 1.0f) chosen = ACT_DIESIMPLE;
    }
    return chosen;
}

void CBaseMonster::RunDying()
{
    if (!sequenceFinished) return;
    CYEntityRecord& r = *entity;
    r.deadFlag = 2;
    // This must come before StartFade, which installs FadeThink; clearing the callback afterwards
    // would stop the fade.
    thinkCallback = nullptr;
    r.frameRate = 0;
    // A flat body keeps its footprint in a box one unit high; otherwise the box shrinks to 8 by 8
    // by 1.
    if (CorpseIsFlat()) SetEntityBounds(r, r.mins, {r.maxs.x, r.maxs.y, r.mins.z + 1});
    else SetEntityBounds(r, {-4, -4, 0}, {4, 4, 1});
    if (CorpseFades()) StartFade();
    else SoundListInsert(8, Origin(), 384, 30.0f);
}

bool CBaseMonster::CorpseIsFlat()
{
    // Four traces down from the corners of the box: the body lies flat when none of
    // them falls more than its height further than the others.
    const CYEntityRecord& r = *entity;
    const float hx = r.size.x * 0.5f, hy = r.size.y * 0.5f;
    const Vec3 o = r.origin;
    float shortest = 1e9f, longest = -1e9f;
    for (const float sx : {-hx, hx})
        for (const float sy : {-hy, hy}) {
            TraceQuery trace;
            const Vec3 start{o.x + sx, o.y + sy, o.z + r.size.z};
            TraceSegment(start, {start.x, start.y, o.z - r.size.z}, 1, this, trace);
            // nearest is a fraction of the whole trace, which is two heights long. With a height
            // of 72, a fraction of 0.5 counts as 72, and a trace that meets nothing counts as 144.
            const float length = trace.nearest >= 1.0f ? 2 * r.size.z : trace.nearest * 2 * r.size.z;
            shortest = std::min(shortest, length);
            longest = std::max(longest, length);
        }
    return longest - shortest <= r.size.z;
}

void CBaseMonster::BecomeCorpse()
{
    CYEntityRecord& r = *entity;
    r.takeDamage = 1;
    // Half the old maximum is taken before the maximum drops to 5: 100 gives 50 health. For a dead
    // creature BleedAlongTrace then spends that maximum, one for each call.
    r.health = r.maxHealth * 0.5f;
    r.maxHealth = 5;
    r.moveType = 6;
}

void CBaseMonster::InitCorpse()
{
    CYEntityRecord& r = *entity;
    RestartSequence();
    r.solid = 2;
    r.moveType = 6;
    r.frame = 0;
    r.frameRate = 0;
    // BecomeCorpse halves maxHealth, so the present health is copied there first: 60 becomes 30.
    r.maxHealth = r.health;
    r.deadFlag = 2;
    SetEntityBounds(r, {}, {});
    SetEntityOrigin(r, r.origin);
    BecomeCorpse();
    thinkCallback = CreatureThink(&CBaseMonster::CorpseThink);
    nextThinkTime = GetGameTime() + 0.5f;
}

void CBaseMonster::CorpseThink()
{
    CYEntityRecord& r = *entity;
    // The bounds stay empty until the body is on the ground, looked at every 0.1 seconds. Only
    // then is the box fitted and the thinking ended.
    if (!(r.entityFlags & kOnGround)) {
        nextThinkTime = GetGameTime() + 0.1f;
        return;
    }
    thinkCallback = nullptr;
    FitBoundsToSequence();
    SetEntityOrigin(r, r.origin);
}

void CBaseMonster::FadeAway()
{
    CYEntityRecord& r = *entity;
    r.velocity = {};
    r.avelocity = {};
    r.moveType = 0;
    r.animTime = GetGameTime();
    r.effects |= 0x20;
    StartFade();
}

void CBaseMonster::StartFade()
{
    // A creature drawn in mode 0 starts from full opacity. One in another mode fades on from the
    // amount it already has.
    if (renderMode == 0) {
        renderMode = 2;
        renderAmount = 255;
    }
    entity->solid = 0;
    entity->avelocity = {};
    thinkCallback = CreatureThink(&CBaseMonster::FadeThink);
    nextThinkTime = GetGameTime() + kFadeInterval;
}

void CBaseMonster::FadeThink()
{
    // From 255, 36 steps of 7 leave 3, and the next call sets 0. The fade thus takes about 3.7
    // seconds, with removal 0.2 seconds later.
    if (renderAmount > 7) {
        renderAmount -= 7;
        nextThinkTime = GetGameTime() + kFadeInterval;
        return;
    }
    renderAmount = 0;
    ScheduleRemoval(0.2f);
}

void CBaseMonster::ScheduleRemoval(float removalDelay)
{
    // There is one think callback, so scheduling a removal ends a fade or other think in progress.
    thinkCallback = CreatureThink(&CBaseMonster::RemoveSelfThink);
    nextThinkTime = GetGameTime() + removalDelay;
}

void CBaseMonster::RemoveSelfThink()
{
    if (entity->health > 0) entity->health = 0;
    // The object is gone after this call.
    RemoveEntity(this);
}

// A static member: one value serves all creatures, and each write replaces what an earlier attack
// left.
Vector CBaseMonster::attackDirection;

// The name passed in is not used; each gib is a clone of the same template. Callers must be ready
// for null, which comes back when the clone fails or throws.
CYItemObject* MakeGib(const char*)
{
    CYItemObject* gib = nullptr;
    try {
        gib = CloneItemById(kGibTemplate);
    } catch (const CYException& e) {
        // Missing item data must not end a creature's think: no gib.
        std::fprintf(stderr, "gib: %s\n", e.what());
        return nullptr;
    }
    if (!gib) return nullptr;
    CYEntityRecord& r = *gib->entity;
    r.moveType = 10;
    r.solid = 3;
    r.className = InternEntityString("gib");
    SetEntityBounds(r, {}, {});
    if (CBaseMonster* creature = AsCreature(gib)) {
        creature->renderAmount = 255;
        creature->renderMode = 0;
        creature->renderFx = 0;
    }
    return gib;
}
