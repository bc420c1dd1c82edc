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
    // The failures these cases make on purpose write into the case's own folder, not
    // into the build's test output, which holds only what failed.
    void SetUp() override
    {
        unsetenv("RHM_UPDATE_GOLDEN");
        // A folder of the case's own: CTest runs the cases side by side.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("image-compare-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
        setenv("RHM_TEST_OUTPUT_DIR", (dir_ / "output").c_str(), 1);
    }
    // The pictures a case wrote go with it: the temporary folder keeps nothing of the suite.
    void TearDown() override
    {
        unsetenv("RHM_TEST_OUTPUT_DIR");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path Written(const std::string& file) const
    {
        return dir_ / "output" / "ImageCompare.FailureWritesItsPicturesIntoTheChecksFolder" / file;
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
    EXPECT_FALSE(rhmtest::Compare(nearly, ref).matches); // exact by default
    EXPECT_TRUE(rhmtest::MatchesReference(nearly, path, {2, 0.0}));
    EXPECT_TRUE(rhmtest::MatchesReference(nearly, path, {0, 1.0 / 128}));

    // A frame drawn by the test itself is held to the same rule.
    EXPECT_TRUE(rhmtest::MatchesImage(ref, ref, "same"));
    EXPECT_FALSE(rhmtest::MatchesImage(nearly, ref, "nearly"));
    EXPECT_TRUE(rhmtest::MatchesImage(nearly, ref, "nearly", {2, 0.0}));

    RgbImage smaller = Gradient(8, 8);
    const rhmtest::ImageComparison sized = rhmtest::Compare(smaller, ref);
    EXPECT_FALSE(sized.matches);
    EXPECT_NE(sized.why.find("size 8x8 differs"), std::string::npos) << sized.why;
    EXPECT_FALSE(rhmtest::MatchesReference(smaller, path));
    EXPECT_FALSE(rhmtest::MatchesReference(ref, dir_ / "missing.png"));
}

// A failure files the actual and difference pictures under the failing check's name
// and says where; a match and the bare comparison write nothing.
TEST_F(ImageCompare, FailureWritesItsPicturesIntoTheChecksFolder)
{
    const auto path = dir_ / "named.png";
    ASSERT_TRUE(rhmtest::WritePng(path, Gradient(4, 4)));
    RgbImage other = Gradient(4, 4);
    other.At(0, 0)[0] = 99;

    EXPECT_TRUE(rhmtest::MatchesReference(Gradient(4, 4), path));
    EXPECT_FALSE(rhmtest::Compare(other, Gradient(4, 4)).matches);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "output"));

    const auto result = rhmtest::MatchesReference(other, path);
    ASSERT_FALSE(result);
    const std::string msg = result.message();
    EXPECT_NE(msg.find(Written("named.actual.png").string()), std::string::npos) << msg;
    EXPECT_NE(msg.find(Written("named.diff.png").string()), std::string::npos) << msg;
    EXPECT_NE(msg.find("first at 0,0"), std::string::npos) << msg;
    RgbImage back;
    ASSERT_TRUE(rhmtest::ReadPng(Written("named.actual.png"), back));
    EXPECT_EQ(back.rgb, other.rgb);
    ASSERT_TRUE(rhmtest::ReadPng(Written("named.diff.png"), back));
    EXPECT_EQ(back.At(0, 0)[0], 255);
}

// A figure on a patterned ground, as an avatar stands on the plaza: the whole picture
// under a loose rule, the figure's part under a strict one that allows it to stand a
// pixel or two apart, but not to change.
TEST_F(ImageCompare, ARegionHoldsItsPartToItsOwnRule)
{
    const auto scene = [](int figureX, int figureY, bool checkered) {
        RgbImage img = Gradient(40, 40);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                std::uint8_t* p = img.At(x, y); // a ground two levels a pixel apart
                p[0] = static_cast<std::uint8_t>(100 + 2 * x);
                p[1] = static_cast<std::uint8_t>(120 + 2 * y);
                p[2] = 60;
            }
        }
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 6; ++x) {
                std::uint8_t* p = img.At(figureX + x, figureY + y);
                const bool light = checkered && (x + y) % 2 == 0;
                p[0] = light ? 250 : 30;
                p[1] = light ? 250 : 40;
                p[2] = light ? 250 : 160;
            }
        }
        return img;
    };
    const RgbImage reference = scene(16, 12, false);
    rhmtest::CompareRule rule{8, 0.1, {{"the figure", 12, 8, 14, 22, 8, 0.02, 2}}};
    const struct {
        const char* what;
        RgbImage actual;
        int maxShift;
        bool matches;
    } cases[] = {
        {"the same", reference, 2, true},
        {"a pixel to the right and one up", scene(17, 11, false), 2, true},
        {"two pixels down", scene(16, 14, false), 2, true},
        {"a pixel apart where no shift is allowed", scene(17, 12, false), 0, false},
        {"three pixels apart", scene(19, 12, false), 2, false},
        {"checkered, in place", scene(16, 12, true), 2, false},
        {"checkered, a pixel apart", scene(17, 13, true), 2, false},
    };
    for (const auto& c : cases) {
        rule.regions[0].maxShift = c.maxShift;
        // The loose rule alone lets every one of them through.
        EXPECT_TRUE(rhmtest::Compare(c.actual, reference, {8, 0.1}).matches) << c.what;
        const rhmtest::ImageComparison result = rhmtest::Compare(c.actual, reference, rule);
        EXPECT_EQ(result.matches, c.matches) << c.what << ": " << result.why;
        if (!c.matches) {
            EXPECT_NE(result.why.find("the figure (14x22 at 12,8)"), std::string::npos) << result.why;
        }
    }

    rule.regions[0].x = 30; // reaches past the right edge
    const rhmtest::ImageComparison outside = rhmtest::Compare(reference, reference, rule);
    EXPECT_FALSE(outside.matches);
    EXPECT_NE(outside.why.find("does not lie inside the picture"), std::string::npos) << outside.why;
}

// The chat script's view of a walker, dressed as the sample dresses it (a copy of the
// script's reference, kept here so that a new reference leaves this case alone),
// against the same view with the walker in a checkered dress: the rule the script
// holds its pictures to must tell them apart, where a loose rule for the whole view
// did not.
TEST_F(ImageCompare, TheChatViewsRuleTellsADressFromACheckeredOne)
{
    RgbImage dressed, checkered;
    ASSERT_TRUE(rhmtest::ReadPng(std::filesystem::path(RHM_SUPPORT_FIXTURES) / "chat_b_sees_a_dressed.png", dressed));
    ASSERT_TRUE(
        rhmtest::ReadPng(std::filesystem::path(RHM_SUPPORT_FIXTURES) / "chat_b_sees_a_checkered.png", checkered));
    const rhmtest::CompareRule chatRule{8, 0.02, {{"a's body", 23, 8, 76, 166, 8, 0.06, 2}}};

    EXPECT_TRUE(rhmtest::Compare(dressed, dressed, chatRule).matches);
    EXPECT_TRUE(rhmtest::Compare(checkered, dressed, {8, 0.08}).matches) << "the loose rule alone";
    const rhmtest::ImageComparison result = rhmtest::Compare(checkered, dressed, chatRule);
    EXPECT_FALSE(result.matches);
    EXPECT_NE(result.why.find("a's body"), std::string::npos) << result.why;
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
