// The wave format record that travels between the WAVE reader, the converters and
// the audio back-ends, and the rule for which PCM formats a back-end must accept.
#pragma once

#include <vector>

#include "platform/Types.h"

namespace ysnd {

inline constexpr WORD WAVE_FORMAT_PCM = 0x0001;
inline constexpr WORD WAVE_FORMAT_ADPCM = 0x0002;     // the MS ADPCM form
inline constexpr WORD WAVE_FORMAT_IMA_ADPCM = 0x0011; // the IMA/DVI ADPCM form

// The first 16 bytes of a "fmt " chunk, plus the extra bytes that follow the
// extra-size field for formats other than PCM.
struct YWaveFormat {
    WORD formatTag = 0;
    WORD channels = 0;
    DWORD samplesPerSec = 0;
    DWORD avgBytesPerSec = 0;
    WORD blockAlign = 0;
    WORD bitsPerSample = 0;
    std::vector<BYTE> extra;

    bool operator==(const YWaveFormat&) const = default;
};

// A PCM format that every back-end plays: 1 or 2 channels of 8 or 16 bits, a
// block align that matches them and a rate from 100 to 200000 samples a second.
inline bool IsPlayablePcm(const YWaveFormat& f)
{
    if (f.formatTag != WAVE_FORMAT_PCM) return false;
    if (f.channels < 1 || f.channels > 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
    return f.samplesPerSec >= 100 && f.samplesPerSec <= 200000;
}

} // namespace ysnd
