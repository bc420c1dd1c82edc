/*
 * Moves butterflies and related small creatures around a home point, with separate steps for
 * gliding, diving, hopping locusts and burrowing crabs. StartUp books StartThink, then
 * ChooseStepThink picks the repeating step by template id. The flight, dive, hop and walk steps
 * open with StepOpening, which skips creatures out of view, advances the action timer and
 * refreshes the axes that velocity is built from. They then steer by home and wanderRadius, set
 * height from the ground where needed, and end in UpdateAttitude, which also reads whether the
 * animation has ended.
 */
#include <cmath>

#include "FlyerFlock.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "creatures/Creatures.h"
#include "objects/ObjectView.h"

namespace {

using flyer::kStepInterval;
constexpr float kPiF = 3.14159265f;
constexpr float kHalfTurnScale = 0.0055555557f; // 1 / 180
// Packs the kind above the low 16 bits and the index into them, so kind 3 with index 2 gives 3 *
// 65536 + 2 = 196610.
constexpr LONG TemplateOf(LONG kind, LONG index) { return kind << 16 | index; }
constexpr LONG kTranslucentFlyer = TemplateOf(CLASS_BIRD, 3);
constexpr LONG kDiver = TemplateOf(CLASS_BIRD, 2);
constexpr LONG kGlowFlyer = TemplateOf(CLASS_BIRD, 4);
constexpr DWORD kAlphaBlendFlag = 0x80000000u;

} // namespace

CButterfly::CButterfly(const char* objectName, const char* model, const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, attachRecord)
{
    CButterfly::StartUp();
}

CButterfly::CButterfly(const CButterfly& source) : KindOf(source)
{
    CButterfly::StartUp();
    // Flock links, home and speeds belong to the live creature, never the template.
    leader = nextMember = nullptr;
    turning = avoiding = 0;
    home = {};
    // A clone has no home, radius or cruising speed of its own yet. With radius 0, TurnHome counts
    // any position as out of range, so these need values before it can wander.
    wanderRadius = targetSpeed = lastBlockedTime = alarmTime = cruisingSpeed = 0;
    actionTimer = 0;
    actionInterval = 2.0f;
    mayAct = 1;
    heightOffset = 0;
    resting = 0;
    smoothedSpeed = 0;
    // Translucency depends on the template. The diver gets alpha values here but not the blend
    // flag, which DivingStep switches as its activity changes.
    const LONG templateId = TemplateId();
    if (templateId == kTranslucentFlyer) {
        alphaSource = 0.4f;
        alphaDest = 0.5f;
        flags |= kAlphaBlendFlag;
    } else if (templateId == kDiver) {
        alphaSource = 0.3f;
        alphaDest = 0.4f;
    }
}

void CButterfly::StartUp()
{
    LoadResources();
    InitFlyerRecord();
    entity->frame = 0;
    thinkCallback = static_cast<ThinkFn>(&CButterfly::StartThink);
    nextThinkTime = GetGameTime() + kStepInterval;
}

void CButterfly::InitFlyerRecord() { flyer::InitRecord(*this); }

void CButterfly::StartThink()
{
    thinkCallback = static_cast<ThinkFn>(&CButterfly::ChooseStepThink);
    nextThinkTime = GetGameTime() + kStepInterval;
}

void CButterfly::ChooseStepThink()
{
    nextThinkTime = GetGameTime() + kStepInterval;
    // Stepping starts from the position where the creature is drawn.
    entity->origin = GraphicPosition(*this);
    thinkCallback = TemplateId() == kDiver ? static_cast<ThinkFn>(&CButterfly::DivingStep)
                                           : static_cast<ThinkFn>(&CButterfly::StepThink);
    RestartSequence();
    UpdateAttitude();
    entity->speed = cruisingSpeed;
}

// Returns false when the view cannot see the creature, and the caller must then stop. The next
// think is booked first, so a hidden creature keeps checking; its timer stands still meanwhile.
// Without a view the step goes ahead.
bool CButterfly::StepOpening()
{
    nextThinkTime = GetGameTime() + kStepInterval;
    if (IObjectView* view = CreatureWorld().View()) {
        OrientedBox box;
        GetWorldBoundingBox(*view, box);
        if (!view->IsBoxVisible(box)) return false;
    }
    const CYGameContext* c = GetGameContext();
    StepTimer() += c->drawTime - c->prevDrawTime;
    AnglesToAxes(entity->angles, entity->forward, entity->right, entity->up);
    return true;
}

// Turns toward home once the creature is at or beyond wanderRadius, and stops the turn once when
// it is back inside. A negative `rate` asks for one that grows with the overshoot: radius 100 at
// distance 150 gives (0.5 + 1) * 75 = 112.5.
void CButterfly::TurnHome(bool wrapAngles, float rate)
{
    CYEntityRecord& r = *entity;
    const float d = Vec3DistanceXY(r.origin, home) - wanderRadius;
    if (d >= 0) {
        if (wrapAngles) {
            // The record holds degrees and NormalizeRadians works in radians, hence the conversion
            // both ways.
            auto wrap = [](float a) { return NormalizeRadians(a * kPiF * kHalfTurnScale) * 180.0f / kPiF; };
            r.angles = {wrap(r.angles.x), wrap(r.angles.y), wrap(r.angles.z)};
        }
        const float towardHome = VectorYaw({home.x - r.origin.x, home.y - r.origin.y, home.z - r.origin.z});
        const float diff = AngleDifference(towardHome, r.angles.z * kPiF * kHalfTurnScale);
        // A zero radius has no scale to measure the overshoot by: turn at the base rate.
        if (rate < 0) rate = (wanderRadius != 0 ? d / wanderRadius + 1.0f : 1.0f) * 75.0f;
        r.avelocity.z = diff > 0 ? rate : -rate;
        turning = 1;
    } else if (turning) {
        turning = 0;
        r.avelocity.z = 0;
    }
}

void CButterfly::FlightStep()
{
    if (!StepOpening()) return;
    CYEntityRecord& r = *entity;
    TurnHome(true, -1.0f);
    avoiding = 0;
    // The test comes before the addition, so speed can pass the cruising speed by up to 5: with 20
    // it climbs 5, 10, 15, 20, 25 and stays there.
    if (r.speed <= cruisingSpeed) r.speed += 5;
    r.velocity = {r.forward.x * r.speed, r.forward.y * r.speed, 0};
    if (TemplateId() == kTranslucentFlyer) {
        heightOffset = -15.0f;
        r.origin.z = CreatureWorld().GroundHeight(r.origin.x, r.origin.y) + heightOffset;
        if (actionTimer > actionInterval) {
            actionTimer = 0;
            mayAct = 0;
            // The draw sets both wait and look: 0 waits 1 and stays faint at 0.4 to 0.5, while 1
            // and 2 wait 2 and 3 and use the full alpha range from 0 to 1.
            const int choice = CreatureRand() % 3;
            actionInterval = static_cast<float>(choice + 1);
            if (choice == 1 || choice == 2) {
                mayAct = 1;
                (void)CreatureRand();
                alphaSource = 0.0f;
                alphaDest = 1.0f;
            } else {
                alphaSource = 0.4f;
                alphaDest = 0.5f;
            }
        }
    }
    UpdateAttitude();
}

namespace {
bool AllowsOutdoorAction(LONG cell)
{
    static constexpr LONG kCells[] = {0, 1, 31, 74, 75, 77, 143, 144, 145, 146};
    for (LONG c : kCells)
        if (c == cell) return true;
    return false;
}
} // namespace

void CButterfly::DivingStep()
{
    if (!StepOpening()) return;
    CYEntityRecord& r = *entity;
    // A fresh rate between 75 and 142.5 is drawn on each step, so divers do not turn home evenly.
    TurnHome(false, (static_cast<float>(CreatureRand() % 10) * 0.1f + 1.0f) * 75.0f);
    avoiding = 0;
    if (r.speed <= cruisingSpeed) r.speed += 5;
    r.velocity = {r.forward.x * r.speed, r.forward.y * r.speed, r.forward.z * r.speed};
    AvoidFlockMates();
    // Resting clears velocity but leaves speed alone, so the diver moves off again without
    // building up speed from zero.
    if (resting) r.velocity = {};
    r.velocity.z = 0;
    ICreatureWorld& world = CreatureWorld();
    r.origin.z = world.GroundHeight(r.origin.x, r.origin.y) + heightOffset;
    // A new activity needs both a finished animation and mayAct. Clearing mayAct holds the choice
    // until the timer below passes its interval of 1 to 3.
    if (sequenceFinished && mayAct) {
        mayAct = 0;
        resting = 0;
        const bool ground = world.IsOutdoor() && AllowsOutdoorAction(world.CellValue(r.origin.x, r.origin.y));
        // Half the draws rest. The others walk, sunk 20 below the ground height and blended, where
        // the cell allows it, and otherwise guard 2 above it.
        if (CreatureRand() % 2 == 1) {
            ChangeActivity(ACT_IDLE);
            heightOffset = 2.0f;
            resting = 1;
            flags &= ~kAlphaBlendFlag;
        } else if (ground) {
            ChangeActivity(ACT_WALK_GX);
            heightOffset = -20.0f;
            flags |= kAlphaBlendFlag;
        } else {
            ChangeActivity(ACT_GUARD);
            heightOffset = 2.0f;
            flags &= ~kAlphaBlendFlag;
        }
    }
    if (actionTimer > actionInterval) {
        mayAct = 1;
        actionTimer = 0;
        actionInterval = static_cast<float>(CreatureRand() % 3 + 1);
    }
    UpdateAttitude();
}

void CButterfly::AvoidFlockMates() { flyer::AvoidMates(*this); }

void CButterfly::UpdateAttitude()
{
    CYEntityRecord& r = *entity;
    flyer::FrameRateFromSpeed(r, smoothedSpeed, 0.5f, 3.8f);
    const float h = r.origin.z - home.z;
    // More than half a radius below home the y angle may only grow, and as far above home only
    // shrink; in between it is drawn back to zero. With radius 100 the band reaches 50 either way.
    if (h < -wanderRadius * 0.5f) r.avelocity.y = std::fabs(r.angles.y);
    else if (h > wanderRadius * 0.5f) r.avelocity.y = -std::fabs(r.angles.y);
    else r.avelocity.y = -r.angles.y;
    // Leans against a quarter of the turn rate: a turn of 75 settles x at -18.75.
    r.avelocity.x = -(r.avelocity.z * 0.25f + r.angles.x);
    ReadSequenceEnded(0);
}

bool CButterfly::DrawSelf(IObjectView& view)
{
    const bool walkOn = CYAnimatingItemObject::DrawSelf(view);
    // The glow is added after the body and just in the primary drawing, so other drawings of the
    // same creature do not repeat it. The result stays that of the base call.
    if (TemplateId() == kGlowFlyer && view.IsDrawingPrimary()) {
        OrientedBox box;
        GetWorldBoundingBox(view, box);
        if (view.IsBoxVisible(box)) CreatureWorld().DrawGlow(entity->origin, drawScale);
    }
    return walkOn;
}

void CButterfly::AddFlockMember(CButterfly* member) { flyer::AddMember(*this, member); }

int CButterfly::CountFlockMembers() const { return flyer::CountMembers(*this); }

void CButterfly::ClearFlockLinks() { flyer::ClearLinks(*this); }

void CButterfly::DisbandFlock() { flyer::Disband(*this); }

void CButterfly::LeaveFlock(CButterfly* who) { flyer::Leave(*this, who); }

void CButterfly::OnKilled(CYBaseObject*, LONG) { flyer::Kill(*this, &CButterfly::FallThink); }

void CButterfly::FallThink() { flyer::FallStep(*this); }

// ---- locust and crab ----

CLocust::CLocust(const char* objectName, const char* model, const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, attachRecord)
{
}

// hopTimer starts at the full interval, so the test in HopStep passes as soon as the timer gains
// any time.
CLocust::CLocust(const CLocust& source)
    : KindOf(source), jumpSpeed(source.jumpSpeed), hopInterval(source.hopInterval), hopTimer(source.hopInterval)
{
}

void CLocust::HopStep()
{
    if (!StepOpening()) return;
    CYEntityRecord& r = *entity;
    if (Vec3DistanceXY(r.origin, home) > wanderRadius) {
        const float towardHome = VectorYaw({home.x - r.origin.x, home.y - r.origin.y, 0});
        // The locust faces home in one step rather than by a turn rate. StepOpening has already
        // computed the axes, so the velocity below still follows the old heading until the next
        // step.
        r.angles.z += AngleDifference(towardHome, r.angles.z * kPiF * kHalfTurnScale) * 180.0f / kPiF;
    }
    avoiding = 0;
    if (r.speed <= cruisingSpeed) r.speed += 20;
    r.velocity = {r.forward.x * r.speed, r.forward.y * r.speed, r.forward.z * r.speed};
    AvoidFlockMates();
    if (resting) r.velocity = {};
    r.origin.z = CreatureWorld().GroundHeight(r.origin.x, r.origin.y);
    if (sequenceFinished && mayAct) {
        mayAct = 0;
        resting = 0;
        if (CreatureRand() % 2 == 0) {
            ChangeActivity(ACT_GUARD);
        } else {
            ChangeActivity(ACT_IDLE);
            resting = 1;
        }
    }
    if (hopTimer > hopInterval) {
        mayAct = 1;
        hopTimer = 0;
        // The interval is 0 to 3; at 0 a new action is allowed as soon as time has passed again.
        hopInterval = static_cast<float>(CreatureRand() % 4);
    }
    UpdateAttitude();
}

CCrab::CCrab(const char* objectName, const char* model, const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, attachRecord)
{
}

CCrab::CCrab(const CCrab& source) : KindOf(source), walkInterval(source.walkInterval), walkTimer(0), buried(0) {}

void CCrab::WalkStep()
{
    if (!StepOpening()) return;
    CYEntityRecord& r = *entity;
    if (Vec3DistanceXY(r.origin, home) > wanderRadius) {
        const float towardHome = VectorYaw({home.x - r.origin.x, home.y - r.origin.y, 0});
        // Up to 29 extra degrees keep the crab from heading straight home.
        r.angles.z += static_cast<float>(CreatureRand() % 30) +
                      AngleDifference(towardHome, r.angles.z * kPiF * kHalfTurnScale) * 180.0f / kPiF;
        r.angles.y = 0;
    }
    avoiding = 0;
    if (r.speed <= cruisingSpeed) r.speed += 5;
    r.velocity = {r.forward.x * r.speed, r.forward.y * r.speed, r.forward.z * r.speed};
    AvoidFlockMates();
    r.velocity.z = 0;
    const float ground = CreatureWorld().GroundHeight(r.origin.x, r.origin.y);
    // A buried crab sits 10 below the ground height with no speed, so on coming out it builds up
    // again from 5.
    if (buried) {
        r.origin.z = ground - 10.0f;
        r.speed = 0;
        r.velocity = {};
    } else {
        r.origin.z = ground + 2.0f;
    }
    if (walkTimer > walkInterval) {
        walkTimer = 0;
        // The switch shows on the next step, since height and velocity for this one are already
        // set.
        buried = !buried;
        walkInterval = static_cast<float>(CreatureRand() % 4);
    }
    UpdateAttitude();
    // Must follow UpdateAttitude, which sets this rate from the height above home; the crab stays
    // level instead.
    r.avelocity.y = 0;
}
