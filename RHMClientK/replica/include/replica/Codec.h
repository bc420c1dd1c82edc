// The wire form, the value text and the comparison of every member value type.
// One specialisation of Codec<T> per type; the member tables name types, never
// encodings.
#pragma once

#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "replica/ReplicaTypes.h"

namespace in_stage_client::wire {

// Bytes left to read in a load packet.
inline long long Remaining(const CSSPacket& p) { return static_cast<long long>(p.GetSize()) - p.GetPoint(); }

// Raises the packet's end-of-data exception unless n more bytes can be read, so
// that nothing is stored or allocated for a value the message does not hold.
void Need(const CSSPacket& p, long long n);

// Reads exactly n bytes or raises the end-of-data exception.
void ReadExact(CSSPacket& p, void* bytes, unsigned n);

// A count of elements of elementBytes each: refused (end-of-data exception) when
// negative or larger than what the message still holds.
int ReadCount(CSSPacket& p, long long elementBytes);

template <class T>
struct Codec;

// Fixed-width numbers: the value's own bytes, little-endian.
enum { kInteger = 0, kReal = 1 };

template <class T, class WireT, int kind>
struct NumberCodec {
    static void Read(CSSPacket& p, T& v)
    {
        p.ReadCheckType();
        WireT w{};
        ReadExact(p, &w, sizeof w);
        v = static_cast<T>(w);
    }
    static void Write(CSSPacket& p, const T& v)
    {
        p.WriteCheckType();
        const WireT w = static_cast<WireT>(v);
        p.Write(&w, sizeof w);
    }
    static void Dump(CString& out, const T& v);
    static bool Equal(const T& a, const T& b) { return a == b; }
};

// Integers as "%d" of their 32 bits taken as signed, reals as "%f".
template <class T, class WireT, int kind>
void NumberCodec<T, WireT, kind>::Dump(CString& out, const T& v)
{
    if constexpr (kind == kReal) out.Format("%f", static_cast<double>(v));
    else out.Format("%d", static_cast<int>(static_cast<std::int32_t>(static_cast<long long>(v))));
}

template <>
struct Codec<DWORD> : NumberCodec<DWORD, DWORD, kInteger> {
};
template <>
struct Codec<LONG> : NumberCodec<LONG, LONG, kInteger> {
};
template <>
struct Codec<SHORT> : NumberCodec<SHORT, SHORT, kInteger> {
};
template <>
struct Codec<WORD> : NumberCodec<WORD, WORD, kInteger> {
};
template <>
struct Codec<BYTE> : NumberCodec<BYTE, BYTE, kInteger> {
};
template <>
struct Codec<double> : NumberCodec<double, double, kReal> {
};
template <>
struct Codec<float> : NumberCodec<float, float, kReal> {
};
template <>
struct Codec<bool> : NumberCodec<bool, BYTE, kInteger> {
    static void Read(CSSPacket& p, bool& v)
    {
        BYTE b = 0;
        NumberCodec<BYTE, BYTE, kInteger>::Read(p, b);
        v = b != 0;
    }
};
// One unsigned byte on the wire, zero-extended into the 32-bit enumeration.
template <>
struct Codec<EXISTIN> : NumberCodec<EXISTIN, BYTE, kInteger> {
};
template <>
struct Codec<EXISTFLOWERIN> : NumberCodec<EXISTFLOWERIN, LONG, kInteger> {
};
template <>
struct Codec<GROWINGRESULT> : NumberCodec<GROWINGRESULT, LONG, kInteger> {
};

template <>
struct Codec<C3DVector> {
    static void Read(CSSPacket& p, C3DVector& v);
    static void Write(CSSPacket& p, const C3DVector& v);
    static void Dump(CString& out, const C3DVector& v);
    // Exact float comparison, component by component.
    static bool Equal(const C3DVector& a, const C3DVector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

// A 16-bit byte length, then the bytes. An empty text on the wire empties the
// member: a member must never keep a stale owner name or link.
template <>
struct Codec<CString> {
    static void Read(CSSPacket& p, CString& v);
    static void Write(CSSPacket& p, const CString& v) { p << v; }
    static void Dump(CString& out, const CString& v);
    static bool Equal(const CString& a, const CString& b) { return a == b; }
};

template <>
struct Codec<EOOBJECTID> {
    static void Read(CSSPacket& p, EOOBJECTID& v);
    static void Write(CSSPacket& p, const EOOBJECTID& v);
    static void Dump(CString& out, const EOOBJECTID& v);
    static bool Equal(const EOOBJECTID& a, const EOOBJECTID& b) { return a == b; }
};

template <>
struct Codec<SSMACHINEID> {
    static void Read(CSSPacket& p, SSMACHINEID& v);
    static void Write(CSSPacket& p, const SSMACHINEID& v) { p << v; }
    static void Dump(CString& out, const SSMACHINEID& v);
    static bool Equal(const SSMACHINEID& a, const SSMACHINEID& b) { return a == b; }
};

template <>
struct Codec<EOOBJECTIDSET> {
    static void Read(CSSPacket& p, EOOBJECTIDSET& v) { p >> v; }
    static void Write(CSSPacket& p, const EOOBJECTIDSET& v) { p << v; }
    static void Dump(CString& out, const EOOBJECTIDSET&) { out = "<UNSUPPORTED>"; }
    static bool Equal(const EOOBJECTIDSET& a, const EOOBJECTIDSET& b) { return a == b; }
};

template <>
struct Codec<GUID> {
    static void Read(CSSPacket& p, GUID& v);
    static void Write(CSSPacket& p, const GUID& v);
    static void Dump(CString& out, const GUID& v);
    static bool Equal(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

// Days since 1899-12-30 as an 8-byte double; a received date is valid.
template <>
struct Codec<COleDateTime> {
    static void Read(CSSPacket& p, COleDateTime& v);
    static void Write(CSSPacket& p, const COleDateTime& v);
    static void Dump(CString& out, const COleDateTime& v);
    static bool Equal(const COleDateTime& a, const COleDateTime& b)
    {
        return a.m_dt == b.m_dt && a.GetStatus() == b.GetStatus();
    }
};

template <>
struct Codec<CBuildingRoomCode> {
    // Over-long codes keep their first 10 bytes, the rest of the text is skipped and
    // the engine exception is raised. An empty code empties the member.
    static void Read(CSSPacket& p, CBuildingRoomCode& v);
    static void Write(CSSPacket& p, const CBuildingRoomCode& v) { p << v.c_str(); }
    static void Dump(CString& out, const CBuildingRoomCode& v);
    static bool Equal(const CBuildingRoomCode& a, const CBuildingRoomCode& b) { return a == b; }
};

template <>
struct Codec<CFreshSaleItem> {
    static void Read(CSSPacket& p, CFreshSaleItem& v)
    {
        Codec<WORD>::Read(p, v.code);
        Codec<LONG>::Read(p, v.number);
    }
    static void Write(CSSPacket& p, const CFreshSaleItem& v)
    {
        Codec<WORD>::Write(p, v.code);
        Codec<LONG>::Write(p, v.number);
    }
};

// The wire size of one element, for the count check of vectors.
template <class E>
constexpr long long kElementBytes = sizeof(E);
template <>
inline constexpr long long kElementBytes<CFreshSaleItem> = 6;
template <>
inline constexpr long long kElementBytes<GUID> = 16;

template <class E>
inline constexpr const char* kVectorText = nullptr;
template <>
inline constexpr const char* kVectorText<LONG> = "<LONG_VECTOR>";
template <>
inline constexpr const char* kVectorText<GUID> = "<UUID_VECTOR2>";
template <>
inline constexpr const char* kVectorText<WORD> = "<CAppearance>";
template <>
inline constexpr const char* kVectorText<CFreshSaleItem> = "<CFreshSales>";

// A signed 32-bit count, then the elements. The count is checked against the
// bytes that remain before the list is resized.
template <class E>
struct Codec<std::vector<E>> {
    static void Read(CSSPacket& p, std::vector<E>& v)
    {
        const int count = ReadCount(p, kElementBytes<E>);
        std::vector<E> read(static_cast<size_t>(count));
        if constexpr (std::is_arithmetic_v<E> && kElementBytes<E> == sizeof(E)) {
            // Without type marks the elements are one block of little-endian values.
            if (!CSSPacket::GetCheckType()) {
                if (count) p.Read(read.data(), static_cast<unsigned>(count * sizeof(E)));
                v.swap(read);
                return;
            }
        }
        for (E& e : read) Codec<E>::Read(p, e);
        v.swap(read);
    }
    static void Write(CSSPacket& p, const std::vector<E>& v)
    {
        Codec<LONG>::Write(p, static_cast<LONG>(v.size()));
        for (const E& e : v) Codec<E>::Write(p, e);
    }
    static void Dump(CString& out, const std::vector<E>&) { out = kVectorText<E>; }
    static bool Equal(const std::vector<E>& a, const std::vector<E>& b)
    {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!ElementEqual(a[i], b[i])) return false;
        return true;
    }

private:
    static bool ElementEqual(const E& a, const E& b)
    {
        if constexpr (std::is_same_v<E, GUID>) return std::memcmp(&a, &b, sizeof a) == 0;
        else return a == b;
    }
};

// Local data members never travel; their text is their type's name.
template <>
struct Codec<CBuildingLocalData> {
    static void Dump(CString& out, const CBuildingLocalData&) { out = "<CBuildingLocalData>"; }
};
template <>
struct Codec<CMerchantLocalData> {
    static void Dump(CString& out, const CMerchantLocalData&) { out = "<CMerchantLocalData>"; }
};

} // namespace in_stage_client::wire
