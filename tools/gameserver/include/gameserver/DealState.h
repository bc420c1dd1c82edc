// The items a user offers in a trade: put into the deal session from the user's own
// items (with how many of a stack), taken out again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameState.h"

namespace gameserver {

struct DealOffer {
    std::int64_t item = 0;
    std::int64_t count = 0;
};

// Offers count of the account's item (again: the count changes). False for an item
// the account does not hold, or a count outside 1..the item's count.
bool OfferInDeal(GameState& state, const std::string& account, std::int64_t item, std::int64_t count);
// Takes the item out of the account's offer; false when it was not offered.
bool WithdrawFromDeal(GameState& state, const std::string& account, std::int64_t item);
std::vector<DealOffer> DealOffersOf(GameState& state, const std::string& account);

} // namespace gameserver
