#include "ImageCompare.h"

#include <cstdlib>

namespace {

using rhmtest::RgbImage;

RgbImage Gradient(int w, int h)
{
    RgbImage img;
    img.width = w;
    img.height = h;
    img.rgb.resize(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.At(x, y);
            p[0] = static_cast<std::uint8_t>(x * 16);
            p[1] = static_cast<std::uint8_t>(y * 16);
            p[2] = 200;
        }
    }
    return img;
}

class ImageCompare : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("RHM_UPDATE_GOLDEN");
        dir_ = std::filesystem::path(::testing::TempDir()) / "image-compare";
        std::filesystem::create_directories(dir_);
    }
    // The pictures a case wrote go with it: the temporary folder keeps nothing of the suite.
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

TEST_F(ImageCompare, Rgb565ExpandsWithBitReplication)
{
    const std::uint16_t px[4] = {0xFFFF, 0x0000, 0xF800, 0x07E0 | 0x0001};
    const RgbImage img = rhmtest::FromRgb565(px, 2, 0, 0, 2, 2);
    EXPECT_EQ(img.At(0, 0)[0], 255);
    EXPECT_EQ(img.At(0, 0)[1], 255);
    EXPECT_EQ(img.At(1, 0)[2], 0);
    EXPECT_EQ(img.At(0, 1)[0], 255);
    EXPECT_EQ(img.At(0, 1)[1], 0);
    EXPECT_EQ(img.At(1, 1)[1], 255);
    EXPECT_EQ(img.At(1, 1)[2], 8); // 00001 -> 00001000 | 00
}

TEST_F(ImageCompare, PngRoundTripAndRules)
{
    const RgbImage ref = Gradient(16, 8);
    const auto path = dir_ / "gradient.png";
    ASSERT_TRUE(rhmtest::WritePng(path, ref));
    RgbImage back;
    ASSERT_TRUE(rhmtest::ReadPng(path, back));
    EXPECT_EQ(back.rgb, ref.rgb);
    EXPECT_TRUE(rhmtest::MatchesReference(ref, path));

    RgbImage nearly = ref;
    nearly.At(3, 3)[1] = static_cast<std::uint8_t>(nearly.At(3, 3)[1] + 2);
    EXPECT_FALSE(rhmtest::MatchesReference(nearly, path)); // exact by default
    EXPECT_TRUE(rhmtest::MatchesReference(nearly, path, {2, 0.0}));
    EXPECT_TRUE(rhmtest::MatchesReference(nearly, path, {0, 1.0 / 128}));

    // A frame drawn by the test itself is held to the same rule.
    EXPECT_TRUE(rhmtest::MatchesImage(ref, ref, "same"));
    EXPECT_FALSE(rhmtest::MatchesImage(nearly, ref, "nearly"));
    EXPECT_TRUE(rhmtest::MatchesImage(nearly, ref, "nearly", {2, 0.0}));

    RgbImage smaller = Gradient(8, 8);
    EXPECT_FALSE(rhmtest::MatchesReference(smaller, path));
    EXPECT_FALSE(rhmtest::MatchesImage(smaller, ref, "smaller"));
    EXPECT_FALSE(rhmtest::MatchesReference(ref, dir_ / "missing.png"));
}

TEST_F(ImageCompare, FailureNamesActualAndDifferenceFiles)
{
    const auto path = dir_ / "named.png";
    ASSERT_TRUE(rhmtest::WritePng(path, Gradient(4, 4)));
    RgbImage other = Gradient(4, 4);
    other.At(0, 0)[0] = 99;
    const auto result = rhmtest::MatchesReference(other, path);
    ASSERT_FALSE(result);
    const std::string msg = result.message();
    EXPECT_NE(msg.find("named.actual.png"), std::string::npos) << msg;
    EXPECT_NE(msg.find("named.diff.png"), std::string::npos) << msg;
    EXPECT_NE(msg.find("first at 0,0"), std::string::npos) << msg;
}

} // namespace

// Known pairs, and a text measured against the picture's most common colour: a
// near-miss of the ink still counts, an ink that is not drawn gives 0.
TEST(TextContrast, MeasuresTheInkAgainstTheBack)
{
    const std::uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255}, grey[3] = {119, 119, 119};
    EXPECT_NEAR(rhmtest::ContrastRatio(black, white), 21.0, 1e-9);
    EXPECT_NEAR(rhmtest::ContrastRatio(white, black), 21.0, 1e-9);
    EXPECT_NEAR(rhmtest::ContrastRatio(grey, grey), 1.0, 1e-9);
    EXPECT_NEAR(rhmtest::ContrastRatio(grey, white), 4.48, 0.01);

    RgbImage img = Gradient(4, 4);
    for (std::size_t i = 0; i < img.rgb.size(); i += 3) img.rgb[i] = img.rgb[i + 1] = img.rgb[i + 2] = 255;
    img.At(1, 1)[0] = img.At(1, 1)[1] = img.At(1, 1)[2] = 3; // a letter's pixel, 3 off the ink
    img.At(2, 1)[0] = 128;                                   // an edge blended towards the back
    EXPECT_NEAR(rhmtest::TextContrast(img, 0x000000), rhmtest::ContrastRatio(img.At(1, 1), white), 1e-9);
    EXPECT_GT(rhmtest::TextContrast(img, 0x000000), 19.0);
    EXPECT_EQ(rhmtest::TextContrast(img, 0xFF0000), 0.0);
}
