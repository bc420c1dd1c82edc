// The accounts' stored client options: kept per account across reopening the file.
#include <gtest/gtest.h>

#include "OptionState.h"
#include "StateTestSupport.h"

namespace {

// Stores sound options for one account and macros for another, closes the state, and checks on a
// second state over the same file that each comes back only for the account it was stored for.
TEST(OptionState, SoundAndMacrosStayPerAccount)
{
    statetest::TempFolder folder;
    const auto file = folder / "state.db";
    CSoundOptionRec sound;
    sound.soundOn = false;
    const float volumes[7] = {0.0f, 0.5f, 1.0f, 0.75f, 0.2f, 0.85f, 0.33f};
    for (int i = 0; i < 7; ++i) sound.SetVolume(i, volumes[i]);
    CSlotTable macros;
    macros.first[1] = 35;
    macros.text[1] = CString("hello");
    {
        gameserver::GameState state(file, statetest::ThreeAccounts());
        // An account with nothing stored gives an empty result, not a record of defaults.
        EXPECT_FALSE(gameserver::StoredSoundOptions(state, "a"));
        EXPECT_FALSE(gameserver::StoredMacroOptions(state, "a"));
        gameserver::StoreSoundOptions(state, "a", sound);
        gameserver::StoreMacroOptions(state, "b", macros);
        sound.SetVolume(1, 0.6f); // a second store replaces the first
        gameserver::StoreSoundOptions(state, "a", sound);
    }
    gameserver::GameState state(file, statetest::ThreeAccounts());
    const auto got = gameserver::StoredSoundOptions(state, "a");
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->soundOn);
    EXPECT_TRUE(got->secondOn);
    // Compared exactly, so the volumes must survive storing without rounding. Index 1 expects 0.6
    // from the second store, not the 0.5 of the first.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(got->Volume(i), i == 1 ? 0.6f : volumes[i]) << i;
    EXPECT_FALSE(gameserver::StoredSoundOptions(state, "b"));
    const auto m = gameserver::StoredMacroOptions(state, "b");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->first[1], 35);
    EXPECT_EQ(std::string(m->text[1].c_str()), "hello");
    for (int s : {0, 2, 7}) {
        // Only slot 1 was filled; the slots left alone must come back as -1.
        EXPECT_EQ(m->first[s], -1);
        EXPECT_EQ(m->second[s], -1);
    }
    const auto steps = state.AppliedSteps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "Options/sound and macros"), steps.end());
}

} // namespace
