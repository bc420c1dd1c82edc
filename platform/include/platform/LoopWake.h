// Wakes the program's main loop while it waits for something to do. A loop whose frame
// is kept has nothing to draw until a tick, the network, a posted message or an input
// arrives; instead of looking for them many times a second it waits here, and each of
// those sources wakes it from its own thread.
#pragma once

#include <functional>

#include "platform/Types.h"

namespace platform {

// Any thread: ends the current or the next wait at once.
void WakeLoop();

// Blocks the calling thread until WakeLoop was called since the last wait ended, or
// timeoutMs passed; true when woken. `waitOther`, when given, does the blocking instead
// (a wait for window events, say) and `wakeOther` ends it; wakeOther is called from the
// waking thread while the wait runs, and at most once per wait.
bool WaitForLoopWake(DWORD timeoutMs);
bool WaitForLoopWake(DWORD timeoutMs, const std::function<void(DWORD)>& waitOther,
                     const std::function<void()>& wakeOther);

} // namespace platform
