/*
 * Runs ambient flocks: a flock object clones its members from a template, drives their thinking,
 * updating and drawing, and loops a sound whose volume follows the player's distance. The flock
 * owns its members as a linked chain headed by `members`. Construction only schedules the work:
 * CreateMembers runs 0.2 later, fills the chain and hands the think callback to RunMembers.
 * IsActive gates drawing, updating and sound but not thinking, so members go on thinking while the
 * flock is not shown.
 */
#include "creatures/Creatures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "app/Maths.h"
#include "platform/ByteText.h"

namespace {

constexpr LONG kLabelMesh = 361;
constexpr float kCreateDelay = 0.2f;

// The template each flock kind clones its members from.
constexpr LONG kMemberTemplates[8] = {
    CLASS_BIRD << 16 | 0, CLASS_BIRD << 16 | 1, CLASS_BIRD << 16 | 2, CLASS_LOCUST << 16 | 0,
    CLASS_CRAB << 16 | 0, CLASS_BIRD << 16 | 3, CLASS_BIRD << 16 | 4, CLASS_BIRD << 16 | 5,
};

} // namespace

CPointEntity::CPointEntity(const char* objectName) : KindOf(objectName)
{
    LoadZMesh(kLabelMesh);
    UpdateBounds(nullptr);
    entity->solid = 0;
}

CPointEntity::CPointEntity(const CPointEntity& source) : KindOf(source)
{
    UpdateBounds(nullptr);
    entity->solid = 0;
}

// ---- flock ----

CButterflyFlock::CButterflyFlock(const char* objectName, LONG kind, LONG sound)
    : KindOf(objectName), memberKind(kind), soundIndex(sound)
{
    // Cloning waits for the first think, so key values set in the meantime still shape the
    // members.
    thinkCallback = static_cast<ThinkFn>(&CButterflyFlock::CreateMembers);
    nextThinkTime = GetGameTime() + kCreateDelay;
}

// Copies the settings but neither the chain nor the sound handle. Sharing them would delete the
// same members twice and let one flock stop the other's sound; the copy clones its own members on
// its first think.
CButterflyFlock::CButterflyFlock(const CButterflyFlock& source)
    : KindOf(source), memberKind(source.memberKind), flockSize(source.flockSize), radius(source.radius),
      speed(source.speed), jumpSpeed(source.jumpSpeed), scale(source.scale), soundHandle(-1),
      soundIndex(source.soundIndex), members(nullptr)
{
    thinkCallback = static_cast<ThinkFn>(&CButterflyFlock::CreateMembers);
    nextThinkTime = GetGameTime() + kCreateDelay;
}

CButterflyFlock::~CButterflyFlock()
{
    // A flock that goes away takes its sound with it.
    if (soundHandle != -1) CreatureWorld().StopSound(soundHandle);
    DeleteMembers();
}

void CButterflyFlock::DeleteMembers()
{
    for (CButterfly* m = members; m;) {
        // The link is read before the delete, since it lives inside the member being freed.
        CButterfly* next = m->nextMember;
        delete m;
        m = next;
    }
    members = nullptr;
}

namespace {
} // namespace

bool CButterflyFlock::SetKeyValue(const char* key, const char* value)
{
    const char* text = value ? value : "";
    if (platform::IsKeyNoCase(key, "iFlockSize")) {
        flockSize = std::atoi(text);
        return true;
    }
    // Picks the target field first, so one parse serves all four numbers; a key that matches none
    // goes to the base class. Values set after CreateMembers has run do not reach existing
    // members, which hold their own copies of scale, speed and radius.
    float* field = platform::IsKeyNoCase(key, "flFlockRadius")  ? &radius
                   : platform::IsKeyNoCase(key, "flFlockSpeed") ? &speed
                   : platform::IsKeyNoCase(key, "flJumpSpeed")  ? &jumpSpeed
                   : platform::IsKeyNoCase(key, "flScale")      ? &scale
                                                                : nullptr;
    if (!field) return CYItemObject::SetKeyValue(key, value);
    *field = std::strtof(text, nullptr);
    return true;
}

// out holds at least 64 bytes.
bool CButterflyFlock::GetKeyValue(const char* key, char* out)
{
    if (!out) return CYItemObject::GetKeyValue(key, out);
    if (platform::IsKeyNoCase(key, "iFlockSize")) {
        std::snprintf(out, 64, "%d", static_cast<int>(flockSize));
        return true;
    }
    const float* field = platform::IsKeyNoCase(key, "flFlockRadius")  ? &radius
                         : platform::IsKeyNoCase(key, "flFlockSpeed") ? &speed
                         : platform::IsKeyNoCase(key, "flJumpSpeed")  ? &jumpSpeed
                         : platform::IsKeyNoCase(key, "flScale")      ? &scale
                                                                      : nullptr;
    if (!field) return CYItemObject::GetKeyValue(key, out);
    std::snprintf(out, 64, "%.4f", static_cast<double>(*field));
    return true;
}

void CButterflyFlock::TraceTest(TraceQuery& trace, IObjectView& view)
{
    // Neither the flock nor its members are ever hit.
    if (firstChild) firstChild->TraceTest(trace, view);
    if (nextSibling) nextSibling->TraceTest(trace, view);
}

void CButterflyFlock::CreateMembers()
{
    // Dropping any earlier chain first lets this run again without leaking members.
    DeleteMembers();
    // Guards the index into the eight templates: a kind outside 0 to 7 yields a flock without
    // members.
    const bool knownKind = memberKind >= 0 && memberKind < 8;
    for (LONG i = 0; knownKind && i < flockSize; ++i) {
        CYItemObject* made = nullptr;
        try {
            made = CloneItemById(kMemberTemplates[memberKind]);
        } catch (const CYException& e) {
            // Bad world data must not end the program: keep the members made so far.
            std::fprintf(stderr, "flock %s: %s\n", static_cast<const char*>(name), e.what());
            break;
        }
        // Also null when the clone itself is null. A template of another class is deleted here, as
        // nothing else owns it yet, and ends the loop.
        auto* member = dynamic_cast<CButterfly*>(made);
        if (!member) {
            delete made;
            break;
        }
        // The unchecked cast relies on entry 3 of kMemberTemplates being the locust template; a
        // change to the table must keep the two in step.
        if (memberKind == 3) static_cast<CLocust*>(member)->jumpSpeed = jumpSpeed;
        member->drawScale = scale;
        // The first member becomes both head of the chain and its own leader; later ones join
        // through it, so `members` keeps pointing at the first.
        if (!members) {
            members = member;
            member->leader = member;
            member->nextMember = nullptr;
        } else {
            members->AddFlockMember(member);
        }
        const Vec3& o = entity->origin;
        const float dx = RandomFloat(-radius, radius);
        const float dy = RandomFloat(-radius, radius);
        const float dz = RandomFloat(0, 16);
        // With radius 100 a member starts up to 100 units to either side in x and y, and 0 to 16
        // above the flock's origin.
        SetEntityOrigin(*member->entity, {o.x + dx, o.y + dy, o.z + dz});
        CYEntityRecord& r = *member->entity;
        r.moveType = 5;
        member->InitFlyerRecord();
        r.entityFlags &= ~kOnGround;
        r.velocity = {};
        r.angles = entity->angles;
        r.frame = 0;
        member->thinkCallback = static_cast<ThinkFn>(&CButterfly::StartThink);
        member->nextThinkTime = GetGameTime() + kCreateDelay;
        // Home is the flock's origin, not the member's scattered start, so the whole flock shares
        // one centre.
        member->home = o;
        member->wanderRadius = radius;
        member->cruisingSpeed = speed;
    }
    thinkCallback = static_cast<ThinkFn>(&CButterflyFlock::RunMembers);
    nextThinkTime = GetGameTime();
}

// Passes one time to the whole chain, then makes itself due again at that same time instead of
// waiting an interval.
void CButterflyFlock::RunMembers()
{
    const float now = GetGameTime();
    for (CButterfly* m = members; m; m = m->nextMember) m->Think(now);
    nextThinkTime = now;
}

int CButterflyFlock::MemberCount() const
{
    int n = 0;
    for (const CButterfly* m = members; m; m = m->nextMember) ++n;
    return n;
}

// Needs a local player within kActiveDistance. Kinds 0 to 4 then show only when it is not night,
// and kinds 6 and 7 only for environment keys 10, 11, 0 and 1.
bool CButterflyFlock::IsActive() const
{
    ICreatureWorld& world = CreatureWorld();
    Vec3 player;
    if (!world.LocalPlayerPosition(player)) return false;
    if (Vec3Distance(GraphicPosition(*this), player) > kActiveDistance) return false;
    if (memberKind >= 0 && memberKind <= 4) return !world.IsNight();
    if (memberKind == 6 || memberKind == 7) {
        const LONG key = world.EnvironmentKeyIndex();
        return key == 0 || key == 1 || key == 10 || key == 11;
    }
    return true; // kind 5, unknown kinds
}

bool CButterflyFlock::DrawSelf(IObjectView& view)
{
    // The base class alone decides the return value; an inactive flock only leaves out its
    // members.
    const bool walkOn = CPointEntity::DrawSelf(view);
    if (IsActive())
        for (CButterfly* m = members; m; m = m->nextMember) m->Draw(view);
    return walkOn;
}

void CButterflyFlock::Update()
{
    if (!IsActive()) return;
    for (CButterfly* m = members; m; m = m->nextMember) m->Update();
    SoundStep();
}

// Volume falls in a straight line from 1 at the flock to 0 at twice its radius. With radius 100
// the range is 200: a player 50 away hears 0.75, and at 200 the sound is stopped.
void CButterflyFlock::SoundStep()
{
    ICreatureWorld& world = CreatureWorld();
    Vec3 player;
    if (!world.LocalPlayerPosition(player)) return;
    const float d = Vec3Distance(GraphicPosition(*this), player);
    const float range = 2.0f * radius;
    if (d >= range || soundIndex == -1) {
        world.StopSound(soundHandle);
        return;
    }
    // A radius within 0.00001 of zero takes full volume, which avoids dividing by next to nothing.
    const float volume = (radius < -0.00001f || radius > 0.00001f) ? (range - d) / range : 1.0f;
    if (world.IsSoundPlaying(soundHandle)) world.SetSoundVolume(soundHandle, volume);
    else soundHandle = world.PlaySoundLoop(soundIndex, volume);
}
