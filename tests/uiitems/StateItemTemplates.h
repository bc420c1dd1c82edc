// Item template numbers the stand-in server's state tests give their players in
// configuration lines: one set, so that a coat is the same coat in every file.
#pragma once

#include "platform/Types.h"

namespace stateitems {

inline constexpr DWORD kCoat = 0x60005, kHat = 0x60006, kCape = 0x60007, kCrown = 0x6000A;
inline constexpr DWORD kRing = 0x30001, kMedal = 0x30002;
inline constexpr DWORD kTonic = 0x1D000E, kBread = 0x1D0010, kStale = 0x1D0011;
inline constexpr DWORD kCream = 0x540001;

} // namespace stateitems
