/*
 * Draws the sample pictures of the official board, the tips and the hand phone, and supplies the
 * strings and tip texts that go with them. HandPhonePictures builds the whole list in memory; the
 * name list and the writer both call it, so the names reported and the pictures written come from
 * one place. The tip table likewise feeds both the drawn pages and BeginnerTipPageTexts, which
 * walk it with the same page counts. Apart from constant tables nothing is kept between calls, so
 * the functions can be called in any order.
 */
#include "HandPhoneSample.h"

#include "InterfaceArt.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "SampleTextures.h"

namespace sampledata {

// Entries are grouped by use and not sorted by id (239, 678, 1069, then 630), so the span must not
// be searched as an ordered list. Texts that begin with a space, such as 967, hold no placeholder:
// the space parts them from whatever is put in front. In 1071 the string comes before the number,
// and that order has to stay.
std::span<const SampleString> HandPhoneSampleStrings()
{
    static const SampleString kStrings[] = {
        {239, "Official board"},
        {678, "Tips"},
        {1069, "Tips for new residents"},
        // The level-up tip's first text: the nickname and the level.
        {1071, "%s has reached level %d!"},
        {630, "Previous"},
        {631, "Next"},
        // The default friend group: the stand-in server names its group the same.
        {963, "Friends"},
        {964, "That avatar is already your friend."},
        {967, " asks to be your friend."},
        {968, " is now your friend."},
        {969, " turned down your request."},
        // The hand phone.
        {258, "Your message has been left."},
        {262, "Friends"},
        {263, "Messages"},
        {264, "Options"},
        {284, "%s has logged on."},
        {951, "Talking with %s"},
        {954, "Your friend cannot take the call. Leave a message?"},
        {955, "The line is busy."},
        {956, "Your friend did not take the call."},
        {957, "Your friend is not on line."},
        {965, "Refuse calls: on"},
        {966, "Hand phone"},
        {970, " is calling you. Answer?"},
        {971, "The call has ended."},
        {972, "New group"},
        {973, "Rename group"},
        {974, "Delete group"},
        {975, "Delete friend"},
        {976, "Delete all"},
        {977, "Delete all"},
        {978, "Delete"},
        {1003, "You cannot call from here."},
        {1004, "You cannot be called now."},
        {1061, "Announce friends: off"},
        {1062, "Announce friends: on"},
        {1063, "Refuse calls: off"},
    };
    return kStrings;
}

namespace {

using Picture = NamedPicture;

// The nine pages fill the tip box's page frame (432 x 305 at 10, 33; drawn at 20, 41).
struct TipPageSample {
    Pictogram picture;
    const char* title;
    const char* text;
};
// Two sets: five pages, then four. The array is rectangular, so the second set ends in an empty
// filler row, and a loop over it must stop at five and at four pages or a blank page would appear.
const TipPageSample kTipPages[2][5] = {
    {{Pictogram::Figure, "Walking",
      "Right-click the ground to walk there, or hold the Up arrow. In running shoes (a pair lies in your studio's chest) or a whole outfit from the shop you run. Right-click a chair to sit on it. A left click picks a person or a thing."},
     {Pictogram::Bubble, "Talking",
      "Type in the chat bar and press Enter to talk. The buttons beside it change how loud you speak, add icons and gestures."},
     {Pictogram::Bag, "Your bag",
      "The bag on the top bar holds what you own. Drag furniture from it into your room to place it."},
     {Pictogram::Map, "Travelling",
      "Type /taxi in the chat bar, or walk up to a bus stop or a door and double-click it (from afar it does not answer): pick a place on the map and press Move to go there."},
     {Pictogram::Phone, "Friends", "Your phone keeps your friends. Send them notes and see who is in the game."}},
    {{Pictogram::Camera, "The camera",
      "The arrow keys turn and walk your avatar. Page Up raises the camera, Page Down and Delete turn it, End puts it back."},
     {Pictogram::Flower, "Flowers", "Buy flowers in the shops, then give them to a friend or put them in a vase."},
     {Pictogram::Star, "Skills", "Skills cheer other residents up. Find them under the star on the top bar."},
     {Pictogram::Gear, "Options", "The options box sets the music, the sounds, your keys and your chat macros."},
     {Pictogram::None, "", ""}},
};

std::vector<Picture> HandPhonePictures()
{
    constexpr std::uint32_t kGreen = 0x8FB785, kDark = 0x3D553F, kPale = 0xAFDCB5;
    std::vector<Picture> pictures = {
        {"officialbb_top", Filled(228, 9, kDark)},           {"officialbb_bottom", Framed(228, 29, kGreen, kDark)},
        {"officialbb_close", Framed(9, 9, 0xC04040, kDark)}, {"officialbb_left", Filled(9, 183, kGreen)},
        {"officialbb_right", Filled(9, 183, kGreen)},        {"officialbb_left2", Filled(9, 183, kGreen)},
        {"officialbb_right2", Filled(9, 183, kGreen)},       {"officialbb_list_top", Filled(10, 13, kDark)},
        {"officialbb_eye_top", Filled(16, 12, kDark)},
    };
    // The buttons, each with its pressed face.
    const struct {
        const char* name;
        int w, h;
    } kButtons[] = {{"officialbb_prev", 5, 9},
                    {"officialbb_next", 5, 9},
                    {"officialbb_list", 13, 15},
                    {"officialbb_eye", 21, 17},
                    {"officialbb_del", 13, 15}};
    for (const auto& b : kButtons) {
        pictures.push_back({b.name, Framed(b.w, b.h, kPale, kDark)});
        // The pressed face takes the normal name plus an underscore and swaps fill and rim. The
        // other button loops below follow the same pattern, so the two pictures of a button always
        // have one size.
        pictures.push_back({std::string(b.name) + "_", Framed(b.w, b.h, kDark, kPale)});
    }
    // The tips: frames, buttons, the beginner's nine pages and the level-up pictures.
    for (const char* frame :
         {"beginnertip_topbar", "beginnertip_bottombar", "beginnertip_leftbar", "beginnertip_rightbar",
          "leveluptip_topbar", "leveluptip_bottombar", "leveluptip_leftbar", "leveluptip_rightbar"})
        pictures.push_back({frame, Filled(16, 16, kGreen)});
    const struct {
        const char* name;
        int w, h;
    } kTipButtons[] = {{"beginnertip_prebtn", 30, 17},
                       {"beginnertip_nextbtn", 30, 17},
                       {"beginnertip_closebtn", 30, 17},
                       {"leveluptip_detailbtn", 65, 25},
                       {"leveluptip_closebtn", 46, 25}};
    for (const auto& b : kTipButtons) {
        pictures.push_back({b.name, Framed(b.w, b.h, kPale, kDark)});
        pictures.push_back({std::string(b.name) + "_", Framed(b.w, b.h, kDark, kPale)});
    }
    for (int set = 0; set < 2; ++set)
        for (int page = 0; page < (set == 0 ? 5 : 4); ++page) {
            const TipPageSample& p = kTipPages[set][page];
            // The name is the set digit and then the page digit, so kTipPages[1][2] becomes
            // beginnertip12. At 412 x 290 and drawn at 20, 41, a page leaves 10 pixels of its
            // frame free at either side, 8 above and 7 below.
            pictures.push_back({"beginnertip" + std::to_string(set) + std::to_string(page),
                                TipPage(412, 290, p.picture, p.title, p.text)});
        }
    pictures.push_back({"leveluptip_bg", Filled(160, 400, kPale)});
    // Each picture is named by a threshold but shown for the levels from the one before
    // (from 1 for the first) up to the next: it reads the levels it is shown for.
    constexpr int kThresholds[] = {5, 10, 15, 20, 28, 33, 38, 43, 48, 53, 58, 63, 68, 71};
    for (int sex = 0; sex < 2; ++sex)
        for (std::size_t t = 0; t < std::size(kThresholds); ++t) {
            const int threshold = kThresholds[t];
            // The first picture reaches down to level 1 and the last has no upper end. With the
            // thresholds 5, 10, 15 the texts are "Level 1-9" for 5 and "Level 10-14" for 10; 71
            // reads "Level 71+". Testing for the last entry first keeps kThresholds[t + 1] inside
            // the array.
            const std::string levels =
                t + 1 == std::size(kThresholds)
                    ? "Level " + std::to_string(threshold) + "+"
                    : "Level " + std::to_string(t == 0 ? 1 : threshold) + "-" + std::to_string(kThresholds[t + 1] - 1);
            RgbImage picture = Filled(160, 400, sex ? 0xF6E3E6 : 0xE3EAF6);
            // DrawPictogram centres a square of the shorter side in its box, so the figure covers
            // rows 100 to 239 and stays clear of the star above it and the text around row 330.
            DrawPictogram(picture, Pictogram::Figure, 10, 60, 140, 220, sex ? 0xC05A78 : 0x3E64A8);
            DrawCentredText(picture, levels, 80, 330, 150, 22, true, 0x1E2A44);
            DrawPictogram(picture, Pictogram::Star, 50, 4, 60, 60, 0xFFD23F);
            // The sex digit comes first and the threshold follows without a separator:
            // leveluptip_left05 is the first picture, leveluptip_left171 the last.
            pictures.push_back({"leveluptip_left" + std::to_string(sex) + std::to_string(threshold), picture});
        }
    // The hand phone: frame pieces, buttons with their pressed faces, the idle and
    // opening animations (each frame its own shade) and the screen's background.
    constexpr std::uint32_t kPhone = 0x6B926B, kScreen = 0xBDEAC0, kKey = 0xA2D5A7;
    const struct {
        const char* name;
        int w, h;
        std::uint32_t colour;
    } kPhonePieces[] = {
        {"handphone12", 133, 19, kPhone}, {"handphone21", 17, 23, kPhone},    {"handphone22", 149, 23, kScreen},
        {"handphone23", 17, 23, kPhone},  {"handphone31", 183, 145, kScreen}, {"handphone41", 183, 28, kPhone},
        {"handphone51", 12, 22, kPhone},  {"handphone55", 12, 22, kPhone},    {"handphone61", 183, 1, kDark},
        {"handphone71", 60, 22, kPhone},  {"handphone73", 60, 22, kPhone},    {"handphone81", 183, 49, kPhone}};
    for (const auto& p : kPhonePieces) pictures.push_back({p.name, Framed(p.w, p.h, p.colour, kDark)});
    const struct {
        const char* name;
        int w, h;
    } kPhoneButtons[] = {{"handphone11", 30, 19}, {"handphone13", 20, 19}, {"handphone52", 53, 22},
                         {"handphone53", 53, 22}, {"handphone54", 53, 22}, {"handphone72", 63, 22}};
    for (const auto& b : kPhoneButtons) {
        pictures.push_back({b.name, Framed(b.w, b.h, kKey, kDark)});
        pictures.push_back({std::string(b.name) + "_", Framed(b.w, b.h, kDark, kKey)});
    }
    // The idle screen: the phone with its signal bars filling up frame by frame; the
    // opening one: the phone lighting up.
    const auto screen = [&](std::uint32_t back, int bars, std::uint32_t phone) {
        RgbImage picture = Framed(183, 145, back, kDark);
        DrawPictogram(picture, Pictogram::Phone, 56, 30, 70, 84, phone);
        // Bars stand on row 119, each 6 pixels wide, 9 to the right of the one before and 6
        // taller. Three bars are 6, 12 and 18 pixels high and end at column 155, well inside the
        // 183-pixel picture.
        for (int b = 0; b < bars; ++b)
            for (int y = 120 - 6 * (b + 1); y < 120; ++y)
                for (int x = 132 + 9 * b; x < 138 + 9 * b; ++x) {
                    // Writes the bytes directly, without a bounds test, and uses 183 as the row
                    // length. That number has to change together with the width given to Framed
                    // above.
                    std::uint8_t* p =
                        &picture.pixels[(static_cast<std::size_t>(y) * 183 + static_cast<std::size_t>(x)) * 3];
                    p[0] = static_cast<std::uint8_t>(kDark >> 16), p[1] = static_cast<std::uint8_t>(kDark >> 8),
                    p[2] = static_cast<std::uint8_t>(kDark);
                }
        return picture;
    };
    for (int i = 1; i <= 3; ++i) pictures.push_back({"handphone31m" + std::to_string(i), screen(kScreen, i, kDark)});
    // Each step adds to the three colour channels separately without a carry: frame 1 has the
    // ground 0x2C4A34 and frame 9 has 0x8CDA94. The phone's own colour alternates between odd and
    // even frames, and the three bars stay full.
    for (int i = 1; i <= 9; ++i)
        pictures.push_back({"handphone31i" + std::to_string(i),
                            screen(0x203828 + 0x0C120C * static_cast<std::uint32_t>(i), 3, i % 2 ? kPale : kScreen)});
    return pictures;
}

} // namespace

// Gives title and text of the tip pages in the order their pictures are built: indices 0 to 4 are
// the first set, and page p of the second set is at 5 + p. The loop bounds have to match those in
// HandPhonePictures, or texts and pictures would no longer pair up.
std::vector<std::pair<std::string, std::string>> BeginnerTipPageTexts()
{
    std::vector<std::pair<std::string, std::string>> out;
    for (int set = 0; set < 2; ++set)
        for (int page = 0; page < (set == 0 ? 5 : 4); ++page)
            out.emplace_back(kTipPages[set][page].title, kTipPages[set][page].text);
    return out;
}

// Draws all the pictures just to read their names. That is more work than a separate name table,
// but the names cannot drift from what is written.
std::vector<std::string> HandPhoneSamplePictureNames() { return PictureNames(HandPhonePictures()); }

bool WriteHandPhoneSample(const std::filesystem::path& folder, std::string* error)
{
    return WriteInterfacePictures(folder, HandPhonePictures(), error);
}

} // namespace sampledata
