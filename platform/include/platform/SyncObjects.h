// Framework-style sync objects over the sync layer: CCriticalSection, CEvent,
// CSemaphore and the scope lock CSingleLock. Lock(timeout) returns true when the
// object was taken within the time (INFINITE waits without limit).
#pragma once

#include "platform/Sync.h"

class CSyncObject {
public:
    virtual ~CSyncObject() = default;
    virtual bool Lock(DWORD timeout = INFINITE) = 0;
    virtual bool Unlock() = 0;
};

// Lock by the thread that already holds it nests, so the lock is free again only after as many
// Unlock calls as successful Lock calls.
class CCriticalSection : public CSyncObject {
public:
    bool Lock(DWORD timeout = INFINITE) override { return m_cs.TryEnterFor(timeout); }
    bool Unlock() override { return m_cs.Leave(); }
    DWORD OwnerThreadId() const { return m_cs.OwnerThreadId(); }
    LONG RecursionCount() const { return m_cs.RecursionCount(); }
    bool IsHeldByCurrentThread() const { return m_cs.IsHeldByCurrentThread(); }
    platform::CriticalSection& Native() { return m_cs; }

    void lock() { m_cs.Enter(); }
    bool try_lock() { return m_cs.TryEnter(); }
    void unlock() { m_cs.Leave(); }

private:
    platform::CriticalSection m_cs;
};

class CEvent : public CSyncObject {
public:
    // The order of the arguments turns round here: this class takes the initial state first,
    // platform::Event takes manualReset first. CEvent(true) is therefore an auto-reset event that
    // starts signalled.
    explicit CEvent(bool initiallyOwn = false, bool manualReset = false) : m_event(manualReset, initiallyOwn) {}
    bool SetEvent() { return m_event.Set(); }
    bool ResetEvent() { return m_event.Reset(); }
    bool PulseEvent() { return m_event.Pulse(); }
    // With an auto-reset event a successful Lock uses up the signal, so the next Lock waits for
    // another SetEvent.
    bool Lock(DWORD timeout = INFINITE) override { return m_event.Wait(timeout); }
    // A wait leaves nothing to give back, so a CSingleLock on an event ends without changing its
    // state.
    bool Unlock() override { return true; }
    HANDLE Handle() const { return m_event.Handle(); }
    operator HANDLE() const { return m_event.Handle(); }

private:
    platform::Event m_event;
};

class CSemaphore : public CSyncObject {
public:
    // The defaults give one free place of one. Unlike CCriticalSection there is no owner: a second
    // Lock on the same thread waits too, and another thread may Unlock.
    explicit CSemaphore(LONG initialCount = 1, LONG maximumCount = 1) : m_sem(initialCount, maximumCount) {}
    bool Lock(DWORD timeout = INFINITE) override { return m_sem.Wait(timeout); }
    bool Unlock() override { return m_sem.Release(1, nullptr); }
    bool Unlock(LONG count, LONG* previous) { return m_sem.Release(count, previous); }
    HANDLE Handle() const { return m_sem.Handle(); }
    operator HANDLE() const { return m_sem.Handle(); }

private:
    platform::Semaphore m_sem;
};

// Takes the object for a scope; the destructor releases it when held.
class CSingleLock {
public:
    // Only the pointer is kept, so the object must outlive this lock. With initialLock the
    // constructor waits without limit.
    explicit CSingleLock(CSyncObject* object, bool initialLock = false) : m_object(object)
    {
        if (initialLock) Lock();
    }
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    bool Lock(DWORD timeout = INFINITE)
    {
        // A null object gives false. A lock already held gives true without taking the object
        // again, so one Unlock is always enough.
        if (!m_object || m_locked) return m_locked;
        m_locked = m_object->Lock(timeout);
        return m_locked;
    }
    bool Unlock()
    {
        if (m_object && m_locked) {
            // Cleared before the release, so the destructor does not release a second time after
            // an explicit Unlock.
            m_locked = false;
            return m_object->Unlock();
        }
        return true;
    }
    bool IsLocked() const { return m_locked; }

private:
    CSyncObject* m_object = nullptr;
    bool m_locked = false;
};
