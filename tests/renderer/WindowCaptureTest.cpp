// The game window on a real X display (run under scripts/with-xvfb, no window manager,
// no GPU): what the screen shows, read back from the root window as xwd reads it, is
// the frame presented; after a small change, and after the window was hidden and shown
// again, which makes the display forget its pixels.
#include <platform/video/Display.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "ImageCompare.h"

// After our headers: Xlib's macros (None, Bool, ...) would break them.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Every 16-bit colour somewhere, in no order a wrong row or column could keep.
std::vector<std::uint16_t> Pattern()
{
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            frame[y * kWidth + x] = static_cast<std::uint16_t>(x * 131 + y * 977 + (x ^ y));
    return frame;
}

// The window's area of the screen, width x height from its top left corner.
rhmtest::RgbImage Capture(Display* display, SDL_Window* window, int width = kWidth, int height = kHeight)
{
    rhmtest::RgbImage image;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return image;
    const ::Window root = DefaultRootWindow(display);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, wm.info.x11.window, root, 0, 0, &x, &y, &child);
    // A window on its way to another place or size may lie partly off the screen.
    const int screen = DefaultScreen(display);
    if (x < 0 || y < 0 || x + width > DisplayWidth(display, screen) || y + height > DisplayHeight(display, screen))
        return image;
    XImage* shot = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
    if (shot == nullptr) return image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        const int shift = __builtin_ctzl(mask);
        return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
    };
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const unsigned long p = XGetPixel(shot, col, row);
            std::uint8_t* d = image.At(col, row);
            d[0] = channel(p, shot->red_mask);
            d[1] = channel(p, shot->green_mask);
            d[2] = channel(p, shot->blue_mask);
        }
    XDestroyImage(shot);
    return image;
}

// Maps another window over the whole game window and takes it away again: the display
// must have the uncovered pixels drawn anew.
void Cover(Display* display, SDL_Window* window)
{
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return;
    const ::Window root = DefaultRootWindow(display);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, wm.info.x11.window, root, 0, 0, &x, &y, &child);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    const ::Window cover = XCreateWindow(display, root, x, y, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    XDestroyWindow(display, cover);
    XSync(display, False);
}

// Presents the frame (or, `again`, the frame last presented once more), handles the
// window's events, and looks at the screen until it shows the expected picture (the
// display maps a new window on its own time) or a few seconds pass.
::testing::AssertionResult Shows(platform::video::Window& window, Display* display,
                                 const std::vector<std::uint16_t>& frame, const rhmtest::RgbImage& expected,
                                 const std::string& name, const rhmtest::CompareRule& rule, bool again)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (again) window.PresentAgain(frame.data(), kWidth, kHeight, kWidth);
        else window.Present(frame.data(), kWidth, kHeight, kWidth);
        XSync(display, False);
        const rhmtest::RgbImage shown = Capture(display, window.GetSDLWindow(), expected.width, expected.height);
        if (std::chrono::steady_clock::now() > end) return rhmtest::MatchesImage(shown, expected, name, rule);
        if (rhmtest::Compare(shown, expected, rule).matches) return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

::testing::AssertionResult ShowsFrame(platform::video::Window& window, Display* display,
                                      const std::vector<std::uint16_t>& frame, const std::string& name,
                                      const rhmtest::CompareRule& rule, bool again = false)
{
    return Shows(window, display, frame, rhmtest::FromRgb565(frame.data(), kWidth, 0, 0, kWidth, kHeight), name, rule,
                 again);
}

TEST(WindowCapture, TheScreenShowsThePresentedFrame)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display: run under scripts/with-xvfb";
    struct Way {
        const char* path;
        const char* described;
        rhmtest::CompareRule rule;
    };
    const Way ways[] = {
        // On X, our own shared-memory image, sent without a wait for the server.
        {"surface", "the window's surface (an X shared-memory image", {}},
        // This display's OpenGL is drawn by the processor, which widens a channel by
        // scaling and truncating: one below repeating its bits for some values.
        {"renderer", "the opengl renderer", {1, 0.0}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.path);
        setenv("RHM_PRESENT_PATH", way.path, 1);
        std::string error;
        auto window = platform::video::Window::Create("capture", kWidth, kHeight, &error);
        ASSERT_NE(window, nullptr) << error;
        EXPECT_EQ(window->PresentPath().rfind(way.described, 0), 0u) << window->PresentPath();
        // Nothing here waits for a vertical blank: the frames are paced by the clock.
        EXPECT_FALSE(window->WaitsForVerticalBlank());
        std::vector<std::uint16_t> frame = Pattern();
        const std::string name = std::string("window_capture_") + way.path;
        EXPECT_TRUE(ShowsFrame(*window, display, frame, name, way.rule));

        // A few pixels change: the window shows them, and still everything else.
        for (int y = 300; y < 310; ++y)
            for (int x = 100; x < 140; ++x) frame[y * kWidth + x] = 0xFFFF;
        frame[kWidth * kHeight - 1] = 0xF800;
        EXPECT_TRUE(ShowsFrame(*window, display, frame, name + "_changed", way.rule));

        // Hidden and shown again, the window has lost its pixels: the same frame once
        // more must bring them back although nothing in it changed.
        SDL_HideWindow(window->GetSDLWindow());
        SDL_PumpEvents();
        XSync(display, False);
        SDL_ShowWindow(window->GetSDLWindow());
        EXPECT_TRUE(ShowsFrame(*window, display, frame, name + "_shown_again", way.rule));

        // So must the frame kept unchanged (a world at rest), shown again only as such,
        // after a still stretch, whichever way the display lost it.
        const std::pair<const char*, std::function<void()>> losses[] = {
            {"hidden",
             [&] {
                 SDL_HideWindow(window->GetSDLWindow());
                 SDL_PumpEvents();
                 XSync(display, False);
                 SDL_ShowWindow(window->GetSDLWindow());
             }},
            {"covered", [&] { Cover(display, window->GetSDLWindow()); }},
        };
        for (const auto& [how, lose] : losses) {
            for (int still = 0; still < 30; ++still) window->PresentAgain(frame.data(), kWidth, kHeight, kWidth);
            lose();
            EXPECT_TRUE(ShowsFrame(*window, display, frame, name + "_kept_" + how, way.rule, true)) << how;
        }

        // A change made while the frame went to the desktop's full screen, scaled, is in
        // the window once it is back at the frame's size, where every row goes straight.
        window->SetFullscreen(true);
        SDL_PumpEvents();
        for (int y = 200; y < 204; ++y)
            for (int x = 0; x < kWidth; ++x) frame[y * kWidth + x] = 0x07E0;
        window->Present(frame.data(), kWidth, kHeight, kWidth);
        window->SetFullscreen(false);
        EXPECT_TRUE(ShowsFrame(*window, display, frame, name + "_after_full_screen", way.rule));
    }
    unsetenv("RHM_PRESENT_PATH");
    XCloseDisplay(display);
}

} // namespace
