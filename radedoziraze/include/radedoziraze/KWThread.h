// The registry of the threads the library has seen start (named, listed and
// waited for), the per-thread error code, and the thread wrappers: CSimpleThread,
// a named worker whose start is a handshake with the new thread, and CSyncThread,
// a worker that runs a step at a fixed period driven by a CTicker.
#pragma once

#include <atomic>

#include "platform/CString.h"
#include "platform/Exception.h"
#include "platform/SyncObjects.h"
#include "platform/Thread.h"
#include "radedoziraze/Ticker.h"

// One per registered thread.
struct CKWThreadData {
    const char* m_name = nullptr; // the caller's pointer, not a copy
    DWORD m_threadId = 0;
    HANDLE m_thread = nullptr; // a real handle of the thread
    DWORD m_userLastError = 0;

    CKWThreadData() = default;
    CKWThreadData(const CKWThreadData&) = default;
    CKWThreadData& operator=(const CKWThreadData&) = default;

    static void ProcessInit();
    static void ProcessUninit();
    // Registers the calling thread (a thread that already has a record keeps it).
    static void ThreadInit();
    static void ThreadUninit();
    // The calling thread's record, null when it has none.
    static CKWThreadData* Current();
};

class CKWThreadInitializer {
public:
    CKWThreadInitializer() { CKWThreadData::ThreadInit(); }
    ~CKWThreadInitializer() { CKWThreadData::ThreadUninit(); }
    CKWThreadInitializer(const CKWThreadInitializer&) = delete;
    CKWThreadInitializer& operator=(const CKWThreadInitializer&) { return *this; }
};

struct THREADLISTITEM {
    DWORD threadId = 0;
    char name[32] = {}; // the first 30 characters
    HANDLE thread = nullptr;
    DWORD recordThreadId = 0;
};

int KWGetNoofThreads();
// True when the most recent registry change within the time was a thread ending.
bool KWWaitForNoThreadActive(DWORD milliseconds);
int KWGetThreadList(THREADLISTITEM* items, int capacity);
// "" for a thread without a record; null for a record without a name.
const char* GetThreadName();
void SetThreadName(const char* name);
const char* GetThreadName(DWORD threadId);
void SetThreadName(DWORD threadId, const char* name);
// A new real handle of the calling thread; the caller closes it.
HANDLE GetCurrentRealThread();

class CError {
public:
    static void SetUserLastError(DWORD code);
    static DWORD GetUserLastError(DWORD unused = 0);
    // "(%d):" and the system's text for the calling thread's last error code.
    static CString GetErrorMessage();
    // The exception's own message (up to 500 characters), or "".
    static CString GetExceptionMessage(const CException& e);
};

class CSimpleThread {
public:
    CSimpleThread();
    virtual ~CSimpleThread();
    CSimpleThread(const CSimpleThread&) = delete;
    CSimpleThread& operator=(const CSimpleThread&) = delete;

    // The body of the worker.
    virtual void Run() = 0;

    // True once the worker has registered its name; false while one runs.
    bool StartThread(const char* name);
    // True at once without a worker; false only when the wait timed out.
    bool WaitUntilThreadEnd(DWORD milliseconds);
    const char* GetThreadName();
    bool IsWorking();
    DWORD GetWorkingThreadId();
    HANDLE GetWorkingThread();
    void ResetWorkingThread();

private:
    static DWORD WorkerProc(void* self);

    HANDLE m_worker = nullptr;
    CKWThreadData* m_data = nullptr;
    CCriticalSection m_lock;
    const char* m_name = nullptr;
    CEvent m_started{false, false};
};

class CSyncThread {
public:
    using StepProc = bool (*)(CSyncThread* thread, void* data, unsigned long* ticks);

    CSyncThread();
    virtual ~CSyncThread();
    CSyncThread(const CSyncThread&) = delete;
    CSyncThread& operator=(const CSyncThread&) = delete;

    static bool Init(UINT period);
    // With wait, sleeps in steps of 500 ms until no ticker thread runs.
    static bool Uninit(bool wait);
    static LONG RunningTickerThreads() { return s_running.load(); }

    bool StartThread(DWORD interval, StepProc step, void* data, bool flag, const char* name, DWORD resolution);
    bool EndThread(DWORD milliseconds);
    // The step used when StartThread got none; false ends the thread.
    virtual bool ThreadProc(void* data, unsigned long* ticks);
    bool IsWorking();
    HANDLE GetWorkingThread() { return m_worker.GetWorkingThread(); }
    DWORD GetWorkingThreadId() { return m_worker.GetWorkingThreadId(); }
    DWORD GetTimerSigned() { return m_ticker.GetTicked(); }
    DWORD GetTimerSignedLimit() const { return m_ticker.GetTickMax(); }
    void SetTimerSignedLimit(DWORD limit) { m_ticker.SetTickMax(limit); }
    DWORD GetTotalTimerSigned() const { return m_ticker.GetTotalTicked(); }

private:
    class Worker : public CSimpleThread {
    public:
        explicit Worker(CSyncThread* owner) : m_owner(owner) {}
        void Run() override { m_owner->Loop(); }

    private:
        CSyncThread* m_owner;
    };

    void Loop();
    // Under the state lock: stops the ticker and clears the running state once.
    void EndRunning();

    Worker m_worker{this};
    CCriticalSection m_lock;
    CTicker m_ticker;
    void* m_data = nullptr;
    StepProc m_step = nullptr;
    CEvent m_end{false, false};
    bool m_running = false;

    static std::atomic<LONG> s_running;
    static std::atomic<bool> s_resolutionSet;
    static std::atomic<UINT> s_period;
};

// CPU times of a thread, 100-ns units.
class CThreadTimesProbe {
public:
    int GetThreadTimes(HANDLE thread);
    unsigned long long m_creation = 0;
    unsigned long long m_exit = 0;
    unsigned long long m_kernel = 0;
    unsigned long long m_user = 0;
};
