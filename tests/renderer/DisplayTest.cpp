// Display surface: colour conversion, render targets, swaps, copies, blur and glow.
#include "RendererFixture.h"

#include <tarvofl/flUtil.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

using rtest::RendererTest;
using rtest::Rgb5;
using tarvofl::testing::BackColour;

// A flat triangle with its corners at screen points (x right, y down), in a view the
// size of the screen with the fog off.
void DrawScreenTriangle(std::initializer_list<std::pair<float, float>> corners, float r, float g, float b)
{
    flOrtho(-400, 400, 300, -300, -1000, -2000);
    flDisable(GL_FOG);
    flBegin(GL_TRIANGLES);
    for (const auto& [x, y] : corners) {
        flColor3f(r, g, b);
        flVertex3f(x - 400, 300 - y, -1500);
    }
    flEnd();
}

TEST_F(RendererTest, TrueColourToSixteenTakesTopFiveBitsWithGreenAtBitSix)
{
    EXPECT_EQ(flTrueColor2SixteenColor(255, 255, 255), Rgb5(31, 31, 31));
    EXPECT_EQ(flTrueColor2SixteenColor(255, 0, 0), 0xF800);
    EXPECT_EQ(flTrueColor2SixteenColor(0, 255, 0), 31 << 6);
    EXPECT_EQ(flTrueColor2SixteenColor(0, 0, 255), 31);
    EXPECT_EQ(flTrueColor2SixteenColor(7, 7, 7), 0);
    EXPECT_EQ(flTrueColor2SixteenColor(8, 16, 24), Rgb5(1, 2, 3));
}

TEST_F(RendererTest, CallerTargetSetsTransparentColourAndKeepsDepth)
{
    std::vector<std::uint16_t> buffer(200 * 100, 0);
    unsigned char* depthBefore = flGetCurrentZBuffer();
    flSetCurrentBufferDCWidthHeight(reinterpret_cast<unsigned char*>(buffer.data()), flGetDisplayDC(), 200, 100);
    unsigned short transparent = 0;
    flgetTranspColor(transparent);
    EXPECT_EQ(transparent, (31 << 6) + 31);
    EXPECT_EQ(flGetCurrentBuffer(), reinterpret_cast<unsigned char*>(buffer.data()));
    EXPECT_EQ(flGetCurrentZBuffer(), depthBefore);

    // The back buffer keeps the caller's pitch of 200 until the primary pair is chosen.
    flRenderBack();
    flsetClipRectangle(0, 0, 5000, 5000);
    flDraw2DFillRectangle(0, 1, 1, 1, RGB(255, 255, 255));
    EXPECT_EQ(BackColour()[200], 0xFFFF & Rgb5(31, 31, 31));
    EXPECT_EQ(BackColour()[800], 0);
    int l = 0, t = 0, r = 0, b = 0;
    flgetClipRectangle(l, t, r, b);
    EXPECT_EQ(r, 199);
    EXPECT_EQ(b, 99);
    flRenderPrimary();
    EXPECT_EQ(flGetCurrentBuffer(), flGetPrimaryBuffer());
    flsetClipRectangle(-5, -5, 5000, 5000);
    flgetClipRectangle(l, t, r, b);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(r, 799);
    EXPECT_EQ(b, 599);
}

TEST_F(RendererTest, SwapPresentsTheDisplayBitmapAndCounts)
{
    const unsigned before = flGetFrameCount();
    const std::uint32_t presents = rhmtest::FramePresenter().PresentCount();
    Pixels()[0] = 0x1234;
    EXPECT_EQ(flSwapBuffer(nullptr), 1);
    EXPECT_EQ(flGetFrameCount(), before + 1);
    EXPECT_EQ(rhmtest::FramePresenter().PresentCount(), presents + 1);
    int w = 0, h = 0;
    const auto frame = rhmtest::FramePresenter().LastFrame(&w, &h);
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    EXPECT_EQ(frame[0], 0x1234);

    // Another primary pointer is drawn into, but the swap still shows the display bitmap.
    std::vector<std::uint16_t> other(800 * 600, 0x0F0F);
    unsigned char* display = flGetPrimaryBuffer();
    flSetPrimaryBuffer(reinterpret_cast<unsigned char*>(other.data()));
    flRenderPrimary();
    EXPECT_EQ(flGetCurrentBuffer(), reinterpret_cast<unsigned char*>(other.data()));
    flSwapBuffer(nullptr);
    EXPECT_EQ(rhmtest::FramePresenter().LastFrame()[0], 0x1234);
    flSetPrimaryBuffer(display);
    flRenderPrimary();
}

// A swap after which nothing reached the primary shows the kept frame again, without
// handing it over; whatever reaches it next (a drawing, only hashed under a signature
// or drawn; a copy of the back buffer; a write through the handed-out pointer; a new
// full screen) is handed over at the very next swap.
TEST_F(RendererTest, ASwapShowsTheKeptFrameAgainUntilThePrimaryChanges)
{
    auto& presenter = rhmtest::FramePresenter();
    flRenderPrimary();
    flsetClipRectangle(0, 0, 799, 599);
    flSwapBuffer(nullptr);
    const auto shownAgain = [&](const std::function<void()>& between) {
        const std::uint32_t repeats = presenter.RepeatCount(), presents = presenter.PresentCount();
        between();
        flSwapBuffer(nullptr);
        EXPECT_EQ(presenter.PresentCount(), presents + 1);
        return presenter.RepeatCount() == repeats + 1;
    };
    const std::vector<std::uint16_t> kept = presenter.LastFrame();
    EXPECT_TRUE(shownAgain([] {}));
    EXPECT_TRUE(shownAgain([] {}));
    EXPECT_TRUE(shownAgain([] {
        flBeginFrameSignature(false);
        flDraw2DFillRectangle(10, 10, 4, 4, RGB(255, 0, 0));
        flEndFrameSignature(nullptr);
    }));
    EXPECT_TRUE(presenter.LastFrame() == kept);

    EXPECT_FALSE(shownAgain([] { flDraw2DFillRectangle(10, 10, 4, 4, RGB(255, 0, 0)); }));
    EXPECT_EQ(presenter.LastFrame()[10 * 800 + 10], 0xF800);
    EXPECT_TRUE(shownAgain([] {}));
    EXPECT_FALSE(shownAgain([] {
        flBeginFrameSignature(true);
        flDraw2DFillRectangle(20, 10, 4, 4, RGB(0, 0, 255));
        flEndFrameSignature(nullptr);
    }));
    EXPECT_EQ(presenter.LastFrame()[10 * 800 + 20], 31);
    EXPECT_FALSE(shownAgain([] { Pixels()[0] = 0x0841; }));
    EXPECT_EQ(presenter.LastFrame()[0], 0x0841);
    EXPECT_FALSE(shownAgain([] { flCopyBackToPrimary(); }));
    EXPECT_FALSE(shownAgain([] { flSwitcher(); }));
    EXPECT_FALSE(shownAgain([] { flSwitcher(); }));
    EXPECT_TRUE(shownAgain([] {}));
}

// A swap hands over with the frame where drawing may have changed it since the last one,
// the columns of each row (in bands of rows): a filled block or sprite its own box once clipped, a 3D
// primitive the box of its corners and a pixel about it, other 2D drawing its clip, a
// copy of the back buffer where the primary was drawn into since the last copy, and
// everything where it cannot be told (the back buffer changed, a clear, the buffer handed
// out, a target of another width laid over the primary). Drawing elsewhere flags nothing.
TEST_F(RendererTest, ASwapHandsOverTheRowsDrawnOrCopiedBack)
{
    auto& presenter = rhmtest::FramePresenter();
    flRenderPrimary();
    flsetClipRectangle(0, 0, 799, 599);
    flSwapBuffer(nullptr);
    struct Box {
        int top, bottom, left, right; // inclusive
    };
    using Boxes = std::vector<Box>;
    constexpr Box kWhole{0, 599, 0, 799};
    struct Case {
        const char* what;
        std::function<void()> draw;
        Boxes flagged; // none: the kept frame is shown again
    };
    const Case cases[] = {
        {"a filled block", [] { flDraw2DFillRectangle(10, 40, 30, 5, RGB(255, 0, 0)); }, {{40, 44, 10, 39}}},
        {"a block cut by the clip",
         [] {
             flsetClipRectangle(0, 100, 799, 199);
             flDraw2DFillRectangle(10, 90, 30, 20, RGB(0, 255, 0));
         },
         {{100, 109, 10, 39}}},
        {"a line, as far as its clip",
         [] {
             flsetClipRectangle(0, 300, 799, 349);
             flDraw2DLine(0, 250, 799, 400, RGB(0, 0, 255));
         },
         {{300, 349, 0, 799}}},
        {"a block and a line under one swap",
         [] {
             flDraw2DFillRectangle(10, 500, 30, 2, RGB(255, 255, 0));
             flsetClipRectangle(0, 20, 799, 29);
             flDraw2DLine(0, 0, 799, 599, RGB(0, 255, 255));
         },
         {{20, 29, 0, 799}, {500, 501, 10, 39}}},
        {"the back buffer only",
         [] {
             flRenderBack();
             flDraw2DFillRectangle(10, 40, 30, 5, RGB(255, 0, 255));
             flRenderPrimary();
         },
         {}},
        {"a triangle across the frame inside a scissor, as far as the raster clip",
         [] {
             flOrtho(-400, 400, 300, -300, -1000, -2000); // a vertex (x - 400, 300 - y) lands on (x, y)
             flDisable(GL_FOG);
             flEnable(GL_SCISSOR_TEST);
             flScissor(0, 200, 800, 100);
             flBegin(GL_TRIANGLES);
             for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, std::pair{400.0f, 599.0f}, std::pair{799.0f, 0.0f}}) {
                 flColor3f(1, 1, 1);
                 flVertex3f(x - 400, 300 - y, -1500);
             }
             flEnd();
             flDisable(GL_SCISSOR_TEST);
             flViewport(0, 0, 800, 600);
         },
         {{200, 299, 0, 799}}},
        {"a copy of the back buffer", [] { flCopyBackToPrimary(); }, {kWhole}},
        {"a block drawn again after the copy",
         [] { flDraw2DFillRectangle(10, 40, 30, 5, RGB(255, 0, 0)); },
         {{40, 44, 10, 39}}},
        {"a copy of the back buffer again, as far as the rows drawn on top since the last",
         [] { flCopyBackToPrimary(); },
         {{40, 44, 10, 39}}},
        {"a copy with nothing drawn on top since", [] { flCopyBackToPrimary(); }, {}},
        {"a triangle, as far as the rows its corners lie on and one either side",
         [] {
             DrawScreenTriangle({{100, 400}, {150, 450}, {200, 400}}, 1, 1, 1);
         },
         {{399, 451, 99, 201}}},
        {"the copy over the triangle", [] { flCopyBackToPrimary(); }, {{399, 451, 99, 201}}},
        {"whether drawing goes to the primary, asked", [] { static_cast<void>(flIsDrawingPrimary()); }, {}},
        {"the back buffer drawn into, then copied",
         [] {
             flDraw2DFillRectangle(10, 40, 30, 5, RGB(255, 0, 0));
             flRenderBack();
             flDraw2DFillRectangle(10, 300, 30, 5, RGB(255, 0, 255));
             flRenderPrimary();
             flCopyBackToPrimary();
         },
         {kWhole}},
        {"the back buffer handed out, then copied",
         [] {
             flRenderBack();
             static_cast<void>(flGetCurrentBuffer());
             flRenderPrimary();
             flCopyBackToPrimary();
         },
         {kWhole}},
        {"a clear", [] { flClear(GL_COLOR_BUFFER_BIT); }, {kWhole}},
        {"the buffer handed out", [] { Pixels()[799 * 600] = 0x1234; }, {kWhole}},
        {"a target of another width over the primary",
         [] {
             flSetCurrentBufferDCWidthHeight(flGetPrimaryBuffer(), flGetDisplayDC(), 400, 300);
             flsetClipRectangle(0, 0, 399, 299);
             flDraw2DFillRectangle(0, 10, 4, 1, RGB(255, 255, 255));
             flRenderPrimary();
         },
         {kWhole}},
    };
    for (const Case& c : cases) {
        const std::uint32_t repeats = presenter.RepeatCount();
        flsetClipRectangle(0, 0, 799, 599);
        c.draw();
        flsetClipRectangle(0, 0, 799, 599);
        flSwapBuffer(nullptr);
        EXPECT_EQ(presenter.RepeatCount(), repeats + (c.flagged.empty() ? 1 : 0)) << c.what;
        if (c.flagged.empty()) continue;
        // Rows are flagged in bands of eight, each as wide as what was drawn in any of its rows.
        std::vector<platform::video::RowSpan> expected(600);
        for (const Box& b : c.flagged)
            std::fill(
                expected.begin() + b.top / 8 * 8, expected.begin() + std::min(600, (b.bottom / 8 + 1) * 8),
                platform::video::RowSpan{static_cast<std::uint16_t>(b.left), static_cast<std::uint16_t>(b.right + 1)});
        EXPECT_EQ(presenter.LastChangedRows(), expected) << c.what;
    }
}

// The world's frame is the back buffer copied over the primary and the moving things
// drawn on top. A copy restores only the rows drawn into since the last one: whatever
// was drawn on top, the primary is the back buffer again after it, and the frame shown
// with it too.
TEST_F(RendererTest, ACopyOfTheBackBufferTakesBackEverythingDrawnOnTop)
{
    auto* back = const_cast<unsigned short*>(BackColour());
    for (int i = 0; i < 800 * 600; ++i) back[i] = static_cast<std::uint16_t>(i * 13 + 5);
    flCopyBackToPrimary();
    flSwapBuffer(nullptr);
    const struct {
        const char* what;
        std::function<void()> draw;
    } cases[] = {
        {"a filled block", [] { flDraw2DFillRectangle(300, 10, 50, 20, RGB(255, 0, 0)); }},
        {"a line within its clip",
         [] {
             flsetClipRectangle(0, 100, 799, 160);
             flDraw2DLine(0, 90, 799, 170, RGB(0, 255, 0));
         }},
        {"text", [] { fldrawText(20, 200, "row marks", 9); }},
        {"a triangle with depth",
         [] {
             DrawScreenTriangle({{500, 380.5f}, {620, 470.7f}, {700, 390.2f}}, 0.2f, 0.8f, 0.4f);
             flViewport(0, 0, 800, 600);
         }},
        {"a clear of the primary", [] { flClear(GL_COLOR_BUFFER_BIT); }},
        {"nothing", [] {}},
    };
    for (const auto& c : cases) {
        flsetClipRectangle(0, 0, 799, 599);
        c.draw();
        flsetClipRectangle(0, 0, 799, 599);
        flSwapBuffer(nullptr);
        flCopyBackToPrimary();
        flSwapBuffer(nullptr);
        EXPECT_EQ(std::memcmp(tarvofl::testing::DisplayPixels(), BackColour(), 800 * 600 * 2), 0) << c.what;
        EXPECT_TRUE(rhmtest::FramePresenter().LastFrame() ==
                    std::vector<std::uint16_t>(BackColour(), BackColour() + 800 * 600))
            << c.what;
    }
}

TEST_F(RendererTest, SwitcherTogglesTheScaledFullScreen)
{
    EXPECT_FALSE(rhmtest::FramePresenter().IsFullscreen());
    flSwitcher();
    EXPECT_TRUE(rhmtest::FramePresenter().IsFullscreen());
    EXPECT_EQ(flSwapBuffer(nullptr), 1);
    flSwitcher();
    EXPECT_FALSE(rhmtest::FramePresenter().IsFullscreen());
    EXPECT_EQ(flGetScreenWnd(), &rhmtest::FramePresenter());
}

TEST_F(RendererTest, CopiesMoveBothColourAndDepth)
{
    for (int i = 0; i < 800 * 600; ++i) {
        Pixels()[i] = static_cast<std::uint16_t>(i * 7);
        Depth()[i] = static_cast<std::uint16_t>(i * 3);
    }
    flCopyPrimaryToBack();
    EXPECT_EQ(std::memcmp(BackColour(), Pixels(), 800 * 600 * 2), 0);
    EXPECT_EQ(std::memcmp(tarvofl::testing::BackDepth(), Depth(), 800 * 600 * 2), 0);
    std::fill_n(Pixels(), 800 * 600, 0);
    std::fill_n(Depth(), 800 * 600, 0);
    flCopyBackToPrimary();
    EXPECT_EQ(At(799, 599), static_cast<std::uint16_t>((800 * 600 - 1) * 7));
    EXPECT_EQ(Depth()[12345], static_cast<std::uint16_t>(12345 * 3));
}

TEST_F(RendererTest, CopiedDepthIsTheBacksAsOfTheCopyWhereverItIsTouchedFirst)
{
    auto* back = const_cast<unsigned short*>(tarvofl::testing::BackDepth());
    std::vector<std::uint16_t> copied(800 * 600);
    for (int i = 0; i < 800 * 600; ++i) copied[i] = back[i] = static_cast<std::uint16_t>(i * 5 + 1);
    std::fill_n(Depth(), 800 * 600, 0);
    flCopyBackToPrimary();
    // Part of a row on the screen, and a narrow caller target whose rows straddle the
    // screen's: each write keeps the rest of its rows as copied.
    flDraw2DFillRectangle(10, 10, 3, 2, RGB(255, 0, 0));
    flDraw2DFillRectangle(30, 10, 2, 1, RGB(255, 0, 0)); // further right on a row begun
    flDraw2DFillRectangle(2, 11, 2, 1, RGB(255, 0, 0));  // further left
    std::vector<std::uint16_t> buffer(16 * 600, 0);
    flSetCurrentBufferDCWidthHeight(reinterpret_cast<unsigned char*>(buffer.data()), flGetDisplayDC(), 16, 600);
    flsetClipRectangle(0, 0, 15, 599);
    flDraw2DFillRectangle(4, 50, 4, 1, RGB(255, 0, 0)); // cells 50 * 16 + 4.. of the depth
    flRenderPrimary();
    for (int y : {10, 11}) std::fill_n(copied.begin() + y * 800 + 10, 3, 0xFFFF);
    std::fill_n(copied.begin() + 10 * 800 + 30, 2, 0xFFFF);
    std::fill_n(copied.begin() + 11 * 800 + 2, 2, 0xFFFF);
    std::fill_n(copied.begin() + 50 * 16 + 4, 4, 0xFFFF);
    // The back changes after the copy: rows nothing touched yet keep what was copied.
    flRenderBack();
    flViewport(0, 0, 800, 600);
    flClear(GL_DEPTH_BUFFER_BIT);
    flRenderPrimary();
    flViewport(0, 0, 800, 600);
    EXPECT_EQ(tarvofl::testing::BackDepth()[599 * 800], 0);
    const unsigned short* primary = tarvofl::testing::PrimaryDepth();
    int wrong = 0;
    for (int i = 0; i < 800 * 600; ++i) wrong += primary[i] != copied[i];
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(primary[10 * 800 + 9], copied[10 * 800 + 9]);
    EXPECT_EQ(primary[10 * 800 + 10], 0xFFFF);
}

TEST_F(RendererTest, ClearFillsOnlyTheViewportWithTheFogColour)
{
    Fill(0x1111);
    std::fill_n(Depth(), 800 * 600, 0x2222);
    flViewport(11, 20, 37, 5); // odd start and width: the fill's unaligned head and tail
    flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Fog colour (0, 0.1, 0.1): bytes 0, 25, 25, five bits 0, 3, 3.
    for (int y = 19; y <= 25; ++y) {
        for (int x = 10; x <= 48; ++x) {
            const bool inside = x >= 11 && x < 48 && y >= 20 && y < 25;
            ASSERT_EQ(At(x, y), inside ? Rgb5(0, 3, 3) : 0x1111) << x << "," << y;
            ASSERT_EQ(Depth()[y * 800 + x], inside ? 0 : 0x2222) << x << "," << y;
        }
    }
    flSetSaturation(3, 0, 0, 0, 0); // the clear colour goes through the remap
    flClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(At(11, 20), tarvofl::testing::RemapTable()[Rgb5(0, 3, 3)]);
}

TEST_F(RendererTest, PickColourClampsToTheBuffer)
{
    std::vector<unsigned char> cells(800 * 600 * 4, 0);
    cells[799 * 4] = 9;    // (799, 0)
    cells[599 * 3200] = 7; // (0, 599)
    unsigned char r = 0, g = 0, b = 0;
    flPickColor(900, -5, cells.data(), &r, &g, &b);
    EXPECT_EQ(r, 9);
    flPickColor(-1, 1000, cells.data(), &r, &g, &b);
    EXPECT_EQ(r, 7);
}

TEST_F(RendererTest, BlurAveragesEightClampedSamplesInPlace)
{
    std::vector<unsigned char> cells(800 * 600 * 4, 0);
    auto cell = [&](int x, int y) { return &cells[y * 3200 + x * 4]; };
    cell(100, 100)[0] = 80;
    cell(0, 0)[1] = 64;
    flBlur(cells.data());
    // Cells are visited row by row and updated in place, so later cells see the new
    // values of earlier ones: (100, 94) sees only the 80 below it; (97, 97) also sees
    // (100, 94)'s new 10; (103, 97) sees 10, 11 and (106, 94)'s 1; the centre sees
    // 10 + 11 + 12 + 11 of its already visited samples.
    EXPECT_EQ(cell(100, 94)[0], 10);
    EXPECT_EQ(cell(97, 97)[0], 11);
    EXPECT_EQ(cell(103, 97)[0], 12);
    EXPECT_EQ(cell(100, 100)[0], 5);
    // At the corner the clamped samples (0,-6)->(0,0), (-6,0)->(0,0) and (-3,-3)->(0,0)
    // read the cell itself: 3 x 64 >> 3.
    EXPECT_EQ(cell(0, 0)[1], 24);
    EXPECT_EQ(cell(100, 100)[3], 0);
}

TEST_F(RendererTest, GlowOnBlackStaysBlackAndBrightensAroundLight)
{
    flKPT();
    for (int i = 0; i < 800 * 600; i += 997) {
        ASSERT_EQ(BackColour()[i], 0);
    }
    auto* back = const_cast<unsigned short*>(BackColour());
    for (int y = 290; y < 310; ++y) {
        for (int x = 390; x < 410; ++x) {
            back[y * 800 + x] = Rgb5(31, 31, 31);
        }
    }
    back[0] = Rgb5(2, 2, 2); // far from the light: 2 + 0 - 4 clamps to 0
    flKPT();
    EXPECT_EQ(back[300 * 800 + 400], Rgb5(31, 31, 31));
    EXPECT_EQ(back[0], 0);
    const std::uint16_t near = back[300 * 800 + 412];
    EXPECT_GT((near >> 11) & 31, 0) << "the glow reaches past the lit square";
}

} // namespace
