// The core of the game state: accounts, places, server objects, items and money.
// Every change that moves items or money is one transaction: a server killed at any
// moment has either made the whole move or none of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameState.h"

namespace gameserver {

struct ItemRow {
    std::int64_t id = 0;
    std::string owner;
    std::string kind; // the item's class name: Clothing, Furniture, SkinCream ...
    std::int64_t templateId = 0;
    std::int64_t count = 0;
    std::int64_t existIn = 0;
    bool worn = false;
};

// The key that marks the n-th item the configuration gives an account.
std::string ItemSeedKey(const std::string& account, int n);

// The account's money; 0 for an account without any.
std::int64_t MoneyOf(GameState& state, const std::string& account);
// Moves money between two accounts; throws StateError (and moves nothing) when the
// payer has too little, an account is unknown or the amount is not positive.
void MoveMoney(GameState& state, const std::string& from, const std::string& to, std::int64_t amount);

std::vector<ItemRow> ItemsOf(GameState& state, const std::string& account);
std::vector<ItemRow> AllItems(GameState& state);
// Adds a new item to an account; its id.
std::int64_t AddItem(GameState& state, const ItemRow& item);
// Moves `count` of an item to another account: all of it keeps its id, part of it
// becomes a new item there. Throws StateError (and moves nothing) for an unknown
// item or account, a count outside 1..the item's count, or a worn item.
std::int64_t MoveItem(GameState& state, std::int64_t item, const std::string& to, std::int64_t count);

} // namespace gameserver
