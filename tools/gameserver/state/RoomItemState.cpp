#include "RoomItemState.h"

namespace gameserver {

namespace {

constexpr DWORD kRoomItemFurnitureClass = 1003;

const char* const kColumns =
    "SELECT o.id, f.type, f.x, f.y, f.z, f.az, f.furniture_owner, f.type2, f.link, f.durability"
    " FROM objects o JOIN furnishings f ON f.object = o.id WHERE o.class = ? AND f.furniture_owner = ? ";

FurnitureRecord Row(Statement& s)
{
    FurnitureRecord f;
    f.id = s.Int(0);
    f.type = static_cast<DWORD>(s.Int(1));
    f.x = static_cast<float>(s.Real(2));
    f.y = static_cast<float>(s.Real(3));
    f.z = static_cast<float>(s.Real(4));
    f.az = static_cast<float>(s.Real(5));
    f.owner = s.Text(6);
    f.type2 = static_cast<DWORD>(s.Int(7));
    f.link = s.Text(8);
    f.durability = static_cast<float>(s.Real(9));
    return f;
}

} // namespace

std::optional<FurnitureRecord> OwnFurnitureIn(GameState& state, const std::string& account, const std::string& place,
                                              std::int64_t row)
{
    if (account.empty()) return std::nullopt;
    return state.Read([&]() -> std::optional<FurnitureRecord> {
        Statement s = state.Prepare(std::string(kColumns) + "AND o.place = ? AND o.id = ?");
        if (!s.With(kRoomItemFurnitureClass, account, place, row).Step()) return std::nullopt;
        return Row(s);
    });
}

std::vector<FurnitureRecord> CarriedFurnitureOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        std::vector<FurnitureRecord> out;
        Statement s = state.Prepare(std::string(kColumns) + "AND o.place IS NULL ORDER BY o.id");
        s.With(kRoomItemFurnitureClass, account);
        while (s.Step()) {
            FurnitureRecord f = Row(s);
            f.existIn = 0;
            out.push_back(std::move(f));
        }
        return out;
    });
}

} // namespace gameserver
