// The inventory's part of the game state: what the server knows of item templates
// (price, life, whether they sell, bound items, what eating answers, union recipes),
// each item's durability, and the inventory actions as one transaction each: selling,
// giving, tonics, food, union and repair.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GameState.h"
#include "gameserver/GameServer.h"

namespace gameserver {

// The inventory holds at most this many items.
inline constexpr int kInventoryCapacity = 100;
// Durability counts tenths of an hour: 144 a day.
inline constexpr double kDurabilityPerDay = 144.0;

std::optional<PriceSeed> PriceOf(GameState& state, DWORD templateId);
// An item's durability: its own, else its template's full life, else -1 (none).
double DurabilityOf(GameState& state, std::int64_t item);
void SetDurability(GameState& state, std::int64_t item, double durability);
LONG LevelOf(GameState& state, const std::string& account);
// The account's purse grows by the amount (shrinks for a negative one, never below 0).
void ChangeMoney(GameState& state, const std::string& account, std::int64_t amount);

// The answers of the calls, as the client reads them.
enum : int {
    kSold = 1,
    kUnsellable = 4,
    kWornItem = 18,
    kGiven = 1,
    kTargetFull = 2,
    kTonicUsed = 1,
    kUnionDone = 1,
    kUnionBound = 18,
    kNoRecipe = 20,
    kUnionOther = 36,
    kRepaired = 1,
    kTooLittleGold = 19,
    kRepairOther = 36,
    kRefused = 0,
};

// What an item sold back brings: a third of the template's price, less in step with the
// life it has left (durability in tenths of an hour, negative for none), counted as the
// seller's inventory counts the price it asks with.
std::int64_t ResaleValue(const PriceSeed& price, double durability);
// Sells the account's item for its resale value.
int SellItem(GameState& state, const std::string& account, std::int64_t item);
// The item goes to the other account (taken off when worn).
int GiveItem(GameState& state, const std::string& from, const std::string& to, std::int64_t item);
int GiveMoney(GameState& state, const std::string& from, const std::string& to, std::int64_t amount);
int UseTonic(GameState& state, const std::string& account, std::int64_t item);
// The template's food answer; 0 eats the item.
DWORD UseFood(GameState& state, const std::string& account, std::int64_t item);
// result, and the new item's template on success.
struct UnionAnswer {
    int result = kUnionOther;
    DWORD newTemplate = 0;
};
UnionAnswer UnionItems(GameState& state, const std::string& account, const std::vector<std::int64_t>& items);
// What repairing the items costs: each P - P x d / L, cut to a whole number; -1 when an
// item cannot be repaired (no price, no life, no durability or already whole).
std::int64_t RepairCost(GameState& state, const std::string& account, const std::vector<std::int64_t>& items);
int RepairItems(GameState& state, const std::string& account, const std::vector<std::int64_t>& items);

} // namespace gameserver
