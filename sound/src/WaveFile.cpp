/*
 * Reads RIFF wave data through IByteSource and turns 4-bit ADPCM into 16-bit PCM. ReadWaveFile
 * wraps a file in a FileSource and passes it to ReadWave, which has ParseWave locate and check the
 * chunks before it loads the sample bytes. ConvertToPcm is a separate step for the caller to take
 * when the format isn't PCM. Offsets are 64-bit and lengths are compared by subtraction, so 32-bit
 * sizes from the data can't wrap a bounds check.
 */
#include "sound/WaveFile.h"

#include <cstring>
#include <fstream>

#include "sound/Adpcm.h"

namespace ysnd {

namespace {

constexpr ULONGLONG kChunkHeader = 8;

DWORD Le32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}
WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

bool IdIs(const BYTE* p, const char (&id)[5]) { return std::memcmp(p, id, 4) == 0; }

struct Chunk {
    ULONGLONG dataStart = 0;
    DWORD size = 0;
};

// Finds the chunk `id` among the chunks from `pos` up to `end` (the parent's end).
// Chunks are padded to an even size. A chunk header must lie inside the parent.
bool FindChunk(IByteSource& src, ULONGLONG pos, ULONGLONG end, const char (&id)[5], Chunk& found)
{
    BYTE header[kChunkHeader];
    while (pos + kChunkHeader <= end) {
        // The end comes from the data's own header and may lie past the real end; the failed read
        // then stops the search.
        if (!src.ReadAt(pos, header)) return false;
        DWORD size = Le32(header + 4);
        if (IdIs(header, id)) {
            found.dataStart = pos + kChunkHeader;
            found.size = size;
            return true;
        }
        // The size excludes the padding byte: a chunk of 5 bytes advances by 8 + 5 + 1 = 14.
        pos += kChunkHeader + static_cast<ULONGLONG>(size) + (size & 1u);
    }
    return false;
}

class FileSource final : public IByteSource {
public:
    explicit FileSource(const std::filesystem::path& path) : m_in(path, std::ios::binary)
    {
        if (m_in) {
            m_in.seekg(0, std::ios::end);
            auto end = m_in.tellg();
            // Without a known size no read can be checked, so the stream is marked failed and
            // IsOpen reports false.
            if (end >= 0) m_size = static_cast<ULONGLONG>(end);
            else m_in.setstate(std::ios::failbit);
        }
    }
    bool IsOpen() const { return static_cast<bool>(m_in); }
    ULONGLONG Size() const override { return m_size; }
    bool ReadAt(ULONGLONG offset, std::span<BYTE> out) override
    {
        if (offset > m_size || out.size() > m_size - offset) return false;
        // A failure flag left by an earlier read would make the seek fail.
        m_in.clear();
        m_in.seekg(static_cast<std::streamoff>(offset));
        m_in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
        return static_cast<size_t>(m_in.gcount()) == out.size();
    }

private:
    std::ifstream m_in;
    ULONGLONG m_size = 0;
};

} // namespace

bool MemorySource::ReadAt(ULONGLONG offset, std::span<BYTE> out)
{
    if (offset > m_bytes.size() || out.size() > m_bytes.size() - offset) return false;
    // An empty span may carry a null pointer, which memcpy must not be given.
    if (!out.empty()) std::memcpy(out.data(), m_bytes.data() + offset, out.size());
    return true;
}

WaveError ParseWave(IByteSource& src, WaveChunkInfo& info)
{
    info = WaveChunkInfo{};
    BYTE riff[12];
    if (!src.ReadAt(0, riff)) return WaveError::NotRiff;
    if (!IdIs(riff, "RIFF")) return WaveError::NotRiff;
    if (!IdIs(riff + 8, "WAVE")) return WaveError::NotWave;
    // The RIFF chunk's contents start at 8; the sub-chunks just past the form type.
    const ULONGLONG riffEnd = kChunkHeader + static_cast<ULONGLONG>(Le32(riff + 4));
    const ULONGLONG first = 12;

    Chunk fmt;
    if (!FindChunk(src, first, riffEnd, "fmt ", fmt)) return WaveError::NoFormat;
    if (fmt.size < 16) return WaveError::ShortFormat;
    BYTE f[18];
    if (!src.ReadAt(fmt.dataStart, std::span<BYTE>(f, 16))) return WaveError::ShortFormat;
    YWaveFormat& format = info.format;
    format.formatTag = Le16(f);
    format.channels = Le16(f + 2);
    format.samplesPerSec = Le32(f + 4);
    format.avgBytesPerSec = Le32(f + 8);
    format.blockAlign = Le16(f + 12);
    format.bitsPerSample = Le16(f + 14);
    if (format.formatTag != WAVE_FORMAT_PCM) {
        // The extra bytes must lie inside the chunk: past it would be another
        // chunk's header taken for codec data.
        if (fmt.size < 18 || !src.ReadAt(fmt.dataStart + 16, std::span<BYTE>(f + 16, 2))) return WaveError::ShortFormat;
        const WORD extraSize = Le16(f + 16);
        // 18 is the 16 fixed bytes plus this 2-byte count; the check above keeps the subtraction
        // from wrapping.
        if (static_cast<DWORD>(extraSize) > fmt.size - 18) return WaveError::ShortFormat;
        format.extra.resize(extraSize);
        if (!src.ReadAt(fmt.dataStart + 18, format.extra)) return WaveError::ShortFormat;
    }

    Chunk data;
    // Searches from the first chunk again, so the data chunk may come before the format chunk.
    if (!FindChunk(src, first, riffEnd, "data", data)) return WaveError::NoData;
    const ULONGLONG size = src.Size();
    // Also bounds the resize in ReadWave by the source's real size, whatever the header claims.
    if (data.dataStart > size || data.size > size - data.dataStart) return WaveError::ShortData;
    if (data.size == 0) return WaveError::EmptyData;
    info.dataOffset = data.dataStart;
    info.dataSize = data.size;
    return WaveError::None;
}

WaveError ReadWave(IByteSource& src, YWaveFormat& format, std::vector<BYTE>& data)
{
    WaveChunkInfo info;
    WaveError e = ParseWave(src, info);
    if (e != WaveError::None) return e;
    data.resize(info.dataSize);
    if (!src.ReadAt(info.dataOffset, data)) return WaveError::ShortData;
    // Assigned last, so an error leaves the caller's format as it was, though data may already be
    // resized.
    format = std::move(info.format);
    return WaveError::None;
}

WaveError ReadWaveFile(const std::filesystem::path& path, YWaveFormat& format, std::vector<BYTE>& data)
{
    FileSource src(path);
    if (!src.IsOpen()) return WaveError::Unreadable;
    return ReadWave(src, format, data);
}

// Describes 16-bit PCM for a 4-bit source with the same channels and rate: stereo at 22050 gives
// blockAlign 16 * 2 / 8 = 4 and 88200 bytes per second.
YWaveFormat ConversionTarget(const YWaveFormat& source)
{
    YWaveFormat t;
    t.formatTag = WAVE_FORMAT_PCM;
    t.channels = source.channels;
    t.samplesPerSec = source.samplesPerSec;
    t.bitsPerSample = static_cast<WORD>(source.bitsPerSample * 4u);
    t.blockAlign = static_cast<WORD>(static_cast<DWORD>(t.bitsPerSample) * t.channels / 8u);
    t.avgBytesPerSec = static_cast<DWORD>(static_cast<ULONGLONG>(t.samplesPerSec) * t.blockAlign);
    return t;
}

bool ConvertToPcm(const YWaveFormat& source, std::span<const BYTE> data, YWaveFormat& target, std::vector<BYTE>& pcm)
{
    // ConversionTarget reaches 16 bits by multiplying by four, which holds only for 4-bit sources.
    if (source.bitsPerSample != 4) return false;
    std::vector<SHORT> samples;
    bool ok = false;
    if (source.formatTag == WAVE_FORMAT_IMA_ADPCM) ok = DecodeImaAdpcm(source, data, samples);
    else if (source.formatTag == WAVE_FORMAT_ADPCM) ok = DecodeMsAdpcm(source, data, samples);
    // Data shorter than one block decodes successfully to no samples; that counts as failure here.
    if (!ok || samples.empty()) return false;
    target = ConversionTarget(source);
    pcm.resize(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Written low byte first whatever the host's byte order: -2 is 0xFFFE and becomes FE FF.
        const auto v = static_cast<WORD>(samples[i]);
        pcm[2 * i] = static_cast<BYTE>(v & 0xFF);
        pcm[2 * i + 1] = static_cast<BYTE>(v >> 8);
    }
    return true;
}

} // namespace ysnd
