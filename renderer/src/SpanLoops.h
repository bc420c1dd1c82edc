// Pieces the span loops share: the look-up arithmetic of the fillers, and the vector
// loops chosen at run time. Every loop here gives the same pixels as the plain
// per-pixel form; only the way there differs.
#pragma once

#include "Internal.h"

#include <algorithm>
#include <cstddef>

namespace tarvofl::detail {

inline std::uint16_t DepthValue(std::int32_t depth)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(depth) >> 12);
}
inline int FogOffset(std::int32_t fog) { return std::clamp(fog, 0, 0xF8000) & ~0x7FFF; }
inline int ShadeOffset(std::int32_t shade) { return std::clamp(shade, 0, 32640) & ~0xFF; }
// Where untextured channel value c (0..32640) of channel k sits in the fog-and-shade
// table, at fog row fogOff.
inline int UntexturedCell(int fogOff, std::int32_t c, int k)
{
    c = std::clamp(c, 0, 32640);
    return fogOff + (c & ~0xFF) + ((c >> 9) * 4) + k;
}
// Untextured channel value c (0..32640) through the fog-and-shade table, at fog row fogOff.
inline int Untextured(const std::uint8_t* fogShade, int fogOff, std::int32_t c, int k)
{
    return fogShade[UntexturedCell(fogOff, c, k)];
}
// The packed, remapped colour of an opaque untextured pixel.
inline std::uint16_t UntexturedColour(const std::uint8_t* fogShade, const std::uint16_t* remap, int rs, int gs,
                                      int fogOff, std::int32_t red, std::int32_t green, std::int32_t blue)
{
    const int r = Untextured(fogShade, fogOff, red, 0) >> 3, g = Untextured(fogShade, fogOff, green, 1) >> 3,
              b = Untextured(fogShade, fogOff, blue, 2) >> 3;
    return remap[static_cast<std::uint16_t>((r << rs) + (g << gs) + b)];
}
// Value after n wrapping steps of d.
inline std::int32_t Ahead(std::int32_t v, std::int32_t d, int n) { return WAdd(v, WMul(d, n)); }

inline std::size_t TexelIndex(const Sampler& s, std::int32_t u, std::int32_t v)
{
    const int row = (v >> 16) & s.hmask;
    const int col = (u >> 16) & s.wmask;
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(col);
}
inline const std::uint8_t* Texel(const Sampler& s, std::int32_t u, std::int32_t v)
{
    return s.pixels + TexelIndex(s, u, v) * 3;
}

// Every span value after count pixels; the colours only for the untextured fillers.
inline void AdvanceSpan(Span& s, int count, bool colours)
{
    s.depth = Ahead(s.depth, s.dDepth, count);
    s.u = Ahead(s.u, s.du, count);
    s.v = Ahead(s.v, s.dv, count);
    s.shade = Ahead(s.shade, s.dShade, count);
    s.fog = Ahead(s.fog, s.dFog, count);
    s.alpha = Ahead(s.alpha, s.dAlpha, count);
    s.su = Ahead(s.su, s.dsu, count);
    s.sv = Ahead(s.sv, s.dsv, count);
    if (colours) {
        s.red = Ahead(s.red, s.dRed, count);
        s.green = Ahead(s.green, s.dGreen, count);
        s.blue = Ahead(s.blue, s.dBlue, count);
    }
}

// The fast-triangle filler's span values after count pixels: its fog stays put.
inline void AdvanceFast(Span& s, int count)
{
    s.depth = Ahead(s.depth, s.dDepth, count);
    s.u = Ahead(s.u, s.du, count);
    s.v = Ahead(s.v, s.dv, count);
    s.shade = Ahead(s.shade, s.dShade, count);
}

// Spans at least this long go to the sixteen-pixel loops: their last vector is masked,
// and shorter spans cost less in the scalar loops than the vector set-up.
inline constexpr int kMaskedVectorSpan = 4;

// The texels of a bound texture.
inline std::int64_t TexelCount(const Sampler& tex) { return static_cast<std::int64_t>(tex.width) * tex.height; }
// Whether the vector loops can take the texture and the colour layout: its pixels
// there, at least two texels (the last is read one byte early) and few enough that
// each texel's byte offset fits a 32-bit lane, and the 5-6-5 colours their packing
// makes.
inline bool VectorLoopsTake(const Sampler& tex)
{
    const std::int64_t texels = TexelCount(tex);
    return tex.pixels != nullptr && tex.width > 0 && tex.height > 0 && texels >= 2 &&
           texels <= (std::int64_t{1} << 28) && redShift == 11 && greenShift == 6;
}

// Vector loops. Each handles the first pixels of a span in whole vectors and returns
// how many it did; the scalar loop finishes the rest from the advanced span values.
// The sixteen-pixel loops end a span of sixteen or more with a masked vector, so they
// do all of it. They leave g_span unchanged.
int TexturedOpaqueAvx2(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp);
int FastTexturedAvx2(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp);
bool ProcessorHasAvx2();
int TexturedOpaqueAvx512(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp);
int FastTexturedAvx512(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp);
// While `drawing`, FastTexturedAvx512 takes the texture and tables as they were at this
// call (one fast triangle's spans), instead of looking them up again for each span.
// True when they can serve the vector loops, FastSpansAvx512 among them.
bool FastTriangleFetchAvx512(bool drawing);
// The fast triangle's spans of at least kMaskedVectorSpan pixels whose shade does not
// ramp, with the fetch FastTriangleFetchAvx512 made for the triangle.
void FastSpansAvx512(const FastSpan* spans, int count, bool keyed);
bool ProcessorHasAvx512();
// The opaque textured loop with texture coordinates per pixel from us and vs.
int TexturedCoordsAvx2(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp,
                       const std::int32_t* us, const std::int32_t* vs);
int TexturedCoordsAvx512(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp,
                         const std::int32_t* us, const std::int32_t* vs);
// The opaque untextured loop (depth test, fog, three colour ramps), the whole span or
// nothing.
int UntexturedAvx512(std::uint16_t* colour, std::uint16_t* depth, int count);
int UntexturedAvx2(std::uint16_t* colour, std::uint16_t* depth, int count);
// The flat runs (FillFlatRuns), all of each with AVX-512; with AVX2 the whole vectors of
// sixteen cells of one run, returning how many cells it did, with the fog rows' colours
// widened to 32 bits for the gather.
void FlatRunsAvx512(const FlatRun* runs, int count, const std::uint16_t (&byFog)[kFogRows]);
int FlatRunAvx2(const FlatRun& run, const std::int32_t (&byRow)[kFogRows]);
// DepthCellsAbove: all n cells with AVX-512; with AVX2 the whole vectors of sixteen,
// -1 where one of them is not above, else how many cells it looked at.
bool DepthCellsAboveAvx512(const std::uint16_t* z, int n, std::uint16_t bound);
int DepthCellsAboveAvx2(const std::uint16_t* z, int n, std::uint16_t bound);
// A perspective span's whole runs of eight pixels: run j ends at coordinates (uq, vq)
// advanced j + 1 runs and multiplied by 2^30 over its start depth (the span's depth
// advanced j runs); its pixels step from the previous run's end (the span's start
// coordinates u, v for the first) by an eighth of the way.
struct RunStart {
    std::int32_t depth, dDepth8, uq, duq8, vq, dvq8, u, v;
};
// The last run's end coordinates and steps.
struct RunEnd {
    std::int32_t u, v, du, dv;
};
// The coordinates of `runs` (at least one) whole runs' pixels into us and vs, one run
// after the other, and eight runs at a time. `startFromQuotients`: the start coordinates
// u and v are not given but made here, as uq and vq times 2^30 over the start depth,
// from the first run's own division.
RunEnd WholeRunCoords(int runs, const RunStart& start, std::int32_t* us, std::int32_t* vs);
RunEnd WholeRunCoordsAvx512(int runs, const RunStart& start, std::int32_t* us, std::int32_t* vs,
                            bool startFromQuotients = false);
// Stores value into blocks * 64 cells from p, which is 32-byte aligned.
void FillBlocksAvx2(std::uint16_t* p, std::uint16_t value, std::size_t blocks);

} // namespace tarvofl::detail
