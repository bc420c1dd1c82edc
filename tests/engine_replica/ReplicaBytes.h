// Byte helpers for writing expected wire bytes by hand.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "PacketBytes.h"
#include "radedoziraze/SSPacket.h"

namespace replica_test {

// Concatenates pieces: Cat({Bytes{1}, Le32(7)}).
inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
    return out;
}

inline Bytes Le32(DWORD v)
{
    return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
}
inline Bytes Le16(WORD v) { return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)}; }

} // namespace replica_test

#include <cstring>

namespace replica_test {
inline Bytes F32(float f)
{
    DWORD v = 0;
    std::memcpy(&v, &f, 4);
    return Le32(v);
}
inline Bytes Text(const char* s)
{
    const size_t n = std::strlen(s);
    Bytes out = Le16(static_cast<WORD>(n));
    out.insert(out.end(), s, s + n);
    return out;
}
// The complete state of a CTestPawn without local members.
inline Bytes PawnState(int hp, const char* name, float px, float py, float pz, float vx = 0, float vy = 0, float vz = 0)
{
    return Cat({Le32(static_cast<DWORD>(hp)), Text(name), F32(px), F32(py), F32(pz), F32(vx), F32(vy), F32(vz)});
}
// A create (2) or move-in (6) message.
inline Bytes CreateMsg(BYTE opcode, DWORD subject, WORD classId, BYTE collection, DWORD id, const Bytes& state)
{
    return Cat({Bytes{opcode}, Le32(subject), Le16(classId), Bytes{collection}, Le32(id), state});
}
} // namespace replica_test
