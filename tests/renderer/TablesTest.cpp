// Fog and shade, dither, blend and remap tables.
#include "RendererFixture.h"

namespace {

using rtest::RendererTest;
using namespace tarvofl::testing;

int FogEntry(int level, int i, int j, int k) { return FogShadeTable()[level * 32768 + i * 256 + j * 4 + k]; }

TEST_F(RendererTest, FogShadeTableLightsAndFogs)
{
    float fog[3] = {1.0f, 0.5f, 0.0f}; // bytes 255, 127, 0
    flFogfv(GL_FOG_COLOR, fog);
    // Level 0, full shade, texel channel 252: (31 * ((127 * 63) / 32)) / 31 = 250.
    EXPECT_EQ(FogEntry(0, 127, 63, 0), 250);
    EXPECT_EQ(FogEntry(0, 127, 63, 2), 250);
    // Level 31 is the pure fog colour whatever the texel.
    for (int k : {0, 1, 2}) {
        EXPECT_EQ(FogEntry(31, 127, 63, k), (k == 0 ? 255 : k == 1 ? 127 : 0));
        EXPECT_EQ(FogEntry(31, 0, 0, k), (k == 0 ? 255 : k == 1 ? 127 : 0));
    }
    // Half way: (15 * 255 + 16 * ((64 * 32) / 32)) / 31 = (3825 + 1024) / 31 = 156.
    EXPECT_EQ(FogEntry(15, 64, 32, 0), 156);
    EXPECT_EQ(FogEntry(0, 0, 63, 1), 0);
}

TEST_F(RendererTest, DitherRowsHaveTwoFOnesAndSaturate)
{
    const std::uint8_t* d = DitherTable();
    for (int f = 0; f < 8; ++f) {
        int ones = 0;
        for (int p = 0; p < 16; ++p) {
            ones += d[p * 256 + 8 + f] - 1; // value 8 + f: base 1 plus the pattern bit
        }
        EXPECT_EQ(ones, 2 * f) << "fraction " << f;
    }
    EXPECT_EQ(d[1 * 256 + 1], 1); // row 1, position 1 is set
    EXPECT_EQ(d[0 * 256 + 1], 0);
    EXPECT_EQ(d[1 * 256 + 255], 31); // 31 + 1 saturates at 31
}

TEST_F(RendererTest, BlendTableMixesByT)
{
    const std::uint8_t* b = BlendTable();
    EXPECT_EQ(b[0 * 1024 + 20 * 32 + 5], 20); // t 0: all a
    EXPECT_EQ(b[31 * 1024 + 20 * 32 + 5], 5); // t 31: all b
    EXPECT_EQ(b[10 * 1024 + 31 * 32 + 0], (31 * 21) / 31);
    EXPECT_EQ(b[16 * 1024 + 3 * 32 + 30], (3 * 15 + 30 * 16) / 31);
}

TEST_F(RendererTest, SaturationIdentityClearsBitFiveAndInvertsWithIt)
{
    flSetSaturation(0, 0, 0, 0, 0);
    const std::uint16_t* remap = RemapTable();
    const std::uint16_t* inverse = InverseRemapTable();
    for (int e = 0; e < 65536; e += 37) {
        const int expected = e & ~0x20;
        ASSERT_EQ(remap[e], expected) << e;
    }
    EXPECT_EQ(inverse[0x1234 & ~0x20], (0x1234 & ~0x20) | 0x20);
}

struct SatCase {
    int effect, a, b, c, d;
    int r, g, bl;   // input channels
    int er, eg, eb; // expected
};

class Saturation : public RendererTest, public ::testing::WithParamInterface<SatCase> {};

TEST_P(Saturation, MapsChannels)
{
    const SatCase s = GetParam();
    flSetSaturation(s.effect, s.a, s.b, s.c, s.d);
    const std::uint16_t out = RemapTable()[rtest::Rgb5(s.r, s.g, s.bl)];
    EXPECT_EQ((out >> 11) & 31, s.er);
    EXPECT_EQ((out >> 6) & 31, s.eg);
    EXPECT_EQ(out & 31, s.eb);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, Saturation,
    ::testing::Values(SatCase{3, 0, 0, 0, 0, 31, 31, 31, 31, 31, 29},  // white under the sepia-like effect
                      SatCase{1, 0, 0, 0, 0, 31, 0, 0, 18, 3, 3},      // l = 6: (31+6)/2, 6/2
                      SatCase{2, 0, 0, 0, 0, 0, 30, 0, 9, 16, 9},      // l = 18: (0+36)/4, (30+36)/4
                      SatCase{4, 0, 0, 0, 0, 20, 0, 0, 24, 4, 2},      // l = 4, every value is mapped
                      SatCase{0, 31, 0, 0, 0, 10, 10, 10, 20, 0, 0},   // red tint: l = 10, +10/-10/-10
                      SatCase{0, -16, 0, 0, 0, 10, 10, 10, 5, 15, 15}, // negative tint: A = -160/31 = -5
                      SatCase{0, 0, 0, 0, 31, 31, 0, 0, 10, 10, 10},   // full grey: (5*31)/15 = 10
                      SatCase{9, 0, 0, 0, 0, 7, 8, 9, 7, 8, 9}));      // unknown effect: unchanged

} // namespace
