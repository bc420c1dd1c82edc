// Packet contents as bytes, for comparing them with bytes written out by hand,
// packets loaded from such bytes, and the packets' type-check switch kept to a test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radedoziraze/SSPacket.h"

using Bytes = std::vector<BYTE>;

inline Bytes PacketBytes(const CSSPacket& p) { return Bytes(p.GetBuffer(), p.GetBuffer() + p.GetSize()); }

inline CSSPacket LoadPacket(const Bytes& bytes)
{
    CSSPacket p(CSSPacket::modeLoad);
    p.Assign(bytes.data(), static_cast<int>(bytes.size()));
    return p;
}

// Restores the type-check switch when a test ends, whatever it set.
struct CheckTypeGuard {
    explicit CheckTypeGuard(bool on) { CSSPacket::SetCheckType(on); }
    ~CheckTypeGuard() { CSSPacket::SetCheckType(false); }
};
