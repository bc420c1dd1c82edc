// Sixteen pixels at a time with AVX-512 (with its byte permutes), for the same loops as
// FillersAvx2.cpp; and a perspective span's runs eight at a time. Where fog and shade
// are the same over the whole span, the span's row of the fog-and-shade table is only
// 64 lit values per channel: it sits in a register and one byte permute per channel
// lights sixteen texels, with no gather.
#include "SpanLoops.h"

#include <cstring>

// GCC 12's AVX-512 intrinsics pass a deliberately undefined vector as the unused
// merge operand, which its own flow analysis then reports as maybe uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#define RHM_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx2")))

namespace tarvofl::detail {

bool ProcessorHasAvx512()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
}

namespace {

struct Steps16 {
    __m512i value;
    __m512i step; // sixteen pixels' worth
};

RHM_AVX512 inline Steps16 Start(std::int32_t v, std::int32_t d)
{
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return Steps16{_mm512_add_epi32(_mm512_set1_epi32(v), _mm512_mullo_epi32(lanes, _mm512_set1_epi32(d))),
                   _mm512_set1_epi32(WMul(d, 16))};
}
RHM_AVX512 inline void Next(Steps16& s) { s.value = _mm512_add_epi32(s.value, s.step); }

// The depth cells of the vector from pixel i of a span of count pixels (the lanes past
// its end are left to the caller's mask). Plain loads: a masked one stalls the loop on
// these processors (a third of the textured loop's time went to it). A short last vector
// of a span of sixteen or more loads the span's last sixteen cells and moves them down
// into place; only a span shorter than a vector needs the masked load.
RHM_AVX512 inline __m256i LoadDepth(const std::uint16_t* z, int i, int count, __mmask16 lanes)
{
    if (count - i >= 16) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(z + i));
    }
    if (count < 16) {
        return _mm256_maskz_loadu_epi16(lanes, z + i);
    }
    const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(z + count - 16));
    const __m256i from = _mm256_add_epi16(_mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                          _mm256_set1_epi16(static_cast<short>(16 - (count - i))));
    return _mm256_permutexvar_epi16(from, last);
}

// The lanes of a sixteen-cell step that still hold cells when `left` remain.
inline __mmask16 LanesLeft(int left)
{
    return left >= 16 ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << left) - 1);
}

// The span's last sixteen depth cells, read before the loop stores anything: the short
// last vector takes its cells from here. Read after the vector before it was stored,
// the load overlaps that store only in part, which the processor cannot forward: it
// waits for the store to reach the cache. The cells the last vector uses are its own,
// which no earlier vector writes.
RHM_AVX512 inline __m256i LastDepthCells(const std::uint16_t* z, int count)
{
    return count > 16 && (count & 15) != 0 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(z + count - 16))
                                           : _mm256_setzero_si256();
}

// LoadDepth with the span's last sixteen cells read ahead (LastDepthCells).
RHM_AVX512 inline __m256i LoadDepthAhead(const std::uint16_t* z, int i, int count, __mmask16 lanes, __m256i last)
{
    if (count - i >= 16) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(z + i));
    }
    if (count < 16) {
        return _mm256_maskz_loadu_epi16(lanes, z + i);
    }
    const __m256i from = _mm256_add_epi16(_mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                          _mm256_set1_epi16(static_cast<short>(16 - (count - i))));
    return _mm256_permutexvar_epi16(from, last);
}

// The colour remap of the drawn lanes' packed colours. Where they all hold one colour
// (flat and gently shaded faces, mostly) one table read serves them all: the gather is
// the slowest step of the loops. Lanes not drawn may hold anything.
RHM_AVX512 inline __m512i Remapped(const std::uint16_t* remap, __m512i packed, __mmask16 drawn)
{
    const __m512i first = _mm512_broadcastd_epi32(_mm512_castsi512_si128(packed));
    if (_mm512_mask_cmpneq_epi32_mask(drawn, packed, first) == 0) {
        return _mm512_set1_epi32(remap[static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(packed)))]);
    }
    return _mm512_and_si512(_mm512_mask_i32gather_epi32(_mm512_setzero_si512(), drawn, packed, remap, 2),
                            _mm512_set1_epi32(0xFFFF));
}

struct Fetch {
    const std::uint8_t* pixels;
    __m512i width, wmask, hmask, lastOffset;
    const std::uint8_t* fogShade;
    const std::uint16_t* remap;
    bool identity;
    __m128i rs, gs;
};

RHM_AVX512 bool MakeFetch(Fetch& f)
{
    const Sampler& tex = g_bind.tex;
    if (!VectorLoopsTake(tex)) {
        return false;
    }
    const std::int64_t texels = TexelCount(tex);
    f.pixels = tex.pixels;
    f.width = _mm512_set1_epi32(tex.width);
    f.wmask = _mm512_set1_epi32(tex.wmask);
    f.hmask = _mm512_set1_epi32(tex.hmask);
    f.lastOffset = _mm512_set1_epi32(static_cast<int>((texels - 1) * 3));
    f.fogShade = g_fogShadeTable;
    f.remap = g_remap;
    f.identity = g_remapIdentity;
    f.rs = _mm_cvtsi32_si128(redShift);
    f.gs = _mm_cvtsi32_si128(greenShift);
    return true;
}

// Each lane's texel as (red, green, blue, next byte); the last texel of the image is
// read one byte early and shifted down, so the gather stays inside the pixels. Only the
// `used` lanes' texels count: where they all fall on one texel (a magnified texture,
// as the ground's tiles mostly are) one read serves them all instead of the gather.
RHM_AVX512 inline __m512i Texels(const Fetch& f, __m512i u, __m512i v, __mmask16 used)
{
    const __m512i row = _mm512_and_si512(_mm512_srai_epi32(v, 16), f.hmask);
    const __m512i col = _mm512_and_si512(_mm512_srai_epi32(u, 16), f.wmask);
    const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(row, f.width), col);
    __m512i offset = _mm512_add_epi32(index, _mm512_add_epi32(index, index));
    const __mmask16 late = _mm512_cmpeq_epi32_mask(offset, f.lastOffset);
    offset = _mm512_mask_sub_epi32(offset, late, offset, _mm512_set1_epi32(1));
    __m512i texel;
    const __m512i first = _mm512_broadcastd_epi32(_mm512_castsi512_si128(offset));
    if (_mm512_mask_cmpneq_epi32_mask(used, offset, first) == 0) {
        std::uint32_t bytes = 0;
        std::memcpy(&bytes, f.pixels + static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(offset))),
                    sizeof bytes);
        texel = _mm512_set1_epi32(static_cast<int>(bytes));
    } else {
        texel = _mm512_i32gather_epi32(offset, f.pixels, 1);
    }
    return _mm512_mask_srli_epi32(texel, late, texel, 8);
}

RHM_AVX512 inline __m512i Row(__m512i fog, __m512i shade)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i fo = _mm512_and_si512(_mm512_min_epi32(_mm512_max_epi32(fog, zero), _mm512_set1_epi32(0xF8000)),
                                        _mm512_set1_epi32(~0x7FFF));
    const __m512i so = _mm512_and_si512(_mm512_min_epi32(_mm512_max_epi32(shade, zero), _mm512_set1_epi32(32640)),
                                        _mm512_set1_epi32(~0xFF));
    return _mm512_add_epi32(fo, so);
}

// Five-bit lit values of channel k for the 64 texel levels of one table row.
RHM_AVX512 inline __m512i LitRow(const std::uint8_t* row, int k)
{
    const __m512i mask = _mm512_set1_epi32(31);
    const __m512i shift = _mm512_set1_epi32(8 * k + 3);
    __m512i out = _mm512_setzero_si512();
    for (int q = 0; q < 4; ++q) {
        const __m512i entries = _mm512_loadu_si512(row + 64 * q); // 16 entries of (r, g, b, 0)
        const __m128i bytes =
            _mm512_maskz_cvtepi32_epi8(0xFFFF, _mm512_and_si512(_mm512_srlv_epi32(entries, shift), mask));
        switch (q) { // the lane number must be a constant
        case 0: out = _mm512_inserti32x4(out, bytes, 0); break;
        case 1: out = _mm512_inserti32x4(out, bytes, 1); break;
        case 2: out = _mm512_inserti32x4(out, bytes, 2); break;
        default: out = _mm512_inserti32x4(out, bytes, 3); break;
        }
    }
    return out;
}

// The three channels' lit rows of one table row. Neighbouring spans mostly share their
// row: the last one made is kept while the table stays as it was.
RHM_AVX512 inline void LitRows(const std::uint8_t* table, int row, __m512i& red, __m512i& green, __m512i& blue)
{
    alignas(64) static std::uint8_t kept[3][64];
    static int keptRow = -1;
    static unsigned keptGeneration = 0;
    if (row != keptRow || keptGeneration != g_fogShadeGeneration) {
        _mm512_store_si512(kept[0], LitRow(table + row, 0));
        _mm512_store_si512(kept[1], LitRow(table + row, 1));
        _mm512_store_si512(kept[2], LitRow(table + row, 2));
        keptRow = row, keptGeneration = g_fogShadeGeneration;
    }
    red = _mm512_load_si512(kept[0]), green = _mm512_load_si512(kept[1]), blue = _mm512_load_si512(kept[2]);
}

RHM_AVX512 inline __m512i Pack(const Fetch& f, __m512i r5, __m512i g5, __m512i b5, __mmask16 drawn)
{
    const __m512i packed =
        _mm512_add_epi32(_mm512_add_epi32(_mm512_sll_epi32(r5, f.rs), _mm512_sll_epi32(g5, f.gs)), b5);
    return f.identity ? packed : Remapped(f.remap, packed, drawn);
}

// Colour through per-lane table rows: one gather per channel.
RHM_AVX512 inline __m512i ColourByRows(const Fetch& f, __m512i texel, __m512i row, __mmask16 drawn)
{
    const __m512i channel = _mm512_set1_epi32(0xFC);
    const __m512i byte = _mm512_set1_epi32(0xFF);
    const __m512i r = _mm512_i32gather_epi32(_mm512_add_epi32(row, _mm512_and_si512(texel, channel)), f.fogShade, 1);
    const __m512i g = _mm512_i32gather_epi32(
        _mm512_add_epi32(row, _mm512_and_si512(_mm512_srli_epi32(texel, 8), channel)), f.fogShade, 1);
    const __m512i b = _mm512_i32gather_epi32(
        _mm512_add_epi32(row, _mm512_and_si512(_mm512_srli_epi32(texel, 16), channel)), f.fogShade, 1);
    return Pack(f, _mm512_srli_epi32(_mm512_and_si512(r, byte), 3),
                _mm512_srli_epi32(_mm512_and_si512(_mm512_srli_epi32(g, 8), byte), 3),
                _mm512_srli_epi32(_mm512_and_si512(_mm512_srli_epi32(b, 16), byte), 3), drawn);
}

// Colour through one row held in registers: byte k of (texel >> 2) has the level of
// channel k in its low six bits, which is all a byte permute reads.
RHM_AVX512 inline __m512i ColourByPermute(const Fetch& f, __m512i texel, __m512i red, __m512i green, __m512i blue,
                                          __mmask16 drawn)
{
    const __m512i byte = _mm512_set1_epi32(0xFF);
    const __m512i levels = _mm512_srli_epi32(texel, 2);
    const __m512i r = _mm512_permutexvar_epi8(levels, red);
    const __m512i g = _mm512_permutexvar_epi8(levels, green);
    const __m512i b = _mm512_permutexvar_epi8(levels, blue);
    return Pack(f, _mm512_and_si512(r, byte), _mm512_and_si512(_mm512_srli_epi32(g, 8), byte),
                _mm512_and_si512(_mm512_srli_epi32(b, 16), byte), drawn);
}

// The fast triangle's fetch, made once for all of its spans while one is drawn.
struct TriangleFetch {
    Fetch fetch{};
    bool made = false;   // a triangle is being drawn: its fetch is in `fetch`
    bool usable = false; // ... and the loops can take its texture and tables
};
TriangleFetch g_triangleFetch;

// The span's vectors of the textured loops: from its start values (depth, coordinates,
// and shade and fog where they ramp; else the lit rows red, green and blue of its one
// table row) over count pixels. `Coords`: texture coordinates per pixel from us and vs
// (the perspective routine's runs) instead of stepped.
template <bool Keyed, bool Ramp, bool Fixed, bool Coords>
RHM_AVX512 inline __attribute__((always_inline)) void
TexturedVectors(const Fetch& f, std::uint16_t* c, std::uint16_t* z, int count, Steps16 depth, Steps16 u, Steps16 v,
                Steps16 shade, Steps16 fog, __m512i red, __m512i green, __m512i blue, const std::int32_t* us,
                const std::int32_t* vs)
{
    const __m512i one = _mm512_set1_epi32(1), byte = _mm512_set1_epi32(0xFF), depthBits = _mm512_set1_epi32(0xFFFF);
    const __m256i lastCells = LastDepthCells(z, count);
    // The span's last pixels are a masked vector: the lanes past its end neither read
    // nor write the buffers.
    for (int i = 0; i < count; i += 16) {
        const __mmask16 lanes = LanesLeft(count - i);
        const __m512i dz = _mm512_and_si512(_mm512_srli_epi32(depth.value, 12), depthBits);
        const __m256i old = LoadDepthAhead(z, i, count, lanes, lastCells);
        __mmask16 pass = _mm512_mask_cmpge_epi32_mask(lanes, dz, _mm512_cvtepu16_epi32(old));
        if (pass != 0) {
            if constexpr (Coords) {
                u.value = _mm512_maskz_loadu_epi32(lanes, us + i);
                v.value = _mm512_maskz_loadu_epi32(lanes, vs + i);
            }
            const __m512i texel = Texels(f, u.value, v.value, pass);
            if constexpr (Keyed) {
                pass = static_cast<__mmask16>(pass & ~_mm512_cmpeq_epi32_mask(_mm512_and_si512(texel, byte), one));
            }
            if (pass != 0) {
                __m512i colour;
                if constexpr (Ramp) {
                    // Fog and shade ramp slowly: mostly every drawn lane still reads one
                    // table row, which the byte permutes light without the three gathers.
                    const __m512i rows = Row(fog.value, shade.value);
                    const __m512i first = _mm512_broadcastd_epi32(_mm512_castsi512_si128(rows));
                    if (_mm512_mask_cmpneq_epi32_mask(pass, rows, first) == 0) {
                        LitRows(f.fogShade, _mm_cvtsi128_si32(_mm512_castsi512_si128(rows)), red, green, blue);
                        colour = ColourByPermute(f, texel, red, green, blue, pass);
                    } else {
                        colour = ColourByRows(f, texel, rows, pass);
                    }
                } else {
                    colour = ColourByPermute(f, texel, red, green, blue, pass);
                }
                _mm256_mask_storeu_epi16(c + i, pass, _mm512_cvtepi32_epi16(colour));
                _mm256_mask_storeu_epi16(z + i, pass, _mm512_cvtepi32_epi16(dz));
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
}

// `Coords`: as TexturedVectors. `made`: the fetch, when it was made already.
template <bool Keyed, bool Ramp, bool Fixed, bool Coords = false>
RHM_AVX512 int OpaqueLoop(std::uint16_t* c, std::uint16_t* z, int count, const std::int32_t* us = nullptr,
                          const std::int32_t* vs = nullptr, const Fetch* made = nullptr)
{
    // A copy of a fetch made already: held in registers, not read through memory the
    // loop's stores might reach.
    Fetch f{};
    if (count < kMaskedVectorSpan) {
        return 0;
    }
    if (made != nullptr) {
        f = *made;
    } else if (!MakeFetch(f)) {
        return 0;
    }
    const Span& s = g_span;
    // Only what the loop steps is set up: coordinates given per pixel are loaded, and
    // fog and shade step only where they ramp.
    const __m512i zero = _mm512_setzero_si512();
    Steps16 depth = Start(s.depth, s.dDepth), u{zero, zero}, v{zero, zero}, shade{zero, zero}, fog{zero, zero};
    if constexpr (!Coords) {
        u = Start(s.u, s.du), v = Start(s.v, s.dv);
    }
    __m512i red = zero, green = zero, blue = zero;
    if constexpr (Ramp) {
        shade = Start(s.shade, s.dShade);
        fog = Start(s.fog, Fixed ? 0 : s.dFog);
    } else {
        LitRows(f.fogShade, FogOffset(s.fog) + ShadeOffset(s.shade), red, green, blue);
    }
    TexturedVectors<Keyed, Ramp, Fixed, Coords>(f, c, z, count, depth, u, v, shade, fog, red, green, blue, us, vs);
    return count;
}

// A fast triangle's gathered spans, one after the other with the triangle's fetch held
// in registers; the lit rows are made again only where a span's row differs from the
// one before.
template <bool Keyed>
RHM_AVX512 void FastSpansLoop(const Fetch& made, const FastSpan* spans, int count)
{
    const Fetch f = made;
    const __m512i zero = _mm512_setzero_si512();
    const Steps16 still{zero, zero};
    __m512i red = zero, green = zero, blue = zero;
    int row = -1;
    for (int k = 0; k < count; ++k) {
        const FastSpan& s = spans[k];
        if (s.row != row) {
            row = s.row;
            LitRows(f.fogShade, row, red, green, blue);
        }
        TexturedVectors<Keyed, false, true, false>(f, s.colour, s.depthCells, s.count, Start(s.depth, s.dDepth),
                                                   Start(s.u, s.du), Start(s.v, s.dv), still, still, red, green, blue,
                                                   nullptr, nullptr);
    }
}

// A run's end coordinate, the divided coordinate times 2^30 over the run's start depth,
// truncated; beyond the 32-bit range it saturates as the scalar conversion does.
RHM_AVX512 inline __m256i TrueCoords(__m512d scale, __m256i q)
{
    const __m512d p = _mm512_mul_pd(scale, _mm512_cvtepi32_pd(q));
    const __mmask8 high = _mm512_cmp_pd_mask(p, _mm512_set1_pd(2147483648.0), _CMP_GE_OQ);
    return _mm256_mask_blend_epi32(high, _mm512_cvttpd_epi32(p), _mm256_set1_epi32(INT32_MAX));
}

// (to - from) / 8, rounded towards zero, kept to 32 bits.
RHM_AVX512 inline __m256i StepOf8(__m256i to, __m256i from)
{
    __m512i d = _mm512_sub_epi64(_mm512_cvtepi32_epi64(to), _mm512_cvtepi32_epi64(from));
    d = _mm512_add_epi64(d, _mm512_and_si512(_mm512_srai_epi64(d, 63), _mm512_set1_epi64(7)));
    return _mm512_cvtepi64_epi32(_mm512_srai_epi64(d, 3));
}

// The untextured loop's five-bit value of channel k for each of the 128 levels of a
// colour (its clamped value over 256) on one fog row of the table: the same entry the
// per-pixel look-up reads, as a two-register byte table. Neighbouring spans share their
// fog row: the last one made is kept while the table stays as it was.
RHM_AVX512 inline void LevelRows(const std::uint8_t* table, int fogRow, __m512i lo[3], __m512i hi[3])
{
    alignas(64) static std::uint8_t kept[3][128];
    static int keptRow = -1;
    static unsigned keptGeneration = 0;
    if (fogRow != keptRow || keptGeneration != g_fogShadeGeneration) {
        for (int level = 0; level < 128; ++level) {
            const std::uint8_t* entry = table + fogRow + level * 256 + (level >> 1) * 4;
            for (int k = 0; k < 3; ++k) {
                kept[k][level] = static_cast<std::uint8_t>(entry[k] >> 3);
            }
        }
        keptRow = fogRow, keptGeneration = g_fogShadeGeneration;
    }
    for (int k = 0; k < 3; ++k) {
        lo[k] = _mm512_load_si512(kept[k]);
        hi[k] = _mm512_load_si512(kept[k] + 64);
    }
}

RHM_AVX512 inline __m512i ClampColour(__m512i c)
{
    return _mm512_min_epi32(_mm512_max_epi32(c, _mm512_setzero_si512()), _mm512_set1_epi32(32640));
}

// Five-bit value of channel k through per-lane fog rows: one gather of the entry's four
// bytes.
RHM_AVX512 inline __m512i UntexturedByRows(const std::uint8_t* table, __m512i fogRow, __m512i colour, int k)
{
    const __m512i c = ClampColour(colour);
    const __m512i at = _mm512_add_epi32(_mm512_add_epi32(fogRow, _mm512_and_si512(c, _mm512_set1_epi32(~0xFF))),
                                        _mm512_slli_epi32(_mm512_srli_epi32(c, 9), 2));
    const __m512i entry = _mm512_i32gather_epi32(at, table, 1);
    return _mm512_srli_epi32(_mm512_and_si512(_mm512_srli_epi32(entry, 8 * k), _mm512_set1_epi32(0xFF)), 3);
}

// The opaque untextured loop: depth, fog and the three colours stepped per pixel.
template <bool FogRamps>
RHM_AVX512 int UntexturedVectors(std::uint16_t* c, std::uint16_t* z, int count)
{
    if (count < kMaskedVectorSpan || redShift != 11 || greenShift != 6) {
        return 0;
    }
    const Span& s = g_span;
    const std::uint8_t* table = g_fogShadeTable;
    const std::uint16_t* remap = g_remap;
    const bool identity = g_remapIdentity;
    const __m512i zero = _mm512_setzero_si512();
    Steps16 depth = Start(s.depth, s.dDepth), red = Start(s.red, s.dRed), green = Start(s.green, s.dGreen),
            blue = Start(s.blue, s.dBlue);
    Steps16 fog{zero, zero};
    __m512i lo[3] = {zero, zero, zero}, hi[3] = {zero, zero, zero};
    if constexpr (FogRamps) {
        fog = Start(s.fog, s.dFog);
    } else {
        LevelRows(table, FogOffset(s.fog), lo, hi);
    }
    const __m512i depthBits = _mm512_set1_epi32(0xFFFF), byte = _mm512_set1_epi32(0xFF);
    for (int i = 0; i < count; i += 16) {
        const __mmask16 lanes = LanesLeft(count - i);
        const __m512i dz = _mm512_and_si512(_mm512_srli_epi32(depth.value, 12), depthBits);
        const __m256i old = LoadDepth(z, i, count, lanes);
        const __mmask16 pass = _mm512_mask_cmpge_epi32_mask(lanes, dz, _mm512_cvtepu16_epi32(old));
        if (pass != 0) {
            __m512i r, g, b;
            if constexpr (FogRamps) {
                const __m512i row =
                    _mm512_and_si512(_mm512_min_epi32(_mm512_max_epi32(fog.value, zero), _mm512_set1_epi32(0xF8000)),
                                     _mm512_set1_epi32(~0x7FFF));
                r = UntexturedByRows(table, row, red.value, 0);
                g = UntexturedByRows(table, row, green.value, 1);
                b = UntexturedByRows(table, row, blue.value, 2);
            } else {
                // A lane's level sits in its low byte, the only byte kept of the look-up.
                r = _mm512_and_si512(
                    _mm512_permutex2var_epi8(lo[0], _mm512_srli_epi32(ClampColour(red.value), 8), hi[0]), byte);
                g = _mm512_and_si512(
                    _mm512_permutex2var_epi8(lo[1], _mm512_srli_epi32(ClampColour(green.value), 8), hi[1]), byte);
                b = _mm512_and_si512(
                    _mm512_permutex2var_epi8(lo[2], _mm512_srli_epi32(ClampColour(blue.value), 8), hi[2]), byte);
            }
            __m512i colour = _mm512_add_epi32(_mm512_add_epi32(_mm512_slli_epi32(r, 11), _mm512_slli_epi32(g, 6)), b);
            if (!identity) {
                colour = Remapped(remap, colour, pass);
            }
            _mm256_mask_storeu_epi16(c + i, pass, _mm512_cvtepi32_epi16(colour));
            _mm256_mask_storeu_epi16(z + i, pass, _mm512_cvtepi32_epi16(dz));
        }
        Next(depth), Next(red), Next(green), Next(blue);
        if constexpr (FogRamps) {
            Next(fog);
        }
    }
    return count;
}

} // namespace

// Depth, and fog where it ramps, are stepped: the depth cells come straight out of the
// 32-bit lanes' bits 12 to 27, compared and stored as words, and the colours of the 32
// fog rows sit in one register, which a word permute looks up.
RHM_AVX512 void FlatRunsAvx512(const FlatRun* runs, int count, const std::uint16_t (&byFog)[kFogRows])
{
    // The rows' colours as one register only once a run's fog steps: a caller has just
    // written them, and a whole-register read of fresh stores waits for all of them.
    __m512i byRow = _mm512_setzero_si512();
    bool rowsLoaded = false;
    const __m512i zero = _mm512_setzero_si512(), lastRow = _mm512_set1_epi32(0xF8000);
    for (int r = 0; r < count; ++r) {
        const FlatRun& run = runs[r];
        std::uint16_t* const c = run.colour;
        std::uint16_t* const z = run.depth;
        const int n = run.count;
        // The next run's row is asked for while this one is drawn.
        if (r + 1 < count) {
            _mm_prefetch(reinterpret_cast<const char*>(runs[r + 1].depth), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(runs[r + 1].depth + runs[r + 1].count - 1), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(runs[r + 1].colour), _MM_HINT_T0);
        }
        Steps16 depth = Start(run.depthAt, run.dDepth);
        const __m256i lastCells = LastDepthCells(z, n);
        if (run.dFog == 0) {
            const __m256i fill = _mm256_set1_epi16(static_cast<short>(byFog[FogOffset(run.fogAt) >> kFogRowShift]));
            for (int i = 0; i < n; i += 16) {
                const __mmask16 live = LanesLeft(n - i);
                const __m256i dz = _mm512_cvtepi32_epi16(_mm512_srli_epi32(depth.value, 12));
                const __mmask16 pass = _mm256_mask_cmpge_epu16_mask(live, dz, LoadDepthAhead(z, i, n, live, lastCells));
                _mm256_mask_storeu_epi16(c + i, pass, fill);
                _mm256_mask_storeu_epi16(z + i, pass, dz);
                Next(depth);
            }
            continue;
        }
        if (!rowsLoaded) {
            byRow = _mm512_loadu_si512(byFog);
            rowsLoaded = true;
        }
        Steps16 fog = Start(run.fogAt, run.dFog);
        for (int i = 0; i < n; i += 16) {
            const __mmask16 live = LanesLeft(n - i);
            const __m256i dz = _mm512_cvtepi32_epi16(_mm512_srli_epi32(depth.value, 12));
            const __mmask16 pass = _mm256_mask_cmpge_epu16_mask(live, dz, LoadDepthAhead(z, i, n, live, lastCells));
            if (pass != 0) {
                const __m512i clamped = _mm512_min_epi32(_mm512_max_epi32(fog.value, zero), lastRow);
                const __m256i row = _mm512_cvtepi32_epi16(_mm512_srli_epi32(clamped, kFogRowShift));
                const __m256i colour =
                    _mm512_castsi512_si256(_mm512_permutexvar_epi16(_mm512_zextsi256_si512(row), byRow));
                _mm256_mask_storeu_epi16(c + i, pass, colour);
                _mm256_mask_storeu_epi16(z + i, pass, dz);
            }
            Next(depth), Next(fog);
        }
    }
}

int TexturedOpaqueAvx512(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp)
{
    static constexpr int (*kLoops[2][2])(std::uint16_t*, std::uint16_t*, int, const std::int32_t*, const std::int32_t*,
                                         const Fetch*) = {
        {OpaqueLoop<false, false, false>, OpaqueLoop<false, true, false>},
        {OpaqueLoop<true, false, false>, OpaqueLoop<true, true, false>}};
    return kLoops[keyed][ramp](colour, depth, count, nullptr, nullptr, nullptr);
}

int TexturedCoordsAvx512(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp,
                         const std::int32_t* us, const std::int32_t* vs)
{
    static constexpr int (*kLoops[2][2])(std::uint16_t*, std::uint16_t*, int, const std::int32_t*, const std::int32_t*,
                                         const Fetch*) = {
        {OpaqueLoop<false, false, false, true>, OpaqueLoop<false, true, false, true>},
        {OpaqueLoop<true, false, false, true>, OpaqueLoop<true, true, false, true>}};
    return kLoops[keyed][ramp](colour, depth, count, us, vs, nullptr);
}

int FastTexturedAvx512(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp)
{
    static constexpr int (*kLoops[2][2])(std::uint16_t*, std::uint16_t*, int, const std::int32_t*, const std::int32_t*,
                                         const Fetch*) = {
        {OpaqueLoop<false, false, true>, OpaqueLoop<false, true, true>},
        {OpaqueLoop<true, false, true>, OpaqueLoop<true, true, true>}};
    const TriangleFetch& t = g_triangleFetch;
    if (t.made && !t.usable) {
        return 0;
    }
    return kLoops[keyed][ramp](colour, depth, count, nullptr, nullptr, t.made ? &t.fetch : nullptr);
}

bool FastTriangleFetchAvx512(bool drawing)
{
    g_triangleFetch.made = drawing;
    g_triangleFetch.usable = drawing && MakeFetch(g_triangleFetch.fetch);
    return g_triangleFetch.usable;
}

void FastSpansAvx512(const FastSpan* spans, int count, bool keyed)
{
    const TriangleFetch& t = g_triangleFetch;
    if (keyed) {
        FastSpansLoop<true>(t.fetch, spans, count);
    } else {
        FastSpansLoop<false>(t.fetch, spans, count);
    }
}

int UntexturedAvx512(std::uint16_t* colour, std::uint16_t* depth, int count)
{
    return g_span.dFog != 0 ? UntexturedVectors<true>(colour, depth, count)
                            : UntexturedVectors<false>(colour, depth, count);
}

RHM_AVX512 RunEnd WholeRunCoordsAvx512(int runs, const RunStart& start, std::int32_t* us, std::int32_t* vs,
                                       bool startFromQuotients)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m512i pixel = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
    const __m512i pair = _mm512_setr_epi32(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
    // Lane 7 carries the previous run's end into the next group of eight runs.
    __m256i endU = _mm256_set1_epi32(start.u), endV = _mm256_set1_epi32(start.v);
    alignas(32) std::int32_t lastU[8], lastV[8], lastDu[8], lastDv[8];
    for (int j0 = 0; j0 < runs; j0 += 8) {
        const __m256i j = _mm256_add_epi32(_mm256_set1_epi32(j0), lanes);
        const __m256i next = _mm256_add_epi32(j, _mm256_set1_epi32(1));
        const __m256i depth =
            _mm256_add_epi32(_mm256_set1_epi32(start.depth), _mm256_mullo_epi32(j, _mm256_set1_epi32(start.dDepth8)));
        const __m256i qu =
            _mm256_add_epi32(_mm256_set1_epi32(start.uq), _mm256_mullo_epi32(next, _mm256_set1_epi32(start.duq8)));
        const __m256i qv =
            _mm256_add_epi32(_mm256_set1_epi32(start.vq), _mm256_mullo_epi32(next, _mm256_set1_epi32(start.dvq8)));
        const __m512d divisor = _mm512_mask_blend_pd(_mm256_cmpeq_epi32_mask(depth, _mm256_setzero_si256()),
                                                     _mm512_cvtepi32_pd(depth), _mm512_set1_pd(1.0));
        const __m512d scale = _mm512_div_pd(_mm512_set1_pd(1073741824.0), divisor);
        if (j0 == 0 && startFromQuotients) {
            // Lane 0 divides by the start depth: the span's start coordinates, into
            // every lane (lane 7 is the one read).
            const __m256i first = _mm256_setzero_si256();
            endU = _mm256_permutexvar_epi32(first, TrueCoords(scale, _mm256_set1_epi32(start.uq)));
            endV = _mm256_permutexvar_epi32(first, TrueCoords(scale, _mm256_set1_epi32(start.vq)));
        }
        const __m256i tu = TrueCoords(scale, qu), tv = TrueCoords(scale, qv);
        const __m256i fromU = _mm256_alignr_epi32(tu, endU, 7), fromV = _mm256_alignr_epi32(tv, endV, 7);
        const __m256i du = StepOf8(tu, fromU), dv = StepOf8(tv, fromV);
        const __m512i fromU16 = _mm512_castsi256_si512(fromU), fromV16 = _mm512_castsi256_si512(fromV);
        const __m512i du16 = _mm512_castsi256_si512(du), dv16 = _mm512_castsi256_si512(dv);
        const int group = runs - j0 < 8 ? runs - j0 : 8;
        for (int p = 0; p < group; p += 2) {
            const __m512i which = _mm512_add_epi32(_mm512_set1_epi32(p), pair);
            const __m512i u = _mm512_add_epi32(_mm512_permutexvar_epi32(which, fromU16),
                                               _mm512_mullo_epi32(pixel, _mm512_permutexvar_epi32(which, du16)));
            const __m512i v = _mm512_add_epi32(_mm512_permutexvar_epi32(which, fromV16),
                                               _mm512_mullo_epi32(pixel, _mm512_permutexvar_epi32(which, dv16)));
            const __mmask16 keep = p + 1 < group ? __mmask16{0xFFFF} : __mmask16{0x00FF};
            _mm512_mask_storeu_epi32(us + 8 * (j0 + p), keep, u);
            _mm512_mask_storeu_epi32(vs + 8 * (j0 + p), keep, v);
        }
        endU = tu, endV = tv;
        if (j0 + 8 >= runs) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(lastU), tu);
            _mm256_store_si256(reinterpret_cast<__m256i*>(lastV), tv);
            _mm256_store_si256(reinterpret_cast<__m256i*>(lastDu), du);
            _mm256_store_si256(reinterpret_cast<__m256i*>(lastDv), dv);
            const int k = group - 1;
            return RunEnd{lastU[k], lastV[k], lastDu[k], lastDv[k]};
        }
    }
    return RunEnd{start.u, start.v, 0, 0};
}

RHM_AVX512 bool DepthCellsAboveAvx512(const std::uint16_t* z, int n, std::uint16_t bound)
{
    const __m512i b = _mm512_set1_epi16(static_cast<short>(bound));
    for (int i = 0; i < n; i += 32) {
        const __mmask32 lanes = n - i >= 32 ? ~__mmask32{0} : (__mmask32{1} << (n - i)) - 1;
        const __m512i cells = _mm512_maskz_loadu_epi16(lanes, z + i);
        if (_mm512_mask_cmple_epu16_mask(lanes, cells, b) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace tarvofl::detail
