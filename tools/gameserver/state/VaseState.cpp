/*
 * Keeps flowers in two forms: a vase has one row with a single kind and its count, and an account
 * has four counts in one text column. ChangeFlowers alters an account's count and AddFlowerToVase
 * puts one flower into a vase; neither calls the other, so moving a flower from hand to vase takes
 * both.
 */
#include "VaseState.h"

#include <map>
#include <vector>

#include "StateLists.h"
#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

const SchemaStep kVaseSteps[] = {
    {"vase flowers",
     "CREATE TABLE vase_flowers(object INTEGER PRIMARY KEY REFERENCES objects(id) ON DELETE CASCADE,"
     "  kind INTEGER NOT NULL, count INTEGER NOT NULL CHECK(count >= 0));",
     nullptr},
};

// The furniture lines name their objects by place and order (as the furniture part
// seeds them); a vase's flowers are added once, and what play changed stays.
void FillVase(GameState& state, const Options& config)
{
    std::map<std::string, int> perPlace;
    for (const FurnitureSeed& f : config.furniture) {
        // The number goes up for every furniture line, with flowers or without, because it has to
        // match the seeds of the objects. The third line of place "p" is "furniture:p:2" even when
        // the first two hold no flowers.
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
    static const StatePart part{"Vases", kVaseSteps, FillVase};
    return part;
}

// A vase without a row gives VaseFlowers as it is built by default.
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

// A negative delta takes flowers away. The change is refused, and the text left as it was, when
// the count would fall below 0.
bool ChangeFlowers(GameState& state, const std::string& account, int slot, LONG delta)
{
    if (slot < 0 || slot > 3) return false;
    return state.Transaction([&] {
        Statement s = state.Prepare("SELECT flowers FROM accounts WHERE id = ?");
        if (!s.With(account).Step()) return false;
        std::vector<LONG> counts = SplitNumbers<LONG>(s.Text(0));
        // An empty text splits into no entries and a short one into fewer than four; the missing
        // counts become 0, so the slot can be indexed.
        counts.resize(4, 0);
        // Added in 64 bits: 2147483647 plus 1 gives 2147483648, which the next line refuses, where
        // 32 bits would overflow.
        const std::int64_t now = std::int64_t{counts[static_cast<size_t>(slot)]} + delta;
        if (now < 0 || now > 0x7FFFFFFF) return false;
        counts[static_cast<size_t>(slot)] = static_cast<LONG>(now);
        state.Prepare("UPDATE accounts SET flowers = ? WHERE id = ?").With(JoinNumbers(counts), account).Run();
        return true;
    });
}

bool AddFlowerToVase(GameState& state, std::int64_t furniture, LONG kind)
{
    return state.Transaction([&] {
        Statement s = state.Prepare("SELECT 1 FROM objects WHERE id = ? AND class = 1003");
        if (!s.With(furniture).Step()) return false;
        // A flower of the kind already there raises the count, 3 to 4; another kind replaces them
        // all and starts at 1. Both right-hand sides read the row as it was before the update, so
        // setting kind does not disturb the comparison.
        state
            .Prepare("INSERT INTO vase_flowers(object, kind, count) VALUES(?1, ?2, 1) ON CONFLICT(object) DO UPDATE SET"
                     " count = CASE WHEN kind = ?2 THEN count + 1 ELSE 1 END, kind = ?2")
            .With(furniture, std::int64_t{kind})
            .Run();
        return true;
    });
}

} // namespace gameserver
