// The update protocol's files: the list version "ver.pat" and the update lists
// "list.pat"/"_ad.pat" in the framework's archive layout (little-endian):
//   version u32, message string, count u32, count x { name string, length u32,
//   last-write time SYSTEMTIME (8 x u16, UTC), compressed length u32 }.
// A string is a length prefix and that many bytes: one byte below 255; else 255 and
// a u16 below 0xFFFE; else 255, 0xFFFF and a u32. 255 0xFFFE marks UTF-16 text,
// whose length (in characters) follows in the same form.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/Types.h"

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};
static_assert(sizeof(SYSTEMTIME) == 16);

struct CUpdateFileEntry {
    std::string name; // relative to the installation folder, also the name on the server
    SYSTEMTIME time;  // last write, UTC
    DWORD length = 0;
    DWORD compressedLength = 0;
    DWORD spare = 0;
};

// A list file that is missing, too short for what it says, or malformed.
class CFileException : public CException {
public:
    explicit CFileException(std::string text) : m_text(std::move(text)) {}
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};

class CUpdateListReader {
public:
    // The largest list file read; a bigger one is refused before it is loaded.
    static constexpr size_t kMaxFileBytes = 64u << 20;
    // The fewest bytes an entry takes: an empty name prefix and 24 bytes of fields.
    static constexpr size_t kMinEntryBytes = 1 + 4 + 16 + 4;

    CUpdateListReader(std::string name, std::vector<BYTE> bytes) : m_name(std::move(name)), m_bytes(std::move(bytes)) {}
    // Throws CFileException when the file cannot be read.
    static CUpdateListReader Open(const std::filesystem::path& file, const std::string& name);

    DWORD ReadDword();
    std::string ReadString();
    SYSTEMTIME ReadTime();
    // The entry count, refused when that many entries cannot fit in the bytes left.
    DWORD ReadCount();
    CUpdateFileEntry ReadEntry();
    size_t Remaining() const { return m_bytes.size() - m_pos; }

private:
    const BYTE* Take(size_t n);
    [[noreturn]] void Fail(const char* what) const;

    std::string m_name;
    std::vector<BYTE> m_bytes;
    size_t m_pos = 0;
};
