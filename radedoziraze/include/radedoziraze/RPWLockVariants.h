// The read / pre-write / write interface served by one exclusive recursive lock:
// every mode takes the same lock, so readers exclude each other too. The lock is
// the platform's critical section, which knows its owner and depth on every
// system this library runs on.
#pragma once

#include "platform/Sync.h"
#include "radedoziraze/RPWMutex.h"

class CWriteLockOnlyRPWMutex : public IRPWMutex {
public:
    CWriteLockOnlyRPWMutex() = default;
    CWriteLockOnlyRPWMutex(const CWriteLockOnlyRPWMutex&) = delete; // one owner of the lock
    CWriteLockOnlyRPWMutex& operator=(const CWriteLockOnlyRPWMutex&) = delete;
    ~CWriteLockOnlyRPWMutex() override = default;

    void SetWaitForNoWriteWaitingCountThreshold(DWORD) override {}
    bool IsWriteOrPreWriteLockedByCurrentThread() const override { return IsLockedByCurrentThread(); }
    bool IsWriteLockedByCurrentThread() const override { return IsLockedByCurrentThread(); }
    bool IsPreWriteLockedByCurrentThread() const override { return IsLockedByCurrentThread(); }
    bool IsReadLockedByCurrentThread() const override { return IsLockedByCurrentThread(); }
    bool IsRPWLockedByCurrentThread() const override { return IsLockedByCurrentThread(); }
    int GetConcurrentReadLockCount() const override { return IsLockedByCurrentThread() ? 1 : 0; }
    bool WriteUnlock() override { return Unlock(LOCK_WRITE); }
    bool PreWriteUnlock() override { return Unlock(LOCK_PREWRITE); }
    bool ReadUnlock() override { return Unlock(LOCK_READ); }
    bool WriteLock(DWORD) override { return Lock(LOCK_WRITE); }
    bool PreWriteLock(DWORD) override { return Lock(LOCK_PREWRITE); }
    bool ReadLock(DWORD) override { return Lock(LOCK_READ); }
    void SetTooLongWaitTime(DWORD) override {}
    DWORD GetTooLongWaitTime() const override { return 0xFFFFFFFFu; }

private:
    bool IsLockedByCurrentThread() const { return m_lock.IsHeldByCurrentThread(); }
    bool Lock(LOCKTYPE type);
    bool Unlock(LOCKTYPE type);

    platform::CriticalSection m_lock;
};
