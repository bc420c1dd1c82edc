// Places in the main window's dialog table of the dialogs more than one of its
// files looks up.
#pragma once

namespace dialogplace {

constexpr int kInterior = 24;
constexpr int kBoard = 25;
constexpr int kEnter = 29;
constexpr int kTravel = 30;
constexpr int kProfile = 31;
constexpr int kEnvironment = 33;
constexpr int kPiano = 37;
constexpr int kOrgan = 38;
constexpr int kBeginnerTip = 43;

} // namespace dialogplace
