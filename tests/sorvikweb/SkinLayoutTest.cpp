/*
 * Checks the arithmetic that turns a skin into a window: the pixel runs that make up its shape,
 * the places of frame images, browser and buttons, and the narrower collapsed form. Everything
 * goes in as plain numbers and small images built here, so no display or skin file is needed. The
 * expected rectangles are worked out by hand from the sizes set at the top of each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sorvikweb/SkinLayout.h"

using namespace sorvikweb;

namespace {

SkinImage Filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    SkinImage image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) image.rgb.insert(image.rgb.end(), {r, g, b});
    return image;
}

// Pixels are stored row by row, three bytes each, so in an image 4 wide, pixel (2, 2) starts at
// byte (2 * 4 + 2) * 3 = 30. The point must lie inside the image.
void Set(SkinImage& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

SkinSection Section()
{
    SkinSection s;
    s.buttons[0] = {150, 3, "refresh.gif"};
    s.buttons[1] = {260, 3, "mini.gif"};
    s.buttons[2] = {280, 3, "close.gif"};
    return s;
}

} // namespace

TEST(SkinLayout, TheShapeLeavesOutExactlyTheKeyPixels)
{
    SkinImage image = Filled(4, 3, 10, 20, 30);
    Set(image, 1, 0, 255, 0, 255);
    Set(image, 3, 0, 255, 0, 255);
    for (int x = 1; x < 4; ++x) Set(image, x, 1, 255, 0, 255);
    Set(image, 0, 2, 254, 0, 255); // close to the key is not the key
    Set(image, 2, 2, 255, 1, 255);
    const std::vector<Rect> runs = KeyCutRuns(image, 5, 7);
    // Each row gives its own runs, left to right and moved by (5, 7). The single pixels at x 5 in
    // the first two rows stay two rectangles and are not joined downwards.
    const std::vector<Rect> expected = {{5, 7, 1, 1}, {7, 7, 1, 1}, {5, 8, 1, 1}, {5, 9, 4, 1}};
    EXPECT_EQ(runs, expected);
    EXPECT_TRUE(KeyCutRuns(Filled(3, 2, 255, 0, 255), 0, 0).empty());
}

TEST(SkinLayout, PlacesFromTheImagesAndCentresOnMinusOne)
{
    SkinSizes s;
    s.width[kTop] = 300, s.height[kTop] = 20;
    s.width[kLeft] = 10, s.height[kLeft] = 100;
    s.width[kRight] = 12, s.height[kRight] = 100;
    s.width[kBottom] = 300, s.height[kBottom] = 10;
    SkinSection section = Section();
    section.innerWidth = 999; // unused while there are images
    section.innerHeight = 999;
    section.dragHeight = 999;
    const Layout l = ComputeLayout(s, section, 1024, 768);
    EXPECT_EQ(l.dragHeight, 20);
    // 300 - 10 - 12: the top image's width less the left and right images.
    EXPECT_EQ(l.innerWidth, 278);
    EXPECT_EQ(l.innerHeight, 100);
    // The browser starts 2 before the inner area on both axes and is 5 larger each way;
    // browserShown is the inner area seen from the browser's own corner, hence (2, 2).
    EXPECT_EQ(l.browser, (Rect{8, 18, 283, 105}));
    EXPECT_EQ(l.browserShown, (Rect{2, 2, 278, 100}));
    EXPECT_EQ(l.inner, (Rect{10, 20, 278, 100}));
    EXPECT_EQ(l.slotAt[kLeft], (Point{0, 20}));
    EXPECT_EQ(l.slotAt[kRight], (Point{288, 20}));
    EXPECT_EQ(l.slotAt[kBottom], (Point{0, 120}));
    EXPECT_EQ(l.buttonAt[2], (Point{280, 3}));
    EXPECT_EQ(l.windowWidth, 300);
    EXPECT_EQ(l.windowHeight, 130);
    EXPECT_EQ(l.window, (Point{362, 319})); // (1024 - 300) / 2, (768 - 130) / 2

    // Zero is a real position; only -1 centres.
    section.x = 0;
    section.y = 40;
    EXPECT_EQ(ComputeLayout(s, section, 1024, 768).window, (Point{0, 40}));
}

TEST(SkinLayout, WithoutImagesTheLinesGiveTheSizes)
{
    SkinSizes s; // no top, left, right or bottom image
    SkinSection section = Section();
    section.innerWidth = 250;
    section.innerHeight = 150;
    section.dragHeight = 24;
    section.x = 5;
    section.y = 7;
    const Layout l = ComputeLayout(s, section, 800, 600);
    EXPECT_EQ(l.dragHeight, 24);
    EXPECT_EQ(l.browser, (Rect{-2, -2, 255, 155}));
    EXPECT_EQ(l.inner, (Rect{0, 0, 250, 150}));
    EXPECT_EQ(l.windowWidth, 250);
    // The window is just the inner area: the 24 of the drag height are not added, and the inner
    // area starts at 0.
    EXPECT_EQ(l.windowHeight, 150);
    EXPECT_EQ(l.window, (Point{5, 7}));
}

TEST(SkinLayout, CollapsingKeepsTheRightButtonsAtTheirDistance)
{
    SkinSizes s;
    s.width[kTop] = 300, s.height[kTop] = 20;
    const Collapsed c = ComputeCollapsed(s, Section());
    EXPECT_EQ(c.width, 200);
    EXPECT_EQ(c.height, 20);
    EXPECT_EQ(c.buttonAt[0], (Point{150, 3})); // the refresh button stays
    // The window narrows from 300 to 200, so these two buttons move left by 100: 260 becomes 160
    // and 280 becomes 180.
    EXPECT_EQ(c.buttonAt[1], (Point{160, 3})); // 40 from the right edge, as before
    EXPECT_EQ(c.buttonAt[2], (Point{180, 3})); // 20 from the right edge
}
