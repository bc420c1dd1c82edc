// The WAVE reader and the ADPCM converters on arbitrary bytes. Any refusal is an
// acceptable answer; a crash, an overrun or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzTarget.h"
#include "sound/Adpcm.h"
#include "sound/WaveFile.h"

int FuzzOneInput(const uint8_t* data, size_t size)
{
    ysnd::MemorySource source(std::span<const BYTE>(data, size));
    ysnd::YWaveFormat format;
    std::vector<BYTE> bytes;
    if (ysnd::ReadWave(source, format, bytes) != ysnd::WaveError::None) return 0;
    if (format.formatTag == ysnd::WAVE_FORMAT_PCM) return 0;
    ysnd::YWaveFormat target;
    std::vector<BYTE> pcm;
    if (ysnd::ConvertToPcm(format, bytes, target, pcm)) {
        // Whole blocks only: four times the bits, at most the blocks' sample count.
        if (pcm.size() % 2 != 0) __builtin_trap();
    }
    // The decoders also see the data under the other tag.
    std::vector<SHORT> out;
    ysnd::DecodeImaAdpcm(format, bytes, out);
    ysnd::DecodeMsAdpcm(format, bytes, out);
    return 0;
}
