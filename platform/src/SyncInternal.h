// Inside the sync layer: the objects behind handles, shared by Sync.cpp and Thread.cpp.
#pragma once

#include <atomic>
#include <condition_variable>
#include <vector>

#include "platform/Sync.h"

namespace platform::detail {

enum class ObjectKind { ManualEvent, AutoEvent, Semaphore, Thread };

struct Waiter;

struct KernelObject {
    ObjectKind kind = ObjectKind::ManualEvent;
    bool signaled = false;
    LONG count = 0;
    LONG maximum = 0;
    DWORD exitCode = 0;             // threads
    DWORD threadId = 0;             // threads
    unsigned long nativeThread = 0; // threads: the pthread_t
    int references = 0;             // handles plus waits in progress; guarded by the sync lock
    std::vector<Waiter*> waiters;   // in arrival order
    // Counts the signals, so a waiter can spin briefly without the lock before it
    // goes to sleep.
    std::atomic<unsigned> signals{0};
};

// The one lock that guards the state of every object and every wait.
std::mutex& SyncLock();

KernelObject* NewObject(ObjectKind kind); // one reference, held by the caller
HANDLE NewHandle(KernelObject* object);   // takes over one reference
KernelObject* ObjectOf(HANDLE handle);    // null for a bad handle; no reference taken
void AddReference(KernelObject* object);  // under SyncLock
void DropReference(KernelObject* object); // under SyncLock; frees at 0

// Marks a thread object as ended with its exit code and releases its waiters.
void SignalThreadEnd(KernelObject* thread, DWORD exitCode);

// The calling thread's object, made on first use for threads not started by us.
KernelObject* CurrentThreadObject();

} // namespace platform::detail
