// What a creature with a brain sees and hears, whom it takes as its enemy and which
// attacks its enemy's place allows.
#include <gtest/gtest.h>

#include "BrainScene.h"
#include "creatures/SoundList.h"

namespace {

using brain::BrainScene;
using brain::CTestCreature;

// A creature of player kind that can look back.
class CPlayerCreature : public KindOf<CBaseMonster, CLASS_PLAYER> {
public:
    CPlayerCreature() : KindOf("avatar", "brainy.mdl") {}
    // KindOf gives only the class number, so the answer to this query has to be overridden
    // separately.
    bool IsPlayerObject() const override { return true; }
};

// Listens to smells as well as sounds.
class CNose : public CTestCreature {
public:
    CNose() : CTestCreature("nose") {}
    // 0x7f takes in the food scent 0x10 of the hearing test, which the inherited mask of 7 would
    // shut out.
    DWORD HeardSoundKinds() override { return 0x7f; }
};

// The tests set positions, flags and conditions by hand and call single steps of sensing directly,
// so nothing depends on a creature's own thinking. The steps build on each other: SurveyCreatures
// fills the list of seen creatures and the sight conditions, UpdateEnemyMemory picks the enemy
// from them, and UpdateEnemyState then follows that enemy and sets the attack conditions.
class Senses : public BrainScene {};

} // namespace

TEST_F(Senses, AttitudesComeFromTheTableInBothDirections)
{
    CTestCreature& frog = Spawn("frog", {0, 0, 0});
    CTestCreature& other = Spawn("other", {50, 0, 0});
    // These three stay outside the scene, since an attitude depends on the two creatures alone and
    // not on place or sight.
    CPlayerCreature avatar;
    CBaseMonster plain("plain", "brainy.mdl");
    CButterfly insect("insect", "brainy.mdl");
    struct Case {
        CBaseMonster* from;
        CYBaseObject* to;
        LONG attitude;
    };
    // Attitude 1 holds both between two test creatures and between one of them and the player.
    // Pairs with the plain monster or the insect give 0, and so does a null target.
    for (const Case c : {Case{&frog, &other, 1}, Case{&other, &frog, 1}, Case{&frog, &avatar, 1},
                         Case{&avatar, &frog, 1}, Case{&frog, &plain, 0}, Case{&plain, &frog, 0},
                         Case{&frog, &insect, 0}, Case{&avatar, &plain, 0}, Case{&frog, nullptr, 0}})
        EXPECT_EQ(c.from->AttitudeTowards(c.to), c.attitude)
            << c.from->name << " -> " << (c.to ? c.to->name : CString("none"));
}

TEST_F(Senses, TheViewConeIsAStrictDotWithTheForwardVector)
{
    CTestCreature& c = Spawn("looker", {0, 0, 0});
    c.viewConeCosine = 0.5f; // 60 degrees either side
    struct Case {
        Vector point;
        bool seen;
    };
    // The two middle points lie just either side of 60 degrees: (100, 170) has a cosine of about
    // 0.507 and is seen, (100, 175) has about 0.496 and is not.
    for (const Case k : {Case{{100, 0, 50}, true}, Case{{100, 170, 0}, true}, Case{{100, 175, 0}, false},
                         Case{{-100, 0, 0}, false}, Case{{0, 0, 300}, false}})
        EXPECT_EQ(c.IsPointInSight(k.point), k.seen) << k.point.x << "," << k.point.y << "," << k.point.z;
}

TEST_F(Senses, TheSightScanSetsConditionsByAttitudeAndKeepsWhatItSaw)
{
    CTestCreature& a = Spawn("a", {0, 0, 0});
    CTestCreature& b = Spawn("b", {200, 0, 0});
    a.conditionBits = COND_SEE_FEAR | COND_LIGHT_DAMAGE;
    a.SurveyCreatures(a.sightDistance);
    // The scan rebuilds only the sight conditions: the old fear bit goes, dislike comes from
    // attitude 1, and the damage bit, which is not its own, survives.
    EXPECT_EQ(a.conditionBits, COND_SEE_DISLIKE | COND_LIGHT_DAMAGE);
    ASSERT_EQ(a.SeenCount(), 1);
    EXPECT_EQ(a.Seen(0), &b);
    // Being the enemy adds a condition to the one from the attitude; it does not replace it.
    a.enemy = &b;
    a.SurveyCreatures(a.sightDistance);
    EXPECT_EQ(a.conditionBits & (COND_SEE_DISLIKE | COND_SEE_ENEMY), COND_SEE_DISLIKE | COND_SEE_ENEMY);

    struct Case {
        const char* what;
        void (*change)(CTestCreature& a, CTestCreature& b, BrainScene& scene);
    };
    const Case cases[] = {
        {"blind (0x10)", [](CTestCreature& looker, CTestCreature&, BrainScene&) { looker.spawnFlags |= 0x10; }},
        {"the other unseeable (0x10)",
         [](CTestCreature&, CTestCreature& seen, BrainScene&) { seen.spawnFlags |= 0x10; }},
        {"behind", [](CTestCreature& looker, CTestCreature&, BrainScene&) { looker.entity->angles.z = 180; }},
        {"out of range", [](CTestCreature& looker, CTestCreature&, BrainScene&) { looker.sightDistance = 150; }},
        {"record flag 0x80",
         [](CTestCreature&, CTestCreature& seen, BrainScene&) { seen.entity->entityFlags |= 0x80; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a full view again, because the changes stay on the creatures. A
        // new case that alters another field must have that field restored here too.
        a.spawnFlags = 0, b.spawnFlags = 0, a.entity->angles.z = 0, a.sightDistance = 2048,
        b.entity->entityFlags &= ~0x80u;
        c.change(a, b, *this);
        // The bits are set beforehand, so a result of 0 proves that the scan clears old sightings
        // and does not merely add no new ones.
        a.conditionBits = COND_SEE_DISLIKE | COND_SEE_ENEMY | COND_SEE_PLAYER;
        a.SurveyCreatures(a.sightDistance);
        EXPECT_EQ(a.conditionBits, 0u);
        EXPECT_EQ(a.SeenCount(), 0);
    }
    // A wall between them hides the other.
    a.spawnFlags = 0;
    Wall({90, -50, -10}, {110, 50, 200});
    a.SurveyCreatures(a.sightDistance);
    EXPECT_EQ(a.conditionBits, 0u);
}

TEST_F(Senses, ACreatureWaitingForThePlayerSeesItOnlyOnceItIsSeen)
{
    CTestCreature& c = Spawn("shy", {0, 0, 0});
    CPlayerCreature avatar;
    root.AttachChild(&avatar);
    Place(avatar, {300, 0, 0});
    // The avatar stands at x = 300 facing +x, so the creature at the origin is behind its back.
    // The creature itself has a clear view, and only its spawn flag 1 holds the sighting back.
    avatar.entity->angles.z = 0; // looking away
    avatar.viewConeCosine = 0.5f;
    c.spawnFlags = 1;
    c.SurveyCreatures(2048);
    EXPECT_EQ(c.conditionBits & COND_SEE_PLAYER, 0u);
    EXPECT_EQ(c.spawnFlags, 1u);
    avatar.entity->angles.z = 180; // looks at the creature
    // Once the avatar's cone takes in the creature, the same scan clears the waiting flag and
    // reports the player.
    c.SurveyCreatures(2048);
    EXPECT_EQ(c.conditionBits & COND_SEE_PLAYER, COND_SEE_PLAYER);
    EXPECT_EQ(c.spawnFlags, 0u);
    avatar.entity->angles.z = 0; // the flag is gone for good
    c.SurveyCreatures(2048);
    EXPECT_EQ(c.conditionBits & COND_SEE_PLAYER, COND_SEE_PLAYER);
    // The avatar is a local variable, so it must leave the root's children before it is destroyed.
    // The checks above are EXPECT, which carry on after a failure, so this line is still reached.
    root.UnlinkDescendant(&avatar);
}

TEST_F(Senses, AttackChecksAtTheirBoundaries)
{
    CTestCreature& c = Spawn("biter", {0, 0, 0});
    CTestCreature& target = Spawn("target", {50, 0, 0});
    c.enemy = &target;
    using Check = bool (CBaseMonster::*)(float, float);
    struct Case {
        const char* name;
        Check check;
        float dot, distance;
        bool allowed;
    };
    // The pairs pin down which ends belong to the range. Far attack A needs more than 64 and at
    // most 784 units, far attack B at most 512, both with a dot of at least 0.5. The near attacks
    // allow up to and including 64 with a dot of at least 0.7.
    const Case cases[] = {
        {"far A", &CBaseMonster::CanAttackFarA, 0.5f, 64, false},
        {"far A", &CBaseMonster::CanAttackFarA, 0.5f, 64.01f, true},
        {"far A", &CBaseMonster::CanAttackFarA, 0.5f, 784, true},
        {"far A", &CBaseMonster::CanAttackFarA, 0.5f, 784.1f, false},
        {"far A", &CBaseMonster::CanAttackFarA, 0.49f, 300, false},
        {"far B", &CBaseMonster::CanAttackFarB, 0.5f, 512, true},
        {"far B", &CBaseMonster::CanAttackFarB, 0.5f, 512.1f, false},
        {"near A", &CBaseMonster::CanAttackNearA, 0.7f, 64, true},
        {"near A", &CBaseMonster::CanAttackNearA, 0.69f, 10, false},
        {"near B", &CBaseMonster::CanAttackNearB, 0.7f, 64, true},
        {"near B", &CBaseMonster::CanAttackNearB, 0.7f, 64.1f, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ((c.*k.check)(k.dot, k.distance), k.allowed) << k.name << " " << k.dot << " " << k.distance;
    target.entity->entityFlags &= ~kOnGround; // near attack A wants the enemy on the ground
    EXPECT_FALSE(c.CanAttackNearA(0.7f, 64));
    EXPECT_TRUE(c.CanAttackNearB(0.7f, 64));

    // CheckAttacks sets only the attacks the creature is capable of.
    target.entity->entityFlags |= kOnGround;
    c.capabilityBits = CAP_NEAR_A;
    // Old attack bits are put in first: the check has to drop them as well as set its own. At 50
    // units near attack B would pass on distance, but the creature lacks the capability.
    c.conditionBits = COND_CAN_FAR_A | COND_CAN_NEAR_B;
    c.CheckAttacks(&target, 50);
    EXPECT_EQ(c.conditionBits, COND_CAN_NEAR_A);
}

TEST_F(Senses, HearingTakesTheListsLiveSoundsWithinTheSchedulesSoundMask)
{
    auto* nose = new CNose;
    root.AttachChild(nose);
    nose->Spawn();
    CNose& c = *nose;
    c.conditionBits = COND_HEAR_SOUND | COND_SMELL;
    c.HearingScan(); // the fresh list is empty
    // An index of -1 stands for an empty heard list, and the scan drops the conditions left from
    // an earlier one.
    EXPECT_EQ(c.heardSoundHead, -1);
    EXPECT_EQ(c.conditionBits, 0u);
    EXPECT_EQ(c.ClosestHeardSound(), -1);

    CSoundList list;
    list.Initialise(0);
    SetActiveSoundList(&list);
    list.Insert(1, {100, 0, 40}, 200, 5, Now());  // a sound in reach
    list.Insert(1, {900, 0, 40}, 200, 5, Now());  // too far for its volume
    list.Insert(0x10, {50, 0, 0}, 100, 5, Now()); // food
    c.HearingScan();
    EXPECT_EQ(c.conditionBits, COND_HEAR_SOUND | COND_SMELL | COND_SMELL_FOOD);
    // Sounds are numbered in the order of insertion, so the near sound is 0 and the food 2. Number
    // 1 is 900 units away with a volume of 200 and is not heard, which leaves the kinds 1 | 0x10 =
    // 0x11.
    EXPECT_EQ(c.heardSoundKinds, 0x11u);
    EXPECT_EQ(c.ClosestHeardSound(), 0);
    EXPECT_EQ(c.ClosestScent(), 2);
    // The margin is the volume less the distance: 100 - 50 = 50.
    EXPECT_FLOAT_EQ(c.SoundMargin(2), 50);
    // The base class listens to sounds only (kinds 7); "Alert Face" to nothing.
    EXPECT_EQ(c.CTestCreature::HeardSoundKinds(), 7u);
    c.SwitchSchedule(c.LookupScheduleName("Alert Face"));
    c.HearingScan();
    EXPECT_EQ(c.heardSoundHead, -1);
    // Without a schedule no mask narrows the hearing, so the same sounds come back.
    c.SwitchSchedule(nullptr);
    c.HearingScan();
    EXPECT_NE(c.heardSoundHead, -1);

    // Sounds that have run out are not heard any more.
    GetGameContext()->drawTime += 5.0f;
    c.HearingScan();
    EXPECT_EQ(c.heardSoundHead, -1);
    EXPECT_EQ(c.conditionBits & (COND_HEAR_SOUND | COND_SMELL), 0u);
    // The list is local to this test, so the global pointer to it must be dropped before it goes
    // out of scope.
    SetActiveSoundList(nullptr);
}

TEST_F(Senses, FourRememberedEnemiesRecalledFromTheLast)
{
    CTestCreature& c = Spawn("memory", {0, 0, 0});
    std::vector<CTestCreature*> others;
    for (int i = 0; i < 5; ++i) others.push_back(&Spawn("other", {100.0f + static_cast<float>(i), 0, 0}, 0, false));
    c.RememberEnemy(nullptr, {});
    // There are four slots for five enemies. The fifth finds no room and is left out; it does not
    // push out an older one.
    for (int i = 0; i < 5; ++i) c.RememberEnemy(others[static_cast<size_t>(i)], {static_cast<float>(i), 0, 0});
    c.RememberEnemy(others[0], {9, 9, 9}); // already held: unchanged
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.oldEnemies[i], others[static_cast<size_t>(i)]);
    EXPECT_FLOAT_EQ(c.oldEnemyPositions[0].x, 0);

    others[3]->entity->deadFlag = 2; // the last slot is dead: cleared, the third recalled
    // The search runs from the last slot down: slot 3 holds a dead enemy and is emptied, slot 2 is
    // alive and brings back its remembered place, x = 2.
    ASSERT_TRUE(c.RecallEnemy());
    EXPECT_EQ(c.enemy, others[2]);
    EXPECT_FLOAT_EQ(c.enemyLastSeenAt.x, 2);
    EXPECT_EQ(c.oldEnemies[3], nullptr);
    for (int i = 0; i < 3; ++i) others[static_cast<size_t>(i)]->entity->deadFlag = 2;
    c.enemy = nullptr;
    // With all of them dead the recall fails, but it still empties every slot on its way.
    EXPECT_FALSE(c.RecallEnemy());
    for (CYBaseObject* o : c.oldEnemies) EXPECT_EQ(o, nullptr);
}

TEST_F(Senses, ASeenCreatureBecomesTheEnemyAndItsStateIsFollowed)
{
    CTestCreature& c = Spawn("hunter", {0, 0, 0});
    CTestCreature& prey = Spawn("prey", {300, 0, 0});
    c.SwitchSchedule(c.ScheduleForType(1)); // "IdleStand" is interrupted by a new enemy
    // The scan has to come first, since the choice of an enemy works on what it has just seen.
    c.SurveyCreatures(c.sightDistance);
    ASSERT_TRUE(c.UpdateEnemyMemory());
    EXPECT_EQ(c.enemy, &prey);
    EXPECT_TRUE(c.conditionBits & COND_NEW_ENEMY);
    EXPECT_FLOAT_EQ(c.enemyLastSeenAt.x, 300);

    // Seeing the enemy is set by hand, so it does not count as hidden. Its 300 units lie inside
    // the 64 to 784 of far attack A, the one capability given.
    c.conditionBits = COND_SEE_ENEMY;
    c.capabilityBits = CAP_FAR_A;
    EXPECT_TRUE(c.UpdateEnemyState(&prey));
    EXPECT_EQ(c.conditionBits & (COND_ENEMY_OCCLUDED | COND_ENEMY_TOOFAR | COND_CAN_FAR_A), COND_CAN_FAR_A);
    prey.entity->angles.z = 180; // the prey looks back
    prey.viewConeCosine = 0.5f;
    c.UpdateEnemyState(&prey);
    EXPECT_TRUE(c.conditionBits & COND_ENEMY_FACING_ME);

    Place(prey, {1100, 0, 0});
    c.UpdateEnemyState(&prey);
    EXPECT_TRUE(c.conditionBits & COND_ENEMY_TOOFAR);
    prey.entity->deadFlag = 2;
    c.conditionBits = COND_SEE_ENEMY;
    // A dead enemy ends the update with false. The sighting is cleared too, so the dead-enemy
    // condition is all that is left.
    EXPECT_FALSE(c.UpdateEnemyState(&prey));
    EXPECT_EQ(c.conditionBits, COND_ENEMY_DEAD);
}
