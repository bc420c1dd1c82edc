#include "ShopState.h"

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

const SchemaStep kSteps[] = {
    {"shop goods",
     "CREATE TABLE shop_goods(id INTEGER PRIMARY KEY, place TEXT NOT NULL, template INTEGER NOT NULL,"
     "  code TEXT NOT NULL DEFAULT '', count INTEGER NOT NULL DEFAULT 1, price INTEGER NOT NULL DEFAULT 0,"
     "  durability REAL NOT NULL DEFAULT 0, seed TEXT UNIQUE);",
     nullptr},
};

void Fill(GameState& state, const Options& config)
{
    int n = 0;
    for (const ShopSeed& s : config.shopGoods) {
        // The n-th line of a place marks its good, so a restart adds nothing twice.
        const std::string seed = s.place + "#" + std::to_string(n++);
        state
            .Prepare("INSERT OR IGNORE INTO shop_goods(place, template, code, count, price, durability, seed)"
                     " VALUES(?, ?, ?, ?, ?, ?, ?)")
            .With(s.place, std::int64_t{s.templateId}, s.code, s.count, s.price, s.durability, seed)
            .Run();
    }
}

} // namespace

const StatePart& ShopsStatePart()
{
    static const StatePart part{"Shops", kSteps, &Fill};
    return part;
}

std::vector<ShopGood> ShopGoodsIn(GameState& state, const std::string& place)
{
    return state.Read([&] {
        std::vector<ShopGood> out;
        Statement s = state.Prepare("SELECT template, code, count, price, durability FROM shop_goods WHERE place = ? ORDER BY id");
        s.With(place);
        while (s.Step()) out.push_back({static_cast<DWORD>(s.Int(0)), s.Text(1), s.Int(2), s.Int(3), s.Real(4)});
        return out;
    });
}

} // namespace gameserver
