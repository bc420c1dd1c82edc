/*
 * Pins down the random number sequence and several small game services with exact expected
 * results. The generator has one shared state: SeedRandom loads it from a table, NextRandom
 * advances it and the plain range functions draw from it, so a test seeds before it relies on a
 * value. The seeded forms give the same answer for the same seed whatever was drawn in between.
 * The clock and the key source are shared as well, set for one test and taken out at its end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "app/GameKeys.h"
#include "app/GameRandom.h"
#include "platform/Clock.h"

TEST(GameRandom, FollowsTheSeedTable)
{
    SeedRandom(0);
    EXPECT_EQ(GetRandomState(), 28985u);
    // A step multiplies the state by 69069, then adds a table entry and 1, and returns the low 28
    // bits. Here t = 2001964965, whose low byte is 165, so entry 165 is the one added.
    const DWORD t = 28985u * 69069u;
    // Entry (t & 0xFF) of the table, looked up by seeding with it.
    SeedRandom(t & 0xFF);
    const DWORD entry = GetRandomState();
    SeedRandom(0);
    EXPECT_EQ(NextRandom(), (t + entry + 1u) & 0x0FFFFFFFu);

    SeedRandom(256 + 1); // only the low byte picks the entry
    EXPECT_EQ(GetRandomState(), 27138u);
}

TEST(GameRandom, KnownSequence)
{
    // The first values after SeedRandom(0), worked out by hand from the table.
    SeedRandom(0);
    // The test above reads its entry from the table itself, so a changed entry would pass there;
    // fixed values catch it.
    EXPECT_EQ(NextRandom(), 122943086u);
    EXPECT_EQ(NextRandom(), 137251174u);
    EXPECT_EQ(NextRandom(), 3240062u);
    // Every client derives the same card from the same seed.
    EXPECT_EQ(RandomIntSeeded(1234, 0, 21), 12u);
}

TEST(GameRandom, RangesAndSeededForms)
{
    SeedRandom(3);
    const DWORD before = GetRandomState();
    // An empty range returns its bound without drawing, unlike RandomFloat(2, 2) below, which
    // still draws.
    EXPECT_EQ(RandomInt(5, 5), 5u);
    EXPECT_EQ(GetRandomState(), before); // no advance

    const DWORD a = RandomIntSeeded(1234, 0, 21);
    RandomInt(0, 100);
    EXPECT_EQ(RandomIntSeeded(1234, 0, 21), a);
    EXPECT_LE(a, 21u);

    std::set<int> buckets;
    for (int i = 0; i < 2000; ++i) {
        const float f = RandomFloat(0.1f, 0.4f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LT(f, 0.4f);
        // A width of 0.3 in steps of 0.03 gives buckets 0 to 9; f = 0.2 falls into bucket 3.
        buckets.insert(static_cast<int>((f - 0.1f) / 0.03f));
    }
    EXPECT_EQ(buckets.size(), 10u); // spread over the whole range

    SeedRandom(7);
    DWORD s = GetRandomState();
    EXPECT_EQ(RandomFloat(2, 2), 2.0f);
    SeedRandom(7);
    NextRandom();
    NextRandom();
    // Had two draws left the state alone, the equality below would prove nothing.
    EXPECT_NE(s, GetRandomState());
    s = GetRandomState();
    SeedRandom(7);
    RandomFloat(2, 2);
    EXPECT_EQ(GetRandomState(), s); // advanced exactly twice

    EXPECT_EQ(RandomFloatSeeded(99, -1, 1), RandomFloatSeeded(99, -1, 1));
    Vec3 u;
    RandomUnitVectorSeeded(u, 42);
    EXPECT_NEAR(Vec3Length(u), 1.0f, 1e-4f);
}

TEST(GameServices, FramesPerSecondWindow)
{
    platform::FakeClock clock(1000);
    platform::SetClock(&clock);
    ResetFramesPerSecond();
    EXPECT_EQ(ComputeFramesPerSecond(), -1.0); // no time has passed
    for (int i = 0; i < 30; ++i) {
        clock.Advance(100);
        ComputeFramesPerSecond();
    }
    clock.Advance(100);
    // One frame per 100 ms is 10 frames a second.
    EXPECT_NEAR(ComputeFramesPerSecond(), 10.0, 0.5);
    // The clock is a local object, so it is taken out before it goes out of scope.
    platform::SetClock(nullptr);
}

TEST(GameServices, Bitmap8HeaderBytes)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(WriteBitmap8(f, 256, 256));
    for (int row = 0; row < 256; ++row) {
        BYTE line[256] = {};
        std::fwrite(line, 1, sizeof line, f);
    }
    // 54 header bytes, 256 palette entries of 4 bytes and 256 x 256 pixels: 54 + 1024 + 65536 =
    // 66614. Rows need no padding because 256 is a multiple of 4.
    EXPECT_EQ(std::ftell(f), 66614);
    // C also requires repositioning between writing a stream and reading it.
    std::rewind(f);
    BYTE h[1078];
    ASSERT_EQ(std::fread(h, 1, sizeof h, f), sizeof h);
    std::fclose(f);
    const BYTE expected[54] = {
        'B', 'M', 0x36, 0x04, 0x01, 0x00, 0, 0, 0,    0,    0x36, 0x04, 0, 0, // file header: size 66614, pixels at 1078
        40,  0,   0,    0,    0,    1,    0, 0, 0,    1,    0,    0,    1, 0,
        8,   0,   0,    0,    0,    0, // 256 x 256, 1 plane, 8 bits, no compression
        0,   0,   1,    0,    0x60, 0x0F, 0, 0, 0x60, 0x0F, 0,    0,    0, 1,
        0,   0,   0,    1,    0,    0,
    };
    for (int i = 0; i < 54; ++i) EXPECT_EQ(h[i], expected[i]) << "byte " << i;
    // Palette entry 200 starts at byte 54 + 4 * 200 = 854 and holds the grey level 200.
    EXPECT_EQ(h[54 + 4 * 200], 200);
    EXPECT_EQ(h[54 + 4 * 200 + 2], 200);
    EXPECT_EQ(h[54 + 4 * 200 + 3], 0);
}

TEST(GameServices, MovementKeys)
{
    SetGameKeyStateSource([](int vk) -> SHORT {
        if (vk == VK_UP || vk == VK_SHIFT) return static_cast<SHORT>(0x8000);
        if (vk == VK_LEFT) return static_cast<SHORT>(0x8100); // high byte not exactly 0x80
        return 0;
    });
    DWORD keys = 0xFFFF;
    ReadMovementKeys(keys);
    // The pressed keys give two bits. VK_LEFT adds none because its high byte is 0x81, and the
    // starting 0xFFFF is replaced as a whole.
    EXPECT_EQ(keys, 0x14u);
    SetGameKeyStateSource([](int) -> SHORT { return 0; });
    ReadMovementKeys(keys);
    EXPECT_EQ(keys, 0u);
    SetGameKeyStateSource(nullptr);
}

TEST(GameServices, SmallParsers)
{
    float f[3] = {9, 9, 9};
    ParseFloats3(f, "1.5 -2");
    EXPECT_FLOAT_EQ(f[0], 1.5f);
    EXPECT_FLOAT_EQ(f[1], -2.0f);
    // A missing number becomes 0 instead of keeping the old 9.
    EXPECT_FLOAT_EQ(f[2], 0.0f);
    int n[4];
    std::string longText(300, '7');
    ParseInts(n, 4, longText.c_str()); // bounded copy of a long text
    EXPECT_EQ(n[1], 0);
    ParseInts(n, 4, "1 2 3 4 5");
    EXPECT_EQ(n[3], 4);
    // The value moves from 0 towards the first argument by at most the third: 10 is cut to 3,
    // while 1 is within reach.
    EXPECT_FLOAT_EQ(ApproachValue(10, 0, 3), 3);
    EXPECT_FLOAT_EQ(ApproachValue(1, 0, 3), 1);
    EXPECT_FLOAT_EQ(ApproachValue(-10, 0, 3), -3);

    Vec3 a, b, c;
    AnglesToAxes({0, 0, 90}, a, b, c);
    EXPECT_NEAR(a.y, 1.0f, 1e-5f); // 90 * 3.14 / 180 is just short of a right angle
    EXPECT_GT(a.x, 0.0f);
}
