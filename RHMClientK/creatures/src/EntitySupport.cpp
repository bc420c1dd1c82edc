/*
 * Supplies creature code with entity services: time, lookups, traces, bounds, water levels, screen
 * fades and movement key edges. Much of it works through the shared game context, so view vectors
 * and key masks last only until the next call that writes them. Traces go through TraceSegment to
 * the installed CreatureWorld, which must be set beforehand, and leave the object they hit in a
 * file-wide pointer. The box search also asks that world for the player, avatars, object tree and
 * quadtree cells.
 */
#include "creatures/EntitySupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "app/Maths.h"
#include "objects/BaseObject.h"
#include "objects/ObjectView.h"
#include "platform/ByteText.h"
#include "world/GraphicObject.h"

float GetGameTime() { return GetGameContext()->drawTime; }

CYEntityRecord* GetEntityRecord(CYBaseObject* object) { return object ? object->entity : nullptr; }

CYBaseObject* FindEntityByKey(CYBaseObject*, const char*, const char*) { return nullptr; }
CYBaseObject* y_find_entity_by_classname(CYBaseObject* start, const char* name)
{
    return FindEntityByKey(start, "classname", name);
}

// A match by target name wins outright, whatever its distance. The classname walk compares squared
// distances with the squared radius, sparing a square root, but gets no candidates while
// FindEntityByKey returns null.
CYBaseObject* y_find_nearest_entity(const char* name, const Vec3& point, float radius)
{
    if (CYBaseObject* named = FindEntityByTargetName(nullptr, name)) return named;
    CYBaseObject* best = nullptr;
    float bestDistance = radius * radius;
    for (CYBaseObject* o = y_find_entity_by_classname(nullptr, name); o; o = y_find_entity_by_classname(o, name)) {
        if (!o->entity) continue;
        const float dx = o->entity->origin.x - point.x, dy = o->entity->origin.y - point.y,
                    dz = o->entity->origin.z - point.z;
        const float d = dx * dx + dy * dy + dz * dz;
        if (d < bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    return best;
}

CYBaseObject* y_find_entity_stub(CYBaseObject*, const Vec3&, float) { return nullptr; }
CYBaseObject* GetPlayerByIndex(int) { return nullptr; }

// The result lands in the context's forward, right and up, replacing the previous ones; callers
// that need the old axes must copy them first.
void y_view_vectors(const Vec3& angles)
{
    CYGameContext* c = GetGameContext();
    AnglesToAxes(angles, c->forward, c->right, c->up);
}

void y_set_view_angles(const Vec3& angles) { y_view_vectors({-angles.x, angles.y, angles.z}); }

Vec3 y_inverse_view_vectors(const Vec3& angles)
{
    y_view_vectors(angles);
    CYGameContext* c = GetGameContext();
    // Copied by value because the writes below overwrite the same three vectors. With f (1,0,0), r
    // (0,-1,0) and u (0,0,1), the results are the plain x, y and z axes.
    const Vec3 f = c->forward, r = c->right, u = c->up;
    // The transposed basis, with the right vector turned round first.
    const Vec3 nr{-r.x, -r.y, -r.z};
    c->forward = {f.x, nr.x, u.x};
    c->right = {f.y, nr.y, u.y};
    c->up = {f.z, nr.z, u.z};
    return c->right;
}

// Turns angles into a direction and then clears them, so a second call would lose the direction.
// The y values -1 and -2, with x and z zero, are codes for straight up and straight down; other
// angles go through y_view_vectors and so also change the context's axes.
void y_set_move_direction(CYEntityRecord& record)
{
    const Vec3& a = record.angles;
    if (a.x == 0 && a.y == -1 && a.z == 0) record.forward = {0, 0, 1};
    else if (a.x == 0 && a.y == -2 && a.z == 0) record.forward = {0, 0, -1};
    else {
        y_view_vectors(a);
        record.forward = GetGameContext()->forward;
    }
    record.angles = {};
}

namespace {
CYBaseObject* g_lastTraceHit = nullptr; // compared, never followed
} // namespace

void TraceSegment(const Vec3& start, const Vec3& end, int, CYBaseObject* ignore, TraceQuery& result)
{
    InitTraceResult(result);
    result.ignoreObject = ignore;
    result.queryType = TraceQuery::segment;
    result.start = start;
    result.end = end;
    // Sorting each coordinate keeps the box valid when the segment runs backwards: from x 5 to x 2
    // gives 2 to 5.
    result.bounds.min = {std::min(start.x, end.x), std::min(start.y, end.y), std::min(start.z, end.z)};
    result.bounds.max = {std::max(start.x, end.x), std::max(start.y, end.y), std::max(start.z, end.z)};
    CreatureWorld().TraceTest(result);
    // A miss reports fraction 1, the full length of the segment, whatever the world left there.
    if (!result.hitObject) result.nearest = 1.0f;
    g_lastTraceHit = result.hitObject;
}

CYBaseObject* LastTraceHitObject() { return g_lastTraceHit; }

// Drops the remembered pointer when its object goes away; otherwise a new object at the same
// address could pass for the old hit.
void ForgetTraceHit(const CYBaseObject* gone)
{
    if (g_lastTraceHit == gone) g_lastTraceHit = nullptr;
}

// The box has no thickness here: only the line from start to end is tested, and the hull argument
// is ignored.
void TraceBox(const Vec3& start, const Vec3& end, int flag, int, CYBaseObject* ignore, TraceQuery& result)
{
    TraceSegment(start, end, flag, ignore, result);
}

// Rebuilds a result from the context's trace fields, not from the object LastTraceHitObject
// returns; the hit object keeps its default.
void y_get_last_trace(TraceQuery& result)
{
    result = TraceQuery{};
    const CYGameContext* c = GetGameContext();
    result.nearest = c->traceFraction;
    result.hitPoint = c->traceEndPos;
    result.hitNormal = c->tracePlaneNormal;
    result.planeLimit = c->tracePlaneDist;
    result.hitIndex = c->traceHitGroup;
    result.queryType = static_cast<LONG>(c->traceAllSolid);
}

// Keeps size in step with the corners: mins (-5,-5,0) and maxs (5,5,2) give (10,10,2).
void SetEntityBounds(CYEntityRecord& record, const Vec3& mins, const Vec3& maxs)
{
    record.mins = mins;
    record.maxs = maxs;
    record.size = {maxs.x - mins.x, maxs.y - mins.y, maxs.z - mins.z};
}

// Moves the record and the drawn node together; writing origin alone would leave the graphic
// behind. The kind check must come before the cast, as not every graphic is a node.
void SetEntityOrigin(CYEntityRecord& record, const Vec3& point)
{
    record.origin = point;
    if (record.owner && record.owner->graphic && record.owner->graphic->IsKindOf(kGraphicNode))
        static_cast<CYNode*>(record.owner->graphic)->SetPosition(point.x, point.y, point.z);
}

// Prefers the drawn node's position, then the record's origin, and gives the zero point when the
// object has neither.
Vec3 GraphicPosition(const CYBaseObject& object)
{
    if (object.graphic && object.graphic->IsKindOf(kGraphicNode))
        return static_cast<const CYNode*>(object.graphic)->transform.position;
    return object.entity ? object.entity->origin : Vec3{};
}

namespace {

bool Overlaps(CYBaseObject& o, const BoxBounds& query)
{
    // The stored box serves when there is no view; with one, the box is worked out afresh from the
    // object's oriented bounds.
    BoxBounds box = o.worldBox;
    if (IObjectView* view = CreatureWorld().View()) {
        OrientedBox oriented;
        o.GetWorldBoundingBox(*view, oriented);
        TransformedBoxBounds(oriented, box);
    }
    return BoxOverlap(box, query) != 0;
}

// Collects into a bounded array; false once it is full.
struct BoxCollector {
    CYBaseObject** out;
    int max;
    int count = 0;
    // Returns false as soon as the last slot is taken, not on the next attempt: with max 2, the
    // second overlapping object is stored and ends the search.
    bool Add(CYBaseObject& o, const BoxBounds& query)
    {
        if (count >= max) return false;
        if (Overlaps(o, query)) out[count++] = &o;
        return count < max;
    }
};

} // namespace

// The order of the walks sets priority: the player, avatars, tree objects, then quadtree cells.
// With a small capacity the later groups may not be looked at.
int y_find_entities_in_box(CYBaseObject** out, int max, const Vec3& mins, const Vec3& maxs)
{
    // Nothing may be written for an empty or negative capacity.
    if (!out || max < 1) return 0;
    const BoxBounds query{mins, maxs};
    ICreatureWorld& world = CreatureWorld();
    BoxCollector c{out, max};
    if (CYBaseObject* player = world.LocalPlayer())
        if (!c.Add(*player, query)) return c.count;
    bool full = false;
    // The flag carries a full array out of the callback, so the walks below are skipped as well.
    world.ForEachAvatar([&](CYBaseObject& o) {
        full = !c.Add(o, query);
        return !full;
    });
    if (full) return c.count;
    if (CYBaseObject* root = world.ObjectTreeRoot())
        for (CYBaseObject* o = root->FirstDescendant(); o && !root->IsWalkDone(); o = root->NextDescendant())
            if (!c.Add(*o, query)) return c.count;
    for (int cell = 0; cell < world.QuadtreeCellCount(); ++cell)
        for (CYBaseObject* o = world.QuadtreeCell(cell); o; o = o->nextSibling)
            if (!c.Add(*o, query)) return c.count;
    return c.count;
}

namespace {
} // namespace

CYBaseObject* y_local_player_if_near(CYBaseObject& item)
{
    ICreatureWorld& world = CreatureWorld();
    Vec3 player;
    if (!world.LocalPlayer() || !world.LocalPlayerPosition(player)) return nullptr;
    return Vec3Distance(GraphicPosition(item), player) < kNearPlayerDistance ? world.LocalPlayer() : nullptr;
}

// Unlike y_local_player_if_near, this measures from the record's origin, which can differ from the
// drawn position.
CYBaseObject* y_near_local_player_by_origin(const CYEntityRecord& record)
{
    ICreatureWorld& world = CreatureWorld();
    Vec3 player;
    if (!world.LocalPlayer() || !world.LocalPlayerPosition(player)) return nullptr;
    return Vec3Distance(record.origin, player) < kNearPlayerDistance ? world.LocalPlayer() : nullptr;
}

// Halves the span until it is at most 1, keeping low in water and high out of it. It assumes water
// without gaps from low up to the surface. With low 0, high 8 and a surface at 5.5, it probes 4
// (water), 6 (dry) and 5 (water), then returns 5. A dry starting point returns low unchanged.
float y_find_water_level(const Vec3& point, float low, float high)
{
    constexpr int kWater = -3;
    Vec3 probe = point;
    probe.z = low;
    if (y_stub_int2(probe) != kWater) return low;
    while (high - low > 1.0f) {
        probe.z = low + (high - low) * 0.5f;
        if (y_stub_int2(probe) == kWater) low = probe.z;
        else high = probe.z;
    }
    return low;
}

float y_box_water_level(const BoxBounds& box)
{
    const Vec3 centre{(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f};
    return y_find_water_level(centre, centre.z, centre.z + 1024.0f);
}

void y_water_probe(const BoxBounds& box)
{
    const float surface = y_find_water_level(box.min, box.min.z, box.min.z + 256.0f);
    if (surface - box.min.z < 8.0f) y_find_water_level(box.max, box.max.z, box.max.z + 256.0f);
}

// Fixed-point value held to 16 bits. At scale 4096, 2.5 becomes 10240, and 16 or more stops at
// 65535. The negated test also sends NaN to 0, which a plain `v <= 0` would let through to the
// cast.
int ToFixed16(float value, float scale)
{
    const double v = static_cast<double>(value) * scale;
    if (!(v > 0)) return 0;
    if (v >= 65535.0) return 65535;
    return static_cast<int>(v);
}

void y_shake_players(const Vec3&, float, float frequency, float duration, float)
{
    (void)ToFixed16(duration, 4096);
    (void)ToFixed16(frequency, 256);
    for (int i = 1; i <= GetGameContext()->maxClients; ++i)
        if (GetPlayerByIndex(i) == nullptr) continue;
}

void y_shake_all_players(const Vec3& centre, float amplitude, float frequency, float duration)
{
    y_shake_players(centre, amplitude, frequency, duration, 0);
}

// The byte casts do not clamp, so colour parts and alpha must already lie between 0 and 255.
void y_fill_fade_record(FadeRecord& record, const Vec3& colour, float duration, float hold, int alpha, int flags)
{
    record.duration = static_cast<WORD>(ToFixed16(duration, 4096));
    record.holdTime = static_cast<WORD>(ToFixed16(hold, 4096));
    record.flags = static_cast<WORD>(flags);
    record.red = static_cast<BYTE>(colour.x);
    record.green = static_cast<BYTE>(colour.y);
    record.blue = static_cast<BYTE>(colour.z);
    record.alpha = static_cast<BYTE>(alpha);
}

void y_fade_all_players(const Vec3& colour, float duration, float hold, int alpha, int flags)
{
    FadeRecord record;
    y_fill_fade_record(record, colour, duration, hold, alpha, flags);
    for (int i = 1; i <= GetGameContext()->maxClients; ++i)
        if (CYBaseObject* player = GetPlayerByIndex(i)) y_send_fade(player, record);
}

void y_fade_player(CYBaseObject* player, const Vec3& colour, float duration, float hold, int alpha, int flags)
{
    FadeRecord record;
    y_fill_fade_record(record, colour, duration, hold, alpha, flags);
    if (player) y_send_fade(player, record);
}

// Compares this reading with the last: old keys 0011 and new 0110 give pressed 0100 and released
// 0001. A second call in the same frame would wipe the edges before they are used, so call it once
// per frame.
void UpdateMovementKeyEdges()
{
    CYGameContext* c = GetGameContext();
    c->prevKeys = c->keys;
    DWORD now = 0;
    ReadMovementKeys(now);
    c->keysPressed = now & ~c->prevKeys;
    c->keysReleased = c->prevKeys & ~now;
    c->keys = now;
}

// Points sideways or upwards, as z starts at 0, and is not normalised.
void y_random_direction(Vec3& out) { out = {RandomFloat(-1, 1), RandomFloat(-1, 1), RandomFloat(0, 1)}; }

// Takes the half size off each axis and normalises the rest: with half size 10, offsets 14, -14
// and 6 leave 4, -4 and 0. Inside the box nothing remains, so straight up stands in for a zero
// vector that has no direction.
void y_dead_zone_direction(Vec3& out, const Vec3& offset, const Vec3& halfSize)
{
    auto beyond = [](float v, float h) { return v > h ? v - h : (v < -h ? v + h : 0.0f); };
    out = {beyond(offset.x, halfSize.x), beyond(offset.y, halfSize.y), beyond(offset.z, halfSize.z)};
    if (out.x == 0 && out.y == 0 && out.z == 0) out = {0, 0, 1};
    else Vec3Normalize(out);
}

// Null or empty names match nothing, so two unnamed entities do not count as equal.
bool y_names_equal(const char* a, const char* b) { return a && b && *a && *b && platform::EqualsNoCase(a, b); }
