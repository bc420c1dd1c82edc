/*
 * Tests the locking classes: scoped locks, a recursive section with two modes, mutexes that track
 * their holders, and a checking lock that reports which objects each thread holds. Exclusion is
 * shown by a second thread that can only get in after the last matching unlock. Reports and
 * warnings leave through one process-wide function pointer, which tests replace and restore around
 * the code they watch. The checking switch is process-wide as well, so a test that turns it off
 * has to turn it on again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "radedoziraze/KWException.h"
#include "radedoziraze/Locks.h"
#include "radedoziraze/SyncChecker.h"

namespace {

// The warning hook is a plain function without a context argument, so the target list has to be
// reached through a global. It is null whenever no sink is alive.
std::vector<std::string>* g_warnings = nullptr;
void RecordWarning(const char* text) { g_warnings->push_back(text); }

// Points the engine's warning sink at a list for the life of the fixture.
class WarningSink {
public:
    // The list is set before the hook is installed, and the destructor restores the hook before
    // clearing the list, so RecordWarning does not meet a null pointer on this thread. Use one
    // sink at a time, as the destructor clears the list pointer without restoring an earlier one.
    WarningSink() : m_old(gKWProcessWarning)
    {
        g_warnings = &warnings;
        gKWProcessWarning = RecordWarning;
    }
    ~WarningSink()
    {
        gKWProcessWarning = m_old;
        g_warnings = nullptr;
    }
    std::vector<std::string> warnings;

private:
    KWWarningProc m_old;
};

// True when another thread can take the object right now (it is free).
bool FreeForOthers(CSyncObject& o)
{
    bool got = false;
    // The probe needs its own thread, because a recursive lock would let the caller's thread in
    // again. Joining before got is read makes a plain bool sufficient.
    std::thread t([&] {
        // Every lock here waits without limit, so probe through the platform
        // section where there is one; otherwise lock and unlock.
        got = o.Lock(INFINITE);
        o.Unlock();
    });
    t.join();
    return got;
}

} // namespace

TEST(CriticalSectionLock, HoldsAndReleasesOnce)
{
    platform::CriticalSection cs;
    {
        CCriticalSectionLock empty;
        EXPECT_FALSE(empty.IsLocked());
    }
    EXPECT_EQ(cs.OwnerThreadId(), 0u);
    {
        CCriticalSectionLock lock(&cs);
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_TRUE(IsCriticalSectionLockedByCurrentThread(cs));
        // The depth goes from 1 to 2 here. The first Unlock takes it back to 1, the second does
        // nothing because the lock object no longer holds the section, and Leave below brings it
        // to 0.
        cs.Enter(); // the caller's own nesting survives the lock's release
        lock.Unlock();
        lock.Unlock();
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_EQ(cs.RecursionCount(), 1);
        cs.Leave();
    }
    EXPECT_FALSE(IsCriticalSectionLockedByCurrentThread(cs));
    CCriticalSection framework;
    {
        CCriticalSectionLock lock(&framework);
        EXPECT_TRUE(framework.IsHeldByCurrentThread());
    }
    EXPECT_FALSE(framework.IsHeldByCurrentThread());
}

TEST(RecCriticalSection, OwnerAndDepthInBothModes)
{
    EXPECT_EQ(CRecCriticalSection::GetProcessMode(), CRecCriticalSection::modeNative);
    // Both modes must behave alike from outside, so the same steps run for each.
    for (auto mode : {CRecCriticalSection::modeNative, CRecCriticalSection::modeEmulated}) {
        SCOPED_TRACE(mode);
        CRecCriticalSection cs(mode);
        EXPECT_FALSE(cs.IsLocked());
        EXPECT_TRUE(cs.IsLockedByAnotherThread()); // also true when nobody holds it
        EXPECT_EQ(cs.GetLockCount(), 0u);
        cs.Lock();
        cs.Lock();
        EXPECT_TRUE(cs.IsLockedByCurrentThread());
        EXPECT_EQ(cs.GetLockCount(), 2u);
        EXPECT_EQ(cs.GetLockedThreadId(), platform::CurrentThreadId());

        std::atomic<bool> entered{false};
        std::thread other([&] {
            // This holds whether or not the main thread has already let go, since a free section
            // also answers true.
            EXPECT_TRUE(cs.IsLockedByAnotherThread());
            cs.Unlock(); // not the owner: changes nothing
            cs.Lock();
            entered = true;
            // The new owner starts at depth 1; nothing of the previous owner's nesting is left.
            EXPECT_EQ(cs.GetLockCount(), 1u);
            cs.Unlock();
        });
        cs.Unlock();
        // One of two levels is released, so this thread still owns the section and the other one
        // cannot have entered.
        EXPECT_EQ(cs.GetLockCount(), 1u);
        EXPECT_FALSE(entered.load());
        cs.Unlock();
        other.join();
        EXPECT_TRUE(entered.load());
        EXPECT_FALSE(cs.IsLocked());
    }
}

TEST(RecCriticalSection, EmulatedModeExcludes)
{
    CRecCriticalSection cs(CRecCriticalSection::modeEmulated);
    // A plain int on purpose: only the section protects it, and lost updates would leave it below
    // 4 * 2000 = 8000.
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                cs.Lock();
                cs.Lock();
                ++counter;
                cs.Unlock();
                cs.Unlock();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 8000);
}

TEST(AutoMutex, NestedLocksReleaseAtTheLastUnlock)
{
    CAutoMutex m("table");
    EXPECT_STREQ(m.GetName(), "table");
    EXPECT_TRUE(m.Unlock()); // never locked: nothing changes
    for (int i = 0; i < 3; ++i) m.Lock();
    std::atomic<bool> got{false};
    // The mutex is already held three deep when this thread starts, so its Lock waits for the
    // third Unlock below.
    std::thread other([&] {
        m.Lock();
        got = true;
        m.Unlock();
    });
    m.Unlock();
    m.Unlock();
    // Still held after two of three unlocks: the other thread cannot be in.
    EXPECT_FALSE(got.load());
    m.Unlock();
    other.join();
    EXPECT_TRUE(got.load());
    EXPECT_EQ(m.GetHolderCount(), 0);
    CAutoMutex unnamed;
    EXPECT_STREQ(unnamed.GetName(), "");
}

TEST(AutoMutex, StatusReportAndDestroyedWhileHeld)
{
    WarningSink sink;
    {
        CAutoMutex m("m1");
        CString out;
        m.DumpStatus(out);
        const std::string s = out.str();
        // rfind with position 0 tests only the beginning of the text. The handle that follows
        // differs from run to run and is not compared.
        EXPECT_EQ(s.rfind("Locked Threads of mutex(HANDLE=", 0), 0u);
        EXPECT_NE(s.find(",name='m1')\n"), std::string::npos);
        // With no holder, the report ends in a fixed four-byte text and a newline where the holder
        // lines would stand.
        EXPECT_EQ(s.substr(s.size() - 5), "\xBE\xF8\xC0\xBD\n");

        m.Lock();
        m.Lock();
        out.Empty();
        m.DumpStatus(out);
        char holder[32];
        // One line per holder: the thread id in hex and its depth, 2 after two locks. The
        // comparison skips the heading by starting after the first newline.
        std::snprintf(holder, sizeof holder, "(%x,2) \n", static_cast<unsigned>(platform::CurrentThreadId()));
        EXPECT_EQ(out.str().substr(out.str().find('\n') + 1), holder);
    }
    // The mutex went out of scope at depth 2 and gave one warning, not one per level. The check is
    // fatal because the next line indexes the list.
    ASSERT_EQ(sink.warnings.size(), 1u);
    EXPECT_EQ(sink.warnings[0], "\xB0\xE6\xB0\xED. \xC0\xCC\xB0\xC9 \xBE\xC6\xC1\xF7 \xB0\xC9\xB0\xED \xC0\xD6\xB4\xC2 "
                                "\xBD\xBA\xB7\xB9\xB5\xE5\xB0\xA1 \xC1\xB8\xC0\xE7\xC7\xD1\xB4\xD9.\n");
}

TEST(OrderedAndMimicMutex, LockAndRelease)
{
    COrderedMutex ordered;
    EXPECT_FALSE(ordered.IsLockedByCurrentThread());
    ordered.Lock(5);
    EXPECT_TRUE(ordered.IsLockedByCurrentThread());
    ordered.Unlock();
    EXPECT_TRUE(FreeForOthers(ordered));
    EXPECT_EQ(ordered.GetFirstChild(), nullptr);

    CMimicAutoMutex mimic("ignored");
    mimic.Lock();
    mimic.Lock();
    mimic.Unlock();
    mimic.Unlock();
    // The probe waits without limit, so each Lock above needs its Unlock before this call.
    EXPECT_TRUE(FreeForOthers(mimic));
}

TEST(SyncCheckers, InertCheckersAndErrorText)
{
    CSyncChecker c;
    CSyncRecurseChecker r;
    EXPECT_TRUE(c.Lock());
    EXPECT_TRUE(c.Unlock());
    EXPECT_TRUE(r.Lock(0));
    EXPECT_TRUE(CSyncRecurseChecker::bEnableCheck);
    // The thread id is written in lower-case hex: 0x1F appears as 0x1f.
    EXPECT_STREQ(
        CSyncRecurseChecker::MakeErrText(0x1F),
        "\xC0\xCC\xB9\xCC \xB4\xD9\xB8\xA5 \xBD\xBA\xB7\xB9\xB5\xE5(THREAD ID=0x1f) \xBF\xA1\xBC\xAD Sync\xB8\xA6 "
        "\xB0\xC9\xBE\xFA\xC0\xBD\n");
}

TEST(CheckingSingleLock, RecordsHeldObjectsPerThreadAndReports)
{
    WarningSink sink;
    CCheckingSingleLock::SetEnableChecking(true);
    CCriticalSection section;
    char self[64];
    // The thread id and the object's address are known only at run time, so the expected lines are
    // built with the formats the report uses.
    std::snprintf(self, sizeof self, "Synched Objects for thread %x..\n",
                  static_cast<unsigned>(platform::CurrentThreadId()));
    char line[64];
    std::snprintf(line, sizeof line, "  %p(CCriticalSection)\n", static_cast<void*>(&section));
    {
        CCheckingSingleLock a(&section, true);
        EXPECT_TRUE(a.IsLocked());
        std::string want = std::string("<<SynchLock Status>>\n") + self + line;
        EXPECT_EQ(CCheckingSingleLock::GetLastStatusReport(), want);
        {
            // A second lock on the same object adds a second, identical line, and releasing it
            // removes just one of them.
            CCheckingSingleLock b(&section, true); // the same object twice
            EXPECT_EQ(CCheckingSingleLock::GetLastStatusReport(), want + line);
        }
        EXPECT_EQ(CCheckingSingleLock::GetLastStatusReport(), want);
    }
    // Once its last object is released, the thread's own heading line disappears too.
    EXPECT_EQ(CCheckingSingleLock::GetLastStatusReport(), "<<SynchLock Status>>\n");
    // The four changes are a taken, b taken, b released and a released.
    ASSERT_EQ(sink.warnings.size(), 4u); // one report per change, through the sink
    EXPECT_EQ(sink.warnings.back(), "<<SynchLock Status>>\n");

    // The holder-keeping mutex keeps its own books: nothing recorded or written.
    CAutoMutex m;
    {
        CCheckingSingleLock c(&m, true);
        EXPECT_TRUE(c.IsLocked());
    }
    EXPECT_EQ(sink.warnings.size(), 4u);
    // With checking off, nothing either.
    CCheckingSingleLock::SetEnableChecking(false);
    {
        CCheckingSingleLock d(&section, true);
    }
    EXPECT_EQ(sink.warnings.size(), 4u);
    // The switch outlives this test, and the report test further down needs checking turned on.
    CCheckingSingleLock::SetEnableChecking(true);
}

// Drops the long reports, which are sent on each lock and each release: 58 + 58 = 116 in the test
// below.
void IgnoreWarning(const char*) {}

// Each level doubles the length of the type's name: at level 8 a report line is
// well over a kilobyte, so a few dozen objects fill the report's block.
struct Leaf {};
// Never used as an object; it exists so that its two arguments appear in the type's name.
template <class A, class B>
struct Pair {
};
// Each level names the one below twice, so level 8 contains Leaf 2^8 = 256 times, which is 1024
// letters before any punctuation.
template <int N>
struct Doubling {
    using Type = Pair<typename Doubling<N - 1>::Type, typename Doubling<N - 1>::Type>;
};
// Ends the recursion; without it the levels would go on below zero.
template <>
struct Doubling<0> {
    using Type = Leaf;
};
// A working section whose type name carries that of T, so locking it puts the long name into the
// report.
template <class T>
struct NamedAfter : CCriticalSection {
};
using LongNamedSection = NamedAfter<Doubling<8>::Type>;

TEST(CheckingSingleLock, ReportIsCutAtItsBlockSize)
{
    const KWWarningProc old = gKWProcessWarning;
    gKWProcessWarning = IgnoreWarning;
    // Fewer than 64 objects held at once, the most a thread sanitizer follows.
    std::vector<LongNamedSection> sections(58);
    // Holding the locks by pointer keeps each at one address while the vector grows. The sections
    // are declared first and so outlive the locks on them.
    std::vector<std::unique_ptr<CCheckingSingleLock>> locks;
    for (auto& s : sections) locks.push_back(std::make_unique<CCheckingSingleLock>(&s, true));
    // The names alone need at least 58 * 1024 = 59392 characters. The text stops one short of the
    // block size.
    EXPECT_EQ(CCheckingSingleLock::GetLastStatusReport().size(), CCheckingSingleLock::kReportBytes - 1);
    // The cut affects only the text: all 58 records are still found and removed, leaving the bare
    // heading.
    locks.clear();
    EXPECT_EQ(CCheckingSingleLock::GetLastStatusReport(), "<<SynchLock Status>>\n");
    // Restored only after the locks are gone, because releasing them sends reports as well.
    gKWProcessWarning = old;
}
