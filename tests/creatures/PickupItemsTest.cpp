// Carried items in the brain's scene: the weapon registry from item templates, the
// pickup routines, loose ammunition, weapons on a carrier, the weapon box, and the
// bullet mark.
#include <gtest/gtest.h>

#include <memory>

#include "BrainScene.h"
#include "RecordingItemCarrier.h"
#include "creatures/CarriedItems.h"
#include "creatures/PickupItems.h"
#include "objects/ItemTemplateIndex.h"

namespace brain {
namespace {

// Drives carried items through a scripted carrier and checks where each item ends up. The fixture
// puts the carrier in the scene's tree and clears the global weapon registry; each test adds its
// items beside the carrier, triggers them by touch or by direct call, and uses Pass() to let time
// run so that pending thinks happen. Results are read from the entity fields, from the carrier's
// recorded items, ammunition and models, and from whether the item is still a child of the root.
// Ammunition indices depend on registration order, so a test that expects index 1 needs the
// registry to start empty.
WeaponInfo Info(LONG id, LONG slot, const char* ammo, LONG max, LONG clip)
{
    WeaponInfo w;
    w.id = id;
    w.slot = slot;
    w.primaryAmmo = ammo;
    w.primaryMax = max;
    w.maxClip = clip;
    return w;
}

// A weapon that counts what its buttons made it do and its resource loads.
class CCountingWeapon : public CBasePlayerWeapon {
    // Registration works on clones, so the clone has to be of this class too, or the loads it
    // makes would not be counted.
    RHM_ITEM_CLONE(CCountingWeapon)
public:
    using CBasePlayerWeapon::CBasePlayerWeapon;
    void LoadResources() override { ++loads; }
    void PrimaryAttack() override { ++primary; }
    void SecondaryAttack() override { ++secondary; }
    void Reload() override { ++reloads; }
    void Idle() override { ++idles; }
    // Shared by all instances because the clones that load are never in the test's hands. It
    // carries over between tests, so a test that reads it must zero it first.
    static inline int loads = 0;
    // Counted per weapon, so a newly made weapon starts from zero.
    int primary = 0, secondary = 0, reloads = 0, idles = 0;
};

class PickupItems : public BrainScene {
protected:
    void SetUp() override
    {
        BrainScene::SetUp();
        // The registry is global. Clearing it lets the first ammunition name registered in a test
        // take index 1, which several tests rely on.
        ClearWeaponRegistry();
        carrier = new RecordingItemCarrier();
        root.AttachChild(carrier);
    }
    void TearDown() override
    {
        // The index may still point at an array on a finished test's stack, so both fields are
        // reset before anything else can walk it.
        g_itemTemplates.templates = nullptr;
        g_itemTemplates.templateCount = 0;
        ClearWeaponRegistry();
        BrainScene::TearDown();
    }
    // Looks only at the root's direct children and compares addresses without reading through the
    // pointer, so it can also be asked about an item that has already been destroyed.
    bool InWorld(const CYBaseObject* o) const
    {
        for (const CYBaseObject* c = root.firstChild; c; c = c->nextSibling)
            if (c == o) return true;
        return false;
    }
    // Attaches a newly allocated object to the root and returns a reference for the test to use.
    // Nothing here deletes it, and the reference is good only while the object lives.
    template <class T>
    T& Add(T* object)
    {
        root.AttachChild(object);
        return *object;
    }
    // Makes a weapon with id 2 in slot 1 and 12 starting rounds. With the default clip of 8,
    // adding it to a carrier puts 8 rounds in the clip and leaves 4 carried.
    CCountingWeapon& Weapon(LONG clip = 8)
    {
        auto& w = Add(new CCountingWeapon("weapon_9mmhandgun", Info(2, 1, "9mm", 250, clip)));
        w.defaultAmmo = 12;
        return w;
    }
    RecordingItemCarrier* carrier = nullptr; // in the scene's tree
};

TEST_F(PickupItems, RegisteringClonesEachWeaponTemplateAndTakesItsInformation)
{
    // Template order decides the ammunition indices: the shotgun's buckshot is registered first
    // and gets 1, then the handgun's 9mm gets 2.
    CCountingWeapon shotgun("weapon_shotgun", Info(7, 2, "buckshot", 125, 8));
    shotgun.id = MakeItemId(CLASS_DELAY, 1);
    CCountingWeapon handgun("weapon_9mmhandgun", Info(2, 1, "9mm", 250, 17));
    handgun.id = MakeItemId(CLASS_DELAY, 2);
    handgun.info.secondaryAmmo = "buckshot"; // already present: not registered twice
    CBasePlayerItem notAWeapon("weapon_rpg");
    notAWeapon.id = MakeItemId(CLASS_DELAY, 3);
    CYItemObject* templates[] = {&shotgun, &handgun, &notAWeapon};
    g_itemTemplates.templates = templates;
    g_itemTemplates.templateCount = 3;

    // A leftover name that would hold index 1 if registration did not clear the tables, pushing
    // buckshot to 2.
    RegisterAmmoName("stale");
    CCountingWeapon::loads = 0;
    RegisterAllWeapons();
    EXPECT_EQ(CCountingWeapon::loads, 2); // on the clones
    EXPECT_EQ(WeaponInfoTable()[7].primaryAmmo, "buckshot");
    EXPECT_EQ(WeaponInfoTable()[7].maxClip, 8);
    EXPECT_EQ(WeaponInfoTable()[2].primaryMax, 250);
    EXPECT_EQ(WeaponInfoTable()[3].id, 0); // the item that is no weapon left nothing
    EXPECT_EQ(AmmoIndexByName("buckshot"), 1);
    // The lookup ignores case: the name was registered as 9mm.
    EXPECT_EQ(AmmoIndexByName("9MM"), 2);
    EXPECT_EQ(AmmoIndexByName("stale"), -1); // the tables were cleared first
    // Only two kinds were registered, since the handgun's buckshot reused index 1, so the next
    // entry stays blank.
    EXPECT_EQ(AmmoRegistry()[3].name, "");

    EXPECT_FALSE(RegisterWeaponClass("weapon_gauss")); // no template of that name
    // A template of this name exists but is a plain item, so it is turned down as well.
    EXPECT_FALSE(RegisterWeaponClass("weapon_rpg"));
    EXPECT_TRUE(RegisterWeaponClass("WEAPON_SHOTGUN"));
}

TEST_F(PickupItems, AFallingItemMaterializesOnceOnTheGround)
{
    // Holds a pointer to the member function that sets the bounds, so both sizes go through the
    // same checks.
    struct Bounds {
        void (CBasePlayerItem::*set)();
        float half;
    };
    for (const Bounds b :
         {Bounds{&CBasePlayerItem::ItemSetLargeBounds, 24}, Bounds{&CBasePlayerItem::ItemSetSmallBounds, 16}}) {
        CBasePlayerItem item("item");
        SetEntityOrigin(*item.entity, {100, 200, 300});
        (item.*b.set)();
        // The box is centred on the origin sideways but stands on it vertically. With a half width
        // of 24, x starts at 100 - 24 = 76; z runs from 300 to 316 for both sizes.
        EXPECT_FLOAT_EQ(item.entity->absMin.x, 100 - b.half);
        EXPECT_FLOAT_EQ(item.entity->absMax.y, 200 + b.half);
        EXPECT_FLOAT_EQ(item.entity->absMin.z, 300);
        EXPECT_FLOAT_EQ(item.entity->absMax.z, 316);
    }

    // Runs once without an owner and once with the carrier as owner; landing must work the same
    // way for both.
    for (bool dropped : {false, true}) {
        auto& item = Add(new CBasePlayerItem("item"));
        item.ownerObject = dropped ? carrier : nullptr;
        item.entity->angles = {10, 20, 30};
        item.entity->effects = kEffectHidden;
        item.ItemStartFalling();
        EXPECT_EQ(item.entity->moveType, 6);
        EXPECT_EQ(item.entity->solid, 2);
        EXPECT_TRUE(item.touch == static_cast<CBasePlayerItem::TouchFn>(&CBasePlayerItem::ItemContact));
        // Without the ground flag the think has to keep rescheduling itself, or the item would
        // never notice a later landing.
        for (int i = 0; i < 3; ++i) Pass(0.11f);
        EXPECT_EQ(item.entity->solid, 2); // still in the air
        // The test sets the flag by hand to stand in for a landing.
        item.entity->entityFlags |= kOnGround;
        Pass(0.11f);
        EXPECT_EQ(item.entity->solid, 1);
        EXPECT_EQ(item.thinkCallback, nullptr);
        // Landing levels the item: the x and z angles go to zero while the y angle keeps its 20.
        EXPECT_FLOAT_EQ(item.entity->angles.x, 0);
        EXPECT_FLOAT_EQ(item.entity->angles.y, 20);
        EXPECT_FLOAT_EQ(item.entity->angles.z, 0);
        // Compared for equality, so the hidden bit set before the fall must be gone as well.
        EXPECT_EQ(item.entity->effects, kEffectMaterialize); // shown, with its flash
        EXPECT_EQ(item.lastLine, 0);                         // the flash's line came last
    }

    // A respawn hides the item until its think brings it back as ammunition.
    auto& ammo = Add(new CBasePlayerAmmo("ammo", "9mm", 17, 250));
    ammo.ItemRespawn();
    EXPECT_EQ(ammo.entity->effects & kEffectHidden, kEffectHidden);
    // With no touch routine the hidden item cannot be picked up before it returns.
    EXPECT_EQ(ammo.touch, nullptr);
    Pass(0.11f);
    EXPECT_EQ(ammo.entity->effects, kEffectMaterialize);
    EXPECT_TRUE(ammo.touch == static_cast<CBasePlayerItem::TouchFn>(&CBasePlayerAmmo::AmmoContact));
    // The same respawn gives a weapon the general item contact, where ammunition got its own.
    auto& weapon = Weapon();
    weapon.ItemRespawn();
    Pass(0.11f);
    EXPECT_TRUE(weapon.touch == static_cast<CBasePlayerItem::TouchFn>(&CBasePlayerItem::ItemContact));
}

TEST_F(PickupItems, OnlyACarrierTakesAnItemAndARefusedOneStaysInTheWorld)
{
    auto& weapon = Weapon();
    // Puts the weapon straight into its touchable state, without a fall.
    weapon.ItemMaterialize();
    CYObject stranger("stranger");
    weapon.Touch(&stranger);
    EXPECT_TRUE(InWorld(&weapon));

    carrier->refuseItems = true;
    weapon.Touch(carrier);
    EXPECT_EQ(carrier->offered, 1);
    EXPECT_TRUE(InWorld(&weapon));
    // A refusal comes before any attachment, so the move type is still untouched.
    EXPECT_EQ(weapon.entity->moveType, 0);

    carrier->refuseItems = false;
    weapon.Touch(carrier);
    EXPECT_FALSE(InWorld(&weapon));
    ASSERT_EQ(carrier->items.size(), 1u);
    // The same object is handed over, not a copy.
    EXPECT_EQ(carrier->items[0].get(), &weapon);
    EXPECT_EQ(weapon.entity->moveType, 12); // follows its carrier, unseen
    EXPECT_EQ(weapon.entity->solid, 0);
    EXPECT_EQ(weapon.entity->owner, carrier);
    EXPECT_TRUE(weapon.entity->effects & kEffectHidden);
    EXPECT_FLOAT_EQ(weapon.alphaSource, 0);
    EXPECT_EQ(weapon.ownerObject, carrier);
    EXPECT_EQ(weapon.lastLine, 1);
}

TEST_F(PickupItems, AmmunitionGoesOnceACarrierTakesIt)
{
    auto& ammo = Add(new CBasePlayerAmmo("ammo", "9mm", 17, 20));
    ammo.AmmoStart();
    EXPECT_EQ(ammo.entity->moveType, 6);
    EXPECT_EQ(ammo.entity->solid, 1);
    EXPECT_FLOAT_EQ(ammo.entity->mins.x, -16);
    EXPECT_FLOAT_EQ(ammo.entity->maxs.x, 16);
    ammo.Touch(carrier);
    EXPECT_EQ(carrier->ammo[1], 17);
    // The touch routine is dropped at once while the box itself leaves on a later think, so a
    // second touch in between cannot give the rounds twice.
    EXPECT_EQ(ammo.touch, nullptr);
    Pass(0.11f);
    EXPECT_FALSE(InWorld(&ammo));

    // A carrier already full leaves the second box where it is.
    auto& more = Add(new CBasePlayerAmmo("ammo", "9mm", 17, 17));
    more.AmmoStart();
    more.Touch(carrier);
    EXPECT_EQ(carrier->ammo[1], 17);
    EXPECT_NE(more.touch, nullptr);
    Pass(0.11f);
    EXPECT_TRUE(InWorld(&more));
}

TEST_F(PickupItems, AWeaponFillsItsClipFirstAndReloadsFromTheCarrier)
{
    auto& w = Weapon(8);
    EXPECT_EQ(w.clip, 0);
    ASSERT_TRUE(w.WeaponAddToPlayer(*carrier));
    // The weapon's id is its bit number: id 2 sets the value 4.
    EXPECT_EQ(carrier->weaponBits, 1u << 2);
    EXPECT_EQ(w.clip, 8);
    // Of the 12 starting rounds 8 filled the clip, which leaves 4.
    EXPECT_EQ(carrier->ammo[1], 4);
    EXPECT_EQ(w.WeaponPrimaryAmmoIndex(), 1);
    // Info() sets no secondary ammunition, and that shows as index -1.
    EXPECT_EQ(w.WeaponSecondaryAmmoIndex(), -1);
    EXPECT_TRUE(w.WeaponIsUsable());

    EXPECT_TRUE(w.WeaponDeploy("v_9mm.mdl", "p_9mm.mdl", 3, "onehanded"));
    EXPECT_EQ(carrier->models.back(), "v_9mm.mdl|p_9mm.mdl|onehanded");
    EXPECT_EQ(w.entity->sequence, 3);
    EXPECT_FLOAT_EQ(w.nextPrimaryAttack, Now() + 0.5f);
    EXPECT_FLOAT_EQ(w.idleTime, Now() + 1.0f);

    struct Case {
        LONG clip, carried;
        bool moved;
        LONG clipAfter, carriedAfter;
    };
    // A reload moves the smaller of the free clip space and the carried rounds. From 3 with 10
    // carried it moves 5, giving 8 and 5; from 3 with 2 carried it moves 2, giving 5 and 0. A full
    // clip or an empty supply moves nothing and returns false.
    for (const Case c :
         {Case{3, 10, true, 8, 5}, Case{3, 2, true, 5, 0}, Case{8, 10, false, 8, 10}, Case{0, 0, false, 0, 0}}) {
        w.clip = c.clip;
        carrier->ammo[1] = c.carried;
        EXPECT_EQ(w.WeaponReload(8, 4, 1.5f), c.moved) << c.clip << " " << c.carried;
        EXPECT_EQ(w.clip, c.clipAfter);
        EXPECT_EQ(carrier->ammo[1], c.carriedAfter);
        if (c.moved) {
            EXPECT_FLOAT_EQ(w.nextPrimaryAttack, Now() + 1.5f);
            EXPECT_FLOAT_EQ(w.idleTime, Now() + 3.0f);
        }
    }
    // Relies on the last case above, which leaves both counts at zero.
    EXPECT_FALSE(w.WeaponIsUsable()); // nothing in the clip nor carried

    w.WeaponHolster();
    // Holstering sets all three names blank, so only the separators are recorded.
    EXPECT_EQ(carrier->models.back(), "||");
    w.WeaponKill();
    Pass(0.11f);
    EXPECT_FALSE(InWorld(&w));
}

TEST_F(PickupItems, ButtonsDriveTheWeaponEachFrame)
{
    struct Case {
        DWORD buttons;
        LONG clip, carried;
        int primary, secondary, reloads, idles;
        bool emptyClick;
    };
    // The columns are buttons, clip, carried rounds, then the expected primary, secondary, reload
    // and idle calls and the click. In the second row both attack buttons are down and only the
    // secondary attack runs.
    const Case cases[] = {
        {kButtonPrimary, 5, 0, 1, 0, 0, 0, false},
        {kButtonSecondary | kButtonPrimary, 5, 0, 0, 1, 0, 0, false},
        {kButtonReload, 5, 10, 0, 0, 1, 0, false},
        {kButtonPrimary, 0, 10, 0, 0, 0, 0, true}, // an empty clip clicks
        {0, 0, 10, 0, 0, 1, 0, false},             // and reloads by itself once let go
        {0, 5, 10, 0, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        auto& w = Weapon();
        w.WeaponAddToPlayer(*carrier);
        // Set after the weapon is added, because adding fills the clip and would overwrite the
        // case's value.
        w.clip = c.clip;
        carrier->ammo[static_cast<size_t>(w.primaryAmmoIndex)] = c.carried;
        carrier->buttons = c.buttons;
        w.WeaponPostFrame();
        EXPECT_EQ(w.primary, c.primary) << c.buttons << "/" << c.clip;
        EXPECT_EQ(w.secondary, c.secondary) << c.buttons << "/" << c.clip;
        EXPECT_EQ(w.reloads, c.reloads) << c.buttons << "/" << c.clip;
        EXPECT_EQ(w.idles, c.idles) << c.buttons << "/" << c.clip;
        // The flag is true while a click is still due and turns false once it has been played,
        // hence the negation.
        EXPECT_EQ(!w.playEmptySound, c.emptyClick) << c.buttons << "/" << c.clip;
    }
    // The attack waits for its time.
    auto& w = Weapon();
    w.WeaponAddToPlayer(*carrier);
    carrier->buttons = kButtonPrimary;
    // The button is down and the clip is loaded, so only the time still holds the shot back.
    w.nextPrimaryAttack = Now() + 1;
    w.WeaponPostFrame();
    EXPECT_EQ(w.primary, 0);
}

TEST_F(PickupItems, TheWeaponBoxHandsOverWhatItHoldsOnceOnTheGround)
{
    auto& box = Add(new CWeaponBox("weaponbox"));
    EXPECT_TRUE(box.WeaponBoxIsEmpty());
    box.WeaponBoxStart();
    EXPECT_EQ(box.entity->moveType, 6);
    EXPECT_EQ(box.entity->solid, 1);
    // The key is the ammunition's name and the value its count. These rounds do not take slot 1,
    // which the buckshot packed further down still gets.
    EXPECT_TRUE(box.SetKeyValue("9mm", "30"));

    auto gun = std::make_unique<CCountingWeapon>("weapon_9mmhandgun", Info(2, 1, "9mm", 250, 17));
    // Ownership moves into the box, so a plain pointer is kept to recognise the weapon later.
    CCountingWeapon* packedGun = gun.get();
    EXPECT_TRUE(box.WeaponBoxPackWeapon(std::move(gun)));
    EXPECT_TRUE(packedGun->entity->effects & kEffectHidden);
    EXPECT_TRUE(packedGun->entity->removalFlags & kMarkedForRemoval);
    EXPECT_EQ(packedGun->ownerObject, &box);
    EXPECT_TRUE(box.WeaponBoxHasWeapon(*packedGun));
    // The box already holds a weapon of this name, so a second one is refused.
    EXPECT_FALSE(
        box.WeaponBoxPackWeapon(std::make_unique<CCountingWeapon>("weapon_9mmhandgun", Info(2, 1, "9mm", 250, 17))));
    EXPECT_FALSE(
        box.WeaponBoxPackWeapon(std::make_unique<CCountingWeapon>("weapon_far", Info(3, 6, "", 0, -1)))); // no slot 6
    EXPECT_FALSE(box.WeaponBoxIsEmpty());

    // Ammunition kinds 1 to 31, each capped.
    EXPECT_EQ(box.WeaponBoxGiveAmmo(10, "buckshot", 12), 1);
    EXPECT_EQ(box.WeaponBoxGiveAmmo(10, "BUCKSHOT", 12), 1);
    // Both gifts land in one slot because names match without regard to case, and 10 + 10 is cut
    // to the maximum of 12.
    EXPECT_EQ(box.ammoCounts[1], 12);
    EXPECT_TRUE(box.WeaponBoxPackAmmo("rockets", 2));
    EXPECT_FALSE(box.WeaponBoxPackAmmo("", 2));
    // Buckshot has slot 1 and rockets slot 2; this loop fills the rest up to the last kind, so the
    // next new name finds no room and gets -1.
    for (int i = 3; i < CWeaponBox::kAmmoKinds; ++i)
        EXPECT_GE(box.WeaponBoxGiveAmmo(1, ("kind" + std::to_string(i)).c_str(), 5), 0);
    EXPECT_EQ(box.WeaponBoxGiveAmmo(1, "one too many", 5), -1);

    // In the air nothing happens; on the ground a living carrier takes all.
    box.Touch(carrier);
    EXPECT_TRUE(carrier->gifts.empty());
    box.entity->entityFlags |= kOnGround;
    box.Touch(carrier);
    // Looked up by name, because the box's slot numbers and the carrier's indices are separate
    // numberings.
    EXPECT_EQ(carrier->ammo[static_cast<size_t>(carrier->IndexOf("9mm"))], 30);
    EXPECT_EQ(carrier->ammo[static_cast<size_t>(carrier->IndexOf("buckshot"))], 12);
    ASSERT_EQ(carrier->items.size(), 1u);
    EXPECT_EQ(carrier->items[0].get(), packedGun);
    // The owner was the box while packed and must change with the handover.
    EXPECT_EQ(packedGun->ownerObject, carrier);
    Pass(0.11f);
    EXPECT_FALSE(InWorld(&box));

    // A box whose weapon is refused takes it along when it goes.
    auto& other = Add(new CWeaponBox("weaponbox"));
    other.WeaponBoxStart();
    other.entity->entityFlags |= kOnGround;
    other.WeaponBoxPackWeapon(std::make_unique<CCountingWeapon>("weapon_357", Info(4, 1, "357", 36, 6)));
    carrier->refuseItems = true;
    other.Touch(carrier);
    // The one item is the handgun from the first box; the refused weapon was not added.
    EXPECT_EQ(carrier->items.size(), 1u);
    EXPECT_FALSE(other.WeaponBoxIsEmpty());
    Pass(0.11f);
    EXPECT_FALSE(InWorld(&other));
}

TEST_F(PickupItems, OnlyWhatTakesMarksIsMarkedByABullet)
{
    struct Case {
        LONG solid, moveType;
        int bulletKind;
        int decal;
    };
    // The mark depends on both the surface and the bullet: solid 4 gives 2 for kind 1 and 128 for
    // kind 5. Move type 13 is marked even with solid 0, while the last two rows match neither and
    // give -1.
    const Case cases[] = {{4, 0, 1, 2}, {4, 0, 5, 128}, {0, 13, 2, 2}, {2, 0, 1, -1}, {3, 12, 5, -1}};
    for (const Case& c : cases) {
        CYObject hit("hit");
        hit.entity->solid = c.solid;
        hit.entity->moveType = c.moveType;
        TraceQuery trace;
        trace.hitObject = &hit;
        EXPECT_EQ(MarkBulletHit(trace, c.bulletKind), c.decal) << c.solid << "/" << c.moveType << "/" << c.bulletKind;
    }
    // A trace that hit no object must be turned down before its entity is looked at.
    TraceQuery none;
    EXPECT_EQ(MarkBulletHit(none, 1), -1);
}

} // namespace
} // namespace brain
