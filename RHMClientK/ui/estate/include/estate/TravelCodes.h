// Numbers read from the travel map's names and codes. Codes come from the portal
// list, so they are read defensively: digits only, 64-bit, never overflowing.
#pragma once

#include <cstdint>
#include <string_view>

// The number after a page name's first letter ("z3" -> 3, "t12" -> 12); 0 when no
// digits follow; a number too large for an int is cut to the largest int.
int PageNumber(std::string_view page);
// A place code read as a decimal number from its leading digits (0 when it has none),
// in 64 bits: a 19-digit code and longer ones saturate instead of overflowing.
int64_t PlaceCodeNumber(std::string_view code);
// The character that stands for a zone in place codes and in the crowding question:
// the zone plus one as a digit ("1" for zone 0).
char ZoneDigit(int zone);
