// Strict readers for the replication code. The packet's own typed reads fill what
// they can when fewer bytes remain than the value needs; the replication messages
// come from outside, so a value here is read only when all of its bytes are there,
// and a short message raises the packet's end-of-data exception instead.
#pragma once

#include "radedoziraze/EOObjectId.h"
#include "radedoziraze/KWSocket.h"
#include "radedoziraze/SSPacket.h"

namespace eo_read {

inline long long Remaining(const CSSPacket& p) { return static_cast<long long>(p.GetSize()) - p.GetPoint(); }

inline void Require(const CSSPacket& p, long long n)
{
    if (Remaining(p) < n) CKWSocket::ThrowException(CKWSocketException::eof);
}

// A typed value (with its marker when the type-check switch is on).
template <typename T>
T Typed(CSSPacket& p)
{
    Require(p, static_cast<long long>(sizeof(T)) + (CSSPacket::GetCheckType() ? 1 : 0));
    T v{};
    p >> v;
    return v;
}

inline EOOBJECTID Id(CSSPacket& p)
{
    Require(p, 4);
    DWORD v = 0;
    p.Read(&v, sizeof v);
    return MakeObjectId(v);
}

// A typed int count followed by count records of recordBytes each: refused when
// negative, above max, or larger than the bytes that remain.
inline int Count(CSSPacket& p, int max, int recordBytes, const char* what)
{
    const int n = Typed<int>(p);
    if (n < 0 || n > max) KWThrowException("%s: count %d out of range", what, n);
    Require(p, static_cast<long long>(n) * recordBytes);
    return n;
}

} // namespace eo_read
