// The quit signals run in child processes (death tests): a signal's disposition is
// process-wide and the second signal must really end the process.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/QuitSignals.h"

namespace {

// Polls in small steps for at most two seconds.
template <typename F>
bool Eventually(F&& condition)
{
    for (int i = 0; i < 400; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

class QuitSignals : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

} // namespace

TEST_F(QuitSignals, TheFirstSignalRunsTheQuitActionOnTheWatcherAndRepeatsIt)
{
    for (int sig : {SIGINT, SIGTERM}) {
        EXPECT_EXIT(
            {
                std::atomic<int> runs{0};
                std::atomic<bool> inHandlerThread{false};
                const auto mainThread = std::this_thread::get_id();
                platform::QuitSignalWatcher watcher(
                    [&] {
                        if (std::this_thread::get_id() == mainThread) inHandlerThread = true;
                        ++runs;
                    },
                    10);
                if (!watcher.Installed() || platform::QuitSignalled()) _exit(10);
                ::raise(sig);
                if (!Eventually([&] { return runs.load() >= 3; })) _exit(11);
                if (!platform::QuitSignalled() || inHandlerThread) _exit(12);
                _exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << sig;
    }
}

TEST_F(QuitSignals, ASecondSignalEndsTheProcessWithTheDefaultAction)
{
    EXPECT_EXIT(
        {
            std::atomic<bool> ran{false};
            platform::QuitSignalWatcher watcher([&] { ran = true; });
            ::raise(SIGTERM);
            if (!Eventually([&] { return ran.load(); })) _exit(11);
            ::raise(SIGINT);
            _exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

TEST_F(QuitSignals, OneWatcherPerProcessAndNothingRunsWithoutASignal)
{
    EXPECT_EXIT(
        {
            std::atomic<int> runs{0};
            {
                platform::QuitSignalWatcher first([&] { ++runs; }, 10);
                platform::QuitSignalWatcher second([&] { ++runs; }, 10);
                if (!first.Installed() || second.Installed()) _exit(10);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // Once the first has gone, another may take its place.
            platform::QuitSignalWatcher again([&] { ++runs; });
            _exit(runs.load() == 0 && again.Installed() ? 0 : 12);
        },
        ::testing::ExitedWithCode(0), "");
}

// A signal in a program's first moments, before its watcher exists, is kept for the
// watcher instead of ending the process.
TEST_F(QuitSignals, ASignalCaughtBeforeTheWatcherRunsItsActionOnceItStarts)
{
    EXPECT_EXIT(
        {
            platform::CatchQuitSignalsEarly();
            ::raise(SIGTERM);
            if (!platform::QuitSignalled()) _exit(10);
            std::atomic<bool> ran{false};
            platform::QuitSignalWatcher watcher([&] { ran = true; });
            if (!Eventually([&] { return ran.load(); })) _exit(11);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
