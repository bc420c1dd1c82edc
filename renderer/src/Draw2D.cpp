// 2D drawing on the current target: state, sprites, fills, lines, rectangles and the
// solid polygon. 2D colours are written without the colour remap; fills and lines
// write the nearest depth so later 3D drawing never covers them.
#include "Draw2D.h"

#include <algorithm>
#include <cstring>

namespace tarvofl::detail {

// Draws sprites, fills, lines and solid polygons straight into the 16-bit colour buffer of
// g_target, steered by the shared state in g_2d. A drawing call first offers its arguments to the
// signature, and when that takes them nothing is drawn. Otherwise the 2D origin is added to the
// coordinates, the shape is cut to a clip, and the pixels are written with the target's width as
// row pitch. The clip is in target coordinates and does not move with the origin. Sprites, fills
// and lines use the 2D clip cut to the current target; polygons use g_raster's instead.
State2D g_2d;

// All four bounds are inclusive, so a target 800 wide gives a right bound of at most 799. The
// result can be empty, with left greater than right, for instance when the target is 0 wide;
// callers must cope with that.
Clip EffectiveClip()
{
    // The stored clip may have been set for another target; never reach past this one.
    Clip c{g_2d.clipLeft, g_2d.clipTop, g_2d.clipRight, g_2d.clipBottom};
    c.left = std::max(c.left, 0);
    c.top = std::max(c.top, 0);
    c.right = std::min(c.right, g_target.width - 1);
    c.bottom = std::min(c.bottom, g_target.height - 1);
    return c;
}

// The low byte of the colour is red, the next green, the next blue, and each keeps its top five
// bits. With redShift 11 and greenShift 6, 0x0000FF becomes 31 << 11 = 0xF800 and 0x00FF00 becomes
// 31 << 6 = 0x07C0.
std::uint16_t ColourToPixel(COLORREF c)
{
    return static_cast<std::uint16_t>((((c >> 3) & 31) << redShift) + (((c >> 11) & 31) << greenShift) +
                                      ((c >> 19) & 31));
}

// Takes target coordinates: the 2D origin is not added here. Pixels outside the clip are dropped,
// which also keeps the index inside the target.
void PlotPixel(int x, int y, std::uint16_t colour, bool depth)
{
    const Clip c = EffectiveClip();
    if (g_target.colour == nullptr || x < c.left || x > c.right || y < c.top || y > c.bottom) {
        return;
    }
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * g_target.width + x;
    g_target.colour[at] = colour;
    if (depth && g_target.depth != nullptr) {
        // This has to come before the write. A primary depth row may still be waiting for its
        // deferred copy from the back buffer, and a copy made afterwards would wipe out the new
        // value.
        TouchDepth(g_target.depth, at, 1);
        g_target.depth[at] = 0xFFFF;
    }
}

namespace {

// The part of a w x h block at (x, y) that lies inside the clip, with the clipping
// rules of sprites and fills: the last row or column at a cut edge is not drawn.
struct Block {
    // In target coordinates, with the origin already added and the clip applied.
    int x = 0, y = 0;       // first drawn pixel
    int srcX = 0, srcY = 0; // offset into the source
    // Counts, not end positions; both are above zero whenever ClipBlock returned true.
    int cols = 0, rows = 0;
};

// Besides working out the visible part, this reports it as drawn, so call it only when the pixels
// are about to be written. With a clip of 0 to 799, a block 10 wide at x = -3 gives x 0, srcX 3
// and 7 columns; at x = 795 it gives 4 columns, 795 to 798.
bool ClipBlock(int x, int y, int w, int h, Block& b)
{
    const Clip c = EffectiveClip();
    if (w <= 0 || h <= 0 || g_target.colour == nullptr) {
        return false;
    }
    // Inclusive far edges, held in 64 bits so that a large position plus a large size cannot
    // overflow.
    const std::int64_t xe = static_cast<std::int64_t>(x) + w - 1, ye = static_cast<std::int64_t>(y) + h - 1;
    if (ye < c.top || y > c.bottom || xe < c.left || x > c.right) {
        return false;
    }
    b.y = std::max(y, c.top);
    b.srcY = b.y - y;
    b.rows = ye > c.bottom ? c.bottom - b.y : h - b.srcY;
    b.x = std::max(x, c.left);
    b.srcX = b.x - x;
    b.cols = xe > c.right ? c.right - b.x : w - b.srcX;
    // A block that only reaches the last column or row of the clip before being cut comes out with
    // a count of zero, and an empty clip can make it negative. Neither may get as far as the row
    // report or the copy loops.
    if (b.rows <= 0 || b.cols <= 0) return false;
    PrimaryRowsDrawn(Area{b.y, b.y + b.rows - 1, b.x, b.x + b.cols - 1});
    return true;
}

// The value is part of the arguments handed to the signature, so the same sprite drawn in two
// kinds gives different arguments.
enum class SpriteKind { Plain, Additive, Shaded };

using Words8 = std::uint16_t __attribute__((vector_size(16)));

// Whether any of the n words from t is `value`, eight at a time.
bool HoldsWord(const std::uint16_t* t, int n, std::uint16_t value)
{
    // A vector compare sets a matching lane to all ones, so OR-ing the results leaves a non-zero
    // lane if there was a match in any group. The words go through memcpy because t need not be
    // aligned to 16 bytes. The last n % 8 words are tested singly.
    int c = 0;
    Words8 found{};
    for (; c + 8 <= n; c += 8) {
        Words8 v;
        std::memcpy(&v, t + c, sizeof v);
        found |= reinterpret_cast<Words8>(v == value);
    }
    bool any = false;
    for (int k = 0; k < 8; ++k) {
        any |= found[k] != 0;
    }
    for (; c < n; ++c) {
        any |= t[c] == value;
    }
    return any;
}

// The plain sprite's block from its packed texels: rows without a keyed texel are
// copied whole.
void DrawPlainRows(const std::uint16_t* texels, int texelPitch, bool hasKey, const Block& b, std::uint16_t transparent)
{
    // Gathers over all rows whether a pixel was written in the target's transparent colour; the
    // shared flag is set once at the end.
    bool hit = false;
    for (int r = 0; r < b.rows; ++r) {
        const std::uint16_t* t = texels + static_cast<std::ptrdiff_t>(r) * texelPitch;
        std::uint16_t* p = g_target.colour + static_cast<std::ptrdiff_t>(b.y + r) * g_target.width + b.x;
        if (!hasKey) {
            std::memcpy(p, t, static_cast<std::size_t>(b.cols) * sizeof *p);
            hit = hit || HoldsWord(t, b.cols, transparent);
            continue;
        }
        // Eight texels at a time: a keyed one writes back the pixel that is there, the
        // same pixels as skipping it.
        int c = 0;
        // Lanes where a written texel equals the transparent colour. Keyed texels are masked out,
        // since they leave the old pixel and must not count as a hit.
        Words8 hits{};
        for (; c + 8 <= b.cols; c += 8) {
            Words8 v, old;
            std::memcpy(&v, t + c, sizeof v);
            std::memcpy(&old, p + c, sizeof old);
            const auto key = reinterpret_cast<Words8>(v == kSpriteKeyTexel);
            const Words8 out = (old & key) | (v & ~key);
            std::memcpy(p + c, &out, sizeof out);
            hits |= ~key & reinterpret_cast<Words8>(v == transparent);
        }
        for (int k = 0; k < 8; ++k) {
            hit |= hits[k] != 0;
        }
        // The up to seven columns left over are done singly: a vector write here would run past
        // the block's right edge.
        for (; c < b.cols; ++c) {
            const std::uint16_t v = t[c];
            if (v == kSpriteKeyTexel) {
                continue;
            }
            p[c] = v;
            hit |= v == transparent;
        }
    }
    if (hit) {
        g_2d.transparencyHit = true;
    }
}

// Returns true on every path, drawn or not, so the result tells a caller nothing about visibility.
bool DrawSprite(int x, int y, int w, int h, int id, SpriteKind kind)
{
    const int args[6] = {x, y, w, h, id, static_cast<int>(kind)};
    if (SignatureTakes(g_target.colour, 0x2D1u, args, sizeof args, false, Reach::block)) {
        return true;
    }
    if (id < 0 || id >= kTextureSlots) {
        return true; // ids outside the table draw nothing
    }
    // Held until the drawing is done, because the slot's pixels and packed texels are read through
    // pointers into the table. The slot is loaded before its size and pixels are looked at.
    std::lock_guard<std::recursive_mutex> lock(g_textureLock);
    LoadSlotLocked(id);
    const TextureSlot& slot = g_slots[id];
    if (slot.pixels == nullptr || slot.width <= 0 || slot.height <= 0) {
        return true;
    }
    // Every kind stays inside the slot's texels.
    w = std::min<int>(w, slot.width);
    // The sprite is cropped, never scaled: asking for 64 x 64 of a 32 x 48 texture draws 32 x 48.
    // This must precede the clipping, which works out the source offsets and counts from w and h.
    h = std::min<int>(h, slot.height);
    x += g_2d.originX;
    y += g_2d.originY;
    Block b;
    if (!ClipBlock(x, y, w, h, b)) {
        return true;
    }
    const std::uint16_t transparent = g_target.transparent;
    if (kind == SpriteKind::Plain) {
        // When there are no packed texels, the plain sprite falls through to the loop below, which
        // converts the three-byte texels as it goes.
        const std::uint16_t* texels = SpriteTexels(g_slots[id]);
        if (texels != nullptr) {
            DrawPlainRows(texels + static_cast<std::size_t>(b.srcY) * slot.width + b.srcX, slot.width,
                          g_slots[id].spriteHasKey, b, transparent);
            return true;
        }
    }
    const bool keyed = slot.keyed != 0;
    for (int r = 0; r < b.rows; ++r) {
        // Three bytes per texel, in the order red, green, blue.
        const std::uint8_t* t = slot.pixels + (static_cast<std::size_t>(b.srcY + r) * slot.width + b.srcX) * 3;
        std::uint16_t* p = g_target.colour + static_cast<std::ptrdiff_t>(b.y + r) * g_target.width + b.x;
        for (int c = 0; c < b.cols; ++c, t += 3, ++p) {
            switch (kind) {
            case SpriteKind::Plain: {
                if (keyed && t[0] == 1) {
                    // Inside the switch this continues the column loop, so t and p still move on
                    // and the pixel keeps its colour. A red byte of 1 marks a keyed texel.
                    continue;
                }
                const auto v =
                    static_cast<std::uint16_t>(((t[0] >> 3) << redShift) + ((t[1] >> 3) << greenShift) + (t[2] >> 3));
                *p = v;
                if (v == transparent) {
                    g_2d.transparencyHit = true;
                }
                break;
            }
            // Adds in five-bit steps and stops at 31: a red of 20 under a texel red of 200 gives
            // 20 + 25 = 45, held to 31. There is no key test, and the transparency flag is left
            // alone.
            case SpriteKind::Additive:
                *p = Pack5(std::min(Red5(*p) + (t[0] >> 3), 31), std::min(Green5(*p) + (t[1] >> 3), 31),
                           std::min(Blue5(*p) + (t[2] >> 3), 31));
                break;
            case SpriteKind::Shaded: {
                if (t[0] == 1) {
                    continue;
                }
                // Red and green are raised by 60 and held to 255, while blue stays as it is: a red
                // of 100 becomes 160 >> 3 = 20, and one of 220 becomes 31. The key test above
                // applies here whatever the slot's keyed flag says.
                const auto v = Pack5(std::min(t[0] + 60, 255) >> 3, std::min(t[1] + 60, 255) >> 3, t[2] >> 3);
                *p = v;
                if (v == transparent) {
                    g_2d.transparencyHit = true;
                }
                break;
            }
            }
        }
    }
    return true;
}

// Does no clipping, unlike PlotPixel: the caller must have checked x and y against the effective
// clip, or the write lands outside the target.
void Put(int x, int y, std::uint16_t colour)
{
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * g_target.width + x;
    g_target.colour[at] = colour;
    if (g_target.depth != nullptr) {
        TouchDepth(g_target.depth, at, 1);
        g_target.depth[at] = 0xFFFF;
    }
}

// i counts pixels along the line. Style 1 draws every second pixel; style 2 draws two and skips
// four, so 0, 1, 6 and 7 are on; other values give a solid line.
bool StyleDraws(int i)
{
    switch (g_2d.lineStyle) {
    case 1: return i % 2 == 0;
    case 2: return (i / 2) % 3 == 0;
    default: return true;
    }
}

} // namespace

} // namespace tarvofl::detail

using namespace tarvofl::detail;

void flSet2DOrigin(POINT& p)
{
    g_2d.originX = p.x;
    g_2d.originY = p.y;
}

void flGet2DOrigin(POINT& p)
{
    p.x = g_2d.originX;
    p.y = g_2d.originY;
}

void flAdd2DOrigin(int dx, int dy)
{
    // The sum is made in 64 bits so the addition cannot overflow before Wrap brings it back to 32.
    g_2d.originX = Wrap(static_cast<std::int64_t>(g_2d.originX) + dx);
    g_2d.originY = Wrap(static_cast<std::int64_t>(g_2d.originY) + dy);
}

// Bounds are inclusive and cut to the target current at the time of the call. A larger target
// chosen later does not widen them again, so the clip has to be set anew for it.
void flsetClipRectangle(int left, int top, int right, int bottom)
{
    g_2d.clipLeft = std::max(left, 0);
    g_2d.clipTop = std::max(top, 0);
    g_2d.clipRight = right >= g_target.width ? g_target.width - 1 : right;
    g_2d.clipBottom = bottom >= g_target.height ? g_target.height - 1 : bottom;
}

void flgetClipRectangle(int& left, int& top, int& right, int& bottom)
{
    left = g_2d.clipLeft;
    top = g_2d.clipTop;
    right = g_2d.clipRight;
    bottom = g_2d.clipBottom;
}

void flsetForeground(COLORREF c) { g_2d.foreground = c; }
void flgetForeground(COLORREF& c) { c = g_2d.foreground; }
void flsetBackground(COLORREF c) { g_2d.background = c; }
void flgetBackground(COLORREF& c) { c = g_2d.background; }
void flsetTextFont(HFONT font) { g_2d.font = font; }
void flsetTextBack(bool opaque) { g_2d.textOpaque = opaque; }
void flsetLineStyle(unsigned int style) { g_2d.lineStyle = style; }
void flsetStipple(unsigned int pattern) { g_2d.stipple = pattern; }
// The flag is set by plain and shaded sprites that write a pixel in the target's transparent
// colour.
void flgetTranspClip(bool& hit)
{
    SignatureReadsPrimary(); // the sprites drawn set it, and only hashing draws none
    hit = g_2d.transparencyHit;
}

// The fifth argument is ignored by all three sprite calls.
bool flDraw2DSprite(int x, int y, int w, int h, int, int id) { return DrawSprite(x, y, w, h, id, SpriteKind::Plain); }
bool flDraw2DSpriteAlpha(int x, int y, int w, int h, int, int id)
{
    return DrawSprite(x, y, w, h, id, SpriteKind::Additive);
}
bool flDraw2DSpriteShaded(int x, int y, int w, int h, int, int id)
{
    return DrawSprite(x, y, w, h, id, SpriteKind::Shaded);
}

bool flDraw2DFillRectangle(int x, int y, int w, int h, COLORREF colour)
{
    const std::int64_t args[5] = {x, y, w, h, static_cast<std::int64_t>(colour)};
    if (SignatureTakes(g_target.colour, 0x2D2u, args, sizeof args, false, Reach::block)) {
        return true;
    }
    // A colour of 0 means no fill: black is not painted and the depth stays untouched.
    if (colour == 0) {
        return true;
    }
    Block b;
    if (!ClipBlock(Wrap(static_cast<std::int64_t>(x) + g_2d.originX), Wrap(static_cast<std::int64_t>(y) + g_2d.originY),
                   w, h, b)) {
        return true;
    }
    const std::uint16_t pixel = ColourToPixel(colour);
    for (int r = 0; r < b.rows; ++r) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(b.y + r) * g_target.width + b.x;
        memset(reinterpret_cast<unsigned short*>(g_target.colour + at), pixel, static_cast<unsigned int>(b.cols));
        if (g_target.depth != nullptr) {
            TouchDepth(g_target.depth, at, b.cols);
            memset(reinterpret_cast<unsigned short*>(g_target.depth + at), static_cast<unsigned short>(0xFFFF),
                   static_cast<unsigned int>(b.cols));
        }
    }
    return true;
}

// Both end points belong to the line. Once past the signature, the result tells the direction:
// true for a horizontal or vertical line, false for a slanted one, whether or not pixels were
// drawn.
bool flDraw2DLine(int x0, int y0, int x1, int y1, COLORREF colour)
{
    const std::int64_t args[5] = {x0, y0, x1, y1, static_cast<std::int64_t>(colour)};
    if (SignatureTakes2D(0x2D3u, args, sizeof args)) {
        return true;
    }
    // Horizontal and vertical lines come out running upwards in coordinate, which the rejection
    // tests further down rely on. A slanted line may still run backwards on one axis: (0, 5) to
    // (5, 0) becomes (5, 0) to (0, 5), and sx and sy carry the signs.
    if (x0 > x1 || y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    std::int64_t ax = static_cast<std::int64_t>(x0) + g_2d.originX, ay = static_cast<std::int64_t>(y0) + g_2d.originY;
    std::int64_t bx = static_cast<std::int64_t>(x1) + g_2d.originX, by = static_cast<std::int64_t>(y1) + g_2d.originY;
    const std::uint16_t pixel = ColourToPixel(colour);
    const Clip c = EffectiveClip();
    if (g_target.colour == nullptr) {
        return ax == bx || ay == by;
    }
    if (ax != bx && ay != by) {
        if (!ClipSegment(ax, ay, bx, by, c.left, c.top, c.right, c.bottom)) {
            return false;
        }
        const std::int64_t dx = bx - ax, dy = by - ay;
        const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
        // One step per pixel along the longer axis; err gathers the shorter one and moves it once
        // past half. From (0, 0) to (4, 2), n is 4 and minor 2, which plots (0,0), (1,0), (2,1),
        // (3,1), (4,2). With n at 0 a single pixel is still plotted. The line style is not
        // consulted here.
        const std::int64_t n = std::max(adx, ady), minor = std::min(adx, ady);
        const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
        std::int64_t x = ax, y = ay, err = 0;
        for (std::int64_t i = 0; i <= n; ++i) {
            if (x >= c.left && x <= c.right && y >= c.top && y <= c.bottom) {
                Put(static_cast<int>(x), static_cast<int>(y), pixel);
            }
            err += minor;
            if (adx >= ady) {
                x += sx;
            } else {
                y += sy;
            }
            if (err > n / 2) {
                if (adx >= ady) {
                    y += sy;
                } else {
                    x += sx;
                }
                err -= n;
            }
        }
        return false;
    }
    // A line whose two ends coincide also comes this way and draws one pixel.
    if (ax == bx) {
        if (ax < c.left || ax > c.right || by < c.top || ay > c.bottom) {
            return true;
        }
        const std::int64_t from = std::max<std::int64_t>(std::min(ay, by), c.top),
                           to = std::min<std::int64_t>(std::max(ay, by), c.bottom);
        // i starts at the first visible pixel, not at the line's own end, so a dash pattern begins
        // afresh at the clip edge.
        for (std::int64_t y = from, i = 0; y <= to; ++y, ++i) {
            if (StyleDraws(static_cast<int>(i))) {
                Put(static_cast<int>(ax), static_cast<int>(y), pixel);
            }
        }
        return true;
    }
    if (ay < c.top || ay > c.bottom || bx < c.left || ax > c.right) {
        return true;
    }
    const std::int64_t from = std::max<std::int64_t>(std::min(ax, bx), c.left);
    std::int64_t to = std::max(ax, bx);
    // A horizontal line that reaches the clip's last column stops one short of it: with a right
    // bound of 799, ends at 799 and at 900 both stop at 798.
    if (to >= c.right) {
        to = c.right - 1;
    }
    for (std::int64_t x = from, i = 0; x <= to; ++x, ++i) {
        if (StyleDraws(static_cast<int>(i))) {
            Put(static_cast<int>(x), static_cast<int>(ay), pixel);
        }
    }
    return true;
}

// The far sides lie at x + w and y + h, so the outline covers w + 1 by h + 1 pixels: a width of 10
// at x = 0 touches columns 0 to 10. Each side is a line call of its own, with its own signature
// entry and dash pattern.
bool flDraw2DRectangle(int x, int y, int w, int h, COLORREF colour)
{
    flDraw2DLine(x, y, x + w, y, colour);
    flDraw2DLine(x + w, y, x + w, y + h, colour);
    flDraw2DLine(x + w, y + h, x, y + h, colour);
    flDraw2DLine(x, y + h, x, y, colour);
    return true;
}

void fldrawLine(int x0, int y0, int x1, int y1) { flDraw2DLine(x0, y0, x1, y1, g_2d.foreground); }
void flfillRectangle(int x, int y, int w, int h) { flDraw2DFillRectangle(x, y, w, h, g_2d.foreground); }

// Here the far sides are at x + w - 1 and y + h - 1, so the outline covers exactly w by h pixels,
// unlike flDraw2DRectangle.
void fldrawRectangle(int x, int y, int w, int h)
{
    const int r = x + w - 1, b = y + h - 1;
    flDraw2DLine(x, y, r, y, g_2d.foreground);
    flDraw2DLine(r, y, r, b, g_2d.foreground);
    flDraw2DLine(r, b, x, b, g_2d.foreground);
    flDraw2DLine(x, b, x, y, g_2d.foreground);
}

void flfillPolygon(POINT* points, int count)
{
    if (points == nullptr || count <= 0) {
        return;
    }
    // RasterSolidPolygon has room for five corners; further points are dropped.
    const int n = std::min(count, 5);
    // The polygon keeps to the raster clip, not the 2D one.
    if (SignatureTakes(g_target.colour, 0x2D4u, points, static_cast<std::size_t>(n) * sizeof(POINT), false,
                       Reach::raster)) {
        return;
    }
    RasterSolidPolygon(points, n, g_2d.foreground);
}

// All four edges count as inside, so with right at 10 an x of 10 is in and 11 is out.
int inArea(int x, int y, int left, int top, int right, int bottom)
{
    return (left <= x && x <= right && top <= y && y <= bottom) ? 1 : 0;
}
int inArea(int x, int y, RECT r) { return inArea(x, y, r.left, r.top, r.right, r.bottom); }

namespace tarvofl::detail {

namespace {
// Two 16.16 x positions per target row, at 2 * row and 2 * row + 1, one for edges running up and
// one for edges running down.
std::int32_t gsx[2 * kEdgeRows];
}

// Walks each edge to note where it crosses the rows, then fills between the two crossings. A row
// holds one value per side and a later edge overwrites an earlier one, so a row is filled as a
// single span. The count must not exceed 5, the size of px and py. Only colour is written, not
// depth.
void RasterSolidPolygon(const POINT* points, int count, COLORREF colour)
{
    if (g_target.colour == nullptr || count <= 0) {
        return;
    }
    // The polygon uses the raster clip, held inside the current 2D target.
    const int clipLeft = std::max(g_raster.clipLeft, 0), clipTop = std::max(g_raster.clipTop, 0);
    const int clipRight = std::min(g_raster.clipRight, g_target.width - 1);
    // The kEdgeRows bound keeps the row index inside gsx.
    const int clipBottom = std::min({g_raster.clipBottom, g_target.height - 1, kEdgeRows - 1});
    std::int32_t px[5], py[5];
    for (int i = 0; i < count; ++i) {
        const std::int64_t x =
            std::clamp<std::int64_t>(static_cast<std::int64_t>(points[i].x) + g_2d.originX, -16383, 16383);
        const std::int64_t y =
            std::clamp<std::int64_t>(static_cast<std::int64_t>(points[i].y) + g_2d.originY, -16383, 16383);
        // The clamp to 16383 makes this shift fit, and the difference of two such values too:
        // 32766 << 16 is still below 2^31.
        px[i] = static_cast<std::int32_t>(x) << 16;
        py[i] = static_cast<std::int32_t>(y) << 16;
    }
    std::int32_t minY = py[0], maxY = py[0];
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, py[i]);
        maxY = std::max(maxY, py[i]);
    }
    for (int i = 0; i < count; ++i) {
        const int a = i, b = (i + 1) % count;
        // A level edge crosses no rows and would make the divisor below zero.
        if (py[a] == py[b]) {
            continue;
        }
        // The side follows from the edge's direction alone, so which one is the left depends on
        // the winding; the fill loop swaps them where needed.
        const int side = py[b] > py[a] ? 1 : 0;
        const int u = py[b] > py[a] ? a : b, l = py[b] > py[a] ? b : a;
        // Change of x per row in 16.16. From (0, 0) to (10, 5) it is 655360 * 256 / 1280 = 131072,
        // or 2.0. The corners lie on whole rows, so the divisor is at least 256.
        const std::int32_t step =
            static_cast<std::int32_t>((static_cast<std::int64_t>(px[l]) - px[u]) * 256 / ((py[l] - py[u]) >> 8));
        std::int32_t x = px[u];
        int first = py[u] >> 16;
        const int end = py[l] >> 16;
        if (first < clipTop) {
            // Moves x down to the first visible row in one go: an edge starting at row -4 with the
            // clip at 0 advances by four steps.
            x = Wrap(x + static_cast<std::int64_t>(step) * (clipTop - first));
            first = clipTop;
        }
        for (int row = first; row < end && row <= clipBottom; ++row) {
            gsx[2 * row + side] = x;
            x = WAdd(x, step);
        }
        const int lowRow = std::min(end, clipBottom);
        // An edge ending above the clip has no row to store, and the test keeps the index from
        // going below zero.
        if (lowRow >= clipTop) {
            gsx[2 * lowRow + side] = px[l];
        }
    }
    const int top = std::max(minY >> 16, clipTop), bottom = std::min(maxY >> 16, clipBottom);
    const std::uint16_t pixel = static_cast<std::uint16_t>(
        ((GetBValue(colour) >> 3)) + ((GetGValue(colour) >> 3) << greenShift) + ((GetRValue(colour) >> 3) << redShift));
    for (int y = top; y <= bottom; ++y) {
        int left = gsx[2 * y] >> 16, right = gsx[2 * y + 1] >> 16;
        if (left > right) {
            std::swap(left, right);
        }
        if (right < clipLeft || left > clipRight) {
            continue;
        }
        const int start = std::max(left, clipLeft);
        // A span cut at either side is one pixel shorter than its visible part. With a clip of 0
        // to 799, 5 to 10 gives 6 pixels, 790 to 805 gives 9 (790 to 798), and -5 to 10 gives 10
        // (0 to 9).
        int n = 0;
        if (right > clipRight) {
            n = clipRight - start;
        } else if (left >= clipLeft) {
            n = right - left + 1;
        } else {
            n = right - clipLeft;
        }
        std::uint16_t* row = g_target.colour + static_cast<std::ptrdiff_t>(y) * g_target.width;
        for (int i = 0; i < n; ++i) {
            row[start + i] = pixel;
        }
    }
}

} // namespace tarvofl::detail
