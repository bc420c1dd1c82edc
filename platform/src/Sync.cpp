/*
 * Implements Windows-style events, semaphores, handles and waits on one process-wide mutex, plus a
 * recursive critical section. A handle points to a small entry that points to a reference-counted
 * object, and several handles may share one object. A wait first tries to take a signal, then
 * spins briefly without the lock, and at last queues a Waiter on its objects and sleeps. The
 * signalling side changes the object under SyncLock and grants it to queued waiters itself, so a
 * granted thread wakes with its result already decided. CriticalSection stands apart and uses its
 * own mutex and owner id.
 */
#include <algorithm>
#include <chrono>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "SyncInternal.h"
#include "platform/Thread.h"

namespace platform::detail {

// Lives on the stack of the waiting thread, which must take it off the lists of its objects before
// it returns. granted goes from -1 to an index once, under SyncLock, and a waiter with an index
// gets no second object.
struct Waiter {
    std::condition_variable cv;
    KernelObject* const* objects = nullptr;
    DWORD count = 0;
    int granted = -1; // index of the object that released this waiter
};

namespace {

constexpr std::uint32_t kHandleMagic = 0x48444C21u;

constexpr int kSpinMicros = 100;

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    for (int k = 0; k < 16; ++k) __builtin_ia32_pause();
#endif
    // Gives the processor to the thread that is to signal us when it is waiting.
    std::this_thread::yield();
}

// The pseudo handle of GetCurrentThread: an address no real handle has.
char g_pseudoMarker;

struct HandleEntry {
    std::uint32_t magic = kHandleMagic;
    KernelObject* object = nullptr;
};

// Takes the object for the caller when it is signalled (consuming an auto-reset
// signal or a semaphore count). Under SyncLock.
bool TryAcquire(KernelObject* o)
{
    switch (o->kind) {
    case ObjectKind::ManualEvent:
    case ObjectKind::Thread: return o->signaled;
    case ObjectKind::AutoEvent:
        if (!o->signaled) return false;
        o->signaled = false;
        return true;
    case ObjectKind::Semaphore:
        if (o->count <= 0) return false;
        --o->count;
        return true;
    }
    return false;
}

// Hands the object to waiters in arrival order for as long as it stays signalled.
void ReleaseWaiters(KernelObject* o)
{
    // The count moves even when nobody is queued, because a thread still spinning is not in the
    // list yet and watches only this number.
    o->signals.fetch_add(1, std::memory_order_release);
    for (Waiter* w : o->waiters) {
        // A granted waiter stays listed until it wakes and removes itself, so it is passed over
        // here. With a semaphore count of 2 and three new waiters, the first two are granted and
        // TryAcquire fails for the third.
        if (w->granted >= 0) continue;
        if (!TryAcquire(o)) break;
        for (DWORD i = 0; i < w->count; ++i) {
            if (w->objects[i] == o) {
                w->granted = static_cast<int>(i);
                break;
            }
        }
        w->cv.notify_one();
    }
}

void RemoveWaiter(KernelObject* o, Waiter* w)
{
    auto& list = o->waiters;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == w) {
            list.erase(it);
            return;
        }
    }
}

KernelObject* EventObject(HANDLE h)
{
    KernelObject* o = ObjectOf(h);
    if (!o || (o->kind != ObjectKind::ManualEvent && o->kind != ObjectKind::AutoEvent)) return nullptr;
    return o;
}

} // namespace

std::mutex& SyncLock()
{
    static std::mutex lock;
    return lock;
}

KernelObject* NewObject(ObjectKind kind)
{
    auto* o = new KernelObject;
    o->kind = kind;
    o->references = 1;
    return o;
}

HANDLE NewHandle(KernelObject* object)
{
    auto* e = new HandleEntry;
    e->object = object;
    return e;
}

KernelObject* ObjectOf(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    // The marker is not a HandleEntry, so it must be recognised before the cast.
    if (handle == &g_pseudoMarker) return CurrentThreadObject();
    auto* e = static_cast<HandleEntry*>(handle);
    if (e->magic != kHandleMagic) return nullptr;
    return e->object;
}

void AddReference(KernelObject* object) { ++object->references; }

void DropReference(KernelObject* object)
{
    if (--object->references == 0) delete object;
}

void SignalThreadEnd(KernelObject* thread, DWORD exitCode)
{
    std::lock_guard<std::mutex> guard(SyncLock());
    thread->exitCode = exitCode;
    thread->signaled = true;
    ReleaseWaiters(thread);
}

} // namespace platform::detail

using namespace platform::detail;

HANDLE CreateEvent(bool manualReset, bool initialState)
{
    KernelObject* o = NewObject(manualReset ? ObjectKind::ManualEvent : ObjectKind::AutoEvent);
    o->signaled = initialState;
    return NewHandle(o);
}

bool SetEvent(HANDLE event)
{
    std::lock_guard<std::mutex> guard(SyncLock());
    KernelObject* o = EventObject(event);
    if (!o) return false;
    o->signaled = true;
    ReleaseWaiters(o);
    return true;
}

bool ResetEvent(HANDLE event)
{
    std::lock_guard<std::mutex> guard(SyncLock());
    KernelObject* o = EventObject(event);
    if (!o) return false;
    o->signaled = false;
    return true;
}

bool PulseEvent(HANDLE event)
{
    std::lock_guard<std::mutex> guard(SyncLock());
    KernelObject* o = EventObject(event);
    if (!o) return false;
    o->signaled = true;
    // Waiters already queued get their index stored now, so they succeed although the signal is
    // gone when they wake: all of them for a manual event, at most one for an auto-reset event.
    ReleaseWaiters(o);
    o->signaled = false;
    return true;
}

HANDLE CreateSemaphore(LONG initialCount, LONG maximumCount)
{
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) return nullptr;
    KernelObject* o = NewObject(ObjectKind::Semaphore);
    o->count = initialCount;
    o->maximum = maximumCount;
    return NewHandle(o);
}

bool ReleaseSemaphore(HANDLE semaphore, LONG count, LONG* previous)
{
    std::lock_guard<std::mutex> guard(SyncLock());
    KernelObject* o = ObjectOf(semaphore);
    if (!o || o->kind != ObjectKind::Semaphore || count <= 0) return false;
    // Widened so the sum cannot overflow. A release that does not fit is refused whole: with count
    // 2 and maximum 3, releasing 2 changes nothing.
    if (static_cast<long long>(o->count) + count > o->maximum) return false;
    if (previous) *previous = o->count;
    o->count += count;
    ReleaseWaiters(o);
    return true;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &object, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) return WAIT_FAILED;
    KernelObject* objects[MAXIMUM_WAIT_OBJECTS] = {};
    // Read the clock before taking the lock so the time-out counts from the call.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);

    std::unique_lock<std::mutex> lock(SyncLock());
    for (DWORD i = 0; i < count; ++i) {
        // The handles are all resolved before an object is acquired, so one bad handle fails the
        // call without consuming a signal.
        objects[i] = ObjectOf(handles[i]);
        if (!objects[i]) return WAIT_FAILED;
    }
    for (DWORD i = 0; i < count; ++i) {
        if (TryAcquire(objects[i])) return WAIT_OBJECT_0 + i;
    }
    if (milliseconds == 0) return WAIT_TIMEOUT;

    // The lock is let go during the spin and the sleep, and another thread may close the handles
    // meanwhile; these references keep the objects alive until the wait ends.
    for (DWORD i = 0; i < count; ++i) AddReference(objects[i]);
    // A signal that comes within a few microseconds (a reply on loopback, a
    // hand-over between two busy threads) is taken without a sleep and a wake-up.
    unsigned seen[MAXIMUM_WAIT_OBJECTS] = {};
    // Read under the lock, right after TryAcquire failed, so a signal sent after the unlock makes
    // the number differ.
    for (DWORD i = 0; i < count; ++i) seen[i] = objects[i]->signals.load(std::memory_order_acquire);
    lock.unlock();
    const auto spinEnd = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::microseconds(kSpinMicros));
    for (bool changed = false; !changed && std::chrono::steady_clock::now() < spinEnd;) {
        CpuRelax();
        for (DWORD i = 0; i < count && !changed; ++i)
            changed = objects[i]->signals.load(std::memory_order_acquire) != seen[i];
    }
    lock.lock();
    // The spin itself took nothing, so the objects are tried again. The lock is then held until
    // the waiter is queued, which leaves no gap between this check and the queue.
    for (DWORD i = 0; i < count; ++i) {
        if (TryAcquire(objects[i])) {
            for (DWORD j = 0; j < count; ++j) DropReference(objects[j]);
            return WAIT_OBJECT_0 + i;
        }
    }

    Waiter w;
    w.objects = objects;
    w.count = count;
    for (DWORD i = 0; i < count; ++i) objects[i]->waiters.push_back(&w);
    if (milliseconds == INFINITE) {
        w.cv.wait(lock, [&] { return w.granted >= 0; });
    } else {
        w.cv.wait_until(lock, deadline, [&] { return w.granted >= 0; });
    }
    for (DWORD i = 0; i < count; ++i) {
        RemoveWaiter(objects[i], &w);
        DropReference(objects[i]);
    }
    // granted decides, not the way the sleep ended: a grant made just as the time ran out has
    // already consumed the signal and must be reported.
    return w.granted >= 0 ? WAIT_OBJECT_0 + static_cast<DWORD>(w.granted) : WAIT_TIMEOUT;
}

// Gives a second handle to the same object, each closed on its own. Given the pseudo handle, it
// yields a real handle to the calling thread that other threads can use.
HANDLE DuplicateHandle(HANDLE source)
{
    std::lock_guard<std::mutex> guard(SyncLock());
    KernelObject* o = ObjectOf(source);
    if (!o) return nullptr;
    AddReference(o);
    return NewHandle(o);
}

HANDLE GetCurrentThread() { return &g_pseudoMarker; }

bool CloseHandle(HANDLE object)
{
    if (object == &g_pseudoMarker) return true;
    KernelObject* o = ObjectOf(object);
    if (!o) return false;
    auto* e = static_cast<HandleEntry*>(object);
    {
        std::lock_guard<std::mutex> guard(SyncLock());
        e->magic = 0;
        DropReference(o);
    }
    delete e;
    return true;
}

namespace platform {

DWORD CurrentThreadId()
{
    thread_local const DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
    return id;
}

DWORD WaitingThreads(HANDLE object)
{
    std::lock_guard<std::mutex> guard(detail::SyncLock());
    detail::KernelObject* o = detail::ObjectOf(object);
    if (!o) return 0;
    DWORD n = 0;
    for (detail::Waiter* w : o->waiters) {
        if (w->granted < 0) ++n;
    }
    return n;
}

void CriticalSection::Enter()
{
    const DWORD me = CurrentThreadId();
    // Only this thread stores its own id here, so a match seen without the mutex proves that it is
    // the owner; another value leads to the lock.
    if (m_owner.load(std::memory_order_acquire) == me) {
        m_count.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    m_mutex.lock();
    m_owner.store(me, std::memory_order_release);
    m_count.store(1, std::memory_order_relaxed);
}

bool CriticalSection::TryEnter() { return TryEnterFor(0); }

bool CriticalSection::TryEnterFor(DWORD milliseconds)
{
    const DWORD me = CurrentThreadId();
    if (m_owner.load(std::memory_order_acquire) == me) {
        m_count.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    bool locked = false;
    if (milliseconds == INFINITE) {
        m_mutex.lock();
        locked = true;
    } else if (milliseconds == 0) {
        locked = m_mutex.try_lock();
    } else {
        locked = m_mutex.try_lock_for(std::chrono::milliseconds(milliseconds));
    }
    if (!locked) return false;
    m_owner.store(me, std::memory_order_release);
    m_count.store(1, std::memory_order_relaxed);
    return true;
}

bool CriticalSection::Leave()
{
    if (m_owner.load(std::memory_order_acquire) != CurrentThreadId()) return false;
    if (m_count.fetch_sub(1, std::memory_order_relaxed) == 1) {
        // Cleared before the unlock; afterwards it could wipe out the id of the next owner.
        // Entered twice, the first Leave takes the count from 2 to 1 and keeps the mutex, and the
        // second gets here.
        m_owner.store(0, std::memory_order_release);
        m_mutex.unlock();
    }
    return true;
}

} // namespace platform
