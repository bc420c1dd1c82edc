#include "RoomItemState.h"

namespace gameserver {

namespace {

constexpr DWORD kRoomItemFurnitureClass = 1003;

// A user's own furniture; the callers add the rest of the conditions.
std::string OwnFurnitureSelect()
{
    return std::string(kFurnitureRecordSelect) + " WHERE o.class = ? AND f.furniture_owner = ? ";
}

} // namespace

std::optional<FurnitureRecord> OwnFurnitureIn(GameState& state, const std::string& account, const std::string& place,
                                              std::int64_t row)
{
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

} // namespace gameserver
