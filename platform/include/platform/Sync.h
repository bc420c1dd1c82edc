// The sync layer: handles to waitable objects (events, semaphores, threads), waits
// with time-outs, and critical sections that know their owner and recursion count.
// Time-outs are DWORD milliseconds; INFINITE (0xFFFFFFFF) waits without limit.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/Types.h"

// A handle names one waitable object; every handle is closed once with CloseHandle.
// Duplicating a handle gives a second handle to the same object.
using HANDLE = void*;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~static_cast<std::uintptr_t>(0));

#ifndef INFINITE
inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
#endif
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Events: a manual-reset event stays signalled until reset and releases every
// waiter; an auto-reset event releases one waiter and resets itself.
HANDLE CreateEvent(bool manualReset, bool initialState);
bool SetEvent(HANDLE event);
bool ResetEvent(HANDLE event);
// Releases the threads waiting at this moment (all of them for a manual-reset
// event, one for an auto-reset event) and leaves the event not signalled.
bool PulseEvent(HANDLE event);

HANDLE CreateSemaphore(LONG initialCount, LONG maximumCount);
// Adds count to the semaphore; false (and no change) when that would pass the
// maximum. previous receives the count before the release when not null.
bool ReleaseSemaphore(HANDLE semaphore, LONG count, LONG* previous);

// Waits until the object is signalled or the time-out passes: WAIT_OBJECT_0,
// WAIT_TIMEOUT, or WAIT_FAILED for a bad handle. A successful wait consumes the
// signal of an auto-reset event or one count of a semaphore.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
// Waits until any of the objects is signalled: WAIT_OBJECT_0 + the lowest index
// of a signalled object, WAIT_TIMEOUT or WAIT_FAILED. Only wait-any is offered.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, DWORD milliseconds);

// A new handle to the object of source; INVALID_HANDLE_VALUE-free: null on failure.
HANDLE DuplicateHandle(HANDLE source);
bool CloseHandle(HANDLE object);

namespace platform {

// The calling thread's id: a small non-zero number, unique among running threads.
DWORD CurrentThreadId();

// How many threads wait on the object right now (for tests and diagnostics).
DWORD WaitingThreads(HANDLE object);

// A recursive lock that knows which thread holds it and how often. Enter by the
// holder nests; Leave by a thread that does not hold it is refused.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter();
    bool TryEnter();
    // Waits up to the given time for the lock; INFINITE waits without limit.
    bool TryEnterFor(DWORD milliseconds);
    // False when the calling thread does not hold the lock.
    bool Leave();

    // 0 when free.
    DWORD OwnerThreadId() const { return m_owner.load(std::memory_order_acquire); }
    // Valid for the owner; 0 when free.
    LONG RecursionCount() const { return m_count.load(std::memory_order_relaxed); }
    bool IsHeldByCurrentThread() const { return OwnerThreadId() == CurrentThreadId(); }

    // For std::lock_guard / std::unique_lock.
    void lock() { Enter(); }
    bool try_lock() { return TryEnter(); }
    void unlock() { Leave(); }

private:
    std::timed_mutex m_mutex;
    std::atomic<DWORD> m_owner{0};
    std::atomic<LONG> m_count{0};
};

// An event object owning its handle, for members of classes.
class Event {
public:
    Event(bool manualReset, bool initialState) : m_handle(::CreateEvent(manualReset, initialState)) {}
    ~Event() { ::CloseHandle(m_handle); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool Set() { return ::SetEvent(m_handle); }
    bool Reset() { return ::ResetEvent(m_handle); }
    bool Pulse() { return ::PulseEvent(m_handle); }
    // True when signalled within the time.
    bool Wait(DWORD milliseconds) { return ::WaitForSingleObject(m_handle, milliseconds) == WAIT_OBJECT_0; }
    HANDLE Handle() const { return m_handle; }

private:
    HANDLE m_handle;
};

class Semaphore {
public:
    Semaphore(LONG initialCount, LONG maximumCount) : m_handle(::CreateSemaphore(initialCount, maximumCount)) {}
    ~Semaphore() { ::CloseHandle(m_handle); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    bool Release(LONG count = 1, LONG* previous = nullptr) { return ::ReleaseSemaphore(m_handle, count, previous); }
    bool Wait(DWORD milliseconds) { return ::WaitForSingleObject(m_handle, milliseconds) == WAIT_OBJECT_0; }
    HANDLE Handle() const { return m_handle; }

private:
    HANDLE m_handle;
};

} // namespace platform
