// The span fillers: each colours one clipped horizontal run, reading and advancing the
// library-wide span state. Lighting, fog, dithering and colour effects are table
// look-ups; the look-up indices are clamped so that interpolation overshoot can never
// leave the tables.
#include "Internal.h"

#include <algorithm>

namespace tarvofl::detail {

Span g_span;

SpanIsa BestSpanIsa() { return SpanIsa::Scalar; }
SpanIsa g_spanIsa = BestSpanIsa();

namespace {

inline std::uint16_t DepthValue(std::int32_t depth) { return static_cast<std::uint16_t>(static_cast<std::uint32_t>(depth) >> 12); }

inline int FogOffset(std::int32_t fog) { return std::clamp(fog, 0, 0xF8000) & ~0x7FFF; }
inline int ShadeOffset(std::int32_t shade) { return std::clamp(shade, 0, 32640) & ~0xFF; }

// Lit 8-bit value of texel channel c (a multiple of 4 for file textures).
inline int Lit(int fogOff, int shadeOff, int c, int k) { return g_fogShadeTable[fogOff + shadeOff + (c & 0xFC) + k]; }

// Untextured channel value c (0..32640) through the same table.
inline int Untextured(int fogOff, std::int32_t c, int k)
{
    c = std::clamp(c, 0, 32640);
    return g_fogShadeTable[fogOff + (c & ~0xFF) + ((c >> 9) * 4) + k];
}

inline const std::uint8_t* Texel(const Sampler& s, std::int32_t u, std::int32_t v)
{
    const int row = (v >> 16) & s.hmask;
    const int col = (u >> 16) & s.wmask;
    return s.pixels + (static_cast<std::size_t>(row) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(col)) * 3;
}

inline int DitherPos(int x, int y) { return (x & 3) + 4 * (y & 3); }

inline void Advance(Span& s, bool colours)
{
    s.depth = WAdd(s.depth, s.dDepth);
    s.u = WAdd(s.u, s.du);
    s.v = WAdd(s.v, s.dv);
    s.shade = WAdd(s.shade, s.dShade);
    s.fog = WAdd(s.fog, s.dFog);
    s.alpha = WAdd(s.alpha, s.dAlpha);
    s.su = WAdd(s.su, s.dsu);
    s.sv = WAdd(s.sv, s.dsv);
    if (colours) {
        s.red = WAdd(s.red, s.dRed);
        s.green = WAdd(s.green, s.dGreen);
        s.blue = WAdd(s.blue, s.dBlue);
    }
}

void FillUntextured(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(s.depth);
        if (dz >= z[i]) {
            z[i] = dz;
            const int fo = FogOffset(s.fog);
            c[i] = g_remap[Pack5(Untextured(fo, s.red, 0) >> 3, Untextured(fo, s.green, 1) >> 3, Untextured(fo, s.blue, 2) >> 3)];
        }
        Advance(s, true);
    }
}

void FillUntexturedAdditive(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(s.depth);
        if (dz >= z[i]) {
            z[i] = dz;
            const int fo = FogOffset(s.fog);
            const std::uint8_t* dither = g_ditherTable[DitherPos(s.x + i, s.y)];
            const std::uint16_t d = c[i];
            const int r = std::min(dither[Untextured(fo, s.red, 0)] + Red5(d), 31);
            const int g = std::min(dither[Untextured(fo, s.green, 1)] + Green5(d), 31);
            const int b = std::min(dither[Untextured(fo, s.blue, 2)] + Blue5(d), 31);
            c[i] = g_remap[Pack5(r, g, b)];
        }
        Advance(s, true);
    }
}

inline int Blend(int lit5, int dest, float src, float dst)
{
    return std::min(static_cast<int>(static_cast<float>(lit5) * src + static_cast<float>(dest) * dst), 31);
}

void FillTextured(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    const Sampler& tex = g_bind.tex;
    const bool keyed = g_bind.keyed;
    const int mode = g_s.alphaMode;
    const float src = g_s.srcRatio;
    const float dst = g_s.dstRatio;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(s.depth);
        const std::uint8_t* t = Texel(tex, s.u, s.v);
        if (!(keyed && t[0] == 1)) {
            const int fo = FogOffset(s.fog);
            const int so = ShadeOffset(s.shade);
            const std::uint16_t d = c[i];
            switch (mode) {
            case 1:
                if (dz >= z[i]) {
                    z[i] = dz;
                    c[i] = g_remap[Pack5(Lit(fo, so, t[0], 0) >> 3, Lit(fo, so, t[1], 1) >> 3, Lit(fo, so, t[2], 2) >> 3)];
                } else {
                    c[i] = g_remap[Pack5(Blend(Lit(fo, so, t[0], 0) >> 3, Red5(d), src, dst),
                                         Blend(Lit(fo, so, t[1], 1) >> 3, Green5(d), src, dst),
                                         Blend(Lit(fo, so, t[2], 2) >> 3, Blue5(d), src, dst))];
                }
                break;
            case 2:
                if (dz >= z[i]) {
                    c[i] = Pack5(std::clamp(Red5(d) + (t[0] >> 3) - 16, 0, 31), std::clamp(Green5(d) + (t[1] >> 3) - 16, 0, 31),
                                 std::clamp(Blue5(d) + (t[2] >> 3) - 16, 0, 31));
                }
                break;
            case 3:
            case 4:
                if (mode == 4 || dz >= z[i]) {
                    c[i] = g_remap[Pack5(Blend(Lit(fo, so, t[0], 0) >> 3, Red5(d), src, dst),
                                         Blend(Lit(fo, so, t[1], 1) >> 3, Green5(d), src, dst),
                                         Blend(Lit(fo, so, t[2], 2) >> 3, Blue5(d), src, dst))];
                }
                break;
            default:
                if (dz >= z[i]) {
                    z[i] = dz;
                    c[i] = g_remap[Pack5(Lit(fo, so, t[0], 0) >> 3, Lit(fo, so, t[1], 1) >> 3, Lit(fo, so, t[2], 2) >> 3)];
                }
                break;
            }
        }
        Advance(s, false);
    }
}

void FillTexturedDithered(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    const Sampler& tex = g_bind.tex;
    const bool skipKey = !g_s.translucent;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(s.depth);
        const std::uint8_t* t = Texel(tex, s.u, s.v);
        if (dz >= z[i] && !(skipKey && t[0] == 1)) {
            z[i] = dz;
            const int fo = FogOffset(s.fog);
            const int so = ShadeOffset(s.shade);
            const std::uint8_t* dither = g_ditherTable[DitherPos(s.x + i, s.y)];
            c[i] = g_remap[Pack5(dither[Lit(fo, so, t[0], 0)], dither[Lit(fo, so, t[1], 1)], dither[Lit(fo, so, t[2], 2)])];
        }
        Advance(s, false);
    }
}

void FillTexturedAdditive(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    const Sampler& tex = g_bind.tex;
    const bool keyed = g_bind.keyed;
    const bool write = g_s.depthWrite;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(s.depth);
        const std::uint8_t* t = Texel(tex, s.u, s.v);
        if (dz >= z[i] && !(keyed && t[0] == 1)) {
            if (write) {
                z[i] = dz;
            }
            const std::uint16_t d = c[i];
            if (keyed) {
                const int fo = FogOffset(s.fog);
                const int so = ShadeOffset(s.shade);
                c[i] = Pack5(std::min(Red5(d) + (Lit(fo, so, t[0], 0) >> 3), 31), std::min(Green5(d) + (Lit(fo, so, t[1], 1) >> 3), 31),
                             std::min(Blue5(d) + (Lit(fo, so, t[2], 2) >> 3), 31));
            } else {
                c[i] = Pack5(std::min(Red5(d) + (t[0] >> 3), 31), std::min(Green5(d) + (t[1] >> 3), 31), std::min(Blue5(d) + (t[2] >> 3), 31));
            }
        }
        Advance(s, false);
    }
}

// The tile holds 32 x 32 texels; texel indices of a larger bound texture that fall
// outside it are skipped.
void FillMultiMapTile(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    const Sampler& tex = g_bind.tex;
    const std::uint8_t* tile = g_bind.tile;
    if (tile == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(s.depth);
        if (dz >= z[i]) {
            const int row = (s.v >> 16) & tex.hmask;
            const int col = (s.u >> 16) & tex.wmask;
            const std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(tex.width) + static_cast<std::size_t>(col);
            const std::uint8_t red = tex.pixels[index * 3];
            if (red > 8 && index < 32 * 32) {
                const int t = red >> 3;
                const int fo = FogOffset(s.fog);
                const int so = ShadeOffset(s.shade);
                const std::uint8_t* tt = tile + index * 3;
                const std::uint16_t lit = g_remap[Pack5(Lit(fo, so, tt[0], 0) >> 3, Lit(fo, so, tt[1], 1) >> 3, Lit(fo, so, tt[2], 2) >> 3)];
                const std::uint16_t d = c[i];
                c[i] = Pack5(g_blendTable[t * 1024 + Red5(d) * 32 + Red5(lit)], g_blendTable[t * 1024 + Green5(d) * 32 + Green5(lit)],
                             g_blendTable[t * 1024 + Blue5(d) * 32 + Blue5(lit)]);
            }
        }
        Advance(s, false);
    }
}

void FillMultiMapAlpha(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    const Sampler& tex = g_bind.tex;
    const Sampler& alpha = g_bind.alpha;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(s.depth);
        if (dz >= z[i]) {
            const std::uint8_t* t = Texel(tex, s.u, s.v);
            const int a = Texel(alpha, s.su, s.sv)[0] >> 3;
            const int fo = FogOffset(s.fog);
            const int so = ShadeOffset(s.shade);
            const std::uint16_t d = g_inverseRemap[c[i]];
            c[i] = g_remap[Pack5(((Lit(fo, so, t[0], 0) >> 3) * a + Red5(d) * (31 - a)) / 31,
                                 ((Lit(fo, so, t[1], 1) >> 3) * a + Green5(d) * (31 - a)) / 31,
                                 ((Lit(fo, so, t[2], 2) >> 3) * a + Blue5(d) * (31 - a)) / 31)];
        }
        Advance(s, false);
    }
}

constexpr Filler kFillers[8] = {
    nullptr, FillUntextured, FillUntexturedAdditive, FillTextured, FillTexturedDithered, FillTexturedAdditive, FillMultiMapTile, FillMultiMapAlpha,
};

} // namespace

void RunFiller(int selector, std::uint16_t* colour, std::uint16_t* depth, int count)
{
    if (selector > 0 && selector < 8 && count > 0) {
        kFillers[selector](colour, depth, count);
    }
}

void FastTexturedFiller(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    const Sampler& tex = g_bind.tex;
    const bool keyed = g_bind.keyed;
    const int fo = FogOffset(s.fog);
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(s.depth);
        if (dz >= z[i]) {
            const std::uint8_t* t = Texel(tex, s.u, s.v);
            if (!(keyed && t[0] == 1)) {
                z[i] = dz;
                const int so = ShadeOffset(s.shade);
                c[i] = g_remap[Pack5(Lit(fo, so, t[0], 0) >> 3, Lit(fo, so, t[1], 1) >> 3, Lit(fo, so, t[2], 2) >> 3)];
            }
        }
        s.depth = WAdd(s.depth, s.dDepth);
        s.u = WAdd(s.u, s.du);
        s.v = WAdd(s.v, s.dv);
        s.shade = WAdd(s.shade, s.dShade);
    }
}

} // namespace tarvofl::detail
