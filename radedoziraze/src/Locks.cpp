/*
 * Provides a scoped section holder and two recursive locks that know their owner.
 * CRecCriticalSection either trusts the platform section's own owner and recursion data or keeps
 * them itself under a second section, a choice probed once per process. CAutoMutex keeps a map
 * from thread to depth and enters the real lock only for a thread's first Lock. In both, the
 * bookkeeping lock is released before waiting for the main one, since the holder needs it to
 * unlock.
 */
#include "radedoziraze/Locks.h"

#include <atomic>

#include "radedoziraze/KWException.h"

namespace {

constexpr char kNoHolder[] = "\xBE\xF8\xC0\xBD"; // "none"
constexpr char kStillHeld[] = "\xB0\xE6\xB0\xED. \xC0\xCC\xB0\xC9 \xBE\xC6\xC1\xF7 \xB0\xC9\xB0\xED \xC0\xD6\xB4\xC2 "
                              "\xBD\xBA\xB7\xB9\xB5\xE5\xB0\xA1 \xC1\xB8\xC0\xE7\xC7\xD1\xB4\xD9.\n";

std::atomic<int> g_recMode{CRecCriticalSection::modeUndecided};

} // namespace

bool IsCriticalSectionLockedByCurrentThread(const platform::CriticalSection& section)
{
    return section.OwnerThreadId() == platform::CurrentThreadId();
}

// ---- CCriticalSectionLock ---------------------------------------------------

void CCriticalSectionLock::Lock(platform::CriticalSection* section)
{
    m_held = section;
    if (section) section->Enter();
}

void CCriticalSectionLock::Unlock()
{
    if (m_held) {
        m_held->Leave();
        m_held = nullptr;
    }
}

// ---- CRecCriticalSection ----------------------------------------------------

CRecCriticalSection::Mode CRecCriticalSection::ProbeMode()
{
    platform::CriticalSection probe;
    probe.Enter();
    const bool native = probe.RecursionCount() == 1 && probe.OwnerThreadId() == platform::CurrentThreadId();
    probe.Leave();
    return native ? modeNative : modeEmulated;
}

CRecCriticalSection::Mode CRecCriticalSection::GetProcessMode()
{
    int mode = g_recMode.load();
    if (mode == modeUndecided) {
        int expected = modeUndecided;
        // Threads may probe at the same time, but only the first result is stored. Reading it back
        // gives them all the same mode.
        g_recMode.compare_exchange_strong(expected, ProbeMode());
        mode = g_recMode.load();
    }
    return static_cast<Mode>(mode);
}

CRecCriticalSection::CRecCriticalSection() : m_mode(GetProcessMode()) {}

CRecCriticalSection::CRecCriticalSection(Mode forced) : m_mode(forced == modeUndecided ? GetProcessMode() : forced) {}

// The timeout is ignored: the call waits until the lock is free and returns true.
bool CRecCriticalSection::Lock(DWORD /*timeout*/)
{
    if (m_mode == modeNative) {
        m_main.Enter();
        return true;
    }
    const DWORD self = platform::CurrentThreadId();
    m_guard.Enter();
    // The owner skips the wait and only raises the count. No other thread can set m_owner to this
    // thread's id, so the answer stays valid after the guard is released.
    if (m_owner != self) {
        // Wait on the main section with the guard released, so that bookkeeping of
        // other threads goes on meanwhile.
        m_guard.Leave();
        m_main.Enter();
        m_guard.Enter();
        m_owner = self;
    }
    ++m_count;
    m_guard.Leave();
    return true;
}

bool CRecCriticalSection::Unlock()
{
    if (m_mode == modeNative) {
        m_main.Leave();
        return true;
    }
    const DWORD self = platform::CurrentThreadId();
    m_guard.Enter();
    // Two Locks bring the count to 2; the first Unlock leaves 1, and the second reaches 0 and
    // frees the main section. For a thread that isn't the owner the count is not touched, yet the
    // result is still true.
    if (m_owner == self && --m_count == 0) {
        m_owner = 0;
        m_main.Leave();
    }
    m_guard.Leave();
    return true;
}

bool CRecCriticalSection::IsLockedByCurrentThread() const
{
    if (m_mode == modeNative)
        return m_main.RecursionCount() != 0 && m_main.OwnerThreadId() == platform::CurrentThreadId();
    // The cast is needed because entering the guard changes it while this method is const.
    auto& guard = const_cast<platform::CriticalSection&>(m_guard);
    std::lock_guard lock(guard);
    return m_owner != 0 && m_owner == platform::CurrentThreadId();
}

DWORD CRecCriticalSection::GetLockedThreadId() const
{
    if (m_mode == modeNative) return m_main.OwnerThreadId();
    auto& guard = const_cast<platform::CriticalSection&>(m_guard);
    std::lock_guard lock(guard);
    return m_owner;
}

DWORD CRecCriticalSection::GetLockCount() const
{
    if (m_mode == modeNative) return m_main.OwnerThreadId() != 0 ? static_cast<DWORD>(m_main.RecursionCount()) : 0;
    auto& guard = const_cast<platform::CriticalSection&>(m_guard);
    std::lock_guard lock(guard);
    return m_count;
}

// The answer is a snapshot: unless the caller holds the lock itself, another thread may change it
// before it is used.
bool CRecCriticalSection::IsLocked() const
{
    if (m_mode == modeNative) return m_main.OwnerThreadId() != 0;
    return GetLockedThreadId() != 0;
}

// ---- CAutoMutex -------------------------------------------------------------

bool CAutoMutex::bReportStatus = false;

CAutoMutex::CAutoMutex(const char* name) : m_name(name ? name : "") {}

CAutoMutex::~CAutoMutex()
{
    std::lock_guard lock(m_mapLock);
    if (m_holders.empty()) return;
    gKWProcessWarning(kStillHeld);
    // The destroying thread's own hold is given up, so the lock is not destroyed
    // while taken by it. A hold of another thread is that thread's fault.
    if (m_holders.count(platform::CurrentThreadId()) != 0) m_real.Leave();
}

bool CAutoMutex::Lock(DWORD /*timeout*/)
{
    const DWORD self = platform::CurrentThreadId();
    {
        std::lock_guard lock(m_mapLock);
        auto it = m_holders.find(self);
        if (it != m_holders.end()) {
            ++it->second;
            return true;
        }
        // Entered before the wait, so the map also lists threads still waiting for m_real, each
        // with depth 1. GetHolderCount and DumpStatus include them.
        m_holders.emplace(self, 1);
    }
    m_real.Enter();
    return true;
}

// Lowers the caller's depth and leaves m_real when the last level goes. A thread without an entry
// changes nothing and still gets true.
bool CAutoMutex::Unlock()
{
    const DWORD self = platform::CurrentThreadId();
    std::lock_guard lock(m_mapLock);
    auto it = m_holders.find(self);
    if (it == m_holders.end()) return true;
    if (it->second <= 1) {
        m_holders.erase(it);
        m_real.Leave();
    } else {
        --it->second;
    }
    return true;
}

int CAutoMutex::GetHolderCount()
{
    std::lock_guard lock(m_mapLock);
    return static_cast<int>(m_holders.size());
}

// Appends to out without clearing it. Each entry shows the thread id in hexadecimal and the depth
// in decimal, so thread 0x1A4 with two Locks appears as "(1a4,2) ".
void CAutoMutex::DumpStatus(CString& out)
{
    std::lock_guard lock(m_mapLock);
    out.AppendFormat("Locked Threads of mutex(HANDLE=%x,name='%s')\n",
                     static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&m_real)), m_name);
    if (m_holders.empty()) out += kNoHolder;
    for (const auto& [thread, depth] : m_holders) out.AppendFormat("(%x,%d) ", static_cast<unsigned>(thread), depth);
    out += "\n";
}
