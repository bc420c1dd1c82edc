/*
 * Records which items accounts have put up for a deal, one row per item. An offer only notes a
 * count: the item itself stays with its owner in items.
 */
#include "DealState.h"

namespace gameserver {

namespace {

const SchemaStep kDealSteps[] = {
    {"deal offers",
     "CREATE TABLE deal_offers(item INTEGER PRIMARY KEY REFERENCES items(id) ON DELETE CASCADE,"
     "  account TEXT NOT NULL REFERENCES accounts(id), count INTEGER NOT NULL CHECK(count > 0));",
     nullptr},
};

} // namespace

const StatePart& DealsStatePart()
{
    static const StatePart part{"Deals", kDealSteps, nullptr};
    return part;
}

bool OfferInDeal(GameState& state, const std::string& account, std::int64_t item, std::int64_t count)
{
    return state.Transaction([&] {
        // The count must lie between 1 and what the account holds: from a stack of 5, 5 passes,
        // while 0 and 6 are refused.
        Statement held = state.Prepare("SELECT count FROM items WHERE id = ? AND owner = ?");
        if (!held.With(item, account).Step() || count < 1 || count > held.Int(0)) return false;
        // The item is the primary key, so offering it again replaces the earlier count instead of
        // adding to it.
        state.Prepare("INSERT OR REPLACE INTO deal_offers(item, account, count) VALUES(?, ?, ?)")
            .With(item, account, count)
            .Run();
        return true;
    });
}

bool WithdrawFromDeal(GameState& state, const std::string& account, std::int64_t item)
{
    return state.Transaction([&] {
        state.Prepare("DELETE FROM deal_offers WHERE item = ? AND account = ?").With(item, account).Run();
        // False when this account had no offer for the item.
        return state.Changes() == 1;
    });
}

std::vector<DealOffer> DealOffersOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        std::vector<DealOffer> out;
        Statement s = state.Prepare("SELECT item, count FROM deal_offers WHERE account = ? ORDER BY item");
        s.With(account);
        while (s.Step()) out.push_back({s.Int(0), s.Int(1)});
        return out;
    });
}

} // namespace gameserver
