/*
 * Keeps which item lies in which furniture, as one row per stored item with an arrival number that
 * sets the order of listing. A stored item keeps its row and its owner in items; storing it adds a
 * stored_items row and clears its other whereabouts, and taking it out deletes that row again.
 * Both changes check and write inside one transaction, so what was checked still holds when the
 * row is written. At the start the configuration's items are added through the same two tables.
 */
#include "StorageState.h"

#include <map>

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

// The item is the primary key, so it can lie in one furniture at a time.
const SchemaStep kStorageSteps[] = {
    {"stored items",
     // An item sold or given up leaves its furniture with it; so does everything in a
     // furniture that goes for good.
     "CREATE TABLE stored_items(item INTEGER PRIMARY KEY REFERENCES items(id) ON DELETE CASCADE,"
     "  furniture INTEGER NOT NULL REFERENCES objects(id) ON DELETE CASCADE, arrival INTEGER NOT NULL);"
     "CREATE INDEX stored_items_furniture ON stored_items(furniture);",
     nullptr},
};

bool OwnsFurniture(GameState& state, const std::string& account, std::int64_t furniture)
{
    Statement s = state.Prepare("SELECT 1 FROM furnishings WHERE object = ? AND furniture_owner = ?");
    return s.With(furniture, account).Step();
}

// The configuration's stored items, each seeded once (a restart neither adds it again
// nor puts back what was taken out). A furniture whose owner is no account holds
// nothing: its contents would be nobody's.
void FillStorage(GameState& state, const Options& config)
{
    // Counts the configured items of each furniture, to number their seeds: the second item for
    // furniture 0 of place "p" gets "stored:p:0:1". The number is used up before the checks below,
    // so a line that is skipped does not shift the seeds of the lines after it. Reordering the
    // lines of one furniture does change which seed each gets.
    std::map<std::string, int> perFurniture;
    for (const StoredSeed& i : config.stored) {
        const std::string furnitureSeed = "furniture:" + i.place + ":" + std::to_string(i.furniture);
        const std::string seed = "stored:" + i.place + ":" + std::to_string(i.furniture) + ":" +
                                 std::to_string(perFurniture[furnitureSeed]++);
        Statement f =
            state.Prepare("SELECT o.id, f.furniture_owner FROM objects o JOIN furnishings f ON f.object = o.id"
                          " JOIN accounts a ON a.id = f.furniture_owner WHERE o.seed = ?");
        if (!f.With(furnitureSeed).Step()) continue;
        const std::int64_t furniture = f.Int(0);
        const std::string owner = f.Text(1);
        state.Prepare("INSERT OR IGNORE INTO items(owner, kind, template, seed) VALUES(?, ?, ?, ?)")
            .With(owner, i.kind, std::int64_t{i.templateId}, seed)
            .Run();
        // When the insert was ignored there is no new row, and LastInsertId would not name this
        // item. Going on would store some other item.
        if (state.Changes() != 1) continue;
        state
            .Prepare("INSERT INTO stored_items(item, furniture, arrival)"
                     " VALUES(?1, ?2, (SELECT ifnull(max(arrival), 0) + 1 FROM stored_items WHERE furniture = ?2))")
            .With(state.LastInsertId(), furniture)
            .Run();
    }
}

} // namespace

// The part is a static, so its address stays good in the list that StateParts hands out.
const StatePart& StorageStatePart()
{
    static const StatePart part{"Storage", kStorageSteps, FillStorage};
    return part;
}

// Refuses an item that is not the account's, is worn, or is money or furniture, and a furniture
// the account does not own. These checks come before the capacity, so full is told only for an
// item that could otherwise be stored.
StoreResult StoreItem(GameState& state, const std::string& account, std::int64_t item, std::int64_t furniture,
                      int capacity)
{
    return state.Transaction([&] {
        Statement held = state.Prepare("SELECT 1 FROM items WHERE id = ? AND owner = ? AND worn = 0"
                                       " AND kind NOT IN ('Money', 'Furniture')");
        if (!held.With(item, account).Step() || !OwnsFurniture(state, account, furniture)) return StoreResult::refused;
        // An item stored anywhere, this furniture included, has to be taken out first; the insert
        // below would otherwise break the primary key.
        Statement already = state.Prepare("SELECT 1 FROM stored_items WHERE item = ?");
        if (already.With(item).Step()) return StoreResult::refused;
        // With a capacity of 10, the tenth item still goes in (9 are stored) and the eleventh is
        // told full.
        if (static_cast<int>(StoredIn(state, furniture).size()) >= capacity) return StoreResult::full;
        // It leaves any place it lay in, and any item it was in.
        state.Prepare("DELETE FROM placements WHERE item = ?").With(item).Run();
        state.Prepare("UPDATE items SET exist_in = 0 WHERE id = ?").With(item).Run();
        // The new arrival is one above the highest in this furniture: 1 when it is empty, 4 when
        // it holds 1 and 3. Gaps left by items taken out do not matter, since only the order is
        // used.
        state
            .Prepare("INSERT INTO stored_items(item, furniture, arrival)"
                     " VALUES(?1, ?2, (SELECT ifnull(max(arrival), 0) + 1 FROM stored_items WHERE furniture = ?2))")
            .With(item, furniture)
            .Run();
        return StoreResult::stored;
    });
}

std::vector<std::int64_t> StoredIn(GameState& state, std::int64_t furniture)
{
    return state.Read([&] {
        std::vector<std::int64_t> out;
        Statement s = state.Prepare("SELECT item FROM stored_items WHERE furniture = ? ORDER BY arrival");
        s.With(furniture);
        while (s.Step()) out.push_back(s.Int(0));
        return out;
    });
}

std::optional<std::int64_t> StorageOf(GameState& state, std::int64_t item)
{
    return state.Read([&]() -> std::optional<std::int64_t> {
        Statement s = state.Prepare("SELECT furniture FROM stored_items WHERE item = ?");
        if (!s.With(item).Step()) return std::nullopt;
        return s.Int(0);
    });
}

// False when the item is not the account's and also when it lies in no furniture; the count of
// deleted rows tells the second case.
bool TakeOutOfStorage(GameState& state, const std::string& account, std::int64_t item)
{
    return state.Transaction([&] {
        Statement held = state.Prepare("SELECT 1 FROM items WHERE id = ? AND owner = ?");
        if (!held.With(item, account).Step()) return false;
        state.Prepare("DELETE FROM stored_items WHERE item = ?").With(item).Run();
        return state.Changes() > 0;
    });
}

// Goes by the owner of the items, not by the owner of the furniture they lie in.
std::set<std::int64_t> StoredItemsOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        std::set<std::int64_t> out;
        Statement s = state.Prepare(
            "SELECT stored_items.item FROM stored_items JOIN items ON items.id = stored_items.item WHERE items.owner = ?");
        s.With(account);
        while (s.Step()) out.insert(s.Int(0));
        return out;
    });
}

} // namespace gameserver
