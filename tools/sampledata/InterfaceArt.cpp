/*
 * Draws interface pictures in memory: lettered or pictogram buttons, title bars, frame strips, tip
 * pages and a captioned town scene. DressInterfacePicture repaints a picture the caller has
 * already sized, choosing the style from its name and size, while TipPage and TownView build a new
 * picture from their arguments. Pictograms are formulas over a unit square sampled once per pixel,
 * and text comes from the platform font service by way of a mask. Single pixels are set through
 * Put, which drops whatever falls outside, so the drawing code need not clip. Later strokes cover
 * earlier ones, so the order of drawing steps matters.
 */
#include "InterfaceArt.h"

#include <platform/font/FontService.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace sampledata {

namespace {

constexpr std::uint32_t kKey = 0xFF00FF; // the renderer's see-through colour
constexpr std::uint32_t kRim = 0x0B1D30;
constexpr std::uint32_t kYellow = 0xFFD23F;
constexpr std::uint32_t kPink = 0xFF8FB8;
constexpr std::uint32_t kGreen = 0x6CD06C;
constexpr std::uint32_t kRed = 0xE04848;
constexpr std::uint32_t kPaleBlue = 0xBFD8F0;
constexpr std::uint32_t kDark = 0x1A1A1A;

// Reads a pixel as 0xRRGGBB, the form Put takes. Unlike Put it does no bounds check, so x and y
// must lie inside the picture.
std::uint32_t Get(const RgbImage& image, int x, int y)
{
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3];
    return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

void Put(RgbImage& image, int x, int y, std::uint32_t rgb)
{
    // Callers rely on this clipping: roofs, tree crowns and shifted pictograms may run over an
    // edge.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3];
    p[0] = static_cast<std::uint8_t>(rgb >> 16);
    p[1] = static_cast<std::uint8_t>(rgb >> 8);
    p[2] = static_cast<std::uint8_t>(rgb);
}

// Blends each channel on its own: t = 0 gives a, t = 1 gives b, and Mix(0x000000, 0xFFFFFF, 0.25)
// gives 0x404040, since 63.75 rounds to 64. Keep t between 0 and 1; beyond that a channel could
// leave its eight bits and spill into the next one.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t)
{
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(x + (y - x) * t)) << shift;
    }
    return out;
}

platform::font::Font* FontOf(int pixelHeight, bool bold)
{
    platform::font::FontSpec spec;
    spec.pixelHeight = pixelHeight;
    spec.bold = bold;
    return platform::font::FontService::Instance().CreateFont(spec);
}

// The font draws into a 16-bit mask of the picture's size; the mask's marked pixels
// are then painted in the asked colour (the picture is 24-bit RGB).
struct TextMask {
    explicit TextMask(const RgbImage& image)
        : pixels(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0)
    {
        // The target points into this object's own vector. Do not resize the vector, and use the
        // mask where it was made: a copy's target would still draw into the first mask's pixels.
        target.pixels = pixels.data();
        target.pitch = image.width;
        target.width = image.width;
        target.height = image.height;
        // The clip edges are the last column and row themselves, hence the minus one.
        target.clipRight = image.width - 1;
        target.clipBottom = image.height - 1;
        // Any value but 0 would do, as PaintOnto tests just for non-zero; the real colour is
        // chosen when painting.
        target.colour = 1;
    }

    // The image must have the size of the one the mask was made from, because the index is
    // computed with the image's width.
    void PaintOnto(RgbImage& image, std::uint32_t colour) const
    {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (pixels[static_cast<std::size_t>(y * image.width + x)]) Put(image, x, y, colour);
    }

    std::vector<std::uint16_t> pixels;
    platform::font::DrawTarget target;
};

// ---- pictogram shapes, in a unit square (u right, v down) ----

bool InCircle(double u, double v, double cx, double cy, double r) { return std::hypot(u - cx, v - cy) <= r; }
// The band of thickness t lies inside radius r: the bag's handle, with r 0.22 and t 0.09, covers
// distances 0.13 to 0.22.
bool InRing(double u, double v, double cx, double cy, double r, double t)
{
    const double d = std::hypot(u - cx, v - cy);
    return d <= r && d >= r - t;
}
bool InRect(double u, double v, double x0, double y0, double x1, double y1) { return u >= x0 && u <= x1 && v >= y0 && v <= y1; }
// Finds the point of the segment nearest to (u, v) and compares the distance with half of t, the
// full stroke width. Clamping k to the ends gives round caps, and a segment of no length becomes a
// dot instead of dividing by zero.
bool OnSegment(double u, double v, double ax, double ay, double bx, double by, double t)
{
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double k = len2 > 0 ? ((u - ax) * dx + (v - ay) * dy) / len2 : 0;
    k = std::clamp(k, 0.0, 1.0);
    return std::hypot(u - (ax + k * dx), v - (ay + k * dy)) <= t / 2;
}
// Even-odd test: counts the edges a ray going right from the point crosses, and an odd count means
// inside. An empty list gives false, since the loop never starts.
bool InPolygon(double u, double v, const std::vector<std::pair<double, double>>& points)
{
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const auto [xi, yi] = points[i];
        const auto [xj, yj] = points[j];
        // The first test passes only if the edge's ends lie on different sides of v, so yj - yi
        // cannot be zero in the division.
        if ((yi > v) != (yj > v) && u < (xj - xi) * (v - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}
// Ten corners, 36 degrees apart, alternating between radius 0.47 and 0.2. The first angle points
// straight up because v runs down, which puts the tip at (0.5, 0.06).
std::vector<std::pair<double, double>> Star()
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 == 0 ? 0.47 : 0.2;
        points.emplace_back(0.5 + r * std::cos(a), 0.53 + r * std::sin(a));
    }
    return points;
}
// An ellipse with a triangular tail whose tip is at the lower left, (0.14, 0.92). Bubble, Shout
// and Whisper share this outline.
bool InBubble(double u, double v)
{
    const double a = (u - 0.5) / 0.44, b = (v - 0.42) / 0.32;
    return a * a + b * b <= 1.0 || InPolygon(u, v, {{0.22, 0.6}, {0.42, 0.68}, {0.14, 0.92}});
}

// The colour of a pictogram at (u, v): 0 leaves the face, 1 is the ink, anything else
// is that colour with the top bit set (so black can be asked for).
constexpr std::uint32_t kLeave = 0, kInkMark = 1;
constexpr std::uint32_t C(std::uint32_t rgb) { return rgb | 0x80000000u; }

// Decides one sample point, and the first test that hits wins. Small details therefore come before
// the body they sit on; testing the bag's body before its clasp would hide the clasp. Returning
// kLeave early cuts a hole through which the button face shows, as with the phone's keys and the
// whisper's dots.
std::uint32_t Shape(Pictogram kind, double u, double v)
{
    switch (kind) {
    case Pictogram::None: return kLeave;
    case Pictogram::Bag:
        if (InRect(u, v, 0.42, 0.5, 0.58, 0.6)) return C(kYellow);
        if (InRect(u, v, 0.16, 0.4, 0.84, 0.9)) return kInkMark;
        // The v limit keeps just the upper half of the ring, so the handle does not run down into
        // the body.
        if (v < 0.42 && InRing(u, v, 0.5, 0.42, 0.22, 0.09)) return kInkMark;
        return kLeave;
    case Pictogram::Phone:
        if (InRect(u, v, 0.37, 0.15, 0.63, 0.42)) return C(kPaleBlue);
        for (double kx : {0.42, 0.5, 0.58})
            for (double ky : {0.53, 0.65, 0.77})
                if (InCircle(u, v, kx, ky, 0.035)) return kLeave;
        return InRect(u, v, 0.3, 0.06, 0.7, 0.94) ? kInkMark : kLeave;
    case Pictogram::Map:
        if (InCircle(u, v, 0.62, 0.42, 0.09)) return C(kRed);
        if (!InRect(u, v, 0.08, 0.18, 0.92, 0.82)) return kLeave;
        return (u < 0.36 || u > 0.64) ? kInkMark : C(kPaleBlue);
    case Pictogram::Camera:
        if (InCircle(u, v, 0.5, 0.57, 0.1)) return C(kPaleBlue);
        if (InCircle(u, v, 0.5, 0.57, 0.2)) return C(kDark);
        if (InRect(u, v, 0.08, 0.32, 0.92, 0.84) || InRect(u, v, 0.3, 0.2, 0.56, 0.33)) return kInkMark;
        return kLeave;
    case Pictogram::Gear: {
        const double d = std::hypot(u - 0.5, v - 0.5), a = std::atan2(v - 0.5, u - 0.5);
        if (d <= 0.13) return kLeave;
        if (d <= 0.3) return kInkMark;
        // Eight teeth, one for each peak of cos(8a) around the circle; the 0.25 limit makes each a
        // little narrower than half its period. They reach from the disc's edge at 0.3 out to
        // 0.44.
        return d <= 0.44 && std::cos(8 * a) > 0.25 ? kInkMark : kLeave;
    }
    case Pictogram::Flower:
        if (InCircle(u, v, 0.5, 0.36, 0.1)) return C(kYellow);
        for (int i = 0; i < 5; ++i) {
            const double a = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / 5;
            if (InCircle(u, v, 0.5 + 0.17 * std::cos(a), 0.36 + 0.17 * std::sin(a), 0.13)) return C(kPink);
        }
        if (OnSegment(u, v, 0.5, 0.5, 0.5, 0.94, 0.08) || InCircle(u, v, 0.62, 0.74, 0.08)) return C(kGreen);
        return kLeave;
    case Pictogram::Star: return InPolygon(u, v, Star()) ? C(kYellow) : kLeave;
    case Pictogram::Board:
        if (InCircle(u, v, 0.5, 0.2, 0.06)) return C(kRed);
        for (double ly : {0.34, 0.46, 0.58})
            if (OnSegment(u, v, 0.24, ly, 0.76, ly, 0.05)) return kLeave;
        if (InRect(u, v, 0.12, 0.14, 0.88, 0.7)) return kInkMark;
        if (OnSegment(u, v, 0.3, 0.7, 0.22, 0.94, 0.08) || OnSegment(u, v, 0.7, 0.7, 0.78, 0.94, 0.08)) return kInkMark;
        return kLeave;
    case Pictogram::Help: return kLeave; // drawn as a "?" in the font
    case Pictogram::Cross:
        return OnSegment(u, v, 0.2, 0.2, 0.8, 0.8, 0.16) || OnSegment(u, v, 0.8, 0.2, 0.2, 0.8, 0.16) ? kInkMark : kLeave;
    case Pictogram::Bulb:
        if (InCircle(u, v, 0.5, 0.4, 0.28)) return C(kYellow);
        if (InRect(u, v, 0.38, 0.64, 0.62, 0.88)) return kInkMark;
        return kLeave;
    case Pictogram::Smiley:
        if (InCircle(u, v, 0.36, 0.4, 0.07) || InCircle(u, v, 0.64, 0.4, 0.07)) return C(kDark);
        // Here the v limit keeps the lower arc of the ring, which makes the mouth.
        if (v > 0.55 && InRing(u, v, 0.5, 0.48, 0.27, 0.08)) return C(kDark);
        return InCircle(u, v, 0.5, 0.5, 0.44) ? C(kYellow) : kLeave;
    case Pictogram::Bubble: return InBubble(u, v) ? kInkMark : kLeave;
    case Pictogram::Shout:
        if (InRect(u, v, 0.45, 0.2, 0.55, 0.46) || InCircle(u, v, 0.5, 0.58, 0.055)) return C(kRed);
        return InBubble(u, v) ? kInkMark : kLeave;
    case Pictogram::Whisper:
        for (double dx : {0.3, 0.5, 0.7})
            if (InCircle(u, v, dx, 0.42, 0.06)) return kLeave;
        return InBubble(u, v) ? kInkMark : kLeave;
    case Pictogram::Figure:
        if (InCircle(u, v, 0.5, 0.17, 0.12)) return C(kYellow);
        if (OnSegment(u, v, 0.5, 0.3, 0.5, 0.62, 0.12) || OnSegment(u, v, 0.5, 0.62, 0.34, 0.94, 0.1) ||
            OnSegment(u, v, 0.5, 0.62, 0.66, 0.94, 0.1) || OnSegment(u, v, 0.5, 0.38, 0.3, 0.6, 0.09) ||
            OnSegment(u, v, 0.5, 0.38, 0.76, 0.1, 0.09))
            return kInkMark;
        return kLeave;
    case Pictogram::Lines:
        for (double ly : {0.25, 0.5, 0.75})
            if (OnSegment(u, v, 0.14, ly, 0.86, ly, 0.11)) return kInkMark;
        return kLeave;
    case Pictogram::Plus:
        return OnSegment(u, v, 0.2, 0.5, 0.8, 0.5, 0.18) || OnSegment(u, v, 0.5, 0.2, 0.5, 0.8, 0.18) ? kInkMark : kLeave;
    case Pictogram::Minus: return OnSegment(u, v, 0.2, 0.5, 0.8, 0.5, 0.18) ? kInkMark : kLeave;
    case Pictogram::ArrowUp: return InPolygon(u, v, {{0.5, 0.12}, {0.9, 0.6}, {0.64, 0.6}, {0.64, 0.9}, {0.36, 0.9}, {0.36, 0.6}, {0.1, 0.6}}) ? kInkMark : kLeave;
    // The other arrows reuse ArrowUp by remapping the point: down flips v, left swaps the axes,
    // right swaps and flips. The tip at (0.5, 0.12) lands at u = 0.12 for left and at u = 0.88 for
    // right, with v = 0.5.
    case Pictogram::ArrowDown: return Shape(Pictogram::ArrowUp, u, 1.0 - v);
    case Pictogram::ArrowLeft: return Shape(Pictogram::ArrowUp, v, u);
    case Pictogram::ArrowRight: return Shape(Pictogram::ArrowUp, v, 1.0 - u);
    case Pictogram::Play: return InPolygon(u, v, {{0.25, 0.15}, {0.85, 0.5}, {0.25, 0.85}}) ? kInkMark : kLeave;
    case Pictogram::Stop: return InRect(u, v, 0.22, 0.22, 0.78, 0.78) ? kInkMark : kLeave;
    }
    return kLeave;
}

// ---- the label table ----

struct Label {
    const char* name;
    const char* text;  // or nullptr for a pictogram
    // Still matters when text is set: Help marks the text as a single symbol, which
    // DressInterfacePicture lets grow taller than a word.
    Pictogram picture;
};

// Rows hold names without a state suffix, which Lookup strips, so one row serves the normal,
// pressed and disabled pictures. The two zoom rows that end in "_" are matched whole, and so are
// drawn as normal faces rather than pressed ones. Find takes the first match, so a second row with
// the same name would have no effect.
constexpr Label kLabels[] = {
    // The top bar.
    {"help_btn", "?", Pictogram::Help},
    {"webboard_btn", nullptr, Pictogram::Board},
    {"telepbox", nullptr, Pictogram::Phone},
    {"bag", nullptr, Pictogram::Bag},
    {"main_camera", nullptr, Pictogram::Camera},
    {"main_option", nullptr, Pictogram::Gear},
    {"umap", nullptr, Pictogram::Map},
    {"homelight_btn", nullptr, Pictogram::Bulb},
    {"flowerbox", nullptr, Pictogram::Flower},
    {"move_btn", nullptr, Pictogram::Star},
    {"main_close", nullptr, Pictogram::Cross},
    {"notify_notification", nullptr, Pictogram::Bubble},
    {"notify_caution", "!", Pictogram::Help},
    {"notify_help", "?", Pictogram::Help},
    {"notify_info", "i", Pictogram::Help},
    // Message boxes.
    {"zmmsg_yes", "Yes", Pictogram::None},
    {"zmmsg_no", "No", Pictogram::None},
    {"zmmsg_newok", "OK", Pictogram::None},
    {"zmmsg_newyes", "Yes", Pictogram::None},
    {"zmmsg_newno", "No", Pictogram::None},
    {"zmmsg_deal", "Deal", Pictogram::None},
    // The camera box.
    {"camerabox_highbtn", nullptr, Pictogram::ArrowUp},
    {"camerabox_lowbtn", nullptr, Pictogram::ArrowDown},
    {"camerabox_cwbtn", nullptr, Pictogram::ArrowLeft},
    {"camerabox_ccwbtn", nullptr, Pictogram::ArrowRight},
    {"camerabox_defaultbtn", "Reset", Pictogram::None},
    {"camerabox_snapbtn", nullptr, Pictogram::Camera},
    {"camerabox_modebtn", "View", Pictogram::None},
    {"camerabox_zoombtn", "Zoom", Pictogram::None},
    {"camerabox_zoomminusbtn_", nullptr, Pictogram::Minus},
    {"camerabox_zoomplusbtn_", nullptr, Pictogram::Plus},
    // The options box.
    {"optionbox_soundbtn", "Sound", Pictogram::None},
    {"optionbox_macrobtn", "Macro", Pictogram::None},
    {"optionbox_hotkeybtn", "Keys", Pictogram::None},
    {"optionbox_playbtn", nullptr, Pictogram::Play},
    {"optionbox_stopbtn", nullptr, Pictogram::Stop},
    {"optionbox_savebtn", "Save", Pictogram::None},
    {"optionbox_delbtn", "Delete", Pictogram::None},
    {"optionbox_cancelbtn", "Cancel", Pictogram::None},
    // The chat bar: the mode button shows its mode, the others what they open (their
    // labels, drawn over them, are empty: no word fits 23 pixels).
    {"chat_chat", nullptr, Pictogram::Bubble},
    {"chat_yell", nullptr, Pictogram::Shout},
    {"chat_whisper", nullptr, Pictogram::Whisper},
    {"chat_loud_whisper", nullptr, Pictogram::Whisper},
    {"chat_icon", nullptr, Pictogram::Smiley},
    {"chat_animation", nullptr, Pictogram::Figure},
    {"chat_history", nullptr, Pictogram::Lines},
    // The travel and estate boxes.
    {"enterbox_btn11", "My home", Pictogram::None},
    {"enterbox_btn12", "Estates", Pictogram::None},
    {"enterbox_btn22", "Estates", Pictogram::None},
    {"enterbox_btn13", "Move", Pictogram::None},
    {"estatebox_btn13", "Cancel", Pictogram::None},
    {"enterbox_btn41", "Enter", Pictogram::None},
    {"enterbox_btn42", "Back", Pictogram::None},
    {"estatebox_btn22", "Back", Pictogram::None},
    {"movebox_btn14", "Zoom out", Pictogram::None},
    {"estatebox_btn11", "Buy", Pictogram::None},
    {"estatebox_btn12", "Sell", Pictogram::None},
    {"estatebox_btn41", "OK", Pictogram::None},
    {"estatebox_btn42", "Back", Pictogram::None},
    // The tips.
    {"beginnertip_prebtn", nullptr, Pictogram::ArrowLeft},
    {"beginnertip_nextbtn", nullptr, Pictogram::ArrowRight},
    {"beginnertip_closebtn", "OK", Pictogram::None},
    {"leveluptip_detailbtn", "Details", Pictogram::None},
    {"leveluptip_closebtn", "Close", Pictogram::None},
    {"officialbb_close", nullptr, Pictogram::Cross},
};

// A picture name's state suffix.
struct Parsed {
    std::string base;
    FaceState state = FaceState::Normal;
};

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The name must be longer than the tail, so whatever Lookup cuts off leaves at least one
    // character.
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const Label* Find(const std::string& base)
{
    for (const Label& l : kLabels)
        if (base == l.name) return &l;
    return nullptr;
}

// Tries the full name first, then the name without a state suffix. "leveluptip_closebtn_" is not
// in the table, but without "_" it is, so it gives that row and Pressed; "bag_dis" gives the bag
// and Disabled. When nothing matches the result is null and state stays Normal.
const Label* Lookup(const std::string& name, FaceState& state)
{
    state = FaceState::Normal;
    if (const Label* exact = Find(name)) return exact;
    // The tails end in different characters, so a name can match no more than one and their order
    // does not decide anything.
    static const std::pair<const char*, FaceState> kTails[] = {
        {"_pr", FaceState::Pressed}, {"_on", FaceState::Pressed}, {"_dis", FaceState::Disabled},
        {"_off", FaceState::Disabled}, {"_d", FaceState::Disabled}, {"_", FaceState::Pressed}};
    for (const auto& [tail, s] : kTails)
        if (EndsWith(name, tail))
            if (const Label* l = Find(name.substr(0, name.size() - std::strlen(tail)))) {
                state = s;
                return l;
            }
    return nullptr;
}

// Goes by name alone, whatever the size: "fishbox_head" and "new_flow_headermini" both count.
bool IsTitleBar(const std::string& name)
{
    return EndsWith(name, "_head") || EndsWith(name, "_header") || EndsWith(name, "header") ||
           EndsWith(name, "_minititle") || EndsWith(name, "_headermini");
}

// A frame piece: named for its side and thin (a button named "..._left" is not).
bool IsFrameStrip(const std::string& name, const RgbImage& image)
{
    const int thin = std::min(image.width, image.height), thick = std::max(image.width, image.height);
    // Thin means at most 12 pixels, with the long side at least three times that. "fishbox_left"
    // at 8 by 225 passes; "officialbb_list_top" at 10 by 13 does not, as 13 is less than 30.
    if (thin > 12 || thick < 3 * thin) return false;
    for (const char* tail : {"left", "right", "bottom", "top", "bar"})
        if (EndsWith(name, tail)) return true;
    return false;
}

// A frame piece: the title bar's blue with a dark outer and a lit inner line along its
// long sides.
void PaintFrameStrip(RgbImage& image)
{
    const bool tall = image.height > image.width;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // See-through pixels are skipped, so a strip with cut corners keeps its shape.
            if (Get(image, x, y) == kKey) continue;
            const int across = tall ? x : y, span = tall ? image.width : image.height;
            std::uint32_t c = kFace;
            if (across == 0 || across == span - 1) c = kRim;
            else if (across == 1) c = kFaceLight;
            else if (across == span - 2) c = kFaceShadow;
            Put(image, x, y, c);
        }
}

void PaintTitleBar(RgbImage& image)
{
    for (int y = 0; y < image.height; ++y) {
        // Runs from 0 on the first row to 1 on the last; the height test avoids dividing zero by
        // zero on a bar one pixel high.
        const double t = image.height > 1 ? static_cast<double>(y) / (image.height - 1) : 0.0;
        const std::uint32_t row = y == 0 ? 0x9CC4EA : y == image.height - 1 ? kRim : Mix(kTitleTop, kTitleBottom, t);
        for (int x = 0; x < image.width; ++x) {
            if (Get(image, x, y) == kKey) continue; // a shaped bar keeps its outline
            // The side rims start below row 0, so the bright top line runs the full width.
            Put(image, x, y, (x == 0 || x == image.width - 1) && y > 0 ? kRim : row);
        }
    }
}

} // namespace

int TextWidth(const std::string& text, int pixelHeight, bool bold)
{
    auto& fonts = platform::font::FontService::Instance();
    return fonts.MeasureText(FontOf(pixelHeight, bold), text.data(), text.size()).width;
}

// Tries sizes from maxHeight down and draws at the first one that fits, returning that size. A
// maxHeight under 8 still tries 8. If the text is too wide even then, nothing is drawn and the
// result is 0.
int DrawCentredText(RgbImage& image, const std::string& text, int centreX, int centreY, int maxWidth, int maxHeight,
                    bool bold, std::uint32_t colour)
{
    auto& fonts = platform::font::FontService::Instance();
    for (int size = std::max(8, maxHeight); size >= 8; --size) {
        platform::font::Font* font = FontOf(size, bold);
        const int width = fonts.MeasureText(font, text.data(), text.size()).width;
        const platform::font::FontMetrics m = fonts.GetMetrics(font);
        // The ascent may exceed maxHeight by two pixels, and at size 8 it is not checked at all,
        // so only the width can rule out the last try.
        if (width > maxWidth || (m.ascent > maxHeight + 2 && size > 8)) continue;
        TextMask mask(image);
        // Centre the capitals (about 0.72 of the em) on centreY.
        const int top = centreY - m.ascent + static_cast<int>(std::lround(size * 0.36));
        fonts.DrawText(font, text.data(), text.size(), centreX - width / 2, top, mask.target);
        mask.PaintOnto(image, colour);
        return size;
    }
    return 0;
}

// Fills lines greedily, measuring each candidate line as a whole. Runs of spaces shrink to one,
// and empty text gives no lines.
std::vector<std::string> WrapWords(const std::string& text, int width, int pixelHeight, bool bold)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        if (word.empty()) continue;
        const std::string joined = line.empty() ? word : line + " " + word;
        // The empty-line test lets a word wider than the limit take a line of its own, where it
        // overruns, rather than pushing an empty line first.
        if (!line.empty() && TextWidth(joined, pixelHeight, bold) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Returns the y just below the last line, spacing included, where further text could start; for
// empty text that is the y passed in. There is no height limit, so the caller must leave room.
int DrawWrappedText(RgbImage& image, const std::string& text, int x, int y, int width, int pixelHeight, bool bold,
                    std::uint32_t colour)
{
    auto& fonts = platform::font::FontService::Instance();
    platform::font::Font* font = FontOf(pixelHeight, bold);
    const int lineHeight = fonts.GetMetrics(font).height + 2;
    // One mask collects all the lines and is painted once at the end.
    TextMask mask(image);
    for (const std::string& line : WrapWords(text, width, pixelHeight, bold)) {
        fonts.DrawText(font, line.data(), line.size(), x, y, mask.target);
        y += lineHeight;
    }
    mask.PaintOnto(image, colour);
    return y;
}

// Draws into the largest square that fits, centred in the box: in a box of 30 by 17 the side is 17
// and the left margin (30 - 17) / 2 = 6. Only ink parts take the given colour; parts with a colour
// of their own keep it even on a disabled button. A box with no area draws nothing.
void DrawPictogram(RgbImage& image, Pictogram kind, int x, int y, int w, int h, std::uint32_t colour)
{
    const int side = std::min(w, h);
    const int left = x + (w - side) / 2, top = y + (h - side) / 2;
    for (int py = 0; py < side; ++py)
        for (int px = 0; px < side; ++px) {
            // The half pixel samples at pixel centres, which keeps shapes symmetrical: with a side
            // of 10 the samples run from 0.05 to 0.95.
            const std::uint32_t c = Shape(kind, (px + 0.5) / side, (py + 0.5) / side);
            if (c == kLeave) continue;
            Put(image, left + px, top + py, c == kInkMark ? colour : (c & 0xFFFFFF));
        }
}

// Overwrites every pixel, see-through ones included, so the old content does not matter apart from
// the size.
void PaintFace(RgbImage& image, FaceState state)
{
    const std::uint32_t face = state == FaceState::Pressed ? kPressedFace : state == FaceState::Disabled ? kDisabledFace : kFace;
    // A pressed face takes the shadow colour at its top and left, where a normal one is lit, and
    // so looks sunken.
    const std::uint32_t light = state == FaceState::Pressed ? kFaceShadow : state == FaceState::Disabled ? 0xB4B8BD : kFaceLight;
    const std::uint32_t shade = state == FaceState::Pressed ? 0x4F7FAE : state == FaceState::Disabled ? 0x6A6E74 : kFaceShadow;
    const int w = image.width, h = image.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = face;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) c = kRim;
            else if (x == 1 || y == 1) c = light;
            else if (x == w - 2 || y == h - 2) c = shade;
            else if (state == FaceState::Normal) c = Mix(face, kFaceLight, 0.25 * (1.0 - static_cast<double>(y) / h));
            Put(image, x, y, c);
        }
}

// Puts a square picture on the left and the title and text to its right. At 160 by 120 the side is
// min(100, 64) = 64, the text starts at x 88 and is 62 pixels wide. Body text that runs past the
// foot is lost.
RgbImage TipPage(int width, int height, Pictogram picture, const std::string& title, const std::string& text)
{
    RgbImage image = Filled(width, height, 0xEEF6EF);
    const int side = std::min(height - 20, width * 2 / 5);
    // The picture: a sky and a lawn behind the pictogram.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool lawn = y > side * 3 / 4;
            Put(image, 10 + x, 10 + y, lawn ? Mix(0x5FAF5F, 0x3C8A3C, static_cast<double>(y - side * 3 / 4) / (side / 4 + 1))
                                            : Mix(0x9FD0F5, 0xE3F2FC, static_cast<double>(y) / side));
        }
    // Drawn after the sky and lawn, whose outermost pixels it covers: the far edges are at 9 +
    // side, the square's last row and column.
    for (int i = 0; i < side; ++i) {
        Put(image, 10 + i, 10, 0x3F553D);
        Put(image, 10 + i, 9 + side, 0x3F553D);
        Put(image, 10, 10 + i, 0x3F553D);
        Put(image, 9 + side, 10 + i, 0x3F553D);
    }
    // The box is two thirds of the side, with a sixth free at the left and an eighth above, so the
    // pictogram sits slightly high over the lawn.
    DrawPictogram(image, picture, 10 + side / 6, 10 + side / 8, side * 2 / 3, side * 2 / 3, 0x2E5E8E);
    const int textX = side + 24, textWidth = width - textX - 10;
    DrawCentredText(image, title, textX + textWidth / 2, 22, textWidth, 15, true, 0x1E4672);
    DrawWrappedText(image, text, textX, 42, textWidth, 13, false, 0x1F3A24);
    return image;
}

// Paints from back to front: sky and grass, hills, lake, houses, trees, lamp, then the caption
// band and the frame. Positions are fractions of width and height, so the scene scales with the
// picture; at a height of 600 the horizon is at 330.
RgbImage TownView(int width, int height, std::uint32_t sky, const std::string& caption)
{
    RgbImage image = Filled(width, height, 0);
    const int horizon = height * 11 / 20;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t c = y < horizon ? Mix(sky, 0xF4E8D0, static_cast<double>(y) / horizon)
                                            : Mix(0x6DB45A, 0x3E7B35, static_cast<double>(y - horizon) / (height - horizon));
        for (int x = 0; x < width; ++x) Put(image, x, y, c);
    }
    // Far hills.
    for (int x = 0; x < width; ++x) {
        // One slow wave, just under a full turn across the width. The hills rise between 2 pixels
        // and a tenth of the height plus 2 above the horizon, so the strip never vanishes.
        const int top = horizon - static_cast<int>(height / 10.0 * (1.0 + std::sin(x * 6.0 / width + 1.0)) / 2.0) - 2;
        for (int y = top; y < horizon; ++y) Put(image, x, y, 0x7FA88A);
    }
    // The lake on the right.
    for (int y = horizon + 4; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // An ellipse test with both axes scaled to 1. At 800 by 600 the centre is (608, 450)
            // and the radii are 160 and 84.
            const double a = (x - width * 0.76) / (width * 0.2), b = (y - horizon - height * 0.2) / (height * 0.14);
            // Three light rows follow every six dark ones, giving ripples.
            if (a * a + b * b <= 1.0) Put(image, x, y, (y / 3) % 3 == 0 ? 0x79B4E0 : 0x4E8FC8);
        }
    // Houses: a wall, a roof, a door and a window.
    auto house = [&](int x0, int w, std::uint32_t wall, std::uint32_t roof) {
        const int h = w * 3 / 4, base = horizon + height / 12;
        for (int y = base - h; y < base; ++y)
            for (int x = x0; x < x0 + w; ++x) Put(image, x, y, wall);
        // Each roof row is one pixel wider on both sides than the one above. The three extra rows
        // make the eaves stand out a little past the walls.
        for (int r = 0; r < w / 2 + 3; ++r)
            for (int x = x0 + w / 2 - r; x <= x0 + w / 2 + r; ++x) Put(image, x, base - h - (w / 2 + 3) + r, roof);
        for (int y = base - h / 2; y < base; ++y)
            for (int x = x0 + w / 2 - w / 10; x < x0 + w / 2 + w / 10; ++x) Put(image, x, y, 0x5A3A22);
        for (int y = base - h + h / 6; y < base - h + h / 6 + w / 6; ++y)
            for (int x = x0 + w / 8; x < x0 + w / 8 + w / 6; ++x) Put(image, x, y, 0xFFF2A8);
    };
    house(width / 12, width / 6, 0xE9D8B4, 0xB0452E);
    house(width * 3 / 10, width / 5, 0xD9C7E8, 0x5460A8);
    // Trees: a trunk and a round crown.
    for (int i = 0; i < 5; ++i) {
        // Trees stand at 8, 25, 42, 59 and 76 percent of the width. Odd ones move a thirtieth
        // further right and depth repeats after three, which breaks up the row.
        const int tx = width * (8 + 17 * i) / 100 + (i % 2) * width / 30, ty = horizon + height / 6 + (i % 3) * height / 20;
        const int r = height / 14 + (i % 2) * 2;
        // The trunk starts at the crown's centre and is drawn first, so the crown hides its upper
        // part.
        for (int y = ty - r; y < ty + r / 2; ++y)
            for (int x = tx - r / 5; x <= tx + r / 5; ++x) Put(image, x, y, 0x6B4423);
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) Put(image, tx + x, ty - r + y, (x + y) < 0 ? 0x3F9B3F : 0x2C7A2E);
    }
    // A street lamp.
    const int lx = width * 55 / 100;
    for (int y = horizon - height / 8; y < horizon + height / 8; ++y) Put(image, lx, y, 0x30343A), Put(image, lx + 1, y, 0x30343A);
    for (int y = -3; y <= 3; ++y)
        for (int x = -3; x <= 3; ++x)
            if (x * x + y * y <= 9) Put(image, lx + x, horizon - height / 8 + y, 0xFFE27A);
    // The caption on a dark band across the sky (a loading bar may lie over the foot).
    const int band = std::max(16, height / 9);
    // Reads back what is already painted and keeps 30 percent of it, so the scenery shows faintly
    // through; this has to run after the scene and before the caption.
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < width; ++x) Put(image, x, y, Mix(Get(image, x, y), 0x0B1D30, 0.7));
    DrawCentredText(image, caption, width / 2, band / 2, width - 8, band - 4, true, 0xFFFFFF);
    // A white frame shows the picture's place on the black loading screen.
    for (int x = 0; x < width; ++x)
        for (int y : {0, 1, height - 2, height - 1}) Put(image, x, y, 0xFFFFFF);
    for (int y = 0; y < height; ++y)
        for (int x : {0, 1, width - 2, width - 1}) Put(image, x, y, 0xFFFFFF);
    return image;
}

// Returns true if the picture was repainted and false if it was left untouched, so the caller can
// keep its own version. The label table is asked first, then the title bar names, then the frame
// strips, so a listed name wins even if it also ends like a frame piece.
bool DressInterfacePicture(const std::string& name, RgbImage& image)
{
    if (image.width < 2 || image.height < 2) return false;
    FaceState state = FaceState::Normal;
    // A labelled name under 6 pixels either way is not drawn as a button, but may still count as a
    // title bar or strip below.
    const Label* label = image.width >= 6 && image.height >= 6 ? Lookup(name, state) : nullptr;
    if (label) {
        PaintFace(image, state);
        const std::uint32_t ink = state == FaceState::Disabled ? kDisabledInk : kInk;
        const int shift = state == FaceState::Pressed ? 1 : 0; // a pressed face's content sinks a pixel
        if (label->text) {
            const bool symbol = label->picture == Pictogram::Help;
            DrawCentredText(image, label->text, image.width / 2 + shift, image.height / 2 + shift, image.width - 6,
                            symbol ? image.height - 8 : std::min(13, image.height - 8), true, ink);
        } else {
            // The margin is a seventh of the shorter side but at least 2, so a 9 by 9 button gets
            // a 5 by 5 pictogram.
            const int pad = std::max(2, std::min(image.width, image.height) / 7);
            DrawPictogram(image, label->picture, pad + shift, pad + shift, image.width - 2 * pad, image.height - 2 * pad, ink);
        }
        return true;
    }
    if (IsTitleBar(name)) {
        PaintTitleBar(image);
        return true;
    }
    if (IsFrameStrip(name, image)) {
        PaintFrameStrip(image);
        return true;
    }
    return false;
}

} // namespace sampledata
