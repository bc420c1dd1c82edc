// Trades between two logged-on accounts: a request that waits for its answer, the open
// trade with each side's confirmation and gold offer (the offered items are the deal
// offers), and carrying a trade out: both sides' offers change owners in one
// transaction, or nothing moves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "GameState.h"

namespace gameserver {

struct TradeRecord {
    std::string requester, target;
    bool open = false;
    bool requesterConfirmed = false, targetConfirmed = false;
    // The account on the other side from `account`.
    const std::string& PartnerOf(const std::string& account) const { return account == requester ? target : requester; }
};

// Results of carrying a trade out (the codes its result call carries).
inline constexpr int kTradeDone = 1;
inline constexpr int kTradeDealerLeft = 2;
inline constexpr int kTradeTooManyItems = 16;
// The most items an account may hold after a trade.
inline constexpr std::int64_t kTradeItemLimit = 100;
// The answer an accepted offer gets.
inline constexpr int kOfferAccepted = 32;
inline constexpr int kOfferRefused = 1;

// The requester asks the target; false (nothing stored) when either is already in a
// trade or asked. A request of the requester's that was still waiting is replaced.
bool AskTrade(GameState& state, const std::string& requester, const std::string& target);
// The trade (asked or open) the account is in; none when it is in none.
std::optional<TradeRecord> TradeOf(GameState& state, const std::string& account);
// The target accepts the requester's waiting request; false when there is none.
bool OpenTrade(GameState& state, const std::string& requester, const std::string& target);
// The account's trade goes, with both sides' offers.
void DropTrade(GameState& state, const std::string& account);
// An item of the account into its offer: its own, not worn, not bound and the
// count within what it holds (kOfferAccepted), else kOfferRefused.
int OfferTradeItem(GameState& state, const std::string& account, std::int64_t item, std::int64_t count);
// Gold into the account's offer (replacing the last amount): within its balance and
// positive, and only in an open trade.
int OfferTradeMoney(GameState& state, const std::string& account, std::int64_t amount);
std::int64_t OfferedMoneyOf(GameState& state, const std::string& account);
// Marks the account's confirmation; true when both sides have now confirmed.
bool ConfirmTrade(GameState& state, const std::string& account);
// Both sides' offers change owners (kTradeDone), or nothing does and the trade stays
// (kTradeTooManyItems when a side would pass the item limit). The trade goes on
// success.
int CarryOutTrade(GameState& state, const std::string& account);

} // namespace gameserver
