// A process's first projection, before anything has set a viewport: the client makes
// its projection right after start-up, so the scales must already be the full
// screen's. Its own program, so no other test has touched the renderer's state.
#include <tarvofl/tarvofl.h>

#include <platform/video/Display.h>

#include <gtest/gtest.h>

#include <cstdint>

TEST(RendererStartUp, TheFirstProjectionHasTheFullScreensScales)
{
    platform::video::HeadlessPresenter presenter;
    flInit(&presenter, nullptr);
    // flInit's own projection (-10, -1000) over the whole 800 x 600 screen.
    EXPECT_EQ(flGetFovX(), 724);
    EXPECT_EQ(flGetFovY(), 724);
    // The game's: 45 degrees, near 20; without a viewport both scales were 0 and
    // every point fell on one pixel.
    flRenderPrimary();
    fluPerspective(45.0f, 1.3333334f, -20.0f, -3000.0f);
    EXPECT_EQ(flGetFovX(), 724);
    EXPECT_EQ(flGetFovY(), 724);
    int sx = 0, sy = 0;
    ASSERT_TRUE(flProjection(100, 50, -1000, sx, sy));
    EXPECT_NE(sx, 400);
    EXPECT_NE(sy, 300);
    flUninit();
}
