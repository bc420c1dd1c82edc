/*
 * Keeps where items lie in the world, one placements row for each item that lies somewhere. Each
 * change first checks, in its own transaction, that the account owns the item. Moving an item into
 * a container takes it out of the world and notes the container in its items row.
 */
#include "WorldState.h"

namespace gameserver {

namespace {

const SchemaStep kWorldSteps[] = {
    {"placements",
     "CREATE TABLE placements(item INTEGER PRIMARY KEY REFERENCES items(id) ON DELETE CASCADE,"
     "  place TEXT NOT NULL, x REAL NOT NULL, y REAL NOT NULL, z REAL NOT NULL, azimuth REAL NOT NULL);",
     nullptr},
};

bool Holds(GameState& state, const std::string& account, std::int64_t item)
{
    Statement s = state.Prepare("SELECT 1 FROM items WHERE id = ? AND owner = ?");
    return s.With(item, account).Step();
}

} // namespace

// There is no fill function, so the configuration adds no placements here.
const StatePart& WorldStatePart()
{
    static const StatePart part{"World", kWorldSteps, nullptr};
    return part;
}

// Placing an item that already lies somewhere replaces its row, so it moves and never lies in two
// places.
bool PlaceItem(GameState& state, const std::string& account, const Placement& p)
{
    return state.Transaction([&] {
        if (!Holds(state, account, p.item)) return false;
        state.Prepare("INSERT OR REPLACE INTO placements(item, place, x, y, z, azimuth) VALUES(?, ?, ?, ?, ?, ?)")
            .With(p.item, p.place, p.x, p.y, p.z, p.azimuth)
            .Run();
        return true;
    });
}

// True means that the item is the account's, even when it lay nowhere and no row was deleted.
bool TakeItemBack(GameState& state, const std::string& account, std::int64_t item)
{
    return state.Transaction([&] {
        if (!Holds(state, account, item)) return false;
        state.Prepare("DELETE FROM placements WHERE item = ?").With(item).Run();
        return true;
    });
}

// The account must own both, and an item cannot go into itself.
bool MoveIntoContainer(GameState& state, const std::string& account, std::int64_t item, std::int64_t container)
{
    return state.Transaction([&] {
        if (item == container || !Holds(state, account, item) || !Holds(state, account, container)) return false;
        state.Prepare("DELETE FROM placements WHERE item = ?").With(item).Run();
        state.Prepare("UPDATE items SET exist_in = ? WHERE id = ?").With(container, item).Run();
        return true;
    });
}

std::optional<Placement> PlacementOf(GameState& state, std::int64_t item)
{
    return state.Read([&]() -> std::optional<Placement> {
        Statement s = state.Prepare("SELECT place, x, y, z, azimuth FROM placements WHERE item = ?");
        if (!s.With(item).Step()) return std::nullopt;
        return Placement{item, s.Text(0), s.Real(1), s.Real(2), s.Real(3), s.Real(4)};
    });
}

} // namespace gameserver
