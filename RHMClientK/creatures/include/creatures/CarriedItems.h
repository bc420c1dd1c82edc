// Damage gathered over one step and applied at once, the registry of ammunition
// names and the weapon information table, the bullet mark, and the small pickup
// routines of carried items. Only the accumulator and the bullet mark are called in
// the client; the registries stay empty.
#pragma once

#include <array>
#include <string>

#include "app/Collision.h"
#include "objects/TraceQuery.h"
#include "platform/Types.h"

class CYBaseObject;

// ---- the damage accumulator ----
void ClearAccumulatedDamage();
// Gathers damage for one victim; a different victim first applies what was gathered.
void AddAccumulatedDamage(CYBaseObject* inflictor, CYBaseObject* victim, float amount, DWORD kinds);
// The gathered damage through the target's ApplyDamage; 0 without a target.
LONG ApplyAccumulatedDamage(CYBaseObject* inflictor, CYBaseObject* attacker);
struct AccumulatedDamage {
    CYBaseObject* target = nullptr; // not owned
    float amount = 0;
    DWORD kinds = 0;
};
const AccumulatedDamage& GatheredDamage();
// A creature that goes away is no longer the target.
void ForgetDamageTarget(const CYBaseObject* gone);

// ---- bullet marks ----
// The object's damage decal, or a random one of 0 to 4 without an object.
int PickDecalForObject(CYBaseObject* object, int kind);
// Marks what the trace hit when it takes marks (solid kind 4 or move kind 13): the
// decal kind asked for (128 for bullet kind 5, else 2); -1 without a mark.
int MarkBulletHit(const TraceQuery& trace, int bulletKind);
inline int TraceDecalStub(const TraceQuery&) { return 0; }

// ---- ammunition and weapons ----
struct AmmoEntry {
    std::string name;
    LONG index = 0;
};
struct WeaponInfo {
    LONG slot = 0, position = 0;
    std::string primaryAmmo;
    LONG primaryMax = 0;
    std::string secondaryAmmo;
    LONG secondaryMax = 0;
    std::string model;
    LONG maxClip = 0, id = 0, flags = 0, weight = 0;
};
inline constexpr int kAmmoEntries = 32, kWeaponIds = 32;
// 0 for a name already present (any case); otherwise the next index (after 31 comes
// 0 again), which the name takes.
LONG RegisterAmmoName(const char* name);
// Stores a weapon's information at its id; an id outside 0..31 is refused (false).
bool StoreWeaponInfo(const WeaponInfo& info);
// The ammunition index of the first weapon whose primary or secondary ammunition has
// the name; -1.
LONG AmmoIndexByName(const char* name);
void ClearWeaponRegistry();
const std::array<AmmoEntry, kAmmoEntries>& AmmoRegistry();
const std::array<WeaponInfo, kWeaponIds>& WeaponInfoTable();

inline bool ClockPassed(float time, float limit) { return time <= limit; }
