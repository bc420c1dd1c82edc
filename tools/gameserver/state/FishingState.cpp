#include "FishingState.h"

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

const SchemaStep kSteps[] = {
    {"fishing places, caught fish",
     "CREATE TABLE fishing(place TEXT PRIMARY KEY, result INTEGER NOT NULL, size_class INTEGER NOT NULL, fish INTEGER NOT NULL,"
     "  length REAL NOT NULL, strength INTEGER NOT NULL, cast_time INTEGER NOT NULL, bite_time INTEGER NOT NULL,"
     "  kind INTEGER NOT NULL, extra INTEGER NOT NULL);"
     "CREATE TABLE caught_fish(item INTEGER PRIMARY KEY REFERENCES items(id) ON DELETE CASCADE,"
     "  length REAL NOT NULL, ratio INTEGER NOT NULL, durability REAL NOT NULL);",
     nullptr},
};

void Fill(GameState& state, const Options& config)
{
    for (const FishingSeed& f : config.fishing)
        state
            .Prepare("INSERT OR IGNORE INTO fishing(place, result, size_class, fish, length, strength, cast_time, bite_time, kind, extra)"
                     " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .With(f.place, std::int64_t{f.result}, f.sizeClass, f.fish, double{f.length}, f.strength, f.castTime, f.biteTime, f.kind, f.extra)
            .Run();
}

} // namespace

const StatePart& FishingStatePart()
{
    static const StatePart part{"Fishing", kSteps, Fill};
    return part;
}

FishingAnswer FishingAnswerIn(GameState& state, const std::string& place)
{
    return state.Read([&] {
        FishingAnswer a;
        Statement s = state.Prepare(
            "SELECT result, size_class, fish, length, strength, cast_time, bite_time, kind, extra FROM fishing WHERE place = ?");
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
        return a;
    });
}

std::int64_t KeepCaughtFish(GameState& state, const std::string& account, LONG fish, float length, LONG ratio)
{
    std::int64_t item = 0;
    state.Transaction([&] {
        state.Prepare("INSERT INTO items(owner, kind, template, count, exist_in, worn) VALUES(?, 'Fish', ?, 1, 0, 0)")
            .With(account, std::int64_t{kFishItemKind | (static_cast<DWORD>(fish) & 0xFFFF)})
            .Run();
        item = state.LastInsertId();
        state.Prepare("INSERT INTO caught_fish(item, length, ratio, durability) VALUES(?, ?, ?, ?)")
            .With(item, double{length}, std::int64_t{ratio}, double{kCaughtFishDurability})
            .Run();
        return true;
    });
    return item;
}

std::optional<CaughtFish> CaughtFishOf(GameState& state, std::int64_t item)
{
    return state.Read([&]() -> std::optional<CaughtFish> {
        Statement s = state.Prepare(
            "SELECT items.template, caught_fish.length, caught_fish.ratio, caught_fish.durability FROM caught_fish"
            " JOIN items ON items.id = caught_fish.item WHERE caught_fish.item = ?");
        if (!s.With(item).Step()) return std::nullopt;
        return CaughtFish{item, static_cast<DWORD>(s.Int(0)), static_cast<float>(s.Real(1)), static_cast<LONG>(s.Int(2)),
                          static_cast<float>(s.Real(3))};
    });
}

} // namespace gameserver
