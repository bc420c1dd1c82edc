// Deterministic sample values for every wire type of the call table, and a
// comparison that treats values as equal when they travel as the same bytes. Used
// by the table-driven tests, the benchmarks and the fuzz seeds.
#pragma once

#include <cstring>
#include <tuple>
#include <vector>

#include "rpc/CallDescriptor.h"

namespace rhmrpc {

// A small generator: the same seed gives the same samples on every machine.
class SampleRng {
public:
    // Multiplying by an odd constant keeps different seeds on different starting states, and the +
    // 1 makes seed 0 start at state 1.
    explicit SampleRng(DWORD seed) : m_state(seed * 2654435761u + 1u) {}
    DWORD Next()
    {
        // The arithmetic wraps modulo 2^32. The low bits of such a generator repeat after a few
        // steps, so the lowest eight are dropped and a result holds 24 bits: state 1 becomes
        // 1015568748 and returns 3967065.
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // Gives 0 to n - 1; n must be positive, since 0 would divide by zero.
    int Below(int n) { return static_cast<int>(Next() % static_cast<DWORD>(n)); }

private:
    DWORD m_state;
};

inline void MakeSample(bool& v, SampleRng& r) { v = (r.Next() & 1) != 0; }
inline void MakeSample(char& v, SampleRng& r) { v = static_cast<char>('A' + r.Below(26)); }
inline void MakeSample(BYTE& v, SampleRng& r) { v = static_cast<BYTE>(r.Next()); }
inline void MakeSample(short& v, SampleRng& r) { v = static_cast<short>(r.Next()); }
inline void MakeSample(WORD& v, SampleRng& r) { v = static_cast<WORD>(r.Next()); }
// A draw has only 24 bits, so the wrapping multiplication spreads it into the upper byte and
// negative numbers occur too.
inline void MakeSample(int& v, SampleRng& r) { v = static_cast<int>(r.Next() * 2654435761u); }
inline void MakeSample(DWORD& v, SampleRng& r) { v = r.Next() * 2246822519u; }
// Multiples of 1/8 survive any float round trip exactly.
inline void MakeSample(float& v, SampleRng& r) { v = static_cast<float>(r.Below(20000) - 10000) / 8.0f; }
// Sixteenths from -62500 to 62499.9375, which a double holds exactly.
inline void MakeSample(double& v, SampleRng& r) { v = static_cast<double>(r.Below(2000000) - 1000000) / 16.0; }
inline void MakeSampleText(char* out, int maxBytes, SampleRng& r)
{
    // Gives 1 to min(maxBytes, 12) letters, never an empty text: a limit of 3 gives 1 to 3, a
    // limit of 31 gives 1 to 12. The buffer needs one byte more for the terminator.
    const int n = 1 + r.Below(maxBytes < 12 ? maxBytes : 12);
    for (int i = 0; i < n; ++i) out[i] = static_cast<char>('a' + r.Below(26));
    out[n] = '\0';
}
inline void MakeSample(CString& v, SampleRng& r)
{
    char text[16];
    MakeSampleText(text, 12, r);
    v = text;
}
template <int N>
void MakeSample(CFLString<N>& v, SampleRng& r)
{
    char text[16];
    MakeSampleText(text, N, r);
    v = text;
}
// Setting the lowest bit keeps the id from being 0.
inline void MakeSample(SSMACHINEID& v, SampleRng& r) { v = static_cast<SSMACHINEID>(r.Next() | 1u); }
inline void MakeSample(EOOBJECTID& v, SampleRng& r) { v = MakeObjectId(r.Next() | 1u); }
// Quarter days are exact in binary, so the exact comparison in WireEqualOf can hold after a round
// trip.
inline void MakeSample(COleDateTime& v, SampleRng& r) { v = COleDateTime(36000.0 + r.Below(4000) + 0.25 * r.Below(4)); }
inline void MakeSample(C3DVector& v, SampleRng& r) { MakeSample(v.x, r), MakeSample(v.y, r), MakeSample(v.z, r); }
inline void MakeSample(_GUID& v, SampleRng& r)
{
    MakeSample(v.Data1, r), MakeSample(v.Data2, r), MakeSample(v.Data3, r);
    for (BYTE& b : v.Data4) MakeSample(b, r);
}
inline void MakeSample(BYTEARRAY& v, SampleRng& r)
{
    // Lengths run from 0 to 39, so the empty array is covered; bytes past the length keep their
    // old contents.
    v.length = r.Below(40);
    for (LONG i = 0; i < v.length; ++i) v.data[i] = static_cast<BYTE>(r.Next());
}
inline void MakeSample(EOOBJECTIDS& v, SampleRng& r)
{
    v.RemoveAll();
    for (int n = r.Below(6); n > 0; --n) v.Add(MakeObjectId(r.Next() | 1u));
}
inline void MakeSample(EOOBJECTIDSET& v, SampleRng& r)
{
    v.RemoveAll();
    for (int n = r.Below(6); n > 0; --n) v.Add(MakeObjectId(r.Next() | 1u));
}
inline void MakeSample(EODESTROYRESULT& v, SampleRng& r)
{
    v.m_length = r.Below(6);
    for (int i = 0; i < v.m_length; ++i) v.m_results[i] = static_cast<BYTE>(r.Below(2));
}
// Records are made by the replicated classes' factories; the sample is the empty
// record, which travels as the class id 0.
inline void MakeSample(CEOClientObjectDataPtr& v, SampleRng&) { v.Reset(); }
inline void MakeSample(LOGONRECORD& v, SampleRng& r)
{
    MakeSampleText(v.userId, 31, r);
    MakeSampleText(v.password, 31, r);
    MakeSample(v.entered, r);
    MakeSample(v.secondFlag, r);
    MakeSampleText(v.storedPlaceCode, 31, r);
    MakeSample(v.storedZone, r);
    MakeSample(v.storedPosition, r);
    MakeSample(v.storedAzimuth, r);
    MakeSample(v.accountMode, r);
    MakeSample(v.userLevel, r);
}
// Records and vectors nest: a CFriendGroup holds a vector of CFriendEntry, itself a record, so the
// two templates call each other.
template <typename T>
void MakeSample(std::vector<T>& v, SampleRng& r);
template <WireRecord R>
void MakeSample(R& v, SampleRng& r)
{
    // WireFields returns references, so the samples land in v itself. The comma fold runs left to
    // right, so reordering a record's WireFields changes which draw each field gets for a given
    // seed.
    std::apply([&](auto&... f) { (MakeSample(f, r), ...); }, v.WireFields());
}
template <typename T>
void MakeSample(std::vector<T>& v, SampleRng& r)
{
    v.assign(static_cast<size_t>(r.Below(4)), T{});
    for (T& e : v) MakeSample(e, r);
}
template <typename... T>
void MakeSample(std::tuple<T...>& t, SampleRng& r)
{
    std::apply([&](auto&... v) { (MakeSample(v, r), ...); }, t);
}

// ---- equality as the wire sees it --------------------------------------------------

template <typename T>
bool WireEqual(const T& a, const T& b);

inline bool WireEqualOf(const BYTEARRAY& a, const BYTEARRAY& b)
{
    // Lengths are compared first, so memcmp runs only over a count both sides share; bytes past it
    // are ignored.
    return a.length == b.length && std::memcmp(a.data, b.data, static_cast<size_t>(a.length)) == 0;
}
inline bool WireEqualOf(const EODESTROYRESULT& a, const EODESTROYRESULT& b)
{
    return a.m_length == b.m_length && std::memcmp(a.m_results, b.m_results, static_cast<size_t>(a.m_length)) == 0;
}
inline bool WireEqualOf(const CEOClientObjectDataPtr& a, const CEOClientObjectDataPtr& b)
{
    // A null pointer equals only another null, which also keeps the next line from dereferencing
    // one.
    if (!a || !b) return !a && !b;
    return a->GetClassDescriptor() == b->GetClassDescriptor() && a->m_id == b->m_id && a->m_subject == b->m_subject;
}
inline bool WireEqualOf(const COleDateTime& a, const COleDateTime& b) { return double(a) == double(b); }
template <typename T>
bool WireEqualOf(const std::vector<T>& a, const std::vector<T>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!WireEqual(a[i], b[i])) return false;
    return true;
}
template <typename... T>
bool WireEqualOf(const std::tuple<T...>& a, const std::tuple<T...>& b)
{
    // The fold stops at the first unequal pair and is true for an empty tuple, as a call without
    // arguments has.
    return [&]<size_t... I>(std::index_sequence<I...>) { return (WireEqual(std::get<I>(a), std::get<I>(b)) && ...); }
    (std::index_sequence_for<T...>{});
}
template <WireRecord R>
bool WireEqualOf(const R& a, const R& b)
{
    // The tuples hold references into a and b, so nothing is copied, and a record needs no
    // operator== of its own.
    const auto fa = a.WireFields();
    const auto fb = b.WireFields();
    return [&]<size_t... I>(std::index_sequence<I...>) { return (WireEqual(std::get<I>(fa), std::get<I>(fb)) && ...); }
    (std::make_index_sequence<std::tuple_size_v<decltype(fa)>>{});
}
// The fallback for types without a closer overload, such as numbers and CString; the type must
// have operator==.
template <typename T>
bool WireEqualOf(const T& a, const T& b)
{
    return a == b;
}

// Defined after every WireEqualOf overload on purpose: for types outside this namespace, argument
// lookup does not search here, so an overload added below this point would be missed and the call
// would fall back to ==.
template <typename T>
bool WireEqual(const T& a, const T& b)
{
    return WireEqualOf(a, b);
}

} // namespace rhmrpc
