/*
 * Supplies the language strings and the flat-coloured pictures for the official board, the tips
 * and the friend messages. HandPhonePictures builds the whole picture list in memory, and both the
 * name list and the writer start from it, so a picture added there reaches both. Plain and Rimmed
 * make the pixels from plain colours, and nothing is loaded from disk here. The strings go out as
 * a view of a static table.
 */
#include "HandPhoneSample.h"

#include <cstdint>

#include "SampleTextures.h"

namespace sampledata {

std::span<const SampleString> HandPhoneSampleStrings()
{
    // Static because the returned span only points at the rows; an ordinary local would be gone by
    // the time the caller reads them.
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
    };
    return kStrings;
}

namespace {

using Picture = NamedPicture;

RgbImage Plain(int w, int h, std::uint32_t colour)
{
    // Three bytes a pixel, rows packed without padding. Each factor is widened before multiplying,
    // so the product is not computed in int.
    RgbImage image{w, h, ImageBytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 3)};
    for (size_t i = 0; i < image.pixels.size(); i += 3) {
        // Bytes go in red, green, blue order, the casts keeping the low eight bits: 0x8FB785
        // becomes 8F, B7, 85.
        image.pixels[i] = static_cast<std::uint8_t>(colour >> 16);
        image.pixels[i + 1] = static_cast<std::uint8_t>(colour >> 8);
        image.pixels[i + 2] = static_cast<std::uint8_t>(colour);
    }
    return image;
}

// A frame piece: the board's green with a darker rim.
RgbImage Rimmed(int w, int h, std::uint32_t colour, std::uint32_t rim)
{
    RgbImage image = Plain(w, h, colour);
    // Only the outermost pixel on each side changes, so a 5 by 9 button keeps a 3 by 7 middle. A
    // piece two pixels wide or high would be all rim.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
                image.pixels[at] = static_cast<std::uint8_t>(rim >> 16);
                image.pixels[at + 1] = static_cast<std::uint8_t>(rim >> 8);
                image.pixels[at + 2] = static_cast<std::uint8_t>(rim);
            }
    return image;
}

std::vector<Picture> HandPhonePictures()
{
    constexpr std::uint32_t kGreen = 0x8FB785, kDark = 0x3D553F, kPale = 0xAFDCB5;
    std::vector<Picture> pictures = {
        {"officialbb_top", Plain(228, 9, kDark)},
        {"officialbb_bottom", Rimmed(228, 29, kGreen, kDark)},
        {"officialbb_close", Rimmed(9, 9, 0xC04040, kDark)},
        {"officialbb_left", Plain(9, 183, kGreen)},
        {"officialbb_right", Plain(9, 183, kGreen)},
        {"officialbb_left2", Plain(9, 183, kGreen)},
        {"officialbb_right2", Plain(9, 183, kGreen)},
        {"officialbb_list_top", Plain(10, 13, kDark)},
        {"officialbb_eye_top", Plain(16, 12, kDark)},
    };
    // The buttons, each with its pressed face.
    const struct {
        const char* name;
        int w, h;
    } kButtons[] = {{"officialbb_prev", 5, 9}, {"officialbb_next", 5, 9}, {"officialbb_list", 13, 15},
                    {"officialbb_eye", 21, 17}, {"officialbb_del", 13, 15}};
    // The pressed face has the same size with fill and rim swapped, and its name is the normal one
    // plus "_", as in "officialbb_prev_".
    for (const auto& b : kButtons) {
        pictures.push_back({b.name, Rimmed(b.w, b.h, kPale, kDark)});
        pictures.push_back({std::string(b.name) + "_", Rimmed(b.w, b.h, kDark, kPale)});
    }
    // The tips: frames, buttons, the beginner's nine pages and the level-up pictures.
    for (const char* frame : {"beginnertip_topbar", "beginnertip_bottombar", "beginnertip_leftbar",
                              "beginnertip_rightbar", "leveluptip_topbar", "leveluptip_bottombar",
                              "leveluptip_leftbar", "leveluptip_rightbar"})
        pictures.push_back({frame, Plain(16, 16, kGreen)});
    const struct {
        const char* name;
        int w, h;
    } kTipButtons[] = {{"beginnertip_prebtn", 30, 17}, {"beginnertip_nextbtn", 30, 17},
                       {"beginnertip_closebtn", 30, 17}, {"leveluptip_detailbtn", 65, 25},
                       {"leveluptip_closebtn", 46, 25}};
    for (const auto& b : kTipButtons) {
        pictures.push_back({b.name, Rimmed(b.w, b.h, kPale, kDark)});
        pictures.push_back({std::string(b.name) + "_", Rimmed(b.w, b.h, kDark, kPale)});
    }
    // Set 0 has five pages and set 1 has four, named "beginnertip00" to "beginnertip04" and
    // "beginnertip10" to "beginnertip13". Each page adds 0x10 to red and green, so page 4 is
    // 0x80C0C0 and the pages can be told apart.
    for (int set = 0; set < 2; ++set)
        for (int page = 0; page < (set == 0 ? 5 : 4); ++page)
            pictures.push_back({"beginnertip" + std::to_string(set) + std::to_string(page),
                                Rimmed(160, 120, 0x4080C0 + 0x101000 * static_cast<std::uint32_t>(page), kDark)});
    pictures.push_back({"leveluptip_bg", Plain(160, 400, kPale)});
    // The name joins sex and threshold without a separator: "leveluptip_left05" is sex 0 at 5,
    // "leveluptip_left171" is sex 1 at 71.
    for (int sex = 0; sex < 2; ++sex)
        for (const int threshold : {5, 10, 15, 20, 28, 33, 38, 43, 48, 53, 58, 63, 68, 71})
            pictures.push_back({"leveluptip_left" + std::to_string(sex) + std::to_string(threshold),
                                Rimmed(160, 400, sex ? 0xC08080 : 0x8080C0, kDark)});
    return pictures;
}

} // namespace

std::vector<std::string> HandPhoneSamplePictureNames()
{
    // Draws the pictures just to read their names, so this list cannot drift from what
    // WriteHandPhoneSample passes on.
    return PictureNames(HandPhonePictures());
}

bool WriteHandPhoneSample(const std::filesystem::path& folder, std::string* error)
{
    return WriteInterfacePictures(folder, HandPhonePictures(), error);
}

} // namespace sampledata
