#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempInstall.h"
#include "app/PortalList.h"

namespace {

// The list file stores every byte complemented.
void WriteList(TempInstall& install, const std::string& plain)
{
    std::string stored = plain;
    for (char& c : stored) c = static_cast<char>(~static_cast<unsigned char>(c));
    install.Write("interface/portal_list.yb", stored);
}

const char* kTwoEntries =
    "// the travel map\n"
    "w0_z2 [ \"Zone Two\" \"A zone\" 10.9 -20.9 0 0 zone.gif NULL null \"00000\" ]\n"
    "t5_shop [ \"Shop\" \"\" 1 2 3 4 pic pic.bmp pic.GIF \"12x45\"\n"
    "  pos 1.5 2.5 -3.25 90 button Disable show HIDE move disable type 20001.9 name \"Corner\" image NULL ]\n";

} // namespace

TEST(PortalList, ReadsEntriesFieldsAndOptions)
{
    TempInstall install;
    WriteList(install, kTwoEntries);
    std::vector<std::string> loaded;
    PortalList list;
    ASSERT_TRUE(LoadPortalList("interface\\portal_list.yb", list, true, [&](const std::string& name) {
        loaded.push_back(name);
        return reinterpret_cast<FXIcon*>(0x1); // stands for an icon the cache owns
    }));
    ASSERT_EQ(list.size(), 2u);

    const PortalInfo& zone = *list[0];
    EXPECT_EQ(zone.key, "w0_z2");
    EXPECT_EQ(zone.title, "Zone Two");
    EXPECT_EQ(zone.x, 10);
    EXPECT_EQ(zone.y, -20); // truncated towards zero
    EXPECT_NE(zone.normalIcon, nullptr);
    EXPECT_EQ(zone.pressedIcon, nullptr);
    EXPECT_EQ(zone.disabledIcon, nullptr);
    EXPECT_EQ(zone.placeCode, "00000");
    EXPECT_FLOAT_EQ(zone.position[0], -1.0f);
    EXPECT_FLOAT_EQ(zone.angle, 0.0f);
    EXPECT_FALSE(zone.buttonDisabled || zone.hidden || zone.moveDisabled);
    EXPECT_EQ(zone.buildingType, 0);

    const PortalInfo& shop = *list[1];
    EXPECT_EQ(shop.description, "");
    EXPECT_FLOAT_EQ(shop.position[2], -3.25f);
    EXPECT_FLOAT_EQ(shop.angle, 90.0f);
    EXPECT_TRUE(shop.buttonDisabled);
    EXPECT_TRUE(shop.hidden);
    EXPECT_TRUE(shop.moveDisabled);
    EXPECT_EQ(shop.buildingType, 20001);
    EXPECT_EQ(shop.displayName, "Corner");
    EXPECT_EQ(shop.crowdedIcon, nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Interface\\zone.gif", "Interface\\pic.jpg", "Interface\\pic.jpg",
                                                "Interface\\pic.gif"}));
}

// GCC 12 reports the standard library's own copy into these long strings as out of
// bounds once it is inlined here (false -Warray-bounds and -Wstringop-overflow);
// nothing reads or writes past an end.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
TEST(PortalList, UnknownOptionEndsTheLoadAndImagesOffLoadsNothing)
{
    TempInstall install;
    WriteList(install, std::string(kTwoEntries) + "t5_bad [ \"Bad\" \"\" 0 0 0 0 NULL NULL NULL \"1\" colour red ]\n"
                                                  "t5_after [ \"After\" \"\" 0 0 0 0 NULL NULL NULL \"2\" ]\n");
    PortalList list;
    int loads = 0;
    ASSERT_TRUE(LoadPortalList("interface\\portal_list.yb", list, false, [&](const std::string&) {
        ++loads;
        return nullptr;
    }));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(loads, 0);
    // Images on without a loader: the records carry no icons either.
    ASSERT_TRUE(LoadPortalList("interface\\portal_list.yb", list, true));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->normalIcon, nullptr);
    // Nothing is left beside the installation's file.
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "interface" / "portal_list.ybtmp"));

    // Loading again replaces the list; an entry cut off by the end of the file is dropped.
    WriteList(install,
              "t1_x [ \"X\" \"\" 0 0 0 0 NULL NULL NULL \"3\" ]\nt1_y [ \"Y\" \"\" 0 0 0 0 NULL NULL NULL \"4\" pos 1");
    ASSERT_TRUE(LoadPortalList("interface\\portal_list.yb", list, false));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->key, "t1_x");

    // A missing file leaves the list as it was.
    std::filesystem::remove(install.Root() / "interface" / "portal_list.yb");
    EXPECT_FALSE(LoadPortalList("interface\\portal_list.yb", list, false));
    EXPECT_EQ(list.size(), 1u);
    // So does a folder in its place (reading it used to throw out of the reader).
    std::filesystem::create_directory(install.Root() / "interface" / "portal_list.yb");
    EXPECT_FALSE(LoadPortalList("interface\\portal_list.yb", list, false));
    EXPECT_EQ(list.size(), 1u);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(PortalList, KeyFieldsAndLookUp)
{
    struct Case {
        const char* key;
        int n;
        const char* field;
    };
    const Case cases[] = {
        {"w0_z2", 0, "w0"}, {"w0_z2", 1, "z2"}, {"w0_z2", 2, ""}, {"t5_shop_2", 2, "2"},
        {"t5_", 1, ""},     {"t5", 0, "t5"},    {"t5", 1, ""},    {"", 0, ""},
        {"_x", 0, ""},      {"_x", 1, "x"},     {"a_b", -1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PortalKeyField(c.key, c.n), c.field) << c.key << " " << c.n;

    TempInstall install;
    WriteList(install, kTwoEntries);
    PortalList list;
    ASSERT_TRUE(LoadPortalList("interface\\portal_list.yb", list, false));
    EXPECT_EQ(FindPortalByKey(list, "W0_Z2"), list[0].get());
    EXPECT_EQ(FindPortalByKey(list, "t5_shop"), list[1].get());
    EXPECT_EQ(FindPortalByKey(list, "t5"), nullptr);
}
