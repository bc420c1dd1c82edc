/*
 * Keeps an account's sound and macro settings in two SQL tables and converts between their rows
 * and the in-memory records. Sound settings fill one row per account, while macros take one row
 * per slot, so a macro save rewrites several rows together. Loads run inside state.Read and saves
 * inside state.Transaction. A load that finds no usable row gives nullopt, which leaves the choice
 * of defaults to the caller.
 */
#include "OptionState.h"

namespace gameserver {

namespace {

const SchemaStep kOptionsSteps[] = {
    {"sound and macros",
     "CREATE TABLE sound_options(account TEXT PRIMARY KEY REFERENCES accounts(id), sound_on INTEGER NOT NULL,"
     "  second_on INTEGER NOT NULL, v0 REAL NOT NULL, v1 REAL NOT NULL, v2 REAL NOT NULL, v3 REAL NOT NULL,"
     "  v4 REAL NOT NULL, v5 REAL NOT NULL, v6 REAL NOT NULL);"
     "CREATE TABLE macro_options(account TEXT NOT NULL REFERENCES accounts(id),"
     "  slot INTEGER NOT NULL CHECK(slot BETWEEN 0 AND 7), action INTEGER NOT NULL, second INTEGER NOT NULL,"
     "  text TEXT NOT NULL, PRIMARY KEY(account, slot));",
     nullptr},
};

} // namespace

const StatePart& OptionsStatePart()
{
    static const StatePart part{"Options", kOptionsSteps, nullptr};
    return part;
}

std::optional<CSoundOptionRec> StoredSoundOptions(GameState& state, const std::string& account)
{
    return state.Read([&]() -> std::optional<CSoundOptionRec> {
        Statement s = state.Prepare("SELECT sound_on, second_on, v0, v1, v2, v3, v4, v5, v6 FROM sound_options"
                                    " WHERE account = ?");
        if (!s.With(account).Step()) return std::nullopt;
        CSoundOptionRec r;
        r.soundOn = s.Int(0) != 0;
        r.secondOn = s.Int(1) != 0;
        // The two switches take columns 0 and 1, so volume i sits in column 2 + i: volume 0 in
        // column 2, volume 6 in column 8.
        for (int i = 0; i < 7; ++i) r.SetVolume(i, static_cast<float>(s.Real(2 + i)));
        return r;
    });
}

void StoreSoundOptions(GameState& state, const std::string& account, const CSoundOptionRec& o)
{
    state.Transaction([&] {
        // The values are bound by position, so their order must stay that of the columns in CREATE
        // TABLE.
        state.Prepare("INSERT OR REPLACE INTO sound_options VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .With(account, o.soundOn, o.secondOn, double{o.Volume(0)}, double{o.Volume(1)}, double{o.Volume(2)},
                  double{o.Volume(3)}, double{o.Volume(4)}, double{o.Volume(5)}, double{o.Volume(6)})
            .Run();
    });
}

std::optional<CSlotTable> StoredMacroOptions(GameState& state, const std::string& account)
{
    return state.Read([&]() -> std::optional<CSlotTable> {
        Statement s = state.Prepare("SELECT slot, action, second, text FROM macro_options WHERE account = ?");
        s.With(account);
        CSlotTable t;
        bool any = false;
        while (s.Step()) {
            const auto slot = s.Int(0);
            // The slot number indexes fixed arrays, so a row outside their range is skipped and
            // does not count as found.
            if (slot < 0 || slot >= CSlotTable::kSlots) continue;
            t.first[slot] = static_cast<int>(s.Int(1));
            t.second[slot] = static_cast<int>(s.Int(2));
            t.text[slot] = CString(s.Text(3).c_str());
            any = true;
        }
        if (!any) return std::nullopt;
        return t;
    });
}

void StoreMacroOptions(GameState& state, const std::string& account, const CSlotTable& m)
{
    state.Transaction([&] {
        // The old rows go first, because (account, slot) is the primary key and a plain INSERT
        // would fail on a slot saved before.
        state.Prepare("DELETE FROM macro_options WHERE account = ?").With(account).Run();
        // Blank slots are written too, so a table saved with no macros still loads as a table and
        // not as nullopt.
        for (int slot = 0; slot < CSlotTable::kSlots; ++slot)
            state.Prepare("INSERT INTO macro_options VALUES(?, ?, ?, ?, ?)")
                .With(account, slot, m.first[slot], m.second[slot], std::string(m.text[slot].c_str()))
                .Run();
    });
}

} // namespace gameserver
