// Small lock classes over the platform's critical sections: a scoped lock, a
// recursive section that reports its owner and depth, a mutex that knows its
// holders, its bookkeeping-free stand-in, and an ordered mutex usable as a tree node.
#pragma once

#include <mutex>
#include <unordered_map>

#include "platform/CString.h"
#include "platform/Sync.h"
#include "platform/SyncObjects.h"
#include "radedoziraze/TreeNode.h"

// True when the calling thread holds the section.
bool IsCriticalSectionLockedByCurrentThread(const platform::CriticalSection& section);

// Holds one entered critical section for a scope.
class CCriticalSectionLock {
public:
    CCriticalSectionLock() = default;
    explicit CCriticalSectionLock(CCriticalSection* section) { Lock(section); }
    explicit CCriticalSectionLock(platform::CriticalSection* section) { Lock(section); }
    CCriticalSectionLock(const CCriticalSectionLock&) = delete; // a held section has one releaser
    CCriticalSectionLock& operator=(const CCriticalSectionLock&) = delete;
    ~CCriticalSectionLock() { Unlock(); }

    // A section already held is not released first: unlock before locking again.
    void Lock(CCriticalSection* section) { Lock(section ? &section->Native() : nullptr); }
    void Lock(platform::CriticalSection* section);
    void Unlock();
    bool IsLocked() const { return m_held != nullptr; }

private:
    platform::CriticalSection* m_held = nullptr;
};

// A recursive critical section that tells who holds it and how often. The process
// decides once whether the platform's section exposes owner and depth itself
// (native) or whether they are kept here beside a guard (emulated).
class CRecCriticalSection : public CSyncObject {
public:
    enum Mode { modeUndecided = 0, modeNative = 1, modeEmulated = 2 };
    static constexpr const char* kClassName = "CRecCriticalSection";

    CRecCriticalSection();
    // Runs in the given mode whatever the process decided (for testing both paths).
    explicit CRecCriticalSection(Mode forced);
    ~CRecCriticalSection() override = default;

    bool Lock(DWORD timeout = INFINITE) override; // waits without limit
    bool Unlock() override;

    bool IsLockedByCurrentThread() const;
    bool IsLockedByAnotherThread() const { return !IsLockedByCurrentThread(); }
    DWORD GetLockedThreadId() const;
    DWORD GetLockCount() const;
    bool IsLocked() const;
    Mode GetMode() const { return m_mode; }
    static Mode GetProcessMode();

private:
    static Mode ProbeMode();

    Mode m_mode;
    platform::CriticalSection m_main;
    platform::CriticalSection m_guard;
    DWORD m_owner = 0; // emulated mode; guarded by m_guard
    DWORD m_count = 0;
};

// A mutex that keeps which threads hold it and how deeply; re-entrant per thread.
class CAutoMutex : public CSyncObject {
public:
    static constexpr const char* kClassName = "CAutoMutex";
    static bool bReportStatus; // no operation reads it

    explicit CAutoMutex(const char* name = nullptr);
    // A mutex destroyed while a thread still holds it warns through the engine's
    // warning sink (a destructor never throws).
    ~CAutoMutex() override;
    CAutoMutex(const CAutoMutex&) = delete;
    CAutoMutex& operator=(const CAutoMutex&) = delete;

    bool Lock(DWORD timeout = INFINITE) override; // waits without limit
    bool Unlock() override;
    const char* GetName() const { return m_name; }
    // Appends the holder report: a header line, then "(thread,depth) " per holder or
    // the code-page text for "none", then "\n".
    void DumpStatus(CString& out);
    bool NotifyToStatus() { return false; }
    void NotifyToStatusRemoved() {}
    int GetHolderCount();

private:
    platform::CriticalSection m_real;
    std::mutex m_mapLock;
    std::unordered_map<DWORD, int> m_holders;
    const char* m_name;
};

// The interface of CAutoMutex without the bookkeeping.
class CMimicAutoMutex : public CSyncObject {
public:
    explicit CMimicAutoMutex(const char* /*name*/ = nullptr) {}
    bool Lock(DWORD /*timeout*/ = INFINITE) override
    {
        m_mutex.Enter();
        return true;
    }
    bool Unlock() override { return m_mutex.Leave(); }

private:
    platform::CriticalSection m_mutex;
};

// A critical section that can also sit in a tree of mutexes (its links stay empty).
class COrderedMutex : public CSyncObject, public CTreeNode {
public:
    static constexpr const char* kClassName = "COrderedMutex";

    explicit COrderedMutex(COrderedMutex* /*parent*/ = nullptr) {}
    bool Lock(DWORD /*timeout*/ = INFINITE) override { return _Lock(); }
    bool Unlock() override
    {
        m_section.Leave();
        return true;
    }
    bool IsLockedByCurrentThread() const { return IsCriticalSectionLockedByCurrentThread(m_section); }

private:
    bool _Lock()
    {
        m_section.Enter();
        return true;
    }
    platform::CriticalSection m_section;
};

// Shaped like CAutoMutex::DumpStatus's report; no operation fills it.
struct AUTOMUTEX_REPORT {
    struct Entry {
        DWORD handle = 0;
        DWORD count = 0;
        char name[40] = {};
        struct Pair {
            DWORD threadId = 0;
            DWORD depth = 0;
        } holders[30];
    };
    DWORD count = 0;
    Entry entries[30];
};
static_assert(sizeof(AUTOMUTEX_REPORT::Entry) == 288);
static_assert(sizeof(AUTOMUTEX_REPORT) == 4 + 30 * 288);
