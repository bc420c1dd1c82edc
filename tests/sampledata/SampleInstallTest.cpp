// The sample installation is read back by the client's own readers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "EstateSample.h"
#include "FakeItemResources.h"
#include "RecordingNotices.h"
#include "SampleActingFurniture.h"
#include "SampleFishing.h"
#include "SampleInstall.h"
#include "SampleRoom.h"
#include "SampleTravel.h"
#include "SampleWorldFiles.h"
#include "ShopSample.h"
#include "SocialSample.h"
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
    ASSERT_EQ(StartupPortalList.size(), 38u);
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

// Where the user is, on a town's map: the box opens Harbour Town's page (t0) from world
// 0's bus stop, so its red mark stands at the stop's place on the map (the box draws
// the map at 13, 24 and shows a town's 256 cells of 32 units in its 256 pixels), seen:
// no other button of the page covers it. A room's page marks the room's building
// where the town's page has its button.
TEST(SampleInstall, TravelPagesMarkWhereTheUserIs)
{
    const auto root = std::filesystem::temp_directory_path() / ("rhm-sample-here-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(sampledata::WriteInstallation(root, {"127.0.0.9", 7123}, &error)) << error;
    platform::SetInstallationRoot(root);
    PortalList list;
    ASSERT_TRUE(LoadPortalList("interface\\portal_list.yb", list, false));
    // A size of 0 is the picture's: the sample's buildings are drawn 28 pixels a side.
    const auto covers = [](const PortalInfo& p, int x, int y) {
        const int w = p.width ? p.width : 28, h = p.height ? p.height : 28;
        return x >= p.x && x < p.x + w && y >= p.y && y < p.y + h;
    };
    const auto here = [&](const std::string& page) -> const PortalInfo* {
        for (const auto& p : list)
            if (PortalKeyField(p->key, 0) == page && !p->hidden && p->title == "You are here") return p.get();
        return nullptr;
    };
    const auto button = [&](const std::string& key) { return FindPortalByKey(list, key); };

    const int cellUnits = 32, mapCells = sampledata::kSampleWorldList[0].width;
    ASSERT_EQ(mapCells, 256);
    const int stopX = 13 + static_cast<int>(sampledata::kTownSquareBusStop[0]) / cellUnits,
              stopY = 24 - static_cast<int>(sampledata::kTownSquareBusStop[1]) / cellUnits;
    const PortalInfo* town = here("t0");
    ASSERT_NE(town, nullptr) << "Harbour Town's page does not mark where the user is";
    EXPECT_TRUE(town->buttonDisabled);
    EXPECT_TRUE(covers(*town, stopX, stopY)) << "the mark is not at the bus stop " << stopX << ", " << stopY;
    for (const auto& p : list) {
        if (p.get() == town || PortalKeyField(p->key, 0) != "t0" || p->hidden) continue;
        EXPECT_FALSE(covers(*p, stopX, stopY)) << p->title << " hides the mark";
    }

    // The rooms' pages: the mark on the building the room is in.
    const struct {
        int world;
        const char* building;
    } kRooms[] = {{sampledata::kSampleRoomWorld, "t0_flats"},
                  {sampledata::kSampleStudioWorld, "t0_flats"},
                  {sampledata::kSampleShopWorld, "t0_arcade"}};
    for (const auto& room : kRooms) {
        const std::string page = "t" + std::to_string(room.world);
        SCOPED_TRACE(page);
        const PortalInfo* mark = here(page);
        const PortalInfo* building = button(room.building);
        ASSERT_NE(mark, nullptr);
        ASSERT_NE(building, nullptr);
        EXPECT_TRUE(covers(*building, mark->x + 12, mark->y + 12)) << "the mark stands off " << building->title;
    }
    platform::SetInstallationRoot({});
    std::filesystem::remove_all(root);
}

// Every room of the sample has light to see by: rooms have no time of day, so the
// server's environment line is all their light. Its level (taken modulo the five
// steps) is at least 3 of 0..4, and its tint sliders (colour byte / 8 - 16) stand at
// their middle; a missing word would leave level 0 and every channel darkened most.
TEST(SampleInstall, EveryRoomHasLightToSeeBy)
{
    std::istringstream lines(sampledata::TravelServerConfig() + sampledata::SampleRoomServerConfig() +
                             sampledata::EstateServerConfig() + sampledata::ShopServerConfig() +
                             sampledata::SampleFishingServerConfig() + sampledata::SocialServerConfig());
    int rooms = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("environment ", 0) != 0) continue;
        std::istringstream words(line.substr(12));
        std::string place, word;
        words >> place;
        long world = 0, kind = 0, colour = 0;
        while (words >> word) {
            if (word.rfind("world=", 0) == 0) world = std::stol(word.substr(6));
            if (word.rfind("kind=", 0) == 0) kind = std::stol(word.substr(5));
            if (word.rfind("colour=", 0) == 0) colour = std::stol(word.substr(7), nullptr, 0);
        }
        if (world < 9999) continue; // outdoors the time of day lights the place
        SCOPED_TRACE(place);
        ++rooms;
        EXPECT_GE(kind % 5, 3);
        for (int shift : {0, 8, 16}) EXPECT_EQ(((colour >> shift) & 0xFF) / 8 - 16, 0) << "channel at bit " << shift;
    }
    EXPECT_GE(rooms, 3) << "the player's room, the studio and the shops";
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

// The room list of Harbour Flats and the rooms its lines open agree: each listed room
// is a place of its own, whose environment names it as the list does, with the list's
// owner; the player's studio is one of the lines.
TEST(SampleInstall, TheFlatsRoomListNamesTheRoomsItsLinesOpen)
{
    const std::string config = sampledata::TravelServerConfig() + sampledata::SampleRoomServerConfig();
    struct Listed {
        std::string code, name, owner;
    };
    std::vector<Listed> listed;
    std::map<std::string, std::pair<std::string, std::string>> environments; // code: title, owner
    std::istringstream lines(config);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string verb, first, second, code;
        words >> verb >> first;
        std::map<std::string, std::string> options;
        if (verb == "room" && first == "1010100010") words >> second >> code;
        for (std::string word; words >> word;)
            if (const size_t eq = word.find('='); eq != std::string::npos)
                options[word.substr(0, eq)] = word.substr(eq + 1);
        if (verb == "room" && first == "1010100010") listed.push_back({code, options["name"], options["third"]});
        if (verb == "environment") environments[first] = {options["title"], options["owner"]};
    }
    ASSERT_GE(listed.size(), 2u);
    bool studio = false;
    for (const Listed& room : listed) {
        SCOPED_TRACE(room.name);
        studio = studio || room.code == sampledata::kSampleStudioCode;
        const auto it = environments.find(room.code);
        ASSERT_NE(it, environments.end()) << "the room " << room.code << " has no environment of its own";
        EXPECT_EQ(it->second.first, room.name);
        if (!it->second.second.empty()) {
            EXPECT_EQ(it->second.second, room.owner);
        }
        for (const Listed& other : listed) {
            if (&other == &room) continue;
            EXPECT_NE(other.code, room.code) << other.name << " opens the same room";
        }
    }
    EXPECT_TRUE(studio) << "the studio is not on the flats' list";
}

// A taxi to the arcade enters the first shop of its room list: a seller stands there,
// labelled with the shop's name as the list gives it, and the shop has goods to sell.
TEST(SampleInstall, TheShopATaxiToTheArcadeEntersHasANamedSeller)
{
    std::string shop, name;
    std::istringstream rooms(sampledata::TravelServerConfig());
    for (std::string line; std::getline(rooms, line) && shop.empty();) {
        char code[32] = {}, shopName[64] = {};
        if (std::sscanf(line.c_str(), "room 1010100011 1 %31s number=%*s visitors=%*s capacity=%*s name=%63s", code,
                        shopName) == 2) {
            shop = code;
            name = shopName;
        }
    }
    ASSERT_EQ(shop, sampledata::kSampleArcadeFirstShop);
    std::string seller;
    int goods = 0;
    std::istringstream lines(sampledata::ShopServerConfig());
    for (std::string line; std::getline(lines, line);) {
        char place[32] = {}, text[64] = {};
        if (std::sscanf(line.c_str(), "merchant %31s 1 at=%*s text=%63s", place, text) == 2 && place == shop)
            seller = text;
        if (line.rfind("shop " + shop + " ", 0) == 0) ++goods;
    }
    EXPECT_EQ(seller, name) << "no seller naming " << name;
    EXPECT_GT(goods, 0) << name << " sells nothing";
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

// The stand-in counts what it pays for an item sold back from its price line as the
// client counts the price it asks from the item file: every price line of the sample
// states the item file's own price and life (a fish's list price, which its length
// scales).
TEST(SampleInstall, ThePriceLinesStateTheItemFilesPriceAndLife)
{
    const auto root = std::filesystem::temp_directory_path() / ("rhm-sample-prices-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(sampledata::WriteInstallation(root, {"127.0.0.9", 7123}, &error)) << error;
    platform::SetInstallationRoot(root);

    RecordingNotices notices;
    LoadLanguageStrings();
    g_itemNumbering = {};
    FakeItemResources resources;
    std::vector<CYItemObject*> table(kMaxItemTemplates, nullptr);
    LONG count = 0;
    for (const char* file : {"Item\\item_dress.yb", "Item\\item_furniture.yb", "Item\\item.yb"})
        ASSERT_TRUE(ReadItemFile(file, resources, table.data(), count)) << file;
    std::istringstream lines(sampledata::ServerConfig());
    int checked = 0;
    // A shop's list shows the item file's price beside each good and its buy question
    // asks the shop's own: every good of the sample's shops is sold at its file price.
    const auto templateOf = [&](LONG id) -> const CYItemObject* {
        for (LONG i = 0; i < count; ++i)
            if (table[static_cast<size_t>(i)]->id == id) return table[static_cast<size_t>(i)];
        return nullptr;
    };
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string verb, place;
        LONG id = 0, price = 0, life = 0;
        if (line.rfind("shop ", 0) == 0 && words >> verb >> place >> id) {
            const CYItemObject* t = templateOf(id);
            ASSERT_NE(t, nullptr) << line;
            const std::size_t at = line.find(" price=");
            if (at != std::string::npos) {
                EXPECT_EQ(std::stol(line.substr(at + 7)), t->GetTemplateValue())
                    << line << " (" << t->name.c_str() << ")";
            }
            continue;
        }
        if (!(words >> verb >> id >> price >> life) || verb != "price") continue;
        const CYItemObject* t = nullptr;
        for (LONG i = 0; i < count; ++i)
            if (table[static_cast<size_t>(i)]->id == id) t = table[static_cast<size_t>(i)];
        ASSERT_NE(t, nullptr) << line;
        // A fish's value is its list price scaled by the length it is caught at.
        EXPECT_EQ(t->IsKindOf(CLASS_FISH) ? t->price : t->GetTemplateValue(), price)
            << line << " (" << t->name.c_str() << ")";
        EXPECT_EQ(static_cast<LONG>(t->durability), life) << line << " (" << t->name.c_str() << ")";
        ++checked;
    }
    EXPECT_GT(checked, 0);
    FreeItemTemplates(table.data(), count);
    g_itemNumbering = {};

    platform::SetInstallationRoot({});
    std::filesystem::remove_all(root);
}
