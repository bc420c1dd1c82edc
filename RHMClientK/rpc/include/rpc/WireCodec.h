// One codec per wire type of the game's calls. Wire<T>::Write / Read move one value;
// Wire<T>::kMinBytes is the least number of bytes the value can take on the wire,
// which bounds list counts before anything is allocated.
//
// Wire names of the call tables map to fixed-width types: `long` -> LONG and
// `ulong` -> DWORD (both 32-bit on the wire), `uint` -> UINT, `ushort` -> WORD.
#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "rpc/FLString.h"
#include "rpc/RpcTypes.h"

template <typename T>
struct Wire;

// A record lists its fields in wire order through WireFields(); its codec, its
// equality and its least size all come from that one list.
template <typename R>
concept WireRecord = requires(R& r, const R& c)
{
    r.WireFields();
    c.WireFields();
};

namespace rhmrpc {

template <typename Tuple>
struct TupleMinBytes;
template <typename... T>
struct TupleMinBytes<std::tuple<T...>> {
    static constexpr int value = (0 + ... + Wire<std::remove_cvref_t<T>>::kMinBytes);
};

// Plain values that the packet's own operators move.
template <typename T>
struct PacketOperatorWire {
    static void Write(CSSPacket& p, const T& v) { p << v; }
    static void Read(CSSPacket& p, T& v) { p >> v; }
};

// How many bytes the packet still holds to read.
inline std::int64_t RemainingBytes(const CSSPacket& p) { return static_cast<std::int64_t>(p.GetSize()) - p.GetPoint(); }

// Refuses a list count that is negative, above the list's own limit, or larger than
// the remaining bytes can hold, before any element is made.
void CheckListCount(const CSSPacket& p, int count, int minElementBytes, int limit);

} // namespace rhmrpc

#define RHM_SCALAR_WIRE(T, BYTES)                                                                                      \
    template <>                                                                                                        \
    struct Wire<T> : rhmrpc::PacketOperatorWire<T> {                                                                   \
        static constexpr int kMinBytes = BYTES;                                                                        \
    };
RHM_SCALAR_WIRE(bool, 1)
RHM_SCALAR_WIRE(char, 1)
RHM_SCALAR_WIRE(BYTE, 1)
RHM_SCALAR_WIRE(short, 2)
RHM_SCALAR_WIRE(WORD, 2)
RHM_SCALAR_WIRE(int, 4)
RHM_SCALAR_WIRE(DWORD, 4)
RHM_SCALAR_WIRE(float, 4)
RHM_SCALAR_WIRE(double, 8)
RHM_SCALAR_WIRE(CString, 2)
RHM_SCALAR_WIRE(SSMACHINEID, 4)
RHM_SCALAR_WIRE(COleDateTime, 8)
RHM_SCALAR_WIRE(BYTEARRAY, 4)
RHM_SCALAR_WIRE(C3DVector, 12)
RHM_SCALAR_WIRE(_GUID, 16)
RHM_SCALAR_WIRE(EOOBJECTID, 4)
RHM_SCALAR_WIRE(EOOBJECTIDS, 4)
RHM_SCALAR_WIRE(EOOBJECTIDSET, 4)
RHM_SCALAR_WIRE(EODESTROYRESULT, 4)
RHM_SCALAR_WIRE(CEOClientObjectDataPtr, 2)
#undef RHM_SCALAR_WIRE

template <int N>
struct Wire<CFLString<N>> : rhmrpc::PacketOperatorWire<CFLString<N>> {
    static constexpr int kMinBytes = 2;
};

// `vector<T>`: an int count, then the elements. Reading resizes the list to the
// count (new elements default-made, surplus ones dropped) and reads each element in
// place, so a field that reads as "unchanged" keeps what that element held.
template <typename T>
struct Wire<std::vector<T>> {
    static constexpr int kMinBytes = 4;
    // A count beyond this is refused whatever the packet holds: no game list comes
    // near it, and a packet holds at most 65536 bytes anyway.
    static constexpr int kMaxCount = 65536;

    static void Write(CSSPacket& p, const std::vector<T>& v)
    {
        p << static_cast<int>(v.size());
        for (const T& e : v) Wire<T>::Write(p, e);
    }
    static void Read(CSSPacket& p, std::vector<T>& v)
    {
        int count = 0;
        p >> count;
        rhmrpc::CheckListCount(p, count, Wire<T>::kMinBytes, kMaxCount);
        v.resize(static_cast<size_t>(count));
        for (T& e : v) Wire<T>::Read(p, e);
    }
};

template <WireRecord R>
struct Wire<R> {
    static constexpr int kMinBytes =
        rhmrpc::TupleMinBytes<std::remove_cvref_t<decltype(std::declval<R&>().WireFields())>>::value;
    static void Write(CSSPacket& p, const R& r)
    {
        std::apply([&](const auto&... f) { (Wire<std::remove_cvref_t<decltype(f)>>::Write(p, f), ...); },
                   r.WireFields());
    }
    static void Read(CSSPacket& p, R& r)
    {
        std::apply([&](auto&... f) { (Wire<std::remove_cvref_t<decltype(f)>>::Read(p, f), ...); }, r.WireFields());
    }
};

template <typename T>
inline void WireWrite(CSSPacket& p, const T& v)
{
    Wire<T>::Write(p, v);
}
template <typename T>
inline void WireRead(CSSPacket& p, T& v)
{
    Wire<T>::Read(p, v);
}

// Records compare field by field in wire order.
template <WireRecord R>
bool operator==(const R& a, const R& b)
{
    return a.WireFields() == b.WireFields();
}
