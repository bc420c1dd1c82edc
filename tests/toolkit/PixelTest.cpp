// The toolkit drawing through the real software renderer: pixels of the frame.
#include <gtest/gtest.h>

#include <platform/video/Display.h>
#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ToolkitOnRenderer.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXTopWindow.h"
#include "tarvofox/ToolkitTarvofl.h"

namespace {

// Each channel takes 0 to 31. Green is shifted by 6, not 5, so the lowest of its six bits stays 0:
// Rgb5(0, 31, 0) is 0x07C0 and Rgb5(31, 31, 31) is 0xFFDF.
constexpr std::uint16_t Rgb5(int r, int g, int b) { return static_cast<std::uint16_t>((r << 11) | (g << 6) | b); }

class Pixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        rhmtest::StartToolkitOnRenderer();
        // The renderer must be running before Buffer() is used. Starting from an all-zero frame is
        // what lets NonZeroOutside take any other value as something drawn.
        std::fill_n(Buffer(), 800 * 600, std::uint16_t{0});
        app = new FXApp("", "Default");
        main = new FXMainWindow(app, "main", nullptr, nullptr, DECOR_NONE, 0, 0, 800, 600);
    }
    void TearDown() override
    {
        delete app;
        // Unset only after the application is deleted, so its teardown still runs with the font
        // service in place.
        fxSetFontService(nullptr);
    }
    static std::uint16_t* Buffer() { return reinterpret_cast<std::uint16_t*>(flGetPrimaryBuffer()); }
    // Rows are 800 pixels apart, so (10, 20) is element 16010. There is no bounds check: x must
    // stay below 800 and y below 600.
    static std::uint16_t At(int x, int y) { return Buffer()[y * 800 + x]; }
    // Both corners are included: (50, 48) to (53, 51) covers 4 by 4 pixels, 16 in all.
    static int CountIn(int x0, int y0, int x1, int y1, std::uint16_t v)
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += At(x, y) == v;
        return n;
    }
    // Scans the whole 800 by 600 frame with the same inclusive corners. A result of 0 also needs
    // the main window to leave its own area at zero.
    static int NonZeroOutside(int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if ((x < x0 || x > x1 || y < y0 || y > y1) && At(x, y) != 0) ++n;
        return n;
    }
    FXApp* app = nullptr;
    FXMainWindow* main = nullptr;
};

TEST_F(Pixels, ALabelFillsItsRectangleAndDrawsItsTextInside)
{
    // 60 by 16 pixels from (10, 20), so the last pixel inside is (69, 35), the corner used in the
    // checks below.
    auto* l = new FXLabel(main, "Hi", nullptr, LAYOUT_EXPLICIT, 10, 20, 60, 16);
    l->setBackColor(FXRGB(255, 0, 0));
    l->setTextColor(FXRGB(0, 255, 0));
    app->create();
    main->show();
    app->flush();
    const std::uint16_t red = Rgb5(31, 0, 0), green = Rgb5(0, 31, 0);
    EXPECT_EQ(At(10, 20), red);
    EXPECT_EQ(At(69, 35), red);
    EXPECT_EQ(NonZeroOutside(10, 20, 69, 35), 0);
    EXPECT_GT(CountIn(10, 20, 69, 35, green), 5); // the text, measured and drawn by the same font
    // Red and green together make up all 960 pixels, so the text has no blended edge colours.
    EXPECT_EQ(CountIn(10, 20, 69, 35, red) + CountIn(10, 20, 69, 35, green), 60 * 16);
}

TEST_F(Pixels, ChildrenStayInsideTheirDialog)
{
    auto* dlg = new FXDialogBox(app, "d", DECOR_NONE, 100, 100, 50, 40);
    dlg->setBackColor(FXRGB(0, 0, 255));
    // Placed at (110, 110) on the screen, the label would reach (309, 309), while the dialog ends
    // at (149, 139). Anything it paints past that edge shows up in NonZeroOutside.
    auto* wide = new FXLabel(dlg, "", nullptr, LAYOUT_EXPLICIT, 10, 10, 200, 200);
    wide->setBackColor(FXRGB(255, 255, 255));
    app->create();
    main->show();
    dlg->show();
    app->flush();
    EXPECT_EQ(NonZeroOutside(100, 100, 149, 139), 0);
    // This point lies in the 10-pixel strip the label leaves free, so the dialog's own blue shows.
    EXPECT_EQ(At(105, 105), Rgb5(0, 0, 31));
    EXPECT_EQ(At(120, 120), Rgb5(31, 31, 31));
    // The renderer leaves the last row and column of a fill cut by the clip.
    EXPECT_EQ(At(148, 138), Rgb5(31, 31, 31));
}

TEST_F(Pixels, InlineIconIsDrawnTwoPixelsAboveTheText)
{
    std::vector<std::uint8_t> texels(4 * 4 * 3, 0);
    for (std::size_t i = 0; i < texels.size(); i += 3) texels[i + 2] = 255; // blue
    // The texels go up under id 700 before the icon is built on that id; the width of 4 asserted
    // below comes from this texture.
    flTexImage2D(GL_TEXTURE_2D, 700, 3, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    FXRichFont font(app, "sans", 12);
    FXIcon icon(app, 700);
    ASSERT_EQ(icon.getWidth(), 4);
    const FXint index = font.registerIcon(&icon);
    ToolkitSetTextFont(&font);
    const std::string code = fxIconCode(index);
    // No window is created or flushed here: the text call draws straight into the frame, with the
    // font set just above.
    ToolkitDrawText(50, 50, code.data(), static_cast<FXint>(code.size()));
    // The text is placed at y 50 and the icon fills rows 48 to 51, all 16 pixels of it.
    EXPECT_EQ(CountIn(50, 48, 53, 51, Rgb5(0, 0, 31)), 16);
    EXPECT_EQ(NonZeroOutside(50, 48, 53, 51), 0);
}
} // namespace
