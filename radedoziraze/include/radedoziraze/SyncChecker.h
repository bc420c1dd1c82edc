// Diagnostic companions of the lock classes. CCheckingSingleLock records, per
// thread, which synchronisation objects it holds through such locks and writes a
// status report after every change; the two checkers are inert stand-ins.
#pragma once

#include <string>

#include "platform/CString.h"
#include "platform/SyncObjects.h"

class CCheckingSingleLock {
public:
    // The report's size limit, terminating zero included.
    static constexpr size_t kReportBytes = 65536;

    CCheckingSingleLock(CSyncObject* object, bool lockNow = false);
    CCheckingSingleLock(const CCheckingSingleLock&) = delete; // a held lock has one releaser
    CCheckingSingleLock& operator=(const CCheckingSingleLock&) = delete;
    ~CCheckingSingleLock() { Unlock(); }

    // Records the object for the calling thread, then waits for it without limit.
    bool Lock(DWORD timeout = INFINITE);
    // Removes the record, then releases the object.
    bool Unlock();
    bool IsLocked() const { return m_lock.IsLocked(); }

    static bool GetEnableChecking();
    static void SetEnableChecking(bool on);

    // The status report written after the last change: kept here and handed to the
    // engine's warning sink.
    static std::string GetLastStatusReport();
    // Builds the report text for the current records (cut to kReportBytes - 1).
    static std::string MakeStatusReport();

private:
    CSingleLock m_lock;
    CSyncObject* m_object;
    bool m_recorded = false;
};

class CSyncChecker : public CSyncObject {
public:
    static constexpr const char* kClassName = "CSyncChecker";
    bool Lock(DWORD /*timeout*/ = INFINITE) override { return true; }
    bool Unlock() override { return true; }
};

class CSyncRecurseChecker : public CSyncObject {
public:
    static constexpr const char* kClassName = "CSyncRecurseChecker";
    static bool bEnableCheck; // no operation reads it

    bool Lock(DWORD /*timeout*/ = INFINITE) override { return true; }
    bool Unlock() override { return true; }
    static CString MakeErrText(DWORD threadId);
};
