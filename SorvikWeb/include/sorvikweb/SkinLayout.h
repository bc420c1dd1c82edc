// Where the skin puts things: the window's shape from the images' key colour, the
// browser's place, the buttons and the window itself, expanded and collapsed.
#pragma once

#include <cstdint>
#include <vector>

#include "sorvikweb/GifDecoder.h"
#include "sorvikweb/SkinContainer.h"

namespace sorvikweb {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};
struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Slots of the skin's bitmaps.
enum Slot {
    kTop = 0,
    kTopAlt = 1,
    kLeft = 2,
    kRight = 3,
    kBottom = 4,
    kRefresh = 5,
    kMinimise = 6,
    kClose = 7,
    kSlots = 8
};
inline constexpr std::uint8_t kKeyColour[3] = {255, 0, 255};
inline constexpr int kCollapsedWidth = 200;

// The image's pixels that are not exactly the key colour, as one-pixel-high runs,
// row by row, moved by (dx, dy).
std::vector<Rect> KeyCutRuns(const SkinImage& image, int dx, int dy);

struct SkinSizes {
    int width[kSlots] = {};
    int height[kSlots] = {};
};

struct Layout {
    int dragHeight = 0;
    int innerWidth = 0, innerHeight = 0;
    Rect browser;      // the browser's place in the window
    Rect browserShown; // the part of it that shows (its own coordinates)
    Rect inner;        // the inner rectangle that joins the window's shape
    Point slotAt[5];   // where images 0..4 go
    Point buttonAt[3]; // refresh, minimise, close
    int windowWidth = 0, windowHeight = 0;
    Point window; // on a screen of the given size
};

Layout ComputeLayout(const SkinSizes& sizes, const SkinSection& section, int screenWidth, int screenHeight);

// The collapsed panel: the strip and the buttons kept at their distance from its right edge.
struct Collapsed {
    int width = kCollapsedWidth, height = 0;
    Point buttonAt[3];
};
Collapsed ComputeCollapsed(const SkinSizes& sizes, const SkinSection& section);

} // namespace sorvikweb
