/*
 * Sells, buys back and lends rooms, and keeps their profiles, environments and the prices for
 * re-dressing furniture. A room's row is in rooms, but its owner is the account whose room_code
 * equals the room's code, so ownership is read and changed through accounts. The same code names
 * the room's row in places, which ties environment and furniture to it. Buying, selling and
 * interior orders each run in one transaction, so that gold and goods change together. Refusals
 * come back as result codes, false or 0.
 */
#include "EstateState.h"

#include <algorithm>
#include <cstdio>

#include "CoreState.h"
#include "FurnitureState.h"
#include "InventoryState.h"

namespace gameserver {

namespace {

const SchemaStep kEstateSteps[] = {
    // A room's kind (what it was bought as, 0 for a configured one), who borrowed it,
    // and the profile the room's box edits (its name, lock and password are the
    // room list's own columns).
    {"room kinds, borrowers and profiles",
     "ALTER TABLE rooms ADD COLUMN kind INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE rooms ADD COLUMN borrower TEXT NOT NULL DEFAULT '';"
     "ALTER TABLE rooms ADD COLUMN title TEXT NOT NULL DEFAULT '';"
     "ALTER TABLE rooms ADD COLUMN introduction TEXT NOT NULL DEFAULT '';"
     "ALTER TABLE rooms ADD COLUMN visitor_limit INTEGER NOT NULL DEFAULT 10;"
     "CREATE INDEX rooms_code ON rooms(code);",
     nullptr},
    // What re-dressing costs: a texture of a template's part, or (part -1) a variant.
    {"interior prices",
     "CREATE TABLE interior_prices(template INTEGER NOT NULL, part INTEGER NOT NULL, item INTEGER NOT NULL,"
     "  price INTEGER NOT NULL CHECK(price >= 0), PRIMARY KEY(template, part, item));",
     nullptr},
};

// A price already in the table is kept, so a changed configured price for a known template, part
// and item has no effect here.
void FillEstate(GameState& state, const Options& config)
{
    Statement price =
        state.Prepare("INSERT OR IGNORE INTO interior_prices(template, part, item, price) VALUES(?, ?, ?, ?)");
    for (const InteriorPriceSeed& p : config.interiorPrices) {
        // One prepared statement serves all the seeds, so it is reset before each new set of
        // values.
        price.Reset();
        price.With(std::int64_t{p.templateId}, p.part, p.item, p.price).Run();
    }
}

// Each row gives kind, price, resale and capacity: kind 10006 costs 3000, sells back for 1500 and
// holds 4.
constexpr RoomKindPrice kKinds[] = {
    {10006, 3000, 1500, 4},  {10000, 7000, 3500, 7},   {10001, 7000, 3500, 7},   {10002, 8000, 4000, 10},
    {10003, 8000, 4000, 10}, {10004, 12000, 6000, 13}, {10005, 12000, 6000, 13},
};
// The world a bought or borrowed room shows.
constexpr std::int64_t kRoomWorld = 10001;
// What a configured room (kind 0) sells for.
constexpr std::int64_t kPlainResale = 1000;

// An unknown account and an account without a room both give an empty string, so callers that must
// tell them apart look the account up first.
std::string OwnRoomOf(GameState& state, const std::string& account)
{
    Statement s = state.Prepare("SELECT room_code FROM accounts WHERE id = ?");
    return s.With(account).Step() ? s.Text(0) : std::string();
}

// Both tables are asked because an account can hold a room code that has no row in rooms, and such
// a code must not be handed out again.
bool CodeTaken(GameState& state, const std::string& code)
{
    return state.Prepare("SELECT 1 FROM rooms WHERE code = ?").With(code).Step() ||
           state.Prepare("SELECT 1 FROM accounts WHERE room_code = ?").With(code).Step();
}

// A free room code of the building: its first five characters, the floor digit and a
// four-digit number.
std::string NewRoomCode(GameState& state, const std::string& building, char floor)
{
    // Short building codes are filled up with zeros: building "AB" on floor '1' gives the prefix
    // "AB0001" and the first code "AB00010001".
    const std::string prefix = (building + "00000").substr(0, 5) + floor;
    // The lowest free number wins, so the code of a sold room can be given out again. Buildings
    // that share their first five characters also share these numbers.
    for (int n = 1; n <= 9999; ++n) {
        char code[16];
        std::snprintf(code, sizeof code, "%s%04d", prefix.c_str(), n);
        if (!CodeTaken(state, code)) return code;
    }
    // All 9999 numbers of the floor are taken. The caller gets an exception and never an empty
    // code.
    throw StateError("no free room code in " + building, 0);
}

// Ids count separately in each building and start at 1. The aggregate yields a row even for a
// building without rooms, so the result of Step needs no check.
std::int64_t NextRoomId(GameState& state, const std::string& building)
{
    Statement s = state.Prepare("SELECT coalesce(max(id), 0) + 1 FROM rooms WHERE building = ?");
    s.With(building).Step();
    return s.Int(0);
}

// Adds the room and its place but does not make anyone its owner: BuyRoom sets that afterwards in
// accounts. Only a room of kChattelKind names the account as borrower. Both callers run this in
// the transaction that picked the code, so the code is still free when the row is written.
void AddRoom(GameState& state, const std::string& building, const std::string& code, const std::string& account,
             LONG kind, LONG capacity, LONG lock)
{
    const std::int64_t id = NextRoomId(state, building);
    char number[8];
    // Three digits of the id: 7 gives "007" and 1000 gives "000", so the number does not identify
    // a room. The remainder also keeps the text within the buffer.
    std::snprintf(number, sizeof number, "%03d", static_cast<int>(id % 1000));
    state
        .Prepare(
            "INSERT INTO rooms(building, id, name, third, capacity, number, lock, code, kind, borrower, visitor_limit)"
            " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .With(building, id, account, account, capacity, std::string(number), lock, code, kind,
              kind == kChattelKind ? account : std::string(), capacity)
        .Run();
    // The room is a place of its own, in the sample room's world.
    state.Prepare("INSERT OR IGNORE INTO places(code) VALUES(?)").With(code).Run();
    // Only a place not yet set up gets this world and title. One that was set up before, by
    // StoreEnvironment or for an earlier room with this code, keeps its own.
    state.Prepare("UPDATE places SET world = ?, title = ?, set_up = 1 WHERE code = ? AND set_up = 0")
        .With(kRoomWorld, account, code)
        .Run();
}

} // namespace

const StatePart& EstateStatePart()
{
    static const StatePart part{"Estate", kEstateSteps, FillEstate};
    return part;
}

// Empty for a kind outside the table, which includes 0, the kind of configured rooms. BuyRoom
// refuses such a kind, while RoomPrice falls back to the plain resale price.
std::optional<RoomKindPrice> RoomKindPriceOf(LONG kind)
{
    for (const RoomKindPrice& k : kKinds)
        if (k.kind == kind) return k;
    return std::nullopt;
}

// The kind, the account, the lack of an own room and the gold are checked in that order before
// anything changes, so a refusal leaves code as the caller passed it. An account can own one room
// at a time; a borrowed room does not count, since it is not in room_code.
DWORD BuyRoom(GameState& state, const std::string& account, const std::string& building, LONG kind, std::string& code)
{
    const std::optional<RoomKindPrice> price = RoomKindPriceOf(kind);
    if (!price) return kEstateUnknownKind;
    return state.Transaction([&] {
        if (!state.Prepare("SELECT 1 FROM accounts WHERE id = ?").With(account).Step()) return kEstateNoRoom;
        if (!OwnRoomOf(state, account).empty()) return kEstateAlreadyOwned;
        if (MoneyOf(state, account) < price->price) return kEstateTooLittleGold;
        ChangeMoney(state, account, -price->price);
        state.Midway();
        code = NewRoomCode(state, building, '1');
        AddRoom(state, building, code, account, kind, price->capacity, 1);
        // This line makes the buyer the owner. Without it the room would exist, but SellRoom and
        // StoreRoomProfile would refuse the account.
        state.Prepare("UPDATE accounts SET room_code = ? WHERE id = ?").With(code, account).Run();
        return kEstateOk;
    });
}

// Tells what a room sells for. When no room has the code, price is left untouched.
DWORD RoomPrice(GameState& state, const std::string& code, std::int64_t& price)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT kind FROM rooms WHERE code = ?");
        if (!s.With(code).Step()) return kEstateNoRoom;
        const std::optional<RoomKindPrice> kind = RoomKindPriceOf(static_cast<LONG>(s.Int(0)));
        // Kind 10002 gives 4000, and a configured room of kind 0 gives 1000.
        price = kind ? kind->resale : kPlainResale;
        return kEstateOk;
    });
}

DWORD SellRoom(GameState& state, const std::string& account, const std::string& code)
{
    return state.Transaction([&] {
        // An account without a room has an empty room_code, which would match an empty code, so
        // that case is refused on its own.
        if (code.empty() || OwnRoomOf(state, account) != code) return kEstateNotOwner;
        std::int64_t price = 0;
        // The account's code may have no row in rooms; the sale then still goes through at the
        // plain price.
        if (RoomPrice(state, code, price) != kEstateOk) price = kPlainResale;
        state.Prepare("UPDATE accounts SET room_code = '' WHERE id = ?").With(account).Run();
        state.Prepare("DELETE FROM rooms WHERE code = ?").With(code).Run();
        state.Midway();
        ChangeMoney(state, account, price);
        return kEstateOk;
    });
}

// Lends one room per building to an account, free of charge. Asking again returns the code of the
// room already lent, so repeated calls add no rooms.
DWORD BorrowRoom(GameState& state, const std::string& account, const std::string& building, std::string& code)
{
    return state.Transaction([&] {
        if (!state.Prepare("SELECT 1 FROM accounts WHERE id = ?").With(account).Step()) return kEstateNoRoom;
        Statement held = state.Prepare("SELECT code FROM rooms WHERE building = ? AND borrower = ?");
        if (held.With(building, account).Step()) {
            code = held.Text(0);
            return kEstateOk;
        }
        // Borrowed rooms take floor '2' and bought ones floor '1', which keeps their codes apart
        // within a building.
        code = NewRoomCode(state, building, '2');
        // The room starts with a capacity of 10 and lock 1, which CheckRoomPassword lets everyone
        // through.
        AddRoom(state, building, code, account, kChattelKind, 10, 1);
        return kEstateOk;
    });
}

// Answers 0 to let the account in, 1 for a password that does not open the room, 2 for a lock that
// no password opens and 3 for an unknown room. The owner and the borrower are let in before the
// lock is looked at.
BYTE CheckRoomPassword(GameState& state, const std::string& account, const std::string& code,
                       const std::string& password)
{
    return state.Read([&]() -> BYTE {
        Statement s = state.Prepare("SELECT lock, password, borrower FROM rooms WHERE code = ?");
        if (!s.With(code).Step()) return 3;
        if (OwnRoomOf(state, account) == code || s.Text(2) == account) return 0;
        switch (s.Int(0)) {
        case 1: return 0;
        // A locked room with no password set lets nobody in by password.
        case 2: return !s.Text(1).empty() && s.Text(1) == password ? 0 : 1;
        default: return 2;
        }
    });
}

bool RoomHeld(GameState& state, const std::string& code)
{
    return state.Read([&] { return state.Prepare("SELECT 1 FROM rooms WHERE code = ?").With(code).Step(); });
}

// The profile is put together from the room's row and from accounts, where the owner is found. It
// is empty only when no room has the code.
std::optional<StoredProfile> RoomProfileOf(GameState& state, const std::string& code)
{
    return state.Read([&]() -> std::optional<StoredProfile> {
        Statement s =
            state.Prepare("SELECT name, title, introduction, password, visitor_limit, lock FROM rooms WHERE code = ?");
        if (!s.With(code).Step()) return std::nullopt;
        StoredProfile p;
        p.name = s.Text(0);
        p.title = s.Text(1);
        p.introduction = s.Text(2);
        p.password = s.Text(3);
        p.limit = static_cast<LONG>(s.Int(4));
        // The profile's kind is the lock column, not the kind the room was bought as.
        // StoreRoomProfile writes it back the same way.
        p.kind = static_cast<LONG>(s.Int(5));
        // A borrowed room is in nobody's room_code, so its borrower does not show up as the owner.
        Statement owner = state.Prepare("SELECT id FROM accounts WHERE room_code = ?");
        if (owner.With(code).Step()) p.owner = owner.Text(0);
        return p;
    });
}

// Only the owner can store a profile; a borrower is refused. The title and owner in p are not
// written.
bool StoreRoomProfile(GameState& state, const std::string& account, const std::string& code, const StoredProfile& p)
{
    return state.Transaction([&] {
        if (code.empty() || OwnRoomOf(state, account) != code) return false;
        // Kinds and limits outside what the box offers are kept as they were.
        if (p.kind < 1 || p.kind > 3 || p.limit < 1 || p.limit > 30) return false;
        state
            .Prepare(
                "UPDATE rooms SET name = ?, introduction = ?, visitor_limit = ?, lock = ?, password = ? WHERE code = ?")
            .With(p.name, p.introduction, p.limit, p.kind, p.password, code)
            .Run();
        // An owned code without a row in rooms updates nothing and gives false.
        return state.Changes() == 1;
    });
}

// The columns and fields carry different names: env_kind is light, env_value is saturation, colour
// is tint and switch_value is special. StoreEnvironment uses the same pairs, so a change to one
// side must be made in both.
std::optional<StoredEnvironment> EnvironmentOf(GameState& state, const std::string& place)
{
    return state.Read([&]() -> std::optional<StoredEnvironment> {
        Statement s =
            state.Prepare("SELECT env_kind, env_value, colour, switch_value, music FROM places WHERE code = ?");
        if (!s.With(place).Step()) return std::nullopt;
        StoredEnvironment e;
        e.light = static_cast<LONG>(s.Int(0));
        e.saturation = static_cast<LONG>(s.Int(1));
        e.tint = static_cast<DWORD>(s.Int(2));
        e.special = static_cast<LONG>(s.Int(3));
        e.music = static_cast<DWORD>(s.Int(4));
        return e;
    });
}

void StoreEnvironment(GameState& state, const std::string& place, const StoredEnvironment& e)
{
    state.Transaction([&] {
        // The row is created first because the update below would silently do nothing for a place
        // not yet known. The update also sets set_up, after which AddRoom leaves the place's world
        // and title alone.
        state.Prepare("INSERT OR IGNORE INTO places(code) VALUES(?)").With(place).Run();
        state
            .Prepare(
                "UPDATE places SET env_kind = ?, env_value = ?, colour = ?, switch_value = ?, music = ?, set_up = 1"
                " WHERE code = ?")
            .With(e.light, e.saturation, std::int64_t{e.tint}, e.special, std::int64_t{e.music}, place)
            .Run();
    });
}

// An owner named on the place itself goes first. Otherwise it is the account whose room_code is
// this place, which works because rooms and places share their codes. Empty when neither is found.
std::string OwnerOfPlace(GameState& state, const std::string& place)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT owner FROM places WHERE code = ? AND owner <> ''");
        if (s.With(place).Step()) return s.Text(0);
        Statement owner = state.Prepare("SELECT id FROM accounts WHERE room_code = ?");
        return owner.With(place).Step() ? owner.Text(0) : std::string();
    });
}

// Prices an order for re-dressing furniture, charges the account and returns the amount, or 0 when
// refused. The furniture itself is not stored here: the altered records go back in changed for the
// caller to keep. A refused order may already have put records in changed, so the caller must look
// at the result first.
int BuyInterior(GameState& state, const std::string& account, const std::string& place,
                const std::vector<InteriorOrderEntry>& order, std::vector<FurnitureRecord>& changed)
{
    return state.Transaction([&]() -> int {
        changed.clear();
        // The entries are applied to these copies, so several entries for one piece build on each
        // other.
        std::vector<FurnitureRecord> standing = FurnitureIn(state, place);
        std::int64_t total = 0;
        Statement price =
            state.Prepare("SELECT price FROM interior_prices WHERE template = ? AND part = ? AND item = ?");
        for (const InteriorOrderEntry& e : order) {
            auto it = std::find_if(standing.begin(), standing.end(),
                                   [&](const FurnitureRecord& f) { return f.id == e.furniture; });
            // Only the caller's own furniture of this place is re-dressed.
            if (it == standing.end() || it->owner != account) return 0;
            // A negative texture means the entry picks a variant and its part holds the variant's
            // number: part 3 with texture -1 is looked up as part -1, item 3.
            const bool variant = e.texture < 0;
            const LONG part = variant ? -1 : e.part;
            const LONG item = variant ? e.part : e.texture;
            // Parts and items must fit in 16 bits, as the appearance is a list of WORDs. The limit
            // on the part also bounds how far the list can grow below.
            if (e.part < 0 || e.part > 0xFFFF || item > 0xFFFF) return 0;
            price.Reset();
            // One entry without a price line refuses the whole order, before any gold is taken.
            if (!price.With(std::int64_t{it->type}, part, item).Step()) return 0;
            total += price.Int(0);
            if (variant) {
                it->type2 = static_cast<DWORD>(item);
            } else {
                // The list grows to reach the part: with 2 entries and part 4 it becomes 5 long,
                // and parts 2 and 3 are filled with 0.
                if (it->appearance.size() <= static_cast<size_t>(part))
                    it->appearance.resize(static_cast<size_t>(part) + 1, 0);
                it->appearance[static_cast<size_t>(part)] = static_cast<WORD>(item);
            }
            // Each piece appears once in changed. A later entry for the same piece overwrites the
            // earlier copy, so the record holds the sum of its changes.
            if (std::none_of(changed.begin(), changed.end(), [&](const FurnitureRecord& f) { return f.id == it->id; }))
                changed.push_back(*it);
            else
                *std::find_if(changed.begin(), changed.end(),
                              [&](const FurnitureRecord& f) { return f.id == it->id; }) = *it;
        }
        // The gold is compared with the total of all entries, so an order is paid in full or not
        // at all. A total of 0 passes, but an empty order does not.
        if (order.empty() || MoneyOf(state, account) < total) return 0;
        ChangeMoney(state, account, -total);
        // A change that costs nothing still went through.
        return static_cast<int>(std::clamp<std::int64_t>(total, 1, 0x7FFFFFFF));
    });
}

} // namespace gameserver
