#include "SampleLoadingPictures.h"

#include <cmath>

#include "InterfaceArt.h"
#include "SampleTextures.h"

namespace sampledata {

namespace {

// A picture of w x h: a vertical gradient with a lighter band across its middle and a
// frame, so its place and size show in a frame.
RgbImage Panel(int w, int h, std::uint32_t top, std::uint32_t bottom, std::uint32_t band)
{
    RgbImage img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = 0;
            if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) {
                c = 0xFFFFFF;
            } else if (y >= h * 2 / 5 && y < h * 3 / 5) {
                c = band;
            } else {
                const int t = h > 1 ? y * 255 / (h - 1) : 0;
                for (int s : {16, 8, 0}) {
                    const int v = (channel(top, s) * (255 - t) + channel(bottom, s) * t) / 255;
                    c |= static_cast<std::uint32_t>(v) << s;
                }
            }
            std::uint8_t* p =
                &img.pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
            p[0] = static_cast<std::uint8_t>(c >> 16);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
        }
    return img;
}

// One cursor image file: a 32 x 32, 32-bit image with its mask; the hand points at
// `hand` quarter turns.
Bytes ClockFace(int hand)
{
    constexpr int kSide = 32;
    Bytes image;
    Put32(image, 40);        // header size
    Put32(image, kSide);     // width
    Put32(image, kSide * 2); // height of image and mask
    Put16(image, 1);         // planes
    Put16(image, 32);        // bits
    Put32(image, 0);         // no compression
    Put32(image, kSide * kSide * 4 + kSide * 4);
    for (int i = 0; i < 4; ++i) Put32(image, 0);
    // Rows bottom to top.
    const double angle = hand * 1.5707963267948966;
    for (int row = kSide - 1; row >= 0; --row)
        for (int x = 0; x < kSide; ++x) {
            const double dx = x - 15.5, dy = row - 15.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            std::uint32_t argb = 0;
            if (r <= 14.5) argb = r >= 12.5 ? 0xFF202020u : 0xFFF8F8F0u;
            // The hand: a thick line from the centre towards the angle.
            const double along = dx * std::sin(angle) - dy * std::cos(angle);
            const double across = dx * std::cos(angle) + dy * std::sin(angle);
            if (along >= 0 && along <= 10 && std::fabs(across) <= 1.5) argb = 0xFF2040C0u;
            Put32(image, argb);
        }
    for (int row = 0; row < kSide; ++row) Put32(image, 0); // the mask: alpha says it all

    Bytes file;
    Put16(file, 0);
    Put16(file, 2); // a cursor
    Put16(file, 1); // one image
    file.push_back(kSide);
    file.push_back(kSide);
    file.push_back(0);
    file.push_back(0);
    Put16(file, 16); // hot spot x
    Put16(file, 16); // hot spot y
    Put32(file, static_cast<std::uint32_t>(image.size()));
    Put32(file, 22); // offset of the image
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

void Chunk(Bytes& out, const char* tag, const Bytes& body)
{
    out.insert(out.end(), tag, tag + 4);
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}

} // namespace

Bytes EncodeClockCursor()
{
    constexpr int kFrames = 4;
    Bytes header;
    Put32(header, 36);      // header size
    Put32(header, kFrames); // frames
    Put32(header, kFrames); // steps
    Put32(header, 32);      // width
    Put32(header, 32);      // height
    Put32(header, 32);      // bits
    Put32(header, 1);       // planes
    Put32(header, 15);      // a quarter second per step, in 1/60 s
    Put32(header, 1);       // frames are icon files
    Bytes frames{'f', 'r', 'a', 'm'};
    for (int i = 0; i < kFrames; ++i) Chunk(frames, "icon", ClockFace(i));
    Bytes body{'A', 'C', 'O', 'N'};
    Chunk(body, "anih", header);
    Chunk(body, "LIST", frames);
    Bytes file;
    Chunk(file, "RIFF", body);
    return file;
}

bool WriteLoadingPictures(const std::filesystem::path& folder, std::string* error)
{
    struct Picture {
        const char* name;
        RgbImage image;
    };
    const Picture pictures[] = {
        {"Interface/intro.gif", TownView(400, 300, 0x7FB8F0, "Welcome to Town Square")},
        {"Interface/intro_ba.gif", Panel(282, 16, 0x40C040, 0x107010, 0x80F080)},
        {"Interface/enter_building.gif", TownView(320, 240, 0xF0B070, "Going inside...")},
        {"Interface/out.gif", TownView(320, 240, 0x7FB8F0, "Going outside...")},
        {"Interface/loading1.gif", TownView(200, 150, 0x7FB8F0, "Loading the town")},
        {"Interface/loading2.gif", TownView(200, 150, 0xF0A070, "Loading your room")},
        {"Interface/loading3.gif", TownView(200, 150, 0x203870, "Loading the evening")},
    };
    for (const Picture& p : pictures)
        if (!WriteTexture(folder, p.name, p.image, error)) return false;
    return WriteBytes(folder / "Data" / "clock.ani", EncodeClockCursor(), error);
}

std::span<const SampleString> LoadingSampleStrings()
{
    static const SampleString kStrings[] = {
        {13, "You cannot enter the room now."},   {14, "You cannot go there now."},
        {15, "The shop cannot be entered now."},  {16, "That place cannot be entered now."},
        {17, "The house cannot be entered now."}, {329, "You have left your room."},
        {330, "%s has left the room."},
    };
    return kStrings;
}

} // namespace sampledata
