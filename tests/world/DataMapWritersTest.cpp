// The water and present map writers over a small hand-made terrain and objects.
#include <gtest/gtest.h>

#include "TempInstall.h"

#include <string>
#include <vector>

#include "world/DataMapWriters.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Tiles of a 4 x 4 terrain (row 0 at the top); tile 7 is water.
class Terrain : public IPlacementSource {
public:
    int tiles[4][4] = {{5, 5, 7, 7}, {5, 1, 7, 7}, {5, 31, 5, 5}, {5, 5, 5, 2}};
    std::vector<FootprintBox> boxes;

    int BaseTile(int c, int r) override { return (c < 4 && r < 4) ? tiles[r][c] : 5; }
    bool IsWaterTile(int tile) override { return tile == 7; }
    std::vector<FootprintBox> Footprints() override { return boxes; }
};

// The 8-bit bitmap header for an n x n image: file header, information header, grey
// palette, written out from the bitmap layout.
Bytes Header(uint32_t n)
{
    Bytes h(1078, 0);
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    h[0] = 'B', h[1] = 'M';
    put(2, n * n + 1078, 4);
    put(10, 1078, 4);
    put(14, 40, 4);
    put(18, n, 4);
    put(22, n, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(34, n * n, 4);
    put(38, 3936, 4);
    put(42, 3936, 4);
    put(46, 256, 4);
    put(50, 256, 4);
    for (int i = 0; i < 256; ++i) h[54 + 4 * i] = h[55 + 4 * i] = h[56 + 4 * i] = static_cast<unsigned char>(i);
    return h;
}

Bytes Read(const TempInstall& install, const std::string& path)
{
    const std::string s = install.Read(path);
    return Bytes(s.begin(), s.end());
}

} // namespace

TEST(DataMapWriters, WaterMapMasksWaterAndFreesFootprints)
{
    TempInstall install;
    install.Write("maps/.keep", "");
    Terrain terrain;
    // A box over the cell (3, 0) of the water, and one reaching past the mask's left
    // and bottom edges, cut to the cells (0..1, 3).
    terrain.boxes = {{100, -20, 120, -1}, {-500, -1000, 40, -100}};
    ASSERT_TRUE(WriteWaterMap("maps\\water.smp", 4, terrain));
    Bytes expected = Header(4);
    const Bytes rowsBottomFirst = {
        255, 255, 255, 255, // row 3
        255, 255, 255, 255, // row 2
        255, 255, 0,   0,   // row 1
        255, 255, 0,   255, // row 0
    };
    expected.insert(expected.end(), rowsBottomFirst.begin(), rowsBottomFirst.end());
    EXPECT_EQ(Read(install, "maps/water.smp"), expected);

    for (int n : {0, 257, -1}) EXPECT_FALSE(WriteWaterMap("maps\\bad.smp", n, terrain)) << n;
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "maps/bad.smp"));
}

TEST(DataMapWriters, PresentMapDropsLowAndEdgeTiles)
{
    TempInstall install;
    install.Write("world2/.keep", "");
    Terrain terrain;
    terrain.boxes = {{40, -40, 40, -40}}; // the cell (1, 1), a tile 1
    ASSERT_TRUE(WritePresentMap(2, terrain));
    const Bytes file = Read(install, "world2/present.smp");
    ASSERT_EQ(file.size(), 1078u + 65536u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 1078), Header(256));
    auto cell = [&](int c, int r) { return file[1078 + static_cast<size_t>(255 - r) * 256 + static_cast<size_t>(c)]; };
    EXPECT_EQ(cell(0, 0), 255);
    EXPECT_EQ(cell(2, 0), 0);   // water
    EXPECT_EQ(cell(1, 1), 255); // tile 1, but under a footprint
    EXPECT_EQ(cell(1, 2), 0);   // tile 31
    EXPECT_EQ(cell(3, 3), 255); // tile 2
    EXPECT_EQ(cell(200, 200), 255);
}
