#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "estate/WorldMap.h"

namespace {

PortalList MapList()
{
    struct Entry {
        const char* key;
        const char* title;
        const char* name;
    };
    const Entry entries[] = {
        {"w0_z0", "Zone A", "Harbour Zone"},
        {"z0_t0", "Town0", ""},
        {"z0_t1", "T1", "Bay"},
        {"t0_shop", "Shop", ""},
        {"W0_Z1", "Zone B", ""},
        {"z1_t2", "Hill", ""},
        {"z5_t8", "Lonely", ""},
    };
    PortalList list;
    for (const Entry& e : entries) {
        auto portal = std::make_unique<PortalInfo>(0, 0, 0, 0, nullptr, nullptr, nullptr, e.key, e.title, "", "");
        portal->displayName = e.name;
        list.push_back(std::move(portal));
    }
    return list;
}

} // namespace

TEST(WorldMap, TitleNamesTheZoneAndTheTownOfTheWorldCode)
{
    const PortalList list = MapList();
    struct Case {
        int64_t code;
        const char* title;
    };
    const Case cases[] = {
        {1010100001, "Harbour Zone / Town0"},
        {1010200001, "Harbour Zone / Bay"},     // the display name before the title
        {1020300001, "Zone B / Hill"},          // keys compared ignoring case
        {int64_t{3020300001}, "Zone B / Hill"}, // beyond 32 bits
        {1030100001, ""},                       // no such town
        {1060900001, ""},                       // a town whose zone has no entry
        {0, ""},                                // zone digit 0: zone -1
        {12, ""},
        {-1010100001, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WorldMapTitle(list, c.code), c.title) << c.code;
    EXPECT_EQ(WorldMapTitle(PortalList{}, 1010100001), "");
}

TEST(WorldMap, ArrowTurnsAboutTheAvatarsMapPlace)
{
    // At the origin facing angle 0 the tip is at (6, title bar height).
    const MapArrow still = WorldMapArrow(0, 0, 0, 26);
    EXPECT_EQ(still[0][0].x, 6);
    EXPECT_EQ(still[0][0].y, 26);
    EXPECT_EQ(still[0][1].x, -1);
    EXPECT_EQ(still[0][1].y, 30);
    EXPECT_EQ(still[2][7].y, 24); // each outline ends where it began
    // 32 world units are one pixel; the ground axis points up the map.
    const MapArrow moved = WorldMapArrow(320, -640, 0, 26);
    EXPECT_EQ(moved[0][0].x, 16);
    EXPECT_EQ(moved[0][0].y, 46);
    // Facing half a turn mirrors the outline about the tip.
    const MapArrow turned = WorldMapArrow(0, 0, 3.14159265f, 26);
    EXPECT_EQ(turned[0][1].x, 13);
    EXPECT_EQ(turned[0][1].y, 22);
    // A place far off the map stays a number.
    const MapArrow far = WorldMapArrow(std::numeric_limits<float>::max(), std::nanf(""), 0, 26);
    EXPECT_EQ(far[0][0].x, 1000000000);
    EXPECT_EQ(far[0][0].y, 0);
}
