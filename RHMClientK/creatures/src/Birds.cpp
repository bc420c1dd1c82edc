/*
 * Flies flocks of birds through think callbacks that book their own next run. A flock point's
 * StartUp clones the birds, makes the first one leader and removes the point; a bird then passes
 * from StartThink to ChooseStepThink, which settles on LeaderStep or FollowerStep. The leader
 * steers by traces, while followers take heading and speed from the leader's record. Both steps
 * write velocity into the entity record and finish with UpdateAttitude, which tilts the bird by
 * its current turn rate. Membership, falling and mate avoidance go to the shared flyer functions.
 */
#include "creatures/Birds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "FlyerFlock.h"
#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "app/Maths.h"
#include "platform/ByteText.h"

namespace {

using flyer::kStepInterval;
constexpr float kTraceLength = 400.0f;
constexpr float kTurnRate = 75.0f;

Vec3 Along(const Vec3& from, const Vec3& direction, float distance)
{
    return {from.x + direction.x * distance, from.y + direction.y * distance, from.z + direction.z * distance};
}
// Callers read a result below 1 as a hit before the end point, and compare two results to find the
// freer side.
float TraceFraction(const Vec3& from, const Vec3& to, CYBaseObject* ignore)
{
    TraceQuery trace;
    TraceSegment(from, to, 1, ignore, trace);
    return trace.nearest;
}

} // namespace

// ---- the bird ----

CBird::CBird(const char* objectName, const char* model, const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, attachRecord)
{
    CBird::StartUp();
    leader = this;
}

// A clone starts as its own leader, so it can think alone until CreateBirds gives it a place in a
// flock.
CBird::CBird(const CBird& source) : KindOf(source)
{
    CBird::StartUp();
    leader = this;
}

void CBird::StartUp()
{
    InitFlyerRecord();
    entity->frame = 0;
}

void CBird::InitFlyerRecord() { flyer::InitRecord(*this); }

void CBird::StartThink()
{
    thinkCallback = static_cast<ThinkFn>(&CBird::ChooseStepThink);
    nextThinkTime = GetGameTime() + kStepInterval;
}

// The role is chosen once, here. A follower that later finds itself without a leader is switched
// to LeaderStep by FollowerStep.
void CBird::ChooseStepThink()
{
    nextThinkTime = GetGameTime() + kStepInterval;
    thinkCallback =
        leader == this ? static_cast<ThinkFn>(&CBird::LeaderStep) : static_cast<ThinkFn>(&CBird::FollowerStep);
    ChangeActivity(ACT_FLY);
    RestartSequence();
    UpdateAttitude();
    entity->speed = kCruisingSpeed;
}

bool CBird::IsPathBlocked()
{
    CYEntityRecord& r = *entity;
    const float now = GetGameTime();
    bool blocked = false;
    // Three parallel rays, through the middle and 12 units to either side, catch obstacles that a
    // single centre ray would slip past.
    for (float side : {0.0f, 12.0f, -12.0f}) {
        const Vec3 from = Along(r.origin, r.right, side);
        if (TraceFraction(from, Along(from, r.forward, kTraceLength), this) < 1.0f) blocked = true;
    }
    // With the rays clear, a bird unblocked for longer than a random limit of 2 to 4 still reports
    // a block, so it also turns in open sky. The limit is drawn anew on each call that gets this
    // far.
    if (!blocked && now - lastBlockedTime > static_cast<float>(RandomInt(2, 4))) blocked = true;
    if (blocked) lastBlockedTime = now;
    return blocked;
}

void CBird::LeaderStep()
{
    nextThinkTime = GetGameTime() + kStepInterval;
    CYEntityRecord& r = *entity;
    AnglesToAxes(r.angles, r.forward, r.right, r.up);
    if (IsPathBlocked()) {
        avoiding = 1;
        // The side is picked once and held until the path clears; picking again on each step could
        // swing the bird back and forth between two similar sides.
        if (!turning) {
            const Vec3 left{-r.right.x, -r.right.y, -r.right.z};
            const float right = TraceFraction(r.origin, Along(r.origin, r.right, kTraceLength), this);
            const float other = TraceFraction(r.origin, Along(r.origin, left, kTraceLength), this);
            // The larger fraction is the freer side, and a negative z rate turns right. With 0.9
            // on the right and 0.4 on the left the rate is -75; a tie is settled at random.
            if (right > other) r.avelocity.z = -kTurnRate;
            else if (right < other) r.avelocity.z = kTurnRate;
            else r.avelocity.z = RandomInt(0, 1) ? kTurnRate : -kTurnRate;
            turning = 1;
        }
        r.velocity = {r.forward.x * r.speed, r.forward.y * r.speed, r.forward.z * r.speed};
        if (alarmTime < GetGameTime()) {
            PickCallSound();
            alarmTime = GetGameTime() + RandomFloat(1, 3);
        }
    } else {
        turning = 0;
        r.avelocity.z = 0;
        avoiding = 0;
        r.speed = std::fmin(r.speed + 5.0f, kCruisingSpeed);
        r.velocity = {r.forward.x * r.speed, r.forward.y * r.speed, r.forward.z * r.speed};
    }
    UpdateAttitude();
}

void CBird::FollowerStep()
{
    nextThinkTime = GetGameTime() + kStepInterval;
    // A bird without a leader keeps its present velocity for this step and steers again when
    // LeaderStep runs.
    if (!leader || leader == this) {
        thinkCallback = static_cast<ThinkFn>(&CBird::LeaderStep);
        return;
    }
    CYEntityRecord& r = *entity;
    const CYEntityRecord& l = *leader->entity;
    r.angles = l.angles;
    AnglesToAxes(r.angles, r.forward, r.right, r.up);
    const Vec3 toLeader{l.origin.x - r.origin.x, l.origin.y - r.origin.y, l.origin.z - r.origin.z};
    const float leaderDistance = Vec3Length(toLeader);
    const bool sees = CanSeeObject(*this, *leader);
    // With the leader in sight between 100 and 256 units away, neither branch runs and the earlier
    // targetSpeed stands. For a leader at speed 200, a follower 300 units off wants 300, cut to
    // 250 below, and one 80 units off wants 100.
    if (sees && leaderDistance > 256.0f) targetSpeed = l.speed * 1.5f;
    else if (!sees || leaderDistance < 100.0f) targetSpeed = l.speed * 0.5f;
    AvoidFlockMates();
    Vec3 direction = r.forward;
    // Heading and the unit vector to the leader weigh the same in the sum. The divisor is above
    // 256 here, so it cannot be zero.
    if (leaderDistance > 256.0f) {
        direction = {direction.x + toLeader.x / leaderDistance, direction.y + toLeader.y / leaderDistance,
                     direction.z + toLeader.z / leaderDistance};
        const float n = Vec3Length(direction);
        if (n > 0) direction = {direction.x / n, direction.y / n, direction.z / n};
    }
    targetSpeed = std::fmin(targetSpeed, 250.0f);
    // Speed moves by at most 10 a step and stops on the target: 195 with a target of 200 becomes
    // 200, not 205.
    if (r.speed < targetSpeed) r.speed = std::fmin(r.speed + 10.0f, targetSpeed);
    else if (r.speed > targetSpeed) r.speed = std::fmax(r.speed - 10.0f, targetSpeed);
    r.velocity = {direction.x * r.speed, direction.y * r.speed, direction.z * r.speed};
    UpdateAttitude();
}

void CBird::UpdateAttitude()
{
    CYEntityRecord& r = *entity;
    const float rate = flyer::FrameRateFromSpeed(r, smoothedSpeed, 0.25f, 1.9f);
    // These rates equal the gap to a wanted angle and fade to zero as it closes. x settles at -5
    // times the frame rate, and y at minus the turn rate, so avelocity.z has to be set before this
    // call.
    r.avelocity.x = -(rate * 5.0f + r.angles.x);
    r.avelocity.y = -(r.avelocity.z + r.angles.y);
    ReadSequenceEnded(0);
}

void CBird::PickCallSound()
{
    static constexpr const char* kCalls[2] = {"boid/boid_alert1.wav", "boid/boid_alert2.wav"};
    lastCall = static_cast<LONG>(RandomInt(0, 1));
    EntityNullHook(this, kCalls[lastCall], 1.0f, 0.8f, 0, 100);
}

void CBird::OnKilled(CYBaseObject*, LONG) { flyer::Kill(*this, &CBird::FallThink); }

void CBird::FallThink() { flyer::FallStep(*this); }

void CBird::AddFlockMember(CBird* member) { flyer::AddMember(*this, member); }

int CBird::CountFlockMembers() const { return flyer::CountMembers(*this); }

void CBird::ClearFlockLinks() { flyer::ClearLinks(*this); }

void CBird::DisbandFlock() { flyer::Disband(*this); }

void CBird::LeaveFlock(CBird* who) { flyer::Leave(*this, who); }

void CBird::JoinNearbyFlyers()
{
    // The search for other flyers finds nothing in the client: a bird alone leads itself.
    if (!leader) leader = this;
    thinkCallback = static_cast<ThinkFn>(&CBird::StartThink);
    nextThinkTime = GetGameTime();
}

// Changes the velocity of nearby mates, not of this bird. A mate's flight direction is averaged
// with the direction from this bird to it, and its speed is kept: one flying along x while lying
// along y leaves on the diagonal between them.
void CBird::AlignWithMates()
{
    const CYEntityRecord& r = *entity;
    for (CBird* mate = leader; mate; mate = mate->nextMember) {
        if (mate == this) continue;
        CYEntityRecord& m = *mate->entity;
        const Vec3 toMate{m.origin.x - r.origin.x, m.origin.y - r.origin.y, m.origin.z - r.origin.z};
        const float d = Vec3Length(toMate), speed = Vec3Length(m.velocity);
        // Besides skipping distant mates, this keeps zero out of the two divisors below.
        if (d > 100.0f || d == 0 || speed == 0) continue;
        Vec3 half{m.velocity.x / speed + toMate.x / d, m.velocity.y / speed + toMate.y / d,
                  m.velocity.z / speed + toMate.z / d};
        const float n = Vec3Length(half);
        if (n == 0) continue;
        m.velocity = {half.x / n * speed, half.y / n * speed, half.z / n * speed};
    }
}

void CBird::AvoidFlockMates() { flyer::AvoidMates(*this); }

// ---- the flock point ----

CBirdFlock::CBirdFlock(const char* objectName) : KindOf(objectName) { nextThinkTime = GetGameTime() + 0.2f; }

// Flock size and radius are not taken from the source; a clone begins with 1 and 100 until
// SetKeyValue changes them.
CBirdFlock::CBirdFlock(const CBirdFlock& source) : KindOf(source), flockSize(1), radius(100.0f)
{
    nextThinkTime = GetGameTime() + 0.2f;
}

bool CBirdFlock::SetKeyValue(const char* key, const char* value)
{
    const char* text = value ? value : "";
    if (platform::IsKeyNoCase(key, "iFlockSize")) flockSize = std::atoi(text);
    else if (platform::IsKeyNoCase(key, "flFlockRadius")) radius = std::strtof(text, nullptr);
    else return CYItemObject::SetKeyValue(key, value);
    return true;
}

// A non-null `out` must have room for 64 characters, the limit given to snprintf.
bool CBirdFlock::GetKeyValue(const char* key, char* out)
{
    if (!out) return CYItemObject::GetKeyValue(key, out);
    if (platform::IsKeyNoCase(key, "iFlockSize")) std::snprintf(out, 64, "%d", static_cast<int>(flockSize));
    else if (platform::IsKeyNoCase(key, "flFlockRadius")) std::snprintf(out, 64, "%.4f", static_cast<double>(radius));
    else return CYItemObject::GetKeyValue(key, out);
    return true;
}

// Returns the leader, or null when flockSize is zero or less or the first clone fails. A later
// failure ends the loop but keeps the birds already made.
CBird* CBirdFlock::CreateBirds()
{
    CBird* first = nullptr;
    const CYEntityRecord& f = *entity;
    for (LONG i = 0; i < flockSize; ++i) {
        CYItemObject* made = nullptr;
        try {
            made = CloneItemById(MakeItemId(CLASS_BIRD, 0));
        } catch (const CYException& e) {
            // Missing item data must not end the program: keep the birds made so far.
            std::fprintf(stderr, "bird flock %s: %s\n", static_cast<const char*>(name), e.what());
            break;
        }
        auto* bird = dynamic_cast<CBird*>(made);
        if (!bird) {
            std::fprintf(stderr, "bird flock %s: the bird template is no bird\n", static_cast<const char*>(name));
            delete made;
            break;
        }
        if (parent) parent->AttachChild(bird);
        if (!first) {
            first = bird;
            bird->leader = bird;
        } else {
            first->AddFlockMember(bird);
        }
        CYEntityRecord& r = *bird->entity;
        // The scatter area is a square, not a circle: with radius 100 a bird can start about 141
        // units away at a corner. Height is raised by 0 to 16.
        SetEntityOrigin(r, {f.origin.x + RandomFloat(-radius, radius), f.origin.y + RandomFloat(-radius, radius),
                            f.origin.z + RandomFloat(0, 16)});
        r.moveType = 5;
        bird->InitFlyerRecord();
        r.entityFlags &= ~kOnGround;
        r.velocity = {};
        r.angles = f.angles;
        r.frame = 0;
        bird->thinkCallback = static_cast<ThinkFn>(&CBird::StartThink);
        bird->nextThinkTime = GetGameTime() + 0.2f;
    }
    return first;
}

void CBirdFlock::StartUp()
{
    CreateBirds();
    // Removal comes last because CreateBirds still reads this point's entity, parent and radius.
    RemoveEntity(this);
}
