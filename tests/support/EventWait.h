// How long a test waits for an event that is sure to come: a thread's message, a
// server's answer, a timer's tick, a connection's handshake. On two loaded cores a
// sanitizer build's thread may not run for seconds at a time; ten seconds is twenty
// times the longest such wait seen there, and a wait that succeeds returns as soon
// as its event comes, so the bound costs a passing test nothing. A wait that expects
// nothing to happen keeps its own short limit.
#pragma once

#include <chrono>
#include <thread>

namespace testwait {

inline constexpr unsigned kEventWaitMs = 10000;
inline constexpr std::chrono::milliseconds kEventWait{kEventWaitMs};

// Waits for a state that changes without a notification to wait on: asks `done`
// again every `poll` until it holds (true) or the bound has passed (false).
template <class F>
bool Until(F done, std::chrono::milliseconds poll = std::chrono::milliseconds(2))
{
    const auto deadline = std::chrono::steady_clock::now() + kEventWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

} // namespace testwait
