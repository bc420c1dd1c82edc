/*
 * Gathers damage for one victim at a time and keeps the tables of ammo names and weapons, all in
 * file-level state. Damage to a new victim first delivers the previous victim's total. Storing a
 * weapon also registers its ammo names, which AmmoIndexByName then looks up.
 */
#include "creatures/CarriedItems.h"

#include "app/GameRandom.h"
#include "creatures/Creatures.h"
#include "platform/ByteText.h"

namespace {

AccumulatedDamage g_damage;
std::array<AmmoEntry, kAmmoEntries> g_ammo;
LONG g_ammoCount = 0;
std::array<WeaponInfo, kWeaponIds> g_weapons;

} // namespace

void ClearAccumulatedDamage() { g_damage = AccumulatedDamage{}; }

void AddAccumulatedDamage(CYBaseObject* inflictor, CYBaseObject* victim, float amount, DWORD kinds)
{
    if (!victim) return;
    g_damage.kinds |= kinds;
    if (victim == g_damage.target) {
        g_damage.amount += amount;
        return;
    }
    // The earlier victim is paid out before target and amount are replaced, or its damage would be
    // lost.
    ApplyAccumulatedDamage(inflictor, inflictor);
    g_damage.target = victim;
    g_damage.amount = amount;
}

// The total stays in place after delivery, so a second call applies it again unless
// ClearAccumulatedDamage comes between.
LONG ApplyAccumulatedDamage(CYBaseObject* inflictor, CYBaseObject* attacker)
{
    if (!g_damage.target) return 0;
    // Only creatures take damage in the client; other objects answer 0.
    CBaseMonster* creature = AsCreature(g_damage.target);
    return creature ? creature->ApplyDamage(inflictor, attacker, g_damage.amount, g_damage.kinds) : 0;
}

const AccumulatedDamage& GatheredDamage() { return g_damage; }

// Must be told of an object before it is destroyed, as the target is a plain pointer.
void ForgetDamageTarget(const CYBaseObject* gone)
{
    if (g_damage.target == gone) ClearAccumulatedDamage();
}

int PickDecalForObject(CYBaseObject* object, int)
{
    // No object of the client picks a damage decal of its own.
    if (!object) return static_cast<int>(RandomInt(0, 4));
    return 0;
}

// Returns -1 when the hit object takes no mark, otherwise 128 for bullet kind 5 and 2 for other
// kinds.
int MarkBulletHit(const TraceQuery& trace, int bulletKind)
{
    CYBaseObject* hit = trace.hitObject;
    if (!hit || !hit->entity || (hit->entity->solid != 4 && hit->entity->moveType != 13)) return -1;
    const int kind = bulletKind == 5 ? 128 : 2;
    PickDecalForObject(hit, kind);
    if (bulletKind == 5) EntityNullHookA();
    else EntityNullHookB();
    return kind;
}

LONG RegisterAmmoName(const char* name)
{
    if (!name) return 0;
    for (const AmmoEntry& a : g_ammo)
        if (!a.name.empty() && platform::EqualsNoCase(a.name.c_str(), name)) return 0;
    // The count rises before use, so the first name gets index 1. Past the last slot it wraps to 0
    // and old entries are overwritten.
    if (++g_ammoCount > kAmmoEntries - 1) g_ammoCount = 0;
    g_ammo[static_cast<size_t>(g_ammoCount)] = {name, g_ammoCount};
    return g_ammoCount;
}

bool StoreWeaponInfo(const WeaponInfo& info)
{
    if (info.id < 0 || info.id >= kWeaponIds) return false;
    g_weapons[static_cast<size_t>(info.id)] = info;
    if (!info.primaryAmmo.empty()) RegisterAmmoName(info.primaryAmmo.c_str());
    if (!info.secondaryAmmo.empty()) RegisterAmmoName(info.secondaryAmmo.c_str());
    return true;
}

// A name must belong to a stored weapon as well as the ammo table; otherwise the answer is -1.
LONG AmmoIndexByName(const char* name)
{
    if (!name) return -1;
    for (const WeaponInfo& w : g_weapons) {
        if (w.primaryAmmo.empty() && w.secondaryAmmo.empty()) continue;
        if (platform::EqualsNoCase(w.primaryAmmo.c_str(), name) ||
            platform::EqualsNoCase(w.secondaryAmmo.c_str(), name))
            for (const AmmoEntry& a : g_ammo)
                if (!a.name.empty() && platform::EqualsNoCase(a.name.c_str(), name)) return a.index;
    }
    return -1;
}

void ClearWeaponRegistry()
{
    g_ammo = {};
    g_weapons = {};
    g_ammoCount = 0;
}

const std::array<AmmoEntry, kAmmoEntries>& AmmoRegistry() { return g_ammo; }
const std::array<WeaponInfo, kWeaponIds>& WeaponInfoTable() { return g_weapons; }
