// 2D drawing: fills, lines, rectangles, sprites, polygons, curves and text.
#include "RendererFixture.h"

#include <set>

namespace {

using rtest::Rgb5;

class Draw2D : public rtest::RendererTest {
protected:
    static std::set<std::pair<int, int>> Set()
    {
        auto v = Changed();
        return {v.begin(), v.end()};
    }
    static void Texture(int id, int w, int h, std::vector<std::uint8_t> texels, bool keyedFile = false)
    {
        flTexImage2D(GL_TEXTURE_2D, id, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        (void)keyedFile;
    }
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr std::uint16_t kRed5 = Rgb5(31, 0, 0);

TEST_F(Draw2D, FillRectangleClipsAndWritesNearestDepth)
{
    EXPECT_TRUE(flDraw2DFillRectangle(10, 10, 3, 2, RGB(8, 16, 248)));
    EXPECT_EQ(At(10, 10), Rgb5(1, 2, 31));
    EXPECT_EQ(At(12, 11), Rgb5(1, 2, 31));
    EXPECT_EQ(At(13, 11), 0);
    EXPECT_EQ(Depth()[11 * 800 + 12], 0xFFFF);
    EXPECT_EQ(Set().size(), 6u);
    // A black fill draws nothing at all.
    flsetForeground(0);
    flfillRectangle(100, 100, 10, 10);
    EXPECT_EQ(Set().size(), 6u);
    // Cut at the clip: the row and column at a cut edge are dropped.
    Fill(0);
    flsetClipRectangle(0, 0, 20, 20);
    flDraw2DFillRectangle(15, 15, 10, 10, kRed);
    EXPECT_EQ(At(19, 19), kRed5);
    EXPECT_EQ(At(20, 19), 0);
    EXPECT_EQ(At(19, 20), 0);
}

TEST_F(Draw2D, OriginMovesOriginFunctions)
{
    POINT p{100, 50};
    flSet2DOrigin(p);
    flAdd2DOrigin(1, 2);
    POINT q{};
    flGet2DOrigin(q);
    EXPECT_EQ(q.x, 101);
    EXPECT_EQ(q.y, 52);
    flDraw2DFillRectangle(0, 0, 1, 1, kRed);
    EXPECT_EQ(At(101, 52), kRed5);
}

TEST_F(Draw2D, LinesReturnTrueOnlyForAxisAligned)
{
    EXPECT_FALSE(flDraw2DLine(0, 0, 10, 10, kRed));
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(At(i, i), kRed5);
    }
    Fill(0);
    EXPECT_TRUE(flDraw2DLine(0, 0, 10, 0, kRed));
    EXPECT_EQ(Set().size(), 11u);
    EXPECT_EQ(Depth()[10], 0xFFFF);
}

TEST_F(Draw2D, LinesAtTheClipEdges)
{
    flsetClipRectangle(0, 0, 50, 50);
    flDraw2DLine(0, 5, 100, 5, kRed); // horizontal: stops at right - 1
    flDraw2DLine(7, 0, 7, 100, kRed); // vertical: includes bottom
    const auto s = Set();
    int row5 = 0, col7 = 0;
    for (auto [x, y] : s) {
        row5 += y == 5;
        col7 += x == 7;
    }
    EXPECT_EQ(row5, 50); // columns 0 to 49
    EXPECT_EQ(col7, 51); // rows 0 to 50
    EXPECT_TRUE(s.count({49, 5}));
    EXPECT_FALSE(s.count({50, 5}));
    EXPECT_TRUE(s.count({7, 50}));
    EXPECT_FALSE(s.count({7, 51}));
    Fill(0);
    flDraw2DLine(100, 100, 200, 100, kRed); // wholly outside
    flDraw2DLine(-30, 10, 100, 60, kRed);   // diagonal, clipped on both sides
    for (auto [x, y] : Set()) {
        EXPECT_LE(x, 50);
        EXPECT_LE(y, 50);
        EXPECT_GE(x, 0);
    }
}

TEST_F(Draw2D, LineStyles)
{
    struct Case {
        unsigned style;
        std::vector<int> drawn; // of the first 8 pixels
    };
    for (const Case& c : {Case{0, {0, 1, 2, 3, 4, 5, 6, 7}}, Case{1, {0, 2, 4, 6}}, Case{2, {0, 1, 6, 7}}}) {
        Fill(0);
        flsetLineStyle(c.style);
        flDraw2DLine(0, 0, 7, 0, kRed);
        std::vector<int> drawn;
        for (int x = 0; x < 8; ++x) {
            if (At(x, 0) == kRed5) {
                drawn.push_back(x);
            }
        }
        EXPECT_EQ(drawn, c.drawn) << "style " << c.style;
    }
}

TEST_F(Draw2D, RectangleOutlinesDifferByOne)
{
    flDraw2DRectangle(10, 10, 5, 5, kRed);
    EXPECT_EQ(At(15, 10), kRed5);
    EXPECT_EQ(At(10, 15), kRed5);
    Fill(0);
    flsetForeground(kRed);
    fldrawRectangle(10, 10, 5, 5);
    EXPECT_EQ(At(14, 10), kRed5);
    EXPECT_EQ(At(15, 10), 0);
    EXPECT_EQ(At(14, 14), kRed5);
    EXPECT_EQ(At(12, 12), 0);
}

TEST_F(Draw2D, SpritesKeyedAdditiveShaded)
{
    // 3 x 2 sprite: key texel, then two colours; second row grey.
    Texture(20, 3, 2, {1, 0, 0, 248, 0, 0, 0, 0, 248, 64, 64, 64, 64, 64, 64, 64, 64, 64});
    Fill(Rgb5(2, 2, 2));
    // A slot from memory is never keyed: red byte 1 is drawn as the colour (0, 0, 0).
    EXPECT_TRUE(flDraw2DSprite(0, 0, 3, 2, 10, 20));
    EXPECT_EQ(At(0, 0), 0);
    EXPECT_EQ(At(1, 0), kRed5);
    EXPECT_EQ(At(2, 0), Rgb5(0, 0, 31));
    EXPECT_EQ(At(3, 0), Rgb5(2, 2, 2)); // the width is limited to the slot's
    Fill(Rgb5(2, 2, 2));
    flDraw2DSpriteAlpha(0, 0, 50, 50, 0, 20); // sizes past the slot never read past it
    EXPECT_EQ(At(1, 0), Rgb5(31, 2, 2));
    EXPECT_EQ(At(0, 1), Rgb5(10, 10, 10));
    EXPECT_EQ(At(0, 2), Rgb5(2, 2, 2));
    Fill(Rgb5(2, 2, 2));
    flDraw2DSpriteShaded(0, 0, 3, 2, 0, 20); // red byte 1 skipped even without a key
    EXPECT_EQ(At(0, 0), Rgb5(2, 2, 2));
    EXPECT_EQ(At(2, 0), Rgb5(60 >> 3, 60 >> 3, 31));
    EXPECT_EQ(At(0, 1), Rgb5(124 >> 3, 124 >> 3, 64 >> 3));
    EXPECT_TRUE(flDraw2DSprite(0, 0, 3, 2, 0, 15500)); // outside the table: nothing
    EXPECT_TRUE(flDraw2DSprite(0, 0, 3, 2, 0, -1));
}

TEST_F(Draw2D, SpriteClipsAndReportsTransparentColour)
{
    Texture(21, 4, 4, std::vector<std::uint8_t>(48, 200));
    flsetClipRectangle(2, 2, 100, 100);
    flDraw2DSprite(0, 0, 4, 4, 0, 21);
    const auto s = Set();
    EXPECT_EQ(s.size(), 4u); // rows and columns 2, 3
    EXPECT_TRUE(s.count({3, 3}));
    bool hit = false;
    std::vector<std::uint16_t> buffer(16 * 16, 0);
    flSetCurrentBufferDCWidthHeight(reinterpret_cast<unsigned char*>(buffer.data()), flGetDisplayDC(), 16, 16);
    // Texel (0, 248, 248) is (31 << 6) + 31, the caller target's transparent colour.
    Texture(22, 1, 1, {0, 248, 248});
    flsetClipRectangle(0, 0, 15, 15);
    flDraw2DSprite(0, 0, 1, 1, 0, 22);
    flgetTranspClip(hit);
    EXPECT_TRUE(hit);
    EXPECT_EQ(buffer[0], (31 << 6) + 31);
    flRenderPrimary();
}

TEST_F(Draw2D, SpriteShowsTheSlotsCurrentImage)
{
    // Each way a slot's pixels change is seen by the next plain sprite drawn from it.
    Texture(23, 2, 1, {248, 0, 0, 248, 0, 0});
    flDraw2DSprite(0, 0, 2, 1, 0, 23);
    EXPECT_EQ(At(1, 0), kRed5);
    Texture(23, 2, 1, {0, 248, 0, 0, 248, 0}); // replaced from memory
    flDraw2DSprite(0, 0, 2, 1, 0, 23);
    EXPECT_EQ(At(1, 0), Rgb5(0, 31, 0));
    std::vector<std::uint8_t> tile(32 * 32 * 3, 0);
    tile[3 + 2] = 248; // texel (1, 0) blue
    Texture(24, 32, 32, tile);
    flCutTexture(0, 0, 24, 23); // the first 2 x 1 texels become the tile's
    flDraw2DSprite(0, 0, 2, 1, 0, 23);
    EXPECT_EQ(At(0, 0), 0);
    EXPECT_EQ(At(1, 0), Rgb5(0, 0, 31));
    unsigned char* pixels = flTexBuffer(23); // written by the caller
    pixels[3] = 80;
    flDraw2DSprite(0, 0, 2, 1, 0, 23);
    EXPECT_EQ(At(1, 0), Rgb5(10, 0, 31));
    flReleaseTexture(23); // gone: a slot from memory draws nothing more
    Fill(0);
    flDraw2DSprite(0, 0, 2, 1, 0, 23);
    EXPECT_EQ(At(1, 0), 0);
}

TEST_F(Draw2D, FillPolygonSolid)
{
    flsetForeground(kRed);
    POINT pts[4] = {{10, 10}, {10, 20}, {20, 20}, {20, 10}};
    flfillPolygon(pts, 4);
    const auto s = Set();
    EXPECT_TRUE(s.count({10, 10}));
    EXPECT_TRUE(s.count({20, 20}));
    EXPECT_FALSE(s.count({21, 15}));
    EXPECT_EQ(s.size(), 121u);
    EXPECT_EQ(Depth()[15 * 800 + 15], 0); // no depth write
    POINT many[7] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}, {300, 300}, {301, 300}};
    flfillPolygon(many, 7); // at most 5 points are used
    EXPECT_EQ(At(300, 300), 0);
}

TEST_F(Draw2D, CircleEllipseAndFills)
{
    flsetForeground(kRed);
    fldrawCircle(100, 100, 10);
    const auto circle = Set();
    EXPECT_TRUE(circle.count({110, 100}));
    EXPECT_TRUE(circle.count({100, 90}));
    EXPECT_FALSE(circle.count({100, 100}));
    EXPECT_EQ(Depth()[100 * 800 + 110], 0);
    Fill(0);
    flsetForeground(0); // black still fills an ellipse
    Fill(Rgb5(3, 3, 3));
    flfillEllipse(200, 200, 10, 5);
    EXPECT_EQ(At(200, 200), 0);
    EXPECT_EQ(At(210, 200), 0);
    EXPECT_EQ(At(200, 205), 0);
    EXPECT_EQ(At(211, 200), Rgb5(3, 3, 3));
    EXPECT_EQ(Depth()[200 * 800 + 200], 0xFFFF);
    Fill(0);
    flsetForeground(kRed);
    fldrawEllipse(300, 300, 20, 10);
    const auto e = Set();
    EXPECT_TRUE(e.count({320, 300}));
    EXPECT_TRUE(e.count({300, 310}));
    EXPECT_TRUE(e.count({280, 300}));
}

TEST_F(Draw2D, ArcStaysInTheBoxOfItsEnds)
{
    flsetForeground(kRed);
    fldrawArc(100, 100, 20, 20, 0.0f, 1.57f); // p = -1.57, q = 0: the upper right quarter
    for (auto [x, y] : Set()) {
        EXPECT_GE(x, 99);
        EXPECT_LE(y, 101);
    }
    EXPECT_FALSE(Set().empty());
    int l = 0, t = 0, r = 0, b = 0;
    flgetClipRectangle(l, t, r, b);
    EXPECT_EQ(r, 799); // restored
}

TEST_F(Draw2D, RoundRectangles)
{
    flsetForeground(kRed);
    fldrawRoundRectangle(10, 10, 40, 30, 5);
    EXPECT_EQ(At(30, 10), kRed5);
    EXPECT_EQ(At(10, 25), kRed5);
    EXPECT_EQ(At(10, 10), 0); // the corner is rounded off
    Fill(0);
    flfillRoundRectangle(10, 10, 40, 30, 5);
    EXPECT_EQ(At(30, 25), kRed5);
    EXPECT_EQ(At(10, 10), 0);
    Fill(0);
    fldrawRoundRectangle(10, 10, 4, 30, 5); // narrower than two radii: nothing
    EXPECT_TRUE(Set().empty());
}

TEST_F(Draw2D, TextLandsOnlyInsideTheClipInForeground)
{
    const COLORREF colour = RGB(0, 255, 0);
    flsetForeground(colour);
    flsetClipRectangle(0, 0, 799, 599);
    fldrawText(10, 10, "Hello", 5);
    const auto full = Set();
    ASSERT_FALSE(full.empty());
    for (auto [x, y] : full) {
        ASSERT_EQ(At(x, y), Rgb5(0, 31, 0));
    }
    Fill(0);
    flsetClipRectangle(12, 12, 20, 16);
    fldrawText(10, 10, "Hello", 5);
    const auto clipped = Set();
    EXPECT_FALSE(clipped.empty());
    EXPECT_LT(clipped.size(), full.size());
    for (auto [x, y] : clipped) {
        EXPECT_TRUE(x >= 12 && x <= 20 && y >= 12 && y <= 16) << x << "," << y;
    }
    // The back buffer has no device context: text is silently lost there.
    Fill(0);
    flsetClipRectangle(0, 0, 799, 599);
    flRenderBack();
    fldrawText(10, 10, "Hello", 5);
    flRenderPrimary();
    EXPECT_TRUE(Set().empty());
}

TEST_F(Draw2D, TextStylesAndFormattedText)
{
    flsetForeground(RGB(255, 255, 255));
    fldrawTextEx(20, 20, "I", 1, 3); // shadow, then at x and at x - 1
    bool shadow = false, white = false;
    for (auto [x, y] : Set()) {
        shadow = shadow || At(x, y) == Rgb5(1, 1, 1);
        white = white || At(x, y) == Rgb5(31, 31, 31);
    }
    EXPECT_TRUE(shadow);
    EXPECT_TRUE(white);
    COLORREF fg = 0;
    flgetForeground(fg);
    EXPECT_EQ(fg, RGB(255, 255, 255));
    Fill(0);
    fldrawTextEx(20, 20, "I", 1, 9);
    EXPECT_TRUE(Set().empty());
    std::string longText(3000, 'W');
    EXPECT_TRUE(flDraw2DText(0, 100, 0, RGB(255, 0, 0), "%s", longText.c_str())); // bounded at 1023
    EXPECT_FALSE(Set().empty());
}

TEST_F(Draw2D, InAreaIsInclusive)
{
    RECT r{10, 10, 20, 20};
    EXPECT_EQ(inArea(10, 20, r), 1);
    EXPECT_EQ(inArea(21, 20, r), 0);
    EXPECT_EQ(inArea(15, 9, 10, 10, 20, 20), 0);
}

} // namespace
