// The social dialogs' small rules: level titles and stars, the houses, flower counts
// and bars, the role's limit, and the jail's durations.
#include <gtest/gtest.h>

#include <limits>

#include "DialogHarness.h"
#include "app/Strings.h"
#include "social/SocialTexts.h"

namespace {

// The titles come from the installation's strings: the harness writes and loads them.
class LevelTitle : public ::testing::Test {
protected:
    dialogtest::DialogHarness h;
};

TEST_F(LevelTitle, TitlesAndStarsByLevelAndRank)
{
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    auto sub = [](int n) { return std::string(GetUiString(n)); };
    struct Case {
        int level, rank;
        std::string title;
        int stars;
    } const cases[] = {
        {0, 0, "error", 0},
        {-5, 0, "error", 0},
        {1, 0, sub(1012) + "/" + sub(707), 1},
        {3, 0, sub(1012) + "/" + sub(707), 3},
        {24, 0, sub(1012) + "/" + sub(714), 3},
        {25, 0, sub(1013) + "/" + sub(707), 1},
        {96, 0, sub(1015) + "/" + sub(714), 3},
        {97, 0, sub(1016), 1},
        {100, 0, sub(1016), 3},
        {250, 0, sub(1016), 3},
        {50, 1, sub(746), 0},
        {50, 2, sub(747), 0},
        {50, 20, sub(747), 0},
        {50, 21, sub(1014) + "/" + sub(707), 2},
    };
    for (const Case& c : cases) {
        std::string title;
        EXPECT_EQ(GetLevelTitle(c.level, c.rank, title), c.stars) << c.level << " " << c.rank;
        EXPECT_EQ(title, c.title) << c.level << " " << c.rank;
    }
}

TEST(SocialTexts, HousesSplitAtEverySlashWithTheLastPieceKept)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitHouses("Sea view/Hill top/"), (V{"Sea view", "Hill top", ""}));
    EXPECT_EQ(SplitHouses(""), (V{""}));
    EXPECT_EQ(SplitHouses("One"), (V{"One"}));
    EXPECT_EQ(SplitHouses("/"), (V{"", ""}));
}

TEST(SocialTexts, FlowerCountsAndBars)
{
    EXPECT_EQ(FlowerCountText(100000), "MAX");
    EXPECT_EQ(FlowerCountText(99999), "99999");
    EXPECT_EQ(FlowerCountText(0), "0");
    EXPECT_EQ(FlowerCountText(-1), "Error");
    using L = std::array<int, 4>;
    EXPECT_EQ(FlowerBarLengths({0, 0, 0, 0}, {2, 2, 2, 2}, 130), (L{0, 0, 0, 0}));
    EXPECT_EQ(FlowerBarLengths({-3, -1, 0, 0}, {2, 2, 2, 2}, 130), (L{0, 0, 0, 0}));
    // The largest value fills the span's pixels of its icons; the others in proportion.
    EXPECT_EQ(FlowerBarLengths({100, 50, 0, 25}, {2, 2, 5, 1}, 130), (L{65, 32, 0, 32}));
    EXPECT_EQ(FlowerBarLengths({100, 50, 0, 25}, {2, 2, 5, 1}, 60), (L{30, 15, 0, 15}));
    // An icon without width draws no bar instead of dividing by zero.
    EXPECT_EQ(FlowerBarLengths({100, 50, 0, 25}, {0, 2, 2, 2}, 130), (L{0, 32, 0, 16}));
    // Large counts do not overflow on the way.
    constexpr LONG kMost = std::numeric_limits<LONG>::max();
    EXPECT_EQ(FlowerBarLengths({kMost, kMost / 2, 0, 0}, {2, 2, 2, 2}, 130), (L{65, 32, 0, 0}));
}

TEST(SocialTexts, TheRoleStaysWithin24BytesAndOneLine)
{
    const std::string full(24, 'r');
    EXPECT_EQ(TrimRole(full), full);
    EXPECT_EQ(TrimRole(full + "s"), full);
    // A two-byte character that would straddle the limit goes whole.
    std::string wide(23, 'r');
    wide += '\xb0';
    wide += '\xa1';
    EXPECT_EQ(TrimRole(wide), std::string(23, 'r'));
    EXPECT_EQ(TrimRole("first\nsecond"), "first");
    EXPECT_EQ(TrimRole("a\nb\nc"), "a\nb");
}

TEST(SocialTexts, JailDurationsByRankAndItems)
{
    for (auto [rank, items] : {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {-1, 1}})
        EXPECT_EQ(JailDayItems(rank), items) << rank;
    EXPECT_EQ(JailHours(2, 3), 76); // "3" days and "4" hours
    EXPECT_EQ(JailHours(0, 1), 1);
    EXPECT_EQ(JailHours(5, 5), 256);
    EXPECT_EQ(JailHours(0, 0), -1); // the "0" hours item makes no jail
    EXPECT_EQ(JailHours(-1, 1), -1);
    EXPECT_EQ(JailHours(6, 1), -1);
}

TEST(SocialTexts, StaffRolesByRank)
{
    for (auto [rank, text] : {std::pair{1, 243}, {2, 245}, {3, 246}, {4, 255}, {5, 256}, {0, 0}, {6, 0}})
        EXPECT_EQ(StaffRoleString(rank), text) << rank;
}

} // namespace
