// Circles, ellipses, arcs and rounded rectangles in the foreground colour.
#include "Draw2D.h"

#include <algorithm>
#include <cmath>

using namespace tarvofl::detail;

namespace {

// Walks the integer ellipse in its two regions; `visit(x, y, counter)` is called at
// every step with the step counter of the region.
template <typename Visit>
void WalkEllipse(std::int64_t rx, std::int64_t ry, Visit visit)
{
    // The ellipse functions check only the upper bound of the radii, so negative ones end here,
    // after the call has been hashed.
    if (rx < 0 || ry < 0) {
        return;
    }
    {
        // From the top of the ellipse rightwards while S = ry²x is at most L = rx²y, the part
        // where x moves faster than y. D is four times the ellipse equation at the midpoint (x +
        // 1, y - 1/2), and M and R are its increments for a step in x and in y. Radii 4 and 2
        // visit (0,2), (1,2), (2,2), (3,1); the second region adds (4,0).
        std::int64_t x = 0, y = ry, S = 0, L = rx * rx * ry;
        std::int64_t D = (1 - 4 * ry) * rx * rx + 4 * ry * ry, M = 12 * ry * ry, R = (8 - 8 * ry) * rx * rx;
        while (S <= L) {
            visit(x, y, x);
            // The midpoint lies on or outside the curve, so the next point is one row nearer the
            // centre.
            if (D >= 0) {
                y -= 1;
                L -= rx * rx;
                D += M + R;
                R += 8 * rx * rx;
            } else {
                D += M;
            }
            M += 8 * ry * ry;
            x += 1;
            S += ry * ry;
            // With both radii 0, S and L stay 0 and the loop condition would hold forever.
            if (ry == 0 && x > rx) {
                break; // a flat ellipse has no second coordinate to close the loop
            }
        }
    }
    {
        // The same walk with the axes exchanged, from the rightmost point, so the counter handed
        // on is y.
        std::int64_t y = 0, x = rx, S = 0, L = ry * ry * rx;
        std::int64_t D = (1 - 4 * rx) * ry * ry + 4 * rx * rx, M = 12 * rx * rx, R = (8 - 8 * rx) * ry * ry;
        while (S <= L) {
            visit(x, y, y);
            if (D >= 0) {
                x -= 1;
                L -= ry * ry;
                D += M + R;
                R += 8 * ry * ry;
            } else {
                D += M;
            }
            M += 8 * rx * rx;
            y += 1;
            S += rx * rx;
            if (rx == 0 && y > ry) {
                break;
            }
        }
    }
}

void Plot(std::int64_t x, std::int64_t y, std::uint16_t colour, bool depth)
{
    // The sums are made in 64 bits; a point beyond int is dropped, where a plain cast would bring
    // it back at another place.
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) {
        return;
    }
    PlotPixel(static_cast<int>(x), static_cast<int>(y), colour, depth);
}

// Radii are bounded so that the ellipse arithmetic stays far inside 64 bits.
constexpr int kMaxRadius = 1 << 15;

} // namespace

// Steps one eighth of the circle and mirrors each point into the other seven. With r = 3, d starts
// at -3 and the offsets are (0,3), (1,3), (2,2).
void fldrawCircle(int cx, int cy, int r)
{
    if (r < 0 || r > kMaxRadius) {
        return;
    }
    const int args[3] = {cx, cy, r};
    // Must precede the first pixel: true means the operation was only hashed. Colour and clip are
    // folded in from g_2d, so the arguments alone suffice here.
    if (SignatureTakes2D(0x2D5u, args, sizeof args)) {
        return;
    }
    const std::uint16_t colour = ColourToPixel(g_2d.foreground);
    std::int64_t d = 3 - 2 * static_cast<std::int64_t>(r);
    std::int64_t rr = r;
    for (std::int64_t i = 0; i <= rr; ++i) {
        Plot(cx + i, cy + rr, colour, false), Plot(cx - i, cy + rr, colour, false),
            Plot(cx + i, cy - rr, colour, false), Plot(cx - i, cy - rr, colour, false);
        Plot(cx + rr, cy + i, colour, false), Plot(cx - rr, cy + i, colour, false),
            Plot(cx + rr, cy - i, colour, false), Plot(cx - rr, cy - i, colour, false);
        if (d < 0) {
            d += 4 * i + 6;
        } else {
            d += 4 * (i - rr) + 10;
            rr -= 1;
        }
    }
}

void fldrawEllipse(int cx, int cy, int rx, int ry)
{
    if (rx > kMaxRadius || ry > kMaxRadius) {
        return;
    }
    const int args[4] = {cx, cy, rx, ry};
    if (SignatureTakes2D(0x2D6u, args, sizeof args)) {
        return;
    }
    const std::uint16_t colour = ColourToPixel(g_2d.foreground);
    const bool styled = g_2d.lineStyle != 0;
    WalkEllipse(rx, ry, [&](std::int64_t x, std::int64_t y, std::int64_t counter) {
        // Counters 0 to 3 are drawn, 4 and 5 left out, 6 to 9 drawn again, in each region
        // separately.
        if (styled && (counter / 2) % 3 == 2) {
            return;
        }
        Plot(cx + x, cy + y, colour, false), Plot(cx - x, cy + y, colour, false), Plot(cx + x, cy - y, colour, false),
            Plot(cx - x, cy - y, colour, false);
    });
}

void flfillEllipse(int cx, int cy, int rx, int ry)
{
    if (rx > kMaxRadius || ry > kMaxRadius) {
        return;
    }
    const int args[4] = {cx, cy, rx, ry};
    if (SignatureTakes2D(0x2D7u, args, sizeof args)) {
        return;
    }
    const std::uint16_t colour = ColourToPixel(g_2d.foreground);
    const Clip c = EffectiveClip();
    WalkEllipse(rx, ry, [&](std::int64_t x, std::int64_t y, std::int64_t) {
        // Cutting the span to the clip first keeps the loop from walking columns outside it. Both
        // ends are inclusive, and an empty span draws nothing.
        const std::int64_t from = std::max<std::int64_t>(cx - x, c.left), to = std::min<std::int64_t>(cx + x, c.right);
        for (std::int64_t px = from; px <= to; ++px) {
            Plot(px, cy + y, colour, true);
            Plot(px, cy - y, colour, true);
        }
    });
}

namespace {

// Draws the whole ellipse under a clip narrowed to the box of the arc's two end points. The angles
// reach the frame signature through that clip, since the ellipse functions hash only centre and
// radii.
void Arc(int cx, int cy, int rx, int ry, float a0, float a1, bool fill)
{
    // Added before the box is built, so that the centre and the clip limits share one coordinate
    // system.
    cx += g_2d.originX;
    cy += g_2d.originY;
    // The quarter turn puts angle 0 at the top, with angles growing clockwise.
    const float p = a0 - 1.57f, q = a1 - 1.57f;
    // Clamped first because casting a float outside the integer's range is undefined.
    const auto t = [](float v) { return static_cast<std::int64_t>(std::clamp(v, -1e9f, 1e9f)); };
    const std::int64_t xa = t(static_cast<float>(rx) * std::cos(p)), xb = t(static_cast<float>(rx) * std::cos(q));
    const std::int64_t ya = t(static_cast<float>(ry) * std::sin(p)), yb = t(static_cast<float>(ry) * std::sin(q));
    const State2D saved = g_2d;
    auto narrow = [](int current, std::int64_t wanted, bool lower) {
        const std::int64_t v = std::clamp<std::int64_t>(wanted, INT32_MIN, INT32_MAX);
        return lower ? std::max<int>(current, static_cast<int>(v)) : std::min<int>(current, static_cast<int>(v));
    };
    // The limits only ever tighten the caller's clip. The extra pixel makes up for truncation:
    // radius 10 from 0 to 1.57 gives ya = -9, and the margin lets row cy - 10 through.
    g_2d.clipLeft = narrow(g_2d.clipLeft, cx + std::min(xa, xb) - 1, true);
    g_2d.clipRight = narrow(g_2d.clipRight, cx + std::max(xa, xb) + 1, false);
    g_2d.clipTop = narrow(g_2d.clipTop, cy + std::min(ya, yb) - 1, true);
    g_2d.clipBottom = narrow(g_2d.clipBottom, cy + std::max(ya, yb) + 1, false);
    if (fill) {
        flfillEllipse(cx, cy, rx, ry);
    } else {
        fldrawEllipse(cx, cy, rx, ry);
    }
    // Only the clip is put back; other fields of g_2d keep whatever the drawing left in them.
    g_2d.clipLeft = saved.clipLeft, g_2d.clipTop = saved.clipTop, g_2d.clipRight = saved.clipRight,
    g_2d.clipBottom = saved.clipBottom;
}

} // namespace

void fldrawArc(int cx, int cy, int rx, int ry, float a0, float a1) { Arc(cx, cy, rx, ry, a0, a1, false); }
void flfillArc(int cx, int cy, int rx, int ry, float a0, float a1) { Arc(cx, cy, rx, ry, a0, a1, true); }

// The radius must fit twice into each side, or the straight edges would run backwards. Each corner
// is a quarter arc, for which the box of the end points is just that quarter.
void fldrawRoundRectangle(int x, int y, int w, int h, int r)
{
    if (w < 2 * r || h < 2 * r || r < 0) {
        return;
    }
    fldrawLine(x + r, y, x + w - r, y);
    fldrawLine(x + r, y + h, x + w - r, y + h);
    fldrawLine(x, y + r, x, y + h - r);
    fldrawLine(x + w, y + r, x + w, y + h - r);
    fldrawArc(x + r, y + r, r, r, -1.57f, 0.0f);
    fldrawArc(x + w - r, y + r, r, r, 0.0f, 1.57f);
    fldrawArc(x + r, y + h - r, r, r, 3.141592f, 4.71f);
    fldrawArc(x + w - r, y + h - r, r, r, 1.57f, 3.141592f);
}

void flfillRoundRectangle(int x, int y, int w, int h, int r)
{
    if (w < 2 * r || h < 2 * r || r < 0) {
        return;
    }
    // Four edge strips and the middle leave only the r by r corners to the arcs.
    flfillRectangle(x + r, y, w - 2 * r, r);
    flfillRectangle(x + r, y + h - r, w - 2 * r, r);
    flfillRectangle(x, y + r, r, h - 2 * r);
    flfillRectangle(x + w - r, y + r, r, h - 2 * r);
    flfillRectangle(x + r, y + r, w - 2 * r, h - 2 * r);
    flfillArc(x + r, y + r, r, r, -1.57f, 0.0f);
    // Right and bottom centres sit one pixel further in than in the outline: with x = 0, w = 20, r
    // = 5 the fill reaches column 19, the outline column 20.
    flfillArc(x + w - r - 1, y + r, r, r, 0.0f, 1.57f);
    flfillArc(x + r, y + h - r - 1, r, r, 3.141592f, 4.71f);
    flfillArc(x + w - r - 1, y + h - r - 1, r, r, 1.57f, 3.141592f);
}
