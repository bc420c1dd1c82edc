// Sixteen pixels at a time with AVX-512 (with its byte permutes), for the same loops as
// FillersAvx2.cpp. Where fog and shade are the same over the whole span, the span's row
// of the fog-and-shade table is only 64 lit values per channel: it sits in a register
// and one byte permute per channel lights sixteen texels, with no gather.
#include "SpanLoops.h"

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
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512vbmi");
}

namespace {

struct Steps16 {
    __m512i value;
    __m512i step; // sixteen pixels' worth
};

RHM_AVX512 inline Steps16 Start(std::int32_t v, std::int32_t d)
{
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return Steps16{_mm512_add_epi32(_mm512_set1_epi32(v), _mm512_mullo_epi32(lanes, _mm512_set1_epi32(d))), _mm512_set1_epi32(WMul(d, 16))};
}
RHM_AVX512 inline void Next(Steps16& s) { s.value = _mm512_add_epi32(s.value, s.step); }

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
    const std::int64_t texels = static_cast<std::int64_t>(tex.width) * tex.height;
    if (tex.pixels == nullptr || tex.width <= 0 || tex.height <= 0 || texels < 2 || texels > (std::int64_t{1} << 28) || redShift != 11 ||
        greenShift != 6) {
        return false;
    }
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
// read one byte early and shifted down, so the gather stays inside the pixels.
RHM_AVX512 inline __m512i Texels(const Fetch& f, __m512i u, __m512i v)
{
    const __m512i row = _mm512_and_si512(_mm512_srai_epi32(v, 16), f.hmask);
    const __m512i col = _mm512_and_si512(_mm512_srai_epi32(u, 16), f.wmask);
    const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(row, f.width), col);
    __m512i offset = _mm512_add_epi32(index, _mm512_add_epi32(index, index));
    const __mmask16 late = _mm512_cmpeq_epi32_mask(offset, f.lastOffset);
    offset = _mm512_mask_sub_epi32(offset, late, offset, _mm512_set1_epi32(1));
    const __m512i texel = _mm512_i32gather_epi32(offset, f.pixels, 1);
    return _mm512_mask_srli_epi32(texel, late, texel, 8);
}

RHM_AVX512 inline __m512i Row(__m512i fog, __m512i shade)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i fo = _mm512_and_si512(_mm512_min_epi32(_mm512_max_epi32(fog, zero), _mm512_set1_epi32(0xF8000)), _mm512_set1_epi32(~0x7FFF));
    const __m512i so = _mm512_and_si512(_mm512_min_epi32(_mm512_max_epi32(shade, zero), _mm512_set1_epi32(32640)), _mm512_set1_epi32(~0xFF));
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
        const __m128i bytes = _mm512_maskz_cvtepi32_epi8(0xFFFF, _mm512_and_si512(_mm512_srlv_epi32(entries, shift), mask));
        switch (q) { // the lane number must be a constant
        case 0: out = _mm512_inserti32x4(out, bytes, 0); break;
        case 1: out = _mm512_inserti32x4(out, bytes, 1); break;
        case 2: out = _mm512_inserti32x4(out, bytes, 2); break;
        default: out = _mm512_inserti32x4(out, bytes, 3); break;
        }
    }
    return out;
}

RHM_AVX512 inline __m512i Pack(const Fetch& f, __m512i r5, __m512i g5, __m512i b5)
{
    const __m512i packed = _mm512_add_epi32(_mm512_add_epi32(_mm512_sll_epi32(r5, f.rs), _mm512_sll_epi32(g5, f.gs)), b5);
    if (f.identity) {
        return packed;
    }
    const __m512i mapped = _mm512_i32gather_epi32(packed, f.remap, 2);
    return _mm512_and_si512(mapped, _mm512_set1_epi32(0xFFFF));
}

// Colour through per-lane table rows: one gather per channel.
RHM_AVX512 inline __m512i ColourByRows(const Fetch& f, __m512i texel, __m512i row)
{
    const __m512i channel = _mm512_set1_epi32(0xFC);
    const __m512i byte = _mm512_set1_epi32(0xFF);
    const __m512i r = _mm512_i32gather_epi32(_mm512_add_epi32(row, _mm512_and_si512(texel, channel)), f.fogShade, 1);
    const __m512i g = _mm512_i32gather_epi32(_mm512_add_epi32(row, _mm512_and_si512(_mm512_srli_epi32(texel, 8), channel)), f.fogShade, 1);
    const __m512i b = _mm512_i32gather_epi32(_mm512_add_epi32(row, _mm512_and_si512(_mm512_srli_epi32(texel, 16), channel)), f.fogShade, 1);
    return Pack(f, _mm512_srli_epi32(_mm512_and_si512(r, byte), 3), _mm512_srli_epi32(_mm512_and_si512(_mm512_srli_epi32(g, 8), byte), 3),
                _mm512_srli_epi32(_mm512_and_si512(_mm512_srli_epi32(b, 16), byte), 3));
}

// Colour through one row held in registers: byte k of (texel >> 2) has the level of
// channel k in its low six bits, which is all a byte permute reads.
RHM_AVX512 inline __m512i ColourByPermute(const Fetch& f, __m512i texel, __m512i red, __m512i green, __m512i blue)
{
    const __m512i byte = _mm512_set1_epi32(0xFF);
    const __m512i levels = _mm512_srli_epi32(texel, 2);
    const __m512i r = _mm512_permutexvar_epi8(levels, red);
    const __m512i g = _mm512_permutexvar_epi8(levels, green);
    const __m512i b = _mm512_permutexvar_epi8(levels, blue);
    return Pack(f, _mm512_and_si512(r, byte), _mm512_and_si512(_mm512_srli_epi32(g, 8), byte), _mm512_and_si512(_mm512_srli_epi32(b, 16), byte));
}

// `Coords`: texture coordinates per pixel from us and vs (the perspective routine's
// runs) instead of stepped.
template <bool Keyed, bool Ramp, bool Fixed, bool Coords = false>
RHM_AVX512 int OpaqueLoop(std::uint16_t* c, std::uint16_t* z, int count, const std::int32_t* us = nullptr, const std::int32_t* vs = nullptr)
{
    Fetch f{};
    if (count < 16 || !MakeFetch(f)) {
        return 0;
    }
    const Span& s = g_span;
    Steps16 depth = Start(s.depth, s.dDepth), u = Start(s.u, s.du), v = Start(s.v, s.dv);
    Steps16 shade = Start(s.shade, s.dShade);
    Steps16 fog = Start(s.fog, Fixed ? 0 : s.dFog);
    __m512i red = _mm512_setzero_si512(), green = red, blue = red;
    if constexpr (!Ramp) {
        const std::uint8_t* row = f.fogShade + FogOffset(s.fog) + ShadeOffset(s.shade);
        red = LitRow(row, 0), green = LitRow(row, 1), blue = LitRow(row, 2);
    }
    const __m512i one = _mm512_set1_epi32(1), byte = _mm512_set1_epi32(0xFF), depthBits = _mm512_set1_epi32(0xFFFF);
    // The span's last pixels are a masked vector: the lanes past its end neither read
    // nor write the buffers.
    for (int i = 0; i < count; i += 16) {
        const __mmask16 lanes = count - i >= 16 ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << (count - i)) - 1);
        const __m512i dz = _mm512_and_si512(_mm512_srli_epi32(depth.value, 12), depthBits);
        const __m256i old = _mm256_maskz_loadu_epi16(lanes, z + i);
        __mmask16 pass = _mm512_mask_cmpge_epi32_mask(lanes, dz, _mm512_cvtepu16_epi32(old));
        if (pass != 0) {
            if constexpr (Coords) {
                u.value = _mm512_maskz_loadu_epi32(lanes, us + i);
                v.value = _mm512_maskz_loadu_epi32(lanes, vs + i);
            }
            const __m512i texel = Texels(f, u.value, v.value);
            if constexpr (Keyed) {
                pass = static_cast<__mmask16>(pass & ~_mm512_cmpeq_epi32_mask(_mm512_and_si512(texel, byte), one));
            }
            if (pass != 0) {
                __m512i colour;
                if constexpr (Ramp) {
                    colour = ColourByRows(f, texel, Row(fog.value, shade.value));
                } else {
                    colour = ColourByPermute(f, texel, red, green, blue);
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
    return count;
}

} // namespace

int TexturedOpaqueAvx512(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp)
{
    static constexpr int (*kLoops[2][2])(std::uint16_t*, std::uint16_t*, int, const std::int32_t*, const std::int32_t*) = {
        {OpaqueLoop<false, false, false>, OpaqueLoop<false, true, false>}, {OpaqueLoop<true, false, false>, OpaqueLoop<true, true, false>}};
    return kLoops[keyed][ramp](colour, depth, count, nullptr, nullptr);
}

int TexturedCoordsAvx512(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp, const std::int32_t* us, const std::int32_t* vs)
{
    static constexpr int (*kLoops[2][2])(std::uint16_t*, std::uint16_t*, int, const std::int32_t*, const std::int32_t*) = {
        {OpaqueLoop<false, false, false, true>, OpaqueLoop<false, true, false, true>}, {OpaqueLoop<true, false, false, true>, OpaqueLoop<true, true, false, true>}};
    return kLoops[keyed][ramp](colour, depth, count, us, vs);
}

int FastTexturedAvx512(std::uint16_t* colour, std::uint16_t* depth, int count, bool keyed, bool ramp)
{
    static constexpr int (*kLoops[2][2])(std::uint16_t*, std::uint16_t*, int, const std::int32_t*, const std::int32_t*) = {
        {OpaqueLoop<false, false, true>, OpaqueLoop<false, true, true>}, {OpaqueLoop<true, false, true>, OpaqueLoop<true, true, true>}};
    return kLoops[keyed][ramp](colour, depth, count, nullptr, nullptr);
}

} // namespace tarvofl::detail
