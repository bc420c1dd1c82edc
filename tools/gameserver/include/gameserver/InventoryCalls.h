// The inventory's calls as the stand-in answers them from its game state: the store
// changes in one transaction, then the owners' clients are brought in line through
// replication (the item gone, the gold, the level, a new or repaired item).
#pragma once

#include <string>

#include "radedoziraze/DRVector.h"
#include "radedoziraze/EOObjectId.h"
#include "radedoziraze/SSPacket.h"

namespace gameserver {

class GameServer;

// The connection that called and its logged-on account.
struct InventoryCaller {
    GameServer& server;
    SSMACHINEID id;
    std::string user;
};

int AnswerSellItem(const InventoryCaller& c, const EOOBJECTID& item);
// An item, or (for the purse) an amount of gold, to another logged-on account; both
// are told with the present notice (20089: kind 1 an item, 2 money).
int AnswerGiveItem(const InventoryCaller& c, SSMACHINEID target, const EOOBJECTID& item, LONG amount);
void AnswerGetPlayerLevel(const InventoryCaller& c, const std::string& user, DWORD& result, LONG& level);
int AnswerUseTonic(const InventoryCaller& c, const EOOBJECTID& item);
DWORD AnswerUseFood(const InventoryCaller& c, const EOOBJECTID& item);
int AnswerUnionItems(const InventoryCaller& c, const EOOBJECTIDSET& items, DWORD& newItem);
int AnswerRepairItems(const InventoryCaller& c, const EOOBJECTIDSET& items);

// Items put down, taken back and put into containers: only the caller's own, each
// answered kItemMoved or kItemMoveRefused.
inline constexpr DWORD kItemMoved = 0, kItemMoveRefused = 1;
// 10205: an item of the inventory laid down in the caller's place, or the caller's own
// furniture there moved (everyone there sees it move).
DWORD AnswerPlaceObject(const InventoryCaller& c, const std::string& place, const EOOBJECTID& item,
                        const C3DVector& position, float angle);
// 10207: an item laid down, or stored in a furniture, or a furniture of the caller's
// room, back into the inventory of the user named, who must be the caller.
DWORD AnswerMoveItemIntoInventory(const InventoryCaller& c, const EOOBJECTID& item, const std::string& user);
// 10203: an item of the inventory into a storage furniture or a container item.
DWORD AnswerMoveItemIntoContainer(const InventoryCaller& c, const EOOBJECTID& item, const EOOBJECTID& container);

} // namespace gameserver
