// The sample installation is read back by the client's own readers.
#include <gtest/gtest.h>

#include <set>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FakeItemResources.h"
#include "RecordingNotices.h"
#include "SampleInstall.h"
#include "SampleRoom.h"
#include "SampleTravel.h"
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
    ASSERT_EQ(StartupPortalList.size(), 24u);
    EXPECT_EQ(StartupPortalList[10]->placeCode, "1010100002");
    EXPECT_FLOAT_EQ(StartupPortalList[10]->angle, 90.0f);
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
TEST(SampleInstall, TheRoomsDoorPageLeadsOutToTownSquare)
{
    const auto root = std::filesystem::temp_directory_path() / ("rhm-sample-door-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(sampledata::WriteInstallation(root, {"127.0.0.9", 7123}, &error)) << error;
    platform::SetInstallationRoot(root);
    PortalList list;
    ASSERT_TRUE(LoadPortalList("interface\\portal_list.yb", list, false));
    platform::SetInstallationRoot({});
    std::filesystem::remove_all(root);

    const std::string page = "t" + std::to_string(sampledata::kSampleRoomWorld);
    const std::string zone = "z" + std::to_string(sampledata::kSampleRoomCode[2] - '1');
    const PortalInfo* town = FindPortalByKey(list, zone + "_" + page);
    ASSERT_NE(town, nullptr) << "no town for the door's page " << page;
    EXPECT_FALSE(town->title.empty());
    EXPECT_TRUE(town->hidden) << "the flats' page is no town of the zone's map";
    const PortalInfo* square = nullptr;
    for (const auto& p : list)
        if (PortalKeyField(p->key, 0) == page && !p->hidden && p->title == "Town Square") square = p.get();
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->placeCode, "1010100001");
    EXPECT_FALSE(square->buttonDisabled || square->moveDisabled);
    EXPECT_GT(square->position[0], 0.0f) << "an outdoor place with an arrival point";
    EXPECT_NE(sampledata::TravelServerConfig().find("place 1010100001\n"), std::string::npos);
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
