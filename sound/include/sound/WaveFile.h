// The RIFF/WAVE reader and the conversion of compressed forms to PCM.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/Types.h"
#include "sound/WaveFormat.h"

namespace ysnd {

// Random access to the bytes of a file or a memory block.
class IByteSource {
public:
    virtual ~IByteSource() = default;
    virtual ULONGLONG Size() const = 0;
    // Reads exactly `out.size()` bytes at `offset`; false on a short read.
    virtual bool ReadAt(ULONGLONG offset, std::span<BYTE> out) = 0;
};

class MemorySource final : public IByteSource {
public:
    explicit MemorySource(std::span<const BYTE> bytes) : m_bytes(bytes) {}
    ULONGLONG Size() const override { return m_bytes.size(); }
    bool ReadAt(ULONGLONG offset, std::span<BYTE> out) override;

private:
    std::span<const BYTE> m_bytes;
};

enum class WaveError {
    None,
    NotRiff,     // the first chunk is not "RIFF"
    NotWave,     // the RIFF form is not "WAVE"
    NoFormat,    // no "fmt " chunk inside the RIFF chunk
    ShortFormat, // "fmt " shorter than its fields or its extra bytes
    NoData,      // no "data" chunk inside the RIFF chunk
    ShortData,   // "data" runs past the end of the file
    EmptyData,   // "data" holds nothing
    Unreadable,  // the file could not be opened or read
};

struct WaveChunkInfo {
    YWaveFormat format;
    ULONGLONG dataOffset = 0; // where the "data" bytes start in the file
    DWORD dataSize = 0;
};

// Walks the chunks: the first chunk must be RIFF/WAVE; "fmt " and "data" are found
// inside it in any order, skipping other chunks and their pad bytes. Nothing is
// allocated for "data"; its size is checked against the bytes the file holds.
WaveError ParseWave(IByteSource& source, WaveChunkInfo& info);

// Parses and reads the sound data (in its stored form).
WaveError ReadWave(IByteSource& source, YWaveFormat& format, std::vector<BYTE>& data);
WaveError ReadWaveFile(const std::filesystem::path& path, YWaveFormat& format, std::vector<BYTE>& data);

// The PCM format a compressed source converts to: the source's channels and rate,
// four times its bits per sample.
YWaveFormat ConversionTarget(const YWaveFormat& source);

// Converts IMA or MS ADPCM to 16-bit PCM. False for any other form, for a format
// the decoders cannot read, or for data without a single whole block.
bool ConvertToPcm(const YWaveFormat& source, std::span<const BYTE> data, YWaveFormat& target, std::vector<BYTE>& pcm);

} // namespace ysnd
