/*
 * Checks that objects report the right kind codes, that names and codes match in the kind table,
 * and that item objects start with the right defaults and cut long text. An object has one type
 * code of its own but answers to a whole chain of kinds, so KindsOf probes a range of codes and
 * the chain test compares the full set, where a missing kind fails just as an extra one does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "creatures/Creatures.h"
#include "objects/Character.h"
#include "objects/FurnitureObject.h"

namespace {

std::set<LONG> KindsOf(const CYBaseObject& o)
{
    // The probe runs one step past each end of 0 to 93, the indexes read in the NameTable test, so
    // an object that claimed -1 or 94 would show up with an extra kind.
    std::set<LONG> s;
    for (LONG c = -1; c <= 94; ++c)
        if (o.IsKindOf(c)) s.insert(c);
    return s;
}

} // namespace

TEST(ObjectKinds, TypeCodesAndChains)
{
    struct Case {
        std::unique_ptr<CYBaseObject> object;
        LONG type;
        std::set<LONG> kinds;
    };
    // Case holds a unique_ptr and can't be copied, so the rows are moved in one at a time; a
    // braced list of rows would need copies.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<CYBaseObject>(), 0, {0}});
    cases.push_back({std::make_unique<CYObject>("o"), 0, {0}});
    cases.push_back({std::make_unique<CYItemObject>("i"), 3, {0, 3}});
    cases.push_back({std::make_unique<CYInterfaceChairFurnitureItemObject>("c", -1, 0), 36, {0, 3, 12, 13, 36}});
    cases.push_back({std::make_unique<CYInstrumentFurnitureItemObject>("p", -1, 0), 86, {0, 3, 12, 19, 86}});
    // A kind in the chain may have a higher code than the object's own, here 19 above 18, so code
    // order says nothing about descent.
    cases.push_back({std::make_unique<CYMenuFurnitureItemObject>("m", -1, 0), 18, {0, 3, 12, 18, 19}});
    cases.push_back({std::make_unique<CYAudioFurnitureItemObject>("a", -1, 0), 21, {0, 3, 12, 19, 21}});
    cases.push_back({std::make_unique<CYWallSetFurnitureItemObject>("w", -1, 0), 25, {0, 3, 12, 24, 25}});
    cases.push_back({std::make_unique<CYSoundItemObject>("s", -1, 0, nullptr, -1), 34, {0, 3, 12, 34}});
    cases.push_back({std::make_unique<CYADTowerItemObject>("t", -1, 0), 17, {0, 3, 12, 17}});
    cases.push_back({std::make_unique<CYTreeItemObject>("t"), 27, {0, 3, 27, 28}});
    cases.push_back({std::make_unique<CYDogToyItemObject>("d"), 88, {0, 3, 47, 88}});
    cases.push_back(
        {std::make_unique<CYTwinkle>("t", -1, 0, std::vector<float>{}, std::vector<float>{}, 0), 48, {0, 3, 39, 48}});
    cases.push_back({std::make_unique<CYSmoke>("s", -1, -1), 40, {0, 3, 39, 40}});
    cases.push_back({std::make_unique<CYAnimatingItemObject>("a", "m"), 49, {0, 3, 49, 50}});
    // The 56 passed in is not the flock's own code: it reports 55 and must not answer to 56.
    cases.push_back({std::make_unique<CButterflyFlock>("f", 56, -1), 55, {0, 3, 55, 61}});
    cases.push_back({std::make_unique<CButterfly>("b", "m"), 76, {0, 3, 49, 50, 52, 53, 76}});
    cases.push_back({std::make_unique<CLocust>("l", "m"), 81, {0, 3, 49, 50, 52, 53, 76, 81}});
    cases.push_back({std::make_unique<CCrab>("c", "m"), 82, {0, 3, 49, 50, 52, 53, 76, 82}});
    cases.push_back({std::make_unique<CYMoneyItemObject>(), 22, {0, 3, 22}});
    cases.push_back({std::make_unique<CYAnimatedBaseObject>("a"), 0, {0}});
    cases.push_back({std::make_unique<CYCharacter>(0, "c"), 1, {0, 1}});
    cases.push_back({std::make_unique<CYDressItemObject>("d", 3, 0, 0, nullptr), 6, {0, 3, 6}});
    cases.push_back({std::make_unique<CYDressSetItemObject>("d", 2), 7, {0, 3, 7}});
    cases.push_back({std::make_unique<CYSetDressItemObject>("s", 2, 0, std::vector<std::string>{},
                                                            std::vector<LONG>{0, 0, 0, 0}.data()),
                     92,
                     {0, 3, 92}});
    for (const Case& c : cases) {
        EXPECT_EQ(c.object->GetTypeCode(), c.type) << c.type;
        EXPECT_EQ(KindsOf(*c.object), c.kinds) << c.type;
    }
}

TEST(ObjectKinds, NameTable)
{
    EXPECT_EQ(g_kindTable[0].code, 0);
    EXPECT_STREQ(g_kindTable[55].name, "CLASS_BIRD_FLOCKER");
    EXPECT_STREQ(g_kindTable[93].name, "CLASS_OBJECT_LAST");
    for (int i = 0; i < kKindCodeCount; ++i) EXPECT_EQ(g_kindTable[i].code, i);
    EXPECT_EQ(KindCodeByName("class_furniture"), 12);
    EXPECT_EQ(KindCodeByName("CLASS_SETDRESS"), 92);
    // An unknown name gives 0, which is also the base object's code, so the result alone can't
    // tell the two apart.
    EXPECT_EQ(KindCodeByName("CLASS_NOTHING"), 0);
    EXPECT_EQ(MakeItemId(43, 7), 0x2B0007);
    // The index keeps only its low 16 bits: 0x10002 becomes 2. Its bit 16 would otherwise spill
    // into the kind and turn 12 into 13.
    EXPECT_EQ(MakeItemId(12, 0x10002), (12 << 16) | 2);
}

TEST(ObjectKinds, ItemBaseDefaultsAndTextLimits)
{
    CYItemObject item("x");
    EXPECT_STREQ(item.attach.attachName, "no attach");
    EXPECT_EQ(item.attach.gender, 2);
    EXPECT_FALSE(item.attach.firstIds.has_value());
    EXPECT_EQ(item.price, 0);
    const std::string longText(300, 'd');
    item.SetUserText(longText.c_str());
    EXPECT_EQ(std::string(item.userText), std::string(199, 'd'));

    CYDressItemObject dress("d", 3, 2, 1, nullptr);
    dress.SetPartName(0, "a_part_name_longer_than_twenty_four");
    // The cut falls after 24 characters, and the comparison also needs a terminator there.
    EXPECT_STREQ(dress.parts[0].name, "a_part_name_longer_than_");
    dress.SetPartTexture(5, 0, 1); // outside the parts: ignored

    CYStandFurnitureItemObject lamp("lamp", -1, 0);
    lamp.LightOn();
    EXPECT_EQ(lamp.lit, 1);
    lamp.LightOff();
    EXPECT_EQ(lamp.lit, 0);
}
