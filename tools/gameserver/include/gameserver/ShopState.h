// What the merchants of each place sell, in the order the configuration names it.
#pragma once

#include <string>
#include <vector>

#include "GameState.h"

namespace gameserver {

struct ShopGood {
    DWORD templateId = 0;
    std::string code;
    std::int64_t count = 1;
    std::int64_t price = 0;
    double durability = 0;
    // Not sold to an avatar below this level; the set the good belongs to (0: none);
    // the flower kind a flower good adds to (-1: no flower).
    std::int64_t level = 0;
    DWORD setId = 0;
    std::int64_t flower = -1;
};

std::vector<ShopGood> ShopGoodsIn(GameState& state, const std::string& place);

// The answers of the purchases, as the client reads them.
enum : int {
    kBought = 1,
    kShopNoRoom = 2,
    kShopTooLittleGold = 19,
    kShopLevel = 21,
    kShopRefused = 35,
    kFlowersBought = 0,
    kFlowersTooLittleGold = 3,
};

struct Purchase {
    int result = kShopRefused;
    std::int64_t item = 0; // the new item's row when bought
};
// One good the account's place sells goes into its inventory for the good's price:
// refused (35) when the place does not sell it, 2 with a full inventory, 21 below the
// good's level, 19 without the gold. One transaction.
Purchase BuyGood(GameState& state, const std::string& account, const std::string& place, DWORD templateId);
// Every piece of a set the place sells (the goods marked with the set) at once, for
// the sum of their prices; the same refusals, 2 when the pieces do not all fit.
int BuySet(GameState& state, const std::string& account, const std::string& place, DWORD setId);
// Flowers of a kind the place sells, count of them, add to the avatar's flower counts
// (kinds 0 to 3; other kinds are only paid for): 0 bought, 3 without the gold, 35 for
// a kind not sold here or a count outside 1..9999.
int BuyFlowers(GameState& state, const std::string& account, const std::string& place, std::int64_t flower,
               std::int64_t count);
// The item kind (replicated class) a template's class code makes.
std::string ItemKindOfTemplate(DWORD templateId);

} // namespace gameserver
