// Span fillers: alpha modes, dithering, additive colour, the two multi-map fillers and
// the perspective routine, each on a small screen-space quad.
#include "RendererFixture.h"

#include <array>

namespace {

using rtest::Rgb5;
using namespace tarvofl::testing;

class Fillers : public rtest::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        flOrtho(-400, 400, 300, -300, -1000, -2000);
        flDisable(GL_FOG);
    }
    // Depth value of the quads below (z = -1500, z' = 768000).
    static std::uint16_t QuadDepth() { return static_cast<std::uint16_t>(((1LL << 42) / 768000) >> 12); }
    static void Texture(int id, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        std::vector<std::uint8_t> t(static_cast<std::size_t>(w) * h * 3);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            t[i] = r, t[i + 1] = g, t[i + 2] = b;
        }
        flTexImage2D(GL_TEXTURE_2D, id, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, t.data());
    }
    // An 8 x 8 quad at (x, y) with texture and alpha coordinates 0..1 and full shade.
    static void Quad(int x, int y, float colour = 1.0f)
    {
        flBegin(GL_QUADS);
        for (auto [dx, dy] : std::array<std::pair<int, int>, 4>{{{0, 0}, {0, 8}, {8, 8}, {8, 0}}}) {
            flColor3f(colour, colour, colour);
            flTexCoord2f(dx / 8.0f, dy / 8.0f);
            flAlphaCoord2f(dx / 8.0f, dy / 8.0f);
            flVertex3f(static_cast<float>(x + dx - 400), static_cast<float>(300 - y - dy), -1500);
        }
        flEnd();
    }
    static void FillDepth(std::uint16_t d) { std::fill_n(Depth(), 800 * 600, d); }
};

TEST_F(Fillers, AlphaModeOneOpaqueInFrontBlendedBehind)
{
    Texture(1, 8, 8, 252, 252, 252); // lit 250: five bits 31
    flBindTexture(GL_TEXTURE_2D, 1);
    flAlphaProcess(1);
    flAlphaRatio(0.25f, 0.75f);
    Fill(Rgb5(8, 8, 8));
    FillDepth(QuadDepth()); // level: drawn opaque and the depth written
    Quad(0, 0);
    EXPECT_EQ(At(1, 1), Rgb5(31, 31, 31));
    Fill(Rgb5(8, 8, 8));
    FillDepth(static_cast<std::uint16_t>(QuadDepth() + 1)); // behind: 31 * 0.25 + 8 * 0.75 = 13.75
    Quad(0, 0);
    EXPECT_EQ(At(1, 1), Rgb5(13, 13, 13));
    EXPECT_EQ(Depth()[800 + 1], QuadDepth() + 1);
}

TEST_F(Fillers, AlphaModesTwoThreeFour)
{
    Texture(1, 8, 8, 252, 252, 252);
    flBindTexture(GL_TEXTURE_2D, 1);
    struct Case {
        char mode;
        bool behind;
        std::uint16_t expected;
    };
    for (const Case& c : {Case{2, false, Rgb5(23, 23, 23)},   // 8 + 31 - 16, raw
                          Case{3, false, Rgb5(19, 19, 19)},   // (31 + 8) / 2
                          Case{3, true, Rgb5(8, 8, 8)},       // depth tested
                          Case{4, true, Rgb5(19, 19, 19)}}) { // no depth test
        SCOPED_TRACE(static_cast<int>(c.mode));
        flAlphaProcess(c.mode);
        Fill(Rgb5(8, 8, 8));
        FillDepth(c.behind ? 0xFFFF : 0);
        Quad(0, 0);
        EXPECT_EQ(At(1, 1), c.expected);
        EXPECT_EQ(Depth()[800 + 1], c.behind ? 0xFFFF : 0); // none of them writes depth
    }
}

TEST_F(Fillers, DitheredTexturesFollowThePattern)
{
    Texture(1, 8, 8, 128, 128, 128); // lit = 127 * 32 / 32 = 127: 15 and a fraction of 7
    flBindTexture(GL_TEXTURE_2D, 1);
    flEnable(GL_DITHER);
    Quad(0, 0);
    // Row 7 of the pattern is 0111111111011111: positions 0 and 10 stay at 15.
    EXPECT_EQ(At(0, 0), Rgb5(15, 15, 15));
    EXPECT_EQ(At(1, 0), Rgb5(16, 16, 16));
    EXPECT_EQ(At(2, 2), Rgb5(15, 15, 15));
    EXPECT_EQ(At(3, 2), Rgb5(16, 16, 16));
}

TEST_F(Fillers, UntexturedAdditiveSaturates)
{
    flDisable(GL_TEXTURE_2D);
    flEnable(GL_BLEND);
    Fill(Rgb5(20, 3, 0));
    Quad(0, 0, 1.0f);
    EXPECT_EQ(At(1, 1), Rgb5(31, 31, 31));
    Fill(Rgb5(20, 3, 0));
    std::fill_n(Depth(), 800 * 600, 0);
    Quad(0, 0, 0.0f); // black adds nothing
    EXPECT_EQ(At(1, 1), Rgb5(20, 3, 0));
}

TEST_F(Fillers, MultiMapAlphaMixesByTheAlphaTexture)
{
    Texture(1, 8, 8, 252, 0, 0); // colour texture: red
    Texture(2, 8, 8, 248, 0, 0); // alpha 248: t = 31, all colour
    Texture(3, 8, 8, 128, 0, 0); // alpha 128: t = 16
    flBindTexture(GL_TEXTURE_2D, 1);
    flMultiMapping(true);
    flEnable(GL_ALPHA_TEST);
    flBindAlpha(2);
    Fill(Rgb5(0, 0, 20));
    Quad(0, 0);
    EXPECT_EQ(At(1, 1), Rgb5(31, 0, 0));
    flBindAlpha(3);
    Fill(Rgb5(0, 0, 20));
    std::fill_n(Depth(), 800 * 600, 0);
    Quad(0, 0);
    // (31 * 16 + 0 * 15) / 31 = 16 red; (0 * 16 + 20 * 15) / 31 = 9 blue.
    EXPECT_EQ(At(1, 1), Rgb5(16, 0, 9));
    EXPECT_EQ(Depth()[800 + 1], 0); // never writes depth
}

TEST_F(Fillers, MultiMapTileNeedsATileAndSkipsDarkTexels)
{
    Texture(1, 8, 8, 248, 0, 0);   // bound: red byte 248, t = 31
    Texture(2, 64, 32, 0, 252, 0); // tile source: green
    flMultiMapping(true);
    flBindTexture(GL_TEXTURE_2D, 1);
    Fill(Rgb5(0, 0, 20));
    Quad(0, 0); // no tile yet: nothing
    EXPECT_EQ(At(1, 1), Rgb5(0, 0, 20));
    flCutTexture(0, 0, 2, 3);
    Quad(0, 0);
    EXPECT_EQ(At(1, 1), Rgb5(0, 31, 0)); // blend(31, destination, tile) = tile
    Texture(4, 8, 8, 8, 0, 0);           // red byte 8 or less: skipped
    flBindTexture(GL_TEXTURE_2D, 4);
    Fill(Rgb5(0, 0, 20));
    Quad(0, 0);
    EXPECT_EQ(At(1, 1), Rgb5(0, 0, 20));
}

TEST_F(Fillers, PerspectiveRoutineMatchesAffineOnAFlatQuad)
{
    std::vector<std::uint8_t> checker(8 * 8 * 3);
    for (int i = 0; i < 64; ++i) {
        const std::uint8_t v = ((i % 8) + (i / 8)) % 2 ? 252 : 0;
        checker[i * 3] = checker[i * 3 + 1] = checker[i * 3 + 2] = v;
    }
    flTexImage2D(GL_TEXTURE_2D, 1, 3, 8, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, checker.data());
    flBindTexture(GL_TEXTURE_2D, 1);
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    flDisable(GL_FOG);
    auto draw = [] {
        flBegin(GL_QUADS);
        for (auto [x, y, s, t] : std::array<std::array<float, 4>, 4>{
                 {{-20, 10, 0, 0}, {-20, -10, 0, 1}, {20, -10, 1, 1}, {20, 10, 1, 0}}}) {
            flColor3f(1, 1, 1);
            flTexCoord2f(s, t);
            flVertex3f(x, y, -100);
        }
        flEnd();
    };
    draw();
    const std::vector<std::uint16_t> affine(Pixels(), Pixels() + 800 * 600);
    Fill(0);
    std::fill_n(Depth(), 800 * 600, 0);
    flEnable(GL_POLYGON_SMOOTH);
    draw();
    // Texel edges may move by one pixel (the divided coordinates carry less precision),
    // so every pixel must match the affine image at itself or a neighbour.
    int differ = 0, drawn = 0;
    for (int y = 1; y < 599; ++y) {
        for (int x = 1; x < 799; ++x) {
            drawn += affine[y * 800 + x] != 0;
            bool match = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    match = match || affine[(y + dy) * 800 + x + dx] == At(x, y);
                }
            }
            differ += !match;
        }
    }
    EXPECT_GT(drawn, 1000);
    EXPECT_EQ(differ, 0);
}

TEST_F(Fillers, PerspectiveRoutineCorrectsARecedingFloor)
{
    // Two texel rows: t < 0.5 red (near half of the floor), t >= 0.5 blue (far half).
    std::vector<std::uint8_t> texels{252, 0, 0, 0, 0, 252};
    flTexImage2D(GL_TEXTURE_2D, 1, 3, 1, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    flBindTexture(GL_TEXTURE_2D, 1);
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    flDisable(GL_FOG);
    auto count = [](bool smooth) {
        Fill(0);
        std::fill_n(Depth(), 800 * 600, 0);
        if (smooth) {
            flEnable(GL_POLYGON_SMOOTH);
        } else {
            flDisable(GL_POLYGON_SMOOTH);
        }
        flBegin(GL_QUADS);
        for (auto [x, z, t] :
             std::array<std::array<float, 3>, 4>{{{-20, -200, 1}, {-20, -30, 0}, {20, -30, 0}, {20, -200, 1}}}) {
            flColor3f(1, 1, 1);
            flTexCoord2f(0.5f, t);
            flVertex3f(x, -10, z);
        }
        flEnd();
        std::pair<int, int> redBlue{0, 0};
        for (int y = 0; y < 600; ++y) {
            redBlue.first += At(400, y) == Rgb5(31, 0, 0);
            redBlue.second += At(400, y) == Rgb5(0, 0, 31);
        }
        return redBlue;
    };
    const auto affine = count(false);
    const auto perspective = count(true);
    // Rows 336 (z = -200) to 541 (z = -30). Affine: t = 0.5 at the middle row, 438.
    // Perspective: t = 0.5 at z = -115, row 363.
    EXPECT_NEAR(affine.first, 103, 3);
    EXPECT_NEAR(affine.second, 102, 3);
    EXPECT_NEAR(perspective.first, 178, 3);
    EXPECT_NEAR(perspective.second, 27, 3);
}

} // namespace
