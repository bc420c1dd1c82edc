// Trades between two logged-on users as the stand-in answers them from its game state:
// the request and its answer, offers of items and gold, confirmations and cancelling.
// Each dealer is told by the server's trade calls (20079 to 20087) and sees the trade
// by replication (the deal session and the partner's offered items); a trade carried
// out brings both inventories in line.
#pragma once

#include "gameserver/InventoryCalls.h"

namespace gameserver {

// 10161: asks the target (20079); a target that is not logged on answers 6 at once.
void AnswerRequestTrade(const InventoryCaller& c, SSMACHINEID target);
// 10163: the target's answer reaches the requester (20081: 1 -> 0 and the trade opens,
// 0 -> 1, 2 -> 2).
void AnswerTradeResponse(const InventoryCaller& c, SSMACHINEID requester, int answer);
// 10165: the partner hears of it (20083); the second confirmation carries the trade
// out and tells both (20087).
void AnswerCommitTrade(const InventoryCaller& c);
// 10167: a waiting request is withdrawn (20081 code 5 to the target), an open trade
// cancelled (20085 code 3 to the partner).
void AnswerCancelTrade(const InventoryCaller& c);
// 10157 and 10159: the caller's offer (the purse's object offers gold).
int AnswerAddToDeal(const InventoryCaller& c, const EOOBJECTID& item, LONG count);
void AnswerRemoveFromDeal(const InventoryCaller& c, const EOOBJECTID& item);
// A dealer's connection ended: the partner's trade is cancelled as if it had.
void DealerLeft(GameServer& server, const std::string& user);

} // namespace gameserver
