/*
 * Runs threads as waitable objects on top of pthreads, with suspended starts, exit codes, times
 * and hooks at thread start and end. CreateThread hands a StartBlock to ThreadMain, which
 * publishes its id, waits for the resume event, runs the attach hooks, the thread routine and the
 * detach hooks, and then signals the object. Threads started elsewhere get an object when they
 * first ask for their own. Object state is guarded by SyncLock, while the hook slots and the list
 * of suspended threads have locks of their own. TryStartThread wraps std::thread separately and
 * runs none of the attach or detach hooks.
 */
#include "platform/Thread.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

#include "SyncInternal.h"

namespace platform::detail {
namespace {

// Thread starts and ends read the slots without g_hooksLock, which is why both members are atomic;
// the lock only keeps adding and removing apart.
struct HookPair {
    std::atomic<ThreadHook> attach{nullptr};
    std::atomic<ThreadHook> detach{nullptr};
};
std::array<HookPair, 8> g_hooks;
std::mutex g_hooksLock;

// Owns the calling thread's reference to its own object; a thread not started by
// us signals its object when its thread-local storage goes away.
struct CurrentThreadHolder {
    KernelObject* object = nullptr;
    bool startedByUs = false;
    int priority = THREAD_PRIORITY_NORMAL;
    ~CurrentThreadHolder()
    {
        if (object && !startedByUs) {
            // SignalThreadEnd takes SyncLock itself and the mutex is not recursive, so the guard
            // may only begin after it.
            SignalThreadEnd(object, 0);
            std::lock_guard<std::mutex> guard(SyncLock());
            DropReference(object);
        }
    }
};
thread_local CurrentThreadHolder t_current;

// Belongs to the new thread once pthread_create has succeeded: ThreadMain closes both handles and
// deletes the block. When the creation fails, CreateThread does it.
struct StartBlock {
    LPTHREAD_START_ROUTINE proc = nullptr;
    void* parameter = nullptr;
    KernelObject* object = nullptr;
    HANDLE resume = nullptr;  // manual event: set by ResumeThread
    HANDLE idReady = nullptr; // manual event: set once the id is known
};

void RunAttachHooks()
{
    for (auto& pair : g_hooks) {
        if (ThreadHook h = pair.attach.load(std::memory_order_acquire)) h();
    }
}

void RunDetachHooks()
{
    for (auto it = g_hooks.rbegin(); it != g_hooks.rend(); ++it) {
        if (ThreadHook h = it->detach.load(std::memory_order_acquire)) h();
    }
}

void* ThreadMain(void* arg)
{
    auto* start = static_cast<StartBlock*>(arg);
    KernelObject* self = start->object;
    {
        std::lock_guard<std::mutex> guard(SyncLock());
        self->threadId = CurrentThreadId();
    }
    t_current.object = self;
    t_current.startedByUs = true;
    SetEvent(start->idReady);
    // A suspended thread already exists and has its id, but stays here; neither the hooks nor proc
    // have run yet.
    WaitForSingleObject(start->resume, INFINITE);
    LPTHREAD_START_ROUTINE proc = start->proc;
    void* parameter = start->parameter;
    CloseHandle(start->resume);
    CloseHandle(start->idReady);
    delete start;

    RunAttachHooks();
    const DWORD code = proc(parameter);
    RunDetachHooks();

    t_current.object = nullptr;
    // Comes after the detach hooks, so a thread woken by this object knows they have finished. The
    // exit code stays readable while handles hold references.
    SignalThreadEnd(self, code);
    std::lock_guard<std::mutex> guard(SyncLock());
    DropReference(self);
    return nullptr;
}

KernelObject* ThreadObject(HANDLE h)
{
    KernelObject* o = ObjectOf(h);
    return (o && o->kind == ObjectKind::Thread) ? o : nullptr;
}

} // namespace

KernelObject* CurrentThreadObject()
{
    if (!t_current.object) {
        KernelObject* o = NewObject(ObjectKind::Thread);
        o->threadId = CurrentThreadId();
        o->nativeThread = static_cast<unsigned long>(pthread_self());
        t_current.object = o;
    }
    return t_current.object;
}

} // namespace platform::detail

using namespace platform::detail;

namespace {
// Suspended threads waiting for ResumeThread, keyed by their object.
std::mutex g_suspendedLock;
std::vector<std::pair<KernelObject*, HANDLE>> g_suspended;
} // namespace

HANDLE CreateThread(LPTHREAD_START_ROUTINE proc, void* parameter, bool suspended, DWORD* threadId)
{
    if (!proc) return nullptr;
    auto* start = new StartBlock;
    start->proc = proc;
    start->parameter = parameter;
    start->object = NewObject(ObjectKind::Thread);
    start->resume = CreateEvent(true, !suspended);
    start->idReady = CreateEvent(true, false);
    KernelObject* object = start->object;
    {
        // One reference for the handle, one for the running thread.
        std::lock_guard<std::mutex> guard(SyncLock());
        AddReference(object);
    }
    // ThreadMain may close its handles and delete start before this function goes on, so the
    // creator waits and resumes through handles of its own.
    HANDLE resume = DuplicateHandle(start->resume);
    HANDLE idReady = DuplicateHandle(start->idReady);

    pthread_t native{};
    if (pthread_create(&native, nullptr, ThreadMain, start) != 0) {
        CloseHandle(start->resume);
        CloseHandle(start->idReady);
        CloseHandle(resume);
        CloseHandle(idReady);
        delete start;
        std::lock_guard<std::mutex> guard(SyncLock());
        // No thread exists to give back its reference, so both are dropped here, which frees the
        // object.
        DropReference(object);
        DropReference(object);
        return nullptr;
    }
    pthread_detach(native);
    // Without this wait threadId could still be 0 when it is copied out below. It also ends for a
    // suspended thread, because ThreadMain sets idReady before it waits for resume.
    WaitForSingleObject(idReady, INFINITE);
    CloseHandle(idReady);
    DWORD id = 0;
    {
        std::lock_guard<std::mutex> guard(SyncLock());
        object->nativeThread = static_cast<unsigned long>(native);
        id = object->threadId;
    }
    if (threadId) *threadId = id;
    if (suspended) {
        std::lock_guard<std::mutex> guard(g_suspendedLock);
        g_suspended.emplace_back(object, resume);
    } else {
        CloseHandle(resume);
    }
    return NewHandle(object);
}

// Returns 1 when it releases a suspended thread, 0 when the thread is not in the suspended list,
// and 0xFFFFFFFF for a handle that is no thread. The entry is taken out under the lock, so of two
// simultaneous calls only one gets the event.
DWORD ResumeThread(HANDLE thread)
{
    KernelObject* o = ObjectOf(thread);
    if (!o || o->kind != ObjectKind::Thread) return 0xFFFFFFFFu;
    HANDLE resume = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_suspendedLock);
        for (auto it = g_suspended.begin(); it != g_suspended.end(); ++it) {
            if (it->first == o) {
                resume = it->second;
                g_suspended.erase(it);
                break;
            }
        }
    }
    if (!resume) return 0;
    SetEvent(resume);
    CloseHandle(resume);
    return 1;
}

DWORD GetCurrentThreadId() { return platform::CurrentThreadId(); }

bool GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    std::lock_guard<std::mutex> guard(SyncLock());
    KernelObject* o = ThreadObject(thread);
    if (!o || !exitCode) return false;
    *exitCode = o->signaled ? o->exitCode : STILL_ACTIVE;
    return true;
}

DWORD GetThreadId(HANDLE thread)
{
    std::lock_guard<std::mutex> guard(SyncLock());
    KernelObject* o = ThreadObject(thread);
    return o ? o->threadId : 0;
}

bool SetThreadPriority(HANDLE thread, int priority)
{
    if (thread == GetCurrentThread()) {
        t_current.priority = priority;
        return true;
    }
    std::lock_guard<std::mutex> guard(SyncLock());
    return ThreadObject(thread) != nullptr;
}

int GetThreadPriority(HANDLE thread)
{
    if (thread == GetCurrentThread()) return t_current.priority;
    return THREAD_PRIORITY_NORMAL;
}

namespace {

void ToFileTime(unsigned long long hundredNs, FILETIME* out)
{
    if (!out) return;
    out->dwLowDateTime = static_cast<DWORD>(hundredNs & 0xFFFFFFFFull);
    out->dwHighDateTime = static_cast<DWORD>(hundredNs >> 32);
}

} // namespace

bool GetThreadTimes(HANDLE thread, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user)
{
    DWORD tid = 0;
    bool ended = false;
    {
        std::lock_guard<std::mutex> guard(SyncLock());
        KernelObject* o = ThreadObject(thread);
        if (!o) return false;
        tid = o->threadId;
        ended = o->signaled;
    }
    if (ended) return false; // the system forgets an ended thread's times
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%u/stat", tid);
    std::FILE* f = std::fopen(path, "r");
    if (!f) return false;
    char buffer[1024] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = '\0';
    // Fields after the command name, which is in parentheses and may hold blanks.
    const char* p = nullptr;
    for (size_t i = n; i > 0; --i) {
        // Searched from the end, because the name itself may contain a closing parenthesis.
        if (buffer[i - 1] == ')') {
            p = buffer + i;
            break;
        }
    }
    if (!p) return false;
    unsigned long long value[24] = {};
    // Field 3 (state) is a letter; fields 4.. are numbers; we need 14, 15 and 22.
    char state = 0;
    int got =
        std::sscanf(p, " %c %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %*d %*d %*d %*d %*d %*d %llu",
                    &state, &value[4], &value[5], &value[6], &value[7], &value[8], &value[9], &value[10], &value[11],
                    &value[12], &value[13], &value[14], &value[15], &value[22]);
    // The state, fields 4 to 15 and field 22 make 1 + 12 + 1 = 14 conversions; the skipped fields
    // are not counted.
    if (got != 14) return false;
    const long hz = sysconf(_SC_CLK_TCK);
    if (hz <= 0) return false;
    // At 100 ticks a second one tick is 100,000 units of 100 ns, so 250 ticks become 25,000,000
    // units, or 2.5 seconds. The creation value counts from system start.
    const unsigned long long unit = 10000000ull / static_cast<unsigned long long>(hz);
    ToFileTime(value[22] * unit, creation);
    ToFileTime(0, exit);
    ToFileTime(value[15] * unit, kernel);
    ToFileTime(value[14] * unit, user);
    return true;
}

namespace platform {

bool AddThreadHooks(ThreadHook attach, ThreadHook detach)
{
    std::lock_guard<std::mutex> guard(g_hooksLock);
    for (auto& pair : g_hooks) {
        if (!pair.attach.load() && !pair.detach.load()) {
            // detach goes in first, so a thread that sees the new attach hook also finds its
            // partner when it ends, unless the pair is removed meanwhile.
            pair.detach.store(detach, std::memory_order_release);
            pair.attach.store(attach, std::memory_order_release);
            return true;
        }
    }
    return false;
}

void RemoveThreadHooks(ThreadHook attach, ThreadHook detach)
{
    std::lock_guard<std::mutex> guard(g_hooksLock);
    for (auto& pair : g_hooks) {
        if (pair.attach.load() == attach && pair.detach.load() == detach) {
            pair.attach.store(nullptr, std::memory_order_release);
            pair.detach.store(nullptr, std::memory_order_release);
        }
    }
}

} // namespace platform

namespace platform {
namespace {
std::mutex g_startHookLock;
ThreadStartFaultHook g_startHook;
} // namespace

void SetThreadStartFaultHook(ThreadStartFaultHook hook)
{
    std::lock_guard<std::mutex> lock(g_startHookLock);
    g_startHook = std::move(hook);
}

bool TryStartThread(std::thread& thread, std::function<void()> fn)
{
    {
        std::unique_lock<std::mutex> lock(g_startHookLock);
        // The copy lets the hook run outside the lock, so it may itself call
        // SetThreadStartFaultHook. A hook that returns true makes the start fail, and fn never
        // runs.
        const ThreadStartFaultHook hook = g_startHook;
        lock.unlock();
        if (hook && hook()) return false;
    }
    try {
        // The caller must pass a thread that is not joinable, since assigning over a joinable one
        // terminates the program.
        thread = std::thread(std::move(fn));
        return true;
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace platform
