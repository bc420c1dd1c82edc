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
};

std::vector<ShopGood> ShopGoodsIn(GameState& state, const std::string& place);

} // namespace gameserver
