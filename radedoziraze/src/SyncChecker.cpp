/*
 * Keeps, for each thread, the list of sync objects it has locked or is waiting for, and turns
 * those lists into a text report. CCheckingSingleLock adds an entry before it waits for its object
 * and removes it before it lets go, and both changes build a new report and pass it to
 * gKWProcessWarning. The records and the last report share one process-wide state behind a single
 * mutex, while the on/off switch is a separate atomic.
 */
#include "radedoziraze/SyncChecker.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>

#include "radedoziraze/KWException.h"
#include "radedoziraze/Locks.h"

namespace {

std::atomic<bool> g_checking{true};

struct CheckerState {
    std::mutex mutex;
    // The last object in a list may be one its thread is still waiting for, since the entry goes
    // in before the wait.
    std::map<DWORD, std::list<CSyncObject*>> held; // thread id -> objects in locking order
    std::string lastReport;
};

CheckerState& State()
{
    static CheckerState* state = new CheckerState; // lives to the end; locks may run in static destructors
    return *state;
}

// Caller holds the checker mutex (the cache lives beside the records).
std::string ClassNameOf(const CSyncObject* object)
{
    static std::map<std::type_index, std::string> cache;
    auto found = cache.find(std::type_index(typeid(*object)));
    if (found != cache.end()) return found->second;
    const char* mangled = typeid(*object).name();
    int status = 0;
    // The demangler returns a malloc'd buffer, so it is released with std::free; when it fails,
    // the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string text = status == 0 && name ? std::string(name.get()) : std::string(mangled);
    cache.emplace(std::type_index(typeid(*object)), text);
    return text;
}

bool IsRecorded(const CSyncObject* object)
{
    // The holder-keeping mutex and the recursion checker keep their own books.
    const std::type_info& t = typeid(*object);
    // These are exact type matches: a class derived from either one is still recorded.
    return t != typeid(CSyncRecurseChecker) && t != typeid(CAutoMutex);
}

// Caller holds the checker mutex.
std::string BuildReport(const CheckerState& s)
{
    std::string text = "<<SynchLock Status>>\n";
    char line[128];
    for (const auto& [thread, objects] : s.held) {
        std::snprintf(line, sizeof line, "Synched Objects for thread %x..\n", static_cast<unsigned>(thread));
        text += line;
        for (const CSyncObject* o : objects) {
            std::snprintf(line, sizeof line, "  %p(", static_cast<const void*>(o));
            text += line;
            text += ClassNameOf(o);
            text += ")\n";
            if (text.size() >= CCheckingSingleLock::kReportBytes) break;
        }
        if (text.size() >= CCheckingSingleLock::kReportBytes) break;
    }
    // The loops stop only after the limit is passed, so the text is cut here to kReportBytes - 1
    // characters.
    if (text.size() > CCheckingSingleLock::kReportBytes - 1) text.resize(CCheckingSingleLock::kReportBytes - 1);
    return text;
}

// Caller holds the checker mutex, which is not recursive: the warning handler must not take a
// recorded lock or ask for a status report.
void WriteReport(CheckerState& s)
{
    s.lastReport = BuildReport(s);
    gKWProcessWarning(s.lastReport.c_str());
}

} // namespace

bool CSyncRecurseChecker::bEnableCheck = true;

CString CSyncRecurseChecker::MakeErrText(DWORD threadId)
{
    CString text;
    text.Format("\xC0\xCC\xB9\xCC \xB4\xD9\xB8\xA5 \xBD\xBA\xB7\xB9\xB5\xE5(THREAD ID=0x%x) \xBF\xA1\xBC\xAD "
                "Sync\xB8\xA6 \xB0\xC9\xBE\xFA\xC0\xBD\n",
                static_cast<unsigned>(threadId));
    return text;
}

CCheckingSingleLock::CCheckingSingleLock(CSyncObject* object, bool lockNow) : m_lock(object), m_object(object)
{
    if (lockNow) Lock();
}

bool CCheckingSingleLock::GetEnableChecking() { return g_checking.load(); }

// Affects later locks only; an entry already made is still removed by its Unlock.
void CCheckingSingleLock::SetEnableChecking(bool on) { g_checking.store(on); }

std::string CCheckingSingleLock::GetLastStatusReport()
{
    CheckerState& s = State();
    std::lock_guard lock(s.mutex);
    return s.lastReport;
}

// Builds a fresh report without storing it or passing it to the warning handler.
std::string CCheckingSingleLock::MakeStatusReport()
{
    CheckerState& s = State();
    std::lock_guard lock(s.mutex);
    return BuildReport(s);
}

bool CCheckingSingleLock::Lock(DWORD /*timeout*/)
{
    // A second Lock on a held lock returns true without another entry, so m_recorded stands for
    // one entry at most.
    if (!m_object || m_lock.IsLocked()) return m_lock.IsLocked();
    if (g_checking.load() && IsRecorded(m_object)) {
        // The checker's mutex is released before the object is waited for, so the
        // checker never blocks while holding it.
        CheckerState& s = State();
        std::lock_guard lock(s.mutex);
        s.held[platform::CurrentThreadId()].push_back(m_object);
        m_recorded = true;
        WriteReport(s);
    }
    return m_lock.Lock(INFINITE);
}

bool CCheckingSingleLock::Unlock()
{
    if (!m_lock.IsLocked()) return true;
    if (m_recorded) {
        m_recorded = false;
        CheckerState& s = State();
        std::lock_guard lock(s.mutex);
        auto it = s.held.find(platform::CurrentThreadId());
        if (it != s.held.end()) {
            // Removes one entry only: if this thread has recorded the object through two locks,
            // the other entry stays.
            auto pos = std::find(it->second.begin(), it->second.end(), m_object);
            if (pos != it->second.end()) {
                it->second.erase(pos);
                // A thread with no entries left is dropped, so reports don't list it.
                if (it->second.empty()) s.held.erase(it);
            }
        }
        WriteReport(s);
    }
    return m_lock.Unlock();
}
