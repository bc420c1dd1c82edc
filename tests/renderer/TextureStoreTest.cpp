// Texture store: lazy loading, binding, release, the ageing sweep and tile cutting.
#include "ImageFixtures.h"
#include "RendererFixture.h"

#include <string>

namespace {

using namespace rtest;
using tarvofl::testing::SetFrameCounter;
using tarvofl::testing::Slot;

// Fixture that gives each test its own install root holding two masked JPEGs, a 16 x 16 one and a
// 64 x 32 one. The files are written as .css while the tests register them under .jpg names with a
// backslash, so a load that works also shows that the registered name is mapped to the file on
// disk.
class TextureStore : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        flSetInstallRoot(dir_.Path().c_str());
        Bytes px(16 * 16 * 3, 120);
        WriteFile(std::filesystem::path(dir_.Path()) / "tex" / "a.css", Masked(EncodeJpeg(16, 16, px, 3)));
        Bytes big(64 * 32 * 3);
        // Only the first channel is written, the other two stay 0. Column 40 gives 40 / 32 * 100 =
        // 100 and column 31 gives 0, so the two tiles can be told apart.
        for (std::size_t i = 0; i < big.size(); i += 3) {
            const std::size_t texel = i / 3;
            big[i] = static_cast<std::uint8_t>((texel % 64) / 32 * 100); // left tile dark, right tile bright
        }
        WriteFile(std::filesystem::path(dir_.Path()) / "tex" / "big.css", Masked(EncodeJpeg(64, 32, big, 3)));
    }
    // Runs before dir_ is destroyed, so the root is reset while the directory still exists.
    void TearDown() override { flSetInstallRoot(nullptr); }
    // Swaps until the frame counter reaches `frame`.
    static void SwapTo(std::uint32_t frame)
    {
        // Starting one short lets a single real swap land on the wanted count, and the sweep then
        // measures ages against it.
        SetFrameCounter(frame - 1);
        flSwapBuffer(nullptr);
        ASSERT_EQ(flGetFrameCount(), frame);
    }
    TempDir dir_;
};

TEST_F(TextureStore, RegistrationIsLazyAndUseLoads)
{
    ASSERT_TRUE(flOpenJPEG("tex\\a.jpg", 10));
    const auto before = Slot(10);
    EXPECT_EQ(before.state, 0);
    // A width of -1 marks a slot that has a name but whose file has not been read.
    EXPECT_EQ(before.width, -1);
    EXPECT_EQ(before.pixels, nullptr);
    EXPECT_STREQ(before.name, "tex\\a.jpg");
    flBindTexture(GL_TEXTURE_2D, 10);
    EXPECT_EQ(Slot(10).state, 1);
    EXPECT_EQ(Slot(10).width, 16);
}

TEST_F(TextureStore, BindUpdatesLastUseOnlyForANewTexture)
{
    flOpenJPEG("tex\\a.jpg", 10);
    flOpenJPEG("tex\\a.jpg", 11);
    SetFrameCounter(5);
    flBindTexture(GL_TEXTURE_2D, 10);
    EXPECT_EQ(Slot(10).lastUse, 5u);
    SetFrameCounter(9);
    flBindTexture(GL_TEXTURE_2D, 10); // same again: no update
    EXPECT_EQ(Slot(10).lastUse, 5u);
    // Binding 11 in between makes the next bind of 10 a change of texture, which is what stamps
    // the new frame 9.
    flBindTexture(GL_TEXTURE_2D, 11);
    flBindTexture(GL_TEXTURE_2D, 10);
    EXPECT_EQ(Slot(10).lastUse, 9u);
}

TEST_F(TextureStore, ReleaseKeepsTheNameAndReloads)
{
    EXPECT_FALSE(flReleaseTexture(12)); // never loaded
    flOpenJPEG("tex\\a.jpg", 12);
    EXPECT_FALSE(flReleaseTexture(12));
    EXPECT_STREQ(Slot(12).name, "tex\\a.jpg");
    // Asking for the width is enough to load the file, so the release that follows has texels to
    // free and returns true.
    EXPECT_EQ(flTexWidth(12), 16);
    EXPECT_TRUE(flReleaseTexture(12));
    EXPECT_EQ(Slot(12).state, 0);
    EXPECT_EQ(Slot(12).pixels, nullptr);
    EXPECT_NE(flTexBuffer(12), nullptr); // read again on next use
    EXPECT_EQ(Slot(12).state, 1);
}

TEST_F(TextureStore, SweepAgesOutUnusedFileTexturesOnly)
{
    flOpenJPEG("tex\\a.jpg", 20);
    flOpenJPEG("tex\\a.jpg", 21);
    std::vector<std::uint8_t> texels(4 * 4 * 3, 9);
    flTexImage2D(GL_TEXTURE_2D, 22, 3, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    SetFrameCounter(100);
    flBindTexture(GL_TEXTURE_2D, 20);
    SetFrameCounter(25000);
    flBindTexture(GL_TEXTURE_2D, 21);
    // An id outside the table leaves 21 unbound. The sweep spares the bound texture, so otherwise
    // 21 would survive the second swap too.
    flBindTexture(GL_TEXTURE_2D, 0xFFFFFFFFu);
    SwapTo(30000);
    EXPECT_EQ(Slot(20).state, 0); // 30000 - 100 > 10000
    EXPECT_EQ(Slot(21).state, 1); // 30000 - 25000 is not
    EXPECT_EQ(Slot(22).state, 3); // from memory: never swept
    // 21 is now 60000 - 25000 = 35000 frames old, over the limit of 10000.
    SwapTo(60000);
    EXPECT_EQ(Slot(21).state, 0);
    EXPECT_EQ(Slot(22).state, 3);
}

TEST_F(TextureStore, SweepNeverFreesABoundTexture)
{
    flOpenJPEG("tex\\a.jpg", 30);
    SetFrameCounter(1);
    flBindTexture(GL_TEXTURE_2D, 30);
    // The age is 30000 - 1 = 29999, far over the limit, so only the binding keeps the texels.
    SwapTo(30000);
    EXPECT_EQ(Slot(30).state, 1);
    EXPECT_NE(Slot(30).pixels, nullptr);
}

TEST_F(TextureStore, SwapWhileSwitchingNeitherCountsNorSweeps)
{
    // flSwitcher turns swaps off only for its own duration; after it they count again.
    const unsigned before = flGetFrameCount();
    flSwitcher();
    EXPECT_EQ(flSwapBuffer(nullptr), 1);
    flSwitcher();
    EXPECT_EQ(flGetFrameCount(), before + 1);
    // From here a swap returns 0 and leaves the frame count alone.
    flUninit();
    EXPECT_EQ(flSwapBuffer(nullptr), 0);
    EXPECT_EQ(flGetFrameCount(), before + 1);
}

TEST_F(TextureStore, LimitsOfTheTable)
{
    EXPECT_EQ(flTexWidth(15500), 0);
    EXPECT_EQ(flTexWidth(-1), 0);
    EXPECT_EQ(flTexBuffer(15500), nullptr);
    EXPECT_FALSE(flOpenJPEG("tex\\a.jpg", 15500));
    EXPECT_FALSE(flOpenGIF("a.gif", -3));
    EXPECT_FALSE(flReleaseTexture(99999));
    const std::string longName(72, 'x');
    EXPECT_FALSE(flOpenJPEG(longName.c_str(), 40));
    EXPECT_FALSE(flOpenGIF(longName.c_str(), 40));
    const std::string fits = std::string(66, 'y').append(".jpg"); // 70 characters still fit
    EXPECT_TRUE(flOpenJPEG(fits.c_str(), 40));
    EXPECT_STREQ(Slot(40).name, fits.c_str());
    std::vector<std::uint8_t> texels(12, 0);
    flTexImage2D(GL_TEXTURE_2D, 15500, 3, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // The width of 5000 must be refused before any texel is read, as the buffer holds only 2 * 2 *
    // 3 = 12 bytes.
    flTexImage2D(GL_TEXTURE_2D, 41, 3, 5000, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(Slot(41).state, 0);
    flBindAlpha(15500); // ignored
    flCutTexture(0, 0, 15500, 1);
    flCutTexture(0, 0, 1, -1);
}

TEST_F(TextureStore, CutTextureCopiesOneTileAndRefusesSmallSources)
{
    flOpenJPEG("tex\\big.jpg", 50);
    ASSERT_EQ(flTexWidth(50), 64);
    flCutTexture(3, 5, 50, 51); // col 3 mod 2 = 1, row 5 mod 1 = 0: the right tile
    const auto tile = Slot(51);
    ASSERT_NE(tile.pixels, nullptr);
    EXPECT_EQ(tile.state, 1);
    const unsigned char* src = flTexBuffer(50);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Compared with the decoded source, since JPEG is lossy and the written values need
            // not come back exactly. Source rows are 64 texels wide and the right tile starts at
            // column 32.
            ASSERT_EQ(tile.pixels[(y * 32 + x) * 3], src[(y * 64 + 32 + x) * 3]);
        }
    }
    flOpenJPEG("tex\\a.jpg", 52); // 16 x 16: smaller than a tile
    // Loads the source first, so that the cut is refused for its size and not for missing texels.
    flTexWidth(52);
    flCutTexture(0, 0, 52, 53);
    EXPECT_EQ(Slot(53).pixels, nullptr);
    // A small existing target gets a tile-sized buffer before the copy.
    std::vector<std::uint8_t> small(2 * 2 * 3, 0);
    // This gives the target 12 bytes of texels, while a 32 x 32 tile needs 3072.
    flTexImage2D(GL_TEXTURE_2D, 54, 3, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, small.data());
    flCutTexture(0, 0, 50, 54);
    EXPECT_NE(Slot(54).pixels, nullptr);
}

TEST_F(TextureStore, ReleasingTheBoundTextureUnbindsIt)
{
    std::vector<std::uint8_t> texels(4 * 4 * 3, 252);
    flTexImage2D(GL_TEXTURE_2D, 60, 3, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    flBindTexture(GL_TEXTURE_2D, 60);
    EXPECT_TRUE(flReleaseTexture(60));
    // Drawing now must not touch the freed texels (ASan would see it): untextured.
    flOrtho(-400, 400, 300, -300, -1000, -2000);
    flDisable(GL_FOG);
    flBegin(GL_TRIANGLES);
    for (auto [x, y] : std::array<std::pair<float, float>, 3>{{{10, 10}, {10, 20}, {20, 10}}}) {
        flColor3f(1, 1, 1);
        flTexCoord2f(0.5f, 0.5f);
        // Undoes the projection, so that x and y are screen pixels: (10, 10) becomes (-390, 290).
        // Pixel (11, 11) then lies inside the triangle, and with fog off it shows the plain white
        // of the vertices.
        flVertex3f(x - 400, 300 - y, -1500);
    }
    flEnd();
    EXPECT_EQ(At(11, 11), Rgb5(31, 31, 31));
}

} // namespace
