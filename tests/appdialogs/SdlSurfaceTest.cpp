// The dialog window on SDL's dummy video driver: it opens without a display, takes
// only its own window's input, in its own pixels, and reports its close box.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/video/DialogSurface.h"

using platform::input::EventType;
using platform::input::InputEvent;

namespace {

class DummyVideo : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        std::string error;
        surface = platform::video::CreateDialogWindow("Login", 197, 122, "CP1252", &error);
        ASSERT_NE(surface, nullptr) << error;
        InputEvent drain;
        while (surface->Poll(drain)) {}
    }
    void TearDown() override
    {
        surface.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    static Uint32 OwnId()
    {
        // The dialog's window is the only one there is.
        SDL_Window* w = SDL_GetWindowFromID(1);
        for (Uint32 id = 1; !w && id < 16; ++id) w = SDL_GetWindowFromID(id);
        return w ? SDL_GetWindowID(w) : 0;
    }
    std::unique_ptr<platform::video::DialogSurface> surface;
};

SDL_Event Motion(Uint32 window, int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

} // namespace

TEST_F(DummyVideo, TakesItsOwnWindowsInputOnly)
{
    const Uint32 own = OwnId();
    ASSERT_NE(own, 0u);
    Push(Motion(own + 100, 5, 5)); // another window's
    Push(Motion(own, 150, 108));
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = own;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);

    std::vector<InputEvent> seen;
    InputEvent ev;
    for (int pass = 0; pass < 3; ++pass)
        while (surface->Poll(ev)) seen.push_back(ev);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, EventType::Motion);
    EXPECT_EQ(seen[0].x, 150);
    EXPECT_EQ(seen[0].y, 108);
    EXPECT_EQ(seen[1].type, EventType::Quit);
}

// The dialog has no close box: a close of the window it stands over, or of the whole
// program, is the user's close of the dialog.
TEST_F(DummyVideo, AnotherWindowsCloseIsTheDialogsClose)
{
    const Uint32 own = OwnId();
    ASSERT_NE(own, 0u);
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    other.window.windowID = own + 100;
    other.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (const SDL_Event& e : {other, quit}) {
        Push(e);
        InputEvent ev;
        ASSERT_TRUE(surface->Poll(ev)) << e.type;
        EXPECT_EQ(ev.type, EventType::Quit) << e.type;
        EXPECT_FALSE(surface->Poll(ev)) << e.type;
    }
}

TEST_F(DummyVideo, ADragMovesTheWindowByTheEventsWayAndSwallowsTheDrag)
{
    const Uint32 own = OwnId();
    SDL_Window* w = SDL_GetWindowFromID(own);
    ASSERT_NE(w, nullptr);
    SDL_SetWindowPosition(w, 100, 100);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = own;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = 60;
    press.button.y = 20;
    Push(press);
    InputEvent ev;
    ASSERT_TRUE(surface->Poll(ev));
    ASSERT_EQ(ev.type, EventType::ButtonPress);
    surface->BeginMove();

    SDL_Event drag = Motion(own, 90, 60); // 30 right, 40 down of the press
    drag.motion.state = SDL_BUTTON_LMASK;
    Push(drag);
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.state = SDL_RELEASED;
    Push(release);
    Push(Motion(own, 10, 10));
    // SDL ends one polling pass at the mark it sets when it pumps, so events pushed
    // after a poll may wait for the next pass.
    bool got = false;
    for (int pass = 0; pass < 3 && !got; ++pass) got = surface->Poll(ev);
    ASSERT_TRUE(got);
    EXPECT_EQ(ev.type, EventType::Motion); // the drag and its release were the move's
    EXPECT_EQ(ev.x, 10);
    int x = 0, y = 0;
    SDL_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(x, 130);
    EXPECT_EQ(y, 140);
}

TEST_F(DummyVideo, PresentsFramesOfItsSize)
{
    std::vector<std::uint16_t> frame(197 * 122, 0x07E0);
    surface->Present(frame.data(), 197);
    surface->Wait(0);
    EXPECT_EQ(surface->Width(), 197);
    EXPECT_EQ(surface->Height(), 122);
}
