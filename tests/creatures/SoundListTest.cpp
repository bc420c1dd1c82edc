// The list of sounds and smells creatures hear.
#include <gtest/gtest.h>

#include "creatures/SoundList.h"

TEST(SoundList, SixtyFourRecordsTakenFreedAndReadByIndex)
{
    EXPECT_EQ(SoundListActiveHead(), -1); // no list in the client
    EXPECT_EQ(SoundListFreeHead(), -1);
    EXPECT_EQ(SoundListRecord(0), nullptr);
    SoundListInsert(1, {}, 100, 5); // dropped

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
