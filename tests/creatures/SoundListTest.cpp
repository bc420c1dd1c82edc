// The list of sounds and smells creatures hear.
#include <gtest/gtest.h>

#include "app/GameContext.h"
#include "creatures/SoundList.h"

TEST(SoundList, SixtyFourRecordsTakenFreedAndReadByIndex)
{
    CSoundList list;
    list.Initialise(2); // two permanent player records
    SetActiveSoundList(&list);
    EXPECT_EQ(list.Count(2), 2);
    EXPECT_EQ(list.Count(1), 62);
    EXPECT_FLOAT_EQ(SoundListRecord(SoundListActiveHead())->expiry, -1.0f);
    for (int i = 0; i < 70; ++i) list.Insert(1, {static_cast<float>(i), 0, 0}, 100, i < 30 ? 0.3f : 5.0f, 10.0f);
    EXPECT_EQ(list.Count(2), 64); // the rest were dropped
    EXPECT_EQ(list.Count(1), 0);
    list.Expire(10.2f);
    EXPECT_EQ(list.Count(2), 64);
    list.Expire(10.31f); // the short ones have run out; the permanent ones stay
    EXPECT_EQ(list.Count(2), 34);
    EXPECT_EQ(list.Count(1), 30);
    EXPECT_NE(SoundListRecord(63), nullptr);
    EXPECT_EQ(SoundListRecord(64), nullptr);
    EXPECT_EQ(SoundListRecord(-1), nullptr);
    SetActiveSoundList(nullptr);
}

TEST(SoundList, TheActiveChainLetsWhatHasRunOutGoOnTheGameClock)
{
    CSoundList& list = ActiveSoundList(); // the fresh one every test gets
    GetGameContext()->drawTime = 20.0f;
    SoundListInsert(1, {1, 2, 3}, 300, 0.5f);
    SoundListInsert(8, {4, 5, 6}, 384, 30.0f);
    const LONG smell = SoundListActiveHead();
    ASSERT_GE(smell, 0);
    EXPECT_EQ(SoundListRecord(smell)->kind, 8);
    EXPECT_FLOAT_EQ(SoundListRecord(smell)->expiry, 50.0f);
    EXPECT_EQ(list.Count(2), 2);

    GetGameContext()->drawTime = 20.5f;
    EXPECT_EQ(SoundListActiveHead(), smell); // the sound is over, the smell lingers
    EXPECT_EQ(SoundListRecord(smell)->next, -1);
    EXPECT_EQ(list.Count(2), 1);
    DeleteGameContext();
}

TEST(SoundList, AQueryBeforeTheListWasInstalledStopsTheProgram)
{
    SetActiveSoundList(nullptr);
    EXPECT_DEATH(SoundListActiveHead(), "the creatures' sound list \\(SetActiveSoundList\\)");
    EXPECT_DEATH(SoundListInsert(1, {}, 100, 5), "sound list");
}
