/*
 * Answers calls to open a container, store an item, take one out, or sell one that may be stored.
 * Storing and taking out change the state first, then sync the user's inventory and republish the
 * container; RefreshStorage rereads the stored items, so it must run after the change. Those two
 * and opening turn a StateError into a refusal.
 */
#include "gameserver/StorageCalls.h"

#include <optional>

#include "CallHelpers.h"
#include "FurnitureState.h"
#include "InventoryState.h"
#include "StorageState.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"

namespace gameserver {

namespace {

constexpr DWORD kStored = 0, kNotStored = 1;

// The furniture of the caller's place with that row.
std::optional<FurnitureRecord> InCallersPlace(const InventoryCaller& c, std::int64_t row, std::string& place)
{
    place = c.server.Places().PlaceOf(c.id);
    // A negative row matches no furniture, so it ends here without reading the list.
    if (place.empty() || row < 0) return std::nullopt;
    for (const FurnitureRecord& r : FurnitureIn(c.server.State(), place))
        if (r.id == row) return r;
    return std::nullopt;
}

} // namespace

DWORD AnswerOpenContainer(const InventoryCaller& c, const EOOBJECTID& container)
{
    if (c.user.empty()) return kNoContainer;
    try {
        std::string place;
        const std::optional<FurnitureRecord> f = InCallersPlace(c, FurnitureRowOf(container), place);
        if (!f) return kNoContainer;
        // Someone else's furniture in the same place gets its own answer; a missing user, unknown
        // row or StateError all give kNoContainer.
        return f->owner == c.user ? kContainerOpened : kNotYourContainer;
    } catch (const StateError&) {
        return kNoContainer;
    }
}

void RefreshStorage(const InventoryCaller& c, std::int64_t furniture)
{
    const std::string place = c.server.Places().PlaceOf(c.id);
    if (place.empty()) return;
    FurnitureChange change;
    // Set even when nothing is stored, so taking out the last item publishes an empty set rather
    // than no change. The whole content is sent each time, not a difference.
    change.contained = EOOBJECTIDSET{};
    for (std::int64_t item : StoredIn(c.server.State(), furniture))
        change.contained->AddTail(MakeObjectId(kItemObjectIdBase + static_cast<DWORD>(item)));
    c.server.Places().ChangeFurniture(place, MakeObjectId(kFurnitureObjectIdBase + static_cast<DWORD>(furniture)),
                                      change);
}

DWORD AnswerStoreItem(const InventoryCaller& c, std::int64_t item, const EOOBJECTID& container)
{
    if (c.user.empty() || item < 0) return kNotStored;
    try {
        std::string place;
        const std::optional<FurnitureRecord> f = InCallersPlace(c, FurnitureRowOf(container), place);
        if (!f || StoreItem(c.server.State(), c.user, item, f->id) != StoreResult::stored) return kNotStored;
        c.server.Places().SyncInventory(c.user);
        RefreshStorage(c, f->id);
        return kStored;
    } catch (const StateError&) {
        return kNotStored;
    }
}

bool AnswerTakeOutOfStorage(const InventoryCaller& c, std::int64_t item)
{
    try {
        // Looked up before the removal, which ends the link between item and furniture that the
        // refresh needs.
        const std::optional<std::int64_t> furniture = StorageOf(c.server.State(), item);
        if (!furniture || !TakeOutOfStorage(c.server.State(), c.user, item)) return false;
        c.server.Places().SyncInventory(c.user);
        RefreshStorage(c, *furniture);
        return true;
    } catch (const StateError&) {
        return false;
    }
}

} // namespace gameserver

namespace gameserver {

int AnswerSellHeldOrStored(const InventoryCaller& c, const EOOBJECTID& item)
{
    const DWORD v = ObjectIdValue(item);
    // The test keeps the unsigned subtraction from wrapping: base + 7 gives row 7, while the base
    // itself or anything lower gives -1.
    const std::int64_t row = v > kItemObjectIdBase ? static_cast<std::int64_t>(v - kItemObjectIdBase) : -1;
    std::optional<std::int64_t> furniture;
    try {
        // A failed lookup leaves furniture empty, which skips the refresh but not the sale;
        // AnswerSellItem still decides the result.
        if (row >= 0) furniture = StorageOf(c.server.State(), row);
    } catch (const StateError&) {
    }
    const int result = AnswerSellItem(c, item);
    if (result == kSold && furniture) RefreshStorage(c, *furniture);
    return result;
}

} // namespace gameserver
