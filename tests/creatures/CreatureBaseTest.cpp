/*
 * Checks the base pieces that creatures are built on: vector arithmetic, the pool of entity
 * strings, delayed firing, point entities and the answers a plain object gives to creature
 * questions. Entity records hold strings as indexes into a pool in the game context, so names are
 * interned on writing and looked up on reading. Delayed firing runs through the object tree: a
 * trigger with a target and a delay adds a second object beside itself, which fires when the
 * tree's think reaches its time and then removes itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "RecordingObjectView.h"
#include "app/GameContext.h"
#include "creatures/Creatures.h"

namespace {

void ExpectVector(const Vector& v, float x, float y, float z, const char* label)
{
    EXPECT_FLOAT_EQ(v.x, x) << label;
    EXPECT_FLOAT_EQ(v.y, y) << label;
    EXPECT_FLOAT_EQ(v.z, z) << label;
}

// The names of the root's children, in order.
std::string ChildNames(CYBaseObject& root)
{
    // A child without a class name adds just "|", because string index 0 reads as empty. An
    // unnamed trigger followed by its delayed copy therefore gives "|DelayedUse|".
    std::string names;
    for (CYBaseObject* o = root.firstChild; o; o = o->nextSibling)
        names += std::string(EntityString(o->entity->className)) + "|";
    return names;
}

class CreatureBase : public ::testing::Test {
protected:
    // The string pool lives in the game context, so deleting it keeps interned strings from
    // carrying over into the next test.
    void TearDown() override { DeleteGameContext(); }
};

} // namespace

TEST(Vector, Arithmetic)
{
    const Vector a(1, 2, 3), b(4, 5, 6);
    ExpectVector(a + b, 5, 7, 9, "sum");
    ExpectVector(a - b, -3, -3, -3, "difference");
    ExpectVector(a * 2, 2, 4, 6, "scaled");
    ExpectVector(a, 1, 2, 3, "inputs unchanged");
    EXPECT_FLOAT_EQ(Vector(3, 4, 0).Length(), 5);
    EXPECT_FLOAT_EQ(Vector(0, 0, 0).Length(), 0);
    // No values are given, so this checks that the default constructor sets the components to
    // zero.
    const Vector scratch[3];
    for (const Vector& v : scratch) ExpectVector(v, 0, 0, 0, "default");
}

TEST_F(CreatureBase, EntityStringPool)
{
    EXPECT_STREQ(EntityString(0), "");
    const LONG a = InternEntityString("DelayedUse");
    const LONG b = InternEntityString("lamp");
    // Index 0 is kept for the empty string, so a real string gets a positive index and a zero
    // field can mean "no name".
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    // Equal text gives the same index, which is why other tests can compare names by comparing
    // indexes.
    EXPECT_EQ(InternEntityString("DelayedUse"), a); // kept once
    EXPECT_EQ(InternEntityString(""), 0);
    EXPECT_EQ(InternEntityString(nullptr), 0);
    EXPECT_STREQ(EntityString(a), "DelayedUse");
    EXPECT_STREQ(EntityString(b), "lamp");
    // The pool's size is the first index past its end, the edge a wrong bounds check would let
    // through. Bad indexes read as an empty string and not as null.
    for (const LONG outside : {LONG{-1}, LONG{100000}, static_cast<LONG>(GetGameContext()->entityStrings.size())})
        EXPECT_STREQ(EntityString(outside), "") << outside;
}

TEST_F(CreatureBase, DelayKeys)
{
    struct Case {
        const char* key;
        const char* value;
        bool known;
        const char* readBack; // null: not known on reading either
    };
    // Keys are matched with their case, and a delay reads back with four decimals. The killtarget
    // key counts as known in both directions although its text is dropped.
    const Case cases[] = {
        {"delay", "0.5", true, "0.5000"},        {"delay", "2.25", true, "2.2500"},
        {"killtarget", "door7", true, ""}, // accepted, the text is not kept
        {"Delay", "3", false, nullptr},    // case counts
        {"KILLTARGET", "door7", false, nullptr}, {"target", "x", false, nullptr},
    };
    for (const Case& c : cases) {
        CBaseDelay d("delay");
        EXPECT_EQ(d.SetKeyValue(c.key, c.value), c.known) << c.key;
        // The filler shows that reading killtarget really writes an empty string rather than
        // leaving the buffer alone.
        char out[64] = "untouched";
        EXPECT_EQ(d.GetKeyValue(c.key, out), c.readBack != nullptr) << c.key;
        if (c.readBack) {
            EXPECT_STREQ(out, c.readBack) << c.key;
        }
        EXPECT_EQ(d.killTarget, 0) << c.key;
    }
    CBaseDelay d("delay");
    d.SetKeyValue("Delay", "3");
    // The wrongly cased key must leave the delay at its default of 0, not just return false.
    EXPECT_EQ(d.delay, 0.0f);
    EXPECT_EQ(d.GetDelay(), 0.0f);
    d.SetKeyValue("delay", "1.5");
    EXPECT_EQ(d.GetDelay(), 1.5f);
}

TEST_F(CreatureBase, FiringWithAndWithoutDelay)
{
    struct Case {
        const char* label;
        bool targetName;
        float delay;
        bool makesCopy;
    };
    // A copy is made only when there is both a target and a delay. The killtarget key set below
    // does not count as a kill target, because its text is not kept.
    const Case cases[] = {
        {"no target, no kill target", false, 0.5f, false},
        {"killtarget key only, no delay", false, 0.0f, false},
        {"target, no delay fires at once", true, 0.0f, false},
        {"target, delayed", true, 0.5f, true},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so the copy's due time is 10 + 0.5 = 10.5.
        GetGameContext()->drawTime = 10.0f;
        CYObject root("root");
        auto* d = new CBaseDelay("trigger");
        root.AttachChild(d);
        d->SetKeyValue("killtarget", "door7");
        d->delay = c.delay;
        if (c.targetName) d->entity->targetName = InternEntityString("lamp");
        d->ActivateTargets(nullptr, 3, 1.0f);
        EXPECT_EQ(ChildNames(root), c.makesCopy ? "|DelayedUse|" : "|") << c.label;
        if (!c.makesCopy) continue;

        auto* copy = static_cast<CBaseDelay*>(d->nextSibling);
        EXPECT_TRUE(copy->IsKindOf(CLASS_DELAY)) << c.label;
        // The copy must carry no delay of its own: when it fires, its target with a delay of 0
        // goes off at once, as in the third case. With the delay kept it would make yet another
        // copy.
        EXPECT_EQ(copy->delay, 0.0f);
        EXPECT_EQ(copy->killTarget, d->killTarget);
        EXPECT_EQ(copy->entity->targetName, d->entity->targetName);
        // The use type given to ActivateTargets has to wait in the copy's record until the copy
        // fires.
        EXPECT_EQ(copy->entity->useType, 3);
        EXPECT_EQ(copy->entity->activator, nullptr);
        EXPECT_FLOAT_EQ(copy->nextThinkTime, 10.5f);
        EXPECT_EQ(d->entity->className, 0); // the original keeps its own name

        CYBaseObject::ThinkTree(root.firstChild, 10.4f); // not yet due
        EXPECT_EQ(ChildNames(root), "|DelayedUse|") << c.label;
        // The copy is gone after this think, so the pointer to it must not be used below.
        CYBaseObject::ThinkTree(root.firstChild, 10.6f); // fires and removes itself
        EXPECT_EQ(ChildNames(root), "|") << c.label;
        EXPECT_EQ(d->nextSibling, nullptr);
    }
}

TEST_F(CreatureBase, DelayedUseKeepsOnlyPlayerActivators)
{
    CYObject root("root");
    auto* d = new CBaseDelay("trigger");
    root.AttachChild(d);
    d->entity->targetName = InternEntityString("lamp");
    d->delay = 1.0f;
    // A plain object answers false to IsPlayerObject, so the copy drops it and stores a null
    // activator.
    CYObject someone("someone"); // no object of this client is a player
    d->ActivateTargets(&someone, 1, 0);
    ASSERT_NE(d->nextSibling, nullptr);
    EXPECT_EQ(d->nextSibling->entity->activator, nullptr);
}

TEST(PointEntity, NeverDrawnWhateverItsGraphic)
{
    CPointEntity p("marker");
    EXPECT_NE(p.GetGraphic(), nullptr); // the label model is loaded
    EXPECT_EQ(p.entity->solid, 0);
    EXPECT_EQ(p.GetCapabilityFlags(), 0);
    for (LONG code : {0, 3, 61}) EXPECT_TRUE(p.IsKindOf(code)) << code;
    EXPECT_FALSE(p.IsKindOf(50));
    EXPECT_EQ(p.GetTypeCode(), 61);

    std::unique_ptr<CYItemObject> copy(p.Clone());
    EXPECT_EQ(copy->GetTypeCode(), 61);
    EXPECT_EQ(copy->entity->solid, 0);
    // The clone is drawn as well, since a copy must stay undrawn just like its original.
    for (CYBaseObject* o : {static_cast<CYBaseObject*>(&p), static_cast<CYBaseObject*>(copy.get())}) {
        o->graphic->boundsMin.x = 1; // in view of the recording view
        o->localBox = {{0, 0, 0}, {10, 10, 10}};
        for (bool primary : {true, false}) {
            RecordingObjectView view;
            view.primary = primary;
            // The object is tried in a primary view without flags and in a secondary view with
            // flag 0x8 set.
            o->flags = primary ? 0 : 0x8;
            o->Draw(view);
            // Only calls that begin with "render" are ruled out; the view may record others.
            EXPECT_TRUE(std::none_of(view.calls.begin(), view.calls.end(), [](const std::string& call) {
                return call.rfind("render", 0) == 0;
            })) << primary;
        }
    }
}

TEST(CreatureInterface, DefaultsOfObjectsThatAreNoCreatures)
{
    CYObject o("plain");
    EXPECT_EQ(o.GetBloodKind(), -1);
    EXPECT_EQ(AsCreature(&o), nullptr);
    EXPECT_EQ(o.GetToggleState(), 0);
    EXPECT_EQ(o.GetDelay(), 0.0f);
    EXPECT_EQ(o.GoProne(), 0);
    EXPECT_FALSE(o.IsPlayerObject());

    o.entity->absMin = {0, 2, -4};
    o.entity->absMax = {10, 4, 4};
    // The aim point is the middle of the absolute box: (0 + 10) / 2 = 5, (2 + 4) / 2 = 3 and (-4 +
    // 4) / 2 = 0.
    const Vec3 aim = o.GetAimPoint();
    EXPECT_FLOAT_EQ(aim.x, 5);
    EXPECT_FLOAT_EQ(aim.y, 3);
    EXPECT_FLOAT_EQ(aim.z, 0);

    struct Moving {
        Vec3 velocity;
        bool moving;
    };
    // Movement along a single axis is enough, including a purely vertical or a negative one.
    for (const Moving& c : {Moving{{0, 0, 0}, false}, Moving{{0, 0, 0.5f}, true}, Moving{{-1, 0, 0}, true}}) {
        o.entity->velocity = c.velocity;
        EXPECT_EQ(o.IsMoving(), c.moving) << c.velocity.x << " " << c.velocity.z;
    }

    struct Alive {
        LONG deadFlag;
        float health;
        bool alive;
    };
    // Being alive takes both a dead flag of 0 and health above 0: full health with flag 1 is not
    // alive, nor is flag 0 with health of exactly 0.
    for (const Alive& c :
         {Alive{0, 100, true}, Alive{0, 0, false}, Alive{0, -5, false}, Alive{1, 100, false}, Alive{2, 50, false}}) {
        o.entity->deadFlag = c.deadFlag;
        o.entity->health = c.health;
        EXPECT_EQ(o.IsAlive(), c.alive) << c.deadFlag << " " << c.health;
    }
}
