/*
 * Checks how a wall set item switches between its variants, on its own, among sibling walls and
 * against replicated state. Shapes builds the variant furniture and clones walls from a template,
 * while Replicas stands for the server's objects and its Frame call yields the messages a client
 * would send. The tests change a wall by binding, by direct switch, by key value or by the network
 * call, then compare the shown node's name, the texture sets and the sent bytes. The last test
 * works without replicas and reads the recorded notices instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/RecordingNotices.h"
#include "FurnitureReplicas.h"
#include "objects/FurnitureObject.h"
#include "world/GraphicObject.h"

using namespace furniture_test;

namespace {

constexpr LONG kWallSetId = MakeItemId(CLASS_WALL_SET, 900);
constexpr LONG kOtherWallSetId = MakeItemId(CLASS_WALL_SET, 901);

// Three shapes: variant 0 with one element, variants 1 and 2 with two; every element
// has three sets. Each variant's graphic is a node named after it.
struct Shapes {
    // Walls are given raw pointers to these, so a Shapes must be declared before the walls made
    // from it and outlive them.
    std::unique_ptr<CYFurnitureItemObject> shapes[3];
    Shapes()
    {
        const LONG rows[3] = {1, 2, 2};
        for (int v = 0; v < 3; ++v) {
            auto& s = shapes[v];
            s = std::make_unique<CYFurnitureItemObject>(("shape" + std::to_string(v)).c_str(), -1, rows[v]);
            s->id = MakeItemId(CLASS_FURNITURE, 900 + v);
            s->SetGraphic(new CYNode(("node" + std::to_string(v)).c_str()));
            for (int r = 0; r < rows[v]; ++r) s->SetElement(r, "part", 3, 1);
        }
    }
    // The template read from an item file, and an instance cloned from it.
    std::unique_ptr<CYWallSetFurnitureItemObject> Template(LONG id = kWallSetId, bool missingSecond = false) const
    {
        auto t = std::make_unique<CYWallSetFurnitureItemObject>("walls", -1, 0);
        t->id = id;
        t->SetVariantCount(3);
        // With missingSecond the count stays at three but variant 1 is null, so the number is in
        // range and still names nothing to show. Prices come out as 100, 101 and 102.
        for (int v = 0; v < 3; ++v)
            t->SetVariant(v, missingSecond && v == 1 ? nullptr : shapes[v].get(), static_cast<SHORT>(100 + v));
        t->SetCurrentType(0, 0);
        return t;
    }
    // The template is a temporary that dies when this returns; the caller takes over the clone.
    CYWallSetFurnitureItemObject* Instance(LONG id = kWallSetId, bool missingSecond = false) const
    {
        return static_cast<CYWallSetFurnitureItemObject*>(Template(id, missingSecond)->Clone());
    }
};

std::string GraphicName(const CYBaseObject& o) { return o.graphic ? std::string(o.graphic->name) : "(none)"; }

} // namespace

TEST(WallSet, BindingShowsTheServersVariantOrStartsAgainFromVariantZero)
{
    struct Case {
        const char* what;
        DWORD type2;
        CAppearance server;
        bool missingSecond;
        LONG shown;
        std::vector<LONG> sets;
        std::vector<Bytes> sent;
    };
    // A server state is accepted only if the variant exists and its set list has one entry per
    // element. Variant 2 has two elements, so {1, 2} fits while {1} does not; the wall then falls
    // back to variant 0 with {0} and reports that to the server.
    const Case cases[] = {
        {"variant 2 with its sets", 2, {1, 2}, false, 2, {1, 2}, {}},
        {"variant 0 with its set", 0, {2}, false, 0, {2}, {}},
        {"sets of another length", 2, {1}, false, 0, {0}, {Type2AndAppearanceChange(0, {0})}},
        {"no such variant", 7, {1, 2}, false, 0, {0}, {Type2AndAppearanceChange(0, {0})}},
        {"a missing variant", 1, {1, 2}, true, 0, {0}, {Type2AndAppearanceChange(0, {0})}},
    };
    Shapes shapes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replicas r;
        // As the server gave them.
        r.furniture->m_type2.value = r.furniture->m_type2.synced = c.type2;
        // Value and synced are set alike so nothing is pending beforehand, and whatever Frame
        // returns was caused by the binding.
        r.furniture->m_appearance.value = r.furniture->m_appearance.synced = c.server;
        std::unique_ptr<CYWallSetFurnitureItemObject> wall(shapes.Instance(kWallSetId, c.missingSecond));
        wall->SetEOInstanceID(kFurnitureId);
        EXPECT_EQ(wall->currentVariant, c.shown);
        EXPECT_EQ(GraphicName(*wall), "node" + std::to_string(c.shown));
        EXPECT_EQ(wall->currentSets, c.sets);
        EXPECT_EQ(r.Frame(), c.sent);
    }
}

TEST(WallSet, SwitchingKeepsPlaceHeadingAndEachVariantsSets)
{
    Shapes shapes;
    std::unique_ptr<CYWallSetFurnitureItemObject> wall(shapes.Instance());
    ASSERT_EQ(wall->currentVariant, 0);
    EXPECT_EQ(wall->variantPrices, (std::vector<SHORT>{100, 101, 102}));
    EXPECT_EQ(wall->flags & kItemFlagDefault, 0u); // walls cannot be dragged away
    static_cast<CYNode*>(wall->graphic)->SetPosition(10, 20, 5);
    wall->azimuth = 0.5f;
    // Set 2 is chosen on variant 0 so that the return to it further down can show the choice was
    // remembered.
    wall->ApplyTextureSet(0, 2);

    EXPECT_TRUE(wall->SetCurrentType(1));
    ASSERT_EQ(GraphicName(*wall), "node1");
    const auto* node = static_cast<const CYNode*>(wall->graphic);
    EXPECT_FLOAT_EQ(node->transform.position.x, 10);
    EXPECT_FLOAT_EQ(node->transform.position.y, 20);
    EXPECT_FLOAT_EQ(node->transform.position.z, 5);
    // A scratch node turned by the same heading supplies the expected rotation.
    CYNode turned("t");
    turned.SetRotationZ(0.5f);
    EXPECT_FLOAT_EQ(node->transform.rotation.w, turned.transform.rotation.w);
    EXPECT_FLOAT_EQ(node->transform.rotation.z, turned.transform.rotation.z);
    EXPECT_FLOAT_EQ(wall->entity->origin.y, 20);
    EXPECT_NEAR(wall->entity->angles.y, 0.5f * 57.32484f, 1e-4f);
    EXPECT_EQ(wall->elementCount, 2);
    EXPECT_EQ(wall->currentSets, (std::vector<LONG>{0, 0}));

    EXPECT_TRUE(wall->SetCurrentType(0));
    EXPECT_EQ(wall->currentSets, (std::vector<LONG>{2})); // variant 0 kept its set
    EXPECT_FLOAT_EQ(static_cast<const CYNode*>(wall->graphic)->transform.position.x, 10);

    // Refused: the shown variant, numbers naming no variant.
    for (LONG index : {0, 3, -1}) EXPECT_FALSE(wall->SetCurrentType(index)) << index;
    EXPECT_EQ(wall->currentVariant, 0);
    char text[16];
    EXPECT_TRUE(wall->SetKeyValue("tYPE", "2"));
    EXPECT_TRUE(wall->GetKeyValue("Type", text));
    EXPECT_STREQ(text, "2");
    // The key is recognised, so the call returns true although 9 names no variant; the wall stays
    // at 2.
    EXPECT_TRUE(wall->SetKeyValue("Type", "9"));
    EXPECT_EQ(wall->currentVariant, 2);

    CYWallSetFurnitureItemObject bare("bare", -1, 0);
    EXPECT_FALSE(bare.SetCurrentType(0));
    EXPECT_EQ(bare.currentVariant, -1);
    EXPECT_TRUE(bare.GetKeyValue("type", text));
    EXPECT_STREQ(text, "-1");
}

TEST(WallSet, PreviewAndCommitReachEveryWallOfTheSameItem)
{
    Shapes shapes;
    Replicas r({0x40, 0x41, 0x42});
    // Drains anything the setup left to send, so later frames hold only the changes made here.
    r.Frame();
    CYBaseObject room("room");
    CYWallSetFurnitureItemObject* walls[3] = {shapes.Instance(), shapes.Instance(), shapes.Instance(kOtherWallSetId)};
    for (DWORD i = 0; i < 3; ++i) {
        room.AttachChild(walls[i]);
        // The id is assigned directly, which skips the binding done by SetEOInstanceID and leaves
        // each wall at its cloned variant.
        walls[i]->eoInstanceId = 0x40 + i;
    }
    // The second argument of 1 carries the switch to siblings with the same item id.
    EXPECT_TRUE(walls[0]->SetCurrentType(1, 1));
    EXPECT_EQ(walls[1]->currentVariant, 1);
    EXPECT_EQ(walls[2]->currentVariant, 0); // another item
    EXPECT_TRUE(r.Frame().empty());         // a preview tells nobody

    // Showing the shown variant again reaches no sibling either.
    walls[1]->SetCurrentType(0);
    // Wall 0 still shows variant 1, so the call is refused before it reaches wall 1, which stays
    // at 0.
    EXPECT_FALSE(walls[0]->SetCurrentType(1, 1));
    EXPECT_EQ(walls[1]->currentVariant, 0);

    // Unlike the preview, this goes on although wall 0 already shows variant 1: wall 1 follows,
    // and a change is sent for both ids, but none for 0x42.
    walls[0]->SetCurrentTypeForNetwork(1, 1);
    EXPECT_EQ(walls[1]->currentVariant, 1);
    EXPECT_EQ(r.Frame(), (std::vector<Bytes>{Type2AndAppearanceChange(1, {0, 0}, 0x40),
                                             Type2AndAppearanceChange(1, {0, 0}, 0x41)}));
    walls[0]->SetCurrentTypeForNetwork(1, 1); // the server holds it already
    EXPECT_TRUE(r.Frame().empty());
}

TEST(WallSet, MissingReplicatedObjectKeepsTheLocalShape)
{
    RecordingNotices notices;
    Shapes shapes;
    std::unique_ptr<CYWallSetFurnitureItemObject> wall(shapes.Instance());
    // No replicated object has this id, so the binding and the network switch each leave one
    // notice, yet the variant still changes locally.
    wall->SetEOInstanceID(0x99);
    wall->SetCurrentTypeForNetwork(2, 0);
    EXPECT_EQ(wall->currentVariant, 2);
    ASSERT_EQ(notices.notices.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests the notice's
    // prefix.
    EXPECT_EQ(
        notices.notices[0].text.rfind("EOGetObject ::  CYWallSetFurnitureItemObject::SetEOInstanceID has problem", 0),
        0u);
    EXPECT_EQ(notices.notices[1].text.rfind(
                  "EOGetObject has problem in CYWallSetFurnitureItemObject::SetCurrentTypeForNetwork", 0),
              0u);
}
