/*
 * Answers the inventory calls of one connection: it turns object ids into rows, lets the state
 * functions decide, and maps the outcome to the result code the call returns. Where selling,
 * giving, using, combining or repairing succeeds, Places().SyncInventory follows for the players
 * whose things changed. Moves between room, inventory and container first split on whether the id
 * is furniture, which goes to Places() or the storage code, or a plain item row, which goes to the
 * state. A StateError caught here becomes a refusal.
 */
#include "gameserver/InventoryCalls.h"

#include "CallHelpers.h"

#include <cmath>
#include <vector>

#include "InventoryState.h"
#include "PlayerState.h"
#include "StateGuard.h"
#include "WorldState.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"
#include "gameserver/StorageCalls.h"
#include "rpc/ServerMirror.h"

namespace gameserver {

namespace {

constexpr DWORD kPresentNotice = 20089;
constexpr int kPresentItem = 1;
constexpr int kPresentMoney = 2;
constexpr DWORD kLevelKnown = 1;

std::vector<std::int64_t> RowsOf(const EOOBJECTIDSET& items)
{
    std::vector<std::int64_t> rows;
    for (EOOBJECTID id : items) rows.push_back(RowOf(id));
    return rows;
}

// The meaning of present depends on kind: an item's template id for kPresentItem, an amount of
// money for kPresentMoney.
ServerCall PresentNotice(const std::string& giver, DWORD present, int kind)
{
    CSSPacket args(CSSPacket::modeStore);
    CRHMRpcServerMirror::EncodeArgs::InformRecvPresentInfo(args, CString(giver), present, kind);
    return ServerCall{kPresentNotice, std::vector<BYTE>(args.GetBuffer(), args.GetBuffer() + args.GetSize())};
}

} // namespace

int AnswerSellItem(const InventoryCaller& c, const EOOBJECTID& item)
{
    const int result = Guard([&] { return SellItem(c.server.State(), c.user, RowOf(item)); }, int{kRefused});
    if (result == kSold) c.server.Places().SyncInventory(c.user);
    return result;
}

// One call gives either an item or money: an id with no item row means money, and amount is read
// only then.
int AnswerGiveItem(const InventoryCaller& c, SSMACHINEID target, const EOOBJECTID& item, LONG amount)
{
    const std::string to = c.server.UserOf(target);
    if (to.empty()) return kRefused;
    const std::int64_t row = RowOf(item);
    GameState& state = c.server.State();
    DWORD present = 0;
    int kind = kPresentItem;
    int result = kRefused;
    if (row < 0) {
        kind = kPresentMoney;
        present = static_cast<DWORD>(amount);
        result = Guard([&] { return GiveMoney(state, c.user, to, amount); }, int{kRefused});
    } else {
        const std::vector<CarriedItem> held = CarriedItemsOf(state, c.user);
        // The template must be looked up before GiveItem, because afterwards the item is no longer
        // among the giver's. If no row matches, present stays 0.
        for (const CarriedItem& i : held)
            if (i.id == row) present = static_cast<DWORD>(i.templateId);
        result = Guard([&] { return GiveItem(state, c.user, to, row); }, int{kRefused});
    }
    // Nothing is synced or announced unless the gift went through.
    if (result != kGiven) return result;
    c.server.Places().SyncInventory(c.user);
    c.server.Places().SyncInventory(to);
    // Giver and receiver get the same notice, both naming the giver.
    const ServerCall notice = PresentNotice(c.user, present, kind);
    c.server.SendTo(target, notice);
    c.server.SendTo(c.id, notice);
    return result;
}

void AnswerGetPlayerLevel(const InventoryCaller& c, const std::string& user, DWORD& result, LONG& level)
{
    // A failed lookup falls back to level 0, which the next line reports as a result of 0 rather
    // than kLevelKnown.
    level = Guard([&] { return LevelOf(c.server.State(), user); }, LONG{0});
    result = level > 0 ? kLevelKnown : 0;
}

int AnswerUseTonic(const InventoryCaller& c, const EOOBJECTID& item)
{
    const int result = Guard([&] { return UseTonic(c.server.State(), c.user, RowOf(item)); }, int{kRefused});
    if (result == kTonicUsed) c.server.Places().SyncInventory(c.user);
    return result;
}

DWORD AnswerUseFood(const InventoryCaller& c, const EOOBJECTID& item)
{
    // Success is 0 here, unlike the other answers, so the fallback has to be a non-zero value to
    // count as a failure and skip the sync.
    const DWORD result = Guard([&] { return UseFood(c.server.State(), c.user, RowOf(item)); }, DWORD{11});
    if (result == 0) c.server.Places().SyncInventory(c.user);
    return result;
}

int AnswerUnionItems(const InventoryCaller& c, const EOOBJECTIDSET& items, DWORD& newItem)
{
    const UnionAnswer a = Guard([&] { return UnionItems(c.server.State(), c.user, RowsOf(items)); }, UnionAnswer{});
    // Set whatever the outcome; with the fallback it is the default of UnionAnswer.
    newItem = a.newTemplate;
    if (a.result == kUnionDone) c.server.Places().SyncInventory(c.user);
    return a.result;
}

int AnswerRepairItems(const InventoryCaller& c, const EOOBJECTIDSET& items)
{
    const int result = Guard([&] { return RepairItems(c.server.State(), c.user, RowsOf(items)); }, int{kRepairOther});
    if (result == kRepaired) c.server.Places().SyncInventory(c.user);
    return result;
}

DWORD AnswerPlaceObject(const InventoryCaller& c, const std::string& place, const EOOBJECTID& item,
                        const C3DVector& position, float angle)
{
    if (c.user.empty()) return kItemMoveRefused;
    if (FurnitureRowOf(item) >= 0) {
        // Its owner's furniture in the room: moved, and seen moving by everyone there.
        try {
            // The coordinates and angle are tested before the move, so a NaN or an infinity never
            // reaches the furniture that others in the room see.
            if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z) &&
                std::isfinite(angle) && c.server.Places().MoveOwnFurniture(c.id, item, position, angle))
                return kItemMoved;
        } catch (const StateError&) {
        }
        return kItemMoveRefused;
    }
    const std::int64_t row = RowOf(item);
    // Neither furniture nor an item row, so there is nothing to place.
    if (row < 0) return kItemMoveRefused;
    try {
        if (PlaceItem(c.server.State(), c.user, Placement{row, place, position.x, position.y, position.z, angle}))
            return kItemMoved;
    } catch (const StateError&) {
    }
    return kItemMoveRefused;
}

DWORD AnswerMoveItemIntoInventory(const InventoryCaller& c, const EOOBJECTID& item, const std::string& user)
{
    // Nobody takes back another user's things.
    if (c.user.empty() || user != c.user) return kItemMoveRefused;
    // The furniture test comes first, because furniture is taken back through the room by
    // connection id and not through an item row.
    if (FurnitureRowOf(item) >= 0) {
        try {
            if (c.server.Places().TakeFurnitureIntoInventory(c.id, item)) return kItemMoved;
        } catch (const StateError&) {
        }
        return kItemMoveRefused;
    }
    const std::int64_t row = RowOf(item);
    if (row < 0) return kItemMoveRefused;
    // An item may lie in storage or be placed somewhere. Storage is tried first, and only if that
    // does not yield it is the placed item taken back.
    if (AnswerTakeOutOfStorage(c, row)) return kItemMoved;
    try {
        if (TakeItemBack(c.server.State(), c.user, row)) return kItemMoved;
    } catch (const StateError&) {
    }
    return kItemMoveRefused;
}

DWORD AnswerMoveItemIntoContainer(const InventoryCaller& c, const EOOBJECTID& item, const EOOBJECTID& container)
{
    const std::int64_t row = RowOf(item), into = RowOf(container);
    if (c.user.empty() || row < 0) return kItemMoveRefused;
    // Decided before into is tested, so a piece of furniture used as a container needs no item row
    // of its own. Any other container must have one.
    if (FurnitureRowOf(container) >= 0) return AnswerStoreItem(c, row, container);
    if (into < 0) return kItemMoveRefused;
    try {
        if (MoveIntoContainer(c.server.State(), c.user, row, into)) return kItemMoved;
    } catch (const StateError&) {
    }
    return kItemMoveRefused;
}

} // namespace gameserver
