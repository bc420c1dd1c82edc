// Fishing in the game state: what casting a rod answers in each place (from the
// configuration's fishing lines), and the fish users keep, each an item of their
// inventory with its length, its random ratio and its durability.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "GameState.h"

namespace gameserver {

struct FishingAnswer {
    DWORD result = 8; // land unless the place has a fishing line
    SHORT sizeClass = 0, fish = 0;
    float length = 0;
    SHORT strength = 0, castTime = 0, biteTime = 0, kind = 0, extra = 0;
};

struct CaughtFish {
    std::int64_t item = 0;
    DWORD type = 0; // 0x2B0000 | fish
    float length = 0;
    LONG ratio = 0;
    float durability = 0;
};

inline constexpr DWORD kFishItemKind = 0x2B0000;
// A kept fish lives three days (durability in tenths of an hour: 144 a day).
inline constexpr float kCaughtFishDurability = 3 * 144.0f;

FishingAnswer FishingAnswerIn(GameState& state, const std::string& place);
// Adds the fish to the account's items ("Fish", type 0x2B0000 | fish); its row id.
std::int64_t KeepCaughtFish(GameState& state, const std::string& account, LONG fish, float length, LONG ratio);
std::optional<CaughtFish> CaughtFishOf(GameState& state, std::int64_t item);

} // namespace gameserver
