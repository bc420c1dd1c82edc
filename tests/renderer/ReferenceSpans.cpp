// One loop per filler, reading and advancing every span value each pixel, with the
// fill mode, key and alpha mode decided inside the loop: slow and obviously right.
#include "ReferenceSpans.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace rtest {

namespace {

using tarvofl::testing::SpanSetup;
using tarvofl::testing::SpanValues;

// Draws a single row of 16-bit pixels by one of eight numbered fillers and hands back the
// interpolated values as they stand after the last pixel. ReferenceSpan copies the setup into a
// Ref, which a filler then reads and steps as it walks the colour and depth rows. A pixel's depth,
// light and texel are worked out from the current values before those values move on. The step
// also runs for pixels that are rejected, since later pixels and the returned state depend on it.
// Larger depth values win, and an equal one passes.
constexpr int kRedShift = 11;
constexpr int kGreenShift = 6;

// Three bytes per texel. The masks are size minus one, so coordinates wrap correctly only when
// width and height are powers of two.
struct Sampler {
    const std::uint8_t* pixels = nullptr;
    int width = 0, wmask = 0, hmask = 0;
};

// State of one call: s changes with each pixel, d is the fixed step. The table pointers are
// fetched when a Ref is built, so every call asks for them afresh.
struct Ref {
    SpanValues s;
    SpanValues d;
    int x = 0, y = 0;
    Sampler tex, alpha;
    const std::uint8_t* tile = nullptr;
    bool keyed = false;
    int mode = 0;
    float src = 0, dst = 0;
    bool translucent = false, depthWrite = true;
    const std::uint8_t* fogShade = tarvofl::testing::FogShadeTable();
    const std::uint8_t* dither = tarvofl::testing::DitherTable();
    const std::uint8_t* blend = tarvofl::testing::BlendTable();
    const std::uint16_t* remap = tarvofl::testing::RemapTable();
    const std::uint16_t* inverse = tarvofl::testing::InverseRemapTable();
};

// Adds as unsigned so that overflow wraps: 0x7FFFFFFF plus 1 gives the lowest negative value. A
// plain signed addition would be undefined there, and spans may run past the range.
std::int32_t WAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
// Each part must already be within 0 to 31, or it carries into its neighbour. Bit 5 stays clear,
// because green starts at bit 6.
std::uint16_t Pack5(int r, int g, int b)
{
    return static_cast<std::uint16_t>((r << kRedShift) + (g << kGreenShift) + b);
}
int Red5(std::uint16_t p) { return (p >> kRedShift) & 31; }
int Green5(std::uint16_t p) { return (p >> kGreenShift) & 31; }
int Blue5(std::uint16_t p) { return p & 31; }
// Keeps bits 12 to 27, so 0x08000000 becomes 0x8000 and 0x10000000 wraps to 0. The shift is
// unsigned to keep sign bits out.
std::uint16_t DepthValue(std::int32_t depth)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(depth) >> 12);
}
// Gives a byte offset to one of 32 fog levels, 0x8000 bytes apart: 0x20000 is level 4. Clamping
// comes first, so a ramp that leaves the range stays on the end level.
int FogOffset(std::int32_t fog) { return std::clamp(fog, 0, 0xF8000) & ~0x7FFF; }
// Picks one of 128 shade rows of 256 bytes inside a fog level: 20000 gives 19968, which is row 78.
int ShadeOffset(std::int32_t shade) { return std::clamp(shade, 0, 32640) & ~0xFF; }
// Dropping the low two bits of c leaves 64 entries of four bytes in a row, and k picks the channel
// within an entry.
int Lit(const Ref& r, int fo, int so, int c, int k) { return r.fogShade[fo + so + (c & 0xFC) + k]; }
// With no texel, the one interpolated value serves twice: as the shade row and, shifted by 9, as
// the entry in it. For 20000 that is row offset 19968 plus 39 * 4 = 156.
int Untextured(const Ref& r, int fo, std::int32_t c, int k)
{
    c = std::clamp(c, 0, 32640);
    return r.fogShade[fo + (c & ~0xFF) + ((c >> 9) * 4) + k];
}
// Coordinates are 16.16 fixed point, and the mask wraps them both ways: column -1 becomes the last
// column. In a texture 32 wide, column 5 of row 7 lies at byte (7 * 32 + 5) * 3 = 687.
const std::uint8_t* Texel(const Sampler& s, std::int32_t u, std::int32_t v)
{
    const int row = (v >> 16) & s.hmask;
    const int col = (u >> 16) & s.wmask;
    return s.pixels +
           (static_cast<std::size_t>(row) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(col)) * 3;
}
// One 256-byte table for each cell of a repeating 4 by 4 pattern: x 5, y 2 uses cell 1 + 4 * 2 =
// 9.
const std::uint8_t* Dither(const Ref& r, int x, int y) { return r.dither + ((x & 3) + 4 * (y & 3)) * 256; }
// The fraction is cut off after the sum: 20 * 0.5 + 10 * 0.75 = 17.5 gives 17. The cap is needed
// because the two ratios may add up to more than 1.
int Blend(int lit5, int dest, float src, float dst)
{
    return std::min(static_cast<int>(static_cast<float>(lit5) * src + static_cast<float>(dest) * dst), 31);
}

// The textured fillers pass false, so red, green and blue come back at their start values.
// Stepping them there would change the returned state.
void Advance(Ref& r, bool colours)
{
    SpanValues& s = r.s;
    const SpanValues& d = r.d;
    s.depth = WAdd(s.depth, d.depth), s.u = WAdd(s.u, d.u), s.v = WAdd(s.v, d.v), s.shade = WAdd(s.shade, d.shade);
    s.fog = WAdd(s.fog, d.fog), s.alpha = WAdd(s.alpha, d.alpha), s.su = WAdd(s.su, d.su), s.sv = WAdd(s.sv, d.sv);
    if (colours) {
        s.red = WAdd(s.red, d.red), s.green = WAdd(s.green, d.green), s.blue = WAdd(s.blue, d.blue);
    }
}

void Untextured(Ref& r, std::uint16_t* c, std::uint16_t* z, int count, bool additive)
{
    for (int i = 0; i < count; ++i) {
        const SpanValues& s = r.s;
        const std::uint16_t dz = DepthValue(s.depth);
        if (dz >= z[i]) {
            z[i] = dz;
            const int fo = FogOffset(s.fog);
            if (additive) {
                // r.x stays at the span's start, so i has to be added to keep the pattern fixed to
                // the screen.
                const std::uint8_t* dither = Dither(r, r.x + i, r.y);
                const std::uint16_t d = c[i];
                c[i] = r.remap[Pack5(std::min(dither[Untextured(r, fo, s.red, 0)] + Red5(d), 31),
                                     std::min(dither[Untextured(r, fo, s.green, 1)] + Green5(d), 31),
                                     std::min(dither[Untextured(r, fo, s.blue, 2)] + Blue5(d), 31))];
            } else {
                c[i] = r.remap[Pack5(Untextured(r, fo, s.red, 0) >> 3, Untextured(r, fo, s.green, 1) >> 3,
                                     Untextured(r, fo, s.blue, 2) >> 3)];
            }
        }
        Advance(r, true);
    }
}

void Textured(Ref& r, std::uint16_t* c, std::uint16_t* z, int count)
{
    for (int i = 0; i < count; ++i) {
        const SpanValues& s = r.s;
        const std::uint16_t dz = DepthValue(s.depth);
        const std::uint8_t* t = Texel(r.tex, s.u, s.v);
        // A keyed texel is recognised by its first byte alone. It leaves both colour and depth
        // untouched, so whatever lies behind shows through.
        if (!(r.keyed && t[0] == 1)) {
            const int fo = FogOffset(s.fog), so = ShadeOffset(s.shade);
            const std::uint16_t d = c[i];
            const int lr = Lit(r, fo, so, t[0], 0) >> 3, lg = Lit(r, fo, so, t[1], 1) >> 3,
                      lb = Lit(r, fo, so, t[2], 2) >> 3;
            const std::uint16_t blended =
                r.remap[Pack5(Blend(lr, Red5(d), r.src, r.dst), Blend(lg, Green5(d), r.src, r.dst),
                              Blend(lb, Blue5(d), r.src, r.dst))];
            // Mode 1 draws opaque where depth passes and blends where it fails, leaving the stored
            // depth alone in that case. Modes 2 to 4 never write depth, and any other mode is a
            // plain opaque draw.
            switch (r.mode) {
            case 1:
                if (dz >= z[i]) {
                    z[i] = dz;
                    c[i] = r.remap[Pack5(lr, lg, lb)];
                } else {
                    c[i] = blended;
                }
                break;
            case 2:
                if (dz >= z[i]) {
                    // The texel is a signed offset around 16, with no light or remap applied: byte
                    // 128 changes nothing, and byte 200 adds 25 - 16 = 9. Clamping holds each
                    // channel within its five bits.
                    c[i] = Pack5(std::clamp(Red5(d) + (t[0] >> 3) - 16, 0, 31),
                                 std::clamp(Green5(d) + (t[1] >> 3) - 16, 0, 31),
                                 std::clamp(Blue5(d) + (t[2] >> 3) - 16, 0, 31));
                }
                break;
            case 3:
            case 4:
                // Mode 4 blends whatever the depth buffer holds; mode 3 blends only where depth
                // passes.
                if (r.mode == 4 || dz >= z[i]) {
                    c[i] = blended;
                }
                break;
            default:
                if (dz >= z[i]) {
                    z[i] = dz;
                    c[i] = r.remap[Pack5(lr, lg, lb)];
                }
                break;
            }
        }
        Advance(r, false);
    }
}

void Dithered(Ref& r, std::uint16_t* c, std::uint16_t* z, int count)
{
    for (int i = 0; i < count; ++i) {
        const SpanValues& s = r.s;
        const std::uint16_t dz = DepthValue(s.depth);
        const std::uint8_t* t = Texel(r.tex, s.u, s.v);
        // The key counts only while translucent is off. With it on, a texel whose first byte is 1
        // is drawn like the others and writes depth.
        if (dz >= z[i] && !(!r.translucent && t[0] == 1)) {
            z[i] = dz;
            const int fo = FogOffset(s.fog), so = ShadeOffset(s.shade);
            const std::uint8_t* dither = Dither(r, r.x + i, r.y);
            // The dither tables are indexed with the full lit byte and their result is packed
            // unshifted, so their entries must already be five-bit values.
            c[i] = r.remap[Pack5(dither[Lit(r, fo, so, t[0], 0)], dither[Lit(r, fo, so, t[1], 1)],
                                 dither[Lit(r, fo, so, t[2], 2)])];
        }
        Advance(r, false);
    }
}

void Additive(Ref& r, std::uint16_t* c, std::uint16_t* z, int count)
{
    for (int i = 0; i < count; ++i) {
        const SpanValues& s = r.s;
        const std::uint16_t dz = DepthValue(s.depth);
        const std::uint8_t* t = Texel(r.tex, s.u, s.v);
        if (dz >= z[i] && !(r.keyed && t[0] == 1)) {
            if (r.depthWrite) {
                z[i] = dz;
            }
            const std::uint16_t d = c[i];
            int lr = t[0] >> 3, lg = t[1] >> 3, lb = t[2] >> 3;
            // keyed has a second effect here: it also turns on fog and shade. Without it the raw
            // texel is added, and in both cases the sum skips the remap.
            if (r.keyed) {
                const int fo = FogOffset(s.fog), so = ShadeOffset(s.shade);
                lr = Lit(r, fo, so, t[0], 0) >> 3, lg = Lit(r, fo, so, t[1], 1) >> 3, lb = Lit(r, fo, so, t[2], 2) >> 3;
            }
            c[i] = Pack5(std::min(Red5(d) + lr, 31), std::min(Green5(d) + lg, 31), std::min(Blue5(d) + lb, 31));
        }
        Advance(r, false);
    }
}

void MultiMapTile(Ref& r, std::uint16_t* c, std::uint16_t* z, int count)
{
    // Returns before any step, so the caller gets the start values back unchanged.
    if (r.tile == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const SpanValues& s = r.s;
        const std::uint16_t dz = DepthValue(s.depth);
        if (dz >= z[i]) {
            const int row = (s.v >> 16) & r.tex.hmask, col = (s.u >> 16) & r.tex.wmask;
            const std::size_t index =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(r.tex.width) + static_cast<std::size_t>(col);
            const std::uint8_t red = r.tex.pixels[index * 3];
            // The tile is read with the base texture's own index, so the bound stops at its 1024
            // texels. In a base texture 64 wide, rows from 16 on draw nothing. Depth is tested but
            // not written.
            if (red > 8 && index < 32 * 32) {
                const int t = red >> 3;
                const int fo = FogOffset(s.fog), so = ShadeOffset(s.shade);
                const std::uint8_t* tt = r.tile + index * 3;
                const std::uint16_t lit = r.remap[Pack5(Lit(r, fo, so, tt[0], 0) >> 3, Lit(r, fo, so, tt[1], 1) >> 3,
                                                        Lit(r, fo, so, tt[2], 2) >> 3)];
                const std::uint16_t d = c[i];
                // The table is indexed by weight, destination and lit colour, 32 steps each: 5, 10
                // and 20 give 5120 + 320 + 20 = 5460.
                c[i] = Pack5(r.blend[t * 1024 + Red5(d) * 32 + Red5(lit)],
                             r.blend[t * 1024 + Green5(d) * 32 + Green5(lit)],
                             r.blend[t * 1024 + Blue5(d) * 32 + Blue5(lit)]);
            }
        }
        Advance(r, false);
    }
}

void MultiMapAlpha(Ref& r, std::uint16_t* c, std::uint16_t* z, int count)
{
    for (int i = 0; i < count; ++i) {
        const SpanValues& s = r.s;
        const std::uint16_t dz = DepthValue(s.depth);
        if (dz >= z[i]) {
            const std::uint8_t* t = Texel(r.tex, s.u, s.v);
            const int a = Texel(r.alpha, s.su, s.sv)[0] >> 3;
            const int fo = FogOffset(s.fog), so = ShadeOffset(s.shade);
            // The destination goes through the inverse table before mixing, because the mix itself
            // goes through remap on the way out.
            const std::uint16_t d = r.inverse[c[i]];
            // Dividing by 31 makes both ends exact: weight 31 gives the lit texel, 0 the
            // destination. Lit 20 over 10 at weight 12 is (240 + 190) / 31 = 13.
            c[i] = r.remap[Pack5(((Lit(r, fo, so, t[0], 0) >> 3) * a + Red5(d) * (31 - a)) / 31,
                                 ((Lit(r, fo, so, t[1], 1) >> 3) * a + Green5(d) * (31 - a)) / 31,
                                 ((Lit(r, fo, so, t[2], 2) >> 3) * a + Blue5(d) * (31 - a)) / 31)];
        }
        Advance(r, false);
    }
}

// The fast-triangle filler: one fog level for the span; depth, u, v and shade advance.
void FastTextured(Ref& r, std::uint16_t* c, std::uint16_t* z, int count)
{
    const int fo = FogOffset(r.s.fog);
    for (int i = 0; i < count; ++i) {
        SpanValues& s = r.s;
        const std::uint16_t dz = DepthValue(s.depth);
        if (dz >= z[i]) {
            const std::uint8_t* t = Texel(r.tex, s.u, s.v);
            if (!(r.keyed && t[0] == 1)) {
                // Written only after the key test, so that holes in the texture do not block later
                // drawing behind them.
                z[i] = dz;
                const int so = ShadeOffset(s.shade);
                c[i] = r.remap[Pack5(Lit(r, fo, so, t[0], 0) >> 3, Lit(r, fo, so, t[1], 1) >> 3,
                                     Lit(r, fo, so, t[2], 2) >> 3)];
            }
        }
        // Steps by hand instead of calling Advance, so fog, alpha, su, sv and the colours return
        // at their start values.
        s.depth = WAdd(s.depth, r.d.depth), s.u = WAdd(s.u, r.d.u), s.v = WAdd(s.v, r.d.v),
        s.shade = WAdd(s.shade, r.d.shade);
    }
}

} // namespace

SpanValues ReferenceSpan(const SpanSetup& setup, unsigned short* colour, unsigned short* depth, int count)
{
    Ref r;
    r.s = setup.start;
    r.d = setup.step;
    r.x = setup.x, r.y = setup.y;
    r.tex = Sampler{setup.texels, setup.texWidth, setup.texWidth - 1, setup.texHeight - 1};
    r.alpha = Sampler{setup.alphaTexels, setup.alphaWidth, setup.alphaWidth - 1, setup.alphaHeight - 1};
    r.tile = setup.tile;
    r.keyed = setup.keyed;
    r.mode = setup.alphaMode;
    r.src = setup.srcRatio, r.dst = setup.dstRatio;
    r.translucent = setup.translucent, r.depthWrite = setup.depthWrite;
    // An empty or negative length touches neither buffer and returns the start values, as does an
    // unknown filler number below.
    if (count <= 0) {
        return r.s;
    }
    switch (setup.filler) {
    case 1: Untextured(r, colour, depth, count, false); break;
    case 2: Untextured(r, colour, depth, count, true); break;
    case 3: Textured(r, colour, depth, count); break;
    case 4: Dithered(r, colour, depth, count); break;
    case 5: Additive(r, colour, depth, count); break;
    case 6: MultiMapTile(r, colour, depth, count); break;
    case 7: MultiMapAlpha(r, colour, depth, count); break;
    case 8: FastTextured(r, colour, depth, count); break;
    default: break;
    }
    return r.s;
}

} // namespace rtest
