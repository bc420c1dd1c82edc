/*
 * Keeps a process-wide registry of threads and builds two kinds of worker on it. Each registered
 * thread has a record, reached through a thread-local slot by its owner and through a map keyed by
 * thread id by others; the registry lock guards the map, the count and the names. CSimpleThread
 * runs one worker at a time and hands over to it through an event and its own lock. CSyncThread
 * drives such a worker from a ticker, calling a step function on ticks until the step declines,
 * the end event is set or the wait fails.
 */
#include "radedoziraze/KWThread.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/Clock.h"
#include "platform/Ticker.h"
#include "radedoziraze/KWDebug.h"
#include "radedoziraze/KWException.h"

namespace {

struct ThreadRegistry {
    // Holds the records without deciding their lifetime: ThreadUninit takes a record out under the
    // lock and then deletes it, so a pointer found here may be used only while the lock is held.
    std::map<DWORD, CKWThreadData*> threads;
    int count = 0;
    CEvent noThreadActive{true, true}; // manual-reset, signalled at load
    CCriticalSection lock;
};

// The registry is created on first use and never deleted, so Slot destructors that run late in the
// process can still lock it.
ThreadRegistry& Reg()
{
    static ThreadRegistry* registry = new ThreadRegistry; // lives to the very end of the process
    return *registry;
}

// The calling thread's record; a thread that ends with its record still in place
// (it registered itself without the start-up's hooks) is unregistered then.
struct Slot {
    CKWThreadData* record = nullptr;
    ~Slot()
    {
        if (record) CKWThreadData::ThreadUninit();
    }
};
// Gives a thread its own record without a lock, since no other thread can reach this slot.
thread_local Slot t_threadSlot;

} // namespace

// ---- registry ------------------------------------------------------------------------

void CKWThreadData::ProcessInit() { Reg(); }
void CKWThreadData::ProcessUninit() {}

CKWThreadData* CKWThreadData::Current() { return t_threadSlot.record; }

// Registers the calling thread: counts it, creates its record and enters that in the map under its
// id.
void CKWThreadData::ThreadInit()
{
    if (t_threadSlot.record) return; // already registered: keep the record and the count
    ThreadRegistry& r = Reg();
    std::lock_guard<CCriticalSection> guard(r.lock);
    ++r.count;
    r.noThreadActive.ResetEvent();
    auto* record = new CKWThreadData;
    t_threadSlot.record = record;
    // GetCurrentThread returns a pseudo-handle that means "whichever thread uses it". The
    // duplicate is a real handle that other threads can use.
    record->m_thread = DuplicateHandle(::GetCurrentThread());
    if (!record->m_thread) KWThrowException("CKWThreadData::ThreadInit() Failure.");
    record->m_threadId = GetCurrentThreadId();
    r.threads.emplace(record->m_threadId, record);
}

// Undoes ThreadInit for the calling thread. Clearing the slot at the end makes a second call, or
// the later Slot destructor, return at once.
void CKWThreadData::ThreadUninit()
{
    CKWThreadData* record = t_threadSlot.record;
    if (!record) return;
    ThreadRegistry& r = Reg();
    {
        std::lock_guard<CCriticalSection> guard(r.lock);
        --r.count;
        r.noThreadActive.SetEvent();
        auto it = r.threads.find(record->m_threadId);
        // emplace does not replace an existing entry, so the entry under this id may belong to
        // another record. Only the thread's own entry is erased.
        if (it != r.threads.end() && it->second == record) r.threads.erase(it);
    }
    // The record is the handle's only holder.
    if (record->m_thread) CloseHandle(record->m_thread);
    delete record;
    t_threadSlot.record = nullptr;
}

int KWGetNoofThreads()
{
    ThreadRegistry& r = Reg();
    std::lock_guard<CCriticalSection> guard(r.lock);
    return r.count;
}

// Waits without holding the registry lock. ThreadUninit needs that lock before it can signal the
// event.
bool KWWaitForNoThreadActive(DWORD milliseconds) { return Reg().noThreadActive.Lock(milliseconds); }

// Fills items in ascending order of thread id and returns how many were written, at most capacity.
// With five threads and a capacity of three, the three lowest ids are returned.
int KWGetThreadList(THREADLISTITEM* items, int capacity)
{
    ThreadRegistry& r = Reg();
    std::lock_guard<CCriticalSection> guard(r.lock);
    int n = 0;
    for (auto& [id, record] : r.threads) {
        if (n >= capacity) break;
        THREADLISTITEM& item = items[n++];
        item = THREADLISTITEM{};
        item.threadId = id;
        if (record->m_name) std::strncpy(item.name, record->m_name, 30);
        // This handle still belongs to the record, which closes it in ThreadUninit. The caller
        // must not close it.
        item.thread = record->m_thread;
        item.recordThreadId = record->m_threadId;
    }
    return n;
}

const char* GetThreadName()
{
    CKWThreadData* record = t_threadSlot.record;
    if (!record) return "";
    // The lock is needed even for the thread's own name, because SetThreadName with an id lets
    // another thread change it.
    std::lock_guard<CCriticalSection> guard(Reg().lock);
    return record->m_name;
}

void SetThreadName(const char* name)
{
    CKWThreadData* record = t_threadSlot.record;
    if (!record) return;
    std::lock_guard<CCriticalSection> guard(Reg().lock);
    record->m_name = name;
}

// Returns null for an unknown id, unlike the version without an argument, which returns an empty
// string for an unregistered thread.
const char* GetThreadName(DWORD threadId)
{
    ThreadRegistry& r = Reg();
    std::lock_guard<CCriticalSection> guard(r.lock);
    auto it = r.threads.find(threadId);
    return it == r.threads.end() ? nullptr : it->second->m_name;
}

void SetThreadName(DWORD threadId, const char* name)
{
    ThreadRegistry& r = Reg();
    std::lock_guard<CCriticalSection> guard(r.lock);
    auto it = r.threads.find(threadId);
    if (it != r.threads.end()) it->second->m_name = name;
}

// Returns a real handle to the calling thread, which the caller has to close.
HANDLE GetCurrentRealThread() { return DuplicateHandle(::GetCurrentThread()); }

// The code is stored per thread. On an unregistered thread it is dropped, and GetUserLastError
// then returns 0.
void CError::SetUserLastError(DWORD code)
{
    if (CKWThreadData* record = t_threadSlot.record) record->m_userLastError = code;
}

DWORD CError::GetUserLastError(DWORD)
{
    CKWThreadData* record = t_threadSlot.record;
    return record ? record->m_userLastError : 0;
}

CString CError::GetErrorMessage() { return GetSystemErrorMessage(); }
CString CError::GetExceptionMessage(const CException& e) { return ::GetExceptionMessage(e); }

// ---- CSimpleThread --------------------------------------------------------------------

CSimpleThread::CSimpleThread() = default;

CSimpleThread::~CSimpleThread() { WaitUntilThreadEnd(INFINITE); }

// Starts the worker and returns once it has reported in. Returns false while an earlier worker has
// not yet cleared m_worker, and throws if the thread can't be created.
bool CSimpleThread::StartThread(const char* name)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    if (m_worker) return false;
    m_started.ResetEvent();
    m_name = name ? name : "Created by CSimpleThread";
    DWORD id = 0;
    // Created suspended, so the worker doesn't run before the handle and id have been checked.
    m_worker = CreateThread(WorkerProc, this, true, &id);
    if (!m_worker || id == 0) {
        if (m_worker) CloseHandle(m_worker);
        m_worker = nullptr;
        m_name = nullptr;
        KWThrowException("FATAL.. Thread ID 0 occurred");
    }
    ResumeThread(m_worker);
    m_started.Lock(INFINITE);
    return true;
}

DWORD CSimpleThread::WorkerProc(void* p)
{
    auto* self = static_cast<CSimpleThread*>(p);
    self->m_data = CKWThreadData::Current();
    if (self->m_data) {
        std::lock_guard<CCriticalSection> guard(Reg().lock);
        self->m_data->m_name = self->m_name;
    }
    // Must come before taking m_lock: StartThread holds that lock while waiting for this event, so
    // the reverse order would block both for good.
    self->m_started.SetEvent();
    // Returns only after StartThread has finished.
    self->m_lock.Lock();
    self->m_lock.Unlock();
    try {
        self->Run();
    } catch (const CException&) {
        // A failure of the body ends the worker normally.
    }
    std::lock_guard<CCriticalSection> guard(self->m_lock);
    // Closing the handle doesn't end the thread. Clearing the fields under the lock lets
    // StartThread be used again.
    CloseHandle(self->m_worker);
    self->m_worker = nullptr;
    self->m_data = nullptr;
    self->m_name = nullptr;
    self->m_started.ResetEvent();
    return 0;
}

// Waits outside the lock, because the worker needs m_lock for its last steps. Calling this with
// INFINITE from the worker itself would never return.
bool CSimpleThread::WaitUntilThreadEnd(DWORD milliseconds)
{
    HANDLE h = nullptr;
    {
        std::lock_guard<CCriticalSection> guard(m_lock);
        if (!m_worker) return true;
        // Our own handle: the worker closes the one it holds when it ends.
        h = DuplicateHandle(m_worker);
    }
    if (!h) return true;
    const DWORD r = WaitForSingleObject(h, milliseconds);
    CloseHandle(h);
    return r != WAIT_TIMEOUT;
}

const char* CSimpleThread::GetThreadName()
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    return m_name;
}

bool CSimpleThread::IsWorking()
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    return m_worker != nullptr;
}

DWORD CSimpleThread::GetWorkingThreadId()
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    return m_worker ? GetThreadId(m_worker) : 0;
}

// Returns the handle the object holds, not a duplicate, and the worker closes it on ending. No
// worker gives INVALID_HANDLE_VALUE, not null.
HANDLE CSimpleThread::GetWorkingThread()
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    return m_worker ? m_worker : INVALID_HANDLE_VALUE;
}

void CSimpleThread::ResetWorkingThread()
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    if (m_worker) CloseHandle(m_worker);
    m_worker = nullptr;
    CKWThreadData::ThreadUninit();
    m_data = nullptr;
    m_name = nullptr;
}

// ---- CSyncThread ----------------------------------------------------------------------

std::atomic<LONG> CSyncThread::s_running{0};
std::atomic<bool> CSyncThread::s_resolutionSet{false};
std::atomic<UINT> CSyncThread::s_period{0};

CSyncThread::CSyncThread() = default;

CSyncThread::~CSyncThread()
{
    bool running = false;
    {
        std::lock_guard<CCriticalSection> guard(m_lock);
        running = m_running;
    }
    if (running) EndThread(INFINITE);
    // Needed even if nothing was running: Loop clears m_running before its thread has ended, and
    // that thread still uses this object.
    m_worker.WaitUntilThreadEnd(INFINITE);
}

// Sets the system timer resolution, with the period forced into the device's range. If the minimum
// is 1, a period of 0 becomes 1.
bool CSyncThread::Init(UINT period)
{
    TIMECAPS caps;
    if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) return false;
    if (period < caps.wPeriodMin) period = caps.wPeriodMin;
    if (period >= caps.wPeriodMax) period = caps.wPeriodMax;
    s_period.store(period);
    if (timeBeginPeriod(period) != TIMERR_NOERROR) return false;
    s_resolutionSet.store(true);
    return true;
}

bool CSyncThread::Uninit(bool wait)
{
    if (!s_resolutionSet.load()) return true;
    if (wait) {
        while (s_running.load() != 0) Sleep(500);
    } else if (s_running.load() != 0) {
        return false;
    }
    s_resolutionSet.store(false);
    // timeEndPeriod must get the same value that timeBeginPeriod was given, which is why Init
    // keeps the adjusted period.
    return timeEndPeriod(s_period.load()) == TIMERR_NOERROR;
}

bool CSyncThread::StartThread(DWORD interval, StepProc step, void* data, bool, const char* name, DWORD resolution)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    if (m_running) return false;
    // The value 0xFFFFFFFF asks for a tenth of the interval: 50 gives 5, and anything below 10
    // gives 0.
    if (resolution == 0xFFFFFFFFu) resolution = interval / 10;
    if (!m_ticker.Start(interval, resolution)) return false;
    m_step = step;
    m_data = data;
    m_end.ResetEvent();
    m_running = true;
    s_running.fetch_add(1);
    // A refused start undoes the ticker, the flag and the count, so that Uninit doesn't wait for a
    // worker that never ran.
    if (!m_worker.StartThread(name ? name : "created by CSyncThread")) {
        m_ticker.Stop();
        m_running = false;
        s_running.fetch_sub(1);
        return false;
    }
    return true;
}

// The caller must hold m_lock. Both EndThread and Loop come here, and the m_running test ensures
// that s_running drops only once per start.
void CSyncThread::EndRunning()
{
    if (!m_running) return;
    m_ticker.Stop();
    m_running = false;
    s_running.fetch_sub(1);
}

bool CSyncThread::EndThread(DWORD milliseconds)
{
    {
        std::lock_guard<CCriticalSection> guard(m_lock);
        if (!m_running) return false;
        m_end.SetEvent();
    }
    // m_lock is released during the wait because Loop takes it on its way out.
    m_worker.WaitUntilThreadEnd(milliseconds);
    std::lock_guard<CCriticalSection> guard(m_lock);
    EndRunning();
    return true;
}

// The default step declines at once, so without a step function or an override the loop ends at
// its first tick.
bool CSyncThread::ThreadProc(void*, unsigned long*) { return false; }

bool CSyncThread::IsWorking()
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    return m_running;
}

void CSyncThread::Loop()
{
    const HANDLE waits[2] = {m_ticker.GetTickEvent(), m_end.Handle()};
    for (;;) {
        // If both events are signalled, the lower index is reported, so a tick is handled before
        // the end request.
        if (WaitForMultipleObjects(2, waits, INFINITE) != WAIT_OBJECT_0) break;
        const DWORD pending = m_ticker.GetTicked();
        unsigned long left = pending;
        const bool go = m_step ? m_step(this, m_data, &left) : ThreadProc(m_data, &left);
        if (!go) break;
        // The step lowers left by the ticks it has handled. With 5 pending and left set to 2, 3
        // are consumed; if left is unchanged, none are.
        if (left < pending) m_ticker.ConsumeTick(pending - static_cast<DWORD>(left));
    }
    std::lock_guard<CCriticalSection> guard(m_lock);
    EndRunning();
}

// ---- CThreadTimesProbe ----------------------------------------------------------------

int CThreadTimesProbe::GetThreadTimes(HANDLE thread)
{
    HANDLE dup = DuplicateHandle(thread);
    if (!dup) return 0;
    m_creation = m_exit = m_kernel = m_user = 0;
    FILETIME c, e, k, u;
    const bool ok = ::GetThreadTimes(dup, &c, &e, &k, &u);
    CloseHandle(dup);
    if (!ok) return 0;
    auto join = [](const FILETIME& f) {
        // The cast must come before the shift, since shifting a 32-bit value by 32 is undefined.
        // High 1 and low 5 give 4294967301.
        return (static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
    };
    m_creation = join(c);
    m_exit = join(e);
    m_kernel = join(k);
    m_user = join(u);
    return 1;
}
