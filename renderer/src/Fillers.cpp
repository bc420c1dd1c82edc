// The span fillers: each colours one clipped horizontal run, reading and advancing the
// library-wide span state. Lighting, fog, dithering and colour effects are table
// look-ups; the look-up indices are clamped so that interpolation overshoot can never
// leave the tables.
//
// Each filler is a template over what stays fixed for a span (alpha mode, colour key,
// whether fog and shade vary, depth writes), and one instance is chosen per span, so
// the per-pixel loop holds no decisions and keeps the span values in registers. Where
// the processor has wide vector instructions, the common loops run eight pixels at a
// time (FillersAvx2.cpp) and the scalar loop finishes the span.
#include "SpanLoops.h"

#include <algorithm>
#include <iterator>

namespace tarvofl::detail {

// Draws depth-tested runs of 16-bit pixels. A caller puts the start values and per-pixel steps in
// g_span and the modes and textures in g_s and g_bind, then uses RunFiller, a filler from
// ChooseFiller, or one of the fast-triangle and per-pixel-coordinate entry points; flat runs bring
// their own start values instead. Wrappers offer the run to the vector loops, move the span state
// past the pixels those report as done and give the remainder to a scalar loop. Scalar loops work
// on local copies and advance g_span once at the end, so the next run can carry on from there.
Span g_span;

// The widest set is asked for first, because a processor with both would otherwise settle for the
// eight-pixel loops.
SpanIsa BestSpanIsa()
{
    if (ProcessorHasAvx512()) {
        return SpanIsa::Avx512;
    }
    return ProcessorHasAvx2() ? SpanIsa::Avx2 : SpanIsa::Scalar;
}
// Set during static initialisation, so static initialisers in other source files must not rely on
// it: their order relative to this one is unspecified.
SpanIsa g_spanIsa = BestSpanIsa();

namespace {

// Without masked vectors, spans shorter than this stay with the scalar loops: the vector
// set-up costs more than it saves on a handful of pixels.
constexpr int kVectorSpan = 16;
// The shortest span the vector loops in use take.
inline int VectorSpan() { return g_spanIsa == SpanIsa::Avx512 ? kMaskedVectorSpan : kVectorSpan; }

// The colour tables and channel positions as loop-invariant locals.
struct Tables {
    const std::uint8_t* fogShade = g_fogShadeTable;
    const std::uint16_t* remap = g_remap;
    int rs = redShift;
    int gs = greenShift;

    // Channels are added, not masked, so each must already lie in 0 to 31. With shifts of 10 and
    // 5, (1, 2, 3) gives 1024 + 64 + 3 = 1091, while a green of 32 would carry into red.
    std::uint16_t Pack(int r, int g, int b) const { return static_cast<std::uint16_t>((r << rs) + (g << gs) + b); }
    int R(std::uint16_t p) const { return (p >> rs) & 31; }
    int G(std::uint16_t p) const { return (p >> gs) & 31; }
    static int B(std::uint16_t p) { return p & 31; }
};

// Fog and shade of a span: when neither varies the table row is found once.
template <bool Ramp>
struct Light {
    std::int32_t fog, shade, dFog, dShade;
    int row;
    explicit Light(const Span& s)
        : fog(s.fog), shade(s.shade), dFog(s.dFog), dShade(s.dShade), row(FogOffset(s.fog) + ShadeOffset(s.shade))
    {
    }
    // With Ramp the row is looked up afresh from the current fog and shade; without it the row
    // found in the constructor serves the whole span and Next does nothing.
    int Row() const { return Ramp ? FogOffset(fog) + ShadeOffset(shade) : row; }
    void Next()
    {
        if constexpr (Ramp) {
            fog = WAdd(fog, dFog);
            shade = WAdd(shade, dShade);
        }
    }
};
inline bool LightRamps(const Span& s) { return s.dFog != 0 || s.dShade != 0; }

// Lit 8-bit value of texel channel c (a multiple of 4 for file textures).
inline int Lit(const std::uint8_t* fogShade, int row, int c, int k) { return fogShade[row + (c & 0xFC) + k]; }

// Position in a 4 x 4 pattern that repeats across the screen: x = 6, y = 5 gives 2 + 4 * 1 = 6.
inline int DitherPos(int x, int y) { return (x & 3) + 4 * (y & 3); }

inline int Blend(int lit5, int dest, float src, float dst)
{
    // The sum is cut to a whole number and then capped: 20 and 10 with ratios 0.75 and 0.5 give 15
    // + 5 = 20, while ratios of 1 and 1 on 20 and 20 give 40, held to 31. There is no lower cap,
    // so the ratios must not be negative, or Pack would receive a negative channel.
    return std::min(static_cast<int>(static_cast<float>(lit5) * src + static_cast<float>(dest) * dst), 31);
}

// Additive chooses between adding the dithered fog-lit colour to the pixel already there and
// replacing that pixel. Both forms write depth where the test passes.
template <bool Additive>
void UntexturedLoop(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    const Tables t;
    std::int32_t depth = s.depth, fog = s.fog, red = s.red, green = s.green, blue = s.blue;
    const std::int32_t dDepth = s.dDepth, dFog = s.dFog, dRed = s.dRed, dGreen = s.dGreen, dBlue = s.dBlue;
    const int y = s.y, x = s.x;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(depth);
        // Larger depth values are nearer. Equality passes, so of two surfaces at the same depth
        // the one drawn later shows.
        if (dz >= z[i]) {
            z[i] = dz;
            const int fo = FogOffset(fog);
            if constexpr (Additive) {
                // The pattern follows x + i rather than i, so that it stays fixed to the screen
                // wherever a span starts. A caller that splits a span must move g_span.x to match.
                const std::uint8_t* dither = g_ditherTable[DitherPos(x + i, y)];
                const std::uint16_t d = c[i];
                const int r = std::min(dither[Untextured(t.fogShade, fo, red, 0)] + t.R(d), 31);
                const int g = std::min(dither[Untextured(t.fogShade, fo, green, 1)] + t.G(d), 31);
                const int b = std::min(dither[Untextured(t.fogShade, fo, blue, 2)] + Tables::B(d), 31);
                c[i] = t.remap[t.Pack(r, g, b)];
            } else {
                c[i] = UntexturedColour(t.fogShade, t.remap, t.rs, t.gs, fo, red, green, blue);
            }
        }
        depth = WAdd(depth, dDepth), fog = WAdd(fog, dFog), red = WAdd(red, dRed), green = WAdd(green, dGreen),
        blue = WAdd(blue, dBlue);
    }
    // The steps above changed only locals, so g_span still holds the start of the run and is moved
    // by the full count here. The untextured paths pass true; the texture loops pass false.
    AdvanceSpan(s, count, true);
}

// Alpha modes: 0 opaque, 1 opaque in front and blended behind, 2 raw texel added
// around mid-grey, 3 blended where the depth test passes, 4 blended everywhere.
template <int Mode, bool Keyed, bool Ramp>
void TexturedLoop(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    const Tables tb;
    const Sampler tex = g_bind.tex;
    const float src = g_s.srcRatio, dst = g_s.dstRatio;
    Light<Ramp> light(s);
    std::int32_t depth = s.depth, u = s.u, v = s.v;
    const std::int32_t dDepth = s.dDepth, du = s.du, dv = s.dv;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(depth);
        const std::uint8_t* t = Texel(tex, u, v);
        // In a keyed texture a first byte of 1 marks a hole. The test stands outside the mode
        // choice, so a hole leaves both colour and depth alone, even in mode 4, which ignores
        // depth.
        if (!(Keyed && t[0] == 1)) {
            const int row = light.Row();
            // The table gives 8-bit values; the shift brings them to the 5 bits that Pack and
            // Blend work in.
            auto lit = [&](int k) { return Lit(tb.fogShade, row, t[k], k) >> 3; };
            auto blended = [&](std::uint16_t d) {
                return tb.remap[tb.Pack(Blend(lit(0), tb.R(d), src, dst), Blend(lit(1), tb.G(d), src, dst),
                                        Blend(lit(2), Tables::B(d), src, dst))];
            };
            if constexpr (Mode == 0) {
                if (dz >= z[i]) {
                    z[i] = dz;
                    c[i] = tb.remap[tb.Pack(lit(0), lit(1), lit(2))];
                }
            } else if constexpr (Mode == 1) {
                if (dz >= z[i]) {
                    z[i] = dz;
                    c[i] = tb.remap[tb.Pack(lit(0), lit(1), lit(2))];
                } else {
                    // Behind the stored surface the texel is mixed in, but z keeps the nearer
                    // depth, so later pixels are still tested against the surface in front.
                    c[i] = blended(c[i]);
                }
            } else if constexpr (Mode == 2) {
                if (dz >= z[i]) {
                    const std::uint16_t d = c[i];
                    // A texel byte of 128 gives 16 - 16 = 0 and changes nothing; 200 adds 9 and 64
                    // takes away 8. The clamp is needed at both ends: 28 + 9 is held to 31 and 5 -
                    // 8 to 0. Light, remap and depth writes play no part in this mode.
                    c[i] = tb.Pack(std::clamp(tb.R(d) + (t[0] >> 3) - 16, 0, 31),
                                   std::clamp(tb.G(d) + (t[1] >> 3) - 16, 0, 31),
                                   std::clamp(Tables::B(d) + (t[2] >> 3) - 16, 0, 31));
                }
            } else {
                // Modes 3 and 4 leave z as it was, so what is drawn afterwards is tested against
                // the surface beneath the blended one.
                if (Mode == 4 || dz >= z[i]) {
                    c[i] = blended(c[i]);
                }
            }
        }
        // Stepped outside the tests, because hidden pixels and holes use up a step too; otherwise
        // the texture would slide along the span after the first skipped pixel.
        depth = WAdd(depth, dDepth), u = WAdd(u, du), v = WAdd(v, dv);
        light.Next();
    }
    AdvanceSpan(s, count, false);
}

// Like the opaque textured loop, but the dither table takes the place of the plain shift from
// 8-bit to 5-bit values, so neighbouring pixels can round the same lit value differently.
template <bool SkipKey, bool Ramp>
void DitheredLoop(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    const Tables tb;
    const Sampler tex = g_bind.tex;
    Light<Ramp> light(s);
    std::int32_t depth = s.depth, u = s.u, v = s.v;
    const std::int32_t dDepth = s.dDepth, du = s.du, dv = s.dv;
    // Start of the four 256-byte rows for this screen line; the loop adds the column. For y = 5
    // this is row 4, and x + i = 6 adds two rows, giving row 6, the same as DitherPos(6, 5).
    const std::uint8_t* dither = g_ditherTable[4 * (s.y & 3)];
    const int x = s.x;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(depth);
        const std::uint8_t* t = Texel(tex, u, v);
        if (dz >= z[i] && !(SkipKey && t[0] == 1)) {
            z[i] = dz;
            const int row = light.Row();
            const std::uint8_t* d = dither + ((x + i) & 3) * 256;
            c[i] = tb.remap[tb.Pack(d[Lit(tb.fogShade, row, t[0], 0)], d[Lit(tb.fogShade, row, t[1], 1)],
                                    d[Lit(tb.fogShade, row, t[2], 2)])];
        }
        depth = WAdd(depth, dDepth), u = WAdd(u, du), v = WAdd(v, dv);
        light.Next();
    }
    AdvanceSpan(s, count, false);
}

// Keyed textures are lit; others add their raw texels.
template <bool Keyed, bool Write, bool Ramp>
void AdditiveLoop(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    const Tables tb;
    const Sampler tex = g_bind.tex;
    Light<Ramp> light(s);
    std::int32_t depth = s.depth, u = s.u, v = s.v;
    const std::int32_t dDepth = s.dDepth, du = s.du, dv = s.dv;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(depth);
        const std::uint8_t* t = Texel(tex, u, v);
        if (dz >= z[i] && !(Keyed && t[0] == 1)) {
            if constexpr (Write) {
                z[i] = dz;
            }
            const std::uint16_t d = c[i];
            if constexpr (Keyed) {
                const int row = light.Row();
                // Each sum is capped before packing: 20 in the pixel plus a lit 120 >> 3 = 15
                // makes 35, stored as 31. The result is stored without a pass through the remap
                // table.
                c[i] = tb.Pack(std::min(tb.R(d) + (Lit(tb.fogShade, row, t[0], 0) >> 3), 31),
                               std::min(tb.G(d) + (Lit(tb.fogShade, row, t[1], 1) >> 3), 31),
                               std::min(Tables::B(d) + (Lit(tb.fogShade, row, t[2], 2) >> 3), 31));
            } else {
                c[i] = tb.Pack(std::min(tb.R(d) + (t[0] >> 3), 31), std::min(tb.G(d) + (t[1] >> 3), 31),
                               std::min(Tables::B(d) + (t[2] >> 3), 31));
            }
        }
        depth = WAdd(depth, dDepth), u = WAdd(u, du), v = WAdd(v, dv);
        light.Next();
    }
    AdvanceSpan(s, count, false);
}

// The tile holds 32 x 32 texels; texel indices of a larger bound texture that fall
// outside it are skipped.
void FillMultiMapTile(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    const std::uint8_t* tile = g_bind.tile;
    // Without a tile nothing is drawn and g_span keeps its values, as the return comes before the
    // advance.
    if (tile == nullptr) {
        return;
    }
    const Tables tb;
    const Sampler tex = g_bind.tex;
    Light<true> light(s);
    std::int32_t depth = s.depth, u = s.u, v = s.v;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(depth);
        if (dz >= z[i]) {
            const std::size_t index = TexelIndex(tex, u, v);
            const std::uint8_t red = tex.pixels[index * 3];
            // The bound texture's first channel is the weight of the tile, and values up to 8
            // leave the pixel as it is. The index test keeps the tile read inside its 32 * 32 =
            // 1024 texels. Depth is tested here but not stored.
            if (red > 8 && index < 32 * 32) {
                const int t = red >> 3;
                const int row = light.Row();
                const std::uint8_t* tt = tile + index * 3;
                const std::uint16_t lit =
                    tb.remap[tb.Pack(Lit(tb.fogShade, row, tt[0], 0) >> 3, Lit(tb.fogShade, row, tt[1], 1) >> 3,
                                     Lit(tb.fogShade, row, tt[2], 2) >> 3)];
                const std::uint16_t d = c[i];
                // The blend table is indexed by weight, then pixel channel, then lit tile channel,
                // 32 steps each: 2, 3 and 4 give 2048 + 96 + 4 = 2148, and the largest index is
                // 32767. The lit colour has been remapped already, so the result is not remapped
                // again.
                c[i] = tb.Pack(g_blendTable[t * 1024 + tb.R(d) * 32 + tb.R(lit)],
                               g_blendTable[t * 1024 + tb.G(d) * 32 + tb.G(lit)],
                               g_blendTable[t * 1024 + Tables::B(d) * 32 + Tables::B(lit)]);
            }
        }
        depth = WAdd(depth, s.dDepth), u = WAdd(u, s.du), v = WAdd(v, s.dv);
        light.Next();
    }
    AdvanceSpan(s, count, false);
}

void FillMultiMapAlpha(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    const Tables tb;
    const Sampler tex = g_bind.tex;
    const Sampler alpha = g_bind.alpha;
    Light<true> light(s);
    std::int32_t depth = s.depth, u = s.u, v = s.v, su = s.su, sv = s.sv;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(depth);
        if (dz >= z[i]) {
            const std::uint8_t* t = Texel(tex, u, v);
            const int a = Texel(alpha, su, sv)[0] >> 3;
            const int row = light.Row();
            // The blended result goes through the remap table when stored, so the pixel already
            // there is first taken back through the inverse table; otherwise its share would be
            // remapped once more with each layer.
            const std::uint16_t d = g_inverseRemap[c[i]];
            // The weights a and 31 - a add up to 31, so dividing by 31 keeps the result in 0 to
            // 31. Lit 20 over 5 with a = 10 gives (200 + 105) / 31 = 9; a = 31 gives the lit texel
            // alone and a = 0 the old pixel.
            c[i] = tb.remap[tb.Pack(((Lit(tb.fogShade, row, t[0], 0) >> 3) * a + tb.R(d) * (31 - a)) / 31,
                                    ((Lit(tb.fogShade, row, t[1], 1) >> 3) * a + tb.G(d) * (31 - a)) / 31,
                                    ((Lit(tb.fogShade, row, t[2], 2) >> 3) * a + Tables::B(d) * (31 - a)) / 31)];
        }
        depth = WAdd(depth, s.dDepth), u = WAdd(u, s.du), v = WAdd(v, s.dv), su = WAdd(su, s.dsu), sv = WAdd(sv, s.dsv);
        light.Next();
    }
    AdvanceSpan(s, count, false);
}

// The opaque vector loops of the instruction set in use; the pixels they did. After
// the sixteen-pixel loop an eight-pixel one takes what is left in whole vectors (the
// perspective routine's runs are eight pixels long).
int OpaqueVectors(std::uint16_t* c, std::uint16_t* z, int count, bool keyed, bool ramp, bool fast)
{
    if (g_spanIsa == SpanIsa::Scalar) {
        return 0;
    }
    int done = 0;
    if (g_spanIsa == SpanIsa::Avx512 && count >= kMaskedVectorSpan) {
        done = fast ? FastTexturedAvx512(c, z, count, keyed, ramp) : TexturedOpaqueAvx512(c, z, count, keyed, ramp);
        // A full count needs no second loop, and 0 means the sixteen-pixel loop did nothing; the
        // caller then draws the span with its scalar loop.
        if (done == count || done == 0) {
            return done;
        }
        // The eight-pixel loop starts from the span values after the first pixels.
        const Span saved = g_span;
        // The two advances must match the kind of span: a fast triangle has one fog level along
        // the span, while the general one can have fog steps.
        if (fast) {
            AdvanceFast(g_span, done);
        } else {
            AdvanceSpan(g_span, done, false);
        }
        const int more = fast ? FastTexturedAvx2(c + done, z + done, count - done, keyed, ramp)
                              : TexturedOpaqueAvx2(c + done, z + done, count - done, keyed, ramp);
        // The caller advances g_span by the total returned. If the first loop did 32 pixels and
        // the second 8, leaving the state at 32 would put the remainder at 72 instead of 40.
        g_span = saved;
        return done + more;
    }
    return fast ? FastTexturedAvx2(c, z, count, keyed, ramp) : TexturedOpaqueAvx2(c, z, count, keyed, ramp);
}

// Runs the vector loop over the span's first whole vectors, then `scalar` over the
// rest from the advanced span values.
template <typename Vector>
void WithVectors(Vector vector, Filler scalar, std::uint16_t* c, std::uint16_t* z, int count)
{
    int done = 0;
    if (count >= VectorSpan() && g_spanIsa != SpanIsa::Scalar) {
        done = vector(c, z, count);
        if (done > 0) {
            // The scalar loops may dither by g_span.x, so it is moved for the remainder and put
            // back afterwards: the caller finds its own x while the other span values have gone
            // past the run.
            const int x = g_span.x;
            AdvanceSpan(g_span, done, false);
            g_span.x = x + done;
            scalar(c + done, z + done, count - done);
            g_span.x = x;
            return;
        }
    }
    scalar(c, z, count);
}

template <int Mode>
constexpr Filler kTexturedByMode[2][2] = {{TexturedLoop<Mode, false, false>, TexturedLoop<Mode, false, true>},
                                          {TexturedLoop<Mode, true, false>, TexturedLoop<Mode, true, true>}};

// The scalar loop of the textured filler for the current state and span.
Filler TexturedScalar()
{
    const bool keyed = g_bind.keyed;
    const bool ramp = LightRamps(g_span);
    // A mode outside 1 to 4 draws as opaque, which agrees with the range tests in FillTextured and
    // TexturedAlongCoordsUsable.
    switch (g_s.alphaMode) {
    case 1: return kTexturedByMode<1>[keyed][ramp];
    case 2: return kTexturedByMode<2>[keyed][ramp];
    case 3: return kTexturedByMode<3>[keyed][ramp];
    case 4: return kTexturedByMode<4>[keyed][ramp];
    default: return kTexturedByMode<0>[keyed][ramp];
    }
}

void FillTextured(std::uint16_t* c, std::uint16_t* z, int count)
{
    const Filler scalar = TexturedScalar();
    // The vector loops offered below draw opaque pixels, so the blending modes must leave here
    // with their scalar loop.
    if (g_s.alphaMode >= 1 && g_s.alphaMode <= 4) {
        scalar(c, z, count);
        return;
    }
    const bool keyed = g_bind.keyed;
    const bool ramp = LightRamps(g_span);
    WithVectors([keyed, ramp](std::uint16_t* cc, std::uint16_t* zz,
                              int n) { return OpaqueVectors(cc, zz, n, keyed, ramp, false); },
                scalar, c, z, count);
}

Filler DitheredScalar()
{
    static constexpr Filler kLoops[2][2] = {{DitheredLoop<false, false>, DitheredLoop<false, true>},
                                            {DitheredLoop<true, false>, DitheredLoop<true, true>}};
    // Holes depend on g_s.translucent here, not on g_bind.keyed as in the other textured fillers:
    // with it off, texels whose first byte is 1 are left out.
    return kLoops[!g_s.translucent][LightRamps(g_span)];
}

Filler AdditiveScalar()
{
    static constexpr Filler kLoops[2][2][2] = {{{AdditiveLoop<false, false, false>, AdditiveLoop<false, false, true>},
                                                {AdditiveLoop<false, true, false>, AdditiveLoop<false, true, true>}},
                                               {{AdditiveLoop<true, false, false>, AdditiveLoop<true, false, true>},
                                                {AdditiveLoop<true, true, false>, AdditiveLoop<true, true, true>}}};
    // The index order is that of the template arguments: keyed, depth write, ramp. Each value must
    // be 0 or 1, as each dimension has two entries.
    return kLoops[g_bind.keyed][g_s.depthWrite][LightRamps(g_span)];
}

void FillTexturedDithered(std::uint16_t* c, std::uint16_t* z, int count) { DitheredScalar()(c, z, count); }
void FillTexturedAdditive(std::uint16_t* c, std::uint16_t* z, int count) { AdditiveScalar()(c, z, count); }

// The opaque untextured loop of a flat run: depth and fog step, the colour is the fog
// row's.
void FlatLoop(const FlatRun& run, int from, const std::uint16_t (&byFog)[kFogRows])
{
    std::uint16_t* const c = run.colour;
    std::uint16_t* const z = run.depth;
    // Starts at pixel `from` as though the earlier ones had been stepped through, so a vector loop
    // can draw the front of the run and this loop the rest. With `from` equal to the count nothing
    // is drawn.
    std::int32_t depth = Ahead(run.depthAt, run.dDepth, from), fog = Ahead(run.fogAt, run.dFog, from);
    for (int i = from; i < run.count; ++i) {
        const std::uint16_t dz = DepthValue(depth);
        if (dz >= z[i]) {
            z[i] = dz;
            c[i] = byFog[FogOffset(fog) >> kFogRowShift];
        }
        depth = WAdd(depth, run.dDepth), fog = WAdd(fog, run.dFog);
    }
}

// The opaque untextured filler: the masked sixteen-pixel loop where the processor has
// it; else eight-pixel vectors over the span's whole vectors and the plain loop for
// the rest. A span without colour or fog steps has one colour, found once.
void FillUntextured(std::uint16_t* c, std::uint16_t* z, int count)
{
    const Span& s = g_span;
    // The combined bits are zero just when all four steps are zero, negative steps included.
    if ((s.dRed | s.dGreen | s.dBlue | s.dFog) == 0) {
        const FlatRun run{c, z, count, s.depth, s.dDepth, s.fog, 0};
        std::uint16_t byFog[kFogRows] = {};
        const int fogOffset = FogOffset(s.fog);
        // Fog does not step in this run, so its one row is the sole entry read and the others can
        // stay zero.
        byFog[fogOffset >> kFogRowShift] =
            UntexturedColour(g_fogShadeTable, g_remap, redShift, greenShift, fogOffset, s.red, s.green, s.blue);
        FillFlatRuns(&run, 1, byFog);
        AdvanceSpan(g_span, count, true);
        return;
    }
    // Most spans of small far models are a few cells, shorter than any vector loop takes.
    if (count < kMaskedVectorSpan) {
        UntexturedLoop<false>(c, z, count);
        return;
    }
    // The masked loop is accepted only if it reports the whole span; otherwise the code below
    // starts again from the first pixel.
    if (g_spanIsa == SpanIsa::Avx512 && UntexturedAvx512(c, z, count) == count) {
        AdvanceSpan(g_span, count, true);
        return;
    }
    const int done = g_spanIsa != SpanIsa::Scalar && count >= kVectorSpan ? UntexturedAvx2(c, z, count) : 0;
    const int x = g_span.x;
    AdvanceSpan(g_span, done, true);
    g_span.x = x + done;
    UntexturedLoop<false>(c + done, z + done, count - done);
    g_span.x = x;
}

// The position is the selector, so the order must not change. Entry 0 is null, and both RunFiller
// and ChooseFiller turn away selectors outside 1 to 7 before reading the table.
constexpr Filler kFillers[8] = {
    nullptr,          FillUntextured,    UntexturedLoop<true>, FillTextured, FillTexturedDithered, FillTexturedAdditive,
    FillMultiMapTile, FillMultiMapAlpha,
};

// The fast-triangle filler: one fog level for the whole span; only depth, texture
// coordinates and shade advance.
template <bool Keyed, bool Ramp>
void FastTexturedLoop(std::uint16_t* c, std::uint16_t* z, int count)
{
    Span& s = g_span;
    const Tables tb;
    const Sampler tex = g_bind.tex;
    const int fo = FogOffset(s.fog);
    std::int32_t depth = s.depth, u = s.u, v = s.v, shade = s.shade;
    const std::int32_t dDepth = s.dDepth, du = s.du, dv = s.dv, dShade = s.dShade;
    const int fixedRow = fo + ShadeOffset(shade);
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(depth);
        if (dz >= z[i]) {
            const std::uint8_t* t = Texel(tex, u, v);
            if (!(Keyed && t[0] == 1)) {
                z[i] = dz;
                const int row = Ramp ? fo + ShadeOffset(shade) : fixedRow;
                c[i] = tb.remap[tb.Pack(Lit(tb.fogShade, row, t[0], 0) >> 3, Lit(tb.fogShade, row, t[1], 1) >> 3,
                                        Lit(tb.fogShade, row, t[2], 2) >> 3)];
            }
        }
        depth = WAdd(depth, dDepth), u = WAdd(u, du), v = WAdd(v, dv);
        if constexpr (Ramp) {
            shade = WAdd(shade, dShade);
        }
    }
    // Written by hand because fog must stay put for a fast triangle. The local shade moves only
    // with Ramp, so the stored one is worked out from its start value and the count, which is
    // right for both forms.
    s.depth = depth, s.u = u, s.v = v, s.shade = Ahead(s.shade, dShade, count);
}

// The opaque loop over coordinates given per pixel: what the vectors leave over.
template <bool Keyed, bool Ramp>
void OpaqueAlongCoords(std::uint16_t* c, std::uint16_t* z, int count, const std::int32_t* us, const std::int32_t* vs)
{
    Span& s = g_span;
    const Tables tb;
    const Sampler tex = g_bind.tex;
    Light<Ramp> light(s);
    std::int32_t depth = s.depth;
    const std::int32_t dDepth = s.dDepth;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t dz = DepthValue(depth);
        const std::uint8_t* t = Texel(tex, us[i], vs[i]);
        if (!(Keyed && t[0] == 1) && dz >= z[i]) {
            z[i] = dz;
            const std::uint8_t* row = tb.fogShade + light.Row();
            // The low two bits of a texel byte give way to the channel number: a green of 131
            // becomes 128, then 129, so the three channels of one level lie side by side in the
            // row.
            c[i] = tb.remap[tb.Pack(row[t[0] & 0xFC] >> 3, row[(t[1] & 0xFC) + 1] >> 3, row[(t[2] & 0xFC) + 2] >> 3)];
        }
        depth = WAdd(depth, dDepth);
        light.Next();
    }
    AdvanceSpan(s, count, false);
}

} // namespace

// To be asked before FillTexturedAlongCoords, which draws opaque pixels without looking at the
// alpha mode.
bool TexturedAlongCoordsUsable() { return g_spanIsa != SpanIsa::Scalar && (g_s.alphaMode < 1 || g_s.alphaMode > 4); }

void FillTexturedAlongCoords(std::uint16_t* c, std::uint16_t* z, int count, const std::int32_t* us,
                             const std::int32_t* vs)
{
    if (count <= 0) {
        return;
    }
    const bool keyed = g_bind.keyed;
    const bool ramp = LightRamps(g_span);
    int done = 0;
    if (g_spanIsa == SpanIsa::Avx512) {
        done = TexturedCoordsAvx512(c, z, count, keyed, ramp, us, vs);
        if (done == count) {
            AdvanceSpan(g_span, count, false);
            return;
        }
    }
    const Span saved = g_span;
    AdvanceSpan(g_span, done, false);
    if (g_spanIsa != SpanIsa::Scalar) {
        // us and vs hold one coordinate per pixel from the start of the run, so they are offset by
        // `done` together with the colour and depth pointers. This loop also takes up what the
        // sixteen-pixel one left.
        const int more = TexturedCoordsAvx2(c + done, z + done, count - done, keyed, ramp, us + done, vs + done);
        AdvanceSpan(g_span, more, false);
        done += more;
    }
    static constexpr void (*kLoops[2][2])(std::uint16_t*, std::uint16_t*, int, const std::int32_t*,
                                          const std::int32_t*) = {
        {OpaqueAlongCoords<false, false>, OpaqueAlongCoords<false, true>},
        {OpaqueAlongCoords<true, false>, OpaqueAlongCoords<true, true>}};
    kLoops[keyed][ramp](c + done, z + done, count - done, us + done, vs + done);
    // The partial advances served only to start the later loops. Going back and advancing once by
    // the full count leaves g_span as a single pass would.
    g_span = saved;
    AdvanceSpan(g_span, count, false);
}

// Runs under 16 pixels get the scalar loop itself, without the wrapper's vector checks: selector 3
// gives TexturedScalar's choice for 12 pixels and FillTextured for 40. That choice reads the
// modes, the binding and the span's steps now, so these must be set before the call and stay the
// same until the filler has run.
Filler ChooseFiller(int selector, int count)
{
    if (selector <= 0 || selector >= 8) {
        return nullptr;
    }
    if (count < kVectorSpan) {
        switch (selector) {
        case 3: return TexturedScalar();
        case 4: return DitheredScalar();
        case 5: return AdditiveScalar();
        default: break;
        }
    }
    return kFillers[selector];
}

// True when the cells all lie strictly above the bound; a cell equal to it fails. The AVX2 helper
// returns a negative number on a failing cell, otherwise the index from which the plain loop goes
// on.
bool DepthCellsAbove(const std::uint16_t* z, int n, std::uint16_t bound)
{
    if (g_spanIsa == SpanIsa::Avx512) {
        return DepthCellsAboveAvx512(z, n, bound);
    }
    int i = 0;
    if (g_spanIsa == SpanIsa::Avx2) {
        i = DepthCellsAboveAvx2(z, n, bound);
        if (i < 0) {
            return false;
        }
    }
    bool above = true;
    for (; i < n; ++i) {
        above = above && z[i] > bound;
    }
    return above;
}

// Positions and steps come from the runs themselves, so a caller that also uses g_span must
// advance it, as FillUntextured does.
void FillFlatRuns(const FlatRun* runs, int count, const std::uint16_t (&byFog)[kFogRows])
{
    if (g_spanIsa == SpanIsa::Avx512) {
        FlatRunsAvx512(runs, count, byFog);
        return;
    }
    if (g_spanIsa == SpanIsa::Scalar) {
        for (int r = 0; r < count; ++r) {
            FlatLoop(runs[r], 0, byFog);
        }
        return;
    }
    // The AVX2 loop takes 32-bit entries, so the table is widened once for the batch; FlatLoop
    // goes on reading the 16-bit one from the pixel that loop returns.
    std::int32_t byRow[kFogRows];
    std::copy(std::begin(byFog), std::end(byFog), byRow);
    for (int r = 0; r < count; ++r) {
        FlatLoop(runs[r], FlatRunAvx2(runs[r], byRow), byFog);
    }
}

void RunFiller(int selector, std::uint16_t* colour, std::uint16_t* depth, int count)
{
    // A selector without a filler or an empty run is passed over, leaving pixels and g_span
    // untouched.
    if (selector > 0 && selector < 8 && count > 0) {
        kFillers[selector](colour, depth, count);
    }
}

void FastTexturedFiller(std::uint16_t* c, std::uint16_t* z, int count)
{
    static constexpr Filler kLoops[2][2] = {{FastTexturedLoop<false, false>, FastTexturedLoop<false, true>},
                                            {FastTexturedLoop<true, false>, FastTexturedLoop<true, true>}};
    const bool keyed = g_bind.keyed;
    // Shade alone decides, since FastTexturedLoop reads fog once per span.
    const bool ramp = g_span.dShade != 0;
    Span& s = g_span;
    int done = 0;
    if (count >= VectorSpan() && g_spanIsa != SpanIsa::Scalar) {
        // The sixteen-pixel loop does the whole span or none of it, as OpaqueVectors
        // would have it do.
        done = g_spanIsa == SpanIsa::Avx512 ? FastTexturedAvx512(c, z, count, keyed, ramp)
                                            : OpaqueVectors(c, z, count, keyed, ramp, true);
        AdvanceFast(s, done);
        if (done == count) {
            return;
        }
    }
    kLoops[keyed][ramp](c + done, z + done, count - done);
}

// DrawFastSpans calls the AVX-512 loop without a check of its own, so it may be used only after
// this returns true. EndFastTriangle then makes the matching call with false.
bool BeginFastTriangle() { return g_spanIsa == SpanIsa::Avx512 && FastTriangleFetchAvx512(true); }

void DrawFastSpans(const FastSpan* spans, int count) { FastSpansAvx512(spans, count, g_bind.keyed); }

void EndFastTriangle()
{
    if (g_spanIsa == SpanIsa::Avx512) {
        FastTriangleFetchAvx512(false);
    }
}

} // namespace tarvofl::detail
