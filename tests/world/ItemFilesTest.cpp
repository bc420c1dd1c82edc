/*
 * Writes small binary item files into a temporary install, reads them with ReadItemFile or
 * LoadItemTables, and checks the templates, resource requests and notices that result.
 * ReadItemFile appends to the fixture's table in file order and moves its count on, while
 * LoadItemTables reads the dress, furniture and general files, fills the table from the start and
 * sorts it by kind. Template ids carry a kind in the high 16 bits and a running number in the low
 * 16, taken from a global numbering, so that state has to be reset before each test. A fake stands
 * in for textures, models and icons and records each request with its lock depth.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FakeItemResources.h"
#include "ItemBytes.h"
#include "RecordingNotices.h"
#include "TempInstall.h"
#include "creatures/Creatures.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemTemplateIndex.h"
#include "scene/ItemFiles.h"

namespace {

// One furniture record of a kind with one element of one set of one texture.
ItemBytes Furniture(int kind, const std::string& name)
{
    ItemBytes r;
    // The header takes the name, icon, durability, price, level and description, in that order.
    // Kinds with a tail of their own need it added after this, before the two list counts.
    r.rec(kind).header(name, name + ".gif", 100, 250.0f, 3, "a " + name).str(name + ".z").i8(1);
    r.str("seat").i8(1).i8(1).str("wood").u8(0).i16(0);
    return r;
}
// Two zero counts stand for the two id lists that close a furniture record. The builder is
// returned so that a kind with one more byte after the lists can chain it on.
ItemBytes& NoLists(ItemBytes& r) { return r.i8(0).i8(0); }

ItemBytes Dress(const std::string& name, int gender, int slot)
{
    ItemBytes r;
    // After gender and slot come the 32-bit flags and the number of parts; each part is a name and
    // three textures. The last byte is the count of the one id list a dress has.
    r.rec(6).header(name, "", 50, 10.0f, 1, "").i8(gender).i8(slot).i32(2).i8(1);
    r.str("Body").str("skin0.jpg").str("null").str("skin2.jpg").i8(0);
    return r;
}

class ItemFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The numbering is global and runs on from one file to the next, so without this reset the
        // expected ids would depend on which tests ran before.
        g_itemNumbering = {};
        GetGameContext()->texturePrefix[0] = '\0';
    }
    // The table holds plain pointers, so the templates are freed here, while the fake resources
    // and the install still exist.
    void TearDown() override { FreeItemTemplates(table.data(), count); }

    bool Read(const std::string& file, const std::string& bytes)
    {
        // Written with a forward slash and opened with a backslash, the separator the game's own
        // paths use.
        install.Write("Item/" + file, bytes);
        // New templates go behind those already in the table and count moves on, so several reads
        // in one test add up.
        return ReadItemFile(("Item\\" + file).c_str(), res, table.data(), count);
    }
    template <class T>
    T* At(LONG i)
    {
        // A wrong type is reported without ending the test, and the null is still returned. Some
        // tests call this just to check the type and ignore the result.
        auto* p = dynamic_cast<T*>(table[static_cast<size_t>(i)]);
        EXPECT_NE(p, nullptr) << "template " << i;
        return p;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const auto& n : notices.notices) t.push_back(n.text);
        return t;
    }

    TempInstall install;
    RecordingNotices notices;
    FakeItemResources res;
    std::vector<CYItemObject*> table = std::vector<CYItemObject*>(kMaxItemTemplates, nullptr);
    LONG count = 0;
};

} // namespace

TEST_F(ItemFilesTest, DressRecord)
{
    ItemBytes r;
    // The last values are gender 0, slot 5, the flags and a count of two parts.
    r.rec(6).header("m_shirt", "shirt.GIF", 80, 120.9f, 4, "A shirt").i8(0).i8(5).i32(0x80).i8(2);
    r.str("Body").str("shirt0.jpg").str("null").str("shirt2.jpg");
    r.str("Arm_L").str("arm0.jpg").str("nullish").str("arm2.jpg");
    // A count of two, then the ids. The stored list gets a closing 0, giving {17, -3, 0}; the list
    // this record does not have stays without a value.
    r.i8(2).i32(17).i32(-3);
    ASSERT_TRUE(Read("item_dress.yb", ItemBytes::File(r.b)));
    ASSERT_EQ(count, 1);
    auto* d = At<CYDressItemObject>(0);
    EXPECT_EQ(d->id, 6 << 16);
    EXPECT_EQ(d->name, CString("m_shirt"));
    EXPECT_EQ(d->slot, 5);
    EXPECT_EQ(d->dressFlags, 0x80); // the flags word
    EXPECT_FLOAT_EQ(d->durability, 80.0f);
    EXPECT_EQ(d->price, 120); // truncated toward zero
    EXPECT_EQ(d->requiredLevel, 4);
    EXPECT_STREQ(d->userText, "A shirt");
    EXPECT_EQ(d->attach.gender, 0);
    ASSERT_EQ(d->parts.size(), 2u);
    EXPECT_STREQ(d->parts[0].name, "Body");
    EXPECT_EQ(d->parts[0].textures[1], -1); // "null"
    // Six names give four requests, because the two names starting with "null" load nothing.
    EXPECT_EQ(d->parts[1].textures[1], -1); // "nullish": only the first four characters count
    // The textures come from the base character's Texture folder, under the lock;
    // the prefix is restored afterwards.
    EXPECT_EQ(res.Names("texture"),
              (std::vector<std::string>{"M1_CHARACTER\\Texture\\shirt0.jpg", "M1_CHARACTER\\Texture\\shirt2.jpg",
                                        "M1_CHARACTER\\Texture\\arm0.jpg", "M1_CHARACTER\\Texture\\arm2.jpg"}));
    for (const auto& c : res.calls) {
        if (c.what == "texture") {
            // Each texture must be requested with the lock held once; the check after the loop
            // that the depth is back to 0 shows it was released.
            EXPECT_EQ(c.lockDepth, 1);
        }
    }
    EXPECT_STREQ(GetGameContext()->texturePrefix, "");
    EXPECT_EQ(res.lockDepth, 0);
    EXPECT_EQ(res.Names("gif"), (std::vector<std::string>{"shirt"}));
    ASSERT_TRUE(d->attach.secondIds.has_value());
    EXPECT_EQ(*d->attach.secondIds, (std::vector<LONG>{17, -3, 0}));
    EXPECT_FALSE(d->attach.firstIds.has_value());
    // The record has one icon, and a null entry closes the list.
    ASSERT_EQ(d->attach.icons.size(), 2u);
    EXPECT_EQ(d->attach.icons[1], nullptr);
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(ItemFilesTest, OneRecordOfEveryOtherKind)
{
    ItemBytes r;
    // 7 dress set: members by name without case, the unknown one empty.
    r.b += Dress("m_nude00", 0, 0).b;
    // The set can find only members that are already in the table, so the dress has to come before
    // it.
    r.rec(7).str("Set").str("set").i16(30).i16(400).str("A set").i8(2).str("M_NUDE00").str("missing");
    // 10 body expression from the female Texture folder.
    r.rec(10).str("face").i8(1).str("second").i8(1).i8(2).f32(0.5f).f32(0.25f).str("e0.jpg").str("e1.jpg");
    // 48 twinkle, then 40 smoke.
    r.rec(48).str("sparkle").str("sp").str("").i16(48).f32(2.0f).f32(1).f32(2).f32(3).f32(4).f32(9.7f);
    r.rec(40).str("smoke").str("sm").str("chimney.z").i16(40).str("puff.gif");
    // 16, 22, 28, 47.
    r.rec(16).str("box").str("boxicon").str("box.z");
    // The name in a money record is read but not used; the template is always called "Money".
    r.rec(22).str("whatever").str("coin").str("coin.z");
    r.rec(28).str("mesh").str("mesh").str("mesh.z");
    r.rec(47).str("sprite").str("spr").str("");
    // 84, 85, 92, 91.
    r.rec(84).header("cream", "cream.jpg", 5, 9.0f, 0, "").i8(2).i8(-1);
    r.rec(85).header("tarot", "tarot", 1, 1.0f, 0, "");
    // The 32-bit count of 2 covers the names; the four set values after them are a fixed number.
    r.rec(92).header("suit", "suit.gif", 1, 1.0f, 0, "").i8(1).i32(2).str("a").str("b").i32(0x40).i32(2).i32(3).i32(4);
    // This kind has nothing after its tag, so its name, text, durability and level are all fixed
    // by the reader.
    r.rec(91);
    // 55 flock with a known sound, 27 tree.
    r.rec(55).str("flock").i8(56).str("fl").str("flock.z").str("BIRD");
    r.rec(27).str("oak").str("oak");
    // Four ages, each with a mesh name and five leaf names. The first age has an empty mesh name,
    // which must leave its slot at -1.
    for (int s = 0; s < 4; ++s) {
        r.str(s == 0 ? "" : "oak" + std::to_string(s) + ".z");
        for (int b = 0; b < 5; ++b) r.str("leaf" + std::to_string(b));
    }
    // 49, 56, 81, 82.
    r.rec(49).str("windmill").str("wm").i16(1).f32(1).str("").str("windmill.mdl");
    r.rec(56).str("butterfly").str("bf").i16(1).f32(1).str("").str("butterfly.mdl");
    r.rec(81).str("locust").str("lc").i16(1).f32(1).str("").str("locust.mdl");
    r.rec(82).str("crab").str("cr").i16(1).f32(1).str("").str("crab.mdl");
    // 20 portal, 29 food, 43 fish, 44 rod, 45 bait, 23 flower.
    r.rec(20).str("gate").str("gate.z");
    r.rec(29)
        .str("apple")
        .str("tasty")
        .f32(12.9f)
        .f32(30)
        .i16(2)
        .str("apple.jpg")
        .str("apple.z")
        .f32(3)
        .i8(1)
        .i32(9)
        .i8(0);
    // The frame count is the float 2 after the model name, and two frame icons follow it. Then
    // come the power and a table of 22 floats that has no count in front.
    r.rec(43)
        .str("carp")
        .str("fish")
        .f32(5)
        .f32(60)
        .i16(1)
        .i32(77)
        .str("carp.gif")
        .str("NULL")
        .f32(2)
        .str("f1.gif")
        .str("f2");
    r.f32(33);
    for (int i = 0; i < 22; ++i) r.f32(static_cast<float>(i));
    r.rec(44)
        .str("rod")
        .str("a rod")
        .f32(100)
        .f32(500)
        .i16(3)
        .str("r1.gif")
        .str("r2")
        .str("r3")
        .str("r4")
        .str("rod.z")
        .str("line.z");
    // Five parameters come first, then the number of baits as a float, then the baits. They are
    // floats in the file and whole numbers in the list: 10 and 20.
    r.f32(1).f32(2.5f).f32(3).f32(4).f32(5).f32(2).f32(10).f32(20);
    r.rec(45).str("worm").str("bait").str("w1.gif").str("w2.jpg");
    // Of the three floats, 15 becomes the base price and 20 the clone price. The byte 2 counts the
    // icon names after it.
    r.rec(23).str("rose").str("For you").str("red").f32(10).f32(15).f32(20).i16(1).i8(2).str("rose1").str("rose2");
    ASSERT_TRUE(Read("item.yb", ItemBytes::File(r.b)));
    // The records read cleanly; the animated items load their models as they are made,
    // and this installation holds none.
    std::vector<std::string> texts;
    for (const auto& n : notices.notices) texts.push_back(n.text);
    // A model that can't be opened gives a notice but does not fail the read, so the result above
    // is still true and the four templates are in the table.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "unable to open CModels\\windmill.mdl\n\r\n", "unable to open CModels\\butterfly.mdl\n\r\n",
                         "unable to open CModels\\locust.mdl\n\r\n", "unable to open CModels\\crab.mdl\n\r\n"}));
    // ReadItemFile does not sort, so the indexes below follow the order of the records above.
    ASSERT_EQ(count, 25);

    auto* set = At<CYDressSetItemObject>(1);
    EXPECT_EQ(set->memberCount, 2);
    // The member has the same id as the table entry but a different address. An unknown name
    // leaves a null in its place, so memberCount is still 2 and code going through the members
    // must expect nulls.
    ASSERT_NE(set->members[0], nullptr); // its own clone of the member
    EXPECT_NE(set->members[0], table[0]);
    EXPECT_EQ(set->members[0]->id, table[0]->id);
    EXPECT_EQ(set->members[1], nullptr);
    EXPECT_EQ(set->price, 400);

    auto* face = At<CYBodyExpressionItemObject>(2);
    EXPECT_EQ(face->secondName, "second");
    EXPECT_EQ(face->attach.gender, 1);
    EXPECT_EQ(face->timings, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(face->table.size(), 2u);

    auto* twinkle = At<CYTwinkle>(3);
    // The record's kind is 48, but the id is built with 39. The smoke, kind 40 in the file, takes
    // the next number under the same 39.
    EXPECT_EQ(twinkle->id, (39 << 16) | 0);
    EXPECT_EQ(twinkle->modelSlot, -1);
    EXPECT_EQ(twinkle->heights, (std::vector<float>{1, 2}));
    EXPECT_EQ(twinkle->radii, (std::vector<float>{3, 4}));
    EXPECT_EQ(twinkle->mode, 9);
    auto* smoke = At<CYSmoke>(4);
    EXPECT_EQ(smoke->id, (39 << 16) | 1); // particle kinds share one number under kind 39

    // The second model slot handed out: the smoke's chimney.z took the first, and the twinkle's
    // empty model name took none.
    EXPECT_EQ(At<CYPresentBoxItemObject>(5)->modelSlot, 501);
    EXPECT_EQ(At<CYMoneyItemObject>(6)->name, CString("Money"));
    EXPECT_EQ(At<CYMoneyItemObject>(6)->id, 22 << 16);
    At<CYZMeshItemObject>(7);
    At<CY2DSpriteItemObject>(8);

    auto* cream = At<CYSkinCreamItemObject>(9);
    EXPECT_EQ(cream->skinType, 2);
    EXPECT_EQ(cream->effectValue, -1);
    At<CYTaroCardItemObject>(10);
    auto* suit = At<CYSetDressItemObject>(11);
    EXPECT_EQ(suit->memberNames, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(suit->setValues[0], 0x40);
    EXPECT_EQ(suit->setValues[3], 4);
    auto* life = At<CYAvatarLifeItemObject>(12);
    EXPECT_EQ(life->name, CString("_avartarlife_"));
    EXPECT_FLOAT_EQ(life->durability, -1.0f);
    EXPECT_EQ(life->requiredLevel, 1);
    EXPECT_STREQ(life->userText, "__avartarlife__");

    auto* flock = At<CButterflyFlock>(13);
    EXPECT_EQ(flock->memberKind, 56);
    EXPECT_EQ(flock->soundIndex, 0); // "BIRD" is not in the fake's table

    auto* tree = At<CYTreeItemObject>(14);
    EXPECT_EQ(tree->ageMeshes[0], -1);
    EXPECT_EQ(tree->treeAge, 19);
    const auto textures = res.Names("texture");
    // The record only says "leaf4"; the reader adds a number and the .gif extension.
    EXPECT_NE(std::find(textures.begin(), textures.end(), "World_Tree\\leaf41.gif"), textures.end());
    EXPECT_NE(std::find(textures.begin(), textures.end(), "Material\\puff.gif"), textures.end());
    const auto models = res.Names("model");
    EXPECT_NE(std::find(models.begin(), models.end(), "World_Tree\\oak3.z"), models.end());
    EXPECT_NE(std::find(models.begin(), models.end(), "Furniture\\chimney.z"), models.end());

    EXPECT_EQ(At<CYAnimatingItemObject>(15)->modelName, "windmill.mdl");
    auto* butterfly = At<CButterfly>(16);
    EXPECT_EQ(butterfly->id, 56 << 16); // the record's kind in the id, the class's in GetTypeCode
    EXPECT_EQ(butterfly->GetTypeCode(), 76);
    At<CLocust>(17);
    At<CCrab>(18);

    // Models are numbered in the order they load. The portal's is the fourth from the end, with
    // apple.z, rod.z and line.z after it; the fish's "NULL" takes no slot.
    EXPECT_EQ(At<CYPortalItemObject>(19)->modelSlot, res.nextModel - 4);
    auto* food = At<CYFoodItemObject>(20);
    EXPECT_EQ(food->foodKind, 3);
    EXPECT_FLOAT_EQ(food->durability, 12.0f);
    // Food closes with two lists like furniture: one id, 9, in the first and none in the second.
    EXPECT_EQ(*food->attach.firstIds, (std::vector<LONG>{9, 0}));
    auto* fish = At<CYFishItemObject>(21);
    EXPECT_EQ(fish->id, 0x2B0000);
    EXPECT_EQ(fish->modelSlot, -1); // "NULL"
    EXPECT_EQ(fish->frameCount, 2);
    // One entry more than the three icon names in the record, as with the rose below, where two
    // names give three.
    EXPECT_EQ(fish->attach.icons.size(), 4u);
    EXPECT_EQ(fish->fishValue, 77);
    EXPECT_EQ(fish->fishPower, 33);
    EXPECT_EQ(fish->fishTable[21], 21);
    auto* rod = At<CYFishRodItemObject>(22);
    EXPECT_FLOAT_EQ(rod->rodParams.second, 2.5f);
    EXPECT_EQ(rod->baitList, (std::vector<LONG>{10, 20}));
    At<CYFishBaitItemObject>(23);
    auto* rose = At<CYFlowerItemObject>(24);
    EXPECT_EQ(rose->flowerMessage, "For you");
    EXPECT_EQ(rose->basePrice, 15);
    EXPECT_EQ(rose->clonePrice, 20);
    // A template starts out at its base price, not its clone price.
    EXPECT_EQ(rose->price, 15);
    EXPECT_EQ(rose->flowerKind, 0);
    EXPECT_EQ(rose->attach.icons.size(), 3u);
    EXPECT_STREQ(GetGameContext()->texturePrefix, "");
}

TEST_F(ItemFilesTest, FurnitureKindsAndTails)
{
    ItemBytes r = Furniture(12, "table");
    NoLists(r);
    r.b += Furniture(12, "wall_a").b;
    NoLists(r);
    // A chair with four seats: the fourth is read and dropped, the file stays in step.
    r.b += Furniture(13, "chair").b;
    // The twelve floats are four positions of three. The third seat gets 6, 7 and 8, which is why
    // its z is 8 below, and 9 to 11 are read without being kept; skipping them unread would put
    // every later record out of step.
    r.u8(4);
    for (int i = 0; i < 12; ++i) r.f32(static_cast<float>(i));
    NoLists(r);
    r.b += Furniture(14, "lamp").b;
    r.i8(1).f32(1).f32(2).f32(90);
    // One id in the first list and none in the second, so the stored first list is {5, 0}.
    r.i8(1).i32(5).i8(0);
    r.b += Furniture(15, "bed").b;
    r.i8(2).f32(0).f32(0).f32(0).f32(1).f32(1).f32(1);
    NoLists(r);
    r.b += Furniture(17, "tower").b;
    NoLists(r);
    r.b += Furniture(21, "radio").b;
    r.i8(1).str("song1").str("First song");
    NoLists(r); // audio furniture has no interface kind byte of its own
    r.b += Furniture(25, "walls").b;
    // Each variant is a furniture name and a 16-bit price. "WALL_A" must match the earlier
    // "wall_a" whatever its case, so that piece has to come first in the file.
    r.i8(2).str("WALL_A").i16(1).str("nothing").i16(2);
    NoLists(r);
    r.b += Furniture(34, "brook").b;
    r.str("water").f32(0.5f).f32(2.0f).i32(1).str("brook.wav");
    NoLists(r);
    r.b += Furniture(36, "piano_chair").b;
    r.u8(1).f32(1).f32(2).f32(3);
    // The interface kind is the very last byte, behind both lists.
    NoLists(r).u8(9);
    r.b += Furniture(86, "piano").b;
    r.u8(1).f32(4).f32(5).f32(6);
    NoLists(r).u8(2);
    ASSERT_TRUE(Read("item_furniture.yb", ItemBytes::File(r.b)));
    ASSERT_EQ(count, 11);
    EXPECT_TRUE(notices.notices.empty());

    auto* chair = At<CYChairFurnitureItemObject>(2);
    EXPECT_EQ(chair->id, (12 << 16) | 2); // chairs number with the furniture, under kind 12
    EXPECT_EQ(chair->seats.count, 3);
    EXPECT_FLOAT_EQ(chair->seats.positions[2].z, 8.0f);
    ASSERT_EQ(chair->elements.size(), 1u);
    EXPECT_EQ(chair->elements[0].name, "seat");
    EXPECT_EQ(chair->price, 250);
    auto* lamp = At<CYStandFurnitureItemObject>(3);
    EXPECT_FLOAT_EQ(lamp->lightPositions[0].z, 90.0f);
    EXPECT_EQ(*lamp->attach.firstIds, (std::vector<LONG>{5, 0}));
    EXPECT_EQ(At<CYBedFurnitureItemObject>(4)->places.size(), 2u);
    // Because the tower numbers separately, it leaves no gap in the furniture ids: the piano is at
    // index 10 of the table but has number 9 below.
    EXPECT_EQ(At<CYADTowerItemObject>(5)->id, 17 << 16); // the ad tower keeps its own number
    auto* radio = At<CYAudioFurnitureItemObject>(6);
    ASSERT_EQ(radio->tracks.size(), 1u);
    EXPECT_EQ(radio->tracks[0].title, "First song");
    // No byte in the record gives this value; the reader sets it for audio furniture.
    EXPECT_EQ(radio->interfaceKind, 13);
    auto* walls = At<CYWallSetFurnitureItemObject>(7);
    ASSERT_EQ(walls->variants.size(), 2u);
    ASSERT_NE(walls->variants[0], nullptr); // a clone of the earlier furniture
    EXPECT_EQ(walls->variants[0]->id, table[1]->id);
    // An unknown variant stays in the list as null and keeps its price, so names and prices still
    // match by index.
    EXPECT_EQ(walls->variants[1], nullptr);
    EXPECT_EQ(walls->variantPrices[1], 2);
    EXPECT_EQ(walls->currentVariant, 0);
    auto* brook = At<CYSoundItemObject>(8);
    EXPECT_EQ(brook->soundKey, "water");
    EXPECT_STREQ(brook->soundName, "water");
    EXPECT_EQ(brook->soundMessage, "brook.wav");
    EXPECT_FLOAT_EQ(brook->volume, 2.0f);
    EXPECT_EQ(brook->extraValue, -1);
    EXPECT_EQ(At<CYInterfaceChairFurnitureItemObject>(9)->interfaceKind, 9);
    auto* piano = At<CYInstrumentFurnitureItemObject>(10);
    EXPECT_EQ(piano->positions.count, 1);
    EXPECT_EQ(piano->interfaceKind, 2);
    EXPECT_EQ(piano->id, (12 << 16) | 9);
    // Materials: the image flag picks the extension.
    EXPECT_EQ(res.calls[0].what, "model");
    EXPECT_EQ(res.calls[0].name, "Furniture\\table.z");
    // Without this flag the loop would also pass if no material had been requested at all.
    bool sawMaterial = false;
    for (const auto& c : res.calls)
        if (c.what == "material") {
            EXPECT_EQ(c.name, "wood");
            EXPECT_EQ(c.arg, 0);
            sawMaterial = true;
        }
    EXPECT_TRUE(sawMaterial);
}

TEST_F(ItemFilesTest, IconNamesByExtension)
{
    ItemBytes r;
    r.rec(85).header("a", "abc.GIF", 1, 1, 0, "");
    r.rec(85).header("b", "abc.jpg", 1, 1, 0, "");
    r.rec(85).header("c", "abc", 1, 1, 0, "");
    r.rec(85).header("d", "", 1, 1, 0, "");
    // The name is cut at its first dot, leaving "x" with ".y.gif" as the rest. That is not ".gif",
    // so it goes to the jpeg loader.
    r.rec(85).header("e", "x.y.gif", 1, 1, 0, "");
    ASSERT_TRUE(Read("item.yb", ItemBytes::File(r.b)));
    std::vector<std::string> icons;
    for (const auto& c : res.calls) icons.push_back(c.what + ":" + c.name);
    // Five records give four requests: the empty name loads nothing and leaves a null icon. A name
    // without an extension counts as a jpeg.
    EXPECT_EQ(icons, (std::vector<std::string>{"gif:abc", "jpeg:abc", "jpeg:abc", "jpeg:x"}));
    EXPECT_EQ(table[3]->attach.icons[0], nullptr);
}

TEST_F(ItemFilesTest, IdsPerGroupNeverResetBetweenFiles)
{
    ItemBytes dresses = Dress("m_nude00", 0, 0);
    dresses.b += Dress("m_nude01", 0, 1).b;
    ItemBytes furniture = Furniture(12, "a");
    NoLists(furniture);
    furniture.b += Furniture(17, "tower").b;
    NoLists(furniture);
    ItemBytes more = Dress("f_nude00", 1, 0);
    more.b += Furniture(12, "b").b;
    NoLists(more);
    install.Write("Item/item_dress.yb", ItemBytes::File(dresses.b));
    // A file that simply stops after a complete record is accepted without a notice.
    install.Write("Item/item_furniture.yb", ItemBytes::File(furniture.b, false)); // ends without the end tag
    install.Write("Item/item.yb", ItemBytes::File(more.b));
    count = LoadItemTables(res, table.data());
    ASSERT_EQ(count, 6);
    EXPECT_TRUE(notices.notices.empty());
    // Sorted by kind, file order kept within a kind.
    std::vector<LONG> ids;
    for (LONG i = 0; i < count; ++i) ids.push_back(table[i]->id);
    // The third dress and the second piece of furniture come from the last file and carry on with
    // 2 and 1, though another file was read in between.
    EXPECT_EQ(ids, (std::vector<LONG>{6 << 16, (6 << 16) | 1, (6 << 16) | 2, 12 << 16, (12 << 16) | 1, 17 << 16}));
    // kindStart[k] is the index of the first template whose kind is at least k, so kind k fills
    // the range from kindStart[k] up to kindStart[k + 1]. Kind 12 has indexes 3 and 4, from 3 to
    // 5; a kind without templates, such as 0, has equal ends.
    const LONG* ks = g_itemTemplates.kindStart;
    EXPECT_EQ(ks[0], 0);
    EXPECT_EQ(ks[6], 0);
    EXPECT_EQ(ks[7], 3);
    EXPECT_EQ(ks[12], 3);
    EXPECT_EQ(ks[13], 5);
    EXPECT_EQ(ks[17], 5);
    EXPECT_EQ(ks[18], 6);
    EXPECT_EQ(ks[93], 6);

    // A second load numbers the same records with the same ids, not on from the first.
    FreeItemTemplates(table.data(), count);
    // The test does not reset the numbering here, so the load has to do it.
    count = LoadItemTables(res, table.data());
    ASSERT_EQ(count, 6);
    std::vector<LONG> again;
    for (LONG i = 0; i < count; ++i) again.push_back(table[i]->id);
    EXPECT_EQ(again, ids);
}

TEST_F(ItemFilesTest, FileMessagesOncePerFileAndTheNextFileStillRead)
{
    // The file starts with the wrong header, so none of it is read and it gets the "Invalid"
    // message, not the "Error" one.
    install.Write("Item/item_dress.yb", std::string("yitem 1215bix") + "\xFF");
    ItemBytes bad = Furniture(12, "kept");
    NoLists(bad);
    // No template can be built for kind 8. The record before it is kept; the one after it is not
    // reached, since without knowing this record's length the reader can't find the next.
    bad.rec(8).str("no builder");
    bad.b += Furniture(12, "never").b;
    NoLists(bad);
    install.Write("Item/item_furniture.yb", ItemBytes::File(bad.b));
    install.Write("Item/item.yb", ItemBytes::File(Dress("after", 1, 0).b));
    count = LoadItemTables(res, table.data());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Invalid Item File\r\n", "Item File Error!!\r\n"}));
    ASSERT_EQ(count, 2);
    // The dress was read last but sorts first, as kind 6 comes before 12.
    EXPECT_EQ(table[0]->name, CString("after"));
    EXPECT_EQ(table[1]->name, CString("kept"));

    notices.notices.clear();
    FreeItemTemplates(table.data(), count);
    std::filesystem::remove(install.Root() / "Item" / "item.yb");
    install.Write("Item/item_dress.yb", ItemBytes::File(""));
    count = LoadItemTables(res, table.data());
    // The dress file now has just its end tag and gives no message. The furniture file is still
    // the faulty one from above, and the general file is gone; a missing file has a message of its
    // own.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Item File Error!!\r\n", "There is no Item File!!\r\n"}));
    // Just "kept", from the furniture file.
    EXPECT_EQ(count, 1);
}

TEST_F(ItemFilesTest, BadRecordsAreFreedAndEndTheFile)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::string record;
    };
    ItemBytes cut = Dress("cut", 0, 0);
    // Six bytes off the end remove the list count and part of the last texture name.
    cut.b.resize(cut.b.size() - 6);
    const std::vector<Case> cases = {
        {"dress gender 2", Dress("g", 2, 0).b},
        {"dress gender -1", Dress("g", -1, 0).b},
        {"record cut short", cut.b},
        {"NaN twinkle count", ItemBytes().rec(48).str("t").str("").str("").i16(48).f32(nan).b},
        {"huge twinkle count", ItemBytes().rec(48).str("t").str("").str("").i16(48).f32(1e9f).f32(0).b},
        {"price out of range", ItemBytes().rec(85).header("t", "", 1, 3e9f, 0, "").b},
        {"unknown particle effect", ItemBytes().rec(41).str("snow").str("").str("").i16(41).b},
        {"negative kind", ItemBytes().rec(-3).b},
        {"set dress count past the data", ItemBytes().rec(92).header("s", "", 1, 1, 0, "").i8(0).i32(1000).str("a").b},
        {"fish frames NaN",
         ItemBytes().rec(43).str("f").str("").f32(1).f32(1).i16(0).i32(0).str("").str("").f32(nan).b},
        {"tag payload cut", std::string("\x01no terminator")},
    };
    // Each case puts a good record before the bad one. The read must fail with a single message,
    // yet count goes up by one: the good template stays and the bad one never enters the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notices.notices.clear();
        // Taken anew for each case, since the table keeps the good record of every earlier one.
        const LONG before = count;
        ItemBytes good;
        good.rec(85).header("ok", "", 1, 1, 0, "");
        EXPECT_FALSE(Read("item.yb", ItemBytes::File(good.b + c.record)));
        EXPECT_EQ(count, before + 1);
        EXPECT_EQ(Texts(), (std::vector<std::string>{"Item File Error!!\r\n"}));
    }
}

TEST_F(ItemFilesTest, TextsCutToTheirFields)
{
    ItemBytes r;
    // The long texts are followed by a second record, which reads correctly only if the reader
    // steps over each full text and not just the part it stores.
    r.rec(85).header(std::string(150, 'n'), "", 1, 1, 0, std::string(300, 'd'));
    ItemBytes d;
    d.rec(6)
        .header("dress", "", 1, 1, 0, "")
        .i8(1)
        .i8(0)
        .i32(2)
        .i8(1)
        .str(std::string(40, 'p'))
        .str("null")
        .str("null")
        .str("null")
        .i8(0);
    ASSERT_TRUE(Read("item.yb", ItemBytes::File(r.b + d.b)));
    EXPECT_EQ(table[0]->name.GetLength(), kItemNameChars);
    EXPECT_EQ(std::string(table[0]->userText).size(), 199u);
    // Part names have a shorter field than item names: 40 characters become 24.
    EXPECT_EQ(std::string(At<CYDressItemObject>(1)->parts[0].name), std::string(24, 'p'));
}

TEST_F(ItemFilesTest, TableHoldsAtMost4000)
{
    ItemBytes r;
    // Two records more than the table holds. The first that doesn't fit ends the reading, so there
    // is one message and not two.
    for (int i = 0; i < kMaxItemTemplates + 2; ++i) r.rec(45).str("w").str("").str("").str("");
    EXPECT_FALSE(Read("item.yb", ItemBytes::File(r.b)));
    EXPECT_EQ(count, kMaxItemTemplates);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Item File Error!!\r\n"}));
    // Bait numbers start at 0, so the last one that fits has kMaxItemTemplates - 1 in the low half
    // of its id.
    EXPECT_EQ(table[kMaxItemTemplates - 1]->id, (45 << 16) | (kMaxItemTemplates - 1));
}

TEST_F(ItemFilesTest, OnlyTheEndTagAddsNothing)
{
    // A file without records is a success and not an error, as long as its header and end tag are
    // in place.
    EXPECT_TRUE(Read("item.yb", ItemBytes::File("")));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(notices.notices.empty());
}
