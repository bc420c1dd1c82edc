// A non-blocking checker of the read / pre-write / write lock protocol, and the
// older reader/writer family: the syncher interface, its inert checker, a fast
// reader/writer mutex and the scoped read and write locks.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>

#include "platform/Sync.h"
#include "platform/Types.h"

// Follows the read / pre-write / write protocol without ever blocking and reports
// each transition that breaks it: the call returns false and records nothing, and
// with the raise flag also throws the engine exception naming the rule.
class CRPWSyncChecker {
public:
    static constexpr DWORD kCheck = 1;
    static constexpr DWORD kRaise = 2;

    // The broken rules, by the number the exception text carries.
    enum Rule {
        ruleReadWhileWritten = 66,
        rulePreWriteWhileReading = 89,
        rulePreWriteWhileHeld = 106,
        ruleWriteWhileReading = 140,
        ruleUpgradeWhileOthersRead = 151,
        ruleWriteWhileHeld = 159,
    };

    explicit CRPWSyncChecker(DWORD flags = 0) : m_flags(flags) {}
    CRPWSyncChecker(const CRPWSyncChecker&) = delete; // a checker in use is not copied
    CRPWSyncChecker& operator=(const CRPWSyncChecker&) = delete;

    bool ReadLock();
    bool PreWriteLock();
    bool WriteLock();
    bool ReadUnlock();
    bool PreWriteUnlock();
    bool WriteUnlock();

    int GetConcurrentReadLockCount() const;
    bool IsReadLockedByCurrentThread() const;
    bool IsWriteOrPreWriteLockedByCurrentThread() const;
    bool IsWriteLockedByCurrentThread() const;
    bool IsPreWriteLockedByCurrentThread() const;

private:
    bool CommitInvalid(const char* file, int line);
    void RLockedThreads_Add(DWORD threadId);
    void RLockedThreads_Remove(DWORD threadId);

    DWORD m_flags;
    LONG m_reads = 0;
    LONG m_preWrites = 0;
    LONG m_writes = 0;
    [[maybe_unused]] DWORD m_spare = 0; // kept for the record's shape
    DWORD m_owner = 0;
    mutable std::mutex m_lock;
    std::map<DWORD, int> m_readers; // thread id -> read depth
};

class CRWSyncherBase {
public:
    virtual ~CRWSyncherBase() = default;
    virtual void StopWrite() = 0;
    virtual void StartWrite() = 0;
    virtual void StopRead() = 0;
    virtual void StartRead() = 0;
};

// Checks nothing: every call returns at once.
class CRWSyncChecker : public CRWSyncherBase {
public:
    void StopWrite() override {}
    void StartWrite() override {}
    void StopRead() override {}
    void StartRead() override {}
};

// A reader/writer mutex: readers share, a writer excludes everyone else. The
// writing thread may take the write lock again and may read inside its write.
// A thread that reads must not ask to write before it stops reading (that waits
// for itself). Readers are not held back by waiting writers.
class CFastRWMutex : public CRWSyncherBase {
public:
    explicit CFastRWMutex(long /*maxReaders*/ = 2147483647) {}
    CFastRWMutex(const CFastRWMutex&) = delete;
    CFastRWMutex& operator=(const CFastRWMutex&) = delete;

    void StopWrite() override;
    void StartWrite() override;
    void StopRead() override;
    void StartRead() override;
    // Whether the calling thread would be granted at once.
    bool CanRead();
    bool CanWrite();

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_readers = 0;    // reads by threads other than the writer
    int m_ownerReads = 0; // reads taken by the writer inside its write
    DWORD m_writer = 0;
    int m_writeDepth = 0;
};

class CReadLock {
public:
    explicit CReadLock(CRWSyncherBase* syncher, bool lockNow = true) : m_syncher(syncher)
    {
        if (lockNow) Lock();
    }
    CReadLock(const CReadLock&) = delete;
    CReadLock& operator=(const CReadLock&) = delete;
    ~CReadLock() { Unlock(); }
    void Lock()
    {
        m_syncher->StartRead();
        m_locked = true;
    }
    void Unlock()
    {
        if (m_locked) {
            m_syncher->StopRead();
            m_locked = false;
        }
    }
    bool IsLocked() const { return m_locked; }

private:
    CRWSyncherBase* m_syncher;
    bool m_locked = false;
};

class CWriteLock {
public:
    explicit CWriteLock(CRWSyncherBase* syncher, bool lockNow = true) : m_syncher(syncher)
    {
        if (lockNow) Lock();
    }
    CWriteLock(const CWriteLock&) = delete;
    CWriteLock& operator=(const CWriteLock&) = delete;
    ~CWriteLock() { Unlock(); }
    void Lock()
    {
        m_syncher->StartWrite();
        m_locked = true;
    }
    void Unlock()
    {
        if (m_locked) {
            m_syncher->StopWrite();
            m_locked = false;
        }
    }
    bool IsLocked() const { return m_locked; }

private:
    CRWSyncherBase* m_syncher;
    bool m_locked = false;
};
