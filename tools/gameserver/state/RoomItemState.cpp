/*
 * Finds the furniture a user owns, either standing in a room or carried, and sets a carried piece
 * down. One shared query fixes class and owner, and the callers add the place: a NULL place means
 * carried, and a code names the room. Setting a piece down fills in that place, so the piece
 * leaves the carried list and can be found in the room.
 */
#include "RoomItemState.h"

namespace gameserver {

namespace {

constexpr DWORD kRoomItemFurnitureClass = 1003;

// A user's own furniture; the callers add the rest of the conditions.
std::string OwnFurnitureSelect()
{
    // The first two parameters are class and owner, so callers bind those before their own. The
    // trailing space lets them append a condition directly.
    return std::string(kFurnitureRecordSelect) + " WHERE o.class = ? AND f.furniture_owner = ? ";
}

} // namespace

std::optional<FurnitureRecord> OwnFurnitureIn(GameState& state, const std::string& account, const std::string& place,
                                              std::int64_t row)
{
    // An empty account would otherwise match furniture whose owner column is empty.
    if (account.empty()) return std::nullopt;
    return state.Read([&]() -> std::optional<FurnitureRecord> {
        Statement s = state.Prepare(OwnFurnitureSelect() + "AND o.place = ? AND o.id = ?");
        if (!s.With(kRoomItemFurnitureClass, account, place, row).Step()) return std::nullopt;
        return FurnitureRecordOf(s);
    });
}

std::vector<FurnitureRecord> CarriedFurnitureOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        std::vector<FurnitureRecord> out;
        Statement s = state.Prepare(OwnFurnitureSelect() + "AND o.place IS NULL ORDER BY o.id");
        s.With(kRoomItemFurnitureClass, account);
        while (s.Step()) {
            FurnitureRecord f = FurnitureRecordOf(s);
            f.existIn = 0;
            out.push_back(std::move(f));
        }
        return out;
    });
}

// Gives back the piece with its new position, or nullopt if it is not carried by this account. A
// second call for the same row finds its place already set and gives nullopt.
std::optional<FurnitureRecord> SetDownCarriedFurniture(GameState& state, const std::string& account,
                                                       const std::string& place, std::int64_t row, float x, float y,
                                                       float z, float az)
{
    if (account.empty() || place.empty()) return std::nullopt;
    return state.Transaction([&]() -> std::optional<FurnitureRecord> {
        // The record is copied out of the block, so the reading statement is gone before the rows
        // it read are updated.
        std::optional<FurnitureRecord> found;
        {
            Statement carried = state.Prepare(OwnFurnitureSelect() + "AND o.place IS NULL AND o.id = ?");
            if (carried.With(kRoomItemFurnitureClass, account, row).Step()) found = FurnitureRecordOf(carried);
        }
        if (!found) return std::nullopt;
        FurnitureRecord& f = *found;
        state.Prepare("UPDATE objects SET place = ? WHERE id = ?").With(place, row).Run();
        state.Prepare("UPDATE furnishings SET x = ?, y = ?, z = ?, az = ? WHERE object = ?")
            .With(double{x}, double{y}, double{z}, double{az}, row)
            .Run();
        // The record was read before the update, so the new position has to be copied into it by
        // hand.
        f.x = x;
        f.y = y;
        f.z = z;
        f.az = az;
        return found;
    });
}

} // namespace gameserver
