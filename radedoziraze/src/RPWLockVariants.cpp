#include "radedoziraze/RPWLockVariants.h"

bool CWriteLockOnlyRPWMutex::Lock(LOCKTYPE type)
{
    m_lock.Enter(); // waits without limit whatever the time-out
    if (m_lock.RecursionCount() == 1) OnFirstLocked(type);
    return true;
}

bool CWriteLockOnlyRPWMutex::Unlock(LOCKTYPE type)
{
    // An unlock by a thread that does not hold the lock changes nothing.
    if (!m_lock.IsHeldByCurrentThread()) return true;
    if (m_lock.RecursionCount() == 1) OnLastUnlocked(type);
    m_lock.Leave();
    return true;
}
