/*
 * Tests CWriteLockOnlyRPWMutex, in which read, pre-write and write requests share one exclusive
 * lock that its owner can nest. HookedMutex stores the lock types passed to the first-lock and
 * last-unlock hooks, so a test can see at which nesting depth they ran. A second thread shows that
 * two readers cannot hold the lock together.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "TaskThread.h"
#include "radedoziraze/RPWLockVariants.h"

namespace {

// Records the first-lock and last-unlock hooks.
class HookedMutex : public CWriteLockOnlyRPWMutex {
public:
    std::vector<int> first, last;

protected:
    void OnFirstLocked(LOCKTYPE t) override { first.push_back(t); }
    void OnLastUnlocked(LOCKTYPE t) override { last.push_back(t); }
};

} // namespace

TEST(WriteLockOnlyRPWMutex, HooksRunOnTheOutermostLockOnly)
{
    HookedMutex m;
    EXPECT_TRUE(m.ReadLock(0));
    EXPECT_TRUE(m.ReadLock(0));
    EXPECT_EQ(m.first, (std::vector<int>{IRPWMutex::LOCK_READ}));
    EXPECT_TRUE(m.IsReadLockedByCurrentThread());
    EXPECT_TRUE(m.IsWriteLockedByCurrentThread()); // one lock serves every mode
    EXPECT_EQ(m.GetConcurrentReadLockCount(), 1);
    // A different mode nests on the held lock as well. Three unlocks follow to bring the depth
    // back to 0, and last stays empty until the final one.
    EXPECT_TRUE(m.PreWriteLock(0));
    EXPECT_TRUE(m.PreWriteUnlock());
    EXPECT_TRUE(m.ReadUnlock());
    EXPECT_TRUE(m.last.empty());
    EXPECT_TRUE(m.ReadUnlock());
    EXPECT_EQ(m.last, (std::vector<int>{IRPWMutex::LOCK_READ}));
    EXPECT_FALSE(m.IsRPWLockedByCurrentThread());
    EXPECT_EQ(m.GetConcurrentReadLockCount(), 0);
    EXPECT_EQ(m.GetTooLongWaitTime(), 0xFFFFFFFFu);
    m.SetTooLongWaitTime(5);
    EXPECT_EQ(m.GetTooLongWaitTime(), 0xFFFFFFFFu);
    EXPECT_TRUE(m.WriteUnlock()); // not held: nothing happens
    EXPECT_EQ(m.last.size(), 1u);
}

TEST(WriteLockOnlyRPWMutex, ReadersExcludeEachOther)
{
    CWriteLockOnlyRPWMutex m;
    TaskThread other;
    ASSERT_TRUE(m.ReadLock(INFINITE));
    std::atomic<bool> got{false};
    std::thread second([&] {
        m.ReadLock(0); // the time-out has no effect: this waits
        got = true;
        EXPECT_TRUE(m.IsWriteOrPreWriteLockedByCurrentThread());
        m.ReadUnlock();
    });
    other.Run([&] { EXPECT_FALSE(m.IsReadLockedByCurrentThread()); });
    // Gives the second thread time to reach its lock call, which can succeed only after the
    // ReadUnlock below.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(got.load());
    m.ReadUnlock();
    second.join();
    EXPECT_TRUE(got.load());
}
