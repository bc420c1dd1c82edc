// SDL events pushed by hand come out as the window messages the game window handles.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <thread>

#include "../support/EventWait.h"
#include "platform/LoopWake.h"
#include "platform/winmsg/MessagePump.h"

using namespace platform::winmsg;

class Pump : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
    void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }
};

TEST_F(Pump, WindowEventsBecomeMessages)
{
    MessagePump pump(7);
    struct Case {
        Uint8 event;
        int d1, d2;
        UINT message;
        WPARAM w;
        LPARAM l;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_CLOSE, 0, 0, kWmClose, 0, 0},
        {SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, kWmActivateApp, 0, 0},
        {SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0, kWmActivateApp, 1, 0},
        {SDL_WINDOWEVENT_MINIMIZED, 0, 0, kWmActivate, 0x10000, 0},
        {SDL_WINDOWEVENT_EXPOSED, 0, 0, kWmPaint, 0, 0},
        {SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600, kWmSize, 0, 800 | (600 << 16)},
    };
    for (const Case& c : cases) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.windowID = 7;
        ev.window.event = c.event;
        ev.window.data1 = c.d1;
        ev.window.data2 = c.d2;
        SDL_PushEvent(&ev);
        ev.window.windowID = 8; // another window's: not ours
        SDL_PushEvent(&ev);
        Message m;
        ASSERT_TRUE(pump.Peek(m)) << int(c.event);
        EXPECT_EQ(m.message, c.message);
        EXPECT_EQ(m.wParam, c.w);
        EXPECT_EQ(m.lParam, c.l);
        EXPECT_FALSE(pump.Peek(m));
    }
}

TEST_F(Pump, InputCarriesItsEventAndPostedMessagesComeFirst)
{
    MessagePump pump;
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 30;
    button.button.y = 40;
    button.button.clicks = 1;
    SDL_PushEvent(&button);
    pump.Post(0x0400 + 100, 5, 6);

    Message m;
    ASSERT_TRUE(pump.Peek(m));
    EXPECT_EQ(m.message, 0x0400u + 100);
    EXPECT_EQ(m.wParam, 5u);
    ASSERT_TRUE(pump.Peek(m));
    EXPECT_EQ(m.message, kWmRButtonDown);
    EXPECT_TRUE(m.hasInput);
    EXPECT_EQ(m.input.x, 30);
    EXPECT_EQ(m.lParam, 30 | (40 << 16));
    // The wake-up event of the post has no message of its own.
    EXPECT_FALSE(pump.Peek(m));
}

TEST_F(Pump, WaitWakesForAPostFromAnotherThread)
{
    MessagePump pump;
    std::thread poster([&] { pump.Post(0x0400 + 3); });
    Message m;
    bool got = false;
    // A wait ends early on an event that carries no message: wait again, up to the bound.
    const auto deadline = std::chrono::steady_clock::now() + testwait::kEventWait;
    while (!got && std::chrono::steady_clock::now() < deadline) got = pump.Wait(m, 50);
    poster.join();
    ASSERT_TRUE(got);
    EXPECT_EQ(m.message, 0x0400u + 3);
}

// A loop whose frame is kept waits for news: a message posted from another thread, an
// event already queued or a wake of the loop (a tick, the network) end the wait at
// once and are never lost when they come just before it; with none the wait runs out.
// A pump without a window waits without looking at SDL's queue every millisecond.
TEST_F(Pump, AWaitForInputEndsAtTheFirstNewsFromAnyThread)
{
    using namespace std::chrono;
    const struct {
        const char* what;
        std::function<void(MessagePump&)> news; // from another thread, after the wait began
        std::function<void(MessagePump&)> before;
        bool message; // a message is there to take afterwards
    } cases[] = {
        {"a posted message", [](MessagePump& p) { p.Post(0x0400 + 7); }, nullptr, true},
        {"a wake of the loop", [](MessagePump&) { platform::WakeLoop(); }, nullptr, false},
        {"a wake just before the wait", nullptr, [](MessagePump&) { platform::WakeLoop(); }, false},
        {"an event queued before the wait", nullptr,
         [](MessagePump&) {
             SDL_Event key{};
             key.type = SDL_KEYDOWN;
             key.key.keysym.sym = SDLK_a;
             key.key.keysym.scancode = SDL_SCANCODE_A;
             SDL_PushEvent(&key);
         },
         true},
    };
    for (const auto& c : cases) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        MessagePump pump;
        if (c.before) c.before(pump);
        std::thread other;
        if (c.news)
            other = std::thread([&] {
                std::this_thread::sleep_for(milliseconds(20));
                c.news(pump);
            });
        const auto start = steady_clock::now();
        EXPECT_TRUE(pump.WaitForInput(testwait::kEventWaitMs)) << c.what;
        EXPECT_LT(steady_clock::now() - start, testwait::kEventWait / 2) << c.what;
        if (other.joinable()) other.join();
        Message m;
        EXPECT_EQ(pump.Peek(m), c.message) << c.what;
    }
    // Nothing comes: the wait runs its time out, and no old wake ends it early.
    MessagePump pump;
    const auto start = steady_clock::now();
    EXPECT_FALSE(pump.WaitForInput(30));
    EXPECT_GE(steady_clock::now() - start, milliseconds(30));
}

// A window on a video driver without a window system (SDL's dummy driver, as on a
// desktop that is neither X nor Wayland) has no input from outside: a still client
// sleeps through the whole wait instead of waking every millisecond to look at SDL's
// queue, and a post from another thread still ends the wait at once.
TEST_F(Pump, AWindowWithoutAWindowSystemSleepsThroughTheWait)
{
    using namespace std::chrono;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("still", 0, 0, 64, 48, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        MessagePump pump(SDL_GetWindowID(window));
        Message m;
        while (pump.Peek(m)) {} // the window's own opening events
        auto wakeUps = [] {
            rusage use{};
            getrusage(RUSAGE_THREAD, &use);
            return use.ru_nvcsw;
        };
        const long before = wakeUps();
        EXPECT_FALSE(pump.WaitForInput(100));
        // Sleeping through is one or two switches; a look every millisecond is ~100.
        EXPECT_LT(wakeUps() - before, 10);

        std::thread poster([&] {
            std::this_thread::sleep_for(milliseconds(20));
            pump.Post(0x0400 + 9);
        });
        const auto start = steady_clock::now();
        EXPECT_TRUE(pump.WaitForInput(testwait::kEventWaitMs));
        EXPECT_LT(steady_clock::now() - start, testwait::kEventWait / 2);
        poster.join();
        ASSERT_TRUE(pump.Peek(m));
        EXPECT_EQ(m.message, 0x0400u + 9);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
