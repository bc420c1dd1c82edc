// Eight pixels at a time with AVX2, for the opaque textured filler, the fast triangle
// filler and the opaque untextured one: depth test, texel fetch, key, fog and shade rows, packing and the
// colour remap all in vectors. Every value is computed exactly as the scalar loop
// computes it (integer arithmetic only), and only whole vectors are done here.
#include "SpanLoops.h"

#include <cstring>

#include <immintrin.h>

#define RHM_AVX2 __attribute__((target("avx2")))

namespace tarvofl::detail {

bool ProcessorHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

namespace {

struct Steps8 {
    __m256i value;
    __m256i step; // eight pixels' worth
};

RHM_AVX2 inline Steps8 Start(std::int32_t v, std::int32_t d)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return Steps8{_mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(d))),
                  _mm256_set1_epi32(WMul(d, 8))};
}
RHM_AVX2 inline void Next(Steps8& s) { s.value = _mm256_add_epi32(s.value, s.step); }

RHM_AVX2 inline __m128i Narrow(__m256i v)
{
    return _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
}
RHM_AVX2 inline __m128i NarrowMask(__m256i m)
{
    return _mm_packs_epi32(_mm256_castsi256_si128(m), _mm256_extracti128_si256(m, 1));
}

// What the texture, tables and span need across the loop.
struct Fetch {
    const std::uint8_t* pixels;
    __m256i width, wmask, hmask, lastOffset;
    const std::uint8_t* fogShade;
    const std::uint16_t* remap;
    bool identity;
    __m128i rs, gs;
};

// True when all eight lanes hold the first lane's value.
RHM_AVX2 inline bool AllLikeFirst(__m256i v)
{
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(v, _mm256_broadcastd_epi32(_mm256_castsi256_si128(v)))) == -1;
}

// Byte offset of each lane's texel; the last texel of the image is read one byte early
// so that the four-byte gather stays inside the pixels, and `late` says which lanes.
// Where all eight fall on one texel (a magnified texture) one read serves them all.
RHM_AVX2 inline __m256i Texels(const Fetch& f, __m256i u, __m256i v)
{
    const __m256i row = _mm256_and_si256(_mm256_srai_epi32(v, 16), f.hmask);
    const __m256i col = _mm256_and_si256(_mm256_srai_epi32(u, 16), f.wmask);
    const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(row, f.width), col);
    __m256i offset = _mm256_add_epi32(index, _mm256_add_epi32(index, index));
    const __m256i late = _mm256_cmpeq_epi32(offset, f.lastOffset);
    offset = _mm256_add_epi32(offset, late);
    __m256i texel;
    if (AllLikeFirst(offset)) {
        std::uint32_t bytes = 0;
        std::memcpy(&bytes, f.pixels + static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(offset))),
                    sizeof bytes);
        texel = _mm256_set1_epi32(static_cast<int>(bytes));
    } else {
        texel = _mm256_i32gather_epi32(reinterpret_cast<const int*>(f.pixels), offset, 1);
    }
    return _mm256_srlv_epi32(texel, _mm256_and_si256(late, _mm256_set1_epi32(8)));
}

// The colour remap of each lane's packed colour. Where all eight hold one colour (flat
// and gently shaded faces, mostly) one table read serves them all: the gather is the
// loops' slowest step.
RHM_AVX2 inline __m256i Remapped(const std::uint16_t* remap, __m256i packed)
{
    if (AllLikeFirst(packed)) {
        return _mm256_set1_epi32(remap[static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(packed)))]);
    }
    return _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(remap), packed, 2),
                            _mm256_set1_epi32(0xFFFF));
}

// Remapped colour of each lane from its texel and its fog-and-shade table row.
RHM_AVX2 inline __m256i Colour(const Fetch& f, __m256i texel, __m256i row)
{
    const __m256i channel = _mm256_set1_epi32(0xFC);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const int* table = reinterpret_cast<const int*>(f.fogShade);
    // Each table entry is four bytes (red, green, blue, 0) at row + (c & 0xFC).
    const __m256i r = _mm256_i32gather_epi32(table, _mm256_add_epi32(row, _mm256_and_si256(texel, channel)), 1);
    const __m256i g =
        _mm256_i32gather_epi32(table, _mm256_add_epi32(row, _mm256_and_si256(_mm256_srli_epi32(texel, 8), channel)), 1);
    const __m256i b = _mm256_i32gather_epi32(
        table, _mm256_add_epi32(row, _mm256_and_si256(_mm256_srli_epi32(texel, 16), channel)), 1);
    const __m256i r5 = _mm256_srli_epi32(_mm256_and_si256(r, byte), 3);
    const __m256i g5 = _mm256_srli_epi32(_mm256_and_si256(_mm256_srli_epi32(g, 8), byte), 3);
    const __m256i b5 = _mm256_srli_epi32(_mm256_and_si256(_mm256_srli_epi32(b, 16), byte), 3);
    const __m256i packed =
        _mm256_add_epi32(_mm256_add_epi32(_mm256_sll_epi32(r5, f.rs), _mm256_sll_epi32(g5, f.gs)), b5);
    return f.identity ? packed : Remapped(f.remap, packed);
}

RHM_AVX2 inline __m256i Row(__m256i fog, __m256i shade)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i fo = _mm256_and_si256(_mm256_min_epi32(_mm256_max_epi32(fog, zero), _mm256_set1_epi32(0xF8000)),
                                        _mm256_set1_epi32(~0x7FFF));
    const __m256i so = _mm256_and_si256(_mm256_min_epi32(_mm256_max_epi32(shade, zero), _mm256_set1_epi32(32640)),
                                        _mm256_set1_epi32(~0xFF));
    return _mm256_add_epi32(fo, so);
}

// False when the vector loops cannot take this texture or these tables.
RHM_AVX2 bool MakeFetch(Fetch& f)
{
    const Sampler& tex = g_bind.tex;
    if (!VectorLoopsTake(tex)) {
        return false;
    }
    const std::int64_t texels = TexelCount(tex);
    f.pixels = tex.pixels;
    f.width = _mm256_set1_epi32(tex.width);
    f.wmask = _mm256_set1_epi32(tex.wmask);
    f.hmask = _mm256_set1_epi32(tex.hmask);
    f.lastOffset = _mm256_set1_epi32(static_cast<int>((texels - 1) * 3));
    f.fogShade = g_fogShadeTable;
    f.remap = g_remap;
    f.identity = g_remapIdentity;
    f.rs = _mm_cvtsi32_si128(redShift);
    f.gs = _mm_cvtsi32_si128(greenShift);
    return true;
}

// Opaque: where the texel is not a key and the depth test passes, colour and depth
// are written. `Fixed` fog (the fast filler) keeps the span's fog level.
// `Coords`: texture coordinates per pixel from us and vs (the perspective routine's
// runs) instead of stepped.
template <bool Keyed, bool Ramp, bool Fixed, bool Coords = false>
RHM_AVX2 int OpaqueLoop(std::uint16_t* c, std::uint16_t* z, int count, const std::int32_t* us = nullptr,
                        const std::int32_t* vs = nullptr)
{
    Fetch f{};
    if (count < 8 || !MakeFetch(f)) {
        return 0;
    }
    const Span& s = g_span;
    Steps8 depth = Start(s.depth, s.dDepth), u = Start(s.u, s.du), v = Start(s.v, s.dv);
    Steps8 shade = Start(s.shade, s.dShade);
    Steps8 fog = Start(s.fog, Fixed ? 0 : s.dFog);
    const __m256i fixedRow = Row(fog.value, shade.value);
    const __m256i one = _mm256_set1_epi32(1), byte = _mm256_set1_epi32(0xFF);
    const int whole = count & ~7;
    for (int i = 0; i < whole; i += 8) {
        const __m256i dz =
            _mm256_and_si256(_mm256_srli_epi32(depth.value, 12), _mm256_set1_epi32(0xFFFF)); // kept to 16 bits
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z + i));
        __m256i pass = _mm256_cmpgt_epi32(_mm256_cvtepu16_epi32(old), dz); // failing lanes for now
        if (_mm256_movemask_epi8(pass) != -1) {
            if constexpr (Coords) {
                u.value = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(us + i));
                v.value = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(vs + i));
            }
            const __m256i texel = Texels(f, u.value, v.value);
            if constexpr (Keyed) {
                pass = _mm256_or_si256(pass, _mm256_cmpeq_epi32(_mm256_and_si256(texel, byte), one));
            }
            pass = _mm256_xor_si256(pass, _mm256_set1_epi32(-1));
            if (_mm256_movemask_epi8(pass) != 0) {
                const __m256i colour = Colour(f, texel, Ramp ? Row(fog.value, shade.value) : fixedRow);
                const __m128i keep = NarrowMask(pass);
                const __m128i oldColour = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(c + i), _mm_blendv_epi8(oldColour, Narrow(colour), keep));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(z + i), _mm_blendv_epi8(old, Narrow(dz), keep));
            }
        }
        Next(depth);
        if constexpr (!Coords) {
            Next(u), Next(v);
        }
        if constexpr (Ramp) {
            Next(shade);
            if constexpr (!Fixed) {
                Next(fog);
            }
        }
    }
    return whole;
}

// Five-bit value of untextured channel k (0 red, 1 green, 2 blue) through each lane's
// fog row: the clamped colour's entry gathered as four bytes, byte k kept.
RHM_AVX2 inline __m256i UntexturedChannel(const int* table, __m256i fogRow, __m256i colour, int k)
{
    const __m256i c = _mm256_min_epi32(_mm256_max_epi32(colour, _mm256_setzero_si256()), _mm256_set1_epi32(32640));
    const __m256i at = _mm256_add_epi32(_mm256_add_epi32(fogRow, _mm256_and_si256(c, _mm256_set1_epi32(~0xFF))),
                                        _mm256_slli_epi32(_mm256_srli_epi32(c, 9), 2));
    const __m256i entry = _mm256_i32gather_epi32(table, at, 1);
    return _mm256_srli_epi32(
        _mm256_and_si256(_mm256_srl_epi32(entry, _mm_cvtsi32_si128(8 * k)), _mm256_set1_epi32(0xFF)), 3);
}

} // namespace

// The opaque untextured loop over the span's whole vectors of eight.
RHM_AVX2 int UntexturedAvx2(std::uint16_t* c, std::uint16_t* z, int count)
{
    if (count < 8 || redShift != 11 || greenShift != 6) {
        return 0;
    }
    const Span& s = g_span;
    const int* table = reinterpret_cast<const int*>(g_fogShadeTable);
    const std::uint16_t* remap = g_remap;
    const bool identity = g_remapIdentity;
    Steps8 depth = Start(s.depth, s.dDepth), red = Start(s.red, s.dRed), green = Start(s.green, s.dGreen),
           blue = Start(s.blue, s.dBlue);
    Steps8 fog = Start(s.fog, s.dFog);
    const __m256i zero = _mm256_setzero_si256(), words = _mm256_set1_epi32(0xFFFF);
    const int whole = count & ~7;
    for (int i = 0; i < whole; i += 8) {
        const __m256i dz = _mm256_and_si256(_mm256_srli_epi32(depth.value, 12), words);
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z + i));
        const __m256i fail = _mm256_cmpgt_epi32(_mm256_cvtepu16_epi32(old), dz);
        if (_mm256_movemask_epi8(fail) != -1) {
            const __m256i row =
                _mm256_and_si256(_mm256_min_epi32(_mm256_max_epi32(fog.value, zero), _mm256_set1_epi32(0xF8000)),
                                 _mm256_set1_epi32(~0x7FFF));
            const __m256i r5 = UntexturedChannel(table, row, red.value, 0);
            const __m256i g5 = UntexturedChannel(table, row, green.value, 1);
            const __m256i b5 = UntexturedChannel(table, row, blue.value, 2);
            __m256i colour =
                _mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(r5, 11), _mm256_slli_epi32(g5, 6)), b5);
            if (!identity) {
                colour = Remapped(remap, colour);
            }
            const __m128i keep = _mm_xor_si128(NarrowMask(fail), _mm_set1_epi32(-1));
            const __m128i oldColour = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c + i), _mm_blendv_epi8(oldColour, Narrow(colour), keep));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(z + i), _mm_blendv_epi8(old, Narrow(dz), keep));
        }
        Next(depth), Next(red), Next(green), Next(blue), Next(fog);
    }
    return whole;
}

// Sixteen depths or fog rows as one vector of words: two vectors of eight, each value
// masked to its 16 bits first so that the saturating narrowing keeps it.
RHM_AVX2 inline __m256i Words(__m256i low, __m256i high)
{
    const __m256i words = _mm256_set1_epi32(0xFFFF);
    return _mm256_permute4x64_epi64(_mm256_packus_epi32(_mm256_and_si256(low, words), _mm256_and_si256(high, words)),
                                    0xD8);
}

// Sixteen values stepping by d from at, as two vectors of eight; the step of sixteen.
RHM_AVX2 inline __m256i Start16(std::int32_t at, std::int32_t d, __m256i& low, __m256i& high)
{
    low = _mm256_add_epi32(_mm256_set1_epi32(at),
                           _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(d)));
    high = _mm256_add_epi32(low, _mm256_set1_epi32(WMul(d, 8)));
    return _mm256_set1_epi32(WMul(d, 16));
}

// The colours of eight cells' fog rows.
RHM_AVX2 inline __m256i FogRowColours(const std::int32_t* byRow, __m256i fog)
{
    const __m256i clamped = _mm256_min_epi32(_mm256_max_epi32(fog, _mm256_setzero_si256()), _mm256_set1_epi32(0xF8000));
    const __m256i row = _mm256_srli_epi32(clamped, kFogRowShift);
    return _mm256_i32gather_epi32(byRow, row, 4);
}

// A flat run's whole vectors of sixteen cells: the depth test as max(dz, old) == dz
// unsigned; the colours of the fog rows gathered.
RHM_AVX2 int FlatRunAvx2(const FlatRun& run, const std::int32_t (&byRow)[kFogRows])
{
    const int whole = run.count & ~15;
    std::uint16_t* const c = run.colour;
    std::uint16_t* const z = run.depth;
    __m256i depthLow, depthHigh, fogLow, fogHigh;
    const __m256i depthStep = Start16(run.depthAt, run.dDepth, depthLow, depthHigh);
    const __m256i fogStep = Start16(run.fogAt, run.dFog, fogLow, fogHigh);
    for (int i = 0; i < whole; i += 16) {
        const __m256i dz = Words(_mm256_srli_epi32(depthLow, 12), _mm256_srli_epi32(depthHigh, 12));
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(z + i));
        const __m256i pass = _mm256_cmpeq_epi16(_mm256_max_epu16(dz, old), dz);
        if (!_mm256_testz_si256(pass, pass)) {
            const __m256i colour = Words(FogRowColours(byRow, fogLow), FogRowColours(byRow, fogHigh));
            const __m256i oldColour = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(z + i), _mm256_blendv_epi8(old, dz, pass));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(c + i), _mm256_blendv_epi8(oldColour, colour, pass));
        }
        depthLow = _mm256_add_epi32(depthLow, depthStep), depthHigh = _mm256_add_epi32(depthHigh, depthStep);
        fogLow = _mm256_add_epi32(fogLow, fogStep), fogHigh = _mm256_add_epi32(fogHigh, fogStep);
    }
    return whole;
}

RHM_AVX2 void FillBlocksAvx2(std::uint16_t* p, std::uint16_t value, std::size_t blocks)
{
    const __m256i v = _mm256_set1_epi16(static_cast<short>(value));
    auto* out = reinterpret_cast<__m256i*>(p);
    for (std::size_t k = 0; k < blocks; ++k, out += 4) {
        _mm256_store_si256(out, v);
        _mm256_store_si256(out + 1, v);
        _mm256_store_si256(out + 2, v);
        _mm256_store_si256(out + 3, v);
    }
}

int TexturedOpaqueAvx2(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp)
{
    static constexpr int (*kLoops[2][2])(std::uint16_t*, std::uint16_t*, int, const std::int32_t*,
                                         const std::int32_t*) = {
        {OpaqueLoop<false, false, false>, OpaqueLoop<false, true, false>},
        {OpaqueLoop<true, false, false>, OpaqueLoop<true, true, false>}};
    return kLoops[keyed][ramp](colour, depth, count, nullptr, nullptr);
}

int TexturedCoordsAvx2(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp,
                       const std::int32_t* us, const std::int32_t* vs)
{
    static constexpr int (*kLoops[2][2])(std::uint16_t*, std::uint16_t*, int, const std::int32_t*,
                                         const std::int32_t*) = {
        {OpaqueLoop<false, false, false, true>, OpaqueLoop<false, true, false, true>},
        {OpaqueLoop<true, false, false, true>, OpaqueLoop<true, true, false, true>}};
    return kLoops[keyed][ramp](colour, depth, count, us, vs);
}

int FastTexturedAvx2(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp)
{
    static constexpr int (*kLoops[2][2])(std::uint16_t*, std::uint16_t*, int, const std::int32_t*,
                                         const std::int32_t*) = {
        {OpaqueLoop<false, false, true>, OpaqueLoop<false, true, true>},
        {OpaqueLoop<true, false, true>, OpaqueLoop<true, true, true>}};
    return kLoops[keyed][ramp](colour, depth, count, nullptr, nullptr);
}

RHM_AVX2 int DepthCellsAboveAvx2(const std::uint16_t* z, int n, std::uint16_t bound)
{
    // Unsigned: a cell is at most the bound where saturating subtraction leaves nothing.
    const __m256i b = _mm256_set1_epi16(static_cast<short>(bound)), zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i cells = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(z + i));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_subs_epu16(cells, b), zero)) != 0) {
            return -1;
        }
    }
    return i;
}

} // namespace tarvofl::detail
