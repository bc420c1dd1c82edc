/*
 * Tests lock-rule checks and read/write guards. CRPWSyncChecker keeps account of which thread
 * holds which lock and reports a forbidden step at once instead of blocking, with its flags
 * deciding between an exception, a false result and no check. CReadLock and CWriteLock call the
 * Start and Stop methods of a syncher, which CountingSyncher counts and CFastRWMutex turns into
 * real exclusion. Ownership belongs to the calling thread, so the tests run chosen steps on other
 * threads through TaskThread or OnOtherThread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TaskThread.h"
#include "radedoziraze/KWException.h"
#include "radedoziraze/RPWSyncChecker.h"

namespace {

// Runs f on a thread of its own and waits for it.
void OnOtherThread(const std::function<void()>& f)
{
    std::thread t(f);
    t.join();
}

} // namespace

TEST(RPWSyncChecker, PreWriteWhileReadingByFlags)
{
    struct {
        DWORD flags;
        bool expectThrow;
        bool expectResult;
    } cases[] = {{3, true, false}, {1, false, false}, {0, false, true}};
    // Flags 3 throws, flags 1 returns false and flags 0 allows the pre-write lock although this
    // thread is reading.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        CRPWSyncChecker k(c.flags);
        EXPECT_TRUE(k.ReadLock());
        if (c.expectThrow) {
            try {
                k.PreWriteLock();
                ADD_FAILURE() << "no exception";
            } catch (const CKWException& e) {
                EXPECT_STREQ(e.what(), "RPWSyncChecker(89): RPW Synchronization commit invalid status");
            }
        } else {
            EXPECT_EQ(k.PreWriteLock(), c.expectResult);
        }
        // A refused transition records nothing.
        EXPECT_FALSE(c.flags != 0 && k.IsPreWriteLockedByCurrentThread());
    }
}

TEST(RPWSyncChecker, RulesAcrossThreads)
{
    CRPWSyncChecker k(1);
    // A TaskThread keeps the same thread from one Run to the next, so third can take its read lock
    // in one step and give it back in a later one.
    TaskThread second, third;
    ASSERT_TRUE(k.PreWriteLock());
    EXPECT_TRUE(k.IsPreWriteLockedByCurrentThread());
    EXPECT_TRUE(k.IsWriteOrPreWriteLockedByCurrentThread());
    second.Run([&] {
        EXPECT_FALSE(k.PreWriteLock()); // 106: held by another thread
        EXPECT_FALSE(k.WriteLock());    // 159
        EXPECT_FALSE(k.IsWriteOrPreWriteLockedByCurrentThread());
    });
    third.Run([&] { EXPECT_TRUE(k.ReadLock()); }); // readers go on beside a pre-writer
    EXPECT_EQ(k.GetConcurrentReadLockCount(), 1);
    EXPECT_FALSE(k.IsReadLockedByCurrentThread());
    // The read held by third stands in the way. The pre-write lock survives the refusal, so the
    // same call succeeds once that read has ended.
    EXPECT_FALSE(k.WriteLock()); // 151: upgrade while another thread reads
    third.Run([&] {
        EXPECT_TRUE(k.IsReadLockedByCurrentThread());
        EXPECT_TRUE(k.ReadUnlock());
    });
    EXPECT_TRUE(k.WriteLock()); // the upgrade, now allowed, nests
    EXPECT_TRUE(k.WriteLock());
    EXPECT_TRUE(k.IsWriteLockedByCurrentThread());
    third.Run([&] { EXPECT_FALSE(k.ReadLock()); }); // 66
    EXPECT_TRUE(k.ReadLock());                      // the owner may read
    EXPECT_TRUE(k.ReadUnlock());
    // Two unlocks match the two nested writes and bring the owner back to its pre-write lock,
    // which needs an unlock of its own before second can write.
    EXPECT_TRUE(k.WriteUnlock());
    EXPECT_TRUE(k.WriteUnlock());
    EXPECT_TRUE(k.IsPreWriteLockedByCurrentThread());
    EXPECT_TRUE(k.PreWriteUnlock());
    EXPECT_FALSE(k.IsWriteOrPreWriteLockedByCurrentThread());
    second.Run([&] {
        EXPECT_TRUE(k.WriteLock());
        EXPECT_TRUE(k.WriteUnlock());
    });
}

TEST(RPWSyncChecker, OwnerReadsBlockItsOwnUpgrade)
{
    CRPWSyncChecker k(3);
    ASSERT_TRUE(k.PreWriteLock());
    ASSERT_TRUE(k.ReadLock());
    EXPECT_TRUE(k.IsReadLockedByCurrentThread());
    // A thread's own read counts against it too: the upgrade throws with flags 3 and works after
    // the read is given up.
    EXPECT_THROW(k.WriteLock(), CKWException); // 140
    EXPECT_TRUE(k.ReadUnlock());
    EXPECT_TRUE(k.WriteLock());
    // Flags 0 checks nothing and records nothing.
    CRPWSyncChecker off;
    EXPECT_TRUE(off.WriteLock());
    EXPECT_TRUE(off.ReadLock());
    EXPECT_FALSE(off.IsWriteLockedByCurrentThread());
    EXPECT_EQ(off.GetConcurrentReadLockCount(), 0);
}

namespace {

struct CountingSyncher : CRWSyncherBase {
    int startRead = 0, stopRead = 0, startWrite = 0, stopWrite = 0;
    void StopWrite() override { ++stopWrite; }
    void StartWrite() override { ++startWrite; }
    void StopRead() override { ++stopRead; }
    void StartRead() override { ++startRead; }
};

} // namespace

TEST(RWSyncher, ScopedLocksCallTheSyncherOnlyWhenLocked)
{
    CountingSyncher s;
    {
        CReadLock r(&s, false);
        CWriteLock w(&s, false);
    }
    EXPECT_EQ(s.startRead + s.stopRead + s.startWrite + s.stopWrite, 0);
    {
        CReadLock r(&s, true);
        CWriteLock w(&s, true);
        // The second Unlock and the destructor find the read already released, so stopRead ends at
        // 1. The write lock w is released by its destructor alone.
        r.Unlock();
        r.Unlock();
    }
    EXPECT_EQ(s.startRead, 1);
    EXPECT_EQ(s.stopRead, 1);
    EXPECT_EQ(s.startWrite, 1);
    EXPECT_EQ(s.stopWrite, 1);
    CRWSyncChecker inert;
    CWriteLock a(&inert);
    CWriteLock b(&inert); // never blocks
}

TEST(FastRWMutex, WriterExcludesReadersAndWriters)
{
    CFastRWMutex m;
    std::atomic<int> inside{0};
    std::atomic<int> readersSeenTogether{0};
    std::atomic<bool> overlap{false};
    int shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3000; ++i) {
                if ((i + t) % 4 == 0) {
                    CWriteLock w(&m);
                    // A writer adds 1 and must find 0. A reader adds 1000, so a value from 1 to
                    // 999 tells it that a writer is inside, while 2000 just means two other
                    // readers.
                    if (inside.fetch_add(1) != 0) overlap = true;
                    // A plain int guarded by the write lock: a lost increment would leave it below
                    // 6 * 750 = 4500.
                    ++shared;
                    inside.fetch_sub(1);
                } else {
                    CReadLock r(&m);
                    int before = inside.load();
                    if (before > 0 && before < 1000) overlap = true;
                    inside.fetch_add(1000);
                    if (inside.load() >= 2000) ++readersSeenTogether;
                    inside.fetch_sub(1000);
                }
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_FALSE(overlap.load());
    EXPECT_EQ(shared, 6 * 3000 / 4);
}

TEST(FastRWMutex, WriterNestsAndReadsInsideItsWrite)
{
    CFastRWMutex m;
    m.StartWrite();
    m.StartWrite();
    m.StartRead();
    EXPECT_TRUE(m.CanWrite());
    // Starts as the opposite of the expected answer, so the check cannot pass without the other
    // thread's assignment.
    bool otherCouldRead = true;
    OnOtherThread([&] { otherCouldRead = m.CanRead(); });
    EXPECT_FALSE(otherCouldRead);
    m.StopWrite();
    m.StopWrite();
    // The read taken inside the write goes on as an ordinary read.
    bool otherCouldWrite = true;
    OnOtherThread([&] {
        otherCouldRead = m.CanRead();
        otherCouldWrite = m.CanWrite();
    });
    EXPECT_TRUE(otherCouldRead);
    EXPECT_FALSE(otherCouldWrite);
    m.StopRead();
    OnOtherThread([&] { otherCouldWrite = m.CanWrite(); });
    EXPECT_TRUE(otherCouldWrite);
}
