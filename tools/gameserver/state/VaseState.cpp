#include "VaseState.h"

#include <map>

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

const SchemaStep kSteps[] = {
    {"vase flowers",
     "CREATE TABLE vase_flowers(object INTEGER PRIMARY KEY REFERENCES objects(id) ON DELETE CASCADE,"
     "  kind INTEGER NOT NULL, count INTEGER NOT NULL CHECK(count >= 0));",
     nullptr},
};

// The furniture lines name their objects by place and order (as the furniture part
// seeds them); a vase's flowers are added once, and what play changed stays.
void Fill(GameState& state, const Options& config)
{
    std::map<std::string, int> perPlace;
    for (const FurnitureSeed& f : config.furniture) {
        const std::string seed = "furniture:" + f.place + ":" + std::to_string(perPlace[f.place]++);
        if (f.flowerCount <= 0) continue;
        Statement object = state.Prepare("SELECT id FROM objects WHERE seed = ?");
        if (!object.With(seed).Step()) continue;
        state.Prepare("INSERT OR IGNORE INTO vase_flowers(object, kind, count) VALUES(?, ?, ?)")
            .With(object.Int(0), f.flowerType, f.flowerCount)
            .Run();
    }
}

} // namespace

const StatePart& VasesStatePart()
{
    static const StatePart part{"Vases", kSteps, Fill};
    return part;
}

VaseFlowers VaseFlowersOf(GameState& state, std::int64_t furniture)
{
    return state.Read([&] {
        VaseFlowers v;
        Statement s = state.Prepare("SELECT kind, count FROM vase_flowers WHERE object = ?");
        if (s.With(furniture).Step()) {
            v.type = static_cast<LONG>(s.Int(0));
            v.count = static_cast<LONG>(s.Int(1));
        }
        return v;
    });
}

} // namespace gameserver
