// The data side's sample tables are read back by their readers.
#include <gtest/gtest.h>

#include "TempInstall.h"

#include "SampleDataTables.h"
#include "world/DataTables.h"
#include "world/ItemDatabase.h"

TEST(SampleDataTables, ReadersTakeWhatTheWriterWrote)
{
    TempInstall install;
    std::string error;
    ASSERT_TRUE(sampledata::WriteDataTablesSample(install.Root(), &error)) << error;
    ASSERT_TRUE(ReadItemDatabase());
    EXPECT_EQ(ItemDatabase.Count(), 3);
    EXPECT_EQ(GetItemDbByteProperty(0x1D0001, "FoodType"), 1);
    EXPECT_EQ(GetItemDbTexturePrices(0xC0001, 0), (std::vector<WORD>{100, 150}));
    ReadRoomPrices();
    EXPECT_EQ(GetRoomPriceValue(10002, 3), 3500);
    ReadPlacementMaps(); // world 0 has no height map here: its present map is read, then the reading ends
    EXPECT_EQ(PresentMap(0).size(), 65536u);
    EXPECT_EQ(PresentMap(0)[98 * 256 + 98], 1);
    EXPECT_EQ(PresentMap(0)[98 * 256 + 99], 0);
    ItemDatabase.Clear();
    ClearPlacementMaps();
}
