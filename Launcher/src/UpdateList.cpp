/*
 * Reads a little-endian binary list out of a buffer that holds the whole file. Open checks the
 * size before it allocates, and then each read moves one shared position forward through Take. The
 * fields carry no tags, so a caller must read them in exactly the order they were written. Bad
 * input ends in a CFileException.
 */
#include "launcher/UpdateList.h"

#include <fstream>
#include <system_error>

CUpdateListReader CUpdateListReader::Open(const std::filesystem::path& file, const std::string& name)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw CFileException("'" + name + "' was not found.");
    if (size > kMaxFileBytes) throw CFileException("'" + name + "' is too large.");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CFileException("'" + name + "' cannot be opened.");
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    if (size && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        throw CFileException("'" + name + "' cannot be read.");
    return CUpdateListReader(name, std::move(bytes));
}

void CUpdateListReader::Fail(const char* what) const
{
    throw CFileException("An attempt was made to access '" + m_name + "' " + what + ".");
}

const BYTE* CUpdateListReader::Take(size_t n)
{
    // Comparing n with what is left, not adding it to the position, keeps a huge n from wrapping
    // round.
    if (n > Remaining()) Fail("past its end");
    const BYTE* p = m_bytes.data() + m_pos;
    m_pos += n;
    return p;
}

DWORD CUpdateListReader::ReadDword()
{
    const BYTE* p = Take(4);
    // The top byte is widened first, since as an int its high bit would land in the sign.
    return static_cast<DWORD>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24);
}

SYSTEMTIME CUpdateListReader::ReadTime()
{
    const BYTE* p = Take(16);
    WORD w[8];
    for (int i = 0; i < 8; ++i) w[i] = static_cast<WORD>(p[2 * i] | p[2 * i + 1] << 8);
    SYSTEMTIME t;
    t.wYear = w[0];
    t.wMonth = w[1];
    t.wDayOfWeek = w[2];
    t.wDay = w[3];
    t.wHour = w[4];
    t.wMinute = w[5];
    t.wSecond = w[6];
    t.wMilliseconds = w[7];
    return t;
}

std::string CUpdateListReader::ReadString()
{
    // Lengths grow by escape: one byte up to 0xFE, then FF and a word, then FF FF FF and a DWORD.
    // FF 2C 01 gives 300. FF FE FF is no length but marks UTF-16 text, and the real length follows
    // it; a second mark fails.
    auto readLength = [this](bool* wide) -> DWORD {
        const BYTE b = *Take(1);
        if (b < 0xFF) return b;
        const BYTE* p = Take(2);
        const WORD w = static_cast<WORD>(p[0] | p[1] << 8);
        if (w == 0xFFFE) {
            if (*wide) Fail("with a malformed text");
            *wide = true;
            return static_cast<DWORD>(-1);
        }
        if (w < 0xFFFF) return w;
        return ReadDword();
    };
    bool wide = false;
    DWORD length = readLength(&wide);
    if (wide) length = readLength(&wide);
    // Doubled in 64 bits: a wide length of 0x80000000 would become 0 in 32 and pass the check.
    const uint64_t bytes = wide ? uint64_t{length} * 2 : length;
    if (bytes > Remaining()) Fail("past its end");
    const BYTE* p = Take(static_cast<size_t>(bytes));
    if (!wide) return std::string(reinterpret_cast<const char*>(p), length);
    // Names and messages are meant for the system code page: UTF-16 text keeps its
    // ASCII characters and marks the others.
    std::string text;
    text.reserve(length);
    for (DWORD i = 0; i < length; ++i) {
        const unsigned c = p[2 * i] | p[2 * i + 1] << 8;
        text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return text;
}

DWORD CUpdateListReader::ReadCount()
{
    const DWORD count = ReadDword();
    // Refuses an impossible count before a caller loops over it.
    if (uint64_t{count} * kMinEntryBytes > Remaining()) Fail("with more entries than it holds");
    return count;
}

CUpdateFileEntry CUpdateListReader::ReadEntry()
{
    CUpdateFileEntry e;
    e.name = ReadString();
    e.length = ReadDword();
    e.time = ReadTime();
    e.compressedLength = ReadDword();
    return e;
}
