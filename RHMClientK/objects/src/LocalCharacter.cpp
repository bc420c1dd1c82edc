/*
 * Moves the player's own character one tick at a time and draws its target marker and label.
 * Update reads the keys, adds those that a click-to-move needs, lets the current action state
 * handle them, changes action when the old one has finished, and then calls MoveStep. MoveStep
 * advances the position, has Collide undo or bend a move that runs into something, and has
 * UpdateGround find the floor. Slide, push and fall speeds worked out there move the character in
 * the next tick.
 */
#include "objects/LocalCharacter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AvatarActions.h"
#include "app/Collision.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "objects/ActionTable.h"
#include "objects/CharacterScene.h"
#include "objects/ItemObject.h"
#include "objects/PlaceScene.h"
#include "platform/ByteText.h"
#include "world/GraphicObject.h"

// Height above the floor as UpdateGround last measured it; MoveStep uses it in the next tick to
// limit a fall. It is static, so instances share it.
float CYLocalCharacter::s_fallRemaining = 0;
bool CYLocalCharacter::s_collapseArmed = false;

namespace {

constexpr float kGravity = 400;
// Longest step taken at once: a stall of 1 second moves the avatar as 0.13 would, so it does not
// leap far in one sweep.
constexpr float kMaxTick = 0.13f;
constexpr DWORD kToTarget = kCharWalkToTarget | kCharRunToTarget;

Vec3 GraphicScale(const CYGraphicObject* g)
{
    const CYNode* root = AsNode(const_cast<CYGraphicObject*>(g));
    return root ? root->transform.scale : Vec3{1, 1, 1};
}

// The box of half extents (hx, hy, hz) turned by a round z, centred at c.
OrientedBox TurnedBox(const Vec3& c, float hx, float hy, float hz, float a)
{
    const Vec3 ax{std::cos(a), std::sin(a), 0}, ay{-std::sin(a), std::cos(a), 0};
    OrientedBox b;
    // The origin is a corner, not the centre: with a = 0, hx = 10 and hy = 5 it lies 10 and 5
    // below c, and the edges run 20 and 10 from there.
    b.origin = {c.x - ax.x * hx - ay.x * hy, c.y - ax.y * hx - ay.y * hy, c.z - hz};
    b.edgeA = {ax.x * 2 * hx, ax.y * 2 * hx, 0};
    b.edgeB = {ay.x * 2 * hy, ay.y * 2 * hy, 0};
    b.edgeC = {0, 0, 2 * hz};
    return b;
}

OrientedBox Moved(OrientedBox b, const Vec3& by)
{
    b.origin = {b.origin.x + by.x, b.origin.y + by.y, b.origin.z + by.z};
    return b;
}

BoxBounds Union(const BoxBounds& a, const BoxBounds& b)
{
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

// A box swept from start to end through the world: the hit object (null: none) and
// its fraction in the query.
TraceQuery SweepBox(const OrientedBox& atEnd, const Vec3& start, const Vec3& end, CYBaseObject* self)
{
    TraceQuery q;
    InitTraceResult(q);
    q.queryType = TraceQuery::sweptBox;
    q.box = atEnd;
    q.startBox = Moved(atEnd, {start.x - end.x, start.y - end.y, start.z - end.z});
    BoxBounds a, b;
    TransformedBoxBounds(q.box, a);
    TransformedBoxBounds(q.startBox, b);
    q.bounds = Union(a, b);
    q.start = start;
    q.end = end;
    q.ignoreObject = self;
    q.hitObject = nullptr;
    q.nearest = 1e38f;
    PlaceScene().TraceWorld(q);
    // A fraction above 1 lies past the end, and an untouched 1e38 means no hit at all.
    if (q.nearest > 1) q.hitObject = nullptr;
    return q;
}

bool Outdoors() { return CharacterScene().WorldNumber() < 9999; }

} // namespace

CYLocalCharacter::CYLocalCharacter(const CYCharacter& base, bool keepName) : KindOf(base, keepName)
{
    platform::CopyText(labelText, 50, PlaceScene().UserId().c_str());
}

float CYLocalCharacter::TickSeconds()
{
    const CYGameContext& ctx = *GetGameContext();
    return std::clamp(ctx.gameTime - ctx.prevGameTime, 0.0f, kMaxTick);
}

float CYLocalCharacter::Lift() const
{
    if (currentAction == kLowMountAction) return 82.5f;
    if (currentAction >= kFirstTallMountAction && currentAction <= kLastRideAction) return 150;
    return 75;
}

void CYLocalCharacter::SetMoveTarget(const Vec3& target, bool run)
{
    flags &= ~kToTarget;
    flags |= run ? kCharRunToTarget : kCharWalkToTarget;
    moveTarget = target;
}

void CYLocalCharacter::ReleaseHover()
{
    if (!facedCharacter) return;
    facedCharacter->flags &= ~static_cast<DWORD>(kCharFacedByLocal);
    facedCharacter = nullptr;
}

void CYLocalCharacter::StopSliding()
{
    slideVelocity = {};
    pushVelocity = {};
}

// Within a fifth of the table's value it snaps to the heading and returns true; a value of 2 snaps
// at 0.4 radians or less. Otherwise it presses a turn key, so a follow step must call it before
// HandleInput gets the keys.
bool CYLocalCharacter::TurnToward(const Vec3& direction)
{
    const float heading = std::atan2(direction.y, direction.x);
    const float diff = NormalizeRadians(heading - azimuth);
    if (std::fabs(diff) <= g_movementTable[body == 1 ? 1 : 0][8] * 0.2f) {
        azimuth = heading;
        return true;
    }
    GetGameContext()->keys |= diff > 0 ? kKeyLeft : kKeyRight;
    return false;
}

// Rebuilt from nothing each time, so the flags of a dress taken off drop out. A complete set adds
// its own flags when its id has a set-dress template.
void CYLocalCharacter::RecomputeActionFlags()
{
    DWORD f = 0;
    for (LONG slot = 0; slot < kDressSlotCount; ++slot)
        if (const CYDressItemObject* d = DressAt(slot)) f |= static_cast<DWORD>(d->dressFlags);
    LONG setId = 0;
    if (CheckCompleteDressSet(setId, *this))
        if (CYItemObject* t = FindItemTemplate(setId); t && t->IsKindOf(CLASS_SETDRESS))
            f |= static_cast<CYSetDressItemObject*>(t)->ActionFlags();
    actionFlags = f;
}

void CYLocalCharacter::Update()
{
    CYGameContext& ctx = *GetGameContext();
    ctx.prevKeys = ctx.keys;
    ReadMovementKeys(ctx.keys);
    // Taken before click-to-move adds its keys, so those do not count as pressed in this tick. The
    // cancel test below also has to come before them, or they would end the walk they serve.
    ctx.keysPressed = ctx.keys & ~ctx.prevKeys;
    ctx.keysReleased = ctx.prevKeys & ~ctx.keys;

    // A key (Shift alone excepted) or a bump ends a click-to-move.
    if ((flags & kCharBumped) || (ctx.keys & ~static_cast<DWORD>(kKeyShift))) flags &= ~kToTarget;
    struct Follow {
        DWORD flag;
        float near;
        DWORD keys;
    };
    // Walking ends within 20 units and running within 70. A runner 60 units from the target, and
    // already facing it, loses the flag and gets no key.
    for (const Follow& f : {Follow{kCharWalkToTarget, 20, kKeyUp}, Follow{kCharRunToTarget, 70, kKeyUp | kKeyShift}}) {
        if (!(flags & f.flag)) continue;
        const Vec3 dir{moveTarget.x - position.x, moveTarget.y - position.y, moveTarget.z - position.z};
        if (flags & kCharOnFurniture) {
            ctx.keys |= kKeyUp;
        } else if (TurnToward(dir)) {
            if (Vec3LengthXY(dir) >= f.near) ctx.keys |= f.keys;
            else flags &= ~f.flag; // arrived
        }
    }
    if (ctx.keys) ResetIdleTimer();

    conditionAverage = static_cast<float>(condition[0] + condition[1] + condition[2]) / 3.0f;
    tired = conditionAverage < 50 ? 1 : 0;
    // The countdown is set at the first update and again while a collapse runs; a later change of
    // the average does not move it. An average of 15 gives 3 units of drawTime.
    if (currentAction == kCollapseAction || currentAction == kStandingCollapseAction || !s_collapseArmed) {
        collapseTime = ctx.drawTime + conditionAverage * 0.2f;
        s_collapseArmed = true;
    }
    if (CYActionState* state = CurrentState()) state->HandleInput(*this, ctx.keys);
    if (conditionAverage < 20 && ctx.drawTime > collapseTime) ChangeAction(kCollapseAction, false);
    if (Vec3LengthXY(slideVelocity) > 5) SetNextAction(kWalkAction);
    if (nextAction != currentAction) {
        const CYActionState* state = CurrentState();
        if (!state || state->finished) {
            EnterNextAction();
            PostureFromAction();
        }
    }
    if (currentAction == kStandAction && facedCharacter) {
        const Vec3& f = facedCharacter->position;
        TurnToward({f.x - position.x, f.y - position.y, f.z - position.z});
    }
    // A code already set is kept. Otherwise the first low value wins: conditions 40, 30 and 90
    // give 11.
    if (statusCode == 0) {
        if (condition[0] < 50) statusCode = 11;
        else if (condition[1] < 50) statusCode = 12;
        else if (condition[2] < 50) statusCode = 13;
    }
    MoveStep();
    RecomputeActionFlags();
}

void CYLocalCharacter::MoveStep()
{
    const float dt = TickSeconds();
    const float ex = pushVelocity.x + slideVelocity.x, ey = pushVelocity.y + slideVelocity.y;
    position.x += (std::cos(azimuth) * speed + ex) * dt;
    position.y += (std::sin(azimuth) * speed + ey) * dt;
    azimuth += turnRate * dt;
    // The sweep covers the avatar's own movement only.
    previousPosition.x += ex * dt;
    previousPosition.y += ey * dt;
    if (Outdoors()) {
        position.x = std::clamp(position.x, 80.0f, 8100.0f);
        position.y = std::clamp(position.y, -8100.0f, -80.0f);
    }
    // Cleared just before the test so that it tells of this tick; the next Update reads it to end
    // a click-to-move.
    flags &= ~static_cast<DWORD>(kCharBumped);
    Collide(0);

    const float f = (slideVelocity.z + verticalSpeed) * dt;
    if (f >= 0 || s_fallRemaining >= -f) position.z += f;
    else position.z -= s_fallRemaining; // lands on the floor, not in it
    flags &= ~static_cast<DWORD>(kCharInWater | kCharOnGround);
    UpdateGround();
    previousPosition = position;
}

// Mode 0 is the tick's own move. After an object hit it calls itself in mode 1 to test the slide
// and, when pushed back, first in mode 2 to test the push; those modes go no deeper, and mode 0
// puts the position back after them. Mode 3 takes the full box, unturned and unlifted.
void CYLocalCharacter::Collide(int mode)
{
    if (flags & kCharOnFurniture) return;
    const float dt = TickSeconds();
    const Vec3 s = GraphicScale(graphic);
    const float k = mode == 3 ? 1.0f : 0.9f;
    const BoxBounds& cb = collisionBox;
    const float hx = std::max(0.0f, (cb.max.x - cb.min.x) * s.x * k / 2);
    const float hy = std::max(0.0f, (cb.max.y - cb.min.y) * s.y * k / 2);
    float hz = std::max(0.0f, (cb.max.z - cb.min.z) * s.z * k / 2);
    // Raises the box's bottom so that low things pass under it: on foot, a half height of 90
    // becomes 15, and about a centre 75 up it covers heights 60 to 90.
    if (mode != 3) hz = std::max(0.0f, hz - 75);
    const float lift = mode == 3 ? 0 : Lift();
    const OrientedBox box = TurnedBox({position.x, position.y, position.z + lift}, hx, hy, hz, mode == 3 ? 0 : azimuth);

    const Vec3 move{position.x - previousPosition.x, position.y - previousPosition.y, 0};
    const float d = Vec3LengthXY(move);
    // Standing still has no direction; dividing by 1 keeps dir at zero.
    const float len = d > 0 ? d : 1;
    const Vec3 dir{move.x / len, move.y / len, 0};
    const float w = mode == 3 ? 0 : hx;
    const Vec3 from{previousPosition.x - dir.x * w, previousPosition.y - dir.y * w, position.z + lift};
    const TraceQuery q = SweepBox(box, from, {position.x, position.y, position.z + lift}, this);
    CYBaseObject* hit = q.hitObject;

    // No object: the terrain under the four bottom corners.
    bool terrain = false;
    Vec3 slope{0, 0, 0};
    if (!hit && Outdoors()) {
        const float tz = currentAction == kLowMountAction
                             ? 82
                             : (currentAction >= kFirstTallMountAction && currentAction <= kLastRideAction ? 150 : 75);
        const float cx = (cb.max.x - cb.min.x) * s.x * 0.75f / 2, cy = (cb.max.y - cb.min.y) * s.y * 0.75f / 2;
        const float cz = (cb.max.z - cb.min.z) * s.z * 0.75f / 2;
        const OrientedBox low = TurnedBox({position.x, position.y, position.z + tz}, cx, cy, cz, azimuth);
        int below = 0;
        for (const Vec3& c :
             {low.origin, Vec3{low.origin.x + low.edgeA.x, low.origin.y + low.edgeA.y, low.origin.z},
              Vec3{low.origin.x + low.edgeB.x, low.origin.y + low.edgeB.y, low.origin.z},
              Vec3{low.origin.x + low.edgeA.x + low.edgeB.x, low.origin.y + low.edgeA.y + low.edgeB.y, low.origin.z}}) {
            if (CharacterScene().GroundHeight(c.x, c.y) <= c.z) continue;
            const Vec3 n = PlaceScene().TerrainNormal(c.x, c.y);
            slope = {slope.x + n.x, slope.y + n.y, slope.z + n.z};
            ++below;
        }
        if (below > 0) {
            terrain = true;
            slope = {slope.x / below, slope.y / below, slope.z / below};
        }
    }

    if (hit || terrain) {
        bumpedObject = terrain ? CharacterScene().WorldObject() : hit;
        position = previousPosition;
        float L = 0;
        if (terrain) {
            // Pushed back along the slope.
            position.x += dt * speed * slope.x;
            position.y += dt * speed * slope.y;
        } else {
            // Distance from the old position to the contact, as the sweep began w behind it. With
            // w = 20 and d = 10, a fraction of 0.8 gives 30 * 0.8 - 20 = 4 forward, 0.5 gives 5
            // back, and 0.2 is held at -10, the length of the move.
            L = std::max((w + d) * q.nearest - w, -d);
            position.x += dir.x * L;
            position.y += dir.y * L;
            speed = 0;
            if (GetGameContext()->debugLevel != 0) {
                char line[96];
                std::snprintf(line, sizeof line, "collide L=%.3f w=%.3f d=%.3f\n", L, w, d);
                PlaceScene().Trace(line);
            }
        }
        // A zero tick gives no velocity (never a division by zero).
        auto along = [&](float length) {
            // A length of 7 in a tick of 0.05 gives 98: 140 per second, times 0.7.
            return dt > 0 && length >= 0 ? Vec3{dir.x * length / dt * 0.7f, dir.y * length / dt * 0.7f, 0} : Vec3{};
        };
        if (mode == 1) {
            const Vec3 v = along(L);
            slideVelocity.x = v.x;
            slideVelocity.y = v.y;
        } else if (mode == 2) {
            const Vec3 v = along(L);
            pushVelocity.x = v.x;
            pushVelocity.y = v.y;
        } else if (mode == 0) {
            // A negative L means the contact lies behind the old position, so the way back becomes
            // a push velocity for later ticks. Mode 2 replaces it if that way is blocked as well.
            // Terrain leaves L at 0 and skips this.
            if (L < 0) {
                pushVelocity =
                    dt > 0 ? Vec3{(position.x - previousPosition.x) / dt, (position.y - previousPosition.y) / dt, 0}
                           : Vec3{};
                Collide(2);
                position = previousPosition;
            }
            if (!terrain) {
                Vec3 n = q.hitNormal;
                const float nl = Vec3Length(n);
                n = nl > 0 ? Vec3{n.x / nl, n.y / nl, n.z / nl} : Vec3{};
                previousPosition = position;
                // Removes the part of dir that runs into the surface and keeps what runs along it.
                // Moving along (1, 0) against a normal of (-0.6, 0.8) gives dn = -0.6 and a slide
                // of (9.6, 7.2); head-on against (-1, 0) gives none.
                const float dn = dir.x * n.x + dir.y * n.y;
                slideVelocity.x = (dir.x - dn * n.x) * 15;
                slideVelocity.y = (dir.y - dn * n.y) * 15;
                position.x += slideVelocity.x * dt;
                position.y += slideVelocity.y * dt;
                Collide(1);
                position = previousPosition;
            }
        }
        flags |= kCharBumped;
    } else if (mode == 0) {
        // A free tick halves what is left of slide and push, so 12 fades to 6, then 3.
        slideVelocity.x *= 0.5f;
        slideVelocity.y *= 0.5f;
        pushVelocity = {pushVelocity.x * 0.5f, pushVelocity.y * 0.5f, pushVelocity.z * 0.5f};
    } else if (mode == 1) {
        pushVelocity = {pushVelocity.x * 0.5f, pushVelocity.y * 0.5f, pushVelocity.z * 0.5f};
    }
    if (PlaceScene().PassesBackgroundDepthTest(box)) flags |= kCharInView;
    else flags &= ~kCharInView;
}

void CYLocalCharacter::UpdateGround()
{
    if (flags & kCharOnFurniture) return;
    const float dt = TickSeconds();
    const float drop = currentAction == kLowMountAction
                           ? 180
                           : (currentAction >= kFirstTallMountAction && currentAction <= kLastRideAction ? 120 : 200);
    const Vec3 s = GraphicScale(graphic);
    const BoxBounds& cb = collisionBox;
    const float hx = std::max(0.0f, (cb.max.x - cb.min.x) * s.x * 0.4f / 2),
                hy = std::max(0.0f, (cb.max.y - cb.min.y) * s.y * 0.4f / 2);
    const float hz = std::max(0.0f, (cb.max.z - cb.min.z) * s.z / 2);
    // The box's bottom sweeps from 300 above the drop point down to it.
    const Vec3 end{position.x, position.y, position.z - drop};
    // On foot this reaches from 100 above the position to 200 below it, on the low mount from 120
    // to 180, on the tall ones from 180 to 120.
    const Vec3 start{end.x, end.y, end.z + 300};
    const OrientedBox box = TurnedBox({end.x, end.y, end.z + hz}, hx, hy, hz, 0);
    const TraceQuery q = SweepBox(box, {start.x, start.y, start.z + hz}, {end.x, end.y, end.z + hz}, this);

    ICharacterScene& scene = CharacterScene();
    const float terrain = scene.GroundHeight(position.x, position.y);
    flags &= ~static_cast<DWORD>(kCharOnObject);
    if (q.hitObject) {
        flags |= kCharOnObject;
        // At height 50 on foot the sweep starts at 150; a fraction of 0.3 puts the floor at 150 -
        // 90 = 60, and the avatar is lifted there. Terrain that is higher wins.
        floorHeight = std::max(start.z - 300 * q.nearest, terrain);
    } else {
        floorHeight = terrain;
        if (scene.IsWater(position.x, position.y)) flags |= kCharInWater;
    }
    // A gap of up to 1 unit counts as standing. A jump from the floor therefore has to rise by
    // more than 1 in its first tick, or verticalSpeed is zeroed here.
    if (floorHeight + 1 < position.z) {
        flags &= ~static_cast<DWORD>(kCharOnGround);
        verticalSpeed -= dt * kGravity;
        s_fallRemaining = position.z - floorHeight;
    } else {
        flags |= kCharOnGround;
        position.z = floorHeight;
        verticalSpeed = 0;
        s_fallRemaining = 0;
    }
}

// ---- drawing ----

Vec3 CYLocalCharacter::PredictPosition(float e) const
{
    Vec3 p{position.x + e * (std::cos(azimuth) * speed + slideVelocity.x + pushVelocity.x),
           position.y + e * (std::sin(azimuth) * speed + slideVelocity.y + pushVelocity.y),
           position.z + e * (verticalSpeed + slideVelocity.z + pushVelocity.z) + 1};
    p.z = std::max(p.z, floorHeight);
    return p;
}

bool CYLocalCharacter::SinksInWater(bool water)
{
    // A jump counts as out of the water. The sound plays on a change: 41 on entering, 42 on
    // leaving.
    const BYTE now = water && currentAction != kJumpAction ? 1 : 0;
    if (now != inWater) PlaceScene().PlaySoundEffect(now ? 41 : 42);
    inWater = now;
    return now != 0;
}

bool CYLocalCharacter::DrawSelf(IObjectView& view)
{
    const bool goOn = CYCharacter::DrawSelf(view);
    if (flags & kToTarget) {
        // The marker sinks 3, 6, 9 and 12 units below the target and then returns to it, one step
        // per draw call.
        static constexpr int kSteps[] = {1, 2, 3, 4, 0};
        const int k = kSteps[markerStep];
        markerStep = (markerStep + 1) % 5;
        PlaceScene().DrawMoveMarker({moveTarget.x, moveTarget.y, moveTarget.z - 3.0f * static_cast<float>(k)});
    }
    return goOn;
}

void CYLocalCharacter::DrawOverlay(IObjectView& view)
{
    int left = 0, y = 0;
    if (!PlaceOverlayLabel(view, left, y)) return;
    const IPlaceScene& scene = PlaceScene();
    const float fps = scene.FramesPerSecond();
    // The label's colour tells the connection's health.
    DWORD colour = 0xFF00FFFFu;
    // A slow link outweighs a good frame rate: 30 frames with a round trip of 0.7 get the same
    // colour as 4 frames. From 5 to just under 12 frames the first colour stays.
    if (fps < 5 || scene.RoundTripSeconds() > 0.6f) colour = 0xFF0000DCu;
    else if (fps >= 12) colour = 0xFF00FF78u;
    char text[64];
    std::snprintf(text, sizeof text, "%s", LabelName());
    CharacterScene().DrawLabel(text, left, y, colour, 0, 900);
}
