// The SDL window presenter under SDL's dummy driver, the headless presenter, and the
// changed-row tracking and widening that a window without a GPU is sent through.
#include <platform/video/Display.h>
#include <platform/video/FrameRows.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ImageCompare.h"

namespace {

using platform::video::FrameRect;
using platform::video::FrameRows;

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

// What a window surface would hold: the spans written into a copy, so that after every
// update the copy must equal the frame, and every span must lie inside a rectangle sent.
struct SurfaceCopy {
    SurfaceCopy(int w, int h) : width(w), pixels(static_cast<std::size_t>(w) * h, 0xDEAD) {}
    const std::vector<FrameRect>& Update(FrameRows& rows, const std::vector<std::uint16_t>& frame, int w, int h,
                                         int pitch, bool everything = false,
                                         FrameRows::Rows compared = FrameRows::kEveryRow)
    {
        spans.clear();
        const auto& rects = rows.Update(frame.data(), w, h, pitch, compared, everything,
                                        [&](int y, int x0, int x1, const std::uint16_t* source) {
                                            std::copy(source, source + (x1 - x0), pixels.begin() + y * width + x0);
                                            spans.push_back(FrameRect{x0, y, x1 - x0, 1});
                                        });
        for (const FrameRect& s : spans) {
            bool inside = false;
            for (const FrameRect& r : rects)
                inside |= s.x >= r.x && s.x + s.w <= r.x + r.w && s.y >= r.y && s.y < r.y + r.h;
            EXPECT_TRUE(inside) << "a span of row " << s.y << " was written but not sent";
        }
        return rects;
    }
    int width;
    std::vector<std::uint16_t> pixels;
    std::vector<FrameRect> spans;
};

TEST(FrameRows, SendsOnlyTheRowsAndSpansThatChanged)
{
    // Rows padded past their width, a width that leaves pixels over after every group the
    // compare takes at once.
    constexpr int W = 45, H = 40, P = 53;
    std::vector<std::uint16_t> frame(P * H, 0x1234);
    for (int y = 0; y < H; ++y)
        for (int x = W; x < P; ++x) frame[y * P + x] = static_cast<std::uint16_t>(y * 7 + x); // padding only
    FrameRows rows;
    SurfaceCopy copy(W, H);
    auto matches = [&] {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (copy.pixels[y * W + x] != frame[y * P + x]) return false;
        return true;
    };

    // The first frame is sent whole; the same one again sends nothing, whatever lies
    // in the padding past each row.
    EXPECT_EQ(copy.Update(rows, frame, W, H, P), (std::vector<FrameRect>{{0, 0, W, H}}));
    EXPECT_TRUE(matches());
    for (int y = 0; y < H; ++y) frame[y * P + W + 1] ^= 0xFFFF;
    EXPECT_TRUE(copy.Update(rows, frame, W, H, P).empty());
    EXPECT_TRUE(copy.spans.empty());

    struct Change {
        const char* what;
        std::vector<FrameRect> changed; // areas given new pixels
        std::vector<FrameRect> sent;
    };
    // Rows are compared in groups of pixels (sixteen, eight, then one by one from either
    // end): spans that start or end inside, on or across the edges of those groups, and
    // in the pixels left over at the row's end, each sent as it is.
    const std::vector<FrameRect> groupEdges = {
        {3, 14, 2, 1},  {8, 16, 4, 1},   {13, 18, 6, 1}, {W - 1, 20, 1, 1}, {0, 22, 4, 1},      {W - 5, 24, 4, 1},
        {15, 26, 2, 1}, {16, 28, 16, 1}, {31, 30, 3, 1}, {7, 32, 26, 1},    {W - 13, 34, 1, 1}, {W - 9, 36, 2, 1}};
    const Change changes[] = {
        {"one pixel", {{5, 7, 1, 1}}, {{5, 7, 1, 1}}},
        {"the first and the last pixel of the frame",
         {{0, 0, 1, 1}, {W - 1, H - 1, 1, 1}},
         {{0, 0, 1, 1}, {W - 1, H - 1, 1, 1}}},
        // Adjoining rows make one rectangle as wide as all their spans.
        {"a run of rows with spans of their own", {{3, 2, 4, 1}, {10, 3, 5, 1}, {1, 4, 2, 1}}, {{1, 2, 14, 3}}},
        {"two blocks apart", {{2, 2, 3, 3}, {20, 10, 6, 2}}, {{2, 2, 3, 3}, {20, 10, 6, 2}}},
        {"a whole row", {{0, 12, W, 1}}, {{0, 12, W, 1}}},
        {"spans about the edges of the compared groups", groupEdges, groupEdges},
    };
    std::vector<Change> all(std::begin(changes), std::end(changes));
    // More separate rectangles than a window takes in one go: their bounding box.
    Change spread{"every other row", {}, {{1, 1, 2 * FrameRows::kMaxRects + 2, 2 * FrameRows::kMaxRects + 1}}};
    for (int i = 0; i <= FrameRows::kMaxRects; ++i) spread.changed.push_back({1 + 2 * i, 1 + 2 * i, 2, 1});
    all.push_back(spread);
    std::uint16_t colour = 0x4000;
    for (const Change& c : all) {
        ++colour;
        for (const FrameRect& r : c.changed)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) frame[y * P + x] = colour;
        EXPECT_EQ(copy.Update(rows, frame, W, H, P), c.sent) << c.what;
        EXPECT_TRUE(matches()) << c.what;
    }

    // Only the columns the drawer gives for each row are compared: a change inside them
    // is sent (also in a row drawn again unchanged beside it, which sends nothing), one
    // outside them stays unseen until its columns are given. Spans for another height
    // than the frame's count for nothing: every row is compared whole.
    {
        using platform::video::RowSpan;
        const RowSpan whole{0, W};
        std::vector<RowSpan> flags(H);
        flags[5] = flags[6] = flags[30] = whole;
        for (int x = 10; x < 20; ++x) frame[6 * P + x] = 0x0101, frame[9 * P + x] = 0x0202;
        EXPECT_EQ(copy.Update(rows, frame, W, H, P, false, flags), (std::vector<FrameRect>{{10, 6, 10, 1}}));
        EXPECT_FALSE(matches());
        flags.assign(H, RowSpan{});
        flags[9] = whole;
        EXPECT_EQ(copy.Update(rows, frame, W, H, P, false, flags), (std::vector<FrameRect>{{10, 9, 10, 1}}));
        EXPECT_TRUE(matches());
        // Within a row, only the columns given: each end of the span cuts what is sent,
        // the rest of the row waits. A span past the row's end stops at it.
        for (int x = 2; x < 40; ++x) frame[11 * P + x] = 0x0404;
        frame[12 * P + 44] = 0x0404;
        flags.assign(H, RowSpan{});
        flags[11] = RowSpan{7, 30};
        flags[12] = RowSpan{40, 60};
        EXPECT_EQ(copy.Update(rows, frame, W, H, P, false, flags), (std::vector<FrameRect>{{7, 11, 38, 2}}));
        EXPECT_FALSE(matches());
        flags[11] = RowSpan{0, 9};
        flags[12] = RowSpan{0, 0};
        EXPECT_EQ(copy.Update(rows, frame, W, H, P, false, flags), (std::vector<FrameRect>{{2, 11, 5, 1}}));
        flags[11] = RowSpan{29, W};
        EXPECT_EQ(copy.Update(rows, frame, W, H, P, false, flags), (std::vector<FrameRect>{{30, 11, 10, 1}}));
        EXPECT_TRUE(matches());
        frame[33 * P + 2] = 0x0303;
        const std::vector<RowSpan> tooFew(H - 1);
        EXPECT_EQ(copy.Update(rows, frame, W, H, P, false, tooFew), (std::vector<FrameRect>{{2, 33, 1, 1}}));
        // Everything asked for sends every row, given or not.
        flags.assign(H, RowSpan{});
        EXPECT_EQ(copy.Update(rows, frame, W, H, P, true, flags), (std::vector<FrameRect>{{0, 0, W, H}}));
    }

    // Everything asked for (a new surface): every row whole, even unchanged.
    EXPECT_EQ(copy.Update(rows, frame, W, H, P, true), (std::vector<FrameRect>{{0, 0, W, H}}));
    EXPECT_EQ(copy.spans.size(), static_cast<std::size_t>(H));
    // After Forget, and for a frame of another size, too.
    rows.Forget();
    EXPECT_EQ(copy.Update(rows, frame, W, H, P), (std::vector<FrameRect>{{0, 0, W, H}}));
    std::vector<std::uint16_t> small(10 * 10, 0x1234);
    SurfaceCopy other(10, 10);
    EXPECT_EQ(other.Update(rows, small, 10, 10, 10), (std::vector<FrameRect>{{0, 0, 10, 10}}));
    // Nothing to compare in a frame that is no frame.
    EXPECT_TRUE(
        rows.Update(nullptr, 10, 10, 10, FrameRows::kEveryRow, false, [](int, int, int, const std::uint16_t*) {})
            .empty());
    EXPECT_TRUE(
        rows.Update(small.data(), 10, 10, 9, FrameRows::kEveryRow, false, [](int, int, int, const std::uint16_t*) {})
            .empty());
}

// A window shows exactly what the frame tests compare: each channel widened by
// repeating its top bits, in whatever order the window keeps its channels.
TEST(FrameRows, WidensEveryColourAsTheFrameTestsDo)
{
    std::vector<std::uint16_t> all(65536);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint16_t>(i);
    const rhmtest::RgbImage expected = rhmtest::FromRgb565(all.data(), 256, 0, 0, 256, 256);
    struct Layout {
        const char* what;
        platform::video::PixelMasks32 masks;
    };
    const Layout layouts[] = {
        {"XRGB", {0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
        {"ABGR", {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}},
        {"RGBX", {0xFF000000, 0x00FF0000, 0x0000FF00, 0}},
    };
    for (const Layout& l : layouts) {
        const platform::video::Widen565To32 widen(l.masks);
        ASSERT_TRUE(widen.Valid()) << l.what;
        std::vector<std::uint32_t> wide(all.size());
        // In pieces of every length from 1 to 19: whole groups of eight and the pixels
        // left over, at every position of the source.
        for (int at = 0, n = 1, size = static_cast<int>(all.size()); at < size; at += n, n = n % 19 + 1)
            widen.Row(all.data() + at, wide.data() + at, std::min(n, size - at));
        rhmtest::RgbImage shown = expected;
        for (std::size_t i = 0; i < wide.size(); ++i) {
            const auto channel = [&](std::uint32_t mask) {
                return static_cast<std::uint8_t>((wide[i] & mask) >> __builtin_ctz(mask));
            };
            shown.rgb[i * 3] = channel(l.masks.red);
            shown.rgb[i * 3 + 1] = channel(l.masks.green);
            shown.rgb[i * 3 + 2] = channel(l.masks.blue);
            if (l.masks.alpha != 0 && (wide[i] & l.masks.alpha) != l.masks.alpha) {
                ADD_FAILURE() << l.what << ": pixel " << i << " is not opaque";
                break;
            }
        }
        EXPECT_TRUE(rhmtest::MatchesImage(shown, expected, std::string("widen_") + l.what)) << l.what;
    }
    // Channels of other widths are not this widening's.
    EXPECT_FALSE(platform::video::Widen565To32({0x3FF00000, 0x000FFC00, 0x000003FF, 0}).Valid());
    EXPECT_FALSE(platform::video::Widen565To32({0, 0x0000FF00, 0x000000FF, 0}).Valid());
}

// What the window's surface holds, as the frame tests compare pictures.
rhmtest::RgbImage SurfaceImage(SDL_Window* window)
{
    rhmtest::RgbImage image;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return image;
    image.width = surface->w;
    image.height = surface->h;
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Uint32 value = 0;
            std::memcpy(&value,
                        static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch +
                            x * surface->format->BytesPerPixel,
                        surface->format->BytesPerPixel);
            std::uint8_t* d = image.At(x, y);
            SDL_GetRGB(value, surface->format, &d[0], &d[1], &d[2]);
        }
    return image;
}

// SDL's dummy driver has no OpenGL: the window's own surface, which a test can read.
TEST(Video, WindowPresentsThroughItsSurfaceWindowedAndFullScreen)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    auto window = platform::video::Window::Create("test", 800, 600, &error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_NE(window->GetSDLWindow(), nullptr);
    EXPECT_NE(window->GetWindowId(), 0u);
    EXPECT_EQ(window->PresentPath().rfind("the window's surface", 0), 0u) << window->PresentPath();
    EXPECT_FALSE(window->WaitsForVerticalBlank());
    // Four quarters of their own colour.
    std::vector<std::uint16_t> frame(800 * 600);
    const std::uint16_t quarters[4] = {0xF800, 0x07E0, 0x001F, 0xFFE0};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) frame[y * 800 + x] = quarters[(y >= 300) * 2 + (x >= 400)];
    const rhmtest::RgbImage windowed = rhmtest::FromRgb565(frame.data(), 800, 0, 0, 800, 600);
    window->Present(frame.data(), 800, 600, 800);
    EXPECT_TRUE(rhmtest::MatchesImage(SurfaceImage(window->GetSDLWindow()), windowed, "dummy_window"));

    // The desktop full screen (the dummy display's 1024 x 768, the frame's shape) shows
    // the frame scaled over all of it.
    window->SetFullscreen(true);
    EXPECT_TRUE(window->IsFullscreen());
    window->Present(frame.data(), 800, 600, 800);
    const rhmtest::RgbImage shown = SurfaceImage(window->GetSDLWindow());
    ASSERT_GT(shown.width, 800);
    ASSERT_EQ(shown.width * 600, shown.height * 800) << shown.width << "x" << shown.height;
    std::vector<std::uint16_t> scaled(static_cast<std::size_t>(shown.width) * shown.height);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            scaled[y * shown.width + x] = frame[(y * 600 / shown.height) * 800 + x * 800 / shown.width];
    // Where a quarter ends, the scaler may round a column or a row the other way.
    const rhmtest::CompareRule edges{0, 2.0 * (shown.width + shown.height) / (shown.width * shown.height)};
    EXPECT_TRUE(rhmtest::MatchesImage(shown,
                                      rhmtest::FromRgb565(scaled.data(), shown.width, 0, 0, shown.width, shown.height),
                                      "dummy_full_screen", edges));
    int fx = -1, fy = -1;
    EXPECT_TRUE(window->WindowToFrame(shown.width - 1, shown.height - 1, &fx, &fy));
    EXPECT_EQ(fx, 799);
    EXPECT_EQ(fy, 599);

    // Back in a window, the same frame again is shown whole at its own size.
    window->SetFullscreen(false);
    EXPECT_FALSE(window->IsFullscreen());
    window->Present(frame.data(), 800, 600, 800);
    EXPECT_TRUE(rhmtest::MatchesImage(SurfaceImage(window->GetSDLWindow()), windowed, "dummy_window_again"));
    EXPECT_TRUE(window->WindowToFrame(10, 20, &fx, &fy));
    EXPECT_EQ(fx, 10);
    EXPECT_EQ(fy, 20);
}

} // namespace
