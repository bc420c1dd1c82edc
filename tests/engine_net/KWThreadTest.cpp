// Thread records and the library's start-up, the thread wrappers, and the ticker
// with its pending-tick limit.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "../support/EventWait.h"
#include "platform/Clock.h"
#include "radedoziraze/KWModule.h"
#include "radedoziraze/KWThread.h"
#include "radedoziraze/RPCRuntime.h"
#include "radedoziraze/Ticker.h"

namespace {

struct SeenAtStart {
    bool threadRecord = false;
    bool rpcRecord = false;
    const char* name = nullptr;
};

// Runs on the new thread and writes what it sees into the caller's struct; checks made on the
// test's own thread would look at the wrong records.
DWORD LookAtOwnRecords(void* p)
{
    auto* seen = static_cast<SeenAtStart*>(p);
    seen->threadRecord = CKWThreadData::Current() != nullptr;
    seen->rpcRecord = CRPCModule::Current() != nullptr;
    seen->name = GetThreadName();
    return 0;
}

TEST(KWModule, ThreadsStartedAfterLoadHaveTheirRecordsBeforeTheirCode)
{
    ASSERT_TRUE(CKWModule::IsInitialised());
    SeenAtStart seen;
    HANDLE t = CreateThread(LookAtOwnRecords, &seen, false, nullptr);
    ASSERT_NE(t, nullptr);
    // The new thread writes into a local of this test, so it must have ended before the struct is
    // read or goes out of scope.
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    EXPECT_TRUE(seen.threadRecord);
    EXPECT_TRUE(seen.rpcRecord);
    EXPECT_EQ(seen.name, nullptr); // a record without a name

    // A thread the library never saw start has none.
    std::thread foreign([] {
        EXPECT_EQ(CKWThreadData::Current(), nullptr);
        // Without a record the name is an empty string, while a record that has no name gives
        // null, as above.
        EXPECT_STREQ(GetThreadName(), "");
        CError::SetUserLastError(5);
        // The error belongs to the thread's record. With no record there is nowhere to keep the 5,
        // so it is dropped and 0 is read back.
        EXPECT_EQ(CError::GetUserLastError(), 0u);
    });
    foreign.join();
}

// A worker that blocks until told to finish.
class HeldWorker : public CSimpleThread {
public:
    // Holds the thread inside Run while a test inspects it. Each test must set it before waiting
    // without limit for the end, or that wait would not return.
    platform::Event release{true, false};
    std::atomic<bool> ran{false};
    void Run() override
    {
        ran = true;
        release.Wait(INFINITE);
    }
};

TEST(KWThreadRegistry, NamesListsAndTheNoThreadActiveEvent)
{
    // Static because the registry keeps this pointer and not a copy, so the text must outlive the
    // thread.
    static const char kLongName[] = "a-worker-name-longer-than-thirty-characters";
    HeldWorker w;
    ASSERT_TRUE(w.StartThread(kLongName));
    // Refused while the worker is running; the name checked below is still that of the first
    // start.
    EXPECT_FALSE(w.StartThread("again"));
    EXPECT_TRUE(w.IsWorking());
    const DWORD id = w.GetWorkingThreadId();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(GetThreadName(id), kLongName); // the caller's pointer, not a copy
    EXPECT_EQ(GetThreadName(0xFFFFFFF0u), nullptr);
    EXPECT_FALSE(KWWaitForNoThreadActive(0)); // a thread started last

    THREADLISTITEM items[64];
    // With room for 0 items nothing is listed, although a thread is running.
    EXPECT_EQ(KWGetThreadList(items, 0), 0);
    const int n = KWGetThreadList(items, 64);
    // The two agree as long as the threads fit into the 64 items.
    EXPECT_EQ(n, KWGetNoofThreads());
    bool found = false;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            // The list is sorted by thread id, and the strict comparison also rules out
            // duplicates.
            EXPECT_LT(items[i - 1].threadId, items[i].threadId);
        }
        if (items[i].threadId == id) {
            found = true;
            // Unlike GetThreadName, the list holds its own text, cut here from 43 characters to
            // 30.
            EXPECT_EQ(std::string(items[i].name), std::string(kLongName, 30));
            EXPECT_EQ(items[i].recordThreadId, id);
        }
    }
    EXPECT_TRUE(found);

    w.release.Set();
    EXPECT_TRUE(w.WaitUntilThreadEnd(INFINITE));
    EXPECT_TRUE(KWWaitForNoThreadActive(10000)); // the last change was a thread ending
    EXPECT_FALSE(w.IsWorking());
    EXPECT_EQ(w.GetWorkingThread(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(w.GetThreadName(), nullptr);
}

TEST(KWThreadRegistry, WaitForTheWorkerTimesOut)
{
    HeldWorker w;
    ASSERT_TRUE(w.StartThread(nullptr));
    // A null name is replaced by this default, so the record still has a name.
    EXPECT_STREQ(w.GetThreadName(), "Created by CSimpleThread");
    // Running out of time changes nothing: the worker goes on and can be waited for again below.
    EXPECT_FALSE(w.WaitUntilThreadEnd(5));
    w.release.Set();
    EXPECT_TRUE(w.WaitUntilThreadEnd(INFINITE));
}

TEST(Ticker, LimitTotalsAndConsume)
{
    CTicker t;
    t.SetTickMax(5);
    for (int i = 0; i < 10; ++i) t.Tick(1);
    EXPECT_EQ(t.GetTicked(), 5u);
    // Ticks beyond the limit are dropped altogether. Ten were made, but only the five accepted
    // ones count in the total.
    EXPECT_EQ(t.GetTotalTicked(), 5u);
    EXPECT_EQ(WaitForSingleObject(t.GetTickEvent(), 0), WAIT_OBJECT_0);

    t.SetTickMax(0xFFFFFFFFu);
    t.Tick(2);
    EXPECT_EQ(t.GetTicked(), 7u);
    t.SetTickMax(3);
    // Lowering the limit cuts the pending ticks from 7 to 3 at once, while the total keeps the 7
    // that were accepted.
    EXPECT_EQ(t.GetTicked(), 3u);
    EXPECT_EQ(t.GetTotalTicked(), 7u);

    WaitForSingleObject(t.GetTickEvent(), 0); // take the signal of the last tick
    t.Tick(0);                                // nothing, not even a signal
    EXPECT_EQ(WaitForSingleObject(t.GetTickEvent(), 0), WAIT_TIMEOUT);
    t.Tick(1);
    t.ConsumeTick(1);
    // 3 were pending at a limit of 3, so the tick added nothing and taking 1 leaves 2. The event
    // is signalled all the same.
    EXPECT_EQ(t.GetTicked(), 2u);
    EXPECT_EQ(WaitForSingleObject(t.GetTickEvent(), 0), WAIT_OBJECT_0);
    t.Tick(1);
    t.ConsumeTick(10);
    // Taking 10 from the 3 pending stops at 0; an unsigned count would otherwise wrap to a huge
    // number.
    EXPECT_EQ(t.GetTicked(), 0u);
    EXPECT_EQ(WaitForSingleObject(t.GetTickEvent(), 0), WAIT_TIMEOUT); // reset at 0
}

TEST(Ticker, StartStopAndTheTimerThread)
{
    CTicker t;
    ASSERT_TRUE(t.Start(1, 0xFFFFFFFFu));
    // The resolution is a tenth of the interval in whole numbers, so 1 gives 0 and the 100 used
    // further down gives 10.
    EXPECT_EQ(t.GetResolution(), 0u); // 1 / 10
    EXPECT_FALSE(t.Start(100, 5));
    EXPECT_EQ(t.GetTickInterval(), 1u);
    EXPECT_EQ(WaitForSingleObject(t.GetTickEvent(), testwait::kEventWaitMs), WAIT_OBJECT_0);
    EXPECT_GE(t.GetTotalTicked(), 1u);
    EXPECT_TRUE(t.Stop());
    EXPECT_FALSE(t.Stop());
    // Stop also clears what was pending, so a later start does not begin with old ticks.
    EXPECT_EQ(t.GetTicked(), 0u);
    EXPECT_EQ(t.GetTickInterval(), 0u);
    CTicker r;
    ASSERT_TRUE(r.Start(100, 0xFFFFFFFFu));
    EXPECT_EQ(r.GetResolution(), 10u);
    EXPECT_FALSE(CTicker().Start(0, 0)); // no timer of period 0
}

TEST(Ticker, GettersMayBeReadWhileTheTimerThreadTicks)
{
    // ThreadSanitizer reports any getter that reads a field the timer thread writes
    // without the two being ordered.
    CTicker t;
    // A limit of 0 means no limit and is reported as 0xFFFFFFFF, which the loop checks.
    ASSERT_TRUE(t.Start(1, 0));
    DWORD seen = 0;
    // Ends after 20 ticks. On a slow machine, 2000 rounds of at most 10 ms of waiting each keep it
    // to about 20 seconds.
    for (int i = 0; i < 2000 && seen < 20; ++i) {
        seen = t.GetTotalTicked();
        EXPECT_EQ(t.GetTickMax(), 0xFFFFFFFFu);
        EXPECT_EQ(t.GetTickInterval(), 1u);
        EXPECT_EQ(t.GetResolution(), 0u);
        EXPECT_TRUE(t.IsRunning());
        WaitForSingleObject(t.GetTickEvent(), 10);
    }
    EXPECT_GE(seen, 20u);
    t.Stop();
    EXPECT_FALSE(t.IsRunning());
}

SYNCCOUNTER_RESULT Count(CSyncCounter*, void* data)
{
    ++*static_cast<int*>(data);
    return SYNCCOUNTER_CONTINUE;
}

SYNCCOUNTER_RESULT StopAtOnce(CSyncCounter*, void*) { return SYNCCOUNTER_STOP; }

TEST(SyncCounter, RunsOneStepPerWholeIntervalFromTheFirstCall)
{
    platform::FakeClock clock(10000);
    platform::SetClock(&clock);
    CSyncCounter c;
    c.SetFPS(10.0f);
    // 10 steps a second make 1000 / 10 = 100 ms. The fraction is cut off, so 30 gives 33 and 60
    // gives 16 below.
    EXPECT_EQ(c.GetInterval(), 100u);
    int calls = 0;
    c.DoLoop(Count, &calls);
    // The first call only sets the starting point at 10000, so time before it does not count as
    // missed steps.
    EXPECT_EQ(calls, 0);
    clock.Advance(350);
    c.DoLoop(Count, &calls);
    // 350 ms hold three whole intervals; the remaining 50 ms stay in the due time and count
    // towards the next step.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(c.GetDueTime(), 10300u); // half an interval in the past
    EXPECT_EQ(c.GetTotalSteps(), 3u);
    clock.Advance(100);
    c.DoLoop(StopAtOnce, nullptr);
    EXPECT_EQ(c.GetTotalSteps(), 3u);
    // The clock is at 10450, so one step is due. The callback stops it: the due time still moves
    // on by 100, but the step is not added to the total.
    EXPECT_EQ(c.GetDueTime(), 10400u);
    c.SetFPS(30.0f);
    EXPECT_EQ(c.GetInterval(), 33u);
    c.SetFPS(60.0f);
    EXPECT_EQ(c.GetInterval(), 16u);
    platform::SetClock(nullptr);
}

TEST(SyncThread, StepThatReturnsFalseStopsTheThreadByItself)
{
    CSyncThread t;
    ASSERT_TRUE(t.StartThread(1, nullptr, nullptr, false, "stops", 0xFFFFFFFFu)); // base ThreadProc: false
    // The thread ends on its own schedule, so the test polls with a bound and does not assume that
    // it is already gone.
    EXPECT_TRUE(testwait::Until([&] { return !t.IsWorking(); }));
    // There is no running thread left to end, which is reported as false even though the thread
    // did stop.
    EXPECT_FALSE(t.EndThread(100));
    EXPECT_EQ(CSyncThread::RunningTickerThreads(), 0);
    EXPECT_TRUE(CSyncThread::Init(0));
    EXPECT_TRUE(CSyncThread::Uninit(true)); // nothing runs: no wait
}

struct Steps {
    // Written on the worker thread and read by the test while it runs, hence atomic.
    std::atomic<int> calls{0};
    std::atomic<unsigned long> lastPending{0};
};

bool ConsumeAll(CSyncThread*, void* data, unsigned long* ticks)
{
    auto* s = static_cast<Steps*>(data);
    // Stored before the count is set to 0, which is how a step tells the thread that it has used
    // up all pending ticks.
    s->lastPending = *ticks;
    s->calls.fetch_add(1);
    *ticks = 0;
    return true;
}

TEST(SyncThread, StepsConsumeTicksUntilEndThread)
{
    CSyncThread t;
    Steps s;
    ASSERT_TRUE(t.StartThread(1, ConsumeAll, &s, false, nullptr, 0xFFFFFFFFu));
    // The refused second start leaves the running thread and its step function as they were.
    EXPECT_FALSE(t.StartThread(1, ConsumeAll, &s, false, nullptr, 0xFFFFFFFFu));
    while (s.calls.load() < 3) std::this_thread::yield();
    EXPECT_TRUE(t.IsWorking());
    // The count is shared by all CSyncThread objects, so a thread left running by another test
    // would show up here.
    EXPECT_EQ(CSyncThread::RunningTickerThreads(), 1);
    EXPECT_TRUE(t.EndThread(INFINITE));
    EXPECT_FALSE(t.IsWorking());
    EXPECT_EQ(CSyncThread::RunningTickerThreads(), 0);
    // The step was called with at least one tick pending, so waking up alone is not enough to run
    // it.
    EXPECT_GE(s.lastPending.load(), 1u);
    // It can be started again.
    ASSERT_TRUE(t.StartThread(1, ConsumeAll, &s, false, nullptr, 0xFFFFFFFFu));
    EXPECT_TRUE(t.EndThread(INFINITE));
}

TEST(ThreadTimes, ProbeReadsTheTimesOfARunningThread)
{
    CThreadTimesProbe p;
    // A real handle to the calling thread, which has to be closed again below.
    HANDLE self = GetCurrentRealThread();
    EXPECT_EQ(p.GetThreadTimes(self), 1);
    EXPECT_GT(p.m_creation, 0u);
    CloseHandle(self);
    EXPECT_EQ(p.GetThreadTimes(nullptr), 0);
}

} // namespace
