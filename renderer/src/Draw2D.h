// 2D drawing state shared by the 2D source files.
#pragma once

#include "Internal.h"
#include "Signature.h"

#include <tarvofl/flUtil.h>

namespace tarvofl::detail {

struct State2D {
    std::int32_t originX = 0, originY = 0;
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    COLORREF foreground = 0;
    COLORREF background = 0;
    HFONT font = nullptr;
    bool textOpaque = false;
    unsigned int lineStyle = 0;
    unsigned int stipple = 0;
    bool transparencyHit = false;
};
extern State2D g_2d;

struct Clip {
    int left, top, right, bottom; // inclusive
};
// clip2D held inside the current target.
Clip EffectiveClip();
std::uint16_t ColourToPixel(COLORREF c);
// One pixel inside the clip; `depth` also writes the nearest depth.
void PlotPixel(int x, int y, std::uint16_t colour, bool depth);

} // namespace tarvofl::detail
