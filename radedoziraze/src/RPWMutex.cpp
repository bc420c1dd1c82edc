/*
 * Implements a lock with shared reads, a single pre-write that coexists with readers, and an
 * exclusive write to which the pre-write holder can upgrade. Counts and owner live under m_state,
 * waits sleep on m_changed, and a thread-local table records which mutexes the calling thread
 * reads. A repeated request in the same mode just raises a count; other requests wait up to a
 * deadline. Unlocks lower the counts, wake the waiters and report waits that lasted too long.
 * Where both are held, m_waitersLock is taken after m_state.
 */
#include "radedoziraze/RPWMutex.h"

#include <chrono>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Sync.h"

namespace {

// The calling thread's read table: (mutex, depth) pairs; a pair with a null mutex
// is free for reuse.
using ReadTable = std::vector<std::pair<const CRPWMutex*, int>>;
thread_local ReadTable t_reads;

// Searches the whole table for the mutex before reusing a free pair: a free pair may come before
// the live one, and taking it first would split the depth over two pairs.
void TableAdd(const CRPWMutex* m)
{
    for (auto& p : t_reads) {
        if (p.first == m) {
            ++p.second;
            return;
        }
    }
    for (auto& p : t_reads) {
        if (p.first == nullptr) {
            p = {m, 1};
            return;
        }
    }
    t_reads.emplace_back(m, 1);
}

void TableRelease(const CRPWMutex* m)
{
    for (auto& p : t_reads) {
        if (p.first == m) {
            if (--p.second <= 0) p = {nullptr, 0};
            return;
        }
    }
}

bool TableHas(const CRPWMutex* m)
{
    for (auto& p : t_reads) {
        if (p.first == m) return true;
    }
    return false;
}

} // namespace

class CRPWMutex::Deadline {
public:
    explicit Deadline(DWORD timeout)
        : m_infinite(timeout == INFINITE), m_at(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout))
    {
    }
    // Ends at the earlier of the two limits: with 500 ms left on own and a limit of 100 it ends in
    // 100 ms, with 50 ms left it keeps the 50.
    Deadline(const Deadline& own, DWORD limit) : Deadline(own)
    {
        if (limit == INFINITE) return;
        const auto at = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
        if (m_infinite || at < m_at) {
            m_at = at;
            m_infinite = false;
        }
    }
    bool Infinite() const { return m_infinite; }
    std::chrono::steady_clock::time_point At() const { return m_at; }
    bool Passed() const { return !m_infinite && std::chrono::steady_clock::now() >= m_at; }

private:
    bool m_infinite;
    std::chrono::steady_clock::time_point m_at;
};

CRPWMutex::~CRPWMutex()
{
    // Lets an operation in progress finish.
    std::lock_guard<std::mutex> guard(m_state);
}

void CRPWMutex::ProcessInit() {}
void CRPWMutex::ProcessUninit() {}
void CRPWMutex::InitTLS() { t_reads.clear(); }
void CRPWMutex::UninitTLS() { ReadTable().swap(t_reads); }

// The predicate is tested before any sleep, so a time-out of 0 acts as a single try. The caller's
// lock is released while sleeping and held again on return.
template <class Pred>
bool CRPWMutex::WaitFor(Lock& lock, const Deadline& deadline, Pred pred)
{
    if (deadline.Infinite()) {
        m_changed.wait(lock, pred);
        return true;
    }
    return m_changed.wait_until(lock, deadline.At(), pred);
}

// Lets waiting writers go first for at most m_threshold milliseconds; 0 turns this off. False
// means the caller's own time has run out.
bool CRPWMutex::WaitForWriters(Lock& lock, const Deadline& deadline)
{
    if (m_waitingWriters == 0 || m_threshold == 0) return true;
    const Deadline preference(deadline, m_threshold);
    if (WaitFor(lock, preference, [&] { return m_waitingWriters == 0; })) return true;
    // The threshold ran out: go on to the normal wait, unless our own time did.
    return !deadline.Passed();
}

// New entries go to the back, so the front is the longest wait. The end iterator stands for "not
// recorded", which UnlinkWaiter accepts.
std::list<DWORD>::iterator CRPWMutex::LinkWaiter()
{
    std::lock_guard<std::mutex> guard(m_waitersLock);
    if (m_tooLong == INFINITE) return m_waiters.end();
    m_waiters.push_back(timeGetTime());
    return std::prev(m_waiters.end());
}

void CRPWMutex::UnlinkWaiter(std::list<DWORD>::iterator it)
{
    std::lock_guard<std::mutex> guard(m_waitersLock);
    if (it != m_waiters.end()) m_waiters.erase(it);
}

bool CRPWMutex::ReadLock(DWORD timeout)
{
    const Deadline deadline(timeout);
    Lock lock(m_state);
    const DWORD me = platform::CurrentThreadId();
    // The owner's reads are counted apart in m_ownerReads so that they do not block its own
    // upgrade, which waits for m_reads to reach 0.
    if (m_owner == me) {
        TableAdd(this);
        ++m_ownerReads;
        return true;
    }
    // A thread that already reads must not queue behind a waiting writer: that writer waits for
    // this very read to end, so each would hold up the other.
    if (TableHas(this)) {
        TableAdd(this);
        ++m_reads;
        return true;
    }
    auto waiter = LinkWaiter();
    if (!WaitForWriters(lock, deadline) || !WaitFor(lock, deadline, [&] { return m_writes == 0; })) {
        UnlinkWaiter(waiter);
        return false;
    }
    TableAdd(this);
    ++m_reads;
    if (m_reads + m_ownerReads == 1) OnFirstLocked(LOCK_READ);
    UnlinkWaiter(waiter);
    return true;
}

bool CRPWMutex::PreWriteLock(DWORD timeout)
{
    const Deadline deadline(timeout);
    Lock lock(m_state);
    const DWORD me = platform::CurrentThreadId();
    if (m_owner == me) {
        ++m_preWrites;
        return true;
    }
    auto waiter = LinkWaiter();
    if (!WaitForWriters(lock, deadline) ||
        !WaitFor(lock, deadline, [&] { return m_preWrites == 0 && m_writes == 0; })) {
        UnlinkWaiter(waiter);
        return false;
    }
    ++m_preWrites;
    m_owner = me;
    if (m_preWrites == 1) OnFirstLocked(LOCK_PREWRITE);
    UnlinkWaiter(waiter);
    return true;
}

bool CRPWMutex::WriteLock(DWORD timeout)
{
    const Deadline deadline(timeout);
    Lock lock(m_state);
    const DWORD me = platform::CurrentThreadId();
    if (m_owner == me && m_writes > 0) {
        ++m_writes;
        return true;
    }
    const bool upgrade = m_owner == me;
    // Announced before the wait so that new readers and pre-writers hold back in WaitForWriters.
    // Success and time-out must both take it back and notify, or those threads would sleep on
    // until their limit.
    ++m_waitingWriters;
    auto granted = [&] { return upgrade ? m_reads == 0 : (m_reads == 0 && m_preWrites == 0 && m_writes == 0); };
    std::list<DWORD>::iterator waiter = m_waiters.end();
    bool linked = false;
    if (!granted()) {
        waiter = LinkWaiter();
        linked = true;
    }
    if (!WaitFor(lock, deadline, granted)) {
        --m_waitingWriters;
        m_changed.notify_all();
        if (linked) UnlinkWaiter(waiter);
        return false;
    }
    ++m_writes;
    m_owner = me;
    --m_waitingWriters;
    m_changed.notify_all();
    if (m_writes == 1) OnFirstLocked(LOCK_WRITE);
    if (linked) UnlinkWaiter(waiter);
    return true;
}

bool CRPWMutex::ReadUnlock()
{
    Lock lock(m_state);
    TableRelease(this);
    if (m_owner == platform::CurrentThreadId()) --m_ownerReads;
    else --m_reads;
    AfterUnlock(LOCK_READ);
    m_changed.notify_all();
    return true;
}

bool CRPWMutex::PreWriteUnlock()
{
    Lock lock(m_state);
    if (m_preWrites == 1 && m_writes == 0) {
        m_owner = 0;
        // Reads that outlive the ownership become ordinary ones: with m_reads at 1 and
        // m_ownerReads at 2, m_reads becomes 3, and the later ReadUnlock calls lower that counter.
        m_reads += m_ownerReads;
        m_ownerReads = 0;
        m_preWrites = 0;
    } else {
        --m_preWrites;
    }
    AfterUnlock(LOCK_PREWRITE);
    m_changed.notify_all();
    return true;
}

bool CRPWMutex::WriteUnlock()
{
    Lock lock(m_state);
    // After an upgraded write ends, the thread stays owner through its remaining pre-write, and
    // readers may enter again.
    if (m_writes == 1 && m_preWrites == 0) {
        m_owner = 0;
        m_reads += m_ownerReads;
        m_ownerReads = 0;
        m_writes = 0;
    } else {
        --m_writes;
    }
    AfterUnlock(LOCK_WRITE);
    m_changed.notify_all();
    return true;
}

// Must be called with m_state held, so the hooks run under it too; a hook that called a method
// locking m_state would lock it twice on one thread.
void CRPWMutex::AfterUnlock(LOCKTYPE mode)
{
    DWORD start = 0;
    DWORD tooLong = INFINITE;
    {
        std::lock_guard<std::mutex> guard(m_waitersLock);
        tooLong = m_tooLong;
        if (!m_waiters.empty()) start = m_waiters.front();
    }
    if (tooLong != INFINITE && start != 0) {
        const DWORD now = timeGetTime();
        // The unsigned difference stays right when the tick counter wraps. With a limit of 1000, a
        // wait begun at 5000 and checked at 6200 is reported as 1200.
        if (now - start >= tooLong) OnWaitedTooLong(now - start);
    }
    if (m_reads == 0 && m_ownerReads == 0 && m_preWrites == 0 && m_writes == 0) OnLastUnlocked(mode);
}

void CRPWMutex::SetWaitForNoWriteWaitingCountThreshold(DWORD milliseconds)
{
    std::lock_guard<std::mutex> guard(m_state);
    m_threshold = milliseconds;
    m_changed.notify_all();
}

bool CRPWMutex::IsWriteOrPreWriteLockedByCurrentThread() const
{
    std::lock_guard<std::mutex> guard(m_state);
    return m_owner == platform::CurrentThreadId();
}

bool CRPWMutex::IsWriteLockedByCurrentThread() const
{
    std::lock_guard<std::mutex> guard(m_state);
    return m_writes > 0 && m_owner == platform::CurrentThreadId();
}

bool CRPWMutex::IsPreWriteLockedByCurrentThread() const
{
    std::lock_guard<std::mutex> guard(m_state);
    return m_preWrites > 0 && m_owner == platform::CurrentThreadId();
}

bool CRPWMutex::IsReadLockedByCurrentThread() const
{
    std::lock_guard<std::mutex> guard(m_state);
    if (m_reads == 0 && m_ownerReads == 0) return false;
    return TableHas(this);
}

bool CRPWMutex::IsRPWLockedByCurrentThread() const
{
    // Each test locks and frees m_state itself, so this method must not hold it around them.
    return IsReadLockedByCurrentThread() || IsWriteLockedByCurrentThread() || IsPreWriteLockedByCurrentThread();
}

int CRPWMutex::GetConcurrentReadLockCount() const
{
    std::lock_guard<std::mutex> guard(m_state);
    return m_reads + m_ownerReads;
}

LONG CRPWMutex::GetWaitingWriters() const
{
    std::lock_guard<std::mutex> guard(m_state);
    return m_waitingWriters;
}

size_t CRPWMutex::GetTimedWaits() const
{
    std::lock_guard<std::mutex> guard(m_waitersLock);
    return m_waiters.size();
}

void CRPWMutex::SetTooLongWaitTime(DWORD milliseconds)
{
    std::lock_guard<std::mutex> guard(m_waitersLock);
    m_tooLong = milliseconds;
}

DWORD CRPWMutex::GetTooLongWaitTime() const
{
    std::lock_guard<std::mutex> guard(m_waitersLock);
    return m_tooLong;
}
