// Two creatures of kind 57 through the scene pass with the local player near: one
// sees the other, takes it as its enemy and turns to combat; the other is killed,
// plays its death, fades and leaves the world, and the first lets go of it.
#include <gtest/gtest.h>

#include "BrainScene.h"
#include "RecordingObjectView.h"
#include "creatures/CarriedItems.h"

namespace {

using brain::BrainScene;
using brain::CTestCreature;

class CreatureBrainScene : public BrainScene {
protected:
    // The client's pass: think, update, draw; the models step their frames as drawn.
    void ScenePass()
    {
        Pass(0.11f);
        CYBaseObject::UpdateTree(root.firstChild);
        if (root.firstChild) root.firstChild->Draw(view);
    }
    bool InWorld(const CYBaseObject* o) const
    {
        for (const CYBaseObject* c = root.firstChild; c; c = c->nextSibling)
            if (c == o) return true;
        return false;
    }
    RecordingObjectView view;
};

} // namespace

TEST_F(CreatureBrainScene, OneTakesTheOtherAsItsEnemyThenTheOtherDiesFadesAndGoes)
{
    world.playerAt = {100, 50, 0}; // near both
    CTestCreature& hunter = Spawn("hunter", {0, 0, 0}, 0);
    CTestCreature& prey = Spawn("prey", {200, 0, 0}, 180);
    prey.spawnFlags |= 0x200; // its corpse fades
    EXPECT_EQ(hunter.AttitudeTowards(&prey), 1);

    for (int i = 0; i < 10; ++i) ScenePass();
    EXPECT_EQ(hunter.enemy, &prey);
    EXPECT_EQ(hunter.creatureState, STATE_COMBAT);
    EXPECT_TRUE(hunter.conditionBits & COND_SEE_ENEMY);
    EXPECT_FLOAT_EQ(hunter.enemyLastSeenAt.x, 200);

    // The hunter's blows, gathered and dealt at once, kill the prey.
    AddAccumulatedDamage(&hunter, &prey, 60, 2);
    AddAccumulatedDamage(&hunter, &prey, 60, 2);
    EXPECT_EQ(ApplyAccumulatedDamage(&hunter, &hunter), 0);
    ClearAccumulatedDamage();
    EXPECT_EQ(prey.idealCreatureState, STATE_DEAD);

    // It dies: the "Die" schedule plays the death activity to its last frame.
    bool dying = false, playedDeath = false;
    for (int i = 0; i < 20 && prey.entity->deadFlag != 2; ++i) {
        ScenePass();
        dying = dying || prey.entity->deadFlag == 1;
        playedDeath = playedDeath || (prey.activity == ACT_DIESIMPLE && prey.entity->sequence == 8);
    }
    EXPECT_TRUE(dying);
    EXPECT_TRUE(playedDeath);
    ASSERT_EQ(prey.entity->deadFlag, 2);
    EXPECT_EQ(prey.creatureState, STATE_DEAD);
    EXPECT_STREQ(prey.schedule->name, "Die");
    EXPECT_FLOAT_EQ(prey.entity->maxs.z - prey.entity->mins.z, 1); // a flat body
    EXPECT_EQ(prey.renderMode, 2);                                 // fading

    // The fade takes under four seconds; then the body leaves the world.
    for (int i = 0; i < 40 && InWorld(&prey); ++i) ScenePass();
    EXPECT_FALSE(InWorld(&prey));
    EXPECT_EQ(hunter.enemy, nullptr);
    for (CYBaseObject* o : hunter.oldEnemies) EXPECT_EQ(o, nullptr);
    for (int i = 0; i < 10; ++i) ScenePass(); // the hunter thinks on without it
    EXPECT_NE(hunter.creatureState, STATE_COMBAT);
}
