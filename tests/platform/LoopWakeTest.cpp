// The main loop's wait: a wake from another thread ends it, a wake that came before it
// ends the next one at once, and a wait of another kind (a window's events) is ended by
// its own waker while it runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "EventWait.h"
#include "platform/LoopWake.h"

using namespace std::chrono;

TEST(LoopWake, AWakeEndsTheWaitAndIsNeverLost)
{
    platform::WaitForLoopWake(0); // no wake left over from before
    EXPECT_FALSE(platform::WaitForLoopWake(20));

    platform::WakeLoop();
    EXPECT_TRUE(platform::WaitForLoopWake(testwait::kEventWaitMs)); // at once: it came first
    EXPECT_FALSE(platform::WaitForLoopWake(0));                     // and it is used up

    std::thread waker([] {
        std::this_thread::sleep_for(milliseconds(20));
        platform::WakeLoop();
    });
    const auto start = steady_clock::now();
    EXPECT_TRUE(platform::WaitForLoopWake(testwait::kEventWaitMs));
    EXPECT_LT(steady_clock::now() - start, testwait::kEventWait / 2);
    waker.join();
}

TEST(LoopWake, AnotherKindOfWaitIsEndedByItsWaker)
{
    platform::WaitForLoopWake(0);
    std::mutex lock;
    std::condition_variable cv;
    bool ended = false;
    std::atomic<int> wakerCalls{0};
    auto waitOther = [&](DWORD ms) {
        std::unique_lock<std::mutex> guard(lock);
        cv.wait_for(guard, milliseconds(ms), [&] { return ended; });
        ended = false;
    };
    auto wakeOther = [&] {
        ++wakerCalls;
        std::lock_guard<std::mutex> guard(lock);
        ended = true;
        cv.notify_all();
    };
    std::thread waker([] {
        std::this_thread::sleep_for(milliseconds(20));
        platform::WakeLoop();
        platform::WakeLoop(); // a second wake during the same wait calls no waker again
    });
    EXPECT_TRUE(platform::WaitForLoopWake(testwait::kEventWaitMs, waitOther, wakeOther));
    waker.join();
    EXPECT_EQ(wakerCalls.load(), 1);
    platform::WaitForLoopWake(0); // the second wake's mark

    // A wake before the wait ends it without the other wait even starting.
    bool waited = false;
    platform::WakeLoop();
    EXPECT_TRUE(platform::WaitForLoopWake(
        testwait::kEventWaitMs, [&](DWORD) { waited = true; }, [] {}));
    EXPECT_FALSE(waited);
    // Nothing comes: the other wait runs out and no waker is called.
    EXPECT_FALSE(platform::WaitForLoopWake(10, waitOther, wakeOther));
    EXPECT_EQ(wakerCalls.load(), 1);
}
