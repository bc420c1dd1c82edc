/*
 * Checks the queue that holds one pending bridge command as a list of words, command name first
 * and arguments after it. The fixed command table supplies the names, ids and failure text
 * numbers. SetBridgeCommand takes either a table index or a name and reports whether it wrote. The
 * list is shared by the whole process, so the fixture empties it around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BridgeCommands.h"

using Words = std::vector<std::string>;

namespace {

class BridgeList : public ::testing::Test {
protected:
    void SetUp() override { ClearBridgeCommand(); }
    void TearDown() override { ClearBridgeCommand(); }
};

} // namespace

TEST_F(BridgeList, TableHoldsTheCommandsInOrder)
{
    struct Row {
        const char* name;
        int id;
        int failure;
    };
    const Row expected[] = {
        {"FirstConnect", 1, -1},          {"SetPlayerAppearance", 2, -1},
        {"WarpIntoPrivRoom", 3, 13},      {"WarpIntoOutside", 4, 14},
        {"WarpIntoShop", 5, 15},          {"WarpIntoVesto", 6, 16},
        {"WarpIntoChattel", 7, 17},       {"KnockAndWarpIntoPrivRoom", 8, 18},
        {"WarpIntoBuildingFront", 9, 14},
    };
    // Ids start at 1 while the table is indexed from 0, so the row at index 3 has id 4.
    const auto table = BridgeCommandTable();
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].name, expected[i].name);
        EXPECT_EQ(table[i].id, expected[i].id);
        EXPECT_EQ(table[i].failureText, expected[i].failure);
    }
    // Comparing addresses proves that the lookup returns the table's own row and ignores case.
    EXPECT_EQ(FindBridgeCommand("warpintooutside"), &table[kBridgeWarpIntoOutside]);
    EXPECT_EQ(FindBridgeCommand("WARPINTOBUILDINGFRONT"), &table[kBridgeWarpIntoBuildingFront]);
    // One letter short: a prefix of a name is no match.
    EXPECT_EQ(FindBridgeCommand("WarpIntoOutsid"), nullptr);
    EXPECT_EQ(FindBridgeCommand(""), nullptr);
}

TEST_F(BridgeList, EachWriterReplacesTheWholeList)
{
    EXPECT_FALSE(HasBridgeCommand());
    EXPECT_TRUE(PendingBridgeCommands().empty());

    EXPECT_TRUE(SetBridgeCommand(kBridgeWarpIntoOutside,
                                 {"1010100001", "4832.000000", "-3872.000000", "100.000000", "180.000000"}));
    EXPECT_TRUE(HasBridgeCommand());
    EXPECT_EQ(PendingBridgeCommands(),
              (Words{"WarpIntoOutside", "1010100001", "4832.000000", "-3872.000000", "100.000000", "180.000000"}));

    // A later command replaces the earlier one; arguments stay in their order.
    EXPECT_TRUE(SetBridgeCommand(kBridgeWarpIntoPrivRoom, {"2010300105", "secret"}));
    EXPECT_EQ(PendingBridgeCommands(), (Words{"WarpIntoPrivRoom", "2010300105", "secret"}));
    EXPECT_TRUE(SetBridgeCommand(kBridgeSetPlayerAppearance, {}));
    EXPECT_EQ(PendingBridgeCommands(), (Words{"SetPlayerAppearance"}));

    // By name: the table's spelling goes into the list whatever the caller's case.
    EXPECT_TRUE(SetBridgeCommand("warpintoshop", {"3010300101"}));
    EXPECT_EQ(PendingBridgeCommands(), (Words{"WarpIntoShop", "3010300101"}));

    // Clearing returns 0 whether or not anything was queued.
    EXPECT_EQ(ClearBridgeCommand(), 0);
    EXPECT_FALSE(HasBridgeCommand());
    EXPECT_EQ(ClearBridgeCommand(), 0);
}

TEST_F(BridgeList, UnknownCommandsLeaveTheListAsItWas)
{
    ASSERT_TRUE(SetBridgeCommand(kBridgeWarpIntoBuildingFront, {"1010100001", "3"}));
    const Words before = PendingBridgeCommands();
    // With nine rows the valid indexes are 0 to 8, so 9 is the first one past the end.
    for (int index : {-1, 9, 1000}) EXPECT_FALSE(SetBridgeCommand(index, {"x"})) << index;
    EXPECT_FALSE(SetBridgeCommand("WarpIntoNowhere", {"x"}));
    EXPECT_FALSE(SetBridgeCommand("", {}));
    EXPECT_EQ(PendingBridgeCommands(), before);
}
