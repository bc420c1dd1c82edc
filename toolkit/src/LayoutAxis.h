// Layout written once for both directions: an axis index (kX across, kY down) picks
// the layout hints of that direction and a child's place and size along it, so that
// the horizontal and the vertical packing cannot drift apart.
#pragma once

#include "tarvofox/FXWindow.h"

namespace tfx_layout {

enum Axis : int { kX = 0, kY = 1 };

struct AxisHints {
    FXuint fix;     // both alignment bits: the child keeps its own place
    FXuint fixSize; // the child keeps its own size
    FXuint fill;
    FXuint end; // right or bottom
    FXuint center;
    FXuint farSide; // the side a stacked child is packed from at the far end
};

inline constexpr AxisHints kHints[2] = {
    {LAYOUT_FIX_X, LAYOUT_FIX_WIDTH, LAYOUT_FILL_X, LAYOUT_RIGHT, LAYOUT_CENTER_X, LAYOUT_SIDE_RIGHT},
    {LAYOUT_FIX_Y, LAYOUT_FIX_HEIGHT, LAYOUT_FILL_Y, LAYOUT_BOTTOM, LAYOUT_CENTER_Y, LAYOUT_SIDE_BOTTOM},
};

inline bool Fixed(int a, FXuint hints) { return (hints & kHints[a].fix) == kHints[a].fix; }

// A fill hint stretches a child unless the child is placed explicitly on that axis (its
// place and its size both fixed): such a child keeps its own size. A child stacked in
// its container with a fixed size and a fill hint fills.
inline bool Fills(int a, FXuint hints)
{
    return (hints & kHints[a].fill) && !(Fixed(a, hints) && (hints & kHints[a].fixSize));
}

inline FXint Place(int a, const FXWindow* c) { return a == kX ? c->getX() : c->getY(); }

// The child's own size when its hints fix it, else its default size.
inline FXint Size(int a, FXWindow* c)
{
    if (c->getLayoutHints() & kHints[a].fixSize) return a == kX ? c->getWidth() : c->getHeight();
    return a == kX ? c->getDefaultWidth() : c->getDefaultHeight();
}

// The axis along which the side in the hints stacks a child: left and right stack
// across, top and bottom down.
inline int StackAxis(FXuint hints)
{
    const FXuint side = hints & LAYOUT_SIDE_RIGHT;
    return (side == LAYOUT_SIDE_LEFT || side == LAYOUT_SIDE_RIGHT) ? kX : kY;
}

// The child's place in [lo, lo + avail) by its alignment hints.
inline FXint Align(int a, const FXWindow* c, FXuint hints, FXint lo, FXint avail, FXint size)
{
    if (Fixed(a, hints)) return Place(a, c);
    if (hints & kHints[a].end) return lo + avail - size;
    if (hints & kHints[a].center) return lo + (avail - size) / 2;
    return lo;
}

} // namespace tfx_layout
