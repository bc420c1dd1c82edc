// The SDL window presenter under SDL's dummy driver, and the headless presenter.
#include <platform/video/Display.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

TEST(Video, HeadlessPresenterKeepsTheLastFrame)
{
    platform::video::HeadlessPresenter p;
    std::vector<std::uint16_t> frame(4 * 3 + 2, 7);
    frame[5] = 9; // row 1 starts at 5 with a pitch of 5
    p.Present(frame.data(), 4, 2, 5);
    int w = 0, h = 0;
    const auto last = p.LastFrame(&w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(last[4], 9);
    EXPECT_EQ(p.PresentCount(), 1u);
    p.SetFullscreen(true);
    EXPECT_TRUE(p.IsFullscreen());

    // One that keeps no frames counts them all the same.
    platform::video::HeadlessPresenter counting(false);
    counting.Present(frame.data(), 4, 2, 5);
    EXPECT_EQ(counting.PresentCount(), 1u);
    EXPECT_TRUE(counting.LastFrame(&w, &h).empty());
}

TEST(Video, WindowPresentsUnderTheDummyDriver)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    auto window = platform::video::Window::Create("test", 800, 600, &error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_NE(window->GetSDLWindow(), nullptr);
    EXPECT_NE(window->GetWindowId(), 0u);
    std::vector<std::uint16_t> frame(800 * 600, 0xF800);
    window->Present(frame.data(), 800, 600, 800);
    int fx = -1, fy = -1;
    EXPECT_TRUE(window->WindowToFrame(10, 20, &fx, &fy));
    EXPECT_EQ(fx, 10);
    EXPECT_EQ(fy, 20);
    window->SetFullscreen(true);
    window->SetFullscreen(false);
    EXPECT_FALSE(window->IsFullscreen());
}

} // namespace
