// The merchants' goods and sales as the stand-in answers them from its game state: the
// list of the goods, and a good, a set or flowers, of the shop of the place the caller
// is in, paid from its purse. The store changes in one transaction; the buyer's client
// then sees the new items, the purse and the flower counts by replication.
#pragma once

#include <vector>

#include "gameserver/InventoryCalls.h"
#include "rpc/Records.h"

namespace gameserver {

// 10185: 2 with the goods of the shop of the caller's place, 0 without any.
void AnswerGetShopInfo(const InventoryCaller& c, DWORD& result, std::vector<CItemPriceRec>& items);
// 10173: the new item's object id and the answer (1 bought, 2, 19, 21, 35).
void AnswerBuyItem(const InventoryCaller& c, DWORD templateId, int count, EOOBJECTID& item, int& result);
// 10175: every piece of the set.
int AnswerBuySet(const InventoryCaller& c, DWORD setId);
// 10177: 0 bought (the flower counts grow), 3 without the gold, 35 refused.
DWORD AnswerBuyFlower(const InventoryCaller& c, LONG flower, int count);

} // namespace gameserver
