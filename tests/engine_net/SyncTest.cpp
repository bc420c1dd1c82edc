// The sync layer: events, pulses, semaphores, waits with time-outs, critical
// sections and threads with their start/end hooks.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Sync.h"
#include "platform/Thread.h"

namespace {

// Spins (yielding) until pred holds, for at most 30 s of real time; false when it
// never did.
template <class Pred>
bool SpinUntil(Pred pred)
{
    // The steady clock is monotonic, so a change of the system time can neither shorten nor
    // stretch the limit.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pred()) {
        // One last check after the deadline, so a condition that came true just after the loop's
        // test still counts.
        if (std::chrono::steady_clock::now() > end) return pred();
        std::this_thread::yield();
    }
    return true;
}

TEST(SyncEvent, ManualStaysSignalledAutoResetsAfterOneWait)
{
    HANDLE manual = CreateEvent(true, false);
    HANDLE autoEv = CreateEvent(false, false);
    // A time-out of 0 turns the wait into a poll: it reports the state at once and never blocks
    // the test.
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    SetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    SetEvent(autoEv);
    // The successful wait itself consumes the signal of an auto-reset event, so the same poll
    // right after it times out.
    EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_TIMEOUT);
    CloseHandle(manual);
    CloseHandle(autoEv);
}

TEST(SyncEvent, PulseWithoutWaiterLeavesNothingBehind)
{
    for (bool manual : {true, false}) {
        HANDLE ev = CreateEvent(manual, false);
        PulseEvent(ev);
        EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT) << manual;
        CloseHandle(ev);
    }
}

// Blocks `count` threads on the event and returns once all of them wait.
struct Waiters {
    std::atomic<int> started{0};
    std::atomic<int> released{0};
    std::vector<std::thread> threads;
    // Each thread keeps a pointer to this object, so it must stay in place until Join has
    // returned.
    Waiters(HANDLE ev, int count, DWORD timeout)
    {
        for (int i = 0; i < count; ++i) {
            threads.emplace_back([this, ev, timeout] {
                started.fetch_add(1);
                // Only a real signal counts as a release; a wait that ran into its time-out leaves
                // the counter alone.
                if (WaitForSingleObject(ev, timeout) == WAIT_OBJECT_0) released.fetch_add(1);
            });
        }
    }
    void Join()
    {
        for (auto& t : threads) t.join();
    }
};

TEST(SyncEvent, PulseReleasesAllWaitersOfManualOneOfAuto)
{
    struct Case {
        bool manual;
        int expectReleased;
    };
    for (Case c : {Case{true, 3}, Case{false, 1}}) {
        HANDLE ev = CreateEvent(c.manual, false);
        // The waiters' own limit is far beyond the test's waits, so a slow machine
        // cannot time one out before the pulse.
        Waiters w(ev, 3, 60000);
        // A pulse reaches only threads already waiting, so the count is asked of the event itself;
        // a thread that has merely started could still miss it.
        ASSERT_TRUE(SpinUntil([&] { return platform::WaitingThreads(ev) == 3; }));
        PulseEvent(ev);
        ASSERT_TRUE(SpinUntil([&] { return w.released.load() == c.expectReleased; })) << c.manual;
        // The pulse let the others wait on, and left the event unsignalled.
        EXPECT_EQ(platform::WaitingThreads(ev), static_cast<DWORD>(3 - c.expectReleased)) << c.manual;
        EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
        // Let the rest go one by one.
        for (int left = 3 - c.expectReleased; left > 0; --left) {
            // Runs only for the auto-reset case: after the pulse released 1, left = 2 expects 2
            // and left = 1 expects 3. Each release is awaited before the next SetEvent, because an
            // auto-reset event holds one signal at most and two quick sets could merge.
            SetEvent(ev);
            ASSERT_TRUE(SpinUntil([&] { return w.released.load() == 3 - left + 1; }));
        }
        w.Join();
        EXPECT_EQ(w.released.load(), 3);
        CloseHandle(ev);
    }
}

TEST(SyncSemaphore, CountsAndRefusesPastMaximum)
{
    // Starts at 1 with a maximum of 2. One release gives 2 and reports the previous 1; another
    // would give 3 and is refused, leaving 2, so exactly two polls succeed.
    HANDLE s = CreateSemaphore(1, 2);
    LONG prev = -1;
    EXPECT_TRUE(ReleaseSemaphore(s, 1, &prev));
    EXPECT_EQ(prev, 1);
    EXPECT_FALSE(ReleaseSemaphore(s, 1, &prev));
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
    EXPECT_EQ(CreateSemaphore(3, 2), nullptr);
    CloseHandle(s);
}

TEST(SyncWait, MultipleReturnsLowestSignalledIndexAndTimesOut)
{
    HANDLE a = CreateEvent(true, false);
    HANDLE b = CreateEvent(true, true);
    HANDLE c = CreateEvent(true, true);
    HANDLE list[] = {a, b, c};
    EXPECT_EQ(WaitForMultipleObjects(3, list, 0), WAIT_OBJECT_0 + 1);
    // Both are manual-reset, so the wait above consumed nothing and they must be cleared by hand
    // before a time-out can occur.
    ResetEvent(b);
    ResetEvent(c);
    EXPECT_EQ(WaitForMultipleObjects(3, list, 5), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForMultipleObjects(0, list, 0), WAIT_FAILED);
    HANDLE bad[] = {a, nullptr};
    EXPECT_EQ(WaitForMultipleObjects(2, bad, 0), WAIT_FAILED);
    std::thread t([c] { SetEvent(c); });
    // Passes whether the thread sets c before or during this wait, since a manual-reset event
    // stays signalled. Only index 2 is set.
    EXPECT_EQ(WaitForMultipleObjects(3, list, INFINITE), WAIT_OBJECT_0 + 2);
    t.join();
    for (HANDLE h : list) CloseHandle(h);
}

TEST(SyncWait, DuplicateNamesTheSameObject)
{
    HANDLE a = CreateEvent(true, false);
    HANDLE d = DuplicateHandle(a);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d, a);
    // The event lives on through the second handle, so closing the first must not disturb it.
    CloseHandle(a);
    SetEvent(d);
    EXPECT_EQ(WaitForSingleObject(d, 0), WAIT_OBJECT_0);
    CloseHandle(d);
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST(SyncCriticalSection, OwnerAndRecursion)
{
    platform::CriticalSection cs;
    EXPECT_EQ(cs.OwnerThreadId(), 0u);
    cs.Enter();
    cs.Enter();
    EXPECT_EQ(cs.OwnerThreadId(), platform::CurrentThreadId());
    EXPECT_EQ(cs.RecursionCount(), 2);
    // The refusals need a second thread, because the owner would simply enter again.
    std::thread other([&] {
        EXPECT_FALSE(cs.TryEnter());
        EXPECT_FALSE(cs.TryEnterFor(5));
        EXPECT_FALSE(cs.Leave());
    });
    other.join();
    // Two Enters need two Leaves; ownership ends only when the count reaches 0.
    EXPECT_TRUE(cs.Leave());
    EXPECT_EQ(cs.RecursionCount(), 1);
    EXPECT_TRUE(cs.Leave());
    EXPECT_EQ(cs.OwnerThreadId(), 0u);
    EXPECT_FALSE(cs.Leave());
    std::thread other2([&] {
        EXPECT_TRUE(cs.TryEnter());
        cs.Leave();
    });
    other2.join();
}

TEST(SyncCriticalSection, ExcludesConcurrentIncrements)
{
    platform::CriticalSection cs;
    int counter = 0;
    std::vector<std::thread> ts;
    for (int t = 0; t < 4; ++t) {
        ts.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                // The counter is a plain int, so this lock alone prevents lost updates: 4 threads
                // times 10000 gives 40000.
                std::lock_guard<platform::CriticalSection> g(cs);
                ++counter;
            }
        });
    }
    for (auto& t : ts) t.join();
    EXPECT_EQ(counter, 40000);
}

std::atomic<int> g_attached{0};
std::atomic<int> g_detached{0};
// One copy per thread, so SeeAttach reads 1 only if Attach ran earlier on that very thread.
thread_local int t_attachedHere = 0;
void Attach()
{
    t_attachedHere = 1;
    g_attached.fetch_add(1);
}
void Detach() { g_detached.fetch_add(1); }

DWORD SeeAttach(void* p)
{
    *static_cast<int*>(p) = t_attachedHere;
    return 42;
}

TEST(SyncThread, HooksRunAroundTheThreadAndHandleSignalsAtEnd)
{
    ASSERT_TRUE(platform::AddThreadHooks(Attach, Detach));
    int sawAttach = 0;
    DWORD id = 0;
    HANDLE t = CreateThread(SeeAttach, &sawAttach, true, &id);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(GetThreadId(t), id);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(t, 10), WAIT_TIMEOUT); // suspended
    // Returns the suspend count from before the call: 1 means the thread now runs.
    EXPECT_EQ(ResumeThread(t), 1u);
    // Must come before the reads below: sawAttach is a plain int written by the thread, and the
    // detach hook is expected to have run once the handle signals.
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(sawAttach, 1);
    EXPECT_EQ(g_detached.load(), 1);
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 42u);
    CloseHandle(t);
    // Unhooks the counters so that threads of later tests do not run them.
    platform::RemoveThreadHooks(Attach, Detach);
}

TEST(SyncThread, CurrentThreadPseudoHandleDuplicatesToRealHandle)
{
    HANDLE real = nullptr;
    DWORD tid = 0;
    std::thread t([&] {
        // The pseudo-handle means whichever thread uses it, so it has to be duplicated inside the
        // thread to name that one.
        real = DuplicateHandle(GetCurrentThread());
        tid = GetCurrentThreadId();
    });
    t.join();
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(GetThreadId(real), tid);
    // The thread has gone: its handle is signalled.
    EXPECT_EQ(WaitForSingleObject(real, 10000), WAIT_OBJECT_0);
    CloseHandle(real);
    FILETIME c, e, k, u;
    EXPECT_TRUE(GetThreadTimes(GetCurrentThread(), &c, &e, &k, &u));
}

} // namespace
