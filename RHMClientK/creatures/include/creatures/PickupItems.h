// Carried items as the creature framework gives them: weapons with their clip and
// ammunition, loose ammunition, and the box that holds what a dead carrier dropped.
// The client's worlds place none of them and its players carry nothing; a carrier
// is any player object that implements IItemCarrier.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "creatures/CarriedItems.h"
#include "objects/ItemObject.h"

class CBasePlayerItem;
class CBasePlayerWeapon;

// Button bits of a carrier's input.
inline constexpr DWORD kButtonPrimary = 1, kButtonSecondary = 0x800, kButtonReload = 0x2000;
// Effect bits: hidden (not drawn) and the flash of an item that appears.
inline constexpr LONG kEffectHidden = 128, kEffectMaterialize = 2;

// What a player that carries items offers them.
class IItemCarrier {
public:
    virtual ~IItemCarrier() = default;
    // Takes the item (and ownership of it) when it has room: null; otherwise the
    // item comes back.
    virtual std::unique_ptr<CBasePlayerItem> AcceptItem(std::unique_ptr<CBasePlayerItem> item) = 0;
    // Takes up to `max` of the named ammunition; the ammunition index, or -1 when
    // refused.
    virtual LONG GiveAmmo(LONG amount, const char* name, LONG max) = 0;
    // The carried count of an ammunition index (0 .. 31).
    virtual LONG& AmmoCount(LONG index) = 0;
    virtual DWORD Buttons() const = 0;
    virtual DWORD& WeaponBits() = 0;
    // The models and animation prefix shown for the weapon in hand.
    virtual void SetWeaponModels(const char* viewModel, const char* weaponModel, const char* animPrefix) = 0;
};

// The player object's carrier, or null (not a player, or one that carries nothing).
IItemCarrier* CarrierOf(CYBaseObject* object);

// An item a carrier can pick up: the pickup routines and the touch slot they use.
class CBasePlayerItem : public CBaseDelay {
    RHM_ITEM_CLONE(CBasePlayerItem)
public:
    using TouchFn = void (CBasePlayerItem::*)(CYBaseObject* other);
    explicit CBasePlayerItem(const char* objectName);
    CBasePlayerItem(const CBasePlayerItem&) = default;
    void Touch(CYBaseObject* other);
    TouchFn touch = nullptr;

    void ItemSetLargeBounds();
    void ItemSetSmallBounds();
    void ItemStartFalling();
    void ItemFallThink();
    void ItemMaterialize();
    void ItemRespawn();
    void ItemMaterializeThink();
    void ItemContact(CYBaseObject* other);
    void RemoveSelfThink() { RemoveEntity(this); }
    void ScheduleRemoval(float delay);
    // Once taken: what the item does on its new carrier (a weapon attaches itself).
    virtual void AttachToCarrier(CYBaseObject& carrier);
    // The weapon information query; an item that is no weapon has none (false).
    virtual bool GetWeaponInfo(WeaponInfo& out) const;

    CYBaseObject* ownerObject = nullptr; // the carrier or box; not owned
    int lastLine = -1;                   // the last line sent to the empty emitter
};

class CBasePlayerWeapon : public CBasePlayerItem {
    RHM_ITEM_CLONE(CBasePlayerWeapon)
public:
    CBasePlayerWeapon(const char* objectName, const WeaponInfo& info);
    CBasePlayerWeapon(const CBasePlayerWeapon&) = default;
    bool GetWeaponInfo(WeaponInfo& out) const override;
    void AttachToCarrier(CYBaseObject& carrier) override { WeaponAttachToPlayer(carrier); }
    // What a weapon does on its buttons: a weapon class gives these; the framework's
    // own weapon fires nothing.
    virtual void PrimaryAttack() {}
    virtual void SecondaryAttack() {}
    virtual void Reload() { WeaponReload(info.maxClip, 0, 1.5f); }
    virtual void Idle() {}

    void WeaponPostFrame();
    void WeaponDrop();
    void WeaponSetOwner(CYBaseObject* owner) { ownerObject = owner; }
    void WeaponKill() { ScheduleRemoval(0.1f); }
    void WeaponDestroy() { ScheduleRemoval(0.1f); }
    void WeaponRetireViewModel();
    void WeaponAttachToPlayer(CYBaseObject& carrier);
    // A second weapon of a class already carried gives its ammunition to the first.
    bool WeaponAddDuplicate(CBasePlayerWeapon& original);
    bool WeaponAddToPlayer(CYBaseObject& carrier);
    int WeaponUpdateClientData() { return 1; }
    void WeaponSendAnimation(LONG animation) { entity->sequence = animation; }
    // The clip is filled first, up to its size; the rest goes to the carrier.
    bool WeaponAddPrimaryAmmo(LONG count, const char* name, LONG maxClip, LONG maxCarry);
    bool WeaponAddSecondaryAmmo(LONG count, const char* name, LONG maxCarry);
    bool WeaponCanDeploy() const { return true; }
    bool WeaponIsUsable() const;
    bool WeaponDeploy(const char* viewModel, const char* weaponModel, LONG animation, const char* animPrefix);
    // Moves at most what the clip misses from the carrier; false with nothing to move.
    bool WeaponReload(LONG clipSize, LONG animation, float delay);
    bool WeaponPlayEmptySound();
    void WeaponResetEmptySound() { playEmptySound = true; }
    LONG WeaponPrimaryAmmoIndex() const { return primaryAmmoIndex; }
    LONG WeaponSecondaryAmmoIndex() const { return -1; }
    void WeaponHolster();
    // The weapon's own ammunition (and its clip's) to another weapon's carrier.
    LONG WeaponExtractAmmo(CBasePlayerWeapon& to);
    LONG WeaponExtractClipAmmo(CBasePlayerWeapon& to);
    void WeaponRetire();

    WeaponInfo info;
    LONG clip = -1; // -1: no clip
    LONG defaultAmmo = 0;
    LONG primaryAmmoIndex = -1, secondaryAmmoIndex = -1;
    float nextPrimaryAttack = 0, nextSecondaryAttack = 0, idleTime = 0;
    bool inReload = false;
    bool playEmptySound = true;
    bool fireOnEmpty = false;
    std::string viewModel, weaponModel, animPrefix;
};

class CBasePlayerAmmo : public CBasePlayerItem {
    RHM_ITEM_CLONE(CBasePlayerAmmo)
public:
    CBasePlayerAmmo(const char* objectName, const char* ammoName, LONG amount, LONG max);
    CBasePlayerAmmo(const CBasePlayerAmmo&) = default;
    void AmmoStart();
    void AmmoContact(CYBaseObject* other);
    // The carrier takes the ammunition: true.
    virtual bool AddAmmo(IItemCarrier& carrier);
    std::string ammoName;
    LONG amount = 0, max = 0;
};

// What a dead carrier dropped: weapons by slot and up to 32 kinds of ammunition.
class CWeaponBox : public KindOf<CBasePlayerItem, CLASS_WEAPON_BOX> {
    RHM_ITEM_CLONE(CWeaponBox)
public:
    static constexpr int kSlots = 6, kAmmoKinds = 32;
    explicit CWeaponBox(const char* objectName);
    CWeaponBox(const CWeaponBox& source);
    // An ammunition name and count while fewer than 32 kinds are held.
    bool SetKeyValue(const char* key, const char* value) override;
    void WeaponBoxStart();
    void WeaponBoxKill();
    void WeaponBoxContact(CYBaseObject* other);
    // Takes the weapon (and ownership); refused for a class already packed.
    bool WeaponBoxPackWeapon(std::unique_ptr<CBasePlayerWeapon> weapon);
    bool WeaponBoxPackAmmo(const char* name, LONG count);
    // Kinds 1 to 31 by name, each capped by max; the index, -1 when full.
    LONG WeaponBoxGiveAmmo(LONG count, const char* name, LONG max);
    bool WeaponBoxHasWeapon(const CBasePlayerWeapon& weapon) const;
    bool WeaponBoxIsEmpty() const;

    std::array<std::vector<std::unique_ptr<CBasePlayerWeapon>>, kSlots> packed;
    std::array<std::string, kAmmoKinds> ammoNames;
    std::array<LONG, kAmmoKinds> ammoCounts{};
};

// The templates of the weapon classes by name, cloned one by one: each weapon's
// information goes to the table at its id and its ammunition names are registered.
bool RegisterWeaponClass(const char* className);
void RegisterAllWeapons();
