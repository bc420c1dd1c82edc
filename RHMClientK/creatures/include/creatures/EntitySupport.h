// The free functions the creature code stands on: time, records, lookups, traces,
// bounds, the box query, the local player, water probes, screen effects and the
// fixed answers of what only a server could know. Lookups by name or player index
// find nothing in the client; callers treat the empty answer as the normal one.
#pragma once

#include "app/Collision.h"
#include "creatures/CreatureWorld.h"
#include "creatures/Vector.h"
#include "objects/EntityRecord.h"
#include "objects/TraceQuery.h"

class CYBaseObject;

// ---- time and records ----
float GetGameTime();
CYEntityRecord* GetEntityRecord(CYBaseObject* object);
inline bool IsValidEntity(const CYEntityRecord* record) { return record != nullptr; }

// ---- lookups (nothing to find in the client) ----
CYBaseObject* FindEntityByKey(CYBaseObject* start, const char* key, const char* value);
CYBaseObject* y_find_entity_by_classname(CYBaseObject* start, const char* name);
CYBaseObject* y_find_nearest_entity(const char* name, const Vec3& point, float radius);
CYBaseObject* y_find_entity_stub(CYBaseObject* start, const Vec3& centre, float radius);
CYBaseObject* GetPlayerByIndex(int index);

// ---- view vectors (into the context's forward, right and up) ----
void y_view_vectors(const Vec3& angles);
void y_set_view_angles(const Vec3& angles);
Vec3 y_inverse_view_vectors(const Vec3& angles);
void y_set_move_direction(CYEntityRecord& record);

// ---- traces: the world's trace test along a segment; fraction (nearest) 1.0 when
// nothing was hit ----
void TraceSegment(const Vec3& start, const Vec3& end, int flag, CYBaseObject* ignore, TraceQuery& result);
void TraceBox(const Vec3& start, const Vec3& end, int flag, int hull, CYBaseObject* ignore, TraceQuery& result);
void y_get_last_trace(TraceQuery& result);
// The object the last segment or box trace hit; null when it hit nothing.
CYBaseObject* LastTraceHitObject();
// An object that goes away is no longer the last hit.
void ForgetTraceHit(const CYBaseObject* gone);

// ---- bounds and origin (removal: RemoveEntity) ----
void SetEntityBounds(CYEntityRecord& record, const Vec3& mins, const Vec3& maxs);
void SetEntityOrigin(CYEntityRecord& record, const Vec3& point);

// ---- the box query and the local player ----
// Objects whose world box overlaps the query box: the local player, the other
// players, the object tree depth first, then the quadtree cells; at most max.
int y_find_entities_in_box(CYBaseObject** out, int max, const Vec3& mins, const Vec3& maxs);
inline constexpr float kNearPlayerDistance = 600.0f;
CYBaseObject* y_local_player_if_near(CYBaseObject& item);
CYBaseObject* y_near_local_player_by_origin(const CYEntityRecord& record);
// The world position of the object's graphic (its origin without one).
Vec3 GraphicPosition(const CYBaseObject& object);

// ---- water probes (the point contents are never water here) ----
float y_find_water_level(const Vec3& point, float low, float high);
float y_box_water_level(const BoxBounds& box);
void y_water_probe(const BoxBounds& box);

// ---- screen effects: their values are built, nothing is sent ----
struct FadeRecord {
    WORD duration = 0, holdTime = 0, flags = 0;
    BYTE red = 0, green = 0, blue = 0, alpha = 0;
};
int ToFixed16(float value, float scale);
void y_shake_players(const Vec3& centre, float amplitude, float frequency, float duration, float radius);
void y_shake_all_players(const Vec3& centre, float amplitude, float frequency, float duration);
void y_fill_fade_record(FadeRecord& record, const Vec3& colour, float duration, float hold, int alpha, int flags);
void y_fade_all_players(const Vec3& colour, float duration, float hold, int alpha, int flags);
void y_fade_player(CYBaseObject* player, const Vec3& colour, float duration, float hold, int alpha, int flags);
inline void y_send_fade(CYBaseObject*, const FadeRecord&) {}

// ---- other ----
void UpdateMovementKeyEdges();
inline void y_vec3_zero(float* v) { v[0] = v[1] = v[2] = 0; }
void y_random_direction(Vec3& out);
void y_dead_zone_direction(Vec3& out, const Vec3& offset, const Vec3& halfSize);
bool y_names_equal(const char* a, const char* b);

// ---- fixed answers: emitters and queries a later world may supply ----
inline void y_null_hook3(CYBaseObject*, const char*, const Vec3&, float, float, int) {}
inline void EntityNullHook(CYBaseObject*, const char*, float, float, int, int) {}
inline void y_null_hook9() {}
inline void y_null_hook2(const Vec3&, const Vec3&, int, int, CYBaseObject*, TraceQuery&) {}
inline void y_null_hook4() {}
inline void y_vec3_clear(Vec3& out) { out = {}; }
inline int y_return_one(LONG, LONG) { return 1; }
inline int y_stub_int2(const Vec3&) { return 0; }
inline int EntityStubZeroD() { return 0; }
inline int EntityStubZeroB() { return EntityStubZeroD(); }
inline int EntityStubZeroA() { return EntityStubZeroD(); }
inline int EntityStubZeroE() { return EntityStubZeroD(); }
inline int EntityStubZeroC() { return 0; }
inline int EntityStubZeroF() { return 0; }
inline void EntityNullHookA() {}
inline void EntityNullHookB() {}
inline void EntityNullHookC() {}
inline void EntityNullHookD() {}
inline void EntityNullHookF() {}
inline void EntityNullHookG(const Vec3&) {}
inline void EntityNullHookH() {}
inline void EntityNullHookI() {}
inline void EntityNullHookJ() {}
inline void EntityNullHookK() {}
inline void EntityNullHookL() {}
inline void EntityNullHookM() {}
inline int EntityStubZeroG() { return 0; }
