// Small helpers for comparing packet contents with bytes written out by hand.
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
