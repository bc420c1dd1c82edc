#include "radedoziraze/SSPacket.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "radedoziraze/KWSocket.h"

int CSSPacket::s_limit = 0x10000;
bool CSSPacket::s_checkType = false;

namespace {
constexpr BYTE kMarker = 0xFF;
constexpr int kMaxTextBytes = 0xFFFF - 1; // a longer text cannot fit behind its 16-bit length in one packet
} // namespace

// ---- BYTEARRAY ----------------------------------------------------------------

BYTEARRAY& BYTEARRAY::operator=(const BYTEARRAY& o)
{
    if (this != &o) {
        length = std::clamp<LONG>(o.length, 0, kMaxBytes);
        std::memcpy(data, o.data, static_cast<size_t>(length));
    }
    return *this;
}

BYTEARRAY::BYTEARRAY(const BYTE* bytes, size_t n)
{
    length = static_cast<LONG>(std::min<size_t>(n, kMaxBytes));
    if (length > 0) std::memcpy(data, bytes, static_cast<size_t>(length));
}

BYTEARRAY::BYTEARRAY(const CSSPacket& packet) : BYTEARRAY(packet.GetBuffer(), static_cast<size_t>(packet.GetSize())) {}

// ---- construction and copying ---------------------------------------------------

CSSPacket::CSSPacket(const CSSPacket& o) { o.CopyTo(*this); }

CSSPacket& CSSPacket::operator=(const CSSPacket& o)
{
    if (this != &o) o.CopyTo(*this);
    return *this;
}

CSSPacket::~CSSPacket() { FreeHeap(); }

void CSSPacket::FreeHeap()
{
    if (m_buffer != m_inline) std::free(m_buffer);
    m_buffer = m_inline;
    m_capacity = 0;
}

void CSSPacket::CopyTo(CSSPacket& d) const
{
    d.SetSize(m_size);
    if (m_size > 0) std::memcpy(d.m_buffer, m_buffer, static_cast<size_t>(m_size));
    d.m_read = m_read;
    d.m_mode = m_mode;
    d.m_point = m_point;
    d.SettleLoadEnd();
}

void CSSPacket::Swap(CSSPacket& other)
{
    if (&other == this) return;
    // A packet still on its inline buffer takes the other's inline bytes into its own.
    const bool mineInline = m_buffer == m_inline;
    const bool theirsInline = other.m_buffer == other.m_inline;
    std::swap(m_inline, other.m_inline);
    std::swap(m_buffer, other.m_buffer);
    if (theirsInline) m_buffer = m_inline;
    if (mineInline) other.m_buffer = other.m_inline;
    std::swap(m_read, other.m_read);
    std::swap(m_point, other.m_point);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_loadEnd, other.m_loadEnd);
    std::swap(m_mode, other.m_mode);
}

void CSSPacket::Assign(const BYTE* bytes, int n)
{
    if (n < 0 || n > s_limit) CKWSocket::ThrowException(CKWSocketException::bufferfull);
    if (!PrepareBuffer(n)) CKWSocket::ThrowException(CKWSocketException::bufferfull);
    if (n > 0) std::memmove(m_buffer, bytes, static_cast<size_t>(n));
    m_point = 0;
    m_size = n;
    SettleLoadEnd();
}

void CSSPacket::Append(const CSSPacket& other)
{
    // Copy first: the other packet may be this one, whose buffer may move.
    if (&other == this) {
        CSSPacket copy(other);
        Write(copy.m_buffer, static_cast<unsigned>(copy.m_size));
    } else {
        Write(other.m_buffer, static_cast<unsigned>(other.m_size));
    }
}

// ---- state ---------------------------------------------------------------------

void CSSPacket::SetMode(Mode mode)
{
    if (mode == m_mode || m_mode == modeNone) {
        m_mode = mode;
    } else if (mode == modeStore) {
        if (m_point == 0 && m_size == 0) m_mode = mode;
    } else if (mode == modeLoad) {
        if (m_point == 0) m_mode = mode;
    }
    SettleLoadEnd();
}

void CSSPacket::SetPoint(int point)
{
    if (point < 0 || point > m_size)
        KWThrowException("Invalid Call. CSSPacket::SetPoint(%d) at packet whose size is %d", point, m_size);
    m_point = point;
}

bool CSSPacket::PrepareBuffer(int n)
{
    if (n > s_limit || n < 0) return false;
    const int r = n == 0 ? 256 : ((n - 1) / 256 + 1) * 256;
    if (r <= m_capacity) return true;
    if (m_buffer != m_inline) {
        void* grown = std::realloc(m_buffer, static_cast<size_t>(r));
        if (!grown) throw std::bad_alloc();
        m_buffer = static_cast<BYTE*>(grown);
    } else {
        void* block = std::malloc(static_cast<size_t>(r));
        if (!block) throw std::bad_alloc();
        std::memcpy(block, m_inline, static_cast<size_t>(m_size));
        m_buffer = static_cast<BYTE*>(block);
    }
    m_capacity = r;
    return true;
}

bool CSSPacket::SetSize(int n)
{
    if (n < 0 || n > s_limit) return false;
    if (!PrepareBuffer(n)) return false;
    // Bytes new to the packet are zeroed so nothing reads stale heap contents.
    if (n > m_size) std::memset(m_buffer + m_size, 0, static_cast<size_t>(n - m_size));
    m_size = n;
    if (m_point > n) m_point = n;
    SettleLoadEnd();
    return true;
}

bool CSSPacket::IsFullReadBuffer() const
{
    if (!(m_mode & modeLoad)) KWThrowException("load 속성이 아닌 CSSPacket은 체크할 필요가 없다.\n");
    return !m_read || m_point == m_size;
}

// ---- raw access ----------------------------------------------------------------

void CSSPacket::Write(const void* bytes, unsigned n)
{
    if (!(m_mode & modeStore)) KWThrowException("store 속성이 아닌 CSSPacket에 Write가 시도되었음\n");
    if (n == 0) return;
    const long long end = static_cast<long long>(m_point) + n;
    if (end > s_limit || !PrepareBuffer(static_cast<int>(end)))
        CKWSocket::ThrowException(CKWSocketException::bufferfull);
    std::memmove(m_buffer + m_point, bytes, n);
    m_point = static_cast<int>(end);
    // Writing after the point was moved back overwrites; the size only grows to
    // cover what was written.
    m_size = std::max(m_size, m_point);
}

unsigned CSSPacket::Read(void* bytes, unsigned n)
{
    if (!(m_mode & modeLoad)) KWThrowException("load 속성이 아닌 CSSPacket에 Read가 시도되었음\n");
    if (n == 0) return 0;
    m_read = true;
    const long long end = std::min<long long>(static_cast<long long>(m_point) + n, m_size);
    const unsigned count = static_cast<unsigned>(end - m_point);
    if (count == 0) CKWSocket::ThrowException(CKWSocketException::eof);
    std::memcpy(bytes, m_buffer + m_point, count);
    m_point = static_cast<int>(end);
    return count;
}

unsigned CSSPacket::SkipRead(unsigned n)
{
    if (!(m_mode & modeLoad)) KWThrowException("load 속성이 아닌 CSSPacket에 Read가 시도되었음\n");
    if (n == 0) return 0;
    m_read = true;
    const long long end = std::min<long long>(static_cast<long long>(m_point) + n, m_size);
    const unsigned count = static_cast<unsigned>(end - m_point);
    if (count == 0) CKWSocket::ThrowException(CKWSocketException::eof);
    m_point = static_cast<int>(end);
    return count;
}

// ---- typed access --------------------------------------------------------------

void CSSPacket::WriteCheckType()
{
    if (s_checkType) Write(&kMarker, 1);
}

void CSSPacket::ReadCheckType()
{
    if (!s_checkType) return;
    BYTE marker = 0;
    Read(&marker, 1);
    if (marker != kMarker) KWThrowException("패킷에서 %d번째 바이트의 타입이 틀렸음", m_point - 1);
}

CSSPacket& CSSPacket::operator<<(bool v)
{
    const BYTE b = v ? 1 : 0;
    return WriteValue(b);
}

CSSPacket& CSSPacket::operator>>(bool& v)
{
    // Read through a byte: any value but 0 is true, and a bool never holds garbage.
    // The caller's variable is only written: it may not hold a bool value yet.
    BYTE b = 0;
    ReadValue(b);
    v = b != 0;
    return *this;
}

void CSSPacket::WriteString(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    // Refuse before writing anything: a 16-bit length would silently cut it.
    if (length > static_cast<size_t>(kMaxTextBytes)) CKWSocket::ThrowException(CKWSocketException::bufferfull);
    const int point = m_point, size = m_size;
    const WORD n = static_cast<WORD>(length);
    const int end = point + static_cast<int>(sizeof n + length);
    if ((m_mode & modeStore) && !s_checkType && end <= s_limit && PrepareBuffer(end)) {
        // The common case in one step: no markers, and the whole text fits.
        std::memcpy(m_buffer + point, &n, sizeof n);
        if (length > 0) std::memcpy(m_buffer + point + sizeof n, text, length);
        m_point = end;
        m_size = std::max(m_size, end);
        return;
    }
    try {
        WriteCheckType();
        WriteCheckType();
        Write(&n, sizeof n);
        Write(text, static_cast<unsigned>(length));
    } catch (const CKWSocketException&) {
        // A text goes in whole or not at all.
        m_point = point;
        m_size = size;
        throw;
    }
}

// Most texts are short (names, codes): sixteen bytes compared at once, where the
// packet holds them even past the text, beat a library call and a byte loop.
int CSSPacket::TextLength(const BYTE* bytes, int take, int valid)
{
    if (take > 64) {
        const void* nul = std::memchr(bytes, 0, static_cast<size_t>(take));
        return nul ? static_cast<int>(static_cast<const BYTE*>(nul) - bytes) : take;
    }
    int at = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (at < take && valid - at >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, zero)));
        if (zeros) return std::min(take, at + std::countr_zero(zeros));
        at += 16;
    }
#endif
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    while (at < take && valid - at >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, 8);
        const std::uint64_t zeros = (word - kOnes) & ~word & kHighs;
        if (zeros) return std::min(take, at + std::countr_zero(zeros) / 8);
        at += 8;
    }
    while (at < take && bytes[at] != 0) ++at;
    return std::min(take, at);
}

void CSSPacket::ReadStringChecked(CString& text)
{
    WORD n = 0;
    ReadCheckType();
    ReadCheckType();
    Read(&n, sizeof n);
    if (n == 0) return;
    if (m_point >= m_size) {
        m_read = true;
        CKWSocket::ThrowException(CKWSocketException::eof);
    }
    // Only what the packet holds is taken, so a length that runs past the end
    // yields the bytes that remain and nothing uninitialised; the text ends at its
    // first NUL.
    const int take = std::min<int>(n, m_size - m_point);
    text.AssignBytes(reinterpret_cast<const char*>(m_buffer + m_point),
                     static_cast<size_t>(TextLength(m_buffer + m_point, take, m_size - m_point)));
    m_point += take;
    m_read = true;
}

CSSPacket& CSSPacket::operator<<(const CSSPacket& inner)
{
    // Snapshot first: the inner packet may be this one.
    const int n = inner.m_size;
    if (&inner == this) {
        CSSPacket copy(inner);
        return *this << copy;
    }
    WriteCheckType();
    Write(&n, sizeof n);
    Write(inner.m_buffer, static_cast<unsigned>(n));
    return *this;
}

CSSPacket& CSSPacket::operator>>(CSSPacket& inner)
{
    ReadCheckType();
    int n = 0;
    Read(&n, sizeof n);
    if (n < 0 || n > s_limit) KWThrowException("CSSPacket: inner packet length %d out of range", n);
    // Never larger than what remains here, so no part of the inner packet is left
    // unfilled.
    n = std::min(n, m_size - m_point);
    inner.SetSize(n);
    inner.m_read = false;
    inner.m_point = 0;
    if (n > 0) Read(inner.m_buffer, static_cast<unsigned>(n));
    return *this;
}

// ---- free operators ------------------------------------------------------------

CSSPacket& operator<<(CSSPacket& p, const char* text)
{
    p.WriteString(text);
    return p;
}

CSSPacket& operator<<(CSSPacket& p, const CString& text)
{
    p.WriteString(text.c_str());
    return p;
}

CSSPacket& operator<<(CSSPacket& p, const std::string& text)
{
    // Up to the first NUL, as a C text would be.
    p.WriteString(text.c_str());
    return p;
}

CSSPacket& operator>>(CSSPacket& p, std::string& text)
{
    CString temp;
    p.ReadString(temp);
    text = temp.str();
    return p;
}

CSSPacket& operator<<(CSSPacket& p, SSMACHINEID id) { return p << static_cast<DWORD>(id); }

CSSPacket& operator>>(CSSPacket& p, SSMACHINEID& id)
{
    DWORD v = static_cast<DWORD>(id);
    p >> v;
    id = static_cast<SSMACHINEID>(v);
    return p;
}

CSSPacket& operator<<(CSSPacket& p, const SSVERSIONINFO& v) { return p << v.major << v.minor << v.build; }
CSSPacket& operator>>(CSSPacket& p, SSVERSIONINFO& v) { return p >> v.major >> v.minor >> v.build; }

CSSPacket& operator<<(CSSPacket& p, const BYTEARRAY& a)
{
    if (a.length < 0 || a.length > BYTEARRAY::kMaxBytes) KWThrowException("BYTEARRAY length %d out of range", a.length);
    p.WriteCheckType();
    p.Write(&a.length, sizeof a.length);
    p.Write(a.data, static_cast<unsigned>(a.length));
    return p;
}

CSSPacket& operator>>(CSSPacket& p, BYTEARRAY& a)
{
    p.ReadCheckType();
    LONG n = 0;
    p.Read(&n, sizeof n);
    // Checked before a byte is copied: the block holds 8192 bytes.
    if (n < 0 || n > BYTEARRAY::kMaxBytes) KWThrowException("BYTEARRAY length %d out of range", n);
    const unsigned got = n > 0 ? p.Read(a.data, static_cast<unsigned>(n)) : 0;
    a.length = static_cast<LONG>(got);
    return p;
}

CSSPacket& operator<<(CSSPacket& p, const COleDateTime& t) { return p << t.m_dt; }

CSSPacket& operator>>(CSSPacket& p, COleDateTime& t)
{
    double v = t.m_dt;
    p >> v;
    t = v;
    return p;
}

CSSPacket& operator<<(CSSPacket& p, const COleDateTimeSpan& s) { return p << s.m_span; }

CSSPacket& operator>>(CSSPacket& p, COleDateTimeSpan& s)
{
    double v = s.m_span;
    p >> v;
    s = v;
    return p;
}

CSSPacket& operator<<(CSSPacket& p, const sockaddr_in& a)
{
    p.Write(&a, sizeof a);
    return p;
}

CSSPacket& operator>>(CSSPacket& p, sockaddr_in& a)
{
    p.Read(&a, sizeof a);
    return p;
}
