// Decoders of the two 4-bit ADPCM forms found in WAVE files. Both convert whole
// blocks only: a last block that the data cuts short is left out, as the system
// codecs do.
#pragma once

#include <span>
#include <vector>

#include "platform/Types.h"
#include "sound/WaveFormat.h"

namespace ysnd {

// Interleaved 16-bit samples appended to `out`. False when the format cannot be
// decoded (channels, block size, coefficient table) or a block header is bad.
bool DecodeImaAdpcm(const YWaveFormat& format, std::span<const BYTE> data, std::vector<SHORT>& out);
bool DecodeMsAdpcm(const YWaveFormat& format, std::span<const BYTE> data, std::vector<SHORT>& out);

} // namespace ysnd
