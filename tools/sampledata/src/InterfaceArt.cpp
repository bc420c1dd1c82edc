/*
 * Draws interface pictures in memory, pixel by pixel, and repaints plain ones as buttons, title
 * bars or frame strips according to their names. Pictograms are functions over a unit square:
 * DrawPictogram samples Shape at each pixel's centre, and Shape passes the kinds it does not know
 * to ItemShape. Text is drawn by the font service into a mask first and then painted in colour.
 * DressInterfacePicture ties these together, trying the label table, then titles and captions,
 * then the strips. TipPage, ItemTile and TownView compose whole pictures from the same helpers,
 * and later drawing covers earlier.
 */
#include "InterfaceArt.h"

#include <platform/font/FontService.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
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

// Reads a pixel as 0xRRGGBB from rows of three bytes per pixel without padding. Unlike Put it does
// not test the position, so callers have to keep x and y inside the picture.
std::uint32_t Get(const RgbImage& image, int x, int y)
{
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                           static_cast<std::size_t>(x)) *
                                          3];
    return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

void Put(RgbImage& image, int x, int y, std::uint32_t rgb)
{
    // Points outside the picture are dropped silently. Roofs, tree crowns and tip pictures can
    // therefore run over an edge without clipping of their own.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                     static_cast<std::size_t>(x)) *
                                    3];
    p[0] = static_cast<std::uint8_t>(rgb >> 16);
    p[1] = static_cast<std::uint8_t>(rgb >> 8);
    p[2] = static_cast<std::uint8_t>(rgb);
}

// Blends each channel separately, from a at t = 0 to b at t = 1, rounded to the nearest value. t
// has to stay within 0 and 1: beyond that a channel can leave 0 to 255 and spill into its
// neighbours. A channel of 0xF0 mixed 0.55 towards black is 240 * 0.45 = 108, or 0x6C.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t)
{
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(x + (y - x) * t)) << shift;
    }
    return out;
}

// Asks the shared font service for a font at each call; the fields not set here keep the defaults
// of FontSpec. Measuring and drawing both come through here, so equal arguments describe the same
// font.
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
    // Sets up a cleared mask with one 16-bit cell per pixel and points the draw target at it. The
    // clip edges are the last valid column and row, hence the minus one. Colour 1 is just a mark
    // that differs from the cleared 0; the real colour comes later, in PaintOnto.
    explicit TextMask(const RgbImage& image)
        : pixels(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0)
    {
        target.pixels = pixels.data();
        target.pitch = image.width;
        target.width = image.width;
        target.height = image.height;
        target.clipRight = image.width - 1;
        target.clipBottom = image.height - 1;
        target.colour = 1;
    }

    // The image must have the size the mask was made for, because cells are found by the image's
    // own width. Any value but 0 counts as ink, so there is no smoothing: a pixel is painted fully
    // or left as it was.
    void PaintOnto(RgbImage& image, std::uint32_t colour) const
    {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (pixels[static_cast<std::size_t>(y * image.width + x)]) Put(image, x, y, colour);
    }

    // The target points into this buffer. Resizing it, or copying the struct and drawing through
    // the copy, would leave the target on the wrong memory, so a mask is used where it was made.
    std::vector<std::uint16_t> pixels;
    platform::font::DrawTarget target;
};

// ---- pictogram shapes, in a unit square (u right, v down) ----

bool InCircle(double u, double v, double cx, double cy, double r) { return std::hypot(u - cx, v - cy) <= r; }
// r is the outer radius and t the thickness inwards: 0.42 and 0.07 cover distances from 0.35 to
// 0.42.
bool InRing(double u, double v, double cx, double cy, double r, double t)
{
    const double d = std::hypot(u - cx, v - cy);
    return d <= r && d >= r - t;
}
// All four borders belong to the rectangle, so two that share an edge leave no gap between them.
bool InRect(double u, double v, double x0, double y0, double x1, double y1)
{
    return u >= x0 && u <= x1 && v >= y0 && v <= y1;
}
// Measures the distance to the nearest point of the segment. Clamping k to its ends makes the caps
// round, and t is the full stroke width, so half of it is allowed on either side. A segment of no
// length falls back to k = 0 and draws a dot of diameter t.
bool OnSegment(double u, double v, double ax, double ay, double bx, double by, double t)
{
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double k = len2 > 0 ? ((u - ax) * dx + (v - ay) * dy) / len2 : 0;
    k = std::clamp(k, 0.0, 1.0);
    return std::hypot(u - (ax + k * dx), v - (ay + k * dy)) <= t / 2;
}
// Even-odd test: each edge crossed by a ray to the right flips the answer. j trails i and starts
// at the last point, which closes the outline without repeating the first. An empty list gives
// false, as the loop does not run.
bool InPolygon(double u, double v, const std::vector<std::pair<double, double>>& points)
{
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const auto [xi, yi] = points[i];
        const auto [xj, yj] = points[j];
        // An edge counts when its ends lie on different sides of v. Horizontal edges fail this
        // test, so the division by yj - yi is not reached with zero, and a corner shared by two
        // edges is not counted twice.
        if ((yi > v) != (yj > v) && u < (xj - xi) * (v - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}
// Ten corners 36 degrees apart, alternating between the outer radius 0.47 and the inner 0.2. The
// first points straight up, at (0.5, 0.06). The centre is slightly below the middle because a star
// with its tip up reaches less far down than up.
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
// An ellipse joined with a small triangle at the lower left for the tail. Bubble, Shout and
// Whisper share it and put their own marks in front.
bool InBubble(double u, double v)
{
    const double a = (u - 0.5) / 0.44, b = (v - 0.42) / 0.32;
    return a * a + b * b <= 1.0 || InPolygon(u, v, {{0.22, 0.6}, {0.42, 0.68}, {0.14, 0.92}});
}

// The colour of a pictogram at (u, v): 0 leaves the face, 1 is the ink, anything else
// is that colour with the top bit set (so black can be asked for).
constexpr std::uint32_t kLeave = 0, kInkMark = 1;
// The marked bit keeps colours apart from the two special answers: without it 0x000000 would read
// as kLeave and 0x000001 as kInkMark. DrawPictogram strips the bit again.
constexpr std::uint32_t C(std::uint32_t rgb) { return rgb | 0x80000000u; }

// Scaling both distances by their radii turns the test into one for the unit circle, so neither
// radius may be zero.
bool InEllipse(double u, double v, double cx, double cy, double rx, double ry)
{
    const double a = (u - cx) / rx, b = (v - cy) / ry;
    return a * a + b * b <= 1.0;
}

constexpr std::uint32_t kWood = 0x6B4423;
constexpr std::uint32_t kGold = 0xB8860B;
constexpr std::uint32_t kWhite = 0xF8F8F4;
constexpr std::uint32_t kSkinLight = 0xF2CCA6;

// The items' pictures: the item's body in the ink (its own colour), details in fixed
// colours.
std::uint32_t ItemShape(Pictogram kind, double u, double v)
{
    // The first test that hits decides the pixel, so within a case the front-most details are
    // tested first and the body last. Moving a body test up would hide the buttons, bands and eyes
    // that lie over it.
    switch (kind) {
    case Pictogram::Coin:
        if (InRing(u, v, 0.5, 0.5, 0.42, 0.07)) return C(kGold);
        // The inner disc reaches 0.36 while the rim starts at 0.35, so no gap can show between
        // them. The upright bar is the mark on the coin.
        if (InCircle(u, v, 0.5, 0.5, 0.36)) return InRect(u, v, 0.45, 0.28, 0.55, 0.72) ? C(kGold) : C(kYellow);
        return kLeave;
    case Pictogram::Shirt:
        if (OnSegment(u, v, 0.5, 0.34, 0.5, 0.86, 0.03)) return C(kDark);
        return InPolygon(u, v,
                         {{0.36, 0.12},
                          {0.5, 0.22},
                          {0.64, 0.12},
                          {0.92, 0.3},
                          {0.8, 0.48},
                          {0.7, 0.42},
                          {0.7, 0.9},
                          {0.3, 0.9},
                          {0.3, 0.42},
                          {0.2, 0.48},
                          {0.08, 0.3}})
                   ? kInkMark
                   : kLeave;
    case Pictogram::Trousers:
        if (InRect(u, v, 0.27, 0.1, 0.73, 0.16)) return C(kDark);
        return InPolygon(u, v,
                         {{0.27, 0.1}, {0.73, 0.1}, {0.8, 0.92}, {0.56, 0.92}, {0.5, 0.42}, {0.44, 0.92}, {0.2, 0.92}})
                   ? kInkMark
                   : kLeave;
    case Pictogram::Skirt:
        if (InRect(u, v, 0.33, 0.14, 0.67, 0.22)) return C(kDark);
        return InPolygon(u, v, {{0.33, 0.2}, {0.67, 0.2}, {0.88, 0.84}, {0.12, 0.84}}) ? kInkMark : kLeave;
    case Pictogram::Dress:
        if (OnSegment(u, v, 0.4, 0.08, 0.42, 0.2, 0.05) || OnSegment(u, v, 0.6, 0.08, 0.58, 0.2, 0.05)) return kInkMark;
        return InPolygon(u, v, {{0.38, 0.18}, {0.62, 0.18}, {0.62, 0.38}, {0.86, 0.92}, {0.14, 0.92}, {0.38, 0.38}})
                   ? kInkMark
                   : kLeave;
    case Pictogram::Coat:
        // Buttons first, then the two lapel lines that meet at (0.5, 0.34), then the coat itself
        // in the caller's colour.
        for (double by : {0.42, 0.58, 0.74})
            if (InCircle(u, v, 0.5, by, 0.04)) return C(kDark);
        if (OnSegment(u, v, 0.38, 0.12, 0.5, 0.34, 0.03) || OnSegment(u, v, 0.62, 0.12, 0.5, 0.34, 0.03))
            return C(kDark);
        return InPolygon(u, v,
                         {{0.36, 0.1},
                          {0.64, 0.1},
                          {0.9, 0.3},
                          {0.84, 0.64},
                          {0.74, 0.58},
                          {0.76, 0.94},
                          {0.24, 0.94},
                          {0.26, 0.58},
                          {0.16, 0.64},
                          {0.1, 0.3}})
                   ? kInkMark
                   : kLeave;
    case Pictogram::Glove:
        if (InRect(u, v, 0.3, 0.72, 0.66, 0.92)) return kInkMark;
        if (InCircle(u, v, 0.48, 0.56, 0.2) || InRect(u, v, 0.29, 0.2, 0.38, 0.56) ||
            InRect(u, v, 0.4, 0.12, 0.49, 0.5) || InRect(u, v, 0.51, 0.14, 0.6, 0.5) ||
            InRect(u, v, 0.62, 0.22, 0.7, 0.56) || OnSegment(u, v, 0.64, 0.62, 0.84, 0.44, 0.12))
            return kInkMark;
        return kLeave;
    case Pictogram::Cap:
        if (InCircle(u, v, 0.46, 0.3, 0.04)) return C(kDark);
        // Keeping the upper part of the circle gives the dome, flat at v = 0.64. The peak is the
        // bar below, which reaches out to the right alone and so gives the cap its direction.
        if (InCircle(u, v, 0.46, 0.64, 0.33) && v <= 0.64) return kInkMark;
        return InRect(u, v, 0.46, 0.58, 0.94, 0.68) ? kInkMark : kLeave;
    case Pictogram::Hat:
        // The band covers rows 0.5 to 0.6 of the crown tested next, so it has to come first to be
        // seen.
        if (InRect(u, v, 0.3, 0.5, 0.7, 0.6)) return C(kDark);
        if (InRect(u, v, 0.3, 0.2, 0.7, 0.6)) return kInkMark;
        return InEllipse(u, v, 0.5, 0.64, 0.44, 0.09) ? kInkMark : kLeave;
    case Pictogram::Shoe:
        // A trainer seen from the side: a white sole, the laces over the instep.
        if (InRect(u, v, 0.08, 0.74, 0.94, 0.84)) return C(kWhite);
        for (double lx : {0.36, 0.44, 0.52})
            if (OnSegment(u, v, lx, 0.42, lx + 0.06, 0.5, 0.02)) return C(kWhite);
        return InPolygon(u, v, {{0.1, 0.74}, {0.12, 0.3}, {0.34, 0.3}, {0.62, 0.52}, {0.86, 0.58}, {0.94, 0.74}})
                   ? kInkMark
                   : kLeave;
    case Pictogram::Hair:
        // The face is shown from v = 0.4 downwards, which leaves a fringe of hair above it. The
        // hair's circle is cut off at 0.84 to give a straight lower edge.
        if (InEllipse(u, v, 0.5, 0.6, 0.22, 0.25) && v > 0.4) return C(kSkinLight);
        return InCircle(u, v, 0.5, 0.5, 0.38) && v < 0.84 ? kInkMark : kLeave;
    case Pictogram::Sofa:
        if (InRect(u, v, 0.12, 0.76, 0.18, 0.86) || InRect(u, v, 0.82, 0.76, 0.88, 0.86)) return C(kDark);
        if (OnSegment(u, v, 0.5, 0.58, 0.5, 0.74, 0.025)) return C(kDark);
        if (InRect(u, v, 0.16, 0.3, 0.84, 0.56) || InRect(u, v, 0.1, 0.54, 0.9, 0.76) ||
            InRect(u, v, 0.05, 0.44, 0.2, 0.78) || InRect(u, v, 0.8, 0.44, 0.95, 0.78))
            return kInkMark;
        return kLeave;
    case Pictogram::Chair:
        return InRect(u, v, 0.26, 0.1, 0.36, 0.92) || InRect(u, v, 0.26, 0.5, 0.78, 0.6) ||
                       InRect(u, v, 0.68, 0.6, 0.78, 0.92)
                   ? kInkMark
                   : kLeave;
    case Pictogram::Lamp:
        if (InPolygon(u, v, {{0.34, 0.08}, {0.66, 0.08}, {0.8, 0.38}, {0.2, 0.38}})) return kInkMark;
        if (InRect(u, v, 0.46, 0.38, 0.54, 0.86) || InEllipse(u, v, 0.5, 0.88, 0.2, 0.05)) return C(kDark);
        return kLeave;
    case Pictogram::Bed:
        // Pillow, blanket, mattress and then the wooden ends. The blanket lies within the
        // mattress's area and would vanish behind it if tested later; likewise the mattress hides
        // the part of the headboard it overlaps.
        if (InRect(u, v, 0.2, 0.42, 0.36, 0.53)) return C(kWhite);
        if (InRect(u, v, 0.36, 0.46, 0.92, 0.7)) return kInkMark;
        if (InRect(u, v, 0.08, 0.53, 0.92, 0.7)) return C(kWhite);
        if (InRect(u, v, 0.06, 0.28, 0.17, 0.84) || InRect(u, v, 0.86, 0.7, 0.92, 0.84)) return C(kWood);
        return kLeave;
    case Pictogram::Table:
        return InRect(u, v, 0.06, 0.32, 0.94, 0.44) || InRect(u, v, 0.14, 0.44, 0.22, 0.88) ||
                       InRect(u, v, 0.78, 0.44, 0.86, 0.88)
                   ? kInkMark
                   : kLeave;
    case Pictogram::Vase:
        return InEllipse(u, v, 0.5, 0.62, 0.27, 0.29) || InRect(u, v, 0.41, 0.18, 0.59, 0.4) ||
                       InRect(u, v, 0.34, 0.12, 0.66, 0.19)
                   ? kInkMark
                   : kLeave;
    case Pictogram::Pot:
        if (InPolygon(u, v, {{0.26, 0.54}, {0.74, 0.54}, {0.64, 0.92}, {0.36, 0.92}})) return kInkMark;
        if (InCircle(u, v, 0.36, 0.4, 0.13) || InCircle(u, v, 0.62, 0.36, 0.14) || InCircle(u, v, 0.5, 0.22, 0.11))
            return C(kGreen);
        return kLeave;
    case Pictogram::Rug:
        if (InRect(u, v, 0.14, 0.34, 0.86, 0.38) || InRect(u, v, 0.14, 0.62, 0.86, 0.66)) return C(kYellow);
        if (InRect(u, v, 0.12, 0.22, 0.88, 0.78)) return kInkMark;
        // Tufts from 0.26 to 0.74 in steps of 0.08, seven on either side. The limit 0.76 lies well
        // between the last and the next step, so rounding in the running sum cannot add or lose
        // one.
        for (double fy = 0.26; fy < 0.76; fy += 0.08)
            if (OnSegment(u, v, 0.04, fy, 0.12, fy, 0.03) || OnSegment(u, v, 0.88, fy, 0.96, fy, 0.03)) return kInkMark;
        return kLeave;
    case Pictogram::Radio:
        if (InCircle(u, v, 0.33, 0.6, 0.14)) return C(kDark);
        if (InRect(u, v, 0.56, 0.5, 0.82, 0.58)) return C(kPaleBlue);
        if (InRect(u, v, 0.08, 0.36, 0.92, 0.84)) return kInkMark;
        return OnSegment(u, v, 0.7, 0.36, 0.86, 0.08, 0.04) ? C(kDark) : kLeave;
    case Pictogram::Piano:
        if (InRect(u, v, 0.08, 0.62, 0.92, 0.86)) {
            for (int k = 0; k < 7; ++k) {
                const double kx = 0.15 + 0.12 * k;
                // Positions 2 and 6 have no dark key, which leaves the piano's familiar groups of
                // two and three. The dark keys end at 0.76 and are tested before the grey lines
                // and the white, so they lie on top.
                if (k != 2 && k != 6 && InRect(u, v, kx - 0.025, 0.62, kx + 0.025, 0.76)) return C(kDark);
                if (OnSegment(u, v, kx + 0.06, 0.62, kx + 0.06, 0.86, 0.015)) return C(0x808080);
            }
            return C(kWhite);
        }
        return InRect(u, v, 0.08, 0.18, 0.92, 0.62) || InRect(u, v, 0.1, 0.86, 0.16, 0.94) ||
                       InRect(u, v, 0.84, 0.86, 0.9, 0.94)
                   ? kInkMark
                   : kLeave;
    case Pictogram::Cupboard:
        if (InCircle(u, v, 0.44, 0.5, 0.03) || InCircle(u, v, 0.56, 0.5, 0.03)) return C(kYellow);
        if (OnSegment(u, v, 0.5, 0.12, 0.5, 0.88, 0.025)) return C(kDark);
        return InRect(u, v, 0.2, 0.08, 0.8, 0.92) ? kInkMark : kLeave;
    case Pictogram::Chest:
        if (InRect(u, v, 0.44, 0.4, 0.56, 0.56)) return C(kYellow);
        if (OnSegment(u, v, 0.1, 0.46, 0.9, 0.46, 0.03)) return C(kDark);
        return InRect(u, v, 0.1, 0.28, 0.9, 0.84) ? kInkMark : kLeave;
    case Pictogram::Gift:
        if (InCircle(u, v, 0.38, 0.22, 0.09) || InCircle(u, v, 0.62, 0.22, 0.09) || InRect(u, v, 0.44, 0.32, 0.56, 0.9))
            return C(kYellow);
        return InRect(u, v, 0.14, 0.42, 0.86, 0.9) || InRect(u, v, 0.1, 0.3, 0.9, 0.43) ? kInkMark : kLeave;
    case Pictogram::Apple:
        if (OnSegment(u, v, 0.5, 0.38, 0.55, 0.14, 0.05)) return C(kWood);
        if (InEllipse(u, v, 0.66, 0.22, 0.1, 0.06)) return C(kGreen);
        return InCircle(u, v, 0.39, 0.6, 0.26) || InCircle(u, v, 0.61, 0.6, 0.26) ? kInkMark : kLeave;
    case Pictogram::Fish:
        if (InCircle(u, v, 0.24, 0.46, 0.04)) return C(kDark);
        return InEllipse(u, v, 0.42, 0.5, 0.32, 0.2) || InPolygon(u, v, {{0.68, 0.5}, {0.95, 0.26}, {0.95, 0.74}})
                   ? kInkMark
                   : kLeave;
    case Pictogram::Rod:
        if (InCircle(u, v, 0.3, 0.7, 0.09)) return C(kDark);
        if (OnSegment(u, v, 0.88, 0.1, 0.88, 0.6, 0.02) || InRing(u, v, 0.84, 0.62, 0.05, 0.02)) return C(0x606060);
        return OnSegment(u, v, 0.1, 0.9, 0.88, 0.1, 0.07) ? kInkMark : kLeave;
    case Pictogram::Worm:
        return OnSegment(u, v, 0.12, 0.62, 0.32, 0.44, 0.13) || OnSegment(u, v, 0.32, 0.44, 0.52, 0.62, 0.13) ||
                       OnSegment(u, v, 0.52, 0.62, 0.72, 0.44, 0.13) || OnSegment(u, v, 0.72, 0.44, 0.88, 0.54, 0.13)
                   ? kInkMark
                   : kLeave;
    case Pictogram::Jar:
        if (InRect(u, v, 0.3, 0.48, 0.7, 0.72)) return C(kWhite);
        if (InRect(u, v, 0.28, 0.2, 0.72, 0.34)) return C(kDark);
        return InRect(u, v, 0.22, 0.34, 0.78, 0.86) ? kInkMark : kLeave;
    case Pictogram::Card:
        // The star alone would reach almost across the whole square; the rectangle cuts it to the
        // card's middle. Behind it come the dark field and then the border, which takes the
        // caller's colour.
        if (InPolygon(u, v, Star()) && InRect(u, v, 0.3, 0.2, 0.7, 0.8)) return C(kYellow);
        if (InRect(u, v, 0.28, 0.12, 0.72, 0.88)) return C(0x2A2450);
        return InRect(u, v, 0.22, 0.06, 0.78, 0.94) ? kInkMark : kLeave;
    case Pictogram::Tree:
        if (InRect(u, v, 0.44, 0.58, 0.56, 0.92)) return C(kWood);
        return InCircle(u, v, 0.5, 0.38, 0.32) ? kInkMark : kLeave;
    case Pictogram::Stone: return InEllipse(u, v, 0.5, 0.6, 0.38, 0.26) ? kInkMark : kLeave;
    case Pictogram::Fountain:
        if (InCircle(u, v, 0.3, 0.3, 0.06) || InCircle(u, v, 0.7, 0.3, 0.06) || InCircle(u, v, 0.5, 0.14, 0.07))
            return C(0x4A90D8);
        return InRect(u, v, 0.08, 0.64, 0.92, 0.86) || InRect(u, v, 0.43, 0.3, 0.57, 0.64) ? kInkMark : kLeave;
    case Pictogram::Note:
        for (double ly : {0.3, 0.44, 0.58, 0.72})
            if (OnSegment(u, v, 0.3, ly, 0.7, ly, 0.04)) return C(0x607080);
        return InRect(u, v, 0.2, 0.1, 0.8, 0.9) ? kInkMark : kLeave;
    case Pictogram::Bench:
        return InRect(u, v, 0.06, 0.22, 0.94, 0.32) || InRect(u, v, 0.06, 0.46, 0.94, 0.56) ||
                       InRect(u, v, 0.12, 0.22, 0.18, 0.84) || InRect(u, v, 0.82, 0.22, 0.88, 0.84)
                   ? kInkMark
                   : kLeave;
    case Pictogram::Frame:
        // Inside the frame the green ground rises towards the sides: at the outer edge it starts
        // at v = 0.66, while in the middle its limit 0.8 lies below the picture's end at 0.72, so
        // there the pale sky reaches the bottom.
        if (InRect(u, v, 0.22, 0.28, 0.78, 0.72))
            return v > 0.56 && v > 0.8 - 0.5 * std::abs(u - 0.5) ? C(kGreen) : C(kPaleBlue);
        return InRect(u, v, 0.1, 0.16, 0.9, 0.84) ? kInkMark : kLeave;
    case Pictogram::Tower:
        if (InRect(u, v, 0.24, 0.18, 0.76, 0.5)) return C(kWhite);
        return InRect(u, v, 0.38, 0.08, 0.62, 0.94) ? kInkMark : kLeave;
    case Pictogram::Windmill:
        // The crossed sails are tested before the body, so they turn in front of it. They take the
        // caller's colour and the body stays white.
        if (OnSegment(u, v, 0.2, 0.1, 0.8, 0.7, 0.1) || OnSegment(u, v, 0.8, 0.1, 0.2, 0.7, 0.1)) return kInkMark;
        return InPolygon(u, v, {{0.42, 0.44}, {0.58, 0.44}, {0.66, 0.94}, {0.34, 0.94}}) ? C(kWhite) : kLeave;
    case Pictogram::Arch:
        return InRect(u, v, 0.14, 0.26, 0.3, 0.92) || InRect(u, v, 0.7, 0.26, 0.86, 0.92) ||
                       InRect(u, v, 0.08, 0.12, 0.92, 0.28)
                   ? kInkMark
                   : kLeave;
    case Pictogram::Butterfly:
        if (OnSegment(u, v, 0.5, 0.24, 0.5, 0.8, 0.06)) return C(kDark);
        return InCircle(u, v, 0.31, 0.38, 0.19) || InCircle(u, v, 0.69, 0.38, 0.19) ||
                       InCircle(u, v, 0.35, 0.67, 0.13) || InCircle(u, v, 0.65, 0.67, 0.13)
                   ? kInkMark
                   : kLeave;
    case Pictogram::Sparkle: // a four-pointed twinkle and a small one beside it
        return InPolygon(u, v,
                         {{0.45, 0.08},
                          {0.55, 0.42},
                          {0.86, 0.52},
                          {0.55, 0.62},
                          {0.45, 0.96},
                          {0.35, 0.62},
                          {0.04, 0.52},
                          {0.35, 0.42}}) ||
                       InCircle(u, v, 0.84, 0.18, 0.09)
                   ? kInkMark
                   : kLeave;
    case Pictogram::Heart:
        return InCircle(u, v, 0.33, 0.36, 0.2) || InCircle(u, v, 0.67, 0.36, 0.2) ||
                       InPolygon(u, v, {{0.14, 0.44}, {0.86, 0.44}, {0.5, 0.88}})
                   ? kInkMark
                   : kLeave;
    case Pictogram::Blossom:
        if (InCircle(u, v, 0.5, 0.36, 0.09)) return C(kYellow);
        // Five petals at steps of 72 degrees, the first straight above the centre. They are in
        // ink, so the caller chooses their colour; the otherwise similar Flower has fixed pink
        // petals.
        for (int i = 0; i < 5; ++i) {
            const double a = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / 5;
            if (InCircle(u, v, 0.5 + 0.18 * std::cos(a), 0.36 + 0.18 * std::sin(a), 0.14)) return kInkMark;
        }
        if (OnSegment(u, v, 0.5, 0.5, 0.5, 0.94, 0.07) || InEllipse(u, v, 0.64, 0.74, 0.11, 0.06)) return C(kGreen);
        return kLeave;
    // A kind that neither switch knows draws nothing, which leaves the ground as it was.
    default: return kLeave;
    }
}

// Answers for one sample point with one of three kinds of mark: leave the ground, use the caller's
// ink, or use a fixed colour. As in ItemShape the first hit wins. kLeave is also used on purpose
// before a body test, to cut holes through which the ground shows.
std::uint32_t Shape(Pictogram kind, double u, double v)
{
    switch (kind) {
    case Pictogram::None: return kLeave;
    case Pictogram::Bag:
        if (InRect(u, v, 0.42, 0.5, 0.58, 0.6)) return C(kYellow);
        if (InRect(u, v, 0.16, 0.4, 0.84, 0.9)) return kInkMark;
        // The ring would run all the way round; the limit on v keeps its upper half as the handle,
        // and the bag's body covers the seam from 0.4 on.
        if (v < 0.42 && InRing(u, v, 0.5, 0.42, 0.22, 0.09)) return kInkMark;
        return kLeave;
    case Pictogram::Phone:
        if (InRect(u, v, 0.37, 0.15, 0.63, 0.42)) return C(kPaleBlue);
        // The nine keys are holes in the body: they return kLeave before the body is tested, so
        // the button's own face shows through. They therefore suit any face colour.
        for (double kx : {0.42, 0.5, 0.58})
            for (double ky : {0.53, 0.65, 0.77})
                if (InCircle(u, v, kx, ky, 0.035)) return kLeave;
        return InRect(u, v, 0.3, 0.06, 0.7, 0.94) ? kInkMark : kLeave;
    case Pictogram::Map:
        if (InCircle(u, v, 0.62, 0.42, 0.09)) return C(kRed);
        if (!InRect(u, v, 0.08, 0.18, 0.92, 0.82)) return kLeave;
        // Both outer thirds take the ink and the middle one is pale, which reads as a folded
        // sheet. The red spot was tested before and lies over the folds.
        return (u < 0.36 || u > 0.64) ? kInkMark : C(kPaleBlue);
    case Pictogram::Camera:
        if (InCircle(u, v, 0.5, 0.57, 0.1)) return C(kPaleBlue);
        if (InCircle(u, v, 0.5, 0.57, 0.2)) return C(kDark);
        if (InRect(u, v, 0.08, 0.32, 0.92, 0.84) || InRect(u, v, 0.3, 0.2, 0.56, 0.33)) return kInkMark;
        return kLeave;
    case Pictogram::Gear: {
        // A hole up to 0.13, a full ring to 0.3 and teeth to 0.44. The cosine of eight times the
        // angle gives eight teeth; the limit 0.25 makes each about 19 degrees wide out of its 45.
        const double d = std::hypot(u - 0.5, v - 0.5), a = std::atan2(v - 0.5, u - 0.5);
        if (d <= 0.13) return kLeave;
        if (d <= 0.3) return kInkMark;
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
        return OnSegment(u, v, 0.2, 0.2, 0.8, 0.8, 0.16) || OnSegment(u, v, 0.8, 0.2, 0.2, 0.8, 0.16) ? kInkMark
                                                                                                      : kLeave;
    case Pictogram::Bulb:
        if (InCircle(u, v, 0.5, 0.4, 0.28)) return C(kYellow);
        if (InRect(u, v, 0.38, 0.64, 0.62, 0.88)) return kInkMark;
        return kLeave;
    case Pictogram::Smiley:
        if (InCircle(u, v, 0.36, 0.4, 0.07) || InCircle(u, v, 0.64, 0.4, 0.07)) return C(kDark);
        // The mouth is the lower part of a ring, cut off above v = 0.55. It must be tested before
        // the yellow disc that contains it.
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
        return OnSegment(u, v, 0.2, 0.5, 0.8, 0.5, 0.18) || OnSegment(u, v, 0.5, 0.2, 0.5, 0.8, 0.18) ? kInkMark
                                                                                                      : kLeave;
    case Pictogram::Minus: return OnSegment(u, v, 0.2, 0.5, 0.8, 0.5, 0.18) ? kInkMark : kLeave;
    case Pictogram::ArrowUp:
        return InPolygon(u, v,
                         {{0.5, 0.12}, {0.9, 0.6}, {0.64, 0.6}, {0.64, 0.9}, {0.36, 0.9}, {0.36, 0.6}, {0.1, 0.6}})
                   ? kInkMark
                   : kLeave;
    // The other arrows reuse the upward one with changed coordinates, so all four keep the same
    // proportions. Its tip is at (0.5, 0.12): swapping u and v puts it at the left edge, and 1 - u
    // then moves it to u = 0.88 at the right.
    case Pictogram::ArrowDown: return Shape(Pictogram::ArrowUp, u, 1.0 - v);
    case Pictogram::ArrowLeft: return Shape(Pictogram::ArrowUp, v, u);
    case Pictogram::ArrowRight: return Shape(Pictogram::ArrowUp, v, 1.0 - u);
    case Pictogram::Play: return InPolygon(u, v, {{0.25, 0.15}, {0.85, 0.5}, {0.25, 0.85}}) ? kInkMark : kLeave;
    case Pictogram::Stop: return InRect(u, v, 0.22, 0.22, 0.78, 0.78) ? kInkMark : kLeave;
    case Pictogram::Party:
        for (const double cx : {0.3, 0.7}) {
            if (InCircle(u, v, cx, 0.3, 0.13)) return C(kYellow);
            // The body is a circle around 0.78 whose lower end is cut at 0.92, so it looks like
            // shoulders below the head. The loop draws the same person twice, at 0.3 and 0.7.
            if (v >= 0.5 && v <= 0.92 && InCircle(u, v, cx, 0.78, 0.22)) return kInkMark;
        }
        return kLeave;
    case Pictogram::Pin:
        if (InCircle(u, v, 0.5, 0.3, 0.22)) return C(kRed);
        if (InRect(u, v, 0.3, 0.46, 0.7, 0.54)) return kInkMark;
        return OnSegment(u, v, 0.5, 0.5, 0.5, 0.94, 0.08) ? kInkMark : kLeave;
    case Pictogram::LoosePin:
        if (InCircle(u, v, 0.24, 0.5, 0.2)) return C(kRed);
        if (InRect(u, v, 0.4, 0.32, 0.48, 0.68)) return kInkMark;
        return OnSegment(u, v, 0.44, 0.5, 0.92, 0.5, 0.08) ? kInkMark : kLeave;
    case Pictogram::Tick:
        return OnSegment(u, v, 0.16, 0.52, 0.4, 0.78, 0.17) || OnSegment(u, v, 0.4, 0.78, 0.86, 0.2, 0.17) ? kInkMark
                                                                                                           : kLeave;
    case Pictogram::Dice:
        // The first entry spells out the pair type, and the bare braces after it are read as the
        // same type. The five dots are in fixed dark, so a pale ink suits the die.
        for (const auto& [px, py] : {std::pair{0.32, 0.32}, {0.68, 0.32}, {0.5, 0.5}, {0.32, 0.68}, {0.68, 0.68}})
            if (InCircle(u, v, px, py, 0.08)) return C(kDark);
        return InRect(u, v, 0.14, 0.14, 0.86, 0.86) ? kInkMark : kLeave;
    default: return ItemShape(kind, u, v);
    }
    return kLeave;
}

// ---- the label table ----

struct Label {
    // The name without its state suffix, unless the suffix is part of the entry itself, as in
    // camerabox_zoomminusbtn_: Lookup tries the full name first and then treats such a picture as
    // a normal face.
    const char* name;
    const char* text; // or nullptr for a pictogram
    // With a text, Help marks it as a single symbol that may fill the face, while None marks a
    // word held to a small size. Without a text, this is the picture that is drawn.
    Pictogram picture;
};

// Find searches from the top and takes the first match, so a second entry of the same name would
// have no effect. A label applies to all states of its button; there is no need to list pressed or
// disabled names.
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
    {"menu_fix", nullptr, Pictogram::Pin},
    {"menu_float", nullptr, Pictogram::LoosePin},
    {"notify_notification", nullptr, Pictogram::Bubble},
    {"notify_caution", "!", Pictogram::Help},
    {"notify_help", "?", Pictogram::Help},
    {"notify_info", "i", Pictogram::Help},
    // Message boxes. The classic pair answers notices (the first alone) as well as
    // questions, so its words fit both.
    {"zmmsg_yes", "OK", Pictogram::None},
    {"zmmsg_no", "Cancel", Pictogram::None},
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
    {"optionbox_check", nullptr, Pictogram::Tick},
    {"optionbox_combo", nullptr, Pictogram::ArrowDown},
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
    {"chat_loud_whisper", nullptr, Pictogram::Party},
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
    // The inventory's actions, its gold (dragged into a trade) and its web pages.
    {"new_inv_repair", "Repair", Pictogram::None},
    {"new_inv_deal", "Trade", Pictogram::None},
    {"new_inv_give", "Give", Pictogram::None},
    {"new_inv_union", "Merge", Pictogram::None},
    {"new_inv_disposal", "Sell", Pictogram::None},
    {"new_inv_gold", nullptr, Pictogram::Coin},
    {"itemshop", "Item shop", Pictogram::None},
    {"cashadd", "Add cash", Pictogram::None},
    // The hand phone.
    {"handphone11", nullptr, Pictogram::Phone},
    {"handphone13", nullptr, Pictogram::Cross},
    {"handphone52", "Friends", Pictogram::None},
    {"handphone53", "Messages", Pictogram::None},
    {"handphone54", "Hang up", Pictogram::None},
    {"handphone72", "Options", Pictogram::None},
    // The profile, the party and the skills.
    {"new_ava_save", "Save", Pictogram::None},
    {"register_friend", "Add friend", Pictogram::None},
    {"partyregist", "Invite", Pictogram::None},
    {"partyInfo", "Party", Pictogram::None},
    {"partyregiston", "Invites on", Pictogram::None},
    {"partyregistoff", "Invites off", Pictogram::None},
    {"partyrelease", "Leave", Pictogram::None},
    {"partyinforefresh", "Refresh", Pictogram::None},
    {"DetailUserInfo", "Details", Pictogram::None},
    {"detailuserinfoi", nullptr, Pictogram::Figure},
    {"skillbox_give", "Give", Pictogram::None},
    // The item boxes' feet: storage, trade, union and repair, the hair shop.
    {"storageboxunder22", "Sell", Pictogram::None},
    {"storageboxunder24", "Close", Pictogram::None},
    {"interior_btn", "Interior", Pictogram::None},
    {"dealboxunder22", "OK", Pictogram::None},
    {"dealboxunder24", "Cancel", Pictogram::None},
    {"new_deal_gold", "Gold", Pictogram::None},
    {"complexbutn", "?", Pictogram::Help},
    {"hairboxunder22", "Buy", Pictogram::None},
    {"hairboxunder24", "Close", Pictogram::None},
    // The shops' menus and baskets.
    {"nnmenu_buy", "Buy", Pictogram::None},
    {"nnmenu_cancel", "Cancel", Pictogram::None},
    {"nnmenu_cashbook", "Cash", Pictogram::None},
    {"nnmenu_set_buy", "Buy set", Pictogram::None},
    {"basket_in", nullptr, Pictogram::Plus},
    {"basket_out", nullptr, Pictogram::Minus},
    {"basket_ok", "OK", Pictogram::None},
    {"basket_cancel", nullptr, Pictogram::Cross},
    // The interior's confirmation, the flowers, the rooms and their environment.
    {"confirm_yes", "Yes", Pictogram::None},
    {"confirm_no", "No", Pictogram::None},
    {"new_flow_give", "Give", Pictogram::None},
    {"new_flow_close", "Close", Pictogram::None},
    {"new_room_confirm", "OK", Pictogram::None},
    {"new_room_cancel", "Cancel", Pictogram::None},
    {"new_room_apply", "Apply", Pictogram::None},
    {"new_room_close", "Close", Pictogram::None},
    {"envbox_btn1", nullptr, Pictogram::Bulb},
    {"envbox_btn2", "Colour", Pictogram::None},
    {"envbox_btn3", nullptr, Pictogram::Star},
    {"steel_xi", nullptr, Pictogram::Cross},
    // Fishing, the official board, the finance box and the character editor.
    {"fishbox_throw", "Cast", Pictogram::None},
    {"fishbox_pull", "Reel in", Pictogram::None},
    {"fishbox_contain", "Keep", Pictogram::None},
    {"officialbb_del", nullptr, Pictogram::Cross},
    {"officialbb_eye", nullptr, Pictogram::Lines},
    {"officialbb_list", nullptr, Pictogram::Lines},
    {"financebox42", "Close", Pictogram::None},
    {"ci_save", "Save", Pictogram::None},
    {"ci_exit", "Exit", Pictogram::None},
    {"ci_man", "Man", Pictogram::None},
    {"ci_woman", "Woman", Pictogram::None},
};

// A picture name's state suffix.
struct Parsed {
    std::string base;
    FaceState state = FaceState::Normal;
};

// The name must be longer than the tail, not equal to it, so whatever is left after cutting the
// tail off has at least one character.
bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const Label* Find(const std::string& base)
{
    for (const Label& l : kLabels)
        if (base == l.name) return &l;
    return nullptr;
}

// Finds the label of a picture and the state its name asks for. bag gives the normal face, bag_
// the pressed one and new_flow_give_d the disabled one. When nothing matches, the result is
// nullptr and state stays Normal.
const Label* Lookup(const std::string& name, FaceState& state)
{
    state = FaceState::Normal;
    // The exact name goes first: otherwise an entry that itself ends in an underscore could be
    // taken for the pressed state of another.
    if (const Label* exact = Find(name)) return exact;
    static const std::pair<const char*, FaceState> kTails[] = {
        {"_pr", FaceState::Pressed},   {"_on", FaceState::Pressed}, {"_dis", FaceState::Disabled},
        {"_off", FaceState::Disabled}, {"_d", FaceState::Disabled}, {"_", FaceState::Pressed}};
    // A tail counts when the rest of the name is in the table too. A name that just happens to end
    // in one of them goes on to the next tail and finally to nullptr.
    for (const auto& [tail, s] : kTails)
        if (EndsWith(name, tail))
            if (const Label* l = Find(name.substr(0, name.size() - std::strlen(tail)))) {
                state = s;
                return l;
            }
    return nullptr;
}

bool IsTitleBar(const std::string& name)
{
    // Decides by the end of the name, besides two names that are matched whole. The picture's size
    // plays no part here, unlike in IsFrameStrip.
    return EndsWith(name, "_head") || EndsWith(name, "_header") || EndsWith(name, "header") ||
           EndsWith(name, "_minititle") || EndsWith(name, "_headermini") || name == "tarvomaphead" ||
           name == "tarvomapheadmini";
}

// A frame piece: named for its side and thin (a button named "..._left" is not).
bool IsFrameStrip(const std::string& name, const RgbImage& image)
{
    const int thin = std::min(image.width, image.height), thick = std::max(image.width, image.height);
    // At most 12 pixels thin and at least three times as long. fishbox_left at 8 x 225 passes; a
    // 16 x 16 beginnertip_leftbar is too thick, and officialbb_list_top at 10 x 13 is too short
    // for its width.
    if (thin > 12 || thick < 3 * thin) return false;
    for (const char* tail : {"left", "right", "bottom", "top", "bar"})
        if (EndsWith(name, tail)) return true;
    return false;
}

// A frame piece: the title bar's blue with a dark outer and a lit inner line along its
// long sides.
void PaintFrameStrip(RgbImage& image)
{
    // Works across the short side, so one rule serves upright and lying strips. For a strip 8
    // pixels thick, pixel 0 is rim, 1 lit, 2 to 5 plain, 6 shaded and 7 rim again. A square one
    // counts as lying.
    const bool tall = image.height > image.width;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // See-through pixels are kept, so a strip with cut corners keeps its shape.
            if (Get(image, x, y) == kKey) continue;
            const int across = tall ? x : y, span = tall ? image.width : image.height;
            std::uint32_t c = kFace;
            // The rim is tested first. A strip one or two pixels thick is then all rim, and one of
            // three still has its lit line in the middle.
            if (across == 0 || across == span - 1) c = kRim;
            else if (across == 1) c = kFaceLight;
            else if (across == span - 2) c = kFaceShadow;
            Put(image, x, y, c);
        }
}

// Title bars under a title its dialog writes in dark ink take the pale form.
constexpr const char* kPaleTitleBars[] = {"hairbox_head", "npc_head", "deal_head", "skillbox_head", "audiobox_head"};

bool IsPaleTitleBar(const std::string& name)
{
    // Compares whole names, so a dialog has to be listed by its exact picture name to get the pale
    // bar.
    return std::any_of(std::begin(kPaleTitleBars), std::end(kPaleTitleBars),
                       [&](const char* pale) { return name == pale; });
}

// Pictures that carry words of their own: the estate box shows its head picture in
// place of its title, the options and camera boxes have none, and the character
// editor is built of pictures only.
struct Caption {
    const char* name;
    const char* text;
    int height; // the largest size the words take
};

// A caption does not make its picture a title bar. optionbox_head is both, so it is repainted and
// then lettered; ci_tarvo is not, and its words go over the picture as it came.
constexpr Caption kCaptions[] = {
    {"estatebox_head1", "Estate", 13},
    {"estatebox_head2", "Borrow a room", 13},
    // Dialogs without a title of their own: their head pictures say what they are.
    {"optionbox_head", "Options", 13},
    {"camerabox_head", "Camera", 13},
    {"chattinghistory_head", "Chat history", 13},
    {"party_header", "Party", 13},
    {"roominfobox_head", "Room profile", 13},
    {"envbox_head", "Environment", 13},
    {"fishbox_head", "Fishing", 13},
    {"fishlogbox_head", "Fishing log", 13},
    {"taro_header", "Tarot", 13},
    {"ci_tarvo", "Avatar maker", 24},
    {"ci_title", "Choose a body, a skin tone and a size", 13},
    {"ci_title_r", "Keep your avatar or leave", 13},
    {"ci_nick", "Nickname", 14},
};

// Compares the full name and knows no state suffixes, since captions belong to head pictures and
// not to buttons.
const Caption* FindCaption(const std::string& name)
{
    for (const Caption& c : kCaptions)
        if (name == c.name) return &c;
    return nullptr;
}

// Fills the bar row by row from the top colour to the bottom one, with a lit first row and a dark
// last row. The pale form changes the two end colours and the lit line, while the rim stays the
// same.
void PaintTitleBar(RgbImage& image, bool pale)
{
    const std::uint32_t top = pale ? kPaleTitleTop : kTitleTop, bottom = pale ? kPaleTitleBottom : kTitleBottom;
    const std::uint32_t lit = pale ? 0xFFFFFF : 0x9CC4EA;
    for (int y = 0; y < image.height; ++y) {
        // The top row is 0 and the last row 1, so a 25-pixel bar is at 0.5 in row 12. A bar of a
        // single row would divide by zero and takes 0 instead.
        const double t = image.height > 1 ? static_cast<double>(y) / (image.height - 1) : 0.0;
        const std::uint32_t row = y == 0 ? lit : y == image.height - 1 ? kRim : Mix(top, bottom, t);
        for (int x = 0; x < image.width; ++x) {
            if (Get(image, x, y) == kKey) continue; // a shaped bar keeps its outline
            // The end columns are dark from the second row on; the first row stays lit over its
            // full width.
            Put(image, x, y, (x == 0 || x == image.width - 1) && y > 0 ? kRim : row);
        }
    }
}

} // namespace

// Width in pixels on one line, without wrapping. The length passed on is in bytes, not in
// characters.
int TextWidth(const std::string& text, int pixelHeight, bool bold)
{
    auto& fonts = platform::font::FontService::Instance();
    return fonts.MeasureText(FontOf(pixelHeight, bold), text.data(), text.size()).width;
}

// Draws one line at the largest size that fits, stepping down from maxHeight, and returns that
// size. If the text is too wide even at 8 pixels, nothing is drawn and the result is 0. A
// maxHeight below 8 is raised to 8, so the limit on height can be passed for very low boxes.
int DrawCentredText(RgbImage& image, const std::string& text, int centreX, int centreY, int maxWidth, int maxHeight,
                    bool bold, std::uint32_t colour)
{
    auto& fonts = platform::font::FontService::Instance();
    for (int size = std::max(8, maxHeight); size >= 8; --size) {
        platform::font::Font* font = FontOf(size, bold);
        const int width = fonts.MeasureText(font, text.data(), text.size()).width;
        const platform::font::FontMetrics m = fonts.GetMetrics(font);
        // The ascent may be two pixels over the limit, as capitals do not fill it. At size 8 the
        // height no longer counts, so there the width alone can refuse the text.
        if (width > maxWidth || (m.ascent > maxHeight + 2 && size > 8)) continue;
        TextMask mask(image);
        // Centre the capitals (about 0.72 of the em) on centreY.
        const int top = centreY - m.ascent + static_cast<int>(std::lround(size * 0.36));
        // The row passed is the top of the line, found from the baseline. At size 13 the baseline
        // lies 5 pixels below centreY, since 13 * 0.36 rounds to 5, so the capitals sit evenly
        // around the centre.
        fonts.DrawText(font, text.data(), text.size(), centreX - width / 2, top, mask.target);
        mask.PaintOnto(image, colour);
        return size;
    }
    return 0;
}

// Fills each line with as many words as fit and breaks at spaces alone. Runs of spaces shrink to
// one, because the empty words between them are skipped. An empty text gives no lines.
std::vector<std::string> WrapWords(const std::string& text, int width, int pixelHeight, bool bold)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        // Steps over the space just found, or to the end of the text when there was none, which
        // ends the loop.
        at = space == std::string::npos ? text.size() : space + 1;
        if (word.empty()) continue;
        const std::string joined = line.empty() ? word : line + " " + word;
        // The test for an empty line lets a word wider than the column stand on a line by itself.
        // It is not split, and without the test an empty line would be put out before it.
        if (!line.empty() && TextWidth(joined, pixelHeight, bold) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
    }
    // The loop puts a line out when the next word no longer fits, so the last one is still waiting
    // here.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Returns the row below the last line, so a caller can go on from there; an empty text returns y
// unchanged. There is no limit on height: lines that run past the bottom are cut off by the mask's
// clip edge.
int DrawWrappedText(RgbImage& image, const std::string& text, int x, int y, int width, int pixelHeight, bool bold,
                    std::uint32_t colour)
{
    auto& fonts = platform::font::FontService::Instance();
    platform::font::Font* font = FontOf(pixelHeight, bold);
    const int lineHeight = fonts.GetMetrics(font).height + 2;
    // All the lines share one mask and are painted together at the end, which saves going through
    // the whole picture once per line.
    TextMask mask(image);
    for (const std::string& line : WrapWords(text, width, pixelHeight, bold)) {
        fonts.DrawText(font, line.data(), line.size(), x, y, mask.target);
        y += lineHeight;
    }
    mask.PaintOnto(image, colour);
    return y;
}

// Draws in the largest square that fits the box, centred, so a pictogram is not stretched. A 26 x
// 13 box gives a 13-pixel square set in by 6 from the left. A box without width or height draws
// nothing. Pixels the shape leaves alone keep what was there, so the ground must be painted
// before.
void DrawPictogram(RgbImage& image, Pictogram kind, int x, int y, int w, int h, std::uint32_t colour)
{
    const int side = std::min(w, h);
    const int left = x + (w - side) / 2, top = y + (h - side) / 2;
    for (int py = 0; py < side; ++py)
        for (int px = 0; px < side; ++px) {
            // Samples the middle of the pixel, not its corner, which keeps symmetric shapes
            // symmetric at small sizes.
            const std::uint32_t c = Shape(kind, (px + 0.5) / side, (py + 0.5) / side);
            if (c == kLeave) continue;
            // Ink takes the caller's colour. The mask removes the top bit that marks a fixed
            // colour.
            Put(image, left + px, top + py, c == kInkMark ? colour : (c & 0xFFFFFF));
        }
}

RgbImage ItemTile(int size, Pictogram kind, std::uint32_t colour)
{
    constexpr std::uint32_t kTile = 0xF1EEE4, kTileRim = 0x8C8672;
    RgbImage image = Framed(size, size, kTile, kTileRim);
    // A twelfth of the size, but at least 2 pixels, so small tiles keep the pictogram off their
    // rim: 32 gives 2, 48 gives 4.
    const int pad = std::max(2, size / 12);
    DrawPictogram(image, kind, pad, pad, size - 2 * pad, size - 2 * pad, colour);
    // A dark edge round everything drawn, so a pale item stands out from the tile.
    const RgbImage drawn = image;
    // Leaves out the outermost pixels, since each step reads four neighbours and Get does not test
    // for the border. Reading from the copy and writing to the tile lets each test see the drawing
    // before any darkening.
    for (int y = 1; y < size - 1; ++y)
        for (int x = 1; x < size - 1; ++x) {
            const std::uint32_t c = Get(drawn, x, y);
            if (c == kTile) continue;
            const bool edge = Get(drawn, x - 1, y) == kTile || Get(drawn, x + 1, y) == kTile ||
                              Get(drawn, x, y - 1) == kTile || Get(drawn, x, y + 1) == kTile;
            // Keeps 45 percent of the colour, so the edge is a darker tone of the item and not
            // plain black. A pixel counts as edge when one of its four direct neighbours is bare
            // tile.
            if (edge) Put(image, x, y, Mix(c, 0x000000, 0.55));
        }
    return image;
}

// Repaints the whole rectangle, see-through pixels included, so whatever the picture showed before
// is gone. Labels must therefore be drawn afterwards.
void PaintFace(RgbImage& image, FaceState state)
{
    const std::uint32_t face = state == FaceState::Pressed    ? kPressedFace
                               : state == FaceState::Disabled ? kDisabledFace
                                                              : kFace;
    // The lit side lies at the top and left. A pressed face gets the shadow colour there and a
    // lighter one at the bottom and right, which makes it look sunk in.
    const std::uint32_t light = state == FaceState::Pressed    ? kFaceShadow
                                : state == FaceState::Disabled ? 0xB4B8BD
                                                               : kFaceLight;
    const std::uint32_t shade = state == FaceState::Pressed    ? 0x4F7FAE
                                : state == FaceState::Disabled ? 0x6A6E74
                                                               : kFaceShadow;
    const int w = image.width, h = image.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = face;
            // The rim is tested first, then the lit lines, then the shaded ones, so where a lit
            // and a shaded line meet in a corner the lit one wins. The normal face alone has a
            // soft shine, from a quarter of the lighter colour at the top to almost none at the
            // foot: halfway down it is 0.125.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) c = kRim;
            else if (x == 1 || y == 1) c = light;
            else if (x == w - 2 || y == h - 2) c = shade;
            else if (state == FaceState::Normal) c = Mix(face, kFaceLight, 0.25 * (1.0 - static_cast<double>(y) / h));
            Put(image, x, y, c);
        }
}

// Sets a square picture at the left and a title over wrapped text at the right. For the 412 x 290
// page the square is 164 pixels, the text column starts at 188 and is 214 wide, and the title is
// centred at 295.
RgbImage TipPage(int width, int height, Pictogram picture, const std::string& title, const std::string& text)
{
    RgbImage image = Filled(width, height, 0xEEF6EF);
    // Two fifths of the width, or less where the height with 10 pixels above and below does not
    // allow it.
    const int side = std::min(height - 20, width * 2 / 5);
    // The picture: a sky and a lawn behind the pictogram.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The lowest quarter is lawn: with a side of 164 it starts at row 124. The extra 1 in
            // the lawn's divisor keeps it from being zero for a very small square.
            const bool lawn = y > side * 3 / 4;
            Put(image, 10 + x, 10 + y,
                lawn ? Mix(0x5FAF5F, 0x3C8A3C, static_cast<double>(y - side * 3 / 4) / (side / 4 + 1))
                     : Mix(0x9FD0F5, 0xE3F2FC, static_cast<double>(y) / side));
        }
    for (int i = 0; i < side; ++i) {
        Put(image, 10 + i, 10, 0x3F553D);
        // 9 + side is the square's last row, as it starts at 10; the border lies on the square's
        // own pixels and not around them.
        Put(image, 10 + i, 9 + side, 0x3F553D);
        Put(image, 10, 10 + i, 0x3F553D);
        Put(image, 9 + side, 10 + i, 0x3F553D);
    }
    DrawPictogram(image, picture, 10 + side / 6, 10 + side / 8, side * 2 / 3, side * 2 / 3, 0x2E5E8E);
    const int textX = side + 24, textWidth = width - textX - 10;
    DrawCentredText(image, title, textX + textWidth / 2, 22, textWidth, 15, true, 0x1E4672);
    // The row returned is not used. Text too long for the page is cut at its lower edge, so the
    // tip texts have to be short enough for the column.
    DrawWrappedText(image, text, textX, 42, textWidth, 13, false, 0x1F3A24);
    return image;
}

// Paints a landscape from back to front: sky and ground, hills, lake, houses, trees, lamp, caption
// band and frame. Most measures are fractions of the width or height, so the scene scales with the
// picture. It needs at least 16 rows, because the caption band reads that many through Get.
RgbImage TownView(int width, int height, std::uint32_t sky, const std::string& caption)
{
    RgbImage image = Filled(width, height, 0);
    // The sky takes eleven twentieths of the height: 330 of 600 rows. The houses, the trees, the
    // lake and the lamp are placed relative to this line.
    const int horizon = height * 11 / 20;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t c = y < horizon
                                    ? Mix(sky, 0xF4E8D0, static_cast<double>(y) / horizon)
                                    : Mix(0x6DB45A, 0x3E7B35, static_cast<double>(y - horizon) / (height - horizon));
        for (int x = 0; x < width; ++x) Put(image, x, y, c);
    }
    // Far hills.
    for (int x = 0; x < width; ++x) {
        // The sine is shifted to run from 0 to 1, so the hills rise by up to a tenth of the
        // height. The extra 2 keeps a thin line of hill even at the lowest point.
        const int top = horizon - static_cast<int>(height / 10.0 * (1.0 + std::sin(x * 6.0 / width + 1.0)) / 2.0) - 2;
        for (int y = top; y < horizon; ++y) Put(image, x, y, 0x7FA88A);
    }
    // The lake on the right.
    for (int y = horizon + 4; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double a = (x - width * 0.76) / (width * 0.2), b = (y - horizon - height * 0.2) / (height * 0.14);
            // Three rows of every nine are lighter, which gives the water its ripples.
            if (a * a + b * b <= 1.0) Put(image, x, y, (y / 3) % 3 == 0 ? 0x79B4E0 : 0x4E8FC8);
        }
    // Houses: a wall, a roof, a door and a window.
    auto house = [&](int x0, int w, std::uint32_t wall, std::uint32_t roof) {
        // The base lies a twelfth of the height below the horizon, so the houses stand on the
        // grass. For a width of 100 the wall is 75 high.
        const int h = w * 3 / 4, base = horizon + height / 12;
        for (int y = base - h; y < base; ++y)
            for (int x = x0; x < x0 + w; ++x) Put(image, x, y, wall);
        // The roof is a triangle that widens by a pixel on either side in each row, ending just
        // above the wall and a little wider than it. A width of 100 gives 53 rows.
        for (int r = 0; r < w / 2 + 3; ++r)
            for (int x = x0 + w / 2 - r; x <= x0 + w / 2 + r; ++x) Put(image, x, base - h - (w / 2 + 3) + r, roof);
        // The door takes the lower half of the wall and a fifth of its width in the middle; it is
        // painted over the wall, as is the window after it.
        for (int y = base - h / 2; y < base; ++y)
            for (int x = x0 + w / 2 - w / 10; x < x0 + w / 2 + w / 10; ++x) Put(image, x, y, 0x5A3A22);
        for (int y = base - h + h / 6; y < base - h + h / 6 + w / 6; ++y)
            for (int x = x0 + w / 8; x < x0 + w / 8 + w / 6; ++x) Put(image, x, y, 0xFFF2A8);
    };
    house(width / 12, width / 6, 0xE9D8B4, 0xB0452E);
    house(width * 3 / 10, width / 5, 0xD9C7E8, 0x5460A8);
    // Trees: a trunk and a round crown.
    for (int i = 0; i < 5; ++i) {
        // The trees are 17 percent of the width apart, starting at 8. Odd ones are moved a little
        // to the right, and the foot cycles through three depths, so the row does not look ruled.
        const int tx = width * (8 + 17 * i) / 100 + (i % 2) * width / 30,
                  ty = horizon + height / 6 + (i % 3) * height / 20;
        const int r = height / 14 + (i % 2) * 2;
        for (int y = ty - r; y < ty + r / 2; ++y)
            for (int x = tx - r / 5; x <= tx + r / 5; ++x) Put(image, x, y, 0x6B4423);
        // The crown is centred one radius above the foot and covers the upper part of the trunk
        // drawn before it. Its upper left half is lighter, as if lit from there.
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) Put(image, tx + x, ty - r + y, (x + y) < 0 ? 0x3F9B3F : 0x2C7A2E);
    }
    // A street lamp.
    const int lx = width * 55 / 100;
    for (int y = horizon - height / 8; y < horizon + height / 8; ++y)
        Put(image, lx, y, 0x30343A), Put(image, lx + 1, y, 0x30343A);
    // The light comes after the post and covers its upper end.
    for (int y = -3; y <= 3; ++y)
        for (int x = -3; x <= 3; ++x)
            if (x * x + y * y <= 9) Put(image, lx + x, horizon - height / 8 + y, 0xFFE27A);
    // The caption on a dark band across the sky (a loading bar may lie over the foot).
    const int band = std::max(16, height / 9);
    // Keeps three tenths of what lies beneath, so the band is a dark veil over the sky. It reads
    // the finished scene and therefore has to come after it, and the caption after the band.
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

// Repaints a picture according to its name and returns true when the name was recognised; false
// means the picture is unchanged. The order matters: a label settles the matter, then title bar
// and caption are tried together, and the frame strip is left for names that were neither.
bool DressInterfacePicture(const std::string& name, RgbImage& image)
{
    if (image.width < 2 || image.height < 2) return false;
    FaceState state = FaceState::Normal;
    // Below 6 pixels in either direction no label is looked for, as the text's margins alone take
    // 6. Such small pictures can still become title bars or strips.
    const Label* label = image.width >= 6 && image.height >= 6 ? Lookup(name, state) : nullptr;
    if (label) {
        PaintFace(image, state);
        const std::uint32_t ink = state == FaceState::Disabled ? kDisabledInk : kInk;
        const int shift = state == FaceState::Pressed ? 1 : 0; // a pressed face's content sinks a pixel
        if (label->text) {
            const bool symbol = label->picture == Pictogram::Help;
            // A symbol may use the height less 8, while words stop at 13 pixels so that buttons of
            // different heights look alike. On a 51 x 22 face a word gets 45 pixels of width and
            // 13 of height.
            DrawCentredText(image, label->text, image.width / 2 + shift, image.height / 2 + shift, image.width - 6,
                            symbol ? image.height - 8 : std::min(13, image.height - 8), true, ink);
        } else {
            // A seventh of the shorter side, at least 2 pixels: a 23-pixel button has a margin of
            // 3 and a 17-pixel pictogram. The shift is added to the position alone, so the pressed
            // picture keeps its size.
            const int pad = std::max(2, std::min(image.width, image.height) / 7);
            DrawPictogram(image, label->picture, pad + shift, pad + shift, image.width - 2 * pad,
                          image.height - 2 * pad, ink);
        }
        return true;
    }
    const Caption* caption = FindCaption(name);
    const bool titleBar = IsTitleBar(name);
    // The bar has to be painted before the caption, since it fills all its rows and would wipe the
    // words out.
    if (titleBar) PaintTitleBar(image, IsPaleTitleBar(name));
    // The height is held to the caption's own limit and to the picture less 4. On a 170 x 25 bar,
    // "Fishing" may be 162 pixels wide and 13 high.
    if (caption)
        DrawCentredText(image, caption->text, image.width / 2, image.height / 2, image.width - 8,
                        std::min(caption->height, image.height - 4), true, kInk);
    if (titleBar || caption) return true;
    if (IsFrameStrip(name, image)) {
        PaintFrameStrip(image);
        return true;
    }
    return false;
}

} // namespace sampledata
