/*
 * The first class checks lock discipline instead of waiting for a turn: it compares each request
 * with the recorded readers and owner, and refuses a conflict with a false result or an exception.
 * With its flags at 0 it grants everything and records nothing. The second class is a real
 * read/write lock that blocks on m_changed until the request fits, and lets the writing thread
 * nest further reads and writes. Both tell threads apart by id and change their counts under
 * m_lock.
 */
#include "radedoziraze/RPWSyncChecker.h"

#include "radedoziraze/KWException.h"

namespace {

DWORD SyncSelf() { return platform::CurrentThreadId(); }

} // namespace

// ---- CRPWSyncChecker ----------------------------------------------------------

bool CRPWSyncChecker::CommitInvalid(const char* file, int line)
{
    if (m_flags & kRaise) KWThrowException("%s(%d): RPW Synchronization commit invalid status", file, line);
    return false;
}

void CRPWSyncChecker::RLockedThreads_Add(DWORD threadId) { ++m_readers[threadId]; }

void CRPWSyncChecker::RLockedThreads_Remove(DWORD threadId)
{
    // The entry is erased at depth 0 because the other methods take the mere presence of a thread
    // id as proof that it is reading.
    auto it = m_readers.find(threadId);
    if (it != m_readers.end() && --it->second <= 0) m_readers.erase(it);
}

bool CRPWSyncChecker::ReadLock()
{
    std::lock_guard lock(m_lock);
    if (m_flags == 0) return true;
    const DWORD self = SyncSelf();
    // Another thread's pre-write does not conflict with a read; only a write does, unless the
    // reader owns it.
    if (m_writes != 0 && m_owner != self) return CommitInvalid("RPWSyncChecker", ruleReadWhileWritten);
    RLockedThreads_Add(self);
    ++m_reads;
    return true;
}

bool CRPWSyncChecker::PreWriteLock()
{
    std::lock_guard lock(m_lock);
    if (m_flags == 0) return true;
    const DWORD self = SyncSelf();
    if (m_owner == self && (m_preWrites > 0 || m_writes > 0)) {
        ++m_preWrites;
        return true;
    }
    if (m_readers.count(self)) return CommitInvalid("RPWSyncChecker", rulePreWriteWhileReading);
    if (m_preWrites != 0 || m_writes != 0) return CommitInvalid("RPWSyncChecker", rulePreWriteWhileHeld);
    m_preWrites = 1;
    m_owner = self;
    return true;
}

bool CRPWSyncChecker::WriteLock()
{
    std::lock_guard lock(m_lock);
    if (m_flags == 0) return true;
    const DWORD self = SyncSelf();
    if (m_owner == self && m_writes > 0) {
        ++m_writes;
        return true;
    }
    if (m_readers.count(self)) return CommitInvalid("RPWSyncChecker", ruleWriteWhileReading);
    const bool upgrade = m_owner == self && m_preWrites > 0;
    if (upgrade) {
        // The caller's own reads were ruled out above, so a read counted here belongs to another
        // thread.
        if (m_reads > 0) return CommitInvalid("RPWSyncChecker", ruleUpgradeWhileOthersRead);
    } else if (m_reads != 0 || m_preWrites != 0 || m_writes != 0) {
        return CommitInvalid("RPWSyncChecker", ruleWriteWhileHeld);
    }
    ++m_writes;
    if (!upgrade) m_owner = self;
    return true;
}

bool CRPWSyncChecker::ReadUnlock()
{
    std::lock_guard lock(m_lock);
    if (m_flags == 0) return true;
    RLockedThreads_Remove(SyncSelf());
    --m_reads;
    return true;
}

bool CRPWSyncChecker::PreWriteUnlock()
{
    std::lock_guard lock(m_lock);
    if (m_flags == 0) return true;
    // Ownership outlasts the pre-write while a write is still counted. With both counts at 1, the
    // first release leaves m_owner set and the second, in either order, sets it to 0.
    if (--m_preWrites == 0 && m_writes == 0) m_owner = 0;
    return true;
}

bool CRPWSyncChecker::WriteUnlock()
{
    std::lock_guard lock(m_lock);
    if (m_flags == 0) return true;
    if (--m_writes == 0 && m_preWrites == 0) m_owner = 0;
    return true;
}

int CRPWSyncChecker::GetConcurrentReadLockCount() const
{
    std::lock_guard lock(m_lock);
    return m_reads;
}

bool CRPWSyncChecker::IsReadLockedByCurrentThread() const
{
    std::lock_guard lock(m_lock);
    return m_reads != 0 && m_readers.count(SyncSelf()) != 0;
}

bool CRPWSyncChecker::IsWriteOrPreWriteLockedByCurrentThread() const
{
    std::lock_guard lock(m_lock);
    return m_owner == SyncSelf();
}

bool CRPWSyncChecker::IsWriteLockedByCurrentThread() const
{
    std::lock_guard lock(m_lock);
    return m_writes > 0 && m_owner == SyncSelf();
}

bool CRPWSyncChecker::IsPreWriteLockedByCurrentThread() const
{
    std::lock_guard lock(m_lock);
    return m_preWrites > 0 && m_owner == SyncSelf();
}

// ---- CFastRWMutex ---------------------------------------------------------------

void CFastRWMutex::StartRead()
{
    const DWORD self = SyncSelf();
    std::unique_lock lock(m_lock);
    if (m_writer == self) {
        ++m_ownerReads;
        return;
    }
    // Waiting writers are not considered, so new readers can keep entering while others read.
    m_changed.wait(lock, [&] { return m_writer == 0; });
    ++m_readers;
}

void CFastRWMutex::StopRead()
{
    const DWORD self = SyncSelf();
    std::lock_guard lock(m_lock);
    if (m_writer == self && m_ownerReads > 0) {
        --m_ownerReads;
        return;
    }
    if (m_readers > 0 && --m_readers == 0) m_changed.notify_all();
}

void CFastRWMutex::StartWrite()
{
    const DWORD self = SyncSelf();
    std::unique_lock lock(m_lock);
    if (m_writer == self) {
        ++m_writeDepth;
        return;
    }
    // An ordinary read held by the calling thread counts too, so it must be released before the
    // call; otherwise the thread waits for itself.
    m_changed.wait(lock, [&] { return m_writer == 0 && m_readers == 0; });
    m_writer = self;
    m_writeDepth = 1;
}

void CFastRWMutex::StopWrite()
{
    const DWORD self = SyncSelf();
    std::lock_guard lock(m_lock);
    if (m_writer != self) return;
    if (--m_writeDepth == 0) {
        // Reads taken inside the write go on as ordinary reads.
        m_readers += m_ownerReads;
        // With 2 owner reads m_readers is now 2: waiting readers get in at once, while writers
        // wait until StopRead brings it to 0.
        m_ownerReads = 0;
        m_writer = 0;
        m_changed.notify_all();
    }
}

bool CFastRWMutex::CanRead()
{
    std::lock_guard lock(m_lock);
    // The answer holds only for the moment of the call; another thread may take the lock before
    // the caller acts on it.
    return m_writer == 0 || m_writer == SyncSelf();
}

bool CFastRWMutex::CanWrite()
{
    std::lock_guard lock(m_lock);
    return m_writer == SyncSelf() || (m_writer == 0 && m_readers == 0);
}
