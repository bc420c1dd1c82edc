/*
 * Keeps the rooms of each building, how crowded the places of each zone are, which room code an
 * account has and where it left the world. At the start FillTravel adds what the configuration
 * names and the tables lack; the other functions only read. They hand results back through their
 * last parameter: the two that look up an account leave it untouched when they find nothing, while
 * the two that list rows empty it first.
 */
#include "TravelState.h"

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

// An empty room_code or stored_place means that the account has none; the fill and StoredPlaceOf
// both test for it. Room ids count within a building, so the same id may occur in several.
const SchemaStep kTravelSteps[] = {
    {"rooms, owners and crowding",
     "ALTER TABLE accounts ADD COLUMN room_code TEXT NOT NULL DEFAULT '';"
     "CREATE TABLE rooms(building TEXT NOT NULL, id INTEGER NOT NULL, name TEXT NOT NULL DEFAULT '',"
     "  second TEXT NOT NULL DEFAULT '', third TEXT NOT NULL DEFAULT '', description TEXT NOT NULL DEFAULT '',"
     "  visitors INTEGER NOT NULL DEFAULT 0 CHECK(visitors >= 0), capacity INTEGER NOT NULL DEFAULT 1 CHECK(capacity >= 0),"
     "  number TEXT NOT NULL DEFAULT '' CHECK(length(number) <= 3),"
     "  lock INTEGER NOT NULL DEFAULT 1 CHECK(lock BETWEEN 1 AND 3),"
     "  code TEXT NOT NULL CHECK(length(code) <= 10), password TEXT NOT NULL DEFAULT '',"
     "  PRIMARY KEY(building, id));"
     "CREATE TABLE crowding(zone TEXT NOT NULL, place TEXT NOT NULL, visitors INTEGER NOT NULL DEFAULT 0,"
     "  capacity INTEGER NOT NULL DEFAULT 1, PRIMARY KEY(zone, place));",
     nullptr},
    // The place an account left the world in; the log-on tells it with the position
    // and angle of the account's appearance and the account's mode as its kind.
    {"stored place", "ALTER TABLE accounts ADD COLUMN stored_place TEXT NOT NULL DEFAULT '';", nullptr},
};

// What the configuration names and the database lacks; what play changed stays.
void FillTravel(GameState& state, const Options& config)
{
    // IGNORE skips a room that is already there, and also one that breaks a CHECK, such as a lock
    // of 4 or a number of four characters, without an error.
    Statement room = state.Prepare(
        "INSERT OR IGNORE INTO rooms(building, id, name, second, third, description, visitors, capacity, number, lock,"
        " code, password) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RoomSeed& r : config.rooms) {
        // The statement is prepared once for all rooms, so it has to be reset before the next
        // values are bound.
        room.Reset();
        room.With(r.building, r.id, r.name, r.second, r.third, r.description, r.visitors, r.capacity, r.number, r.lock,
                  r.code, r.password)
            .Run();
    }
    Statement crowd =
        state.Prepare("INSERT OR IGNORE INTO crowding(zone, place, visitors, capacity) VALUES(?, ?, ?, ?)");
    for (const CrowdingSeed& c : config.crowding) {
        crowd.Reset();
        // Zone and place are single characters in the configuration but TEXT in the table, so each
        // is bound as a string of one character; CrowdingOfZone asks in the same form.
        crowd.With(std::string(1, c.zone), std::string(1, c.place), c.visitors, c.capacity).Run();
    }
    // Fills only an empty stored place, so a restart does not move an account back to the
    // configured one. A line for an unknown account changes nothing and raises no error, unlike
    // the room owners below.
    Statement stored = state.Prepare("UPDATE accounts SET stored_place = ? WHERE id = ? AND stored_place = ''");
    for (const StoredPlaceSeed& p : config.storedPlaces) {
        stored.Reset();
        stored.With(p.code, p.account).Run();
    }
    Statement owner = state.Prepare("UPDATE accounts SET room_code = ? WHERE id = ? AND room_code = ''");
    for (const RoomOwnerSeed& o : config.roomOwners) {
        owner.Reset();
        owner.With(o.code, o.account).Run();
        // No row changes either because the account already has a room code, which is fine and
        // stays, or because there is no such account. The second query tells the two apart, and
        // only a missing account throws.
        if (state.Changes() == 0) {
            Statement known = state.Prepare("SELECT 1 FROM accounts WHERE id = ?");
            if (!known.With(o.account).Step()) throw StateError("a room for no account: " + o.account, 0);
        }
    }
}

} // namespace

const StatePart& TravelStatePart()
{
    static const StatePart part{"Travel", kTravelSteps, FillTravel};
    return part;
}

// An account without a room is still kTravelOk, with an empty code, so callers have to look at
// both.
DWORD PrivRoomCodeOf(GameState& state, const std::string& account, std::string& code)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT room_code FROM accounts WHERE id = ?");
        if (!s.With(account).Step()) return kTravelNoAccount;
        code = s.Text(0);
        return kTravelOk;
    });
}

// False stands both for an unknown account and for one with no stored place. The position and
// angle come from the account's own columns, not from anything stored with the place.
bool StoredPlaceOf(GameState& state, const std::string& account, StoredPlace& place)
{
    return state.Read([&] {
        Statement s =
            state.Prepare("SELECT stored_place, x, y, z, az FROM accounts WHERE id = ? AND stored_place <> ''");
        if (!s.With(account).Step()) return false;
        place.code = s.Text(0);
        place.x = static_cast<float>(s.Real(1));
        place.y = static_cast<float>(s.Real(2));
        place.z = static_cast<float>(s.Real(3));
        place.angle = static_cast<float>(s.Real(4));
        return true;
    });
}

// Replaces what the list held. A building without rooms gives kTravelOk and an empty list.
DWORD RoomsOfBuilding(GameState& state, const std::string& building, std::vector<CRoomInfoRec>& rooms)
{
    return state.Read([&] {
        Statement s =
            state.Prepare("SELECT id, name, second, third, description, visitors, capacity, number, lock, code"
                          " FROM rooms WHERE building = ? ORDER BY id");
        s.With(building);
        rooms.clear();
        while (s.Step()) {
            CRoomInfoRec r;
            // The record's number is the row's id, while the number column, a text of up to three
            // characters, goes to label. The hidden field gets the lock value of 1 to 3, so it is
            // not a yes or no.
            r.number = static_cast<DWORD>(s.Int(0));
            r.title = s.Text(1);
            r.text2 = s.Text(2);
            r.text3 = s.Text(3);
            r.rowData = s.Text(4);
            r.shownFirst = static_cast<int>(s.Int(5));
            r.shownSecond = static_cast<int>(s.Int(6));
            r.label = s.Text(7).c_str();
            r.hidden = static_cast<int>(s.Int(8));
            r.roomCode = s.Text(9).c_str();
            rooms.push_back(std::move(r));
        }
        return kTravelOk;
    });
}

DWORD CrowdingOfZone(GameState& state, char zone, std::vector<CPortalDensityRec>& places)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT place, visitors, capacity FROM crowding WHERE zone = ? ORDER BY place");
        s.With(std::string(1, zone));
        places.clear();
        while (s.Step()) {
            const std::string place = s.Text(0);
            // An empty place text has no first character, so it is given as '\0'.
            places.push_back({place.empty() ? '\0' : place[0], static_cast<int>(s.Int(1)), static_cast<int>(s.Int(2))});
        }
        return kTravelOk;
    });
}

} // namespace gameserver
