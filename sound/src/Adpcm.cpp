/*
 * Turns IMA and Microsoft ADPCM blocks of one or two channels into 16-bit samples, interleaved by
 * channel and appended to the caller's vector. Both decoders walk the data in steps of blockAlign
 * and restart their state from each block's header, so blocks decode independently; trailing bytes
 * that don't fill a block are skipped. Within a block the state carries from nibble to nibble, so
 * the nibbles must be decoded strictly in order.
 */
#include "sound/Adpcm.h"

#include <algorithm>

namespace ysnd {

namespace {

constexpr int kImaStep[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
                              25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
                              88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
                              307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
                              1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
                              3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
                              12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kImaIndex[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// Step size multipliers in units of 1/256, indexed by the raw nibble: 230 shrinks the step to
// about 0.9 of its size, 768 triples it.
constexpr int kMsAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

SHORT Clamp16(LONGLONG v) { return static_cast<SHORT>(std::clamp<LONGLONG>(v, -32768, 32767)); }

SHORT Le16s(const BYTE* p) { return static_cast<SHORT>(static_cast<WORD>(p[0] | (p[1] << 8))); }

struct ImaChannel {
    int predictor = 0;
    int index = 0;

    // Adds a difference built from the step size and the nibble's low three bits, with bit 3 as
    // the sign. From predictor 0 and index 0, nibble 7 gives 0 + 1 + 3 + 7 = 11 and moves the
    // index to 8, where the step is 16; nibble 15 gives -11.
    SHORT Step(unsigned nibble)
    {
        const int step = kImaStep[index];
        int diff = step >> 3;
        if (nibble & 1) diff += step >> 2;
        if (nibble & 2) diff += step >> 1;
        if (nibble & 4) diff += step;
        if (nibble & 8) diff = -diff;
        predictor = Clamp16(static_cast<LONGLONG>(predictor) + diff);
        // Keeps the next table lookup in range: nibble 0 at index 0 would otherwise give -1.
        index = std::clamp(index + kImaIndex[nibble], 0, 88);
        return static_cast<SHORT>(predictor);
    }
};

} // namespace

bool DecodeImaAdpcm(const YWaveFormat& format, std::span<const BYTE> data, std::vector<SHORT>& out)
{
    const size_t ch = format.channels;
    const size_t align = format.blockAlign;
    // The state arrays below have room for two channels, and a block must hold more than its 4
    // header bytes per channel. A mono block of 256 bytes gives 1 + 63 * 8 = 505 samples.
    if (ch < 1 || ch > 2 || align <= 4 * ch) return false;
    // After the headers each channel's samples come in groups of four bytes.
    if ((align - 4 * ch) % (4 * ch) != 0) return false;

    size_t pos = 0;
    while (pos + align <= data.size()) {
        const size_t blockLen = align;
        const BYTE* b = data.data() + pos;
        ImaChannel state[2];
        for (size_t c = 0; c < ch; ++c) {
            state[c].predictor = Le16s(b + 4 * c);
            // The header byte can be as high as 255, past the table's last index.
            state[c].index = std::min<int>(b[4 * c + 2], 88);
            // The header's predictor is itself the block's first sample.
            out.push_back(static_cast<SHORT>(state[c].predictor));
        }
        // Each group: 4 bytes (8 samples) of every channel in turn.
        const size_t group = 4 * ch;
        size_t p = 4 * ch;
        // Holds one group, so that samples stored channel by channel can be written out
        // interleaved.
        SHORT decoded[2][8];
        while (p + group <= blockLen) {
            for (size_t c = 0; c < ch; ++c) {
                for (size_t k = 0; k < 4; ++k) {
                    const BYTE byte = b[p + 4 * c + k];
                    decoded[c][2 * k] = state[c].Step(byte & 0x0F);
                    decoded[c][2 * k + 1] = state[c].Step(byte >> 4);
                }
            }
            for (size_t s = 0; s < 8; ++s)
                for (size_t c = 0; c < ch; ++c) out.push_back(decoded[c][s]);
            p += group;
        }
        pos += blockLen;
    }
    return true;
}

bool DecodeMsAdpcm(const YWaveFormat& format, std::span<const BYTE> data, std::vector<SHORT>& out)
{
    const size_t ch = format.channels;
    const size_t align = format.blockAlign;
    // Each channel's header takes 7 bytes: a coefficient index, then 16-bit step size, newer
    // sample and older sample, each field stored for all channels before the next.
    if (ch < 1 || ch > 2 || align < 7 * ch) return false;
    // The extra bytes: samples per block, coefficient count, then the pairs.
    if (format.extra.size() < 4) return false;
    const size_t numCoef = static_cast<WORD>(format.extra[2] | (format.extra[3] << 8));
    if (numCoef < 1 || format.extra.size() < 4 + 4 * numCoef) return false;
    auto coef = [&](size_t i, size_t k) { return static_cast<int>(Le16s(format.extra.data() + 4 + 4 * i + 2 * k)); };

    size_t pos = 0;
    while (pos + align <= data.size()) {
        const size_t blockLen = align;
        const BYTE* b = data.data() + pos;
        int c1[2] = {}, c2[2] = {};
        LONGLONG delta[2] = {}, s1[2] = {}, s2[2] = {};
        for (size_t c = 0; c < ch; ++c) {
            const size_t pred = b[c];
            if (pred >= numCoef) return false;
            c1[c] = coef(pred, 0);
            c2[c] = coef(pred, 1);
            delta[c] = Le16s(b + ch + 2 * c);
            s1[c] = Le16s(b + 3 * ch + 2 * c);
            s2[c] = Le16s(b + 5 * ch + 2 * c);
        }
        // The older sample comes first in time.
        for (size_t c = 0; c < ch; ++c) out.push_back(static_cast<SHORT>(s2[c]));
        for (size_t c = 0; c < ch; ++c) out.push_back(static_cast<SHORT>(s1[c]));
        // Nibbles, high first, run through the channels in turn.
        size_t c = 0;
        for (size_t p = 7 * ch; p < blockLen; ++p) {
            for (int shift = 4; shift >= 0; shift -= 4) {
                const unsigned nibble = (b[p] >> shift) & 0x0F;
                const LONGLONG predict = (s1[c] * c1[c] + s2[c] * c2[c]) >> 8;
                const LONGLONG signedNibble = (nibble & 8) ? static_cast<LONGLONG>(nibble) - 16 : nibble;
                // With s1 = 100, c1 = 256, c2 = 0 and delta 16, nibble 14 counts as -2 and gives
                // 100 - 32 = 68.
                const SHORT sample = Clamp16(predict + signedNibble * delta[c]);
                // The step size is a 16-bit quantity, like its field in the block
                // header: it wraps, and anything below 16 becomes 16.
                delta[c] = static_cast<SHORT>((kMsAdaptation[nibble] * delta[c]) >> 8);
                // A delta of 16000 with nibble 8 gives 48000, which wraps to -17536 and so ends as
                // 16.
                if (delta[c] < 16) delta[c] = 16;
                s2[c] = s1[c];
                s1[c] = sample;
                out.push_back(sample);
                c = (c + 1) % ch;
            }
        }
        pos += blockLen;
    }
    return true;
}

} // namespace ysnd
