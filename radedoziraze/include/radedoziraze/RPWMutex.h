// The read, pre-write and write lock: shared reads; one pre-writer at a time that
// prepares a change while others still read; and an exclusive write, taken fresh
// or as an upgrade of the caller's own pre-write once the other readers left.
// Writers are preferred: while a writer waits, new readers and pre-writers wait
// for it first (up to a threshold). Time-outs in ms, 0xFFFFFFFF without limit.
#pragma once

#include <condition_variable>
#include <list>
#include <mutex>

#include "platform/Types.h"

class IRPWMutex {
public:
    enum LOCKTYPE { LOCK_READ = 0, LOCK_WRITE = 1, LOCK_PREWRITE = 2 };

    virtual void SetWaitForNoWriteWaitingCountThreshold(DWORD milliseconds) = 0;
    virtual bool IsWriteOrPreWriteLockedByCurrentThread() const = 0;
    virtual bool IsWriteLockedByCurrentThread() const = 0;
    virtual bool IsPreWriteLockedByCurrentThread() const = 0;
    virtual bool IsReadLockedByCurrentThread() const = 0;
    virtual bool IsRPWLockedByCurrentThread() const = 0;
    virtual int GetConcurrentReadLockCount() const = 0;
    virtual bool WriteUnlock() = 0;
    virtual bool PreWriteUnlock() = 0;
    virtual bool ReadUnlock() = 0;
    virtual bool WriteLock(DWORD timeout) = 0;
    virtual bool PreWriteLock(DWORD timeout) = 0;
    virtual bool ReadLock(DWORD timeout) = 0;
    virtual void SetTooLongWaitTime(DWORD milliseconds) = 0;
    virtual DWORD GetTooLongWaitTime() const = 0;
    virtual ~IRPWMutex() = default;

protected:
    // Run with the state lock held.
    virtual void OnLastUnlocked(LOCKTYPE) {}
    virtual void OnFirstLocked(LOCKTYPE) {}
    virtual void OnWaitedTooLong(DWORD) {}
};

class CRPWMutex : public IRPWMutex {
public:
    CRPWMutex() = default;
    ~CRPWMutex() override;
    CRPWMutex(const CRPWMutex&) = delete;
    CRPWMutex& operator=(const CRPWMutex&) = delete;

    static void ProcessInit();
    static void ProcessUninit();
    // The calling thread's read table.
    static void InitTLS();
    static void UninitTLS();

    void SetWaitForNoWriteWaitingCountThreshold(DWORD milliseconds) override;
    bool IsWriteOrPreWriteLockedByCurrentThread() const override;
    bool IsWriteLockedByCurrentThread() const override;
    bool IsPreWriteLockedByCurrentThread() const override;
    bool IsReadLockedByCurrentThread() const override;
    bool IsRPWLockedByCurrentThread() const override;
    int GetConcurrentReadLockCount() const override;
    bool WriteUnlock() override;
    bool PreWriteUnlock() override;
    bool ReadUnlock() override;
    bool WriteLock(DWORD timeout) override;
    bool PreWriteLock(DWORD timeout) override;
    bool ReadLock(DWORD timeout) override;
    void SetTooLongWaitTime(DWORD milliseconds) override;
    DWORD GetTooLongWaitTime() const override;

    // For tests: the WriteLock calls in progress.
    LONG GetWaitingWriters() const;
    // For tests: the lock calls whose wait is timed for the too-long report.
    size_t GetTimedWaits() const;

private:
    using Lock = std::unique_lock<std::mutex>;
    class Deadline;
    // Waits on the state until pred holds or the deadline passes; false on time-out.
    template <class Pred>
    bool WaitFor(Lock& lock, const Deadline& deadline, Pred pred);
    // Writer preference for a new reader or pre-writer; false when the caller's
    // own time ran out.
    bool WaitForWriters(Lock& lock, const Deadline& deadline);
    void AfterUnlock(LOCKTYPE mode);
    std::list<DWORD>::iterator LinkWaiter();
    void UnlinkWaiter(std::list<DWORD>::iterator it);

    LONG m_ownerReads = 0;
    LONG m_reads = 0;
    LONG m_preWrites = 0;
    LONG m_writes = 0;
    LONG m_waitingWriters = 0;
    DWORD m_owner = 0;
    DWORD m_threshold = 0xFFFFFFFFu;
    mutable std::mutex m_waitersLock;
    std::list<DWORD> m_waiters; // start ticks of the waiting calls, oldest first
    mutable std::mutex m_state;
    std::condition_variable m_changed;
    DWORD m_tooLong = 0xFFFFFFFFu;
};
