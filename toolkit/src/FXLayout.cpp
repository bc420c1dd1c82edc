#include "tarvofox/FXLayout.h"

#include <algorithm>

#include "tarvofox/FXWindow.h"

namespace {

bool FixX(FXuint h) { return (h & LAYOUT_FIX_X) == LAYOUT_FIX_X; }
bool FixY(FXuint h) { return (h & LAYOUT_FIX_Y) == LAYOUT_FIX_Y; }

FXint ChildW(FXWindow* c)
{
    return (c->getLayoutHints() & LAYOUT_FIX_WIDTH) ? c->getWidth() : c->getDefaultWidth();
}

FXint ChildH(FXWindow* c)
{
    return (c->getLayoutHints() & LAYOUT_FIX_HEIGHT) ? c->getHeight() : c->getDefaultHeight();
}

} // namespace

void fxPackChildren(FXComposite* comp, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
{
    FXint left = pl, right = comp->getWidth() - pr, top = pt, bottom = comp->getHeight() - pb;
    for (FXWindow* c = comp->getFirst(); c; c = c->getNext()) {
        if (!c->shown()) continue;
        const FXuint h = c->getLayoutHints();
        FXint w = ChildW(c), ht = ChildH(c);
        if (FixX(h) && FixY(h)) {
            c->position(c->getX(), c->getY(), w, ht);
            continue;
        }
        FXint x = left, y = top;
        const FXuint side = h & LAYOUT_SIDE_RIGHT;
        if (side == LAYOUT_SIDE_TOP || side == LAYOUT_SIDE_BOTTOM) {
            if (h & LAYOUT_FILL_X) w = std::max(0, right - left);
            if (h & LAYOUT_FILL_Y) ht = std::max(0, bottom - top);
            if (FixX(h)) x = c->getX();
            else if (h & LAYOUT_RIGHT) x = right - w;
            else if (h & LAYOUT_CENTER_X) x = left + (right - left - w) / 2;
            if (side == LAYOUT_SIDE_BOTTOM) {
                y = bottom - ht;
                bottom -= ht + vs;
            } else {
                y = top;
                top += ht + vs;
            }
            if (FixY(h)) y = c->getY();
        } else {
            if (h & LAYOUT_FILL_X) w = std::max(0, right - left);
            if (h & LAYOUT_FILL_Y) ht = std::max(0, bottom - top);
            if (FixY(h)) y = c->getY();
            else if (h & LAYOUT_BOTTOM) y = bottom - ht;
            else if (h & LAYOUT_CENTER_Y) y = top + (bottom - top - ht) / 2;
            if (side == LAYOUT_SIDE_RIGHT) {
                x = right - w;
                right -= w + hs;
            } else {
                x = left;
                left += w + hs;
            }
            if (FixX(h)) x = c->getX();
        }
        c->position(x, y, w, ht);
    }
}

FXint fxPackDefaultWidth(FXComposite* comp, FXint padH, FXint hs, FXint)
{
    FXint stacked = 0, widest = 0;
    for (FXWindow* c = comp->getFirst(); c; c = c->getNext()) {
        if (!c->shown()) continue;
        const FXuint h = c->getLayoutHints();
        const FXint w = ChildW(c);
        if (FixX(h)) {
            widest = std::max(widest, c->getX() + w - stacked);
            continue;
        }
        const FXuint side = h & LAYOUT_SIDE_RIGHT;
        if (side == LAYOUT_SIDE_LEFT || side == LAYOUT_SIDE_RIGHT)
            stacked += w + hs;
        else
            widest = std::max(widest, w);
    }
    if (stacked > 0) stacked -= hs;
    return padH + stacked + widest;
}

FXint fxPackDefaultHeight(FXComposite* comp, FXint padV, FXint, FXint vs)
{
    FXint stacked = 0, tallest = 0;
    for (FXWindow* c = comp->getFirst(); c; c = c->getNext()) {
        if (!c->shown()) continue;
        const FXuint h = c->getLayoutHints();
        const FXint ht = ChildH(c);
        if (FixY(h)) {
            tallest = std::max(tallest, c->getY() + ht - stacked);
            continue;
        }
        const FXuint side = h & LAYOUT_SIDE_RIGHT;
        if (side == LAYOUT_SIDE_TOP || side == LAYOUT_SIDE_BOTTOM)
            stacked += ht + vs;
        else
            tallest = std::max(tallest, ht);
    }
    if (stacked > 0) stacked -= vs;
    return padV + stacked + tallest;
}
