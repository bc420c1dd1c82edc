/*
 * Keeps furniture and the residents of places. A piece is two rows with one id: objects says which
 * place it is in, and furnishings holds its type, position, look, owner and durability. Reads join
 * the two through one shared select, while the store, move and destroy functions each touch only
 * their part and return false when no row matched. Configured pieces are added once and then
 * belong to the game.
 */
#include "FurnitureState.h"

#include <map>

#include "StateLists.h"
#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

const SchemaStep kFurnitureSteps[] = {
    {"furniture",
     "CREATE TABLE furnishings(object INTEGER PRIMARY KEY REFERENCES objects(id) ON DELETE CASCADE,"
     "  type INTEGER NOT NULL, x REAL NOT NULL DEFAULT 0, y REAL NOT NULL DEFAULT 0, z REAL NOT NULL DEFAULT 0,"
     "  az REAL NOT NULL DEFAULT 0, furniture_owner TEXT NOT NULL DEFAULT '', appearance TEXT NOT NULL DEFAULT '',"
     "  type2 INTEGER NOT NULL DEFAULT 0, link TEXT NOT NULL DEFAULT '', durability REAL NOT NULL DEFAULT 100,"
     "  exist_in INTEGER NOT NULL DEFAULT 1);"
     "CREATE TABLE residents(account TEXT NOT NULL REFERENCES accounts(id), place TEXT NOT NULL REFERENCES places(code),"
     "  PRIMARY KEY(account, place));",
     nullptr},
};

// The class marks furniture among the rows of objects. Moving and destroying check it, so the id
// of another kind of object is left alone.
constexpr DWORD kFurnitureClass = 1003;

void FillFurniture(GameState& state, const Options& config)
{
    // Numbers the configured pieces of each place from 0, in their order: the second one in "P1"
    // gets the seed "furniture:P1:1". A new line therefore belongs after the place's existing
    // ones; put before them, it would take a known seed and shift the rest.
    std::map<std::string, int> perPlace;
    for (const FurnitureSeed& f : config.furniture) {
        EnsurePlace(state, f.place);
        // The seed names the line, so a restart never adds it twice nor undoes a change.
        const std::string seed = "furniture:" + f.place + ":" + std::to_string(perPlace[f.place]++);
        state.Prepare("INSERT OR IGNORE INTO objects(class, place, seed) VALUES(?, ?, ?)")
            .With(kFurnitureClass, f.place, seed)
            .Run();
        // No change means the object was seeded earlier, so its furnishings stay as they are.
        // LastInsertId is also only meaningful after a real insert.
        if (state.Changes() != 1) continue;
        state
            .Prepare("INSERT INTO furnishings(object, type, x, y, z, az, furniture_owner, appearance, type2, link,"
                     " durability, exist_in) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .With(state.LastInsertId(), f.type, double{f.x}, double{f.y}, double{f.z}, double{f.az}, f.owner,
                  JoinNumbers(f.appearance), f.type2, f.link, double{f.durability}, f.existIn)
            .Run();
    }
    for (const ResidentSeed& r : config.residents) {
        Statement known = state.Prepare("SELECT 1 FROM accounts WHERE id = ?");
        // Accounts must be filled before this part runs, since a resident without an account stops
        // the filling with an error.
        if (!known.With(r.account).Step()) throw StateError("a resident that is no account: " + r.account, 0);
        EnsurePlace(state, r.place);
        state.Prepare("INSERT OR IGNORE INTO residents(account, place) VALUES(?, ?)").With(r.account, r.place).Run();
    }
}

} // namespace

const StatePart& FurnitureStatePart()
{
    static const StatePart part{"Furniture", kFurnitureSteps, FillFurniture};
    return part;
}

// FurnitureRecordOf reads these columns by position, so the two must change together. Callers
// append their own WHERE and can use the aliases o and f.
const char* const kFurnitureRecordSelect =
    "SELECT o.id, f.type, f.x, f.y, f.z, f.az, f.furniture_owner, f.appearance, f.type2, f.link, f.durability,"
    " f.exist_in FROM objects o JOIN furnishings f ON f.object = o.id";

// Reads the row the statement stands on, so Step must have returned true before.
FurnitureRecord FurnitureRecordOf(Statement& s)
{
    FurnitureRecord f;
    f.id = s.Int(0);
    f.type = static_cast<DWORD>(s.Int(1));
    f.x = static_cast<float>(s.Real(2));
    f.y = static_cast<float>(s.Real(3));
    f.z = static_cast<float>(s.Real(4));
    f.az = static_cast<float>(s.Real(5));
    f.owner = s.Text(6);
    // The appearance is stored as text, written by JoinNumbers and split back into numbers here.
    f.appearance = SplitNumbers<WORD>(s.Text(7));
    f.type2 = static_cast<DWORD>(s.Int(8));
    f.link = s.Text(9);
    f.durability = static_cast<float>(s.Real(10));
    f.existIn = static_cast<DWORD>(s.Int(11));
    return f;
}

std::vector<FurnitureRecord> FurnitureIn(GameState& state, const std::string& place)
{
    return state.Read([&] {
        std::vector<FurnitureRecord> out;
        Statement s = state.Prepare(std::string(kFurnitureRecordSelect) + " WHERE o.place = ? ORDER BY o.id");
        s.With(place);
        while (s.Step()) out.push_back(FurnitureRecordOf(s));
        return out;
    });
}

// Stores position, appearance and variant only. A changed owner or durability in f is not saved
// here; StoreFurnitureHolder does that.
bool StoreFurniture(GameState& state, const FurnitureRecord& f)
{
    return state.Transaction([&] {
        state.Prepare("UPDATE furnishings SET x = ?, y = ?, z = ?, az = ?, appearance = ?, type2 = ? WHERE object = ?")
            .With(double{f.x}, double{f.y}, double{f.z}, double{f.az}, JoinNumbers(f.appearance), f.type2, f.id)
            .Run();
        return state.Changes() == 1;
    });
}

bool StoreFurnitureHolder(GameState& state, std::int64_t id, const std::string& owner, float durability)
{
    return state.Transaction([&] {
        state.Prepare("UPDATE furnishings SET furniture_owner = ?, durability = ? WHERE object = ?")
            .With(owner, double{durability}, id)
            .Run();
        return state.Changes() == 1;
    });
}

bool MoveFurnitureOut(GameState& state, std::int64_t id)
{
    return state.Transaction([&] {
        // The piece keeps both its rows and loses only its place, so FurnitureIn no longer lists
        // it but its look, owner and durability remain.
        state.Prepare("UPDATE objects SET place = NULL WHERE id = ? AND class = ?").With(id, kFurnitureClass).Run();
        return state.Changes() == 1;
    });
}

bool DestroyFurniture(GameState& state, std::int64_t id)
{
    return state.Transaction([&] {
        state.Prepare("DELETE FROM furnishings WHERE object = ?").With(id).Run();
        // The objects row goes last because Changes reports on the latest statement, and the
        // result should tell whether the object itself was deleted.
        state.Prepare("DELETE FROM objects WHERE id = ? AND class = ?").With(id, kFurnitureClass).Run();
        return state.Changes() == 1;
    });
}

// An unknown place gives an empty list, the same as a place without residents.
std::vector<std::string> ResidentsOf(GameState& state, const std::string& place)
{
    return state.Read([&] {
        std::vector<std::string> out;
        Statement s = state.Prepare("SELECT account FROM residents WHERE place = ? ORDER BY account");
        s.With(place);
        while (s.Step()) out.push_back(s.Text(0));
        return out;
    });
}

} // namespace gameserver
