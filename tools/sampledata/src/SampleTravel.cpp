#include "SampleTravel.h"

#include "InterfaceArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SampleActingFurniture.h"
#include "SampleRoom.h"
#include "SampleTextures.h"
#include "SampleWorldFiles.h"

namespace sampledata {

namespace {

// Pictures are drawn as flat panels with a one-pixel rim, a few stripes where the
// picture stands for a map, and a darker copy for the pressed state of a button.
RgbImage Panel(int width, int height, std::uint32_t fill, std::uint32_t rim)
{
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const std::uint32_t c = edge ? rim : fill;
            std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<std::uint8_t>(c >> 16);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
        }
    return image;
}

std::uint32_t TravelDarker(std::uint32_t c) { return (c >> 1) & 0x7f7f7f; }

// The places' buttons on a town's map, one look per kind, as the legend names them.
constexpr std::uint32_t kHereColour = 0xe04030;
constexpr std::uint32_t kSquareColour = 0xf8f0d0;
constexpr std::uint32_t kShopsColour = 0x7fa8e0;
constexpr std::uint32_t kRoomsColour = 0xd0a070;
constexpr std::uint32_t kParkColour = 0x4fa84a;
constexpr std::uint32_t kClosedColour = 0x9a9a9a;

constexpr std::uint32_t kTravelKey = 0xFF00FF; // the renderer's see-through colour
// The land of the maps, by the zone or town number: meadow, hills, lake.
constexpr std::uint32_t kZoneLand[] = {0x9ccf8a, 0xc8b88a, 0x8ab8cf};

} // namespace

TravelMapPoint TownMapPoint(float x, float y)
{
    return {13 + static_cast<int>(std::lround(x / 32)), 24 + static_cast<int>(std::lround(-y / 32))};
}

RgbImage TravelLegendMark()
{
    // The box draws the mark at (295, 129) and the legend's lines at x 333 from y 137,
    // 159, 182, 205, 226 and 248: one chip a line, in the colour of what it names.
    constexpr int kLineTops[6] = {137, 159, 182, 205, 226, 248};
    constexpr std::uint32_t kChips[6] = {kHereColour,  kSquareColour, kShopsColour,
                                         kRoomsColour, kParkColour,   kClosedColour};
    RgbImage mark = Panel(28, 134, kTravelKey, kTravelKey);
    for (int i = 0; i < 6; ++i) {
        const int top = kLineTops[i] - 129 + 1;
        const RgbImage chip = Panel(24, 12, kChips[i], TravelDarker(kChips[i]));
        for (int y = 0; y < chip.height; ++y)
            for (int x = 0; x < chip.width; ++x)
                for (int c = 0; c < 3; ++c)
                    mark.pixels[(static_cast<size_t>(top + y) * mark.width + 2 + x) * 3 + c] =
                        chip.pixels[(static_cast<size_t>(y) * chip.width + x) * 3 + c];
    }
    return mark;
}

namespace {

// A button of the portal list: the page it stands on, its name and its box.
struct MapButton {
    std::string page, name;
    int x = 0, y = 0, w = 0, h = 0;
    bool hidden = false, picture = false; // not shown; the page's own map picture
};

// The portal list's lines, read as far as a map needs them: key, title, description,
// place and size, then the optional words (a "name" overrides the title).
std::vector<MapButton> MapButtons(const std::string& list)
{
    std::vector<MapButton> out;
    std::size_t at = 0;
    while (at < list.size()) {
        std::size_t end = list.find('\n', at);
        if (end == std::string::npos) end = list.size();
        const std::string line = list.substr(at, end - at);
        at = end + 1;
        std::vector<std::string> words;
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == ' ') {
                ++i;
            } else if (line[i] == '"') {
                const std::size_t close = line.find('"', i + 1);
                words.push_back(line.substr(i + 1, close - i - 1));
                i = close == std::string::npos ? line.size() : close + 1;
            } else {
                const std::size_t space = line.find(' ', i);
                words.push_back(line.substr(i, space - i));
                i = space == std::string::npos ? line.size() : space;
            }
        }
        if (words.size() < 8 || words[0].rfind("//", 0) == 0 || words[1] != "[") continue;
        MapButton b;
        b.page = words[0].substr(0, words[0].find('_'));
        b.name = words[2];
        b.x = std::stoi(words[4]), b.y = std::stoi(words[5]), b.w = std::stoi(words[6]), b.h = std::stoi(words[7]);
        for (std::size_t i = 8; i + 1 < words.size(); ++i) {
            if (words[i] == "name") b.name = words[i + 1];
            if (words[i] == "show" && words[i + 1] == "hide") b.hidden = true;
        }
        b.picture = line.find("movebox_roommap") != std::string::npos;
        if (b.w == 0 || b.h == 0) {
            const bool house =
                line.find("movebox_house") != std::string::npos || line.find("movebox_shop") != std::string::npos;
            b.w = b.w ? b.w : house ? 28 : 24;
            b.h = b.h ? b.h : house ? 28 : 24;
        }
        out.push_back(b);
    }
    return out;
}

// Writes the names of a page's buttons under them on its map, which the box draws at
// (left, top): a player reads where a place is before choosing it. A hidden button has
// no name there, since nothing there can be clicked.
void LabelMap(RgbImage& map, const std::string& page, int left, int top)
{
    for (const MapButton& b : MapButtons(TravelPortalListText())) {
        if (b.page != page || b.hidden || b.picture) continue;
        const int width = std::min(TextWidth(b.name, 11, true) + 6, map.width);
        const int cx = std::clamp(b.x - left + b.w / 2, width / 2, map.width - width / 2);
        const int y = std::min(b.y - top + b.h + 2, map.height - 14);
        // A pale plate under the name keeps it readable on the roads and the sea.
        for (int py = y; py < y + 13; ++py)
            for (int px = cx - width / 2; px < cx + width / 2; ++px) {
                std::uint8_t* p = &map.pixels[(static_cast<size_t>(py) * map.width + px) * 3];
                p[0] = static_cast<std::uint8_t>((p[0] + 2 * 0xf8) / 3);
                p[1] = static_cast<std::uint8_t>((p[1] + 2 * 0xf4) / 3);
                p[2] = static_cast<std::uint8_t>((p[2] + 2 * 0xe8) / 3);
            }
        DrawCentredText(map, b.name, cx, y + 6, width - 4, 11, true, 0x1e2a44);
    }
}

// A map: land with roads every `step` pixels and a coast along the bottom.
RgbImage MapPicture(int width, int height, std::uint32_t land, int step)
{
    RgbImage image = Panel(width, height, land, 0x30488f);
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x) {
            std::uint32_t c = land;
            if (x % step == 0 || y % step == 0) c = 0xd8c8a0; // roads
            if (y > height - height / 5) c = 0x4a7fc0;        // sea
            std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<std::uint8_t>(c >> 16);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
        }
    return image;
}

struct TravelPicture {
    std::string name;
    int width, height;
    std::uint32_t fill;
    bool pressed; // a darker "<name>_" as well
};

std::vector<TravelPicture> Pictures()
{
    std::vector<TravelPicture> out = {
        {"estatebox_textleft", 7, 80, 0x7f8aa6, false},
        {"estatebox_texttop", 414, 5, 0x7f8aa6, false},
        {"estatebox_textright", 7, 80, 0x7f8aa6, false},
        {"estatebox_textbottom", 414, 5, 0x7f8aa6, false},
        {"movebox_top", 161, 3, 0x30488f, false},
        {"movebox_right", 4, 260, 0x30488f, false},
        {"movebox_bottom", 260, 3, 0x30488f, false},
        {"enterbox_btn11", 83, 23, 0x5e92b9, true},
        {"enterbox_btn12", 87, 23, 0x5e92b9, true},
        {"enterbox_btn13", 77, 23, 0x5e92b9, true},
        {"estatebox_btn13", 57, 23, 0x8a6e5e, true},
        {"movebox_btn14", 73, 23, 0x5e92b9, true},
        {"enterbox_btn22", 77, 23, 0x5e92b9, true},
        {"enterbox_btn41", 71, 18, 0x5e92b9, true},
        {"enterbox_btn42", 73, 18, 0x5e92b9, true},
        {"estatebox_btn22", 77, 23, 0x5e92b9, true},
        {"enterbox_tablehead", 360, 20, 0x0f185f, false},
        {"enterbox_tarvo", 160, 40, 0x0f185f, false},
        {"enterbox_unlocked", 18, 18, 0x60c060, false},
        {"enterbox_locked", 18, 18, 0xc06060, false},
        {"enterbox_friend", 18, 18, 0xe0a040, false},
        // The map's own buttons: zones on the world page, towns, places and buildings.
        {"movebox_town", 48, 24, 0xf0e0b0, true},
        {"movebox_town_off", 48, 24, 0xa0a0a0, false},
        {"movebox_town_full", 48, 24, 0xe07060, false},
        {"movebox_place", 24, 24, kSquareColour, true},
        {"movebox_house", 28, 28, kRoomsColour, true},
        {"movebox_shop", 28, 28, kShopsColour, true},
        {"movebox_park", 24, 24, kParkColour, true},
        {"movebox_closed", 24, 24, kClosedColour, false},
        {"movebox_here", 24, 24, kHereColour, false},
    };
    for (const char* kind : {"list", "list2", "list3"}) {
        out.push_back({std::string("enterbox_") + kind + "left", 4, 250, 0x30488f, false});
        out.push_back({std::string("enterbox_") + kind + "top", 417, 5, 0x30488f, false});
        out.push_back({std::string("enterbox_") + kind + "right", 4, 250, 0x30488f, false});
        out.push_back({std::string("enterbox_") + kind + "bottom", 417, 4, 0x30488f, false});
    }
    for (int i = 0; i < 37; ++i)
        out.push_back({"shoptitle_img" + std::to_string(i), 90, 40,
                       0x406080u + static_cast<std::uint32_t>(i) * 0x030507u, false});
    return out;
}

// A town page's red mark of where the user is: the box opens a town's page from the
// bus stop of its world, so the mark stands where that stop stands on the town's map,
// below the place it serves. It cannot be pressed, and its name says what stands there.
std::string TownHere(int town, const float (&stop)[2], const std::string& name)
{
    const TravelMapPoint at = TownMapPoint(stop[0], stop[1]);
    char line[200];
    std::snprintf(line, sizeof line,
                  "t%d_here [ \"You are here\" \"The bus stops here.\" %d %d 24 24 movebox_here.gif NULL "
                  "movebox_here.gif \"\" button disable name \"%s\" ]\n",
                  town, at.x - 12, at.y - 10, name.c_str());
    return line;
}

// The world, zone and town pages' buttons.
std::string WorldPages()
{
    return ""
           // The world page: one button per zone.
           "w0_z0 [ \"Green Zone\" \"Meadows and a harbour.\" 40 60 120 90 movebox_zone0.gif movebox_zone0_.gif NULL "
           "\"\" ]\n"
           "w0_z1 [ \"Hill Zone\" \"Hills and an old mill.\" 170 60 120 90 movebox_zone1.gif movebox_zone1_.gif NULL "
           "\"\" ]\n"
           "w0_z2 [ \"Lake Zone\" \"A quiet lake.\" 300 60 120 90 movebox_zone2.gif movebox_zone2_.gif NULL \"\" name "
           "\"Lakeside\" ]\n"
           // The zone pages: one button per town; the fifth code character names the
           // town in the crowding list.
           "z0_t0 [ \"Harbour Town\" \"A town by the sea.\" 60 80 48 24 movebox_town.gif movebox_town_.gif "
           "movebox_town_off.gif \"1010100000\" image movebox_town_full.gif ]\n"
           "z0_t1 [ \"Market Town\" \"Stalls and a fair.\" 150 160 48 24 movebox_town.gif movebox_town_.gif "
           "movebox_town_off.gif \"1010200000\" image movebox_town_full.gif ]\n"
           "z1_t2 [ \"Hill Top\" \"A view over the zone.\" 80 60 48 24 movebox_town.gif movebox_town_.gif "
           "movebox_town_off.gif \"1020300000\" image NULL ]\n"
           "z1_t3 [ \"Old Mill\" \"Closed this season.\" 160 140 48 24 movebox_town.gif movebox_town_.gif "
           "movebox_town_off.gif \"1020400000\" button disable ]\n"
           "z2_t4 [ \"Lake Shore\" \"Boats and a beach.\" 120 120 48 24 movebox_town.gif movebox_town_.gif "
           "movebox_town_off.gif \"1030500000\" ]\n"
           "z2_t5 [ \"Island\" \"Not on the map yet.\" 200 200 48 24 movebox_town.gif movebox_town_.gif NULL "
           "\"1030600000\" show hide ]\n"
           // Harbour Town: outdoor places, a building of each type band, a closed place
           // and a place without moves.
           "t0_square [ \"Town Square\" \"Where everybody meets.\" 131 104 24 24 movebox_place.gif movebox_place_.gif "
           "NULL \"1010100001\" pos 4096 -3750 80 270 ]\n"
           "t0_pier [ \"Pier\" \"Fishing off the pier.\" 60 230 24 24 movebox_park.gif movebox_park_.gif NULL "
           "\"1010100002\" pos 2988 -5340 71 215 ]\n"
           "t0_flats [ \"Harbour Flats\" \"Private rooms by the water.\" 200 80 0 0 movebox_house.gif "
           "movebox_house_.gif NULL \"1010100010\" type 10000 ]\n"
           "t0_arcade [ \"Arcade\" \"Shops under one roof.\" 200 140 0 0 movebox_shop.gif movebox_shop_.gif NULL "
           "\"1010100011\" type 20000 ]\n"
           "t0_tower [ \"Sea Tower\" \"Rooms on the upper floor.\" 100 60 0 0 movebox_house.gif movebox_house_.gif "
           "NULL \"1010100012\" type 40000 ]\n"
           "t0_hall [ \"Guild Hall\" \"Halls to rent.\" 40 150 0 0 movebox_house.gif movebox_house_.gif NULL "
           "\"1010100013\" type 40001 ]\n"
           "t0_lighthouse [ \"Lighthouse\" \"Closed for repairs.\" 230 200 24 24 movebox_closed.gif NULL NULL "
           "\"1010100020\" pos -2 -2 -2 0 ]\n"
           "t0_dock [ \"Dock\" \"Ships only.\" 160 230 24 24 movebox_closed.gif NULL NULL \"1010100021\" pos 10 10 0 0 "
           "move disable ]\n"
           "t1_fair [ \"Fairground\" \"Rides and stalls.\" 100 100 0 0 movebox_park.gif movebox_park_.gif NULL "
           "\"1010200001\" pos 5 5 0 0 ]\n"
           "t1_stalls [ \"Stalls\" \"A row of shops.\" 180 120 0 0 movebox_shop.gif movebox_shop_.gif NULL "
           "\"1010200010\" type 39999 ]\n"
           "t2_top [ \"Summit\" \"The highest point.\" 120 80 0 0 movebox_park.gif movebox_park_.gif NULL "
           "\"1020300001\" pos 0 50 0 180 ]\n"
           "t3_mill [ \"Mill Yard\" \"Quiet now.\" 120 120 0 0 movebox_closed.gif NULL NULL \"1020400001\" pos 0 0 0 0 "
           "button disable ]\n"
           "t4_beach [ \"Beach\" \"Sand and boats.\" 140 200 0 0 movebox_park.gif movebox_park_.gif NULL "
           "\"1030500001\" pos -20 30 0 270 ]\n";
}

// The map's own pages: three zones, five towns, their places and buildings, and the
// mark of where the user is on the town with a bus stop.
std::string MapPagesText()
{
    return "// sample travel map: three zones, five towns\n" + WorldPages() +
           TownHere(0, kTownSquareBusStop, "Bus stop");
}

// The page a room's door or bus stop opens is named by the room's world (t10001, ...):
// the box has town maps only for the towns, so such a page shows its map as its first
// button, a picture that cannot be pressed, with a red mark where the room is and the
// stops of the town the bus goes to.
std::string RoomStopPage(int world, const std::string& name, const std::string& about, int hereX, int hereY)
{
    const std::string here = std::to_string(hereX) + " " + std::to_string(hereY);
    const std::string page = "t" + std::to_string(world), map = "movebox_roommap" + std::to_string(world) + ".gif";
    return "z0_" + page + " [ \"" + name + "\" \"" + about + "\" " + here +
           " 48 24 movebox_town.gif movebox_town_.gif NULL " + "\"1010110000\" show hide ]\n" + page + "_map [ \"" +
           name + "\" \"" + about + "\" 13 24 256 256 " + map + " NULL " + map + " \"\" button disable ]\n" + page +
           "_here [ \"You are here\" \"" + about + "\" " + here +
           " 24 24 movebox_here.gif NULL movebox_here.gif \"\" " + "button disable name \"" + name + "\" ]\n" + page +
           "_square [ \"Town Square\" \"Out to where everybody meets.\" 131 104 24 24 movebox_place.gif "
           "movebox_place_.gif NULL \"1010100001\" pos 4096 -3750 80 270 ]\n" +
           page +
           "_pier [ \"Pier\" \"Fishing off the pier.\" 60 230 24 24 movebox_park.gif movebox_park_.gif NULL "
           "\"1010100002\" pos 2988 -5340 71 215 ]\n";
}

} // namespace

std::string TravelPortalListText()
{
    // The rooms of Harbour Flats (world 10001), the studio (world 10002) and the
    // arcade's shops: their door and bus stop open the room's own page, in the harbour's
    // zone but not on its map, with the way back out to the town.
    return MapPagesText() +
           RoomStopPage(10001, "Harbour Flats", "The flats by the water. The bus stops at the door.", 200, 80) +
           RoomStopPage(10002, "Studio", "The studio in the flats. The bus stops at the door.", 200, 80) +
           RoomStopPage(kSampleShopWorld, "Arcade", "Shops under one roof. The bus stops at the door.", 200, 140);
}

namespace {

// Each shop of the arcade has its counter, its sign and a lamp (the room's middle is
// (256, -256), its door on the south wall). The counter and the sign are the seller's
// ("-NPC-"): a double click on the sign opens the shop's window.
std::string ShopFurniture()
{
    std::string out;
    for (const char* shop : {"1010120001", "1010120002", "1010120003", "1010220001"}) {
        char lines[300];
        std::snprintf(lines, sizeof lines,
                      "furniture %s 0x%X at=256,-120,0 az=3.1416 owner=-NPC-\nfurniture %s 0x%X at=60,-330,0 az=3.1416 "
                      "owner=-NPC-\nfurniture %s 0x%X at=360,-130,0 type2=1\n",
                      shop, kSampleShopCounterTemplate, shop, kSampleMenuSignTemplate, shop, kSampleLampTemplate);
        out += lines;
        // The hair shop's styling chair, right double-clicked, seats the customer and
        // opens the hair shop's window.
        if (std::string(shop) == kSampleArcadeHairShop) {
            std::snprintf(lines, sizeof lines, "furniture %s 0x%X at=430,-330,0 az=3.1416 owner=-NPC-\n", shop,
                          kSampleStylingChairTemplate);
            out += lines;
        }
    }
    return out;
}

} // namespace

std::string TravelServerConfig()
{
    return "# the sample travel map's places, rooms and crowding\n"
           // Outdoor places (the lighthouse is closed and not held).
           "place 1010100001\nplace 1010100002\nplace 1010100021\nplace 1010200001\nplace 1020300001\n"
           "place 1020400001\nplace 1030500001\n"
           // Harbour Flats: private rooms on the ground floor; the player owns the first.
           "room 1010100010 1 1010110001 number=101 lock=1 visitors=2 capacity=10 name=Sea_view third=player about=A_room_with_a_view\n"
           "room 1010100010 2 1010110002 number=102 lock=2 visitors=0 capacity=6 name=Quiet_corner third=anna about=Knock_first password=open\n"
           "room 1010100010 3 1010110003 number=103 lock=3 visitors=5 capacity=5 name=Club third=ben about=Friends_only\n"
           "room 1010100010 4 " +
           std::string(kSampleStudioCode) +
           " number=104 lock=1 visitors=0 capacity=8 name=Studio third=player about=One_of_every_kind\n"
           "place 1010110001\nplace 1010110002\nplace 1010110003\nplace " +
           std::string(kSampleStudioCode) +
           "\n"
           "room-owner player 1010110001\n"
           // The arcade's shops and the fair's stalls.
           "room 1010100011 1 1010120001 number=1 visitors=3 capacity=20 name=Harbour_Bakery about=Fresh_bread\n"
           "room 1010100011 2 1010120002 number=2 visitors=0 capacity=20 name=Corner_Cafe about=Coffee_and_tea\n"
           "room 1010100011 3 1010120003 number=3 visitors=1 capacity=20 name=Odds_and_ends about=A_bit_of_everything\n"
           "room 1010200010 1 1010220001 number=1 visitors=4 capacity=30 name=Fair_Market about=Stalls\n"
           "place 1010120001\nplace 1010120002\nplace 1010120003\nplace 1010220001\n"
           // Each room and shop is a lit room of its own name: the shops the arcade's
           // rooms, whose door opens the arcade's page; the pier is on Harbour Town's
           // ground (world 0), at the lake.
           "environment 1010100002 world=0 title=Pier\n"
           // Each room of the flats is the room its line of the list names, its owner's.
           "environment 1010110002 world=10001 title=Quiet_corner owner=anna" +
           std::string(kSampleRoomLight) +
           "\n"
           "environment 1010110003 world=10001 title=Club" +
           std::string(kSampleRoomLight) +
           "\n"
           "environment 1010120001 world=10003 title=Harbour_Bakery" +
           std::string(kSampleRoomLight) +
           "\n"
           "environment 1010120002 world=10003 title=Corner_Cafe" +
           std::string(kSampleRoomLight) +
           "\n"
           "environment 1010120003 world=10003 title=Odds_and_ends" +
           std::string(kSampleRoomLight) +
           "\n"
           "environment 1010220001 world=10003 title=Fair_Market" +
           std::string(kSampleRoomLight) +
           "\n"
           "environment 1010130001 world=10001 title=Top_floor" +
           std::string(kSampleRoomLight) +
           "\n"
           // The tower's upper floor; the guild hall has no rooms yet.
           "room 1010100012 1 1010130001 number=201 lock=1 visitors=1 capacity=8 name=Top_floor second=Upper_rooms about=Stairs_up\n"
           "place 1010130001\n"
           // How full the towns are, per zone: Market Town is crowded.
           "crowding 1 1 20 100\ncrowding 1 2 97 100\ncrowding 2 3 3 10\ncrowding 2 4 0 0\ncrowding 3 5 1 40\n" +
           ShopFurniture();
}

std::string TravelPortalList()
{
    std::string stored = TravelPortalListText();
    for (char& c : stored) c = static_cast<char>(~static_cast<unsigned char>(c));
    return stored;
}

RgbImage TravelMapPicture(const std::string& page)
{
    // The zone maps are drawn at (10, 20), the town maps at (13, 24).
    // A room's page (t10001, ...) shows the town it stands in, Harbour Town.
    const int given = page.size() > 1 ? std::atoi(page.c_str() + 1) : 0;
    const int number = given >= 10000 ? 0 : given;
    const bool zone = !page.empty() && page[0] == 'z';
    RgbImage map = zone ? MapPicture(256, 248, kZoneLand[number % 3], 40 + 4 * number)
                        : MapPicture(256, 256, kZoneLand[number % 3], 24 + 6 * number);
    LabelMap(map, page, zone ? 10 : 13, zone ? 20 : 24);
    return map;
}

bool WriteTravelSkins(const std::filesystem::path& folder, std::string* error)
{
    for (const TravelPicture& p : Pictures()) {
        if (!WriteTexture(folder, "Interface/" + p.name + ".gif",
                          Panel(p.width, p.height, p.fill, TravelDarker(p.fill)), error))
            return false;
        if (p.pressed && !WriteTexture(folder, "Interface/" + p.name + "_.gif",
                                       Panel(p.width, p.height, TravelDarker(p.fill), p.fill), error))
            return false;
    }
    // The world page's zone buttons: a view of each zone under its name.
    const struct {
        const char* name;
        std::uint32_t sky;
    } kZones[] = {{"Green Zone", 0x7FB8F0}, {"Hill Zone", 0xA8C8E8}, {"Lake Zone", 0x6FA8E0}};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Interface/movebox_zone" + std::to_string(i);
        RgbImage view = TownView(120, 90, kZones[i].sky, kZones[i].name);
        if (!WriteTexture(folder, name + ".gif", view, error)) return false;
        for (std::size_t b = 0; b < view.pixels.size(); ++b)
            view.pixels[b] = static_cast<std::uint8_t>(view.pixels[b] * 3 / 4);
        if (!WriteTexture(folder, name + "_.gif", view, error)) return false;
    }
    if (!WriteTexture(folder, "Interface/movebox_mark.gif", TravelLegendMark(), error)) return false;
    // The emblem left of the title line (under Zoom out on the zone and town pages) is
    // see-through: a plate there would look like a button that does nothing.
    const RgbImage emblem = Panel(72, 22, kTravelKey, kTravelKey);
    if (!WriteTexture(folder, "Interface/estatebox_tarvo.gif", emblem, error)) return false;
    for (int i = 0; i < 9; ++i)
        if (!WriteTexture(folder, "Interface/movebox_zonemap" + std::to_string(i) + ".gif",
                          TravelMapPicture("z" + std::to_string(i)), error))
            return false;
    for (int i = 0; i < 5; ++i)
        if (!WriteTexture(folder, "Interface/movebox_townmap" + std::to_string(i) + ".gif",
                          TravelMapPicture("t" + std::to_string(i)), error))
            return false;
    for (const int world : {10001, 10002, kSampleShopWorld})
        if (!WriteTexture(folder, "Interface/movebox_roommap" + std::to_string(world) + ".gif",
                          TravelMapPicture("t" + std::to_string(world)), error))
            return false;
    // The world map window's town maps, one per town, under its 26-pixel title bar.
    for (int i = 0; i < 5; ++i)
        if (!WriteTexture(folder, "Interface/tarvomap" + std::to_string(i) + ".gif",
                          MapPicture(266, 263, kZoneLand[i % 3], 30 + 5 * i), error))
            return false;
    return true;
}

} // namespace sampledata
