/*
 * Reads game data as tokens or as raw little-endian values, and writes such values back. A text
 * stream is scanned character by character from m_file with one character of pushback; a binary
 * stream or a pack is loaded whole into m_data and read at m_position. NextToken picks the scanner
 * by m_textMode. A raw read past the end hands back zeros, a cut string or an empty block and sets
 * m_overrun, which the opens for reading clear, so a run of reads can be checked once at its end.
 * For a pack, OpenPack comes first, then SeekPack, then the reads.
 */
#include "app/YStream.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "platform/ByteText.h"
#include "platform/PathResolver.h"
#include "platform/Trace.h"
#include "radedoziraze/KWException.h"

CYStream g_sharedStream;
// Counts newlines between tokens and after // comments; the opens do not reset it, and newlines
// inside quotes are not counted.
LONG g_tokenLineCount = 0;

void DebugTrace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    platform::TraceV(format, args);
    va_end(args);
}

namespace {

constexpr int kEof = -1;
constexpr int kMaxWord = 996;   // the first letter and 995 more
constexpr int kMaxQuoted = 995; // between the quotes

// Gives null for a null path and for one the resolver does not find, so the opens have a single
// failure to test.
std::FILE* OpenInstalled(const char* path, const char* mode)
{
    if (!path) return nullptr;
    auto resolved = platform::ResolveInstallFile(path);
    if (!resolved) return nullptr;
    return std::fopen(resolved->c_str(), mode);
}

// Only plain ASCII is classified: bytes with the high bit set are never letters,
// digits or blanks, so double-byte text cannot start a word by accident.
bool IsAsciiLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(int c) { return c >= '0' && c <= '9'; }

} // namespace

CYStream::~CYStream()
{
    if (m_file) std::fclose(m_file);
    if (m_packFile) std::fclose(m_packFile);
}

// The length is zeroed first and set only after a full read, so a failed load leaves an empty
// stream.
bool CYStream::LoadWhole(std::FILE* f)
{
    m_data.clear();
    m_length = 0;
    m_position = 0;
    if (std::fseek(f, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(f);
    // Data files are far below 2 GiB; anything larger is not one of ours.
    if (size < 0 || size > 0x7FFFFFFF) return false;
    std::rewind(f);
    m_data.resize(static_cast<size_t>(size));
    if (size > 0 && std::fread(m_data.data(), 1, static_cast<size_t>(size), f) != static_cast<size_t>(size)) {
        m_data.clear();
        return false;
    }
    std::rewind(f);
    m_length = static_cast<LONG>(size);
    return true;
}

void CYStream::Claim() { m_owner.store(std::this_thread::get_id()); }

void CYStream::Release()
{
    std::thread::id mine = std::this_thread::get_id();
    // Clears the owner only if it is the calling thread, so a thread without the claim cannot drop
    // another's.
    m_owner.compare_exchange_strong(mine, std::thread::id{});
}

bool CYStream::ClaimedByAnotherThread() const
{
    // Loaded once, so both comparisons judge the same owner; a default id means nobody holds the
    // stream.
    const std::thread::id owner = m_owner.load();
    return owner != std::thread::id{} && owner != std::this_thread::get_id();
}

bool CYStream::MayOpen(const char* what) const
{
    // Asked before anything is closed, so a refused open leaves the current stream as it was.
    if (!ClaimedByAnotherThread()) return true;
    KWWarning("%s: the shared stream is held by the loader thread", what ? what : "(memory)");
    return false;
}

bool CYStream::Open(const char* path, bool textMode)
{
    if (!MayOpen(path)) return false;
    // Must run before the flags below change: Close looks at the old m_ownsBuffer and m_textMode
    // to decide whether to free m_data.
    Close();
    m_ownsBuffer = true;
    m_textMode = textMode;
    m_overrun = false;
    // -2 marks an empty pushback slot, as -1 is already kEof; without the reset a character left
    // from the last text would start this one.
    m_pushback = -2;
    m_file = OpenInstalled(path, textMode ? "r" : "rb");
    if (!m_file) return false;
    if (!textMode) {
        m_length = 0;
        m_position = 0;
        if (!LoadWhole(m_file)) {
            std::fclose(m_file);
            m_file = nullptr;
            return false;
        }
    }
    return true;
}

bool CYStream::OpenMemory(const BYTE* bytes, size_t size, bool textMode)
{
    if (!MayOpen(nullptr)) return false;
    Close();
    m_ownsBuffer = true;
    m_textMode = textMode;
    m_overrun = false;
    m_pushback = -2;
    // A null pointer is accepted only with size 0, which opens an empty stream.
    if (size > 0x7FFFFFFF || (!bytes && size)) return false;
    if (!textMode) {
        m_data.assign(bytes, bytes + size);
        m_length = static_cast<LONG>(size);
        m_position = 0;
        m_memoryOpen = true;
        return true;
    }
    // fmemopen reads from this buffer in place, so the copy has to stay unchanged while m_file is
    // open.
    m_memoryText.assign(bytes, bytes + size);
    if (m_memoryText.empty()) m_memoryText.push_back(0xFF); // fmemopen wants at least one byte: 0xFF ends a text
    m_file = fmemopen(m_memoryText.data(), m_memoryText.size(), "r");
    return m_file != nullptr;
}

bool CYStream::OpenWrite(const char* path, bool textMode)
{
    if (!MayOpen(path)) return false;
    Close();
    // Keeps the Close that ends the writing from freeing m_data.
    m_ownsBuffer = false;
    m_textMode = textMode;
    m_file = OpenInstalled(path, textMode ? "w" : "wb");
    return m_file != nullptr;
}

void CYStream::Close()
{
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_memoryOpen = false;
    // Only a binary stream opened for reading frees the data here; the pack's file and directory
    // are left to ClosePack.
    if (m_ownsBuffer && !m_textMode) {
        m_data.clear();
        m_data.shrink_to_fit();
    }
}

bool CYStream::OpenPack(const char* path)
{
    if (!MayOpen(path)) return false;
    ClosePack();
    m_length = 0;
    m_position = 0;
    m_overrun = false;
    m_textMode = false;
    m_packFile = OpenInstalled(path, "rb");
    if (!m_packFile) return false;
    if (!LoadWhole(m_packFile) || static_cast<DWORD>(ReadInt()) != 0x4B434150u || m_overrun) {
        ClosePack();
        return false;
    }
    // After the 4-byte signature and this 2-byte count, each entry takes 54 bytes: a 50-byte name
    // and a 4-byte offset. With three entries the directory ends at byte 6 + 162 = 168.
    const SHORT count = static_cast<SHORT>(ReadShort());
    for (int i = 0; i < count; ++i) {
        // The 51st byte stays zero, so a name that fills all 50 is still terminated.
        char name[51] = {};
        ReadBytes(name, 50);
        const LONG offset = ReadInt();
        if (m_overrun) break; // a directory cut short keeps the entries read so far
        // Names are keyed in lower case, as SeekPack looks them up; a repeated name keeps its last
        // offset.
        m_directory[platform::AsciiLowered(name)] = offset;
    }
    return true;
}

void CYStream::ClosePack()
{
    if (m_packFile) std::fclose(m_packFile);
    m_packFile = nullptr;
    m_directory.clear();
    m_data.clear();
    m_data.shrink_to_fit();
}

bool CYStream::SeekPack(const char* name)
{
    if (!name) return false;
    auto it = m_directory.find(platform::AsciiLowered(name));
    // An offset outside the data is a broken pack, not a place to read from.
    if (it == m_directory.end() || it->second < 0 || it->second > m_length) return false;
    m_position = it->second;
    // The entry ends at the nearest larger offset, or at the end of the data. With offsets 100,
    // 250 and 400 in 600 bytes, the entry at 250 ends at 400 and the one at 400 ends at 600. Take
    // checks against m_length, not this mark.
    m_entryEnd = m_length;
    for (const auto& entry : m_directory) {
        if (entry.second > m_position && entry.second < m_entryEnd) m_entryEnd = entry.second;
    }
    return true;
}

// ---- tokens ---------------------------------------------------------------------

LONG CYStream::NextToken()
{
    // Hands out the last token's kind again without scanning; its text and number are still in
    // m_text and m_numberValue.
    if (m_ungetPending) {
        m_ungetPending = false;
        return m_kind;
    }
    m_kind = m_textMode ? ScanTextToken() : ScanBinaryToken();
    return m_kind;
}

int CYStream::TextGet()
{
    if (m_pushback != -2) {
        const int c = m_pushback;
        m_pushback = -2;
        return c;
    }
    if (!m_file) return kEof;
    const int c = std::fgetc(m_file);
    // The byte 0xFF ends a text file as end of file does.
    return (c == EOF || c == 0xFF) ? kEof : c;
}

// There is one slot, so a TextGet must come between two calls.
void CYStream::TextUnget(int c) { m_pushback = c; }

LONG CYStream::ScanTextToken()
{
    m_text[0] = '\0';
    int c;
    for (;;) {
        c = TextGet();
        if (c == kEof) return kTokenEnd;
        // Tested before IsBlank so that each skipped newline is counted.
        if (c == '\n') {
            ++g_tokenLineCount;
            continue;
        }
        if (platform::IsBlank(c)) continue;
        if (c == '/') {
            const int next = TextGet();
            if (next == '/') {
                for (;;) {
                    const int d = TextGet();
                    if (d == kEof) return kTokenEnd;
                    if (d == '\n') {
                        ++g_tokenLineCount;
                        break;
                    }
                }
                continue;
            }
            // A lone '/' is dropped; the scan goes on with the character after it.
            if (next == kEof) return kTokenEnd;
            TextUnget(next);
            continue;
        }
        break;
    }

    switch (c) {
    case '#': return kTokenEnd;
    case ',':
    case ':':
    case ';':
    case '[':
    case ']':
    case '{':
    // Punctuation is returned as its own character code.
    case '}': return c;
    default: break;
    }

    // "12.5e-3," gives 0.0125 and leaves the comma; "1-2" gives 1, then -2. A leading '+' is not
    // accepted and ends up as kTokenError.
    if (c == '-' || c == '.' || IsAsciiDigit(c)) {
        // [sign] digits [. digits] [e [sign] digits], as a "%f" scan reads it; the
        // character that stops the number starts the next token.
        std::string number;
        int d = c;
        auto accept = [&] {
            // Characters past the 63rd are read but not stored, so an overlong number still makes
            // one token.
            if (number.size() < 63) number += static_cast<char>(d);
            d = TextGet();
        };
        if (d == '-') accept();
        while (IsAsciiDigit(d)) accept();
        if (d == '.') {
            accept();
            while (IsAsciiDigit(d)) accept();
        }
        // An exponent needs a digit before it: "-e5" is the number 0 and then the word "e5". Once
        // taken, the 'e' is used up, so "2em" gives 2 and then the word "m".
        if ((d == 'e' || d == 'E') && number.find_first_of("0123456789") != std::string::npos) {
            accept();
            if (d == '-' || d == '+') accept();
            while (IsAsciiDigit(d)) accept();
        }
        if (d != kEof) TextUnget(d);
        char* end = nullptr;
        m_numberValue = std::strtof(number.c_str(), &end);
        if (end == number.c_str()) m_numberValue = 0.0f; // "-" or "." alone
        return kTokenNumber;
    }

    if (IsAsciiLetter(c)) {
        int n = 0;
        m_text[n++] = static_cast<char>(c);
        for (;;) {
            const int d = TextGet();
            // Backslash and dot belong to a word, so a path such as ui\box.dds is one token
            // without quotes.
            if (d == '_' || IsAsciiLetter(d) || IsAsciiDigit(d) || d == '\\' || d == '.') {
                if (n >= kMaxWord) {
                    m_text[n] = '\0';
                    std::printf("String is Too Long %d \n", static_cast<int>(g_tokenLineCount));
                    return kTokenError;
                }
                m_text[n++] = static_cast<char>(d);
                continue;
            }
            if (d != kEof) TextUnget(d);
            break;
        }
        m_text[n] = '\0';
        return kTokenWord;
    }

    // There are no escapes: a backslash or a newline is kept as it stands, and "" is a word with
    // empty text.
    if (c == '"') {
        int n = 0;
        for (;;) {
            const int d = TextGet();
            if (d == kEof) {
                m_text[n] = '\0';
                return kTokenError;
            }
            if (d == '"') break;
            if (n >= kMaxQuoted) {
                m_text[n] = '\0';
                std::printf("String is Too Long %d \n", static_cast<int>(g_tokenLineCount));
                return kTokenError;
            }
            m_text[n++] = static_cast<char>(d);
        }
        m_text[n] = '\0';
        return kTokenWord;
    }

    return kTokenError;
}

// One tag byte selects the kind, and its value, if it has one, follows. If the data ends inside
// the value the kind is still returned, with m_overrun set.
LONG CYStream::ScanBinaryToken()
{
    m_text[0] = '\0';
    if (m_position >= m_length) return kTokenEnd;
    const BYTE tag = m_data[static_cast<size_t>(m_position++)];
    switch (tag) {
    case 0xFF: return kTokenEnd;
    case 1: ReadString(); return kTokenWord;
    // A word with no bytes behind it: m_text was emptied above.
    case 5: return kTokenWord;
    case 9: return kTokenOpenBrace;
    case 11: return kTokenCloseBrace;
    case 14: return kTokenOpenBracket;
    case 15: return kTokenCloseBracket;
    case 42: m_numberValue = ReadFloat(); return kTokenNumber;
    // A whole number in one signed byte: 0xFE becomes -2.0.
    case 44: m_numberValue = static_cast<float>(static_cast<signed char>(ReadByte())); return kTokenNumber;
    case 53: m_intValue = static_cast<SHORT>(ReadShort()); return kTokenSemicolon;
    default: return kTokenError;
    }
}

// ---- raw readers ------------------------------------------------------------------

bool CYStream::Take(void* dest, int n)
{
    // All or nothing: with 3 bytes left, ReadInt gets 0 and the position jumps to the end, so
    // later reads fail too. Subtracting, rather than adding n to the position, keeps the test from
    // overflowing.
    if (n < 0 || m_position < 0 || m_position > m_length || n > m_length - m_position) {
        std::memset(dest, 0, static_cast<size_t>(std::max(n, 0)));
        m_overrun = true;
        m_position = m_length;
        return false;
    }
    if (n > 0) std::memcpy(dest, m_data.data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return true;
}

int CYStream::ReadChar() { return static_cast<signed char>(ReadByte()); }

BYTE CYStream::ReadByte()
{
    BYTE v = 0;
    Take(&v, 1);
    return v;
}

WORD CYStream::ReadShort()
{
    BYTE b[2];
    Take(b, 2);
    // Low byte first: the bytes 34 12 give 0x1234 on any host.
    return static_cast<WORD>(b[0] | (b[1] << 8));
}

LONG CYStream::ReadInt()
{
    BYTE b[4];
    Take(b, 4);
    // Widened to DWORD before shifting, as a top byte of 0x80 or more would not fit a signed int.
    return static_cast<LONG>(static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) |
                             (static_cast<DWORD>(b[2]) << 16) | (static_cast<DWORD>(b[3]) << 24));
}

float CYStream::ReadFloat()
{
    const DWORD bits = static_cast<DWORD>(ReadInt());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The result lives in m_text, which the next ReadString or NextToken overwrites, so copy it to
// keep it. A string too long for the buffer is still read through its NUL, leaving the position at
// the next value.
const char* CYStream::ReadString()
{
    int n = 0;
    for (;;) {
        if (m_position >= m_length) {
            m_overrun = true; // no terminating NUL before the end of the data
            break;
        }
        const char c = static_cast<char>(m_data[static_cast<size_t>(m_position++)]);
        if (c == '\0') break;
        if (n < kTextBytes - 1) m_text[n++] = c; // longer strings keep their first 999 bytes
    }
    m_text[n] = '\0';
    return m_text;
}

void CYStream::ReadBytes(void* dest, int n) { Take(dest, n); }

void CYStream::ReadBlock(void* dest, int capacity, int& length)
{
    const LONG n = ReadInt();
    length = 0;
    // A refused length leaves dest untouched and the position just after the length, unlike Take,
    // which moves to the end.
    if (n < 0 || n > capacity || n > m_length - m_position) {
        m_overrun = true;
        return;
    }
    Take(dest, n);
    length = n;
}

// ---- writers ----------------------------------------------------------------------

void CYStream::WriteChar(char ch)
{
    if (m_file) std::fputc(static_cast<unsigned char>(ch), m_file);
}

void CYStream::WriteShort(WORD v)
{
    const BYTE b[2] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
    if (m_file) std::fwrite(b, 1, 2, m_file);
}

void CYStream::WriteInt(LONG v)
{
    const DWORD u = static_cast<DWORD>(v);
    // The order ReadInt expects: -2 is written as FE FF FF FF.
    const BYTE b[4] = {static_cast<BYTE>(u), static_cast<BYTE>(u >> 8), static_cast<BYTE>(u >> 16),
                       static_cast<BYTE>(u >> 24)};
    if (m_file) std::fwrite(b, 1, 4, m_file);
}

void CYStream::WriteString(const char* s)
{
    if (!m_file || !s) return;
    std::fwrite(s, 1, std::strlen(s), m_file);
    // ReadString needs this NUL to find the end; in text mode the caller writes its own quotes and
    // separators.
    if (!m_textMode) std::fputc(0, m_file);
}

void CYStream::WriteBlock(const void* bytes, int n)
{
    if (!m_file || n < 0) return;
    // The length goes first, as ReadBlock reads it; an empty block is these four bytes alone.
    WriteInt(n);
    if (n > 0) std::fwrite(bytes, 1, static_cast<size_t>(n), m_file);
}
