/*
 * Extends the account, item and place tables with appearance, dress slots and room settings, adds
 * staff and merchants, and gives typed access to them. PlayersStatePart hands out the schema steps
 * together with FillPlayer, which copies the configuration into the database. FillPlayer can run
 * again on a filled database: set_up flags, seed keys and INSERT OR IGNORE keep what is already
 * stored, and only the floor is written anew. The query functions then turn rows into records,
 * with nullopt or an empty list when nothing matches. A floor read by PlaceOf drives Holds and
 * Clamp, which test a position against the room and pull it inside.
 */
#include "PlayerState.h"

#include <algorithm>

#include "CoreState.h"
#include "StateLists.h"
#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

// The steps alter accounts, items and places and refer to objects, so those tables must exist
// before they run. Each added NOT NULL column carries a default, which SQLite needs in order to
// give the rows already present a value.
const SchemaStep kPlayerSteps[] = {
    {"appearance",
     // set_up marks an account whose appearance the configuration has given once.
     "ALTER TABLE accounts ADD COLUMN name TEXT NOT NULL DEFAULT '';"
     "ALTER TABLE accounts ADD COLUMN nickname TEXT NOT NULL DEFAULT '';"
     "ALTER TABLE accounts ADD COLUMN sex INTEGER NOT NULL DEFAULT 1;"
     "ALTER TABLE accounts ADD COLUMN skin INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE accounts ADD COLUMN status INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE accounts ADD COLUMN x REAL NOT NULL DEFAULT 0;"
     "ALTER TABLE accounts ADD COLUMN y REAL NOT NULL DEFAULT 0;"
     "ALTER TABLE accounts ADD COLUMN z REAL NOT NULL DEFAULT 0;"
     "ALTER TABLE accounts ADD COLUMN az REAL NOT NULL DEFAULT 0;"
     "ALTER TABLE accounts ADD COLUMN flowers TEXT NOT NULL DEFAULT '0,0,0,0';"
     "ALTER TABLE accounts ADD COLUMN skills TEXT NOT NULL DEFAULT '';"
     "ALTER TABLE accounts ADD COLUMN set_up INTEGER NOT NULL DEFAULT 0;",
     nullptr},
    {"dress slots", "ALTER TABLE items ADD COLUMN slot INTEGER NOT NULL DEFAULT -1 CHECK(slot BETWEEN -1 AND 11);",
     nullptr},
    {"place settings",
     "ALTER TABLE places ADD COLUMN world INTEGER NOT NULL DEFAULT 1;"
     "ALTER TABLE places ADD COLUMN title TEXT NOT NULL DEFAULT '';"
     "ALTER TABLE places ADD COLUMN env_kind INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE places ADD COLUMN env_value INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE places ADD COLUMN colour INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE places ADD COLUMN switch_value INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE places ADD COLUMN music INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE places ADD COLUMN weather INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE places ADD COLUMN owner TEXT NOT NULL DEFAULT '';"
     "ALTER TABLE places ADD COLUMN set_up INTEGER NOT NULL DEFAULT 0;"
     "CREATE TABLE place_staff(place TEXT NOT NULL REFERENCES places(code), name TEXT NOT NULL,"
     "  grade INTEGER NOT NULL DEFAULT 1, PRIMARY KEY(place, name));",
     nullptr},
    {"merchants",
     "CREATE TABLE merchants(object INTEGER PRIMARY KEY REFERENCES objects(id), type INTEGER NOT NULL,"
     "  x REAL NOT NULL DEFAULT 0, y REAL NOT NULL DEFAULT 0, z REAL NOT NULL DEFAULT 0, az REAL NOT NULL DEFAULT 0,"
     "  text TEXT NOT NULL DEFAULT '');",
     nullptr},
    {"place floors", "ALTER TABLE places ADD COLUMN floor TEXT NOT NULL DEFAULT '';", nullptr},
};

// Class number written to the objects row of a merchant; its details go to the merchants table
// under the same id.
constexpr DWORD kMerchantClass = 1005;

// Works through appearances, dress slots, places, staff and merchants in turn. The item part only
// updates rows, so the configured items must already be in the table under their seed keys when
// this runs.
void FillPlayer(GameState& state, const Options& config)
{
    for (const AppearanceSeed& a : config.appearances) {
        Statement known = state.Prepare("SELECT 1 FROM accounts WHERE id = ?");
        // The UPDATE below would silently change nothing for an unknown id, so a configuration
        // line that names a missing account is turned into an error here.
        if (!known.With(a.account).Step()) throw StateError("an appearance for no account: " + a.account, 0);
        // An empty name falls back to the account id, and an empty nickname to the resulting name:
        // account "a1" with both left empty gets "a1" twice.
        const std::string name = a.name.empty() ? a.account : a.name;
        const std::string nick = a.nickName.empty() ? name : a.nickName;
        // The condition set_up = 0 lets an appearance line take effect once. Later runs match no
        // row, so a changed status or position is not reset to the configured one.
        state
            .Prepare("UPDATE accounts SET name = ?, nickname = ?, sex = ?, skin = ?, status = ?, x = ?, y = ?, z = ?,"
                     " az = ?, flowers = ?, skills = ?, set_up = 1 WHERE id = ? AND set_up = 0")
            .With(name, nick, a.sex, a.skin, a.status, double{a.x}, double{a.y}, double{a.z}, double{a.az},
                  JoinNumbers(a.flowers.empty() ? std::vector<LONG>{0, 0, 0, 0} : a.flowers), JoinNumbers(a.skills),
                  a.account)
            .Run();
    }
    // Accounts without an appearance line are named after themselves.
    state.Execute(
        "UPDATE accounts SET name = id WHERE name = ''; UPDATE accounts SET nickname = name WHERE nickname = ''");
    // Counts the item lines of each account, since the seed key is made from the account and the
    // line's position among that account's items.
    std::map<std::string, int> perAccount;
    for (const ItemSeed& i : config.items) {
        // The counter must advance before lines without a slot are skipped. If an account's first
        // line has no slot and its second has slot 3, the second must still get index 1 to find
        // its own row.
        const std::string seed = ItemSeedKey(i.account, perAccount[i.account]++);
        if (i.slot < 0) continue;
        // Only an item that is worn but has no slot yet is placed. One that TakeOff has removed
        // has worn = 0, so a restart does not put it back on.
        state.Prepare("UPDATE items SET slot = ? WHERE seed = ? AND worn = 1 AND slot = -1").With(i.slot, seed).Run();
    }
    for (const PlaceSetting& e : config.placeSettings) {
        // The place row must exist first, because both updates below would pass over a missing
        // code without an error.
        EnsurePlace(state, e.place);
        state
            .Prepare(
                "UPDATE places SET world = ?, title = ?, env_kind = ?, env_value = ?, colour = ?, switch_value = ?,"
                " music = ?, weather = ?, owner = ?, set_up = 1 WHERE code = ? AND set_up = 0")
            .With(e.world, e.title, e.kind, e.value, e.colour, e.switchValue, e.music, e.weather, e.owner, e.place)
            .Run();
        // The floor is the room's shape, not a setting the place changes: it follows the
        // configuration every start.
        state.Prepare("UPDATE places SET floor = ? WHERE code = ?").With(JoinNumbers(e.floor), e.place).Run();
    }
    for (const StaffSeed& s : config.staff) {
        EnsurePlace(state, s.place);
        // The key is (place, name), so a member already stored keeps the stored grade even if the
        // configured grade differs.
        state.Prepare("INSERT OR IGNORE INTO place_staff(place, name, grade) VALUES(?, ?, ?)")
            .With(s.place, s.name, s.grade)
            .Run();
    }
    // Numbers the merchants within each place for the seed key: the first two of place "p" become
    // "merchant:p:0" and "merchant:p:1". The position identifies the merchant, so the order of a
    // place's lines matters between runs.
    std::map<std::string, int> perPlace;
    for (const MerchantSeed& m : config.merchants) {
        EnsurePlace(state, m.place);
        const std::string seed = "merchant:" + m.place + ":" + std::to_string(perPlace[m.place]++);
        state.Prepare("INSERT OR IGNORE INTO objects(class, place, seed) VALUES(?, ?, ?)")
            .With(kMerchantClass, m.place, seed)
            .Run();
        // An ignored insert means this merchant was created by an earlier run, and its stored
        // details stay as they are.
        if (state.Changes() != 1) continue;
        // LastInsertId still refers to the objects row here, which ties the two rows together.
        // Another insert in between would link the details to the wrong object.
        state.Prepare("INSERT INTO merchants(object, type, x, y, z, az, text) VALUES(?, ?, ?, ?, ?, ?, ?)")
            .With(state.LastInsertId(), m.type, double{m.x}, double{m.y}, double{m.z}, double{m.az}, m.text)
            .Run();
    }
}

} // namespace

const StatePart& PlayersStatePart()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const StatePart part{"Players", kPlayerSteps, FillPlayer};
    return part;
}

// Gives nullopt for an unknown account. Flowers and skills are stored as joined number lists and
// are split back into vectors here, and the coordinates are narrowed from SQL doubles to float.
std::optional<AvatarRecord> AvatarOf(GameState& state, const std::string& account)
{
    return state.Read([&]() -> std::optional<AvatarRecord> {
        Statement s = state.Prepare("SELECT name, nickname, level, sex, skin, status, x, y, z, az, flowers, skills"
                                    " FROM accounts WHERE id = ?");
        if (!s.With(account).Step()) return std::nullopt;
        AvatarRecord a;
        a.account = account;
        a.name = s.Text(0);
        a.nickName = s.Text(1);
        a.level = static_cast<LONG>(s.Int(2));
        a.sex = static_cast<LONG>(s.Int(3));
        a.skin = static_cast<LONG>(s.Int(4));
        a.status = static_cast<DWORD>(s.Int(5));
        a.x = static_cast<float>(s.Real(6));
        a.y = static_cast<float>(s.Real(7));
        a.z = static_cast<float>(s.Real(8));
        a.az = static_cast<float>(s.Real(9));
        a.flowers = SplitNumbers<LONG>(s.Text(10));
        a.skills = SplitNumbers<LONG>(s.Text(11));
        return a;
    });
}

// Lists every item row the account owns, money included, in order of id. A slot of -1 means that
// the item sits in no dress slot.
std::vector<CarriedItem> CarriedItemsOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        std::vector<CarriedItem> items;
        Statement s =
            state.Prepare("SELECT id, kind, template, count, exist_in, slot FROM items WHERE owner = ? ORDER BY id");
        s.With(account);
        while (s.Step()) {
            CarriedItem i;
            i.id = s.Int(0);
            i.kind = s.Text(1);
            i.templateId = s.Int(2);
            i.count = s.Int(3);
            i.existIn = s.Int(4);
            i.slot = static_cast<int>(s.Int(5));
            items.push_back(i);
        }
        return items;
    });
}

// Puts an owned item into a dress slot and frees whatever was there. The slot is stored on the
// item itself, so an item moves rather than being worn twice: item 7 in slot 2, worn again in slot
// 5, leaves slot 2 empty. Returns false for a slot out of range or an item the account does not
// own, before anything is changed.
bool WearItem(GameState& state, const std::string& account, std::int64_t item, int slot)
{
    if (slot < 0 || slot >= kDressSlots) return false;
    return state.Transaction([&] {
        Statement own = state.Prepare("SELECT 1 FROM items WHERE id = ? AND owner = ?");
        if (!own.With(item, account).Step()) return false;
        // The slot is emptied before the new item takes it, so two items never share it. If the
        // item is already in this slot, it is cleared here and set again by the next update.
        state.Prepare("UPDATE items SET worn = 0, slot = -1 WHERE owner = ? AND slot = ?").With(account, slot).Run();
        state.Prepare("UPDATE items SET worn = 1, slot = ? WHERE id = ?").With(slot, item).Run();
        return true;
    });
}

// Returns true only if something was in the slot; an empty slot or one out of range gives false.
// The item stays with its owner, with worn back at 0 and slot at -1.
bool TakeOff(GameState& state, const std::string& account, int slot)
{
    if (slot < 0 || slot >= kDressSlots) return false;
    return state.Transaction([&] {
        state.Prepare("UPDATE items SET worn = 0, slot = -1 WHERE owner = ? AND slot = ?").With(account, slot).Run();
        // Changes counts the rows of the update just run, so no other statement may come between
        // them.
        return state.Changes() > 0;
    });
}

std::optional<PlaceSetting> PlaceOf(GameState& state, const std::string& code)
{
    return state.Read([&]() -> std::optional<PlaceSetting> {
        Statement s =
            state.Prepare("SELECT world, title, env_kind, env_value, colour, switch_value, music, weather, owner,"
                          " floor FROM places WHERE code = ?");
        if (!s.With(code).Step()) return std::nullopt;
        PlaceSetting p;
        p.place = code;
        p.world = static_cast<DWORD>(s.Int(0));
        p.title = s.Text(1);
        p.kind = static_cast<LONG>(s.Int(2));
        p.value = static_cast<LONG>(s.Int(3));
        p.colour = static_cast<DWORD>(s.Int(4));
        p.switchValue = static_cast<LONG>(s.Int(5));
        p.music = static_cast<DWORD>(s.Int(6));
        p.weather = static_cast<int>(s.Int(7));
        p.owner = s.Text(8);
        p.floor = SplitNumbers<LONG>(s.Text(9));
        // A floor is usable only as four numbers. Any other length is cleared, which Holds and
        // Clamp take as a room without limits.
        if (p.floor.size() != 4) p.floor.clear();
        return p;
    });
}

std::vector<StaffMember> StaffOf(GameState& state, const std::string& place)
{
    return state.Read([&] {
        std::vector<StaffMember> staff;
        Statement s = state.Prepare("SELECT name, grade FROM place_staff WHERE place = ? ORDER BY name");
        s.With(place);
        while (s.Step()) staff.push_back({s.Text(0), static_cast<LONG>(s.Int(1))});
        return staff;
    });
}

// The inner join keeps only objects that have a merchants row, so other kinds of object in the
// same place are left out. The id returned is that of the object.
std::vector<MerchantRecord> MerchantsIn(GameState& state, const std::string& place)
{
    return state.Read([&] {
        std::vector<MerchantRecord> merchants;
        Statement s = state.Prepare("SELECT o.id, m.type, m.x, m.y, m.z, m.az, m.text FROM objects o"
                                    " JOIN merchants m ON m.object = o.id WHERE o.place = ? ORDER BY o.id");
        s.With(place);
        while (s.Step()) {
            MerchantRecord m;
            m.id = s.Int(0);
            m.type = static_cast<DWORD>(s.Int(1));
            m.x = static_cast<float>(s.Real(2));
            m.y = static_cast<float>(s.Real(3));
            m.z = static_cast<float>(s.Real(4));
            m.az = static_cast<float>(s.Real(5));
            m.text = s.Text(6);
            merchants.push_back(m);
        }
        return merchants;
    });
}

// The floor is read as least x, least y, greatest x, greatest y, with the edges inside. For
// 0,0,10,20 the point (10, 20) is held and (10.5, 5) is not. Without a four-number floor every
// point is held.
bool PlaceSetting::Holds(float x, float y) const
{
    if (floor.size() != 4) return true;
    return x >= static_cast<float>(floor[0]) && y >= static_cast<float>(floor[1]) &&
           x <= static_cast<float>(floor[2]) && y <= static_cast<float>(floor[3]);
}

// Moves each coordinate separately to the nearest edge: with floor 0,0,10,20 the point (12, -3)
// becomes (10, 0). std::clamp requires the lower bound not to exceed the upper one, so the floor
// must list its least corner first.
void PlaceSetting::Clamp(float& x, float& y) const
{
    if (floor.size() != 4) return;
    x = std::clamp(x, static_cast<float>(floor[0]), static_cast<float>(floor[2]));
    y = std::clamp(y, static_cast<float>(floor[1]), static_cast<float>(floor[3]));
}

} // namespace gameserver
