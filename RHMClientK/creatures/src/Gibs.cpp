/*
 * Makes the pieces a dead creature breaks into and steers them until they fade or are removed. The
 * three makers all start from MakeGibPiece, then place a piece on the creature, take its blood
 * kind and throw it at a speed scaled by the creature's health. Ordinary pieces wait to come to
 * rest and then fade; sticky ones have no think callback at first and start their removal on
 * contact.
 */
#include "creatures/Gibs.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "creatures/SoundList.h"

namespace {

// A dead creature's pieces fly faster the more it was hurt.
Vector ScaledVelocity(const CBaseMonster& creature, const Vector& v)
{
    const float health = creature.entity->health;
    // Both limits are exclusive: health -20 gives 0.7, -50 already gives 2, and -200 gives 4. The
    // clamp comes after the scaling, so it bounds the final speed.
    const float k = health > -50 ? 0.7f : health > -200 ? 2.0f : 4.0f;
    return ClampGibVelocity({v.x * k, v.y * k, v.z * k});
}

void SetVelocity(CYEntityRecord& r, const Vector& v) { r.velocity = {v.x, v.y, v.z}; }

bool IsWorld(const CYBaseObject* other)
{
    return other && other->entity && std::strcmp(EntityString(other->entity->className), "worldspawn") == 0;
}

} // namespace

// Returns null when no piece can be made, which callers must check. The piece joins the creature's
// parent rather than the creature, so it is a sibling in the tree; without a parent it stays
// unattached.
CGib* MakeGibPiece(CYBaseObject* besides)
{
    CYItemObject* made = MakeGib("");
    if (!made) return nullptr;
    auto* gib = dynamic_cast<CGib*>(made);
    if (!gib) {
        std::fprintf(stderr, "gib: the gib template is no gib piece\n");
        delete made;
        return nullptr;
    }
    gib->lifeTime = 25.0f;
    gib->material = 9;
    gib->decalsLeft = 5;
    gib->thinkCallback = CreatureThink(&CGib::WaitLandThink);
    gib->nextThinkTime = GetGameTime() + 4.0f;
    if (besides && besides->parent) besides->parent->AttachChild(gib);
    return gib;
}

// First runs 4 seconds after creation, then every half second until the velocity is exactly zero.
// The fade begins lifeTime later, so with the default 25 not before 29 seconds. A piece with blood
// also leaves an entry in the sound list where it lies.
void CGib::WaitLandThink()
{
    const CYEntityRecord& r = *entity;
    if (r.velocity.x == 0 && r.velocity.y == 0 && r.velocity.z == 0) {
        thinkCallback = CreatureThink(&CBaseMonster::StartFade);
        nextThinkTime = GetGameTime() + lifeTime;
        if (gibBlood != -1) SoundListInsert(16, {r.origin.x, r.origin.y, r.origin.z}, 384, 25.0f);
        return;
    }
    nextThinkTime = GetGameTime() + 0.5f;
}

void CGib::Contact(CYBaseObject*)
{
    CYEntityRecord& r = *entity;
    if (r.entityFlags & kOnGround) {
        // Each contact on the ground keeps nine tenths of the speed, so 100 becomes 90, then 81.
        // The piece is laid flat, but its spin about y goes on.
        r.velocity = {r.velocity.x * 0.9f, r.velocity.y * 0.9f, r.velocity.z * 0.9f};
        r.angles.x = 0;
        r.angles.z = 0;
        r.avelocity.x = 0;
        r.avelocity.z = 0;
        return;
    }
    // In the air, a piece with blood traces from 8 above to 16 below itself, at most decalsLeft
    // times.
    if (decalsLeft > 0 && gibBlood != -1) {
        TraceQuery trace;
        TraceSegment({r.origin.x, r.origin.y, r.origin.z + 8}, {r.origin.x, r.origin.y, r.origin.z - 16}, 1, this,
                     trace);
        EntityNullHookH(); // the blood decal: no decals in the client
        --decalsLeft;
    }
    if (material != 9) (void)RandomInt(0, 2);
}

void CGib::StickyContact(CYBaseObject* other)
{
    // Scheduled before the test, so a piece that sticks to the world goes after 10 seconds;
    // touching anything else removes it at once.
    ScheduleRemoval(10.0f);
    if (!IsWorld(other)) {
        RemoveSelfThink(); // gone after this
        return;
    }
    CYEntityRecord& r = *entity;
    TraceQuery trace;
    // Must come before the velocity is cleared, since the end point lies 32 times the velocity
    // ahead.
    TraceSegment(r.origin,
                 {r.origin.x + r.velocity.x * 32, r.origin.y + r.velocity.y * 32, r.origin.z + r.velocity.z * 32}, 1,
                 this, trace);
    EntityNullHookH();
    r.angles = {};
    r.velocity = {};
    r.avelocity = {};
    r.moveType = 0;
}

std::vector<CGib*> MakeStickyGibs(CBaseMonster& creature, int count)
{
    std::vector<CGib*> made;
    const Vector from = CBaseMonster::AttackDirection();
    const CYEntityRecord& c = *creature.entity;
    for (int i = 0; i < count; ++i) {
        CGib* gib = MakeGibPiece(&creature);
        // Running out of pieces ends the loop early, so the result can be shorter than count.
        if (!gib) break;
        CYEntityRecord& r = *gib->entity;
        r.body = static_cast<LONG>(RandomInt(0, 2));
        SetEntityOrigin(
            r, {c.origin.x + RandomFloat(-3, 3), c.origin.y + RandomFloat(-3, 3), c.origin.z + RandomFloat(-3, 3)});
        // Flies against the attack direction with a little spread: for (1,0,0), x lies between
        // -1035 and -765 before scaling.
        const Vector v{(-from.x + RandomFloat(-0.15f, 0.15f)) * 900, (-from.y + RandomFloat(-0.15f, 0.15f)) * 900,
                       (-from.z + RandomFloat(-0.15f, 0.15f)) * 900};
        r.avelocity = {RandomFloat(250, 400), RandomFloat(250, 400), 0};
        r.moveType = 6;
        r.solid = 2;
        SetEntityBounds(r, {}, {});
        // Replaces the WaitLandThink set by MakeGibPiece; StickyContact schedules the removal
        // instead.
        gib->thinkCallback = nullptr;
        gib->sticky = true;
        gib->gibBlood = creature.GetBloodKind();
        SetVelocity(r, ScaledVelocity(creature, v));
        made.push_back(gib);
    }
    return made;
}

CGib* MakeHeadGib(CBaseMonster& creature)
{
    CGib* gib = MakeGibPiece(&creature);
    if (!gib) return nullptr;
    CYEntityRecord& r = *gib->entity;
    r.body = 0;
    const Vec3 eye = creature.GetEyePoint();
    SetEntityOrigin(r, {eye.x, eye.y, eye.z});
    Vector v;
    CYBaseObject* player = y_local_player_if_near(creature);
    // A draw of 0 to 5 throws the head at a nearby player's eyes, at 300 with 100 added upwards;
    // otherwise it pops up in a random direction.
    if (player && RandomInt(0, 100) < 6) {
        const Vector target = EyePointOf(*player);
        Vector d{target.x - eye.x, target.y - eye.y, target.z - eye.z};
        const float n = d.Length();
        // Coinciding eye points leave d at zero instead of dividing by zero, and the head then
        // goes straight up.
        if (n > 0) d = {d.x / n, d.y / n, d.z / n};
        v = {d.x * 300, d.y * 300, d.z * 300 + 100};
    } else {
        v = {RandomFloat(-100, 100), RandomFloat(-100, 100), RandomFloat(200, 300)};
    }
    r.avelocity = {RandomFloat(100, 200), RandomFloat(100, 300), 0};
    gib->gibBlood = creature.GetBloodKind();
    SetVelocity(r, ScaledVelocity(creature, v));
    return gib;
}

std::vector<CGib*> MakeRandomGibs(CBaseMonster& creature, int count, bool flesh)
{
    std::vector<CGib*> made;
    const Vector from = CBaseMonster::AttackDirection();
    const CYEntityRecord& c = *creature.entity;
    for (int i = 0; i < count; ++i) {
        CGib* gib = MakeGibPiece(&creature);
        if (!gib) break;
        CYEntityRecord& r = *gib->entity;
        // Flesh picks body 1 to 5, leaving out 0, which MakeHeadGib uses for the head; other
        // pieces pick 0 to 3.
        r.body = flesh ? static_cast<LONG>(RandomInt(1, 5)) : static_cast<LONG>(RandomInt(0, 3));
        // Scatters the pieces through the creature's whole box, raised by 1. Unlike sticky pieces,
        // they keep WaitLandThink and so fade after coming to rest.
        SetEntityOrigin(r, {RandomFloat(c.absMin.x, c.absMax.x), RandomFloat(c.absMin.y, c.absMax.y),
                            RandomFloat(c.absMin.z, c.absMax.z) + 1});
        const float speed = RandomFloat(300, 400);
        const Vector v{(-from.x + RandomFloat(-0.25f, 0.25f)) * speed, (-from.y + RandomFloat(-0.25f, 0.25f)) * speed,
                       (-from.z + RandomFloat(-0.25f, 0.25f)) * speed};
        r.avelocity = {RandomFloat(100, 200), RandomFloat(100, 300), 0};
        r.solid = 2;
        SetEntityBounds(r, {}, {});
        gib->gibBlood = creature.GetBloodKind();
        SetVelocity(r, ScaledVelocity(creature, v));
        made.push_back(gib);
    }
    return made;
}
