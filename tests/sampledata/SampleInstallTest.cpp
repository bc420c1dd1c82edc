// The sample installation is read back by the client's own readers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <vector>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FakeItemResources.h"
#include "RecordingNotices.h"
#include "SampleActingFurniture.h"
#include "SampleFishing.h"
#include "SampleInstall.h"
#include "SampleRoom.h"
#include "SampleTravel.h"
#include "SampleWorldFiles.h"
#include "ShopSample.h"
#include "app/PortalList.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "objects/ItemObject.h"
#include "platform/PathResolver.h"
#include "platform/RegistryKey.h"
#include "scene/ItemFiles.h"

TEST(SampleInstall, TheClientReadsWhatTheWriterWrote)
{
    const auto root = std::filesystem::temp_directory_path() / ("rhm-sample-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(sampledata::WriteInstallation(root, {"127.0.0.9", 7123}, &error)) << error;
    platform::SetInstallationRoot(root);
    platform::SetRegistryFiles(root / "settings.reg", root / "user.reg");

    CRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_EQ(reg.OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brimvale\\VIDaziv_A", KEY_READ), 1);
    CString address, common;
    DWORD port = 0;
    EXPECT_EQ(reg.ReadString("ServerAddr2", address), 1);
    EXPECT_STREQ(address, "127.0.0.9");
    EXPECT_EQ(reg.ReadDword("ServerPort2", port), 1);
    EXPECT_EQ(port, 7123u);
    EXPECT_EQ(reg.ReadString("CommonDir", common), 1);
    EXPECT_EQ(std::filesystem::path(common.str()), root);
    reg.CloseKey();

    RecordingNotices notices;
    LoadLanguageStrings();
    EXPECT_EQ(GetUiStringCount(), sampledata::SampleStringCount());
    EXPECT_EQ(std::string(GetUiString(452)), sampledata::SampleUiString(452));

    ReadStartupPortalList("interface\\portal_list.yb");
    ASSERT_EQ(StartupPortalList.size(), 37u);
    EXPECT_EQ(StartupPortalList[10]->placeCode, "1010100002");
    EXPECT_FLOAT_EQ(StartupPortalList[10]->angle, 215.0f);
    EXPECT_TRUE(notices.notices.empty());

    // The editor's class grammar, byte for byte.
    std::ifstream grammar(root / "Item" / "item.ycd", std::ios::binary);
    const std::string grammarText((std::istreambuf_iterator<char>(grammar)), std::istreambuf_iterator<char>());
    EXPECT_EQ(grammarText, "// Object classes and the fields the editor shows for them.\n"
                           "CLASS_ITEM : CLASS_NONE [ name string price integer ]\n"
                           "CLASS_FURNITURE : CLASS_ITEM [ texture choices [ 0 wood 1 stone 2 cloth ] flags flags ]\n"
                           "CLASS_CHAIR : CLASS_FURNITURE [ seats integer ]\n"
                           "CLASS_STAND : CLASS_FURNITURE [ light integer ]\n");

    platform::SetRegistryFiles({}, {});
    platform::SetInstallationRoot({});
    std::filesystem::remove_all(root);
}

// The sample room's door is a bus stop: the travel box opens on the town page named by
// the room's world, in the zone of the room's code. That page has its town (the box's
// title, and the zone page Zoom out goes to) and, on it, Town Square, which the
// stand-in server holds: a way out of the room.
// The page a room's door or bus stop opens (named by the room's world, in the zone of
// the room's code): a town of the zone that its map does not show, its map picture (a
// button that cannot be pressed, since the box has maps only for the towns), the red
// mark of where the user is, and Town Square to travel to.
TEST(SampleInstall, TheRoomsDoorPagesLeadOutToTownSquare)
{
    const auto root = std::filesystem::temp_directory_path() / ("rhm-sample-door-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(sampledata::WriteInstallation(root, {"127.0.0.9", 7123}, &error)) << error;
    platform::SetInstallationRoot(root);
    PortalList list;
    ASSERT_TRUE(LoadPortalList("interface\\portal_list.yb", list, false));
    const struct {
        int world;
        const char* code;
    } kRooms[] = {{sampledata::kSampleRoomWorld, sampledata::kSampleRoomCode},
                  {sampledata::kSampleStudioWorld, sampledata::kSampleStudioCode},
                  {sampledata::kSampleShopWorld, "1010120001"}};
    for (const auto& room : kRooms) {
        const std::string page = "t" + std::to_string(room.world);
        SCOPED_TRACE(page);
        const std::string zone = "z" + std::to_string(room.code[2] - '1');
        const PortalInfo* town = FindPortalByKey(list, zone + "_" + page);
        ASSERT_NE(town, nullptr) << "no town for the door's page " << page;
        EXPECT_FALSE(town->title.empty());
        EXPECT_TRUE(town->hidden) << "the room's page is no town of the zone's map";
        const PortalInfo *square = nullptr, *map = nullptr, *here = nullptr;
        for (const auto& p : list) {
            if (PortalKeyField(p->key, 0) != page || p->hidden) continue;
            if (p->title == "Town Square") square = p.get();
            if (p->title == "You are here") here = p.get();
            if (p->x == 13 && p->y == 24) map = p.get(); // where the box draws a town's map
        }
        ASSERT_NE(square, nullptr);
        EXPECT_EQ(square->placeCode, "1010100001");
        EXPECT_FALSE(square->buttonDisabled || square->moveDisabled);
        EXPECT_GT(square->position[0], 0.0f) << "an outdoor place with an arrival point";
        ASSERT_NE(map, nullptr) << "no map picture";
        EXPECT_TRUE(map->buttonDisabled);
        EXPECT_EQ(map->width, 256);
        EXPECT_TRUE(
            std::filesystem::is_regular_file(root / "Interface" / ("movebox_roommap" + page.substr(1) + ".dxr")));
        ASSERT_NE(here, nullptr) << "no mark of where the user is";
        EXPECT_TRUE(here->buttonDisabled);
    }
    platform::SetInstallationRoot({});
    std::filesystem::remove_all(root);
    EXPECT_NE(sampledata::TravelServerConfig().find("place 1010100001\n"), std::string::npos);
}

// The merchants of a place stand apart: each greets whoever comes near, and their
// balloons are read one beside the other, not over each other. They look apart too:
// the client dresses every shop merchant alike and every fishing merchant (type 100)
// alike, so two of one kind in one place would be twins; the sample shows both kinds.
TEST(SampleInstall, MerchantsOfAPlaceStandApartAndLookApart)
{
    struct Standing {
        std::string place;
        bool fishing;
        float x, y;
    };
    std::vector<Standing> merchants;
    std::istringstream lines(sampledata::ShopServerConfig() + sampledata::SampleFishingServerConfig());
    for (std::string line; std::getline(lines, line);) {
        char place[32] = {};
        int type = 0;
        float x = 0, y = 0;
        if (std::sscanf(line.c_str(), "merchant %31s %d at=%f,%f", place, &type, &x, &y) == 4)
            merchants.push_back({place, type == 100, x, y});
    }
    ASSERT_GE(merchants.size(), 2u);
    std::set<bool> kinds;
    for (size_t i = 0; i < merchants.size(); ++i) {
        kinds.insert(merchants[i].fishing);
        for (size_t j = i + 1; j < merchants.size(); ++j) {
            if (merchants[i].place != merchants[j].place) continue;
            SCOPED_TRACE("merchants " + std::to_string(i) + " and " + std::to_string(j) + " in " + merchants[i].place);
            const float apart = std::hypot(merchants[i].x - merchants[j].x, merchants[i].y - merchants[j].y);
            EXPECT_GE(apart, 200.0f);
            EXPECT_NE(merchants[i].fishing, merchants[j].fishing) << "two of one kind look the same";
        }
    }
    EXPECT_EQ(kinds.size(), 2u) << "the sample shows a shop merchant and a fishing merchant";
}

TEST(SampleInstall, EveryStringNumberIsGivenOnce)
{
    std::set<int> seen;
    for (auto table : sampledata::SampleStringTables())
        for (const sampledata::SampleString& s : table()) {
            EXPECT_GE(s.number, 0);
            EXPECT_LT(s.number, 32768) << "the count is a signed 16-bit number";
            EXPECT_TRUE(seen.insert(s.number).second) << "string " << s.number << " given twice";
        }
}

// The sample's dress as the client reads it: hair is worn in the hair slot (1), so an
// avatar keeps its body (slot 0) under it; and the text the item lists and shops put
// before a dress of body 0, the men's, names men (the women's text is 155).
TEST(SampleInstall, HairSitsInTheHairSlotAndDressTextsNameTheirBody)
{
    const auto root = std::filesystem::temp_directory_path() / ("rhm-sample-dress-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(sampledata::WriteInstallation(root, {"127.0.0.9", 7123}, &error)) << error;
    platform::SetInstallationRoot(root);

    RecordingNotices notices;
    LoadLanguageStrings();
    EXPECT_EQ(std::string(GetUiString(156)), "Men");
    EXPECT_EQ(std::string(GetUiString(155)), "Women");

    g_itemNumbering = {};
    FakeItemResources resources;
    std::vector<CYItemObject*> table(kMaxItemTemplates, nullptr);
    LONG count = 0;
    ASSERT_TRUE(ReadItemFile("Item\\item_dress.yb", resources, table.data(), count));
    int hair = 0;
    for (LONG i = 0; i < count; ++i) {
        const auto* dress = dynamic_cast<const CYDressItemObject*>(table[static_cast<size_t>(i)]);
        if (!dress || std::string(dress->name.c_str()).find("hair") == std::string::npos) continue;
        ++hair;
        EXPECT_EQ(dress->slot, 1) << dress->name.c_str();
    }
    EXPECT_GT(hair, 0);
    FreeItemTemplates(table.data(), count);
    g_itemNumbering = {};

    platform::SetInstallationRoot({});
    std::filesystem::remove_all(root);
}
