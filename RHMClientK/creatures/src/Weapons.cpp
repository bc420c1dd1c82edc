/*
 * Runs the carried weapons' per-frame logic, ammunition, reloads and handover, and the box that
 * packs weapons and ammunition for pickup. A weapon reaches its carrier through ownerObject, so
 * ammunition calls fail until that is set. WeaponPostFrame reads the carrier's buttons and picks
 * one action, while nextPrimaryAttack, nextSecondaryAttack and idleTime hold back what comes too
 * early. Clip rounds live in the weapon and spare rounds in the carrier, indexed by ammunition.
 * The box owns its packed weapons until a carrier accepts them on contact.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "creatures/EntitySupport.h"
#include "creatures/PickupItems.h"
#include "platform/ByteText.h"

namespace {

// The most of an ammunition a carrier holds, from the weapon that uses it; the
// count itself for an ammunition no registered weapon uses.
LONG MaxCarryOf(const char* name, LONG count)
{
    // The first match in table order decides, with a weapon's primary ammunition tried before its
    // secondary. Names compare without regard to case.
    for (const WeaponInfo& w : WeaponInfoTable()) {
        if (!w.primaryAmmo.empty() && platform::EqualsNoCase(w.primaryAmmo.c_str(), name)) return w.primaryMax;
        if (!w.secondaryAmmo.empty() && platform::EqualsNoCase(w.secondaryAmmo.c_str(), name)) return w.secondaryMax;
    }
    return count;
}

} // namespace

// ---- weapons --------------------------------------------------------------------------------

CBasePlayerWeapon::CBasePlayerWeapon(const char* objectName, const WeaponInfo& weaponInfo)
    : CBasePlayerItem(objectName), info(weaponInfo)
{
    // -1 marks a weapon without a clip, which fires straight from the carried rounds; 0 is an
    // empty clip. Code below relies on the difference.
    clip = info.maxClip > 0 ? 0 : -1;
}

bool CBasePlayerWeapon::GetWeaponInfo(WeaponInfo& out) const
{
    out = info;
    return true;
}

void CBasePlayerWeapon::WeaponPostFrame()
{
    IItemCarrier* carrier = CarrierOf(ownerObject);
    if (!carrier) return;
    const float now = GetGameTime();
    const DWORD buttons = carrier->Buttons();
    // An unset or out-of-range index counts as no rounds, which keeps AmmoCount from being called
    // with it.
    auto carried = [&](LONG index) { return index >= 0 && index < kAmmoEntries ? carrier->AmmoCount(index) : 0; };
    // WeaponReload puts nextPrimaryAttack at the end of the reload, so its passing also ends
    // inReload.
    if (inReload && nextPrimaryAttack <= now) inReload = false; // the reload has run its time
    // The order sets the priority: secondary, primary, reload, idle. A held attack button whose
    // delay is still running falls through, so a reload press can still be served.
    if ((buttons & kButtonSecondary) && ClockPassed(nextSecondaryAttack, now)) {
        SecondaryAttack();
    } else if ((buttons & kButtonPrimary) && ClockPassed(nextPrimaryAttack, now)) {
        // With a clip, fireOnEmpty lets a later pass reach PrimaryAttack even at 0 rounds. Without
        // one, the carried count alone decides, so PrimaryAttack is not reached while it is 0.
        if ((clip == 0 && !fireOnEmpty) || (clip == -1 && carried(primaryAmmoIndex) == 0)) {
            fireOnEmpty = true; // the next press fires on empty: the click is heard once
            WeaponPlayEmptySound();
            return;
        }
        PrimaryAttack();
    } else if ((buttons & kButtonReload) && info.maxClip != -1 && !inReload) {
        Reload();
    } else if (!(buttons & (kButtonPrimary | kButtonSecondary))) {
        // Reached with both attack buttons released, which arms the empty click again for the next
        // press.
        fireOnEmpty = false;
        // An empty clip reloads by itself when there is something to load.
        if (clip == 0 && carried(primaryAmmoIndex) > 0 && ClockPassed(nextPrimaryAttack, now)) {
            Reload();
            return;
        }
        WeaponResetEmptySound();
        if (ClockPassed(idleTime, now)) Idle();
    }
}

void CBasePlayerWeapon::WeaponDrop()
{
    // Without a touch handler the weapon does not react to contact in the 0.1 seconds before its
    // removal.
    touch = nullptr;
    ScheduleRemoval(0.1f);
}

// Clears the view model alone; the weapon model and animation prefix are sent again unchanged.
void CBasePlayerWeapon::WeaponRetireViewModel()
{
    if (IItemCarrier* carrier = CarrierOf(ownerObject))
        carrier->SetWeaponModels("", weaponModel.c_str(), animPrefix.c_str());
}

void CBasePlayerWeapon::WeaponAttachToPlayer(CYBaseObject& carrier)
{
    entity->moveType = 12;
    entity->solid = 0;
    entity->owner = &carrier; // follows its carrier
    entity->effects |= kEffectHidden;
    alphaSource = alphaDest = 0;
    ownerObject = &carrier;
}

// This weapon is the duplicate and the original receives its rounds: the default amount if there
// is one, otherwise what is in this clip.
bool CBasePlayerWeapon::WeaponAddDuplicate(CBasePlayerWeapon& original)
{
    return defaultAmmo ? WeaponExtractAmmo(original) != 0 : WeaponExtractClipAmmo(original) != 0;
}

bool CBasePlayerWeapon::WeaponAddToPlayer(CYBaseObject& carrierObject)
{
    IItemCarrier* carrier = CarrierOf(&carrierObject);
    if (!carrier) return false;
    // Must come before WeaponAddPrimaryAmmo, which finds the carrier through ownerObject.
    ownerObject = &carrierObject;
    // One bit for each weapon id: id 3 sets 0x8. The range check keeps the shift within the valid
    // ids.
    if (info.id >= 0 && info.id < kWeaponIds) carrier->WeaponBits() |= 1u << info.id;
    if (primaryAmmoIndex < 0 && !info.primaryAmmo.empty()) primaryAmmoIndex = AmmoIndexByName(info.primaryAmmo.c_str());
    if (secondaryAmmoIndex < 0 && !info.secondaryAmmo.empty())
        secondaryAmmoIndex = AmmoIndexByName(info.secondaryAmmo.c_str());
    return WeaponAddPrimaryAmmo(defaultAmmo, info.primaryAmmo.c_str(), info.maxClip, info.primaryMax);
}

bool CBasePlayerWeapon::WeaponAddPrimaryAmmo(LONG count, const char* ammoName, LONG maxClip, LONG maxCarry)
{
    IItemCarrier* carrier = CarrierOf(ownerObject);
    if (!carrier || count < 0) return false;
    LONG index = -1;
    if (maxClip < 1) {
        clip = -1;
        index = carrier->GiveAmmo(count, ammoName, maxCarry);
    } else if (clip == 0) {
        // An empty clip is filled first and the rest is carried: 50 rounds with a clip of 30 load
        // 30 and offer 20.
        const LONG into = std::min(maxClip, count);
        clip = into;
        index = carrier->GiveAmmo(count - into, ammoName, maxCarry);
    } else {
        // A clip that still holds rounds is not topped up here; the whole count goes to the
        // carrier, and WeaponReload moves it later.
        index = carrier->GiveAmmo(count, ammoName, maxCarry);
    }
    if (index > 0) primaryAmmoIndex = index;
    return index > 0;
}

bool CBasePlayerWeapon::WeaponAddSecondaryAmmo(LONG count, const char* ammoName, LONG maxCarry)
{
    IItemCarrier* carrier = CarrierOf(ownerObject);
    if (!carrier || count < 0) return false;
    // There is no secondary clip, so the whole count goes to the carrier.
    const LONG index = carrier->GiveAmmo(count, ammoName, maxCarry);
    if (index > 0) secondaryAmmoIndex = index;
    return index > 0;
}

bool CBasePlayerWeapon::WeaponIsUsable() const
{
    IItemCarrier* carrier = CarrierOf(ownerObject);
    // A weapon that names no primary ammunition is usable at any time, and loaded rounds count
    // even without a carrier.
    if (info.primaryAmmo.empty() || clip > 0) return true;
    if (!carrier) return false;
    const auto has = [&](LONG index) { return index >= 0 && index < kAmmoEntries && carrier->AmmoCount(index) > 0; };
    return has(primaryAmmoIndex) || has(secondaryAmmoIndex);
}

bool CBasePlayerWeapon::WeaponDeploy(const char* view, const char* weapon, LONG animation, const char* prefix)
{
    // A refusal leaves models, animation and timers as they were.
    if (!WeaponCanDeploy()) return false;
    viewModel = view ? view : "";
    weaponModel = weapon ? weapon : "";
    animPrefix = prefix ? prefix : "";
    if (IItemCarrier* carrier = CarrierOf(ownerObject))
        carrier->SetWeaponModels(viewModel.c_str(), weaponModel.c_str(), animPrefix.c_str());
    WeaponSendAnimation(animation);
    const float now = GetGameTime();
    // Both attacks wait half a second after drawing, and the idle animation a full second.
    nextPrimaryAttack = nextSecondaryAttack = now + 0.5f;
    idleTime = now + 1.0f;
    return true;
}

bool CBasePlayerWeapon::WeaponReload(LONG clipSize, LONG animation, float reloadDelay)
{
    IItemCarrier* carrier = CarrierOf(ownerObject);
    if (!carrier || primaryAmmoIndex < 0 || primaryAmmoIndex >= kAmmoEntries || clip < 0) return false;
    // A reference into the carrier's stock, so the subtraction below changes the carrier's own
    // count.
    LONG& carried = carrier->AmmoCount(primaryAmmoIndex);
    // Takes what fits or what is left, whichever is less: clip 12 of 30 with 10 carried moves 10,
    // leaving 22 and 0. A full clip or an empty stock gives 0 and no animation.
    const LONG moved = std::min(clipSize - clip, carried);
    if (moved <= 0) return false;
    clip += moved;
    carried -= moved;
    WeaponSendAnimation(animation);
    // The rounds have already moved; inReload and the delay only hold back firing and another
    // reload press.
    inReload = true;
    const float now = GetGameTime();
    nextPrimaryAttack = nextSecondaryAttack = now + reloadDelay;
    idleTime = now + 3.0f;
    return true;
}

bool CBasePlayerWeapon::WeaponPlayEmptySound()
{
    // Sounds once, then stays silent until playEmptySound is set again.
    if (!playEmptySound) return false;
    EntityNullHook(this, nullptr, 0.8f, 0.8f, 0, 0);
    playEmptySound = false;
    return true;
}

void CBasePlayerWeapon::WeaponHolster()
{
    // Putting the weapon away ends the reload state, but rounds already moved into the clip stay
    // there.
    inReload = false;
    if (IItemCarrier* carrier = CarrierOf(ownerObject)) carrier->SetWeaponModels("", "", "");
}

LONG CBasePlayerWeapon::WeaponExtractAmmo(CBasePlayerWeapon& to)
{
    LONG given = 0;
    if (!info.primaryAmmo.empty())
        given = to.WeaponAddPrimaryAmmo(defaultAmmo, info.primaryAmmo.c_str(), info.maxClip, info.primaryMax) ? 1 : 0;
    if (!info.secondaryAmmo.empty())
        given |= to.WeaponAddSecondaryAmmo(0, info.secondaryAmmo.c_str(), info.secondaryMax) ? 1 : 0;
    return given;
}

LONG CBasePlayerWeapon::WeaponExtractClipAmmo(CBasePlayerWeapon& to)
{
    // An empty clip and the -1 of a clipless weapon both give nothing.
    if (clip <= 0 || info.primaryAmmo.empty()) return 0;
    IItemCarrier* carrier = CarrierOf(to.ownerObject);
    if (!carrier) return 0;
    // The rounds go to the receiver's carrier directly, not into the receiver's clip.
    return carrier->GiveAmmo(clip, info.primaryAmmo.c_str(), info.primaryMax) >= 0 ? 1 : 0;
}

void CBasePlayerWeapon::WeaponRetire()
{
    // Holstering comes first because it still needs this weapon's ownerObject to clear the
    // carrier's models.
    WeaponHolster();
    WeaponDestroy();
}

// ---- weapon box -------------------------------------------------------------------------------

CWeaponBox::CWeaponBox(const char* objectName) : KindOf(objectName) {}

// Packed weapons stay the box's own: a copy starts empty of them.
CWeaponBox::CWeaponBox(const CWeaponBox& source)
    : KindOf(source), ammoNames(source.ammoNames), ammoCounts(source.ammoCounts)
{
}

bool CWeaponBox::SetKeyValue(const char* key, const char* value)
{
    if (!key || !*key || !value) return false;
    const auto held =
        std::count_if(ammoNames.begin(), ammoNames.end(), [](const std::string& n) { return !n.empty(); });
    // Entries are not merged here: a repeated key takes another free entry, until the limit
    // refuses it.
    if (held >= kAmmoKinds) return false;
    // Any key is an ammunition name, its value the count.
    for (size_t i = 0; i < ammoNames.size(); ++i)
        if (ammoNames[i].empty()) {
            ammoNames[i] = key;
            ammoCounts[i] = std::atoi(value);
            return true;
        }
    return false;
}

void CWeaponBox::WeaponBoxStart()
{
    entity->moveType = 6;
    entity->solid = 1;
    // Both bounds are zero, so the box has no extent of its own.
    SetEntityBounds(*entity, {}, {});
    touch = static_cast<TouchFn>(&CWeaponBox::WeaponBoxContact);
}

void CWeaponBox::WeaponBoxKill()
{
    // The packed weapons go with the box that owns them.
    for (auto& slot : packed) slot.clear();
    // Comes after the slots are emptied, since it may end this object.
    RemoveEntity(this);
}

void CWeaponBox::WeaponBoxContact(CYBaseObject* other)
{
    // Contact while the box is still in the air is ignored.
    if (!(entity->entityFlags & kOnGround)) return;
    IItemCarrier* carrier = CarrierOf(other);
    if (!carrier || !other->IsAlive()) return;
    for (size_t i = 0; i < ammoNames.size(); ++i)
        if (!ammoNames[i].empty())
            carrier->GiveAmmo(ammoCounts[i], ammoNames[i].c_str(), MaxCarryOf(ammoNames[i].c_str(), ammoCounts[i]));
    for (auto& slot : packed)
        for (auto& weapon : slot) {
            if (!weapon) continue;
            // Taken before the move, which leaves weapon null; the attach below needs the pointer
            // once the carrier owns the object.
            CBasePlayerWeapon* w = weapon.get();
            std::unique_ptr<CBasePlayerItem> back = carrier->AcceptItem(std::move(weapon));
            // The downcast relies on the carrier handing back the same object it was offered.
            if (back) weapon.reset(static_cast<CBasePlayerWeapon*>(back.release())); // refused: it goes with the box
            else w->WeaponAttachToPlayer(*other);
        }
    // Removal waits for the box's next think, so the box is not destroyed inside its own touch
    // call. Clearing touch stops a second contact from handing out the ammunition again.
    thinkCallback = static_cast<ThinkFn>(&CWeaponBox::WeaponBoxKill);
    nextThinkTime = GetGameTime();
    touch = nullptr;
}

// Takes ownership even when it refuses: on false the weapon is destroyed with the parameter.
bool CWeaponBox::WeaponBoxPackWeapon(std::unique_ptr<CBasePlayerWeapon> weapon)
{
    if (!weapon || WeaponBoxHasWeapon(*weapon)) return false;
    const LONG slot = weapon->info.slot;
    // Needed besides the duplicate check, which also answers false for a slot out of range; the
    // slot indexes packed below.
    if (slot < 0 || slot >= kSlots) return false;
    weapon->entity->effects |= kEffectHidden;
    weapon->entity->removalFlags |= kMarkedForRemoval;
    weapon->entity->moveType = 12;
    weapon->entity->solid = 0;
    weapon->entity->owner = this;
    weapon->ownerObject = this;
    // With touch and think cleared, a packed weapon neither reacts to contact nor runs scheduled
    // work.
    weapon->touch = nullptr;
    weapon->thinkCallback = nullptr;
    packed[static_cast<size_t>(slot)].push_back(std::move(weapon));
    return true;
}

bool CWeaponBox::WeaponBoxPackAmmo(const char* ammoName, LONG count)
{
    if (!ammoName || !*ammoName) return false;
    return WeaponBoxGiveAmmo(count, ammoName, MaxCarryOf(ammoName, count)) >= 0;
}

LONG CWeaponBox::WeaponBoxGiveAmmo(LONG count, const char* ammoName, LONG max)
{
    if (!ammoName || !*ammoName) return -1;
    for (int i = 1; i < kAmmoKinds; ++i)
        if (platform::EqualsNoCase(ammoNames[static_cast<size_t>(i)].c_str(), ammoName)) {
            LONG& held = ammoCounts[static_cast<size_t>(i)];
            // Capped at max, with the excess dropped: 20 held plus 15 with a max of 30 leaves 30.
            // The entry's index is returned all the same.
            held = std::min(held + count, max);
            return i;
        }
    // A free entry is taken after the search for the name has failed, so one ammunition is not
    // split over two entries.
    for (int i = 1; i < kAmmoKinds; ++i)
        if (ammoNames[static_cast<size_t>(i)].empty()) {
            ammoNames[static_cast<size_t>(i)] = ammoName;
            ammoCounts[static_cast<size_t>(i)] = std::min(count, max);
            return i;
        }
    return -1;
}

bool CWeaponBox::WeaponBoxHasWeapon(const CBasePlayerWeapon& weapon) const
{
    const LONG slot = weapon.info.slot;
    if (slot < 0 || slot >= kSlots) return false;
    // A duplicate has the same name in the same slot; null entries left by accepted weapons are
    // skipped.
    for (const auto& w : packed[static_cast<size_t>(slot)])
        if (w && w->name == weapon.name) return true;
    return false;
}

bool CWeaponBox::WeaponBoxIsEmpty() const
{
    for (const auto& slot : packed)
        for (const auto& w : slot)
            if (w) return false;
    // Names decide, not counts: a named entry with 0 rounds still makes the box non-empty.
    return std::all_of(ammoNames.begin(), ammoNames.end(), [](const std::string& n) { return n.empty(); });
}
