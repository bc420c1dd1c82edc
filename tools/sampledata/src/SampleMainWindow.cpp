/*
 * Draws the main window's sample pictures in code and writes them out with a word list and a set
 * of animated cursors; it also supplies the window's text strings. Constant tables are expanded
 * into a flat list of names and sizes, and each picture is then drawn from its name and size
 * alone, so a renamed table entry can silently change how it looks. The writer saves the word list
 * first, then the pictures, then the cursors, and stops at the first failure. No mutable state is
 * shared between the functions.
 */
#include "SampleMainWindow.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "InterfaceArt.h"
#include "SampleTextures.h"

namespace sampledata {

namespace {

// The name carries neither folder nor extension; WriteMainWindowSample adds "Interface/" and
// ".gif". Sizes are in pixels.
struct Sized {
    const char* name;
    int w, h;
};

// Pictures with a pressed face (name + suffix) and sometimes a disabled one.
struct Faced {
    const char* name;
    int w, h;
    // Appended to the name as it stands. MainWindowPictureImage has to recognise the same suffix,
    // or the face gets a colour unrelated to its button.
    const char* pressed;
    // Null when the button has no disabled face; MainWindowPictures then leaves that picture out.
    const char* disabled;
};

// An entry's size matters beyond its area: in the general drawing path, pictures of at most 16 x
// 16 lose their corner pixels. Names ending in an underscore here are whole names, not pressed
// faces.
constexpr Sized kPlain[] = {
    {"zmmsg_back", 240, 100},
    {"zmmsg_newback", 260, 100},
    // The marks of the item lists' rows.
    {"new", 12, 8},
    {"ic_limit", 8, 8},
    {"ic_sale", 12, 8},
    {"poor_dur", 8, 8},
    {"item_select", 36, 36},
    {"camerabox_head", 168, 26},
    {"camera_minititle", 60, 16},
    {"camerabox_left", 11, 120},
    {"camerabox_bottom", 145, 10},
    {"camerabox_right", 12, 120},
    {"camerabox_zoomminusbtn_", 14, 14},
    {"camerabox_zoomplusbtn_", 13, 14},
    {"optionbox_head", 284, 20},
    {"optionbox_minititle", 60, 16},
    {"optionbox_pattern", 284, 22},
    {"optionbox_soundleft", 8, 179},
    {"optionbox_soundright", 8, 179},
    {"optionbox_soundbottom", 268, 8},
    {"optionbox_macroleft", 8, 179},
    {"optionbox_macroright", 8, 179},
    {"optionbox_macrobottom", 268, 8},
    {"optionbox_check", 16, 16},
    {"optionbox_notcheck", 16, 16},
    {"optionbox_combo", 14, 16},
    {"notify_plane8", 255, 43},
    {"notify_notification", 21, 21},
    {"notify_caution", 21, 21},
    {"notify_help", 21, 21},
    {"notify_info", 21, 21},
    {"btn_top8", 278, 5},
    {"btn_bottom8", 278, 8},
    {"btn_right8", 30, 43},
    {"interior_dis", 31, 30},
    {"environment_top8", 203, 9},
    {"environment_roll", 408, 26},
    {"environment_bottom8", 203, 10},
    {"monthday8", 34, 43},
    {"menu_float", 16, 17},
    {"menu_fix", 16, 17},
    {"chat_swear_tag", 16, 16},
    {"xi", 16, 16},
    {"mi", 16, 16},
    {"snow_tile", 32, 32},
    {"topsecret", 32, 16},
    {"snow_foot", 16, 16},
};

// Each row yields two pictures, or three with a disabled suffix: "help_btn" gives help_btn,
// help_btn_ and help_btn_d, all of the same size.
constexpr Faced kFaced[] = {
    {"zmmsg_yes", 60, 22, "_on", nullptr},
    {"zmmsg_no", 60, 22, "_on", nullptr},
    {"zmmsg_newok", 60, 22, "_on", nullptr},
    {"zmmsg_newyes", 60, 22, "_on", nullptr},
    {"zmmsg_newno", 60, 22, "_on", nullptr},
    {"zmmsg_deal", 60, 22, "_on", nullptr},
    {"camerabox_highbtn", 27, 30, "_", nullptr},
    {"camerabox_lowbtn", 27, 27, "_", nullptr},
    {"camerabox_cwbtn", 31, 27, "_", nullptr},
    {"camerabox_ccwbtn", 30, 27, "_", nullptr},
    {"camerabox_defaultbtn", 47, 47, "_", nullptr},
    {"camerabox_snapbtn", 34, 36, "_", nullptr},
    {"camerabox_modebtn", 34, 37, "_", nullptr},
    {"camerabox_zoombtn", 34, 37, "_", nullptr},
    {"optionbox_soundbtn", 42, 18, "_", nullptr},
    {"optionbox_macrobtn", 41, 18, "_", nullptr},
    {"optionbox_hotkeybtn", 50, 18, "_", nullptr},
    {"optionbox_playbtn", 28, 16, "_", nullptr},
    {"optionbox_stopbtn", 28, 16, "_", nullptr},
    {"optionbox_savebtn", 56, 18, "_", nullptr},
    {"optionbox_delbtn", 56, 18, "_", nullptr},
    {"optionbox_cancelbtn", 56, 18, "_", nullptr},
    {"help_btn", 31, 30, "_", "_d"},
    {"webboard_btn", 31, 30, "_", "_d"},
    {"telepbox", 31, 30, "_pr", nullptr},
    {"bag", 31, 30, "_pr", nullptr},
    {"main_camera", 31, 30, "_pr", nullptr},
    {"main_option", 31, 30, "_pr", nullptr},
    {"umap", 31, 30, "_", "_d"},
    {"homelight_btn", 31, 30, "_", "_d"},
    {"flowerbox", 31, 30, "_pr", "_off"},
    {"move_btn", 31, 30, "_", "_d"},
    {"main_close", 16, 17, "_pr", nullptr},
};

// The number of icons in groups a to g. The longest, 31, is what kChatIconPictures must be able to
// cover.
constexpr int kChatGroups[7] = {18, 18, 11, 21, 15, 31, 12};

constexpr std::uint32_t kMainWindowKey = 0xFF00FF; // the renderer's see-through colour

// The tail must be shorter than the string, so cutting it off never leaves an empty name. The size
// test has to come first, because the unsigned subtraction after it would wrap for a short string.
bool EndsWith(const std::string& s, const char* tail)
{
    const std::string t = tail;
    return s.size() > t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Does no bounds check: x and y must lie inside the image, and pixels must already hold width *
// height * 3 bytes. The colour is 0xRRGGBB, stored as red, green, blue.
void Set(RgbImage& image, int x, int y, std::uint32_t rgb)
{
    std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 3)];
    p[0] = static_cast<std::uint8_t>(rgb >> 16);
    p[1] = static_cast<std::uint8_t>(rgb >> 8);
    p[2] = static_cast<std::uint8_t>(rgb);
}

// The chat icons: a round badge in its group's colour with a picture of its own, so
// no two entries of the picker look alike (a group has at most 31).
constexpr std::uint32_t kChatGroupColours[7] = {0x2E5E8E, 0x8E2E4E, 0x2E7E3E, 0x7E5E1E, 0x5E2E8E, 0x1E6E7E, 0x6E6E6E};
// The position in this list is the icon's index within its group, so reordering entries changes
// the picture behind existing names.
constexpr Pictogram kChatIconPictures[] = {
    Pictogram::Smiley,    Pictogram::Heart, Pictogram::Star,   Pictogram::Flower,    Pictogram::Note,
    Pictogram::Sparkle,   Pictogram::Apple, Pictogram::Fish,   Pictogram::Bulb,      Pictogram::Gift,
    Pictogram::Cap,       Pictogram::Card,  Pictogram::Tree,   Pictogram::Butterfly, Pictogram::Blossom,
    Pictogram::Coin,      Pictogram::Phone, Pictogram::Camera, Pictogram::Bubble,    Pictogram::Shout,
    Pictogram::Figure,    Pictogram::Plus,  Pictogram::Cross,  Pictogram::Play,      Pictogram::ArrowUp,
    Pictogram::ArrowDown, Pictogram::Party, Pictogram::Dice,   Pictogram::Pin,       Pictogram::Map,
    Pictogram::Bag};
// The 31 is typed by hand from kChatGroups. If a group grows beyond it, raise this and extend the
// list, since the remainder in ChatIcon would otherwise repeat pictures without an error.
static_assert(std::size(kChatIconPictures) >= 31);

// Paints in layers: the see-through colour everywhere, then the disc with its pale rim, then the
// white pictogram on top.
RgbImage ChatIcon(int group, int index)
{
    constexpr int kSide = 16;
    RgbImage image = Filled(kSide, kSide, kMainWindowKey);
    // The remainder keeps any group inside the table. Even a negative one, as from a capital
    // letter in the name, becomes a large unsigned value and still lands on 0 to 6.
    const std::uint32_t colour = kChatGroupColours[static_cast<std::size_t>(group) % std::size(kChatGroupColours)];
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The centre of 16 pixels lies between 7 and 8, hence 7.5. Pixel (0, 7) has a squared
            // distance of 56.5, between 47.61 and 62.41, and so is rim; (0, 0) has 112.5 and stays
            // see-through.
            const double dx = x - 7.5, dy = y - 7.5;
            if (dx * dx + dy * dy <= 7.9 * 7.9) Set(image, x, y, dx * dx + dy * dy >= 6.9 * 6.9 ? 0xF4F4F4 : colour);
        }
    const Pictogram picture = kChatIconPictures[static_cast<std::size_t>(index) % std::size(kChatIconPictures)];
    DrawPictogram(image, picture, 3, 3, kSide - 6, kSide - 6, 0xFFFFFF);
    return image;
}

// The top bar's own panels: one dark blue with a lit rim, so that the buttons and the
// notice text stand out and nothing behind the bar shows through.
constexpr std::uint32_t kBarPanel = 0x1B3350, kBarRim = 0x4F7FAE;

bool IsBarPanel(const std::string& n)
{
    return n == "btn_top8" || n == "btn_bottom8" || n == "btn_right8" || n == "notify_plane8" ||
           n == "environment_top8" || n == "environment_bottom8" || n == "monthday8" || n == "interior_dis";
}

// The day strip that slides behind the clock window: night, dawn, day, dusk, night,
// twice over its 408 pixels, with a sun at each noon and a moon at each midnight.
RgbImage DayStrip(int width, int height)
{
    RgbImage image = Filled(width, height, 0);
    // Six stops bound five equal spans. The first and last colours are the same, so the two
    // halves, and the strip's two ends, meet without a visible seam.
    constexpr std::uint32_t kStops[] = {0x0C1838, 0xE08850, 0x7EC0F0, 0x7EC0F0, 0xE07040, 0x0C1838};
    constexpr int kStopCount = static_cast<int>(std::size(kStops)) - 1;
    const int half = width / 2;
    for (int x = 0; x < width; ++x) {
        // The position within one day, scaled to 0 up to but not including 5. With a width of 408,
        // half is 204 and x = 102 gives 2.5, midway between the two equal day blues. A width below
        // 2 would make half zero and the remainder undefined.
        const double t = static_cast<double>(x % half) / half * kStopCount;
        // Capped so that i + 1 stays a valid stop even if t were to reach 5.
        const int i = std::min(kStopCount - 1, static_cast<int>(t));
        const double f = t - i;
        std::uint32_t c = 0;
        // Each channel is blended by itself; blending the packed number would carry from one
        // channel into the next.
        for (int shift : {16, 8, 0}) {
            const double a = (kStops[i] >> shift) & 0xFF, b = (kStops[i + 1] >> shift) & 0xFF;
            c |= static_cast<std::uint32_t>(a + (b - a) * f) << shift;
        }
        for (int y = 0; y < height; ++y) Set(image, x, y, c);
    }
    for (int day = 0; day < 2; ++day) {
        // At a width of 408 the noons fall on x = 102 and 306, the midnights on 0 and 204.
        const int noon = day * half + half / 2, midnight = day * half;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int dy = y - height / 2;
                // A disc of radius 7 around noon, centred on the strip's height.
                if ((x - noon) * (x - noon) + dy * dy <= 49) Set(image, x, y, 0xFFE060);
                // The moon's centre sits 10 pixels right of midnight, so the first one, at x = 10,
                // isn't cut off by the strip's left edge.
                const int dm = x - midnight - 10;
                // A crescent: inside a disc of radius 5 but outside one of radius 4 shifted 3 to
                // the right. At dy = 0, dm = -5 is lit (25 and 64), while dm = 0 is not, since 9
                // is within the second disc.
                if (dm * dm + dy * dy <= 25 && (dm - 3) * (dm - 3) + dy * dy > 16) Set(image, x, y, 0xF0F0D0);
            }
    }
    return image;
}

} // namespace

// Builds the list afresh on each call, with no drawing done. Names are the sole link to
// MainWindowPictureImage, which reads group, index and face back out of them.
std::vector<MainWindowPicture> MainWindowPictures()
{
    std::vector<MainWindowPicture> out;
    for (const Sized& s : kPlain) out.push_back({s.name, s.w, s.h});
    for (const Faced& f : kFaced) {
        out.push_back({f.name, f.w, f.h});
        out.push_back({std::string(f.name) + f.pressed, f.w, f.h});
        if (f.disabled) out.push_back({std::string(f.name) + f.disabled, f.w, f.h});
    }
    for (int g = 0; g < 7; ++g)
        for (int i = 0; i < kChatGroups[g]; ++i) {
            // The longest name, such as "chat_f_tag30", takes 12 characters and the closing zero;
            // snprintf would cut a longer one short and not overrun the buffer.
            char name[24];
            std::snprintf(name, sizeof name, "chat_%c_tag%d", 'a' + g, i);
            out.push_back({name, 16, 16});
        }
    for (int i = 0; i < 15; ++i) out.push_back({"as_tag" + std::to_string(i), 16, 16});
    return out;
}

// Tries the specially drawn names first and returns from each; whatever remains gets a fill colour
// hashed from its name, a darker edge and the final dressing. The order of the tests matters where
// a name fits more than one.
RgbImage MainWindowPictureImage(const MainWindowPicture& picture)
{
    const std::string& n = picture.name;
    if (n == "environment_roll") return DayStrip(picture.width, picture.height);
    char group = 0;
    int index = 0, used = 0;
    // %n stores how many characters were read and isn't counted in the result, so 2 means both
    // fields matched. Comparing it with the length rejects trailing text such as "chat_a_tag3x".
    // "chat_swear_tag" stops after one field and goes on to the general path.
    if (std::sscanf(n.c_str(), "chat_%c_tag%d%n", &group, &index, &used) == 2 && used == static_cast<int>(n.size()))
        return ChatIcon(group - 'a', index);
    // The notice and the date carry dark text: their panels are light.
    if (n == "zmmsg_back" || n == "zmmsg_newback") return Framed(picture.width, picture.height, 0xEEF3F8, kBarRim);
    // Has to come before the IsBarPanel test, which lists both of these names too and would give
    // them the dark panel.
    if (n == "notify_plane8" || n == "monthday8") return Framed(picture.width, picture.height, 0xE6EDF5, kBarRim);
    if (n == "item_select") {
        // The selection goes round the selected row's icon: a bright ring, see-through
        // inside, so the icon shows.
        RgbImage ring = Filled(picture.width, picture.height, kMainWindowKey);
        for (int y = 0; y < ring.height; ++y)
            for (int x = 0; x < ring.width; ++x) {
                // The distance to the nearest side, 0 on the outermost pixels. Depths 0 and 2 are
                // brown and depth 1 is bright, leaving 30 x 30 see-through pixels inside a 36 x 36
                // ring.
                const int edge = std::min({x, y, ring.width - 1 - x, ring.height - 1 - y});
                if (edge < 3) Set(ring, x, y, edge == 1 ? 0xFFE060 : 0x8A5A10);
            }
        return ring;
    }
    if (n == "snow_tile") return SnowCover(picture.width);
    if (n == "snow_foot") {
        // A footprint pressed into snow: the sole and the heel, shaded blue-grey.
        RgbImage foot = Filled(picture.width, picture.height, kMainWindowKey);
        for (int y = 0; y < foot.height; ++y)
            for (int x = 0; x < foot.width; ++x) {
                // Two ellipses share the centre line x = 7.5: the sole reaches 4.6 pixels up and
                // down from row 5, the heel 2.8 from row 12. The factor 1.3 below narrows the heel
                // to about 3.2 pixels either side, against 3.6 for the sole.
                const double dx = (x - 7.5) / 3.6, sole = (y - 5.0) / 4.6, heel = (y - 12.0) / 2.8;
                if (dx * dx + sole * sole <= 1 || dx * dx * 1.3 + heel * heel <= 1)
                    Set(foot, x, y, x < 7 ? 0x8A9AB4 : 0xA8B8CC);
            }
        return foot;
    }
    if (n == "topsecret") {
        // A red rubber stamp: its frame and three lines of lettering.
        RgbImage stamp = Filled(picture.width, picture.height, kMainWindowKey);
        for (int y = 0; y < stamp.height; ++y)
            for (int x = 0; x < stamp.width; ++x) {
                const int edge = std::min({x, y, stamp.width - 1 - x, stamp.height - 1 - y});
                // Letters are suggested by dashes: in every nine pixels six are inked and three
                // left open. On a lettered row x = 9 to 14 is red and 15 to 17 is a gap.
                const bool lettering =
                    x >= 5 && x < stamp.width - 5 && (y == 5 || y == 7 || y == 10) && (x / 3) % 3 != 2;
                if (edge < 2 || lettering) Set(stamp, x, y, 0xC02020);
            }
        return stamp;
    }
    if (IsBarPanel(n)) return Framed(picture.width, picture.height, kBarPanel, kBarRim);
    // A trailing underscore means pressed except in names containing "zoom", because
    // camerabox_zoomminusbtn_ and camerabox_zoomplusbtn_ end in one as their ordinary name.
    const bool pressed =
        EndsWith(n, "_on") || EndsWith(n, "_pr") || (EndsWith(n, "_") && n.find("zoom") == std::string::npos);
    const bool disabled = EndsWith(n, "_d") || EndsWith(n, "_off");
    std::string base = n;
    for (const char* tail : {"_on", "_pr", "_off", "_d", "_"})
        if ((pressed || disabled) && EndsWith(base, tail)) {
            base.resize(base.size() - std::string(tail).size());
            break;
        }
    // The FNV-1a hash, which relies on unsigned 32-bit wraparound. It gives a name the same colour
    // on every platform, which std::hash does not promise.
    std::uint32_t hash = 2166136261u;
    for (char c : base) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // Each channel falls between 96 and 223, so a fill can never equal the see-through colour,
    // whose red and blue are 255.
    std::uint32_t r = 96 + (hash & 0x7F), g = 96 + ((hash >> 8) & 0x7F), b = 96 + ((hash >> 16) & 0x7F);
    if (pressed) r /= 2, g /= 2, b /= 2;
    // Replaces the hashed colour entirely: disabled faces share one grey whatever their name.
    if (disabled) r = g = b = 150;
    const std::uint32_t fill = (r << 16) | (g << 8) | b;
    // A third of the fill, taken after the pressed and disabled changes: the disabled grey of 150
    // gets an edge of 50.
    const std::uint32_t edge = ((r / 3) << 16) | ((g / 3) << 8) | (b / 3);
    RgbImage image;
    image.width = picture.width;
    image.height = picture.height;
    image.pixels.assign(static_cast<std::size_t>(image.width * image.height * 3), 0);
    // Small icons are round (their corners see-through); the rest fill their rectangle.
    const bool round = picture.width <= 16 && picture.height <= 16;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const bool border = x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
            // Removes just the four corner pixels. They also count as border, which is why the
            // corner is tested first when the colour is chosen.
            const bool corner = round && (x == 0 || x == image.width - 1) && (y == 0 || y == image.height - 1);
            Set(image, x, y, corner ? kMainWindowKey : border ? edge : fill);
        }
    // Receives the full name, suffix included, and works on the finished fill and edge, so it must
    // stay last.
    DressInterfacePicture(n, image);
    return image;
}

// A 16-bit word count followed by the words, each closed by a zero byte. The count is written by
// hand and must be changed together with the list.
Bytes SwearListBytes()
{
    Bytes out;
    Put16(out, 2);
    for (const char* word : {"damn", "\xB9\xD9\xBA\xB8"}) {
        for (const char* p = word; *p; ++p) out.push_back(static_cast<std::uint8_t>(*p));
        out.push_back(0);
    }
    return out;
}

// Assembled from the inside out, because each RIFF chunk states its size ahead of its data:
// bitmap, cursor file, frame list, then the whole file. The colour is 0xRRGGBB; full opacity is
// added here.
Bytes AnimatedCursorBytes(std::uint32_t colour)
{
    // One cursor image: a 32 x 32, 32-bit bitmap (rows bottom-up) and its AND mask,
    // an arrow in the colour with the hot spot at its tip.
    constexpr int kSide = 32;
    Bytes bitmap;
    Put32(bitmap, 40);
    Put32(bitmap, kSide);
    // The cursor format counts the colour rows and the mask rows together, so 32 pixels of height
    // are stated as 64.
    Put32(bitmap, kSide * 2);
    Put16(bitmap, 1);
    Put16(bitmap, 32);
    Put32(bitmap, 0);
    Put32(bitmap, kSide * kSide * 4);
    for (int i = 0; i < 4; ++i) Put32(bitmap, 0);
    for (int row = kSide - 1; row >= 0; --row)
        for (int x = 0; x < kSide; ++x) {
            // The first test gives the slanted right side, the second cuts the arrow off below.
            // Row 0 holds the single tip pixel, row 18 is full up to x = 18, and row 31 stops at x
            // = 12.
            const bool inside = x <= row && x + row / 2 < 28;
            // The left side and the diagonal are drawn in opaque black as an outline; pixels
            // outside get alpha 0 and stay transparent.
            const std::uint32_t argb = inside ? (0xFF000000u | (x == 0 || x == row ? 0 : colour)) : 0;
            Put32(bitmap, argb);
        }
    // The mask has one bit per pixel, with rows padded to 32 bits, so a 32-pixel row is exactly
    // one word.
    for (int row = kSide - 1; row >= 0; --row)
        for (int word = 0; word < kSide / 32; ++word) Put32(bitmap, 0); // every pixel from the colour bits
    Bytes cursor;
    Put16(cursor, 0);
    Put16(cursor, 2); // a cursor
    Put16(cursor, 1);
    // Width and height have one byte each in the directory entry, which limits how far kSide can
    // grow.
    cursor.push_back(kSide);
    cursor.push_back(kSide);
    cursor.push_back(0);
    cursor.push_back(0);
    Put16(cursor, 0); // hot spot x
    Put16(cursor, 0); // hot spot y
    Put32(cursor, static_cast<std::uint32_t>(bitmap.size()));
    // Where the bitmap starts: after the 6-byte file header and one 16-byte directory entry. A
    // second image would move it.
    Put32(cursor, 6 + 16);
    cursor.insert(cursor.end(), bitmap.begin(), bitmap.end());

    Bytes header;
    // In order: header size, frames, steps, then width, height, bits and planes left at zero,
    // since the last value, 1, says that frames are icon or cursor files with their own sizes. The
    // 10 is the time per step in sixtieths of a second.
    for (std::uint32_t v : {36u, 1u, 1u, 0u, 0u, 0u, 0u, 10u, 1u}) Put32(header, v);
    Bytes frames = {'f', 'r', 'a', 'm', 'i', 'c', 'o', 'n'};
    Put32(frames, static_cast<std::uint32_t>(cursor.size()));
    frames.insert(frames.end(), cursor.begin(), cursor.end());
    // RIFF chunks are aligned to two bytes. The padding is not part of the icon chunk's stated
    // size but does count in that of the enclosing list.
    if (cursor.size() % 2) frames.push_back(0);

    Bytes body = {'A', 'C', 'O', 'N', 'a', 'n', 'i', 'h'};
    Put32(body, static_cast<std::uint32_t>(header.size()));
    body.insert(body.end(), header.begin(), header.end());
    body.insert(body.end(), {'L', 'I', 'S', 'T'});
    Put32(body, static_cast<std::uint32_t>(frames.size()));
    body.insert(body.end(), frames.begin(), frames.end());
    Bytes file = {'R', 'I', 'F', 'F'};
    // The stated size leaves out the eight bytes of "RIFF" and the size field itself.
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::span<const SampleString> MainWindowSampleStrings()
{
    // Static because the returned span merely points at the array; a plain local would be gone
    // once the function returns. The entries are not in order of number, so they can't be searched
    // by halving.
    static const SampleString kStrings[] = {
        // 35, the boxes' title, is the travel sample's.
        {86, "Sound"},
        {87, "BG music"},
        {88, "Effects"},
        {89, "Interface"},
        {90, "Music"},
        {91, "Key"},
        {92, "Action"},
        {93, "Sound"},
        {94, "Text"},
        {95, "Key"},
        {96, "Action"},
        {97, "Text"},
        {98, "These keys work anywhere in the game."},
        {99, "A dialog's keys work while it is active."},
        {100, "F5 to F12 are kept for macros."},
        {101, "Action"},
        {102, "A macro holds at most 50 characters."},
        {103, "A macro holds at most %d lines."},
        {132, "No sound"},
        {368, "Cheer"},
        {261, "Exit the game"},
        {294, "Waiting for the owner to open the door..."},
        {295, "%s is knocking at your door. Let them in?"},
        {296, "The owner did not open the door."},
        {314, "Float %.1f %.1f %.1f"},
        {315, "Line %.1f %.1f"},
        {1010, "Fish %s weight %.1f pulls %d box %d"},
        {363, "Wave"},
        {364, "Bow"},
        {373, "Cheer"},
        {376, "Clap"},
        {384, "Hello, everyone!"},
        {385, "Thank you!"},
        {391, "No action"},
        {392, "Wave"},
        {400, "Change the chat mode"},
        {401, "Chat icons"},
        {402, "Body language"},
        {403, "Chat history"},
        {404, "Chat line up"},
        {405, "Chat line down"},
        {406, "Chat line left"},
        {407, "Chat line right"},
        {408, "Phone"},
        {409, "Bag"},
        {410, "Camera"},
        {411, "Map"},
        {412, "Options"},
        {413, "Voice"},
        {414, "Camera behind you"},
        {415, "Camera higher"},
        {416, "Turn the camera right"},
        {417, "Turn the camera left"},
        {418, "Zoom"},
        {419, "Photo"},
        {420, "Window or full screen"},
        {421, "Reserved"},
        {422, "Fix the menu bar"},
        {423, "Walk left"},
        {424, "Walk right"},
        {425, "Walk on"},
        {426, "Walk back"},
        {427, "Look up"},
        {428, "Look down"},
        {429, "Reserved"},
        {430, "Reserved"},
        {431, "Reserved"},
        {432, "Your profile"},
        {433, "Next field"},
        {434, "Next item"},
        {435, "Previous item"},
        {436, "Yes"},
        {437, "No"},
        {438, "Help"},
        {439, "Reserved"},
        {663, "No new notices on the board."},
        {664, "i%d%02d"},
        {668, "Phone"},
        {669, "Flowers"},
        {670, "Bag"},
        {671, "Camera"},
        {672, "Options"},
        {673, "Map"},
        {674, "Room light"},
        {675, "Do you want to leave the game?"},
        {676, "The connection to the server was lost."},
        {677, "Notice"},
        {679, "Count"},
        {1047, "Board"},
        {1048, "Skills"},
        {1068, "Help"},
    };
    return kStrings;
}

// Returns false at the first file that fails, leaving those already written in place. The error
// pointer is handed on to the helpers unchanged.
bool WriteMainWindowSample(const std::filesystem::path& folder, std::string* error)
{
    if (!WriteBytes(folder / "Interface" / "swear.lst", SwearListBytes(), error)) return false;
    for (const MainWindowPicture& p : MainWindowPictures())
        if (!WriteTexture(folder, "Interface/" + p.name + ".gif", MainWindowPictureImage(p), error)) return false;
    // These become file names under Data, so their capitals matter on case-sensitive systems.
    // WriteLoadingPictures also writes Data/clock.ani, so the two share that path when given the
    // same folder.
    const char* cursors[] = {"drop",      "Open_door", "get",    "on",        "sit",         "lie",
                             "click_btn", "clock",     "coffee", "open_stor", "put_in_stor", "read"};
    std::uint32_t colour = 0x3080C0;
    for (const char* c : cursors) {
        if (!WriteBytes(folder / "Data" / (std::string(c) + ".ani"), AnimatedCursorBytes(colour), error)) return false;
        // Steps to another colour for the next cursor, masked to 24 bits: 0x3080C0 is followed by
        // 0x73C5A0. As each colour follows from the one before, inserting a name recolours those
        // after it.
        colour = (colour * 7 + 0x204060) & 0xFFFFFF;
    }
    return true;
}

} // namespace sampledata
