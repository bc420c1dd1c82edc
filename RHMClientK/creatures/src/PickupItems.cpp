/*
 * Carries pickup items from falling to being taken, and fills the weapon registry from temporary
 * items. The touch and think pointers hold an item's stage: ItemStartFalling polls for the ground
 * through ItemFallThink, and ItemMaterialize then leaves the item ready for contact. A plain item
 * changes owner in ItemContact, while ammunition hands over a count in AmmoContact and then
 * schedules its own removal. ItemRespawn hides an item and lets its next think bring it back
 * through the same ItemMaterialize.
 */
#include "creatures/PickupItems.h"

#include <algorithm>
#include <cstdlib>

#include "app/GameRandom.h"
#include "creatures/EntitySupport.h"
#include "platform/ByteText.h"

namespace {

// The empty emitter the items' lines go to.
void EmitLine(CBasePlayerItem& item, int line)
{
    item.lastLine = line;
    EntityNullHook(&item, nullptr, 1.0f, 0.8f, 0, line);
}

// The box stands on the origin and doesn't surround it vertically: half 16 and height 16 at
// (0,0,0) give (-16,-16,0) to (16,16,16).
void SetAbsoluteBox(CYEntityRecord& r, float half, float height)
{
    r.absMin = {r.origin.x - half, r.origin.y - half, r.origin.z};
    r.absMax = {r.origin.x + half, r.origin.y + half, r.origin.z + height};
}

// Casts a derived class's handler to the base pointer type. The result may be called only on an
// object that really is a T.
template <class T>
CBasePlayerItem::TouchFn ItemTouch(void (T::*fn)(CYBaseObject*))
{
    return static_cast<CBasePlayerItem::TouchFn>(fn);
}

} // namespace

IItemCarrier* CarrierOf(CYBaseObject* object)
{
    // Returns null for non-players and also for a player object that doesn't implement
    // IItemCarrier, so callers need just one test.
    if (!object || !object->IsPlayerObject()) return nullptr;
    return dynamic_cast<IItemCarrier*>(object);
}

// ---- pickup routines ---------------------------------------------------------------------

CBasePlayerItem::CBasePlayerItem(const char* objectName) : CBaseDelay(objectName) {}

void CBasePlayerItem::Touch(CYBaseObject* other)
{
    // A null handler means contacts are ignored, which is how hidden or used-up items refuse to be
    // taken.
    if (touch) (this->*touch)(other);
}

void CBasePlayerItem::ItemSetLargeBounds() { SetAbsoluteBox(*entity, 24, 16); }
void CBasePlayerItem::ItemSetSmallBounds() { SetAbsoluteBox(*entity, 16, 16); }

void CBasePlayerItem::ItemStartFalling()
{
    entity->moveType = 6;
    entity->solid = 2;
    SetEntityBounds(*entity, {}, {});
    touch = ItemTouch(&CBasePlayerItem::ItemContact);
    thinkCallback = static_cast<ThinkFn>(&CBasePlayerItem::ItemFallThink);
    nextThinkTime = GetGameTime() + 0.1f;
}

void CBasePlayerItem::ItemFallThink()
{
    // Rescheduled before the ground test, so the polling goes on every 0.1 s while the item is in
    // the air.
    nextThinkTime = GetGameTime() + 0.1f;
    if (!(entity->entityFlags & kOnGround)) return;
    if (ownerObject) EmitLine(*this, static_cast<int>(RandomInt(0, 29))); // it was dropped: the landing is heard
    entity->angles.x = 0;
    entity->angles.z = 0;
    ItemMaterialize();
}

void CBasePlayerItem::ItemMaterialize()
{
    // Applies to items coming back from ItemRespawn. One that lands while visible skips the effect
    // and the line.
    if (entity->effects & kEffectHidden) {
        entity->effects &= ~kEffectHidden;
        entity->effects |= kEffectMaterialize;
        EmitLine(*this, 0);
    }
    entity->solid = 1;
    SetEntityOrigin(*entity, entity->origin);
    touch = ItemTouch(&CBasePlayerItem::ItemContact);
    thinkCallback = nullptr;
}

void CBasePlayerItem::ItemRespawn()
{
    entity->effects |= kEffectHidden;
    // While the item is hidden nobody can pick it up; ItemMaterialize puts the handler back.
    touch = nullptr;
    thinkCallback = static_cast<ThinkFn>(&CBasePlayerItem::ItemMaterializeThink);
    nextThinkTime = GetGameTime();
}

void CBasePlayerItem::ItemMaterializeThink()
{
    ItemMaterialize();
    // Ammunition comes back as ammunition; any other item keeps the pickup touch
    // (the ammunition touch on it would treat it as what it is not).
    if (dynamic_cast<CBasePlayerAmmo*>(this)) touch = ItemTouch(&CBasePlayerAmmo::AmmoContact);
}

void CBasePlayerItem::ItemContact(CYBaseObject* other)
{
    IItemCarrier* carrier = CarrierOf(other);
    // The carrier takes the item itself, out of the tree it lies in; a refused item
    // goes back there.
    // An item outside any tree is in no world to be touched.
    CYBaseObject* root = parent;
    while (root && root->parent) root = root->parent;
    if (!carrier || !root) return;
    // The item leaves the tree before a unique_ptr takes it, so the tree and the carrier don't
    // both hold it.
    root->UnlinkDescendant(this);
    // A null result means accepted. The code below still uses this object, so an accepting carrier
    // must keep it alive until the contact ends.
    std::unique_ptr<CBasePlayerItem> back = carrier->AcceptItem(std::unique_ptr<CBasePlayerItem>(this));
    if (back) {
        // A refused item goes directly under the root, even if it lay deeper in the tree before.
        root->AttachChild(back.release());
    } else {
        AttachToCarrier(*other);
        EmitLine(*this, 1);
    }
    ActivateTargets(other, 3, 0);
}

void CBasePlayerItem::ScheduleRemoval(float removalDelay)
{
    thinkCallback = static_cast<ThinkFn>(&CBasePlayerItem::RemoveSelfThink);
    nextThinkTime = GetGameTime() + removalDelay;
}

void CBasePlayerItem::AttachToCarrier(CYBaseObject&) {} // a plain item only changes hands

bool CBasePlayerItem::GetWeaponInfo(WeaponInfo&) const { return false; }

// ---- ammunition ----------------------------------------------------------------------------

CBasePlayerAmmo::CBasePlayerAmmo(const char* objectName, const char* ammoKind, LONG count, LONG most)
    : CBasePlayerItem(objectName), ammoName(ammoKind ? ammoKind : ""), amount(count), max(most)
{
}

void CBasePlayerAmmo::AmmoStart()
{
    entity->moveType = 6;
    entity->solid = 1;
    SetEntityBounds(*entity, {-16, -16, 0}, {16, 16, 16});
    touch = ItemTouch(&CBasePlayerAmmo::AmmoContact);
}

void CBasePlayerAmmo::AmmoContact(CYBaseObject* other)
{
    IItemCarrier* carrier = CarrierOf(other);
    if (!carrier || !AddAmmo(*carrier)) return;
    // The object lives on for 0.1 s after giving its ammunition; without this a second contact in
    // that time would give it again.
    touch = nullptr;
    ScheduleRemoval(0.1f);
}

// Zero counts as taken. A negative result is a refusal and leaves the item lying there, still
// touchable.
bool CBasePlayerAmmo::AddAmmo(IItemCarrier& carrier) { return carrier.GiveAmmo(amount, ammoName.c_str(), max) >= 0; }

// ---- registry ------------------------------------------------------------------------------

bool RegisterWeaponClass(const char* className)
{
    const LONG id = FindItemIdByName(className);
    if (id == 0) return false;
    // The clone exists just to be asked for its weapon data, and the unique_ptr deletes it on
    // every return path.
    std::unique_ptr<CYItemObject> clone(CloneItemById(id));
    auto* item = dynamic_cast<CBasePlayerItem*>(clone.get());
    if (!item) return false;
    item->LoadResources();
    WeaponInfo info;
    return item->GetWeaponInfo(info) && StoreWeaponInfo(info);
}

void RegisterAllWeapons()
{
    // Emptying the registry first lets this run again without leftovers. Results of the calls
    // below are ignored, so one class that fails doesn't stop the rest.
    ClearWeaponRegistry();
    static const char* const kFirst[] = {"weapon_shotgun", "weapon_crowbar", "weapon_9mmhandgun", "weapon_9mmAR",
                                         "weapon_357"};
    static const char* const kSecond[] = {"weapon_gauss", "weapon_rpg", "weapon_crossbow", "weapon_egon",
                                          "weapon_tripmine"};
    static const char* const kThird[] = {"weapon_satchel", "weapon_handgrenade", "weapon_snark", "weapon_hornetgun"};
    for (const char* name : kFirst) RegisterWeaponClass(name);
    EntityNullHookC();
    for (const char* name : kSecond) RegisterWeaponClass(name);
    EntityNullHookC();
    for (const char* name : kThird) RegisterWeaponClass(name);
}
