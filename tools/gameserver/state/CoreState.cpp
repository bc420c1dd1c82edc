/*
 * Keeps the core tables of the game state: accounts, places, objects, items and money.
 * CoreStatePart bundles the schema steps with FillCore, which carries the configuration into the
 * tables; the other public functions then read and change the rows. Reads go through state.Read
 * and changes through state.Transaction, and a change that cannot be made throws a StateError.
 * Rows of items become ItemRow values through one shared column list and reader.
 */
#include "CoreState.h"

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

// The order of the steps matters: the second copies seeds out of the items table that the first
// creates.
const SchemaStep kCoreSteps[] = {
    {"accounts, places, objects, items, money",
     // Passwords stay in the configuration: the state file holds no secret.
     "CREATE TABLE accounts(id TEXT PRIMARY KEY, level INTEGER NOT NULL DEFAULT 1, mode INTEGER NOT NULL DEFAULT 0);"
     "CREATE TABLE places(code TEXT PRIMARY KEY, state INTEGER NOT NULL DEFAULT 0,"
     "  warp_result INTEGER NOT NULL DEFAULT 0);"
     // Objects the server itself owns or keeps between connections; seed names the
     // configuration line an object came from, so a restart never adds it twice.
     "CREATE TABLE objects(id INTEGER PRIMARY KEY, class INTEGER NOT NULL,"
     "  place TEXT REFERENCES places(code), owner TEXT REFERENCES accounts(id), data BLOB, seed TEXT UNIQUE);"
     "CREATE TABLE items(id INTEGER PRIMARY KEY, owner TEXT NOT NULL REFERENCES accounts(id), kind TEXT NOT NULL,"
     "  template INTEGER NOT NULL DEFAULT 0, count INTEGER NOT NULL DEFAULT 1 CHECK(count > 0),"
     "  exist_in INTEGER NOT NULL DEFAULT 0, worn INTEGER NOT NULL DEFAULT 0, seed TEXT UNIQUE);"
     "CREATE INDEX items_owner ON items(owner);"
     "CREATE TABLE money(account TEXT PRIMARY KEY REFERENCES accounts(id),"
     "  amount INTEGER NOT NULL CHECK(amount >= 0));",
     nullptr},
    // Every seed the file was ever given: an item play sold, ate or threw away is gone
    // from items, and without this record the next start would give it again. Seeds
    // given before the record existed are taken from the items still there.
    {"seeds given",
     "CREATE TABLE seeds_given(seed TEXT PRIMARY KEY);"
     "INSERT OR IGNORE INTO seeds_given(seed) SELECT seed FROM items WHERE seed IS NOT NULL;",
     nullptr},
};

// MoveMoney and MoveItem call this for the receiver before their first write.
void RequireAccount(GameState& state, const std::string& account)
{
    Statement s = state.Prepare("SELECT 1 FROM accounts WHERE id = ?");
    if (!s.With(account).Step()) throw StateError("no account " + account, 0);
}

// Accounts go in before the money and items that refer to them.
void FillCore(GameState& state, const Options& config)
{
    // A row already kept wins over the configuration: an account configured with 500 that has
    // spent down to 120 still has 120 after a restart, and a changed level in its line does not
    // reach it.
    Statement account = state.Prepare("INSERT OR IGNORE INTO accounts(id, level, mode) VALUES(?, ?, ?)");
    Statement money = state.Prepare("INSERT OR IGNORE INTO money(account, amount) VALUES(?, ?)");
    for (const Account& a : config.accounts) {
        account.Reset();
        account.With(a.id, a.level, a.mode).Run();
        money.Reset();
        money.With(a.id, a.money).Run();
    }
    Statement place = state.Prepare("INSERT OR IGNORE INTO places(code, state, warp_result) VALUES(?, ?, ?)");
    for (const Place& p : config.places) {
        place.Reset();
        place.With(p.code, p.state, p.warpResult).Run();
    }
    // An item seeded once keeps its seed wherever it goes and its seed stays on record
    // after it is gone, so it is never given again.
    Statement item = state.Prepare(
        "INSERT OR IGNORE INTO items(owner, kind, template, count, exist_in, worn, seed) SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7"
        " WHERE NOT EXISTS(SELECT 1 FROM seeds_given WHERE seed = ?7)");
    Statement given = state.Prepare("INSERT OR IGNORE INTO seeds_given(seed) VALUES(?)");
    std::map<std::string, int> perAccount;
    for (const ItemSeed& i : config.items) {
        RequireAccount(state, i.account);
        // The seed is the item's position among its account's lines, counted from 0, so new lines
        // belong after the old ones. With two items given, a third line gets number 2 and is new;
        // put first, it would get number 0 and be passed over.
        const std::string seed = ItemSeedKey(i.account, perAccount[i.account]++);
        item.Reset();
        item.With(i.account, i.kind, i.templateId, i.count, i.existIn, i.slot >= 0, seed).Run();
        given.Reset();
        given.With(seed).Run();
    }
}

// Reads by position, so the indexes must follow the column order of kItemColumns.
ItemRow ReadItem(const Statement& s)
{
    ItemRow r;
    r.id = s.Int(0);
    r.owner = s.Text(1);
    r.kind = s.Text(2);
    r.templateId = s.Int(3);
    r.count = s.Int(4);
    r.existIn = s.Int(5);
    r.worn = s.Int(6) != 0;
    return r;
}

constexpr const char* kItemColumns = "SELECT id, owner, kind, template, count, exist_in, worn FROM items ";

} // namespace

// These keys are stored in the state file; with another format, items already given would no
// longer be recognised and would be given again.
std::string ItemSeedKey(const std::string& account, int n) { return "item:" + account + ":" + std::to_string(n); }

const StatePart& CoreStatePart()
{
    static const StatePart part{"Core", kCoreSteps, FillCore};
    return part;
}

// An account without a money row, even an unknown one, counts as having 0.
std::int64_t MoneyOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT amount FROM money WHERE account = ?");
        return s.With(account).Step() ? s.Int(0) : std::int64_t{0};
    });
}

void MoveMoney(GameState& state, const std::string& from, const std::string& to, std::int64_t amount)
{
    // A negative amount would pass the balance condition below and move money the other way.
    if (amount <= 0) throw StateError("a move of money must be positive", 0);
    state.Transaction([&] {
        RequireAccount(state, to);
        // The balance is tested in the update itself: taking 80 from 50 matches no row, so the
        // change count is 0 and the move is refused. A payer without a money row ends the same
        // way.
        Statement take = state.Prepare("UPDATE money SET amount = amount - ?1 WHERE account = ?2 AND amount >= ?1");
        take.With(amount, from).Run();
        if (state.Changes() != 1) throw StateError(from + " has too little money", 0);
        state.Midway();
        // A receiver without a money row gets one here. The numbers tie the values to their
        // places: ?1 is the amount, ?2 the account.
        Statement give = state.Prepare(
            "INSERT INTO money(account, amount) VALUES(?2, ?1) ON CONFLICT(account) DO UPDATE SET amount = amount + ?1");
        give.With(amount, to).Run();
    });
}

std::vector<ItemRow> ItemsOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        std::vector<ItemRow> items;
        Statement s = state.Prepare(std::string(kItemColumns) + "WHERE owner = ? ORDER BY id");
        s.With(account);
        while (s.Step()) items.push_back(ReadItem(s));
        return items;
    });
}

std::vector<ItemRow> AllItems(GameState& state)
{
    return state.Read([&] {
        std::vector<ItemRow> items;
        Statement s = state.Prepare(std::string(kItemColumns) + "ORDER BY id");
        while (s.Step()) items.push_back(ReadItem(s));
        return items;
    });
}

// The id in the given row is ignored; the new row's id is returned. It carries no seed.
std::int64_t AddItem(GameState& state, const ItemRow& item)
{
    return state.Transaction([&] {
        Statement s =
            state.Prepare("INSERT INTO items(owner, kind, template, count, exist_in, worn) VALUES(?, ?, ?, ?, ?, ?)");
        s.With(item.owner, item.kind, item.templateId, item.count, item.existIn, item.worn).Run();
        return state.LastInsertId();
    });
}

// Returns the id of the row the receiver ends up with. Moving 3 of 10 leaves 7 in the old row and
// makes a new row of 3 with its own id; moving all 10 keeps the row and its id.
std::int64_t MoveItem(GameState& state, std::int64_t item, const std::string& to, std::int64_t count)
{
    return state.Transaction([&] {
        RequireAccount(state, to);
        Statement find = state.Prepare(std::string(kItemColumns) + "WHERE id = ?");
        if (!find.With(item).Step()) throw StateError("no item " + std::to_string(item), 0);
        const ItemRow row = ReadItem(find);
        if (count < 1 || count > row.count) throw StateError("cannot move that many of an item", 0);
        if (row.worn) throw StateError("a worn item does not move", 0);
        // A whole stack changes owner in place, keeping its seed; subtracting it all would leave a
        // count of 0, which the table's check forbids.
        if (count == row.count) {
            Statement move = state.Prepare("UPDATE items SET owner = ? WHERE id = ?");
            move.With(to, item).Run();
            return item;
        }
        Statement take = state.Prepare("UPDATE items SET count = count - ? WHERE id = ?");
        take.With(count, item).Run();
        state.Midway();
        // The split-off part is always a row of its own, not merged into a stack the receiver has,
        // and the seed stays with the old row because seeds are unique.
        Statement give =
            state.Prepare("INSERT INTO items(owner, kind, template, count, exist_in, worn) VALUES(?, ?, ?, ?, ?, 0)");
        give.With(to, row.kind, row.templateId, count, row.existIn).Run();
        return state.LastInsertId();
    });
}

} // namespace gameserver
