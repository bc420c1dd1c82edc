// Threads through handles: start (optionally suspended), wait on the handle for the
// end, exit code, priority and CPU times. Libraries register start/end hooks that
// run on every thread started here, before its own code and after it returns,
// which is where per-thread records are made and freed.
#pragma once

#include <functional>
#include <thread>

#include "platform/Sync.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;

// 100-nanosecond units.
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

// Starts proc(parameter) on a new thread. With suspended the thread waits for
// ResumeThread before its hooks and its code run. threadId (may be null) receives
// the new thread's id. Null when no thread can be made.
HANDLE CreateThread(LPTHREAD_START_ROUTINE proc, void* parameter, bool suspended, DWORD* threadId);
// Lets a suspended thread run; returns the previous suspend count (1 or 0), or
// 0xFFFFFFFF for a bad handle.
DWORD ResumeThread(HANDLE thread);
// A stand-in handle meaning "the calling thread"; DuplicateHandle turns it into a
// real handle that other threads can wait on. Never closed.
HANDLE GetCurrentThread();
DWORD GetCurrentThreadId();
// STILL_ACTIVE while the thread runs.
bool GetExitCodeThread(HANDLE thread, DWORD* exitCode);
DWORD GetThreadId(HANDLE thread);
// Recorded for the thread; scheduling is left to the system (an unprivileged
// process cannot raise a thread above normal).
bool SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
// Creation, exit, kernel and user time of a running or ended thread we know;
// false when the times cannot be read.
bool GetThreadTimes(HANDLE thread, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user);

namespace platform {

using ThreadHook = void (*)();
// Adds a pair of hooks for every later thread started by CreateThread: attach runs
// first on the new thread, detach runs last on it. Pairs attach in the order they
// were added and detach in reverse. At most 8 pairs.
bool AddThreadHooks(ThreadHook attach, ThreadHook detach);
void RemoveThreadHooks(ThreadHook attach, ThreadHook detach);

// Starts a std::thread running fn into thread; false (thread left as it was, fn not
// run) when the system cannot make one now (too many threads, no memory). A server
// refuses the work the thread was for instead of ending.
bool TryStartThread(std::thread& thread, std::function<void()> fn);
// Tests make thread starts fail: while a hook is set, TryStartThread asks it first and
// fails when it says so. Empty restores.
using ThreadStartFaultHook = std::function<bool()>;
void SetThreadStartFaultHook(ThreadStartFaultHook hook);

} // namespace platform
