// The small rules of the social dialogs' texts and bars, apart from the widgets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

// The level's title and its star count (0 to 3); rank 1 and ranks 2 to 20 name staff.
int GetLevelTitle(int level, int rank, std::string& title);
// The newly-wed houses split at every "/", the piece after the last one included.
std::vector<std::string> SplitHouses(const std::string& houses);
// A flower count: "MAX" from 100000, "Error" below 0, else the number.
std::string FlowerCountText(LONG value);
// Bar lengths in icons: value x span / (icon width x largest value), so that the
// largest value fills the span's pixels; none when the largest value is not above 0,
// and none for an icon without width.
std::array<int, 4> FlowerBarLengths(const std::array<LONG, 4>& values, const std::array<int, 4>& iconWidths, int span);
// The role text as typed: at most 24 bytes (a two-byte character that does not fit
// goes whole), and nothing from the last line feed on.
std::string TrimRole(const std::string& text);
// The staff role's language string for a rank (1 to 5), or 0 for another rank.
int StaffRoleString(int rank);
// The jail's durations: days and hours of the combo items, and how many day items a
// staff rank offers.
inline constexpr std::array<int, 6> kJailDays = {0, 1, 3, 5, 7, 10};
inline constexpr std::array<int, 6> kJailHours = {0, 1, 2, 4, 8, 16};
int JailDayItems(int rank);
// The hours of a jail by the combo items; -1 when the items do not make a jail.
int JailHours(int dayItem, int hourItem);
