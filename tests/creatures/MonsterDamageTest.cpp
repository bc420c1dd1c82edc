// Damage, death, corpses, the fade and the damage accumulator.
#include <gtest/gtest.h>

#include "BrainScene.h"
#include "RecordingNotices.h"
#include "creatures/CarriedItems.h"

namespace {

using brain::BrainScene;
using brain::CTestCreature;

// Three things these tests touch outlive a scene: the static attack direction, the damage
// accumulator and the weapon registry. They are cleared before the base class tears down, because
// the accumulator can still point at a creature of the scene.
class Damage : public BrainScene {
protected:
    void TearDown() override
    {
        CBaseMonster::attackDirection = {};
        ClearAccumulatedDamage();
        ClearWeaponRegistry();
        BrainScene::TearDown();
    }
};

bool Contains(CYBaseObject& root, CYBaseObject* o)
{
    for (CYBaseObject* c = root.firstChild; c; c = c->nextSibling)
        if (c == o) return true;
    return false;
}

} // namespace

TEST_F(Damage, GibbingByMode)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    struct Case {
        LONG mode;
        float health;
        bool gibs;
    };
    // Mode 0 decides by health, and the limit is strict: -30 leaves the body whole, -30.5 does
    // not. Mode 2 gibs even at 100 health, while modes 1 and 3 refuse even at -500.
    for (const Case k :
         {Case{0, -30, false}, Case{0, -30.5f, true}, Case{1, -500, false}, Case{2, 100, true}, Case{3, -500, false}}) {
        c.entity->health = k.health;
        EXPECT_EQ(c.ShouldGib(k.mode), k.gibs) << k.mode << " " << k.health;
    }
}

TEST_F(Damage, HealthDeathAndTheScriptedCreature)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    c.damageKindBits = 0x3fffu | 0x10000u;
    c.entity->health = 50;
    EXPECT_EQ(c.AddHealth(30, 0xffu), 1);
    EXPECT_FLOAT_EQ(c.entity->health, 80);
    // The second argument of AddHealth is a mask of damage kinds to clear: 0x3fff without 0xff
    // leaves 0x3f00, and 0x10000 lies outside the mask.
    EXPECT_EQ(c.damageKindBits, 0x3f00u | 0x10000u);
    // 80 + 30 would be 110. The call still reports 1 although part of the healing is lost to the
    // cap.
    EXPECT_EQ(c.AddHealth(30, 0), 1);
    EXPECT_FLOAT_EQ(c.entity->health, 100); // capped at the maximum

    EXPECT_EQ(c.ApplyDamage(nullptr, nullptr, 30, 2), 1);
    EXPECT_FLOAT_EQ(c.entity->health, 70);
    EXPECT_TRUE(c.damageKindBits & 2);

    // Held by a script: health goes down, death does not come.
    c.creatureState = STATE_SCRIPT;
    // 70 - 100 gives -30. The result is 0 as for a killing blow, so a caller cannot tell from it
    // alone whether the creature died; the killed bit in its memory can.
    EXPECT_EQ(c.ApplyDamage(nullptr, nullptr, 100, 2), 0);
    EXPECT_FLOAT_EQ(c.entity->health, -30);
    EXPECT_EQ(c.memoryBits & MEMORY_KILLED, 0u);
    EXPECT_TRUE(c.conditionBits & COND_LIGHT_DAMAGE);
    EXPECT_TRUE(c.IsAlive());

    // Otherwise it is killed and becomes a corpse.
    c.creatureState = STATE_COMBAT;
    c.entity->health = 10;
    // 10 - 20 gives -10, which is above the -30 limit of mode 0, so a whole body remains. Its
    // health is then set afresh, from the old maximum of 100 to 50, and the maximum drops to 5.
    EXPECT_EQ(c.ApplyDamage(nullptr, nullptr, 20, 2), 0);
    EXPECT_TRUE(c.memoryBits & MEMORY_KILLED);
    EXPECT_EQ(c.idealCreatureState, STATE_DEAD);
    EXPECT_FLOAT_EQ(c.entity->takeDamage, 1);
    EXPECT_FLOAT_EQ(c.entity->health, 50); // half its maximum
    EXPECT_FLOAT_EQ(c.entity->maxHealth, 5);
    EXPECT_EQ(c.entity->moveType, 6);

    // Not damageable: nothing happens.
    c.entity->takeDamage = 0;
    // With takeDamage at 0 both harming and healing return 0 and leave the corpse's 50 health
    // alone.
    EXPECT_EQ(c.ApplyDamage(nullptr, nullptr, 20, 2), 0);
    EXPECT_EQ(c.AddHealth(20, 0), 0);
    EXPECT_FLOAT_EQ(c.entity->health, 50);
}

TEST_F(Damage, ACorpseTakesOnlyItsKindsOfDamage)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    // The dead flag is set by hand, so the corpse's damage rules are tested without going through
    // a death, which would reset the health.
    c.entity->deadFlag = 2;
    c.entity->health = 40;
    EXPECT_EQ(c.ApplyDamage(nullptr, nullptr, 10, 2), 1); // 2 is not among 0x2e1
    EXPECT_FLOAT_EQ(c.entity->health, 40);
    // 0x20 is among 0x2e1, so this blow counts, but a corpse loses only a tenth of it: 10 takes 1
    // from 40. The kind left out above also returned 1, so the result does not show whether health
    // was lost.
    EXPECT_EQ(c.ApplyDamage(nullptr, nullptr, 10, 0x20), 1);
    EXPECT_FLOAT_EQ(c.entity->health, 39);
    // A blow at least as strong as what is left bursts the body.
    c.spawnFlags = 0x200;
    // The full 39 is compared with the 39 left, not the tenth, and equality is enough. Kind 1 is
    // used because it is among those a corpse accepts.
    EXPECT_EQ(c.ApplyDamage(nullptr, nullptr, 39, 1), 0);
    EXPECT_FLOAT_EQ(c.entity->health, -50);
    EXPECT_EQ(c.entity->effects & 128, 128);
    EXPECT_EQ(c.entity->solid, 0);
    EXPECT_FLOAT_EQ(c.entity->takeDamage, 0);
    EXPECT_EQ(c.entity->deadFlag, 2);
    Pass();
    EXPECT_FALSE(Contains(root, &c)); // its corpse fades: removed on the next pass
}

TEST_F(Damage, FlinchAndDeathActivitiesFallBackToWhatTheModelHas)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    struct Flinch {
        LONG group, activity;
    };
    // Only hit group 1 has a flinch of its own in this model; the other groups come down to the
    // small flinch.
    for (const Flinch f : {Flinch{1, ACT_FLINCH_HEAD}, Flinch{2, ACT_SMALL_FLINCH}, Flinch{3, ACT_SMALL_FLINCH},
                           Flinch{0, ACT_SMALL_FLINCH}}) {
        c.lastHitGroup = f.group;
        EXPECT_EQ(c.FlinchActivity(), f.activity) << f.group;
    }
    struct Death {
        LONG group;
        Vector from; // attack direction
        LONG activity;
    };
    // A direction of -x gives the fall forward, whatever the hit group. With +x, or with no
    // direction at all, the simple death is what remains.
    const Death deaths[] = {
        {0, {0, 0, 0}, ACT_DIESIMPLE}, {0, {-1, 0, 0}, ACT_DIEFORWARD},
        {0, {1, 0, 0}, ACT_DIESIMPLE}, // no backward fall
        {1, {0, 0, 0}, ACT_DIESIMPLE}, {1, {-1, 0, 0}, ACT_DIEFORWARD},
        {3, {1, 0, 0}, ACT_DIESIMPLE},
    };
    for (const Death& d : deaths) {
        c.lastHitGroup = d.group;
        CBaseMonster::attackDirection = d.from;
        EXPECT_EQ(c.ChooseDeathActivity(), d.activity) << d.group << " " << d.from.x;
    }
    // The last case left a hit group and a direction behind, yet the choice is not made again once
    // dying has begun.
    c.entity->deadFlag = 1; // already dying: the ideal activity stays
    c.idealActivity = 77;
    EXPECT_EQ(c.ChooseDeathActivity(), 77);
}

TEST_F(Damage, TheFadeLowersTheAmountBySevenAndRemovesTheBody)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    c.StartFade();
    EXPECT_EQ(c.renderMode, 2);
    EXPECT_FLOAT_EQ(c.renderAmount, 255);
    EXPECT_EQ(c.entity->solid, 0);
    std::vector<float> amounts{c.renderAmount};
    // The limit of 100 entries ends the loop if the amount stops falling, so a broken fade fails
    // the size check below rather than hanging the test.
    while (c.renderAmount > 0 && amounts.size() < 100) {
        Pass(0.11f);
        amounts.push_back(c.renderAmount);
    }
    // 255 - 36 x 7 = 3, and the next step stops at 0 instead of going below. With the starting
    // value that makes 1 + 36 + 1 = 38 entries, so the loop checks indexes 1 to 36 and leaves out
    // the shorter last step.
    ASSERT_EQ(amounts.size(), 38u); // 36 steps of 7 to 3, then 0
    for (size_t i = 1; i < 37; ++i) EXPECT_FLOAT_EQ(amounts[i - 1] - amounts[i], 7) << i;
    EXPECT_FLOAT_EQ(amounts[36], 3);
    // One pass of 0.11 s is still short of the 0.2 s wait; the second brings it to 0.22 s and the
    // body goes.
    Pass(0.11f);
    EXPECT_TRUE(Contains(root, &c)); // removed 0.2 s after the amount reached 0
    Pass(0.11f);
    EXPECT_FALSE(Contains(root, &c));
}

TEST_F(Damage, AGibNeedsItsTemplate)
{
    RecordingNotices notices;
    // Unlike the Gibs fixture, this one registers no gib template, so there is nothing to copy and
    // the result is null.
    EXPECT_EQ(MakeGib("models/hgibs.mdl"), nullptr);
}

TEST_F(Damage, TheAccumulatorAppliesEachVictimsSumOnce)
{
    CTestCreature& a = Spawn("a", {0, 0, 0});
    CTestCreature& b = Spawn("b", {100, 0, 0});
    EXPECT_EQ(ApplyAccumulatedDamage(nullptr, nullptr), 0); // nothing gathered
    AddAccumulatedDamage(nullptr, nullptr, 5, 2);           // no victim: nothing
    EXPECT_EQ(GatheredDamage().target, nullptr);
    // Hits on the same victim are only added up, 10 + 15 = 25, and their kinds joined, 2 | 4 = 6.
    // The victim's health does not move yet.
    AddAccumulatedDamage(nullptr, &a, 10, 2);
    AddAccumulatedDamage(nullptr, &a, 15, 4);
    EXPECT_FLOAT_EQ(a.entity->health, 100);
    // A new victim makes the accumulator pay out the old one first: a drops from 100 to 75 in one
    // blow, while the 7 for b is held.
    AddAccumulatedDamage(nullptr, &b, 7, 2);
    EXPECT_FLOAT_EQ(a.entity->health, 75);
    EXPECT_EQ(a.damageKindBits, 6u);
    EXPECT_FLOAT_EQ(b.entity->health, 100);
    EXPECT_EQ(GatheredDamage().target, &b);
    EXPECT_FLOAT_EQ(GatheredDamage().amount, 7);
    // Nothing follows b to force its sum out, so whoever gathers damage must end with this call or
    // the last victim goes unharmed.
    EXPECT_EQ(ApplyAccumulatedDamage(nullptr, nullptr), 1);
    EXPECT_FLOAT_EQ(b.entity->health, 93);
}

TEST_F(Damage, AmmunitionIndexesWrapAndWeaponIdsAreChecked)
{
    for (int i = 1; i <= 31; ++i) EXPECT_EQ(RegisterAmmoName(("ammo" + std::to_string(i)).c_str()), i);
    // Names are compared without regard to case. The 0 returned here is also the index given after
    // a wrap, so a caller cannot tell the two apart by the result.
    EXPECT_EQ(RegisterAmmoName("AMMO5"), 0);  // present already
    EXPECT_EQ(RegisterAmmoName("ammo32"), 0); // the 33rd entry takes index 0 again
    EXPECT_EQ(AmmoRegistry()[0].name, "ammo32");
    WeaponInfo w;
    w.primaryAmmo = "ammo7";
    for (LONG id : {-1, 32}) {
        w.id = id;
        EXPECT_FALSE(StoreWeaponInfo(w)) << id;
    }
    // The name has been registered as ammunition, but the lookup goes by the stored weapons: it
    // gives -1 until a weapon using it is stored. That is also why "ammo8" is still unknown at the
    // end.
    EXPECT_EQ(AmmoIndexByName("ammo7"), -1);
    w.id = 31;
    EXPECT_TRUE(StoreWeaponInfo(w));
    EXPECT_EQ(AmmoIndexByName("Ammo7"), 7);
    EXPECT_EQ(AmmoIndexByName("ammo8"), -1);
}

TEST_F(Damage, AttacksOnOthers)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    CTestCreature& other = Spawn("other", {100, 0, 0});
    // The push of a blow: 73728 / volume x damage x 5, at most 1000.
    c.entity->size = {32, 32, 72};
    // 32 x 32 x 72 is exactly 73728, so the volume factor is 1 and 10 damage pushes with 50. For
    // 1000 damage the 5000 is cut to 1000.
    EXPECT_FLOAT_EQ(c.DamagePush(10), 73728.0f / (32 * 32 * 72) * 50);
    EXPECT_FLOAT_EQ(c.DamagePush(1000), 1000);
    // Aiming: the context's forward without an enemy; towards where it was last seen.
    GetGameContext()->forward = {0, 1, 0};
    EXPECT_FLOAT_EQ(c.AimDirection({0, 0, 0}).y, 1);
    c.enemy = &other;
    c.enemyLastSeenAt = {100, 0, 0};
    // The box is set by hand around x = 100, the place where the enemy was last seen, so the aim
    // has no sideways part and rises only towards the body.
    other.entity->absMin = {84, -16, 0};
    other.entity->absMax = {116, 16, 72};
    const Vector aim = c.AimDirection({0, 0, 0});
    EXPECT_FLOAT_EQ(aim.x, 1);
    EXPECT_GT(aim.z, 0); // up to the enemy's aim point
    c.enemy = nullptr;
    // What needs the world's sphere search, hull trace or creation by name does nothing.
    c.DamageInRadius({100, 0, 0}, &c, nullptr, 500, 1250, 0, 2);
    EXPECT_EQ(c.HullAttack(64, 500, 2), nullptr);
    EXPECT_EQ(c.DropCarriedItem("weapon_crowbar", {}, {}), nullptr);
    EXPECT_FLOAT_EQ(other.entity->health, 100);
    // Shots are traced; a hit gathers no damage here.
    c.ShootBullets(3, {0, 0, 40}, {1, 0, 0}, {0.01f, 0.01f, 0}, 500, 0, 20, nullptr);
    EXPECT_FLOAT_EQ(other.entity->health, 100);
    EXPECT_EQ(LastTraceHitObject(), &other);
    EXPECT_FLOAT_EQ(ClampGibVelocity({3000, 0, 0}).x, 1500);
    EXPECT_FLOAT_EQ(ClampGibVelocity({0, 1000, 0}).y, 1000);
}
