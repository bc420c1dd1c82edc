// What a player reads and recognises in the sample: the items a player holds carry
// names, not the writer's keys; their icons are pictures of the thing; the travel
// map's legend has a chip for each of its lines and the maps name their places.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "InterfaceArt.h"
#include "SampleItemNames.h"
#include "SampleItems.h"
#include "SampleMainWindow.h"
#include "SampleTextures.h"
#include "SampleTravel.h"
#include "TempInstall.h"

namespace {

using sampledata::RgbImage;

std::uint32_t At(const RgbImage& image, int x, int y)
{
    const std::uint8_t* p = &image.pixels.at((static_cast<std::size_t>(y) * image.width + x) * 3);
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

constexpr std::uint32_t kKey = 0xFF00FF;

std::set<std::uint32_t> Colours(const RgbImage& image)
{
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) colours.insert(At(image, x, y));
    return colours;
}

// A button of the label table as the sample writes it: a plain face of its size, dressed.
RgbImage Dressed(const std::string& name, int width, int height)
{
    RgbImage image = sampledata::Filled(width, height, 0x808080);
    sampledata::DressInterfacePicture(name, image);
    return image;
}

// Kinds a player holds, sees in a shop or gives: dress and its sets, furniture,
// presents, flowers, food, fish, rods, bait, skin creams and tarot cards.
bool Held(int kind)
{
    static const std::set<int> kinds = {6,  7,  92, 12, 13, 14, 15, 16, 18, 19, 21, 23, 24, 25, 29,
                                        30, 31, 32, 33, 34, 36, 38, 43, 44, 45, 83, 84, 85, 86};
    return kinds.count(kind) > 0;
}

} // namespace

TEST(SampleReadable, HeldItemsCarryNamesNotKeys)
{
    int named = 0;
    std::set<std::string> names; // a name finds its template, so each is one thing's
    for (const sampledata::SampleItem& item : sampledata::SampleItems()) {
        // The default dress and the spare records are never listed.
        if (!Held(item.kind) || item.key.rfind("m_nude", 0) == 0 || item.key.rfind("f_nude", 0) == 0 ||
            item.key.rfind("spare", 0) == 0)
            continue;
        SCOPED_TRACE(item.key);
        EXPECT_NE(item.name, item.key);
        EXPECT_EQ(item.name.find('_'), std::string::npos) << item.name;
        EXPECT_TRUE(names.insert(item.name).second) << item.name << " names two templates";
        ++named;
    }
    EXPECT_GT(named, 50);
    EXPECT_EQ(sampledata::SampleItemName("f_gloves"), "White gloves");
    EXPECT_EQ(sampledata::SampleItemName("flower0"), "Rose");
    // Scenery keeps its key: the world files name it so.
    EXPECT_EQ(sampledata::SampleItemName("street_lamp"), "street_lamp");
}

// An icon is the thing on a pale tile: the tile's colour in the corners, the item's
// own colour in its middle, and two different things look different.
TEST(SampleReadable, ItemIconsShowTheThing)
{
    const RgbImage gloves = sampledata::SampleItemIcon("f_gloves", 32);
    const RgbImage cap = sampledata::SampleItemIcon("f_cap", 32);
    const RgbImage apple = sampledata::SampleItemIcon("apple", 32);
    for (const RgbImage* icon : {&gloves, &cap, &apple}) {
        ASSERT_EQ(icon->width, 32);
        EXPECT_EQ(At(*icon, 3, 3), 0xF1EEE4u);
    }
    EXPECT_EQ(At(apple, 16, 20), 0xD03030u) << "the apple is red";
    EXPECT_NE(gloves.pixels, cap.pixels);
    // A flower's frames and a rod's pictures are its own.
    EXPECT_EQ(sampledata::SampleItemIcon("flower0_2", 32).pixels, sampledata::SampleItemIcon("flower0_1", 32).pixels);
    EXPECT_NE(sampledata::SampleItemIcon("flower0_1", 32).pixels, sampledata::SampleItemIcon("flower1_1", 32).pixels);
}

// Six chips, one beside each of the lines the box writes right of the mark (their tops
// at 137, 159, 182, 205, 226 and 248, the mark at 129), each its own colour, and the
// key colour between them so that the legend's rows show through.
TEST(SampleReadable, TheLegendMarkHasAChipForEachLine)
{
    const RgbImage mark = sampledata::TravelLegendMark();
    ASSERT_EQ(mark.width, 28);
    std::set<std::uint32_t> colours;
    for (int top : {137, 159, 182, 205, 226, 248}) {
        const int y = top - 129 + 7; // the middle of a line of text
        ASSERT_LT(y, mark.height);
        EXPECT_NE(At(mark, 14, y), kKey) << "no chip beside the line at " << top;
        colours.insert(At(mark, 14, y));
        EXPECT_EQ(At(mark, 14, top - 129 - 4), kKey) << "above the line at " << top;
    }
    EXPECT_EQ(colours.size(), 6u);
    EXPECT_EQ(At(mark, 0, 0), kKey);
}

// Harbour Town's map names its places under their buttons (Town Square's at 131, 104,
// 24 pixels a side, on the map drawn from 13, 24): dark letters there, none on the
// open map far from any place.
TEST(SampleReadable, TheTownMapNamesItsPlaces)
{
    const RgbImage map = sampledata::TravelMapPicture("t0");
    ASSERT_EQ(map.width, 256);
    const auto letters = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t c = At(map, x, y);
                n += ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 ? 1 : 0;
            }
        return n;
    };
    const int x = 131 - 13 + 12, y = 104 - 24 + 24;
    EXPECT_GT(letters(x - 30, y + 2, x + 30, y + 14), 20) << "Town Square's name";
    EXPECT_EQ(letters(20, 2, 60, 20), 0);
}

// The interior box lists a furniture's parts by the names its record gives them: a
// word, never the writer's running key ("element0").
TEST(SampleReadable, FurniturePartsHaveNames)
{
    TempInstall install;
    std::string error;
    ASSERT_TRUE(sampledata::WriteItemSample(install.Root(), &error)) << error;
    const std::regex key("element[0-9]");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(install.Root())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_FALSE(std::regex_search(bytes, key)) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

// A player tells the chat modes, the chat icons and the small buttons apart by their
// pictures: the whisper and party modes differ, no two icons of the picker are alike,
// and the fix toggle (fixed and loose), the options box's tick and the fishing box's random mode carry a
// picture, not a bare face.
TEST(SampleReadable, ModesIconsAndSmallButtonsShowTheirOwnPictures)
{
    EXPECT_NE(Dressed("chat_whisper", 23, 18).pixels, Dressed("chat_loud_whisper", 23, 18).pixels);
    EXPECT_NE(Dressed("chat_whisper_pr", 23, 18).pixels, Dressed("chat_loud_whisper_pr", 23, 18).pixels);
    std::set<sampledata::ImageBytes> icons;
    int count = 0;
    for (const sampledata::MainWindowPicture& p : sampledata::MainWindowPictures())
        if (p.name.rfind("chat_", 0) == 0 && p.name.find("_tag") != std::string::npos && p.name != "chat_swear_tag") {
            ++count;
            EXPECT_TRUE(icons.insert(sampledata::MainWindowPictureImage(p).pixels).second) << p.name << " repeats";
        }
    EXPECT_EQ(count, 126);
    for (const auto& [name, w, h] :
         {std::tuple{"menu_fix", 16, 17}, std::tuple{"menu_float", 16, 17}, std::tuple{"optionbox_check", 16, 16}}) {
        SCOPED_TRACE(name);
        EXPECT_GE(Colours(Dressed(name, w, h)).size(), 5u) << "a bare face";
    }
    // The toggle's two states: the bar pinned in place, or loose.
    EXPECT_NE(Dressed("menu_fix", 16, 17).pixels, Dressed("menu_float", 16, 17).pixels);
}

// Wood shows boards and grain, stone its stones and mortar, cloth its weave, glass its
// panes and lying snow its drifts: many shades, not the two of a checker.
TEST(SampleReadable, MaterialsShowMoreThanACheckersTwoShades)
{
    const struct {
        const char* what;
        RgbImage image;
    } materials[] = {
        {"wood", sampledata::WoodGrain(64, 0x9A6233)},
        {"stone", sampledata::StoneWall(64, 0x9C968C, 0x5A5650)},
        {"cloth", sampledata::ClothWeave(32, 0x3050A0)},
        {"glass", sampledata::WindowPanes(16, 0xE8B040, 0x5A4030)},
        {"snow", sampledata::SnowCover(32)},
    };
    for (const auto& m : materials) EXPECT_GE(Colours(m.image).size(), 4u) << m.what;
}

// A falling flake is a six-armed star on the key colour, not a square: the picture's
// corners and the gaps between the arms show what is behind it, the arms and the heart
// are snow, white at the heart.
TEST(SampleReadable, SnowFlakesAreStarsOnTheKeyColour)
{
    const RgbImage flake = sampledata::SnowFlake(32);
    const double c = 15.5, r = 11, outer = 13; // on the arms; out past the inner twigs
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31}, std::pair{31, 31}})
        EXPECT_EQ(At(flake, x, y), kKey) << x << ", " << y;
    EXPECT_EQ(At(flake, 16, 16), 0xFFFFFFu);
    constexpr double kSixth = 3.14159265 / 3;
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const double arm = 3.14159265 / 2 + k * kSixth, gap = arm + kSixth / 2;
        const std::uint32_t onArm = At(flake, static_cast<int>(std::lround(c + r * std::cos(arm))),
                                       static_cast<int>(std::lround(c - r * std::sin(arm))));
        EXPECT_NE(onArm, kKey);
        EXPECT_GE(onArm & 0xFF, 0xC0u) << "snow is white or icy blue";
        EXPECT_EQ(At(flake, static_cast<int>(std::lround(c + outer * std::cos(gap))),
                     static_cast<int>(std::lround(c - outer * std::sin(gap)))),
                  kKey);
    }
}
