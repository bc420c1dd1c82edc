// The read/pre-write/write lock: compatibility of the modes across threads,
// writer preference, the owner's upgrade, time-outs and the per-thread reads.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Sync.h"
#include "radedoziraze/RPWMutex.h"

namespace {

// Checks CRPWMutex by taking its three modes from the test thread and from helper threads. Take
// and Give turn a Mode value into the matching lock or unlock call, so one loop can try pairs of
// modes. Where two threads must overlap, the tests step an atomic phase or poll the mutex's own
// counters. Each test builds a fresh mutex, so no lock state carries over.
enum class Mode { Read, PreWrite, Write };

bool Take(CRPWMutex& m, Mode mode, DWORD timeout)
{
    switch (mode) {
    case Mode::Read: return m.ReadLock(timeout);
    case Mode::PreWrite: return m.PreWriteLock(timeout);
    case Mode::Write: return m.WriteLock(timeout);
    }
    return false;
}

void Give(CRPWMutex& m, Mode mode)
{
    switch (mode) {
    case Mode::Read: m.ReadUnlock(); break;
    case Mode::PreWrite: m.PreWriteUnlock(); break;
    case Mode::Write: m.WriteUnlock(); break;
    }
}

// Runs fn on another thread and waits for it.
template <class F>
void OnOtherThread(F fn)
{
    std::thread t(fn);
    t.join();
}

// The wanted mode is tried on another thread because a second lock on the holder's own thread
// counts as re-entry or an upgrade. A time-out of 0 makes a refusal come back at once instead of
// hanging the test.
TEST(RPWMutex, CompatibilityTable)
{
    struct Case {
        Mode held;
        Mode wanted;
        bool granted;
    };
    const Case cases[] = {
        {Mode::Read, Mode::Read, true},          {Mode::Read, Mode::PreWrite, true},
        {Mode::Read, Mode::Write, false},        {Mode::PreWrite, Mode::Read, true},
        {Mode::PreWrite, Mode::PreWrite, false}, {Mode::PreWrite, Mode::Write, false},
        {Mode::Write, Mode::Read, false},        {Mode::Write, Mode::PreWrite, false},
        {Mode::Write, Mode::Write, false},
    };
    for (const Case& c : cases) {
        CRPWMutex m;
        ASSERT_TRUE(Take(m, c.held, 0));
        bool got = false;
        OnOtherThread([&] {
            got = Take(m, c.wanted, 0);
            // The helper must give back what it got before it ends, since the lock belongs to the
            // thread that took it. A refused try holds nothing and must not be unlocked.
            if (got) Give(m, c.wanted);
        });
        EXPECT_EQ(got, c.granted) << int(c.held) << " then " << int(c.wanted);
        // A refused writer must leave the waiting count again, or writer preference would go on
        // holding back new readers for nobody.
        EXPECT_EQ(m.GetWaitingWriters(), 0);
        Give(m, c.held);
    }
}

TEST(RPWMutex, OwnerReadsAndReentryAndLastUnlockHook)
{
    struct Hooked : CRPWMutex {
        std::vector<LOCKTYPE> last;
        std::vector<LOCKTYPE> first;
        void OnLastUnlocked(LOCKTYPE t) override { last.push_back(t); }
        void OnFirstLocked(LOCKTYPE t) override { first.push_back(t); }
    } m;
    ASSERT_TRUE(m.WriteLock(0));
    ASSERT_TRUE(m.WriteLock(0)); // re-entrant
    ASSERT_TRUE(m.ReadLock(0));  // an owner read
    EXPECT_TRUE(m.IsWriteLockedByCurrentThread());
    EXPECT_TRUE(m.IsReadLockedByCurrentThread());
    EXPECT_EQ(m.GetConcurrentReadLockCount(), 1);
    // Two unlocks balance the two write locks. The read taken in between survives them, so the
    // mutex is still held and the last-unlock hook has not run yet.
    m.WriteUnlock();
    m.WriteUnlock();
    // The owner read became an ordinary read.
    EXPECT_EQ(m.GetConcurrentReadLockCount(), 1);
    EXPECT_FALSE(m.IsWriteOrPreWriteLockedByCurrentThread());
    EXPECT_TRUE(m.last.empty());
    m.ReadUnlock();
    // The hooks report the mode of the call that crosses between free and held: here the first
    // lock was a write, the last unlock a read.
    EXPECT_EQ(m.last, (std::vector<IRPWMutex::LOCKTYPE>{IRPWMutex::LOCK_READ}));
    EXPECT_EQ(m.first, (std::vector<IRPWMutex::LOCKTYPE>{IRPWMutex::LOCK_WRITE}));
    EXPECT_FALSE(m.IsRPWLockedByCurrentThread());
}

// The phases order the two threads: 1 the reader holds its lock, 2 the refused upgrade is over and
// the reader may leave, 3 the owner is writing, 4 the reader's zero time-out try is done.
TEST(RPWMutex, PreWriteUpgradesOnceOtherReadersLeave)
{
    CRPWMutex m;
    std::atomic<int> phase{0};
    std::atomic<bool> readerBlocked{false};
    std::thread reader([&] {
        ASSERT_TRUE(m.ReadLock(INFINITE));
        phase = 1;
        while (phase.load() < 2) std::this_thread::yield();
        m.ReadUnlock();
        // While the owner writes, a new read waits until WriteUnlock.
        while (phase.load() < 3) std::this_thread::yield();
        readerBlocked = !m.ReadLock(0);
        if (!readerBlocked.load()) m.ReadUnlock();
        // Set before the unlimited read, because the owner waits for phase 4 before it unlocks.
        // Setting it after the read would leave both threads waiting for each other.
        phase = 4;
        ASSERT_TRUE(m.ReadLock(INFINITE));
        m.ReadUnlock();
    });
    while (phase.load() < 1) std::this_thread::yield();
    ASSERT_TRUE(m.PreWriteLock(0)); // granted beside the reader
    EXPECT_FALSE(m.WriteLock(0));   // the reader is still there
    EXPECT_EQ(m.GetWaitingWriters(), 0);
    // Must come before the unlimited WriteLock, since the reader lets go only once it sees phase
    // 2.
    phase = 2;
    ASSERT_TRUE(m.WriteLock(INFINITE));
    EXPECT_TRUE(m.IsWriteLockedByCurrentThread());
    phase = 3;
    while (phase.load() < 4) std::this_thread::yield();
    m.WriteUnlock();
    m.PreWriteUnlock();
    reader.join();
    EXPECT_TRUE(readerBlocked.load());
}

TEST(RPWMutex, WriterPreferenceHoldsBackNewReadersButNotHeldOnes)
{
    CRPWMutex m;
    ASSERT_TRUE(m.ReadLock(0));
    std::atomic<bool> writerDone{false};
    std::thread writer([&] {
        EXPECT_TRUE(m.WriteLock(INFINITE));
        m.WriteUnlock();
        writerDone = true;
    });
    while (m.GetWaitingWriters() == 0) std::this_thread::yield();
    EXPECT_TRUE(m.ReadLock(0)); // already a reader: never held back
    m.ReadUnlock();
    bool newReader = true;
    OnOtherThread([&] { newReader = m.ReadLock(20); }); // waits for the writer, runs out
    EXPECT_FALSE(newReader);

    m.SetWaitForNoWriteWaitingCountThreshold(0); // preference off
    // The test thread still holds its first read, so the writer is still waiting. The new reader
    // therefore gets in only because the threshold of 0 switched the preference off.
    OnOtherThread([&] {
        newReader = m.ReadLock(0);
        if (newReader) m.ReadUnlock();
    });
    EXPECT_TRUE(newReader);
    // Gives up the first read, which lets the writer in. Joining before this would never return.
    m.ReadUnlock();
    writer.join();
    EXPECT_TRUE(writerDone.load());
}

TEST(RPWMutex, TooLongWaitIsReportedOnUnlock)
{
    struct Hooked : CRPWMutex {
        std::atomic<DWORD> waited{0};
        // Stores ms + 1 so that 0 means the hook never ran; the final check for more than 1 thus
        // asks for a reported wait of at least 1 ms.
        void OnWaitedTooLong(DWORD ms) override { waited = ms + 1; }
    } m;
    m.SetTooLongWaitTime(1);
    ASSERT_TRUE(m.WriteLock(0));
    std::thread other([&] {
        EXPECT_TRUE(m.ReadLock(INFINITE));
        m.ReadUnlock();
    });
    // A busy machine may start the reader late: the unlock waits until the reader's
    // wait is timed and has lasted longer than the limit.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m.GetTimedWaits() == 0 && std::chrono::steady_clock::now() < bound) std::this_thread::yield();
    EXPECT_EQ(m.GetTimedWaits(), 1u);
    // Taken after the reader's wait is known to be timed, so 2 ms from here is at least 2 ms of
    // waiting, over the limit of 1.
    const DWORD seen = timeGetTime();
    while (timeGetTime() - seen < 2) std::this_thread::yield();
    m.WriteUnlock();
    other.join();
    EXPECT_GT(m.waited.load(), 1u);
}

} // namespace
