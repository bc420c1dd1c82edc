#include "tarvofox/FXLayout.h"

#include <algorithm>

#include "tarvofox/FXWindow.h"

#include "LayoutAxis.h"

using namespace tfx_layout;

namespace {

// The default length along one axis: children stacked along it add up with the
// spacing between them; the others, and those at a fixed place, need room of their own.
FXint PackDefault(FXComposite* comp, int a, FXint pad, FXint spacing)
{
    FXint stacked = 0, widest = 0;
    for (FXWindow* c = comp->getFirst(); c; c = c->getNext()) {
        if (!c->shown()) continue;
        const FXuint h = c->getLayoutHints();
        const FXint size = Size(a, c);
        if (Fixed(a, h)) {
            widest = std::max(widest, Place(a, c) + size - stacked);
            continue;
        }
        if (StackAxis(h) == a) stacked += size + spacing;
        else widest = std::max(widest, size);
    }
    if (stacked > 0) stacked -= spacing;
    return pad + stacked + widest;
}

} // namespace

void fxPackChildren(FXComposite* comp, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
{
    // What is left of the composite, [lo, hi) on each axis, shrinks as children are stacked.
    FXint lo[2] = {pl, pt}, hi[2] = {comp->getWidth() - pr, comp->getHeight() - pb};
    const FXint spacing[2] = {hs, vs};
    for (FXWindow* c = comp->getFirst(); c; c = c->getNext()) {
        if (!c->shown()) continue;
        const FXuint h = c->getLayoutHints();
        FXint size[2] = {Size(kX, c), Size(kY, c)};
        if (Fixed(kX, h) && Fixed(kY, h)) {
            c->position(c->getX(), c->getY(), size[kX], size[kY]);
            continue;
        }
        for (int a : {kX, kY})
            if (Fills(a, h)) size[a] = std::max(0, hi[a] - lo[a]);
        const int m = StackAxis(h), k = 1 - m;
        FXint pos[2] = {0, 0};
        pos[k] = Align(k, c, h, lo[k], hi[k] - lo[k], size[k]);
        if ((h & LAYOUT_SIDE_RIGHT) == kHints[m].farSide) {
            pos[m] = hi[m] - size[m];
            hi[m] -= size[m] + spacing[m];
        } else {
            pos[m] = lo[m];
            lo[m] += size[m] + spacing[m];
        }
        if (Fixed(m, h)) pos[m] = Place(m, c);
        c->position(pos[kX], pos[kY], size[kX], size[kY]);
    }
}

FXint fxPackDefaultWidth(FXComposite* comp, FXint padH, FXint hs, FXint) { return PackDefault(comp, kX, padH, hs); }

FXint fxPackDefaultHeight(FXComposite* comp, FXint padV, FXint, FXint vs) { return PackDefault(comp, kY, padV, vs); }
