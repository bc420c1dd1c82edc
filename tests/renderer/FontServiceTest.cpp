// The font service: measuring agrees with drawing, code pages step by character.
#include <platform/font/FontService.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::font::DrawTarget;
using platform::font::FontService;
using platform::font::FontSpec;

// A white pen on the whole of a width x height buffer.
DrawTarget WholeBuffer(std::vector<std::uint16_t>& pixels, int width, int height)
{
    DrawTarget t;
    t.pixels = pixels.data();
    t.pitch = t.width = width;
    t.height = height;
    t.clipRight = width - 1;
    t.clipBottom = height - 1;
    t.colour = 0xFFFF;
    return t;
}

class Fonts : public ::testing::Test {
protected:
    void TearDown() override { FontService::Instance().SetCodePage(1252); }
    // The pixels of the text drawn in the code page.
    std::vector<std::uint16_t> Drawn(unsigned codePage, const char* text)
    {
        EXPECT_TRUE(fonts.SetCodePage(codePage));
        std::vector<std::uint16_t> pixels(40 * 30, 0);
        fonts.DrawText(fonts.DefaultFont(), text, std::strlen(text), 2, 2, WholeBuffer(pixels, 40, 30));
        return pixels;
    }
    FontService& fonts = FontService::Instance();
};

TEST_F(Fonts, SameSpecSameHandleAndSaneMetrics)
{
    FontSpec spec;
    spec.pixelHeight = 14;
    auto* a = fonts.CreateFont(spec);
    EXPECT_EQ(a, fonts.CreateFont(spec));
    spec.bold = true;
    EXPECT_NE(a, fonts.CreateFont(spec));
    const auto m = fonts.GetMetrics(a);
    EXPECT_GE(m.height, 14);
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_GT(m.averageWidth, 0);
    EXPECT_FALSE(fonts.LatinFontPath().empty());
}

TEST_F(Fonts, DrawnWidthEqualsMeasuredWidth)
{
    auto* font = fonts.DefaultFont();
    const char* text = "Wall of text";
    const auto extent = fonts.MeasureText(font, text, std::strlen(text));
    std::vector<std::uint16_t> pixels(200 * 40, 0);
    EXPECT_EQ(fonts.DrawText(font, text, std::strlen(text), 5, 5, WholeBuffer(pixels, 200, 40)), extent.width);
    int maxX = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (pixels[y * 200 + x] != 0) {
                ASSERT_EQ(pixels[y * 200 + x], 0xFFFF); // one colour, no smoothing
                maxX = std::max(maxX, x);
            }
        }
    }
    EXPECT_GT(maxX, 5);
    EXPECT_LE(maxX, 5 + extent.width);
}

TEST_F(Fonts, FitAndOffsets)
{
    auto* font = fonts.DefaultFont();
    const char* text = "abcdef";
    const int w3 = fonts.MeasureText(font, text, 3).width;
    EXPECT_EQ(fonts.FitText(font, text, 6, w3), 3u);
    EXPECT_EQ(fonts.FitText(font, text, 6, 0), 0u);
    int offsets[7] = {};
    fonts.CharacterOffsets(font, text, 6, offsets);
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(offsets[3], w3);
    EXPECT_EQ(offsets[6], fonts.MeasureText(font, text, 6).width);
}

TEST_F(Fonts, DoubleByteCodePagesStepByCharacter)
{
    ASSERT_TRUE(fonts.SetCodePage(949));
    const char hangul[] = "\xB0\xA1\xB3\xAA"; // two Korean characters
    EXPECT_EQ(fonts.CharLength(hangul, 4), 2u);
    EXPECT_EQ(fonts.CharLength("A", 1), 1u);
    EXPECT_EQ(fonts.CharLength(hangul, 1), 0u); // a lone lead byte is dropped
    auto* font = fonts.DefaultFont();
    const std::size_t fit = fonts.FitText(font, hangul, 4, 1000);
    EXPECT_EQ(fit, 4u);
    const int one = fonts.MeasureText(font, hangul, 2).width;
    EXPECT_GT(one, 0); // a glyph, or the box that stands in for it
    EXPECT_EQ(fonts.FitText(font, hangul, 4, one), 2u);
    int offsets[5] = {};
    fonts.CharacterOffsets(font, hangul, 4, offsets);
    EXPECT_EQ(offsets[1], offsets[0]); // the trail byte shares its lead's offset
    EXPECT_EQ(offsets[2], one);
    ASSERT_TRUE(fonts.SetCodePage(932));
    EXPECT_EQ(fonts.CharLength("\x82\xA0", 2), 2u);
    EXPECT_EQ(fonts.CharLength("\xA0", 1), 1u); // half-width katakana is one byte
    EXPECT_FALSE(fonts.SetCodePage(437));
    EXPECT_EQ(fonts.GetCodePage(), 932u);
}

TEST_F(Fonts, TheBackslashIsTheCurrencySignOfTheKoreanAndJapaneseCodePages)
{
    const std::vector<std::uint16_t> backslash = Drawn(1252, "\\");
    const std::vector<std::uint16_t> yen = Drawn(1252, "\xA5");
    ASSERT_NE(backslash, yen);
    EXPECT_EQ(Drawn(932, "\\"), yen);
    const std::vector<std::uint16_t> won = Drawn(949, "\\");
    EXPECT_NE(won, backslash);
    EXPECT_NE(won, yen);
    EXPECT_NE(won, Drawn(949, "\xFF")); // not the stand-in for a character it cannot show
    // The Western code page's own currency sign, which its prices end in.
    const std::vector<std::uint16_t> sign = Drawn(1252, "\xA4");
    EXPECT_NE(sign, backslash);
    EXPECT_NE(sign, Drawn(1252, "\x81")); // a byte the page leaves empty
}

TEST_F(Fonts, ClipAndBufferBoundsAreNeverCrossed)
{
    std::vector<std::uint16_t> pixels(30 * 30 + 30, 0);
    DrawTarget t;
    t.pixels = pixels.data();
    t.pitch = t.width = 30;
    t.height = 30;
    t.clipLeft = -100;
    t.clipTop = -100;
    t.clipRight = 1000; // wider than the buffer: the buffer still bounds it
    t.clipBottom = 1000;
    t.colour = 1;
    fonts.DrawText(fonts.DefaultFont(), "MMMMMMMMMM", 10, -5, 20, t);
    for (int i = 30 * 30; i < 30 * 30 + 30; ++i) {
        EXPECT_EQ(pixels[i], 0);
    }
}

} // namespace
