#include "HandPhoneSample.h"

#include <cstdint>

#include "SampleTextures.h"

namespace sampledata {

std::span<const SampleString> HandPhoneSampleStrings()
{
    static const SampleString kStrings[] = {
        {239, "Official board"},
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

struct Picture {
    std::string name;
    RgbImage image;
};

RgbImage Plain(int w, int h, std::uint32_t colour)
{
    RgbImage image{w, h, ImageBytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 3)};
    for (size_t i = 0; i < image.pixels.size(); i += 3) {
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
    for (const auto& b : kButtons) {
        pictures.push_back({b.name, Rimmed(b.w, b.h, kPale, kDark)});
        pictures.push_back({std::string(b.name) + "_", Rimmed(b.w, b.h, kDark, kPale)});
    }
    return pictures;
}

} // namespace

std::vector<std::string> HandPhoneSamplePictureNames()
{
    std::vector<std::string> names;
    for (const Picture& p : HandPhonePictures()) names.push_back(p.name);
    return names;
}

bool WriteHandPhoneSample(const std::filesystem::path& folder, std::string* error)
{
    for (const Picture& p : HandPhonePictures())
        if (!WriteTexture(folder, "Interface/" + p.name + ".gif", p.image, error)) return false;
    return true;
}

} // namespace sampledata
