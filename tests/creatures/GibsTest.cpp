// Gib pieces: the spawners, landing, contact and the sticky pieces.
#include <cmath>
#include <memory>

#include "BrainScene.h"
#include "creatures/Gibs.h"
#include "objects/ItemTemplateIndex.h"

namespace brain {
namespace {

float Speed(const CGib& g)
{
    const Vec3& v = g.entity->velocity;
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

bool InScene(const CYObject& root, const CYBaseObject* o)
{
    // Only direct children of the root count, and they are compared by address. The object behind
    // the pointer is never read, so the check also works on a piece that has just been removed.
    for (const CYBaseObject* c = root.firstChild; c; c = c->nextSibling)
        if (c == o) return true;
    return false;
}

// The spawners find their piece through the global item template index, so the fixture registers
// one template with the gib id there. The index only borrows the pointer: it is emptied in
// TearDown, before the fixture's own template is destroyed.
class Gibs : public BrainScene {
protected:
    void SetUp() override
    {
        BrainScene::SetUp();
        gibTemplate = std::make_unique<CGib>("gib", "brainy.mdl");
        gibTemplate->id = kGibTemplate;
        templates[0] = gibTemplate.get();
        g_itemTemplates.templates = templates;
        g_itemTemplates.templateCount = 1;
    }
    void TearDown() override
    {
        // The direction is static and shared by all creatures, so a value left here would steer
        // the pieces and deaths of later tests.
        CBaseMonster::attackDirection = {};
        g_itemTemplates.templates = nullptr;
        g_itemTemplates.templateCount = 0;
        BrainScene::TearDown();
    }
    std::unique_ptr<CGib> gibTemplate;
    CYItemObject* templates[1] = {};
};

TEST_F(Gibs, SpawnersCopyTheBloodAndScaleTheSpeedByHealth)
{
    CTestCreature& c = Spawn("frog", {0, 0, 0});
    c.bloodKind = 3;
    c.entity->health = -100; // x 2
    const std::vector<CGib*> pieces = MakeRandomGibs(c, 4, true);
    ASSERT_EQ(pieces.size(), 4u);
    for (CGib* g : pieces) {
        EXPECT_TRUE(InScene(root, g));
        EXPECT_EQ(g->gibBlood, 3);
        // The spawners' last argument decides the range of body numbers: up to 5 with true, up to
        // 3 with false.
        EXPECT_GE(g->entity->body, 1);
        EXPECT_LE(g->entity->body, 5);
        EXPECT_EQ(g->material, 9);
        EXPECT_EQ(g->decalsLeft, 5);
        EXPECT_FLOAT_EQ(g->lifeTime, 25.0f);
        EXPECT_EQ(g->entity->moveType, 10);
        EXPECT_STREQ(EntityString(g->entity->className), "gib");
        EXPECT_GE(g->entity->origin.z, c.entity->absMin.z + 1);
        EXPECT_LE(g->entity->origin.z, c.entity->absMax.z + 1);
        EXPECT_GT(Speed(*g), 0.0f);
        // With no direction only the random part counts, at most 0.25 on each axis: 0.25 x sqrt(3)
        // x 400 x 2 gives about 346.4.
        EXPECT_LE(Speed(*g), 0.25f * std::sqrt(3.0f) * 400 * 2 + 1e-2f); // no attack direction: only the spread
        EXPECT_FLOAT_EQ(g->nextThinkTime, Now() + 4.0f);
    }
    for (CGib* g : MakeRandomGibs(c, 2, false)) EXPECT_LE(g->entity->body, 3);

    // Thrown hard from one side, sticky pieces reach the cap.
    CBaseMonster::attackDirection = {1, 0, 0};
    c.entity->health = -300; // x 4
    for (CGib* g : MakeStickyGibs(c, 3)) {
        EXPECT_NEAR(Speed(*g), 1500.0f, 0.5f);
        // The attack direction points along +x and the pieces leave towards -x, so they fly
        // against the stored vector.
        EXPECT_LT(g->entity->velocity.x, 0.0f);
        EXPECT_TRUE(g->sticky);
        EXPECT_EQ(g->thinkCallback, nullptr);
        EXPECT_EQ(g->entity->moveType, 6);
    }
    c.entity->health = -10; // x 0.7
    CGib* head = MakeHeadGib(c);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->entity->body, 0);
    // The bound is the length of (100, 100, 300), about 331.7, times the health factor 0.7: about
    // 232.2.
    EXPECT_LE(Speed(*head), std::sqrt(100.0f * 100 * 2 + 300 * 300) * 0.7f + 1e-2f);
}

TEST_F(Gibs, NoTemplateMakesNoPiece)
{
    // The template stays in the array; a count of zero alone is enough to hide it from the
    // spawners.
    g_itemTemplates.templateCount = 0;
    CTestCreature& c = Spawn("frog", {0, 0, 0});
    EXPECT_TRUE(MakeRandomGibs(c, 3, true).empty());
    EXPECT_EQ(MakeHeadGib(c), nullptr);
}

TEST_F(Gibs, PiecesLandBleedAndStick)
{
    CTestCreature& c = Spawn("frog", {0, 0, 0});
    c.bloodKind = 1;
    CGib* g = MakeRandomGibs(c, 1, true).at(0);
    g->WaitLandThink(); // still moving: looks again
    EXPECT_FLOAT_EQ(g->nextThinkTime, Now() + 0.5f);
    g->Contact(nullptr); // in the air: a blood decal spent
    EXPECT_EQ(g->decalsLeft, 4);
    g->entity->entityFlags |= kOnGround;
    g->entity->velocity = {10, 0, 0};
    g->entity->angles = {5, 6, 7};
    // On the ground a contact spends no decal. It slows the piece to nine tenths, 10 to 9, and
    // levels it: the x and z angles become 0 while y keeps its 6.
    g->Contact(nullptr);
    EXPECT_FLOAT_EQ(g->entity->velocity.x, 9.0f);
    EXPECT_EQ(g->entity->angles.x, 0.0f);
    EXPECT_EQ(g->entity->angles.y, 6.0f);
    EXPECT_EQ(g->entity->angles.z, 0.0f);
    EXPECT_EQ(g->decalsLeft, 4);
    g->entity->velocity = {};
    // Only a velocity of zero ends the half-second polling. The think is then replaced by
    // StartFade, due after the 25 seconds of lifeTime.
    g->WaitLandThink(); // lying still: fades after its life time
    EXPECT_FLOAT_EQ(g->nextThinkTime, Now() + 25.0f);
    EXPECT_EQ(g->thinkCallback, CreatureThink(&CBaseMonster::StartFade));

    std::vector<CGib*> sticky = MakeStickyGibs(c, 2);
    ASSERT_EQ(sticky.size(), 2u);
    CYObject worldSpawn("world");
    worldSpawn.entity->className = InternEntityString("worldspawn");
    // Touching the world makes the piece hold where it is: it stays in the scene with no speed and
    // move type 0, and its next think comes 10 seconds later.
    sticky[0]->StickyContact(&worldSpawn);
    EXPECT_TRUE(InScene(root, sticky[0]));
    EXPECT_EQ(sticky[0]->entity->moveType, 0);
    EXPECT_FLOAT_EQ(Speed(*sticky[0]), 0.0f);
    EXPECT_FLOAT_EQ(sticky[0]->nextThinkTime, Now() + 10.0f);
    CGib* other = sticky[1];
    other->StickyContact(&c); // anything but the world removes it at once
    EXPECT_FALSE(InScene(root, other));
}

} // namespace
} // namespace brain
