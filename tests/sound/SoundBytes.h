// Byte writers for the WAVE and MIDI fixtures the sound tests build by hand.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace soundtest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutBE16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    b.push_back(static_cast<uint8_t>(v & 0xFF));
}
inline void PutBE32(Bytes& b, uint32_t v)
{
    PutBE16(b, v >> 16);
    PutBE16(b, v & 0xFFFF);
}
inline void PutId(Bytes& b, const char* id)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// A chunk: id, the given size (the real size unless overridden), the body and the
// pad byte that an odd size needs.
inline Bytes Chunk(const char* id, const Bytes& body, int64_t sizeOverride = -1)
{
    Bytes b;
    PutId(b, id);
    Put32(b, sizeOverride >= 0 ? static_cast<uint32_t>(sizeOverride) : static_cast<uint32_t>(body.size()));
    Append(b, body);
    if (body.size() & 1) b.push_back(0);
    return b;
}

// The 16 bytes of a "fmt " chunk body.
inline Bytes FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t bits)
{
    Bytes b;
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * blockAlign);
    Put16(b, blockAlign);
    Put16(b, bits);
    return b;
}

// "RIFF" size "WAVE" and the chunks; the RIFF size counts what follows it.
inline Bytes RiffWave(std::initializer_list<Bytes> chunks, const char* form = "WAVE")
{
    Bytes body;
    PutId(body, form);
    for (const Bytes& c : chunks) Append(body, c);
    Bytes b;
    PutId(b, "RIFF");
    Put32(b, static_cast<uint32_t>(body.size()));
    Append(b, body);
    return b;
}

inline Bytes Pcm16Wave(uint16_t channels, uint32_t rate, const Bytes& data)
{
    return RiffWave(
        {Chunk("fmt ", FmtBody(1, channels, rate, static_cast<uint16_t>(2 * channels), 16)), Chunk("data", data)});
}

inline Bytes Ramp(size_t n, uint8_t start = 0)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(start + i * 7);
    return b;
}

inline void WriteFile(const std::filesystem::path& p, const Bytes& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A folder of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ysndtest-XXXXXX").string();
        m_path = mkdtemp(tmpl.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A format-0 MIDI file with one track; `events` are the track's bytes (delta times
// included) without the end-of-track event.
inline Bytes MidiFile(uint16_t division, const Bytes& events)
{
    Bytes b;
    PutId(b, "MThd");
    PutBE32(b, 6);
    PutBE16(b, 0);
    PutBE16(b, 1);
    PutBE16(b, division);
    Bytes track = events;
    Append(track, Bytes{0x00, 0xFF, 0x2F, 0x00});
    PutId(b, "MTrk");
    PutBE32(b, static_cast<uint32_t>(track.size()));
    Append(b, track);
    return b;
}

} // namespace soundtest
