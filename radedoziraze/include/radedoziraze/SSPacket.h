// The message and serialisation buffer. Values are written one after another in
// little-endian order with no tags; only texts, byte arrays and inner packets carry
// a length. A packet holds at most 65536 bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "platform/Socket.h"
#include "platform/Types.h"
#include "radedoziraze/KWException.h"

static_assert(std::endian::native == std::endian::little, "the wire is little-endian and so must the host be");

// The opaque 32-bit handle of a machine of the network.
enum class SSMACHINEID : DWORD { None = 0 };

// The protocol version a connection announces when it starts.
struct SSVERSIONINFO {
    BYTE major = 0;
    BYTE minor = 0;
    WORD build = 0;

    SSVERSIONINFO() = default;
    SSVERSIONINFO(BYTE a, BYTE b, WORD w) : major(a), minor(b), build(w) {}
    bool operator==(const SSVERSIONINFO&) const = default;
};
static_assert(sizeof(SSVERSIONINFO) == 4);

class CSSPacket;

// An opaque block of at most 8192 bytes: replication messages travel inside
// remote calls in this form.
struct BYTEARRAY {
    static constexpr LONG kMaxBytes = 8192;

    BYTE data[kMaxBytes];
    LONG length = 0;

    BYTEARRAY() = default;
    BYTEARRAY(const BYTEARRAY& o) { *this = o; }
    BYTEARRAY& operator=(const BYTEARRAY& o);
    // The first min(n, 8192) bytes.
    BYTEARRAY(const BYTE* bytes, size_t n);
    explicit BYTEARRAY(const std::vector<BYTE>& bytes) : BYTEARRAY(bytes.data(), bytes.size()) {}
    // The packet's valid bytes, at most 8192.
    explicit BYTEARRAY(const CSSPacket& packet);
};

class CSSPacket {
public:
    enum Mode : BYTE { modeNone = 0, modeStore = 1, modeLoad = 2 };
    static constexpr int kInlineBytes = 128;

    CSSPacket() = default;
    explicit CSSPacket(Mode mode) : m_mode(mode) { SettleLoadEnd(); }
    CSSPacket(const CSSPacket& o);
    CSSPacket& operator=(const CSSPacket& o);
    ~CSSPacket();

    void CopyTo(CSSPacket& destination) const;
    // Exchanges the whole state of two packets, bytes, point, size, mode and
    // capacity, without copying a heap buffer: a reply handed from one packet to
    // another costs no allocation.
    void Swap(CSSPacket& other);
    // Replaces the contents with n bytes; point to 0, mode unchanged. More than the
    // size limit is refused with "bufferfull" and changes nothing.
    void Assign(const BYTE* bytes, int n);
    // Writes the other packet's valid bytes at the point, raw.
    void Append(const CSSPacket& other);

    // Mode changes follow fixed rules; a change they do not allow is ignored.
    void SetMode(Mode mode);
    Mode GetMode() const { return static_cast<Mode>(m_mode); }
    int IsStoring() const { return m_mode & modeStore ? 1 : 0; }
    int IsLoading() const { return m_mode & modeLoad ? 1 : 0; }

    int GetPoint() const { return m_point; }
    int GetSize() const { return m_size; }
    int GetCapacity() const { return m_capacity; }
    bool IsEmpty() const { return m_size == 0; }
    const BYTE* GetBuffer() const { return m_buffer; }
    BYTE* GetBuffer() { return m_buffer; }
    operator const unsigned char*() const { return m_buffer; }
    bool IsVirgin() const { return !m_read; }

    void SetPoint(int point);
    // Sets the size to n, growing the buffer; bytes new to the packet read as 0.
    // False, with nothing changed, for n below 0 or above the limit.
    bool SetSize(int n);
    // Makes room for n bytes without changing size or point.
    bool PrepareBuffer(int n);
    void Reset()
    {
        m_read = false;
        m_point = 0;
        m_size = 0;
        SettleLoadEnd();
    }
    void Rewind()
    {
        m_read = false;
        m_point = 0;
        SettleLoadEnd();
    }
    void ResetVirgin() { m_read = false; }
    // Load mode only: true while nothing has been read or when nothing remains.
    bool IsFullReadBuffer() const;

    void Write(const void* bytes, unsigned n);
    unsigned Read(void* bytes, unsigned n);
    unsigned SkipRead(unsigned n);

    // One type marker, written or checked only while the type-check switch is on. A
    // packet's typed reads take the switch as it stood when the packet was made, had
    // its mode set, or was rewound, reset, assigned or resized (a packet is read with
    // one setting from its start to its end).
    void WriteCheckType();
    void ReadCheckType();
    static void SetCheckType(bool on) { s_checkType = on; }
    static bool GetCheckType() { return s_checkType; }
    static int GetSizeLimit() { return s_limit; }

    void WriteString(const char* text);
    // The common case inline (no markers, the length and at least one byte of the
    // text here); markers and a packet cut short go through ReadStringChecked. Only
    // the bytes the packet holds are taken, and the text ends at its first NUL.
    // Flattened: the text's assignment is built into the read, not left as a call the
    // compiler shares (and then makes every string assignment of the caller go through).
    [[gnu::flatten]] void ReadString(CString& text)
    {
        const int point = m_point;
        if (m_loadEnd - point <= static_cast<int>(sizeof(WORD))) {
            ReadStringChecked(text);
            return;
        }
        WORD n = 0;
        std::memcpy(&n, m_buffer + point, sizeof n);
        const int start = point + static_cast<int>(sizeof n);
        m_read = true;
        if (n == 0) {
            m_point = start;
            return;
        }
        const int valid = m_loadEnd - start;
        const int take = n < valid ? n : valid;
        const BYTE* bytes = m_buffer + start;
        const int length =
            take <= kShortText && valid >= kShortText ? ShortTextLength(bytes, take) : TextLength(bytes, take, valid);
        text.AssignBytes(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
        m_point = start + take;
    }

    CSSPacket& operator<<(bool v);
    CSSPacket& operator<<(char v) { return WriteValue(v); }
    CSSPacket& operator<<(signed char v) { return WriteValue(v); }
    CSSPacket& operator<<(unsigned char v) { return WriteValue(v); }
    CSSPacket& operator<<(short v) { return WriteValue(v); }
    CSSPacket& operator<<(unsigned short v) { return WriteValue(v); }
    CSSPacket& operator<<(int v) { return WriteValue(v); }
    CSSPacket& operator<<(unsigned int v) { return WriteValue(v); }
    // 64-bit integers, 8 bytes; `long` is one of them on this platform, so a 32-bit
    // wire value must be held in int or DWORD.
    CSSPacket& operator<<(long v) { return WriteValue(v); }
    CSSPacket& operator<<(unsigned long v) { return WriteValue(v); }
    CSSPacket& operator<<(long long v) { return WriteValue(v); }
    CSSPacket& operator<<(unsigned long long v) { return WriteValue(v); }
    CSSPacket& operator<<(float v) { return WriteValue(v); }
    CSSPacket& operator<<(double v) { return WriteValue(v); }
    // The inner packet's valid bytes behind a 32-bit length.
    CSSPacket& operator<<(const CSSPacket& inner);

    CSSPacket& operator>>(bool& v);
    CSSPacket& operator>>(char& v) { return ReadValue(v); }
    CSSPacket& operator>>(signed char& v) { return ReadValue(v); }
    CSSPacket& operator>>(unsigned char& v) { return ReadValue(v); }
    CSSPacket& operator>>(short& v) { return ReadValue(v); }
    CSSPacket& operator>>(unsigned short& v) { return ReadValue(v); }
    CSSPacket& operator>>(int& v) { return ReadValue(v); }
    CSSPacket& operator>>(unsigned int& v) { return ReadValue(v); }
    CSSPacket& operator>>(long& v) { return ReadValue(v); }
    CSSPacket& operator>>(unsigned long& v) { return ReadValue(v); }
    CSSPacket& operator>>(long long& v) { return ReadValue(v); }
    CSSPacket& operator>>(unsigned long long& v) { return ReadValue(v); }
    CSSPacket& operator>>(float& v) { return ReadValue(v); }
    CSSPacket& operator>>(double& v) { return ReadValue(v); }
    CSSPacket& operator>>(CSSPacket& inner);

    // A run of plain values through locals: the point, the buffer and its ends are
    // copied in when the cursor is made and handed back when it ends (or at Store),
    // so a loop of values keeps them in registers instead of reloading and storing
    // the packet's members for every value. The bytes and the errors are those of the
    // operators: type markers, growth, a short read and the end of the data go
    // through the packet itself. While a cursor is open the packet is used only
    // through it.
    class Cursor {
    public:
        explicit Cursor(CSSPacket& packet) : m_packet(&packet) { Load(); }
        ~Cursor() { Store(); }
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;

        template <typename T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) Cursor& operator<<(T v)
        {
            if (m_writeEnd - m_point >= static_cast<int>(sizeof v)) {
                std::memcpy(m_buffer + m_point, &v, sizeof v);
                m_point += static_cast<int>(sizeof v);
                m_wrote = true;
                return *this;
            }
            Store();
            *m_packet << v;
            Load();
            return *this;
        }
        template <typename T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) Cursor& operator>>(T& v)
        {
            if (m_readEnd - m_point >= static_cast<int>(sizeof v)) {
                std::memcpy(&v, m_buffer + m_point, sizeof v);
                m_point += static_cast<int>(sizeof v);
                m_read = true;
                return *this;
            }
            Store();
            *m_packet >> v;
            Load();
            return *this;
        }
        // Hands the point (and the size a write reached) back to the packet.
        void Store() noexcept
        {
            m_packet->m_point = m_point;
            if (m_wrote && m_point > m_packet->m_size) m_packet->m_size = m_point;
            if (m_read) m_packet->m_read = true;
        }

    private:
        void Load() noexcept
        {
            const CSSPacket& p = *m_packet;
            m_buffer = p.m_buffer;
            m_point = p.m_point;
            // An end at the point sends every value through the packet.
            m_writeEnd = (p.m_mode & modeStore) && !s_checkType ? p.m_capacity : m_point;
            m_readEnd = p.m_loadEnd > m_point ? p.m_loadEnd : m_point;
            m_wrote = m_read = false;
        }

        CSSPacket* m_packet;
        BYTE* m_buffer = nullptr;
        int m_point = 0;
        int m_writeEnd = 0;
        int m_readEnd = 0;
        bool m_wrote = false;
        bool m_read = false;
    };

private:
    // The common case inline (no type markers, room in the buffer, or the whole value
    // there to read); everything else (growth, markers, errors) through Write and Read.
    template <typename T>
    CSSPacket& WriteValue(const T& v)
    {
        const int point = m_point;
        if ((m_mode & modeStore) && !s_checkType && m_capacity - point >= static_cast<int>(sizeof v)) {
            std::memcpy(m_buffer + point, &v, sizeof v);
            m_point = point + static_cast<int>(sizeof v);
            if (m_point > m_size) m_size = m_point;
            return *this;
        }
        WriteCheckType();
        Write(&v, sizeof v);
        return *this;
    }
    template <typename T>
    CSSPacket& ReadValue(T& v)
    {
        const int point = m_point;
        if (m_loadEnd - point >= static_cast<int>(sizeof v)) {
            // The point is never negative: widened without a sign.
            std::memcpy(&v, m_buffer + static_cast<unsigned>(point), sizeof v);
            m_point = point + static_cast<int>(sizeof v);
            m_read = true;
            return *this;
        }
        // A short read fills the low bytes and keeps the rest: the count is ignored.
        // Through a copy, so that the caller's variable never has its address taken
        // and may stay in a register along a run of reads.
        T kept = v;
        ReadCheckType();
        Read(&kept, sizeof kept);
        v = kept;
        return *this;
    }
    void FreeHeap();
    // The end of the bytes a typed value may be read from in one step: the size while
    // loading without type markers, and -1 otherwise, so that one comparison with the
    // point stands for the mode, the switch and the bytes left. Set again wherever the
    // mode or the size of a loading packet changes.
    void SettleLoadEnd() { m_loadEnd = (m_mode & modeLoad) && !s_checkType ? m_size : -1; }
    // A text read with type markers, or cut short by the end of the data.
    void ReadStringChecked(CString& text);
    // The bytes before the first NUL among the `take` at `bytes`, or `take`; `valid`
    // (at least take) bytes there may be read.
    static int TextLength(const BYTE* bytes, int take, int valid);
    // The same for at most 16 bytes where 16 may be read: two words, no loop. The
    // lowest flagged byte of a word is its first zero, as a borrow only runs upwards
    // from a zero byte.
    static constexpr int kShortText = 16;
    static int ShortTextLength(const BYTE* bytes, int take)
    {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
        std::uint64_t low = 0, high = 0;
        std::memcpy(&low, bytes, 8);
        std::memcpy(&high, bytes + 8, 8);
        const std::uint64_t lowZeros = (low - kOnes) & ~low & kHighs;
        const std::uint64_t highZeros = (high - kOnes) & ~high & kHighs;
        const int end = lowZeros    ? std::countr_zero(lowZeros) / 8
                        : highZeros ? 8 + std::countr_zero(highZeros) / 8
                                    : kShortText;
        return end < take ? end : take;
    }

    // Not a byte: a store to a byte may alias any member, and the inline reads would
    // have to load them all again after each value.
    bool m_read = false;
    int m_point = 0;
    int m_size = 0;
    int m_capacity = 0;
    int m_loadEnd = -1;
    BYTE m_mode = modeNone;
    BYTE m_inline[kInlineBytes] = {};
    BYTE* m_buffer = m_inline;

    static int s_limit;
    static bool s_checkType;
};

// Texts: two markers, a 16-bit length, the bytes without a terminator.
CSSPacket& operator<<(CSSPacket& p, const char* text);
CSSPacket& operator<<(CSSPacket& p, const CString& text);
CSSPacket& operator<<(CSSPacket& p, const std::string& text);
inline CSSPacket& operator>>(CSSPacket& p, CString& text)
{
    p.ReadString(text);
    return p;
}
CSSPacket& operator>>(CSSPacket& p, std::string& text);

CSSPacket& operator<<(CSSPacket& p, SSMACHINEID id);
CSSPacket& operator>>(CSSPacket& p, SSMACHINEID& id);
CSSPacket& operator<<(CSSPacket& p, const SSVERSIONINFO& v);
CSSPacket& operator>>(CSSPacket& p, SSVERSIONINFO& v);
CSSPacket& operator<<(CSSPacket& p, const BYTEARRAY& a);
CSSPacket& operator>>(CSSPacket& p, BYTEARRAY& a);
CSSPacket& operator<<(CSSPacket& p, const COleDateTime& t);
CSSPacket& operator>>(CSSPacket& p, COleDateTime& t);
CSSPacket& operator<<(CSSPacket& p, const COleDateTimeSpan& s);
CSSPacket& operator>>(CSSPacket& p, COleDateTimeSpan& s);
// 16 raw bytes of the structure, no marker.
CSSPacket& operator<<(CSSPacket& p, const sockaddr_in& a);
CSSPacket& operator>>(CSSPacket& p, sockaddr_in& a);
static_assert(sizeof(sockaddr_in) == 16);
