// Storage furniture as the stand-in answers it from its game state: opening and
// closing the owner's wardrobes and chests, items put in (up to the capacity), taken
// back and sold from them. Every change is seen by the place through the furniture's
// replicated contents and by the owner's inventory.
#pragma once

#include <cstdint>

#include "gameserver/InventoryCalls.h"

namespace gameserver {

// 10197: 0 for the caller's own furniture in its place, 3 for another's, 1 for none.
DWORD AnswerOpenContainer(const InventoryCaller& c, const EOOBJECTID& container);
// 10203 with a furniture as the container: 0 stored, 1 refused (full or not the
// caller's).
DWORD AnswerStoreItem(const InventoryCaller& c, std::int64_t item, const EOOBJECTID& container);
// 10207 for a stored item: it leaves its furniture for the inventory. False when the
// item lies in no furniture (the caller answers as for any item).
bool AnswerTakeOutOfStorage(const InventoryCaller& c, std::int64_t item);
// After a stored item went otherwise (sold): the furniture's contents again.
void RefreshStorage(const InventoryCaller& c, std::int64_t furniture);
// 10171 for an item in the inventory or in a storage furniture.
int AnswerSellHeldOrStored(const InventoryCaller& c, const EOOBJECTID& item);

} // namespace gameserver
