/*
 * Keeps what fishing needs: the answer each place gives to a cast, the cells where a cast bites,
 * the fish kept as items, and a log of catches with their prices. A catch can become an item
 * through KeepCaughtFish, be sold at once through SellCatch, or just be logged by RecordCatch. The
 * rankings read only the log, so a fish kept as an item counts there only if it is logged as well.
 * Fish numbers are cut to their low 16 bits wherever they are stored or priced.
 */
#include "FishingState.h"

#include "InventoryState.h"
#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

const SchemaStep kFishingSteps[] = {
    {"fishing places, caught fish",
     "CREATE TABLE fishing(place TEXT PRIMARY KEY, result INTEGER NOT NULL, size_class INTEGER NOT NULL, fish INTEGER NOT NULL,"
     "  length REAL NOT NULL, strength INTEGER NOT NULL, cast_time INTEGER NOT NULL, bite_time INTEGER NOT NULL,"
     "  kind INTEGER NOT NULL, extra INTEGER NOT NULL);"
     "CREATE TABLE caught_fish(item INTEGER PRIMARY KEY REFERENCES items(id) ON DELETE CASCADE,"
     "  length REAL NOT NULL, ratio INTEGER NOT NULL, durability REAL NOT NULL);",
     nullptr},
    {"fish catches, fishing modes",
     "CREATE TABLE fish_catches(id INTEGER PRIMARY KEY, holder TEXT NOT NULL, fish INTEGER NOT NULL, length REAL NOT NULL,"
     "  price INTEGER NOT NULL, caught_at REAL NOT NULL);"
     "CREATE TABLE fishing_modes(account TEXT PRIMARY KEY, mode INTEGER NOT NULL);",
     nullptr},
    // The result flags the place tells a player waiting for a bite (its fishing skill).
    {"fishing skill flags", "ALTER TABLE fishing ADD COLUMN skill_flags INTEGER NOT NULL DEFAULT 0;", nullptr},
    // The terrain cells of a place where a cast bites, as runs of columns in a row.
    {"water cells",
     "CREATE TABLE water_runs(place TEXT NOT NULL, row INTEGER NOT NULL, first INTEGER NOT NULL, last INTEGER NOT NULL,"
     "  PRIMARY KEY(place, row, first));",
     nullptr},
};

// Rows already in the tables win over the configuration. For water the key is place, row and first
// column, so a seed that changes only the last column of a known run is ignored.
void FillFishing(GameState& state, const Options& config)
{
    for (const FishingSeed& f : config.fishing)
        state
            .Prepare(
                "INSERT OR IGNORE INTO fishing(place, result, size_class, fish, length, strength, cast_time, bite_time, kind, extra,"
                " skill_flags) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .With(f.place, std::int64_t{f.result}, f.sizeClass, f.fish, double{f.length}, f.strength, f.castTime,
                  f.biteTime, f.kind, f.extra, std::int64_t{f.skillFlags})
            .Run();
    for (const WaterSeed& w : config.water)
        state.Prepare("INSERT OR IGNORE INTO water_runs(place, row, first, last) VALUES(?, ?, ?, ?)")
            .With(w.place, std::int64_t{w.row}, std::int64_t{w.first}, std::int64_t{w.last})
            .Run();
}

} // namespace

// A place with no water runs at all counts as water everywhere, so only places that have runs are
// limited to them. Both ends of a run belong to it: a run from 3 to 7 takes columns 3 and 7 but
// not 8.
bool IsWaterIn(GameState& state, const std::string& place, LONG column, LONG row)
{
    return state.Read([&] {
        Statement any = state.Prepare("SELECT 1 FROM water_runs WHERE place = ? LIMIT 1");
        if (!any.With(place).Step()) return true;
        Statement on =
            state.Prepare("SELECT 1 FROM water_runs WHERE place = ? AND row = ? AND first <= ? AND last >= ?");
        return on.With(place, std::int64_t{row}, std::int64_t{column}, std::int64_t{column}).Step();
    });
}

const StatePart& FishingStatePart()
{
    static const StatePart part{"Fishing", kFishingSteps, FillFishing};
    return part;
}

// A place without a row gives a default-made answer, and the caller is not told the difference.
// The reads below go by position and must follow the order of the selected columns.
FishingAnswer FishingAnswerIn(GameState& state, const std::string& place)
{
    return state.Read([&] {
        FishingAnswer a;
        Statement s = state.Prepare(
            "SELECT result, size_class, fish, length, strength, cast_time, bite_time, kind, extra, skill_flags FROM fishing"
            " WHERE place = ?");
        if (!s.With(place).Step()) return a;
        a.result = static_cast<DWORD>(s.Int(0));
        a.sizeClass = static_cast<SHORT>(s.Int(1));
        a.fish = static_cast<SHORT>(s.Int(2));
        a.length = static_cast<float>(s.Real(3));
        a.strength = static_cast<SHORT>(s.Int(4));
        a.castTime = static_cast<SHORT>(s.Int(5));
        a.biteTime = static_cast<SHORT>(s.Int(6));
        a.kind = static_cast<SHORT>(s.Int(7));
        a.extra = static_cast<SHORT>(s.Int(8));
        a.skillFlags = static_cast<DWORD>(s.Int(9));
        return a;
    });
}

// Makes the item and its fish details in one transaction, so there is no fish item without its
// length and durability. Returns the id of the new item.
std::int64_t KeepCaughtFish(GameState& state, const std::string& account, LONG fish, float length, LONG ratio)
{
    std::int64_t item = 0;
    state.Transaction([&] {
        // The template joins kFishItemKind with the low 16 bits of the fish number. FishPrice
        // builds the same value to look up the price.
        state.Prepare("INSERT INTO items(owner, kind, template, count, exist_in, worn) VALUES(?, 'Fish', ?, 1, 0, 0)")
            .With(account, std::int64_t{kFishItemKind | (static_cast<DWORD>(fish) & 0xFFFF)})
            .Run();
        // The id is taken right after the insert because the caught_fish row below is keyed by it.
        item = state.LastInsertId();
        state.Prepare("INSERT INTO caught_fish(item, length, ratio, durability) VALUES(?, ?, ?, ?)")
            .With(item, double{length}, std::int64_t{ratio}, double{kCaughtFishDurability})
            .Run();
        return true;
    });
    return item;
}

// Empty for an item that is not a caught fish, even if the item exists.
std::optional<CaughtFish> CaughtFishOf(GameState& state, std::int64_t item)
{
    return state.Read([&]() -> std::optional<CaughtFish> {
        Statement s = state.Prepare(
            "SELECT items.template, caught_fish.length, caught_fish.ratio, caught_fish.durability FROM caught_fish"
            " JOIN items ON items.id = caught_fish.item WHERE caught_fish.item = ?");
        if (!s.With(item).Step()) return std::nullopt;
        return CaughtFish{item, static_cast<DWORD>(s.Int(0)), static_cast<float>(s.Real(1)),
                          static_cast<LONG>(s.Int(2)), static_cast<float>(s.Real(3))};
    });
}

// The price is per 1000 units of length, and each step drops the fraction: price 500 and length
// 42.5 give 21.25, so 21, and ratio 50 makes that 10.5, so 10. Ratio 0 means the whole value;
// other ratios outside 1 to 100 give 0.
LONG CaughtFishValue(LONG price, float length, LONG ratio)
{
    const auto whole = static_cast<LONG>(static_cast<double>(price) * length * 0.001);
    if (ratio == 0) return whole;
    if (ratio < 1 || ratio > 100) return 0;
    return static_cast<LONG>(whole * ratio * 0.01);
}

// Counts rows, not pieces: a stack of 5 is one item. Money has its own kind in items and is left
// out.
int HeldItemCount(GameState& state, const std::string& account)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT count(*) FROM items WHERE owner = ? AND kind != 'Money'");
        return s.With(account).Step() ? static_cast<int>(s.Int(0)) : 0;
    });
}

// The least value of 1 holds only for fish without a price: length 0.4 gives 1 and 42.7 gives 42.
// A priced fish can come out as 0, as with price 10 and length 20.
LONG FishPrice(GameState& state, LONG fish, float length)
{
    const std::optional<PriceSeed> p = PriceOf(state, kFishItemKind | (static_cast<DWORD>(fish) & 0xFFFF));
    // Counted as the fish box counts the value it offers the catch for.
    if (p && p->price > 0) return CaughtFishValue(static_cast<LONG>(p->price), length, 0);
    // A fish without a price line is worth a gold piece a centimetre.
    return std::max<LONG>(1, static_cast<LONG>(length));
}

// Logs a catch without paying for it. SellCatch writes its own log row, so calling both for one
// fish would list it twice.
void RecordCatch(GameState& state, const std::string& holder, LONG fish, float length, LONG price, double when)
{
    state.Transaction([&] {
        state.Prepare("INSERT INTO fish_catches(holder, fish, length, price, caught_at) VALUES(?, ?, ?, ?, ?)")
            .With(holder, std::int64_t{fish & 0xFFFF}, double{length}, std::int64_t{price}, when)
            .Run();
        return true;
    });
}

// Pays for a catch that never became an item, so no item is looked up or removed. The rate is a
// percentage: price 21 at rate 50 earns 10. A rate outside 1 to 100 pays the full price.
LONG SellCatch(GameState& state, const std::string& account, LONG fish, float length, LONG rate, double when)
{
    const LONG price = FishPrice(state, fish, length);
    const LONG earned = rate >= 1 && rate <= 100 ? static_cast<LONG>(static_cast<double>(rate) * 0.01 * price) : price;
    state.Transaction([&] {
        // The amount is used twice, so the parameters are numbered: ?1 is the earned gold and ?2
        // the account. An account without a money row gets one, and the balance never drops below
        // 0.
        state
            .Prepare("INSERT INTO money(account, amount) VALUES(?2, max(?1, 0))"
                     " ON CONFLICT(account) DO UPDATE SET amount = max(amount + ?1, 0)")
            .With(std::int64_t{earned}, account)
            .Run();
        // The log takes the full price, not what was earned, so the rate does not affect the
        // ranking by price.
        state.Prepare("INSERT INTO fish_catches(holder, fish, length, price, caught_at) VALUES(?, ?, ?, ?, ?)")
            .With(account, std::int64_t{fish & 0xFFFF}, double{length}, std::int64_t{price}, when)
            .Run();
        return true;
    });
    return earned;
}

// The longest and dearest rankings list single catches, with 1 as the last column. The remaining
// one lists holders by their number of catches; its fish, length and price are separate maxima and
// may come from different catches. Equal places go to the lowest id.
std::vector<CatchRecord> FishRanking(GameState& state, FishRankingKind kind, int limit)
{
    return state.Read([&] {
        std::vector<CatchRecord> out;
        const char* sql =
            kind == FishRankingKind::longest
                ? "SELECT fish, length, price, holder, caught_at, 1 FROM fish_catches ORDER BY length DESC, id LIMIT ?"
            : kind == FishRankingKind::dearest
                ? "SELECT fish, length, price, holder, caught_at, 1 FROM fish_catches ORDER BY price DESC, id LIMIT ?"
                : "SELECT max(fish), max(length), max(price), holder, max(caught_at), count(*) FROM fish_catches"
                  " GROUP BY holder ORDER BY count(*) DESC, min(id) LIMIT ?";
        Statement s = state.Prepare(sql);
        s.With(std::int64_t{limit});
        while (s.Step())
            out.push_back(CatchRecord{static_cast<DWORD>(s.Int(0)), static_cast<float>(s.Real(1)),
                                      static_cast<LONG>(s.Int(2)), s.Text(3), s.Real(4), static_cast<LONG>(s.Int(5))});
        return out;
    });
}

// Switching the mode off stores 0 and keeps the row. FishingModeOf reads a missing row as off too,
// so an account needs no row until its first change.
void SetFishingModeOf(GameState& state, const std::string& account, bool on)
{
    state.Transaction([&] {
        state
            .Prepare(
                "INSERT INTO fishing_modes(account, mode) VALUES(?, ?) ON CONFLICT(account) DO UPDATE SET mode = excluded.mode")
            .With(account, std::int64_t{on ? 1 : 0})
            .Run();
        return true;
    });
}

bool FishingModeOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT mode FROM fishing_modes WHERE account = ?");
        return s.With(account).Step() && s.Int(0) != 0;
    });
}

} // namespace gameserver
