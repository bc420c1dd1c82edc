/*
 * Leads a trade between two accounts from the request to the exchange. AskTrade writes a row that
 * is not yet open, OpenTrade opens it and clears old offers, and both sides then offer and
 * confirm. ConfirmTrade tells when the other side has confirmed too; CarryOutTrade looks only at
 * whether the trade is open, so its caller has to wait for that answer. Offered items and gold
 * stay with their owner until CarryOutTrade moves them, and DropTrade ends a trade at any stage
 * before that.
 */
#include "TradeState.h"

#include <vector>

#include "CoreState.h"
#include "DealState.h"
#include "PlayerState.h"

namespace gameserver {

namespace {

// The keys keep an account from being requester twice or target twice, but not from being
// requester in one row and target in another; AskTrade's lookups see to that. An account that
// offers no gold has no trade_money row, as the amount must be above 0.
const SchemaStep kTradeSteps[] = {
    {"trades and gold offers",
     "CREATE TABLE trades(requester TEXT PRIMARY KEY REFERENCES accounts(id),"
     "  target TEXT NOT NULL UNIQUE REFERENCES accounts(id), open INTEGER NOT NULL DEFAULT 0,"
     "  requester_confirmed INTEGER NOT NULL DEFAULT 0, target_confirmed INTEGER NOT NULL DEFAULT 0,"
     "  CHECK(requester <> target));"
     "CREATE TABLE trade_money(account TEXT PRIMARY KEY REFERENCES accounts(id), amount INTEGER NOT NULL CHECK(amount > 0));",
     nullptr},
};

// Finds the trade from either side. One row is enough to read, because AskTrade adds none for an
// account that already stands in a trade.
std::optional<TradeRecord> Find(GameState& state, const std::string& account)
{
    Statement s = state.Prepare(
        "SELECT requester, target, open, requester_confirmed, target_confirmed FROM trades WHERE requester = ?1 OR target = ?1");
    if (!s.With(account).Step()) return std::nullopt;
    return TradeRecord{s.Text(0), s.Text(1), s.Int(2) != 0, s.Int(3) != 0, s.Int(4) != 0};
}

// Clears one account's side only, so callers that end or open a trade call it for both. Gold is
// merely noted in trade_money, so nothing has to be paid back.
void DropOffers(GameState& state, const std::string& account)
{
    state.Prepare("DELETE FROM deal_offers WHERE account = ?").With(account).Run();
    state.Prepare("DELETE FROM trade_money WHERE account = ?").With(account).Run();
}

// A trade open when the server stopped (a crash included) has no one left in it: it
// is called off at the start, both sides' offers dropped, so each keeps what it
// offered and the pair can ask again.
void CancelTradesAtStart(GameState& state, const Options&)
{
    // The accounts are read out first and the statement ends with its block, so no deletes run
    // while trades is still being read.
    std::vector<std::string> sides;
    {
        Statement s = state.Prepare("SELECT requester, target FROM trades");
        while (s.Step()) {
            sides.push_back(s.Text(0));
            sides.push_back(s.Text(1));
        }
    }
    for (const std::string& account : sides) DropOffers(state, account);
    state.Execute("DELETE FROM trades");
}

} // namespace

const StatePart& TradesStatePart()
{
    static const StatePart part{"Trades", kTradeSteps, CancelTradesAtStart};
    return part;
}

// A requester's own unanswered request gives way to the new one: after asking B, A may ask C. Only
// requests the account made are dropped, so B, while asked by A, can ask nobody until that trade
// is gone. A target that stands in any trade, open or not, is refused.
bool AskTrade(GameState& state, const std::string& requester, const std::string& target)
{
    return state.Transaction([&] {
        if (requester == target) return false;
        state.Prepare("DELETE FROM trades WHERE requester = ? AND open = 0").With(requester).Run();
        if (Find(state, requester) || Find(state, target)) return false;
        state.Prepare("INSERT INTO trades(requester, target) VALUES(?, ?)").With(requester, target).Run();
        return true;
    });
}

std::optional<TradeRecord> TradeOf(GameState& state, const std::string& account)
{
    return state.Read([&] { return Find(state, account); });
}

// The two names must stand in the roles of the request; swapped, no row matches. Asking for open =
// 0 lets this succeed once per trade, so a repeated call returns false and does not wipe offers
// made since.
bool OpenTrade(GameState& state, const std::string& requester, const std::string& target)
{
    return state.Transaction([&] {
        state.Prepare("UPDATE trades SET open = 1 WHERE requester = ? AND target = ? AND open = 0")
            .With(requester, target)
            .Run();
        if (state.Changes() != 1) return false;
        DropOffers(state, requester);
        DropOffers(state, target);
        return true;
    });
}

// Either side may call it, and both sides' offers go. Without a trade it does nothing.
void DropTrade(GameState& state, const std::string& account)
{
    state.Transaction([&] {
        const std::optional<TradeRecord> t = Find(state, account);
        if (!t) return;
        DropOffers(state, t->requester);
        DropOffers(state, t->target);
        state.Prepare("DELETE FROM trades WHERE requester = ?").With(t->requester).Run();
    });
}

// Only an item with slot -1 that is not worn and not bound may be offered. A template without a
// row in item_prices counts as not bound, which is why the join is a LEFT JOIN.
int OfferTradeItem(GameState& state, const std::string& account, std::int64_t item, std::int64_t count)
{
    return state.Transaction([&] {
        Statement s =
            state.Prepare("SELECT i.slot <> -1 OR i.worn <> 0, COALESCE(p.bound, 0) FROM items i "
                          "LEFT JOIN item_prices p ON p.template = i.template WHERE i.id = ? AND i.owner = ?");
        if (!s.With(item, account).Step() || s.Int(0) != 0 || s.Int(1) != 0) return kOfferRefused;
        return OfferInDeal(state, account, item, count) ? kOfferAccepted : kOfferRefused;
    });
}

int OfferTradeMoney(GameState& state, const std::string& account, std::int64_t amount)
{
    return state.Transaction([&] {
        const std::optional<TradeRecord> t = Find(state, account);
        if (!t || !t->open || amount <= 0 || amount > MoneyOf(state, account)) return kOfferRefused;
        // A new amount takes the place of the earlier one: 100 and then 50 leaves an offer of 50.
        state.Prepare("INSERT OR REPLACE INTO trade_money(account, amount) VALUES(?, ?)").With(account, amount).Run();
        return kOfferAccepted;
    });
}

std::int64_t OfferedMoneyOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT amount FROM trade_money WHERE account = ?");
        return s.With(account).Step() ? s.Int(0) : std::int64_t{0};
    });
}

// Sets the caller's flag and returns the other side's. The first side to confirm gets false and
// the second true; false also stands for no trade or one not yet open.
bool ConfirmTrade(GameState& state, const std::string& account)
{
    return state.Transaction([&] {
        const std::optional<TradeRecord> t = Find(state, account);
        if (!t || !t->open) return false;
        // A column name cannot be bound as a parameter, so it is picked from two fixed words.
        const char* column = account == t->requester ? "requester_confirmed" : "target_confirmed";
        state.Prepare(std::string("UPDATE trades SET ") + column + " = 1 WHERE requester = ?").With(t->requester).Run();
        return (account == t->requester ? t->targetConfirmed : t->requesterConfirmed);
    });
}

// Either side may call it. The item limit is checked for both before anything moves, so
// kTradeTooManyItems leaves the trade open and the offers as they were.
int CarryOutTrade(GameState& state, const std::string& account)
{
    return state.Transaction([&] {
        const std::optional<TradeRecord> t = Find(state, account);
        if (!t || !t->open) return kTradeDealerLeft;
        const std::vector<DealOffer> mine = DealOffersOf(state, t->requester);
        const std::vector<DealOffer> theirs = DealOffersOf(state, t->target);
        const auto held = [&](const std::string& who) {
            return static_cast<std::int64_t>(CarriedItemsOf(state, who).size());
        };
        // Counts the list entries a side loses. Offering 5 of a stack of 5 counts as one, 3 of 5
        // as none, because the rest stays behind as an entry.
        const auto gives = [](const std::vector<DealOffer>& offers, GameState& s, const std::string& who) {
            // A whole stack leaves the list; part of one leaves it as long.
            std::int64_t n = 0;
            for (const DealOffer& o : offers) {
                Statement c = s.Prepare("SELECT count FROM items WHERE id = ? AND owner = ?");
                if (c.With(o.item, who).Step() && c.Int(0) == o.count) ++n;
            }
            return n;
        };
        // Each incoming offer counts as one entry: a requester who carries 10, gives one whole
        // stack and part of another and gets 3 ends with 10 - 1 + 3 = 12.
        const std::int64_t requesterAfter =
            held(t->requester) - gives(mine, state, t->requester) + static_cast<std::int64_t>(theirs.size());
        const std::int64_t targetAfter =
            held(t->target) - gives(theirs, state, t->target) + static_cast<std::int64_t>(mine.size());
        if (requesterAfter > kTradeItemLimit || targetAfter > kTradeItemLimit) return kTradeTooManyItems;
        for (const DealOffer& o : mine) MoveItem(state, o.item, t->target, o.count);
        for (const DealOffer& o : theirs) MoveItem(state, o.item, t->requester, o.count);
        // Both amounts are read before DropOffers deletes them below; 0 means no offer, and then
        // no money is moved.
        const std::int64_t gold1 = OfferedMoneyOf(state, t->requester), gold2 = OfferedMoneyOf(state, t->target);
        if (gold1 > 0) MoveMoney(state, t->requester, t->target, gold1);
        if (gold2 > 0) MoveMoney(state, t->target, t->requester, gold2);
        DropOffers(state, t->requester);
        DropOffers(state, t->target);
        state.Prepare("DELETE FROM trades WHERE requester = ?").With(t->requester).Run();
        return kTradeDone;
    });
}

} // namespace gameserver
