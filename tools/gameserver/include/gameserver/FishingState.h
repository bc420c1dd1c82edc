// Fishing in the game state: what casting a rod answers in each place (from the
// configuration's fishing lines), and the fish users keep, each an item of their
// inventory with its length, its random ratio and its durability.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GameState.h"

namespace gameserver {

struct FishingAnswer {
    DWORD result = 8; // land unless the place has a fishing line
    SHORT sizeClass = 0, fish = 0;
    float length = 0;
    SHORT strength = 0, castTime = 0, biteTime = 0, kind = 0, extra = 0;
    DWORD skillFlags = 0; // told to a player waiting for a bite there (20137); 0: nothing
};

struct CaughtFish {
    std::int64_t item = 0;
    DWORD type = 0; // 0x2B0000 | fish
    float length = 0;
    LONG ratio = 0;
    float durability = 0;
};

inline constexpr DWORD kFishItemKind = 0x2B0000;
inline constexpr DWORD kFishNoRoom = 13;
// A kept fish lives three days (durability in tenths of an hour: 144 a day).
inline constexpr float kCaughtFishDurability = 3 * 144.0f;

FishingAnswer FishingAnswerIn(GameState& state, const std::string& place);
// Whether a cast at the terrain cell (column, row) of the place falls into water: a
// place without water cells is water everywhere its fishing line holds; one with
// them only on them (elsewhere a cast answers land, 8).
bool IsWaterIn(GameState& state, const std::string& place, LONG column, LONG row);
// Adds the fish to the account's items ("Fish", type 0x2B0000 | fish); its row id.
std::int64_t KeepCaughtFish(GameState& state, const std::string& account, LONG fish, float length, LONG ratio);
std::optional<CaughtFish> CaughtFishOf(GameState& state, std::int64_t item);
// What a kept fish brings when sold from the bag, counted as the client's inventory
// asks it: the list price times the length in thousandths, cut to whole gold, then the
// fish's ratio in percent of that (a ratio of 0 keeps the whole, one above 100 or below
// 0 brings nothing). Its life does not lower it.
LONG CaughtFishValue(LONG price, float length, LONG ratio);

// Every fish caught, kept or sold, with its holder and date: the rankings read them.
struct CatchRecord {
    DWORD fish = 0; // the fish's item index
    float length = 0;
    LONG price = 0;
    std::string holder;
    double when = 0; // a date as the wire carries it (days since 30 December 1899)
    LONG count = 0;  // the holder's catches (the most-fishes ranking), else 1
};
enum class FishRankingKind { longest, dearest, mostFishes };

// The account's items other than its gold (the inventory's capacity counts them).
int HeldItemCount(GameState& state, const std::string& account);
// What the fish's price line makes of its length (CaughtFishValue), or a gold piece a
// centimetre without a line.
LONG FishPrice(GameState& state, LONG fish, float length);
void RecordCatch(GameState& state, const std::string& holder, LONG fish, float length, LONG price, double when);
// Sells a caught fish at the resale rate (1..100 percent, else the full price): the
// gold goes to the account and the catch is recorded; the gold earned.
LONG SellCatch(GameState& state, const std::string& account, LONG fish, float length, LONG rate, double when);
std::vector<CatchRecord> FishRanking(GameState& state, FishRankingKind kind, int limit);
void SetFishingModeOf(GameState& state, const std::string& account, bool on);
bool FishingModeOf(GameState& state, const std::string& account);

} // namespace gameserver
