/*
 * Checks how a piece of furniture keeps one chosen texture set per row and stays in step with its
 * replicated object. An item is cloned from a small template, then bound with SetEOInstanceID,
 * which either takes over the replicated list or writes the local one back. Replicated values are
 * set first and flushed with a Frame() call, so that a later Frame() returns just what the
 * furniture itself sent. The remaining tests cover the key-value route, range checks, a failed
 * lookup, rotation and spreading a set to siblings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../support/RecordingNotices.h"
#include "FurnitureReplicas.h"
#include "objects/FurnitureObject.h"
#include "objects/ObjectReplicas.h"

using namespace furniture_test;

namespace {

// A template of rows x 3 sets of two textures each, cloned as an instance.
std::unique_ptr<CYFurnitureItemObject> MakeFurniture(LONG rows, LONG kind = CLASS_FURNITURE)
{
    // The template is destroyed on return, so the tests use the clone after its source is gone.
    std::unique_ptr<CYFurnitureItemObject> t;
    if (kind == CLASS_ADTOWER) t = std::make_unique<CYADTowerItemObject>("tower", -1, rows);
    else t = std::make_unique<CYFurnitureItemObject>("sofa", -1, rows);
    t->id = MakeItemId(kind, 5);
    for (int r = 0; r < rows; ++r) {
        t->SetElement(r, "part", 3, 2);
        // Each texture value names its place: row 1, set 2, texture 1 gives 121. Valid sets are 0
        // to 2.
        for (int s = 0; s < 3; ++s)
            for (int k = 0; k < 2; ++k) t->SetElementTexture(r, s, k, 100 * r + 10 * s + k);
    }
    return std::unique_ptr<CYFurnitureItemObject>(static_cast<CYFurnitureItemObject*>(t->Clone()));
}

} // namespace

TEST(Furniture, ReplicatedAppearanceOfTheRightLengthIsShown)
{
    Replicas r;
    ASSERT_NE(r.furniture, nullptr);
    r.furniture->SetTextureSet({2, 1});
    // Sends off the change made by the line above; otherwise it would turn up in the check that
    // nothing is written back.
    r.Frame();
    auto f = MakeFurniture(2);
    f->SetEOInstanceID(kFurnitureId);
    EXPECT_EQ(f->currentSets, (std::vector<LONG>{2, 1}));
    EXPECT_TRUE(r.Frame().empty()); // nothing written back
}

TEST(Furniture, OtherLengthsWriteTheCurrentSetsBack)
{
    struct Case {
        CAppearance server;
        LONG kind;
        bool written;
    };
    // With two rows, both zero and three entries are a wrong length. The tower is the exception:
    // its empty list stays unanswered.
    const Case cases[] = {
        {{}, CLASS_FURNITURE, true},
        {{1, 1, 1}, CLASS_FURNITURE, true},
        {{}, CLASS_ADTOWER, false},
    };
    for (const Case& c : cases) {
        Replicas r;
        r.furniture->SetTextureSet(c.server);
        r.Frame();
        auto f = MakeFurniture(2, c.kind);
        f->ApplyTextureSet(1, 2);
        f->SetEOInstanceID(kFurnitureId);
        // Row 0 still has its initial set 0 and row 1 the applied 2, hence {0, 2}.
        if (c.written) EXPECT_EQ(r.Frame(), std::vector<Bytes>{AppearanceChange({0, 2})});
        else EXPECT_TRUE(r.Frame().empty());
    }
}

TEST(Furniture, OutOfRangeServerSetsLeaveTheElement)
{
    Replicas r;
    // The length fits, so rows are judged singly: 7 is refused and row 0 stays at 0, while row 1
    // takes 1.
    r.furniture->SetTextureSet({7, 1});
    r.Frame();
    auto f = MakeFurniture(2);
    f->SetEOInstanceID(kFurnitureId);
    EXPECT_EQ(f->currentSets, (std::vector<LONG>{0, 1}));
}

TEST(Furniture, TextureSetKeySendsTheChangedRows)
{
    Replicas r;
    r.furniture->SetTextureSet({0, 0, 0});
    r.Frame();
    auto f = MakeFurniture(3);
    f->SetEOInstanceID(kFurnitureId);
    // The key matches whatever its case, and tabs or spaces part the numbers. The message carries
    // the whole list, including the unchanged middle row.
    EXPECT_TRUE(f->SetKeyValue("texturesET", "2 \t0 1"));
    EXPECT_EQ(f->currentSets, (std::vector<LONG>{2, 0, 1}));
    EXPECT_EQ(r.Frame(), std::vector<Bytes>{AppearanceChange({2, 0, 1})});
    char text[64];
    EXPECT_TRUE(f->GetKeyValue("TextureSet", text));
    EXPECT_STREQ(text, "2 0 1 ");

    // Only two values for three rows: row 2 isn't named and keeps 1.
    EXPECT_TRUE(f->SetKeyValue("TextureSet", "2 9")); // the same set, then a set outside the table
    EXPECT_EQ(f->currentSets, (std::vector<LONG>{2, 0, 1}));
    EXPECT_TRUE(r.Frame().empty());
    EXPECT_FALSE(f->SetKeyValue("Colour", "1"));
    EXPECT_FALSE(f->GetKeyValue("Colour", text));
}

TEST(Furniture, ApplyingTheSameSetRemapsNothing)
{
    auto f = MakeFurniture(2);
    EXPECT_FALSE(f->ApplyTextureSet(0, 0)); // shown already
    EXPECT_TRUE(f->ApplyTextureSet(0, 1));
    EXPECT_FALSE(f->ApplyTextureSet(0, 1));
    EXPECT_FALSE(f->ApplyTextureSet(0, 3)); // no such set
    EXPECT_FALSE(f->ApplyTextureSet(2, 1)); // no such row
    EXPECT_FALSE(f->ApplyTextureSet(-1, 1));
    EXPECT_EQ(f->currentSets, (std::vector<LONG>{1, 0}));
}

TEST(Furniture, MissingReplicatedObjectShowsTheBoxAndKeepsTheLocalChoice)
{
    RecordingNotices notices;
    auto f = MakeFurniture(2);
    f->SetEOInstanceID(0x99);
    f->ChangeNewSetInElement(0, 2);
    ASSERT_EQ(notices.notices.size(), 2u);
    // rfind from position 0 tests the prefix only, so the rest of the notice may vary.
    EXPECT_EQ(notices.notices[0].text.rfind("EOGetObject ::  CYFurnitureItemObject::SetEOInstanceID has problem", 0),
              0u);
    EXPECT_EQ(
        notices.notices[1].text.rfind("EOGetObject ::  CYFurnitureItemObject::ChangeNewSetInElement has problem", 0),
        0u);
    // The failed lookup doesn't undo the choice, and the unknown id is kept too.
    EXPECT_EQ(f->currentSets[0], 2);
    EXPECT_EQ(f->eoInstanceId, 0x99u);
}

TEST(Furniture, InstancesRotationAndSiblings)
{
    auto f = MakeFurniture(1);
    EXPECT_EQ(f->flags & 0x8, 0x8u);
    EXPECT_EQ(f->GetUseFlags(), 20u);
    LONG cursor = 0;
    EXPECT_EQ(f->GetCursorAndUseFlags(cursor), 28u);
    EXPECT_EQ(cursor, -1);
    // Each turn is 0.3926991, a sixteenth of a circle, so eight make a half turn.
    for (int i = 0; i < 8; ++i) f->RotateLeft();
    EXPECT_NEAR(f->azimuth, 3.1415928f, 1e-5f);
    EXPECT_NEAR(f->entity->angles.y, 180.09f, 0.01f);
    f->RotateRight();
    EXPECT_NEAR(f->azimuth, 3.1415928f - 0.3926991f, 1e-5f);

    CYBaseObject room("room");
    CYFurnitureItemObject* a = MakeFurniture(1).release();
    CYFurnitureItemObject* b = MakeFurniture(1).release();
    // It has three sets as well, so set 2 would be valid here; it keeps 0 because it is different
    // furniture. Attached between the two sofas, it must not stop the spread to b.
    auto* other = new CYChairFurnitureItemObject("chair", -1, 1);
    other->SetElement(0, "seat", 3, 1);
    room.AttachChild(a);
    room.AttachChild(other);
    room.AttachChild(b);
    a->ApplyTextureSetAll(0, 2, 1);
    EXPECT_EQ(a->currentSets[0], 2);
    EXPECT_EQ(b->currentSets[0], 2);
    EXPECT_EQ(other->currentSets[0], 0); // another furniture keeps its set
    // With a last argument of 0 the change stays with a alone.
    a->ApplyTextureSetAll(0, 1, 0);
    EXPECT_EQ(a->currentSets[0], 1);
    EXPECT_EQ(b->currentSets[0], 2);
}
