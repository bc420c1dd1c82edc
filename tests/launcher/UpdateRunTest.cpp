// The update procedure, its downloads and the dialog's choice of result, against
// the update server script on loopback.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "LauncherTestSupport.h"
#include "RecordingNotices.h"
#include "TempInstall.h"
#include "launcher/FileOps.h"
#include "launcher/TimeOps.h"
#include "platform/Download.h"

namespace {

// Runs the complete update procedure inside the test process against a scripted server on
// loopback, then checks the result code, the files left in the installation, the rows shown and
// the notices raised. A typical test writes the old files through install, describes the offered
// ones through server, completes the server's folder with Finish, starts an UpdateServerProcess on
// that folder and hands it to Run. Run builds a new dialog for each call, while installation, view
// and notices last for the whole test, so a test with several runs clears or deletes what it
// checks again. Two tests drive the downloader directly instead, with a size limit or a pace.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The write time a test gives an installed file that has to count as unchanged. The first test
// also compares an unpacked file's time with it, so it must agree with the time the server's lists
// carry.
SYSTEMTIME Listed()
{
    SYSTEMTIME t;
    t.wYear = 2026;
    t.wMonth = 1;
    // Days count from Sunday as 0, so 5 is Friday, the weekday of 2 January 2026.
    t.wDayOfWeek = 5;
    t.wDay = 2;
    t.wHour = 12;
    return t;
}

class UpdateRunTest : public ::testing::Test {
public:
    // The server's folder is a sibling of the installation, not a part of it, so the tests that
    // walk the installation never meet the served files.
    UpdateRunTest() : server(install.Root().string() + "-server")
    {
        // The explicit length keeps the three zero bytes, which a plain C string would lose. One
        // test deletes this file to make a run end with an exception.
        install.Write("ver.pat", std::string("\x07\x00\x00\x00", 4));
    }
    // The base address outlives the fixture, so it is cleared here and the next test does not
    // inherit the address of a server that has ended.
    ~UpdateRunTest() override
    {
        // With an error code a failed removal is ignored; an exception leaving a destructor would
        // end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(server.Dir(), ec);
        SetUpdateBaseAddress("");
        // The run's temporary folder goes as at the launcher's end.
        RemoveDownloadTempFolder();
    }

    // Performs one update from start to end. setup receives the finished dialog just before
    // RunUpdate, which is the moment to install observers, a pace or an in-use test. Whatever it
    // captures by reference need only live until Run returns, because the dialog ends with it.
    UpdateResultPtr Run(const UpdateServerProcess& process, const std::function<void(CAutoUpdateDlg&)>& setup = {},
                        const std::string& scheme = "http")
    {
        SetUpdateBaseAddress(process.Url(scheme.c_str()));
        UpdateSettings settings;
        settings.root = install.Root();
        settings.caFile = caFile;
        // An empty key means the public key that fits the server's signatures, so a test sets key
        // only when it wants the check to fail.
        settings.updateKeyHex = key.empty() ? server.signer.PublicKeyHex() : key;
        CAutoUpdateDlg dlg(view, settings);
        if (setup) setup(dlg);
        auto r = dlg.RunUpdate();
        // Copied while the dialog still exists, since the tests look at the count after Run has
        // returned.
        queued = dlg.FilesQueued();
        return r;
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(install.Root() / relative); }
    // Searches the rows ever shown, not just those still on display, so a row its thread has
    // already removed is found too.
    bool RowSeen(const std::string& part) const
    {
        return std::any_of(view.allRows.begin(), view.allRows.end(),
                           [&](const std::string& r) { return r.find(part) != std::string::npos; });
    }

    // Must stay declared before server: members are built in the order of declaration, and the
    // constructor forms the server's folder from install.Root().
    TempInstall install;
    RecordingNotices notices;
    ServerBuilder server;
    FakeUpdateView view;
    std::string key, caFile;
    // Stays -1 until a run has finished, so a 0 can only come from a dialog that queued nothing.
    int queued = -1;
};

// Four files are offered and three differ: one has changed, one is new in a folder that does not
// exist yet, and one comes from the second list. The fourth matches its entry, hence the expected
// queue of 3.
TEST_F(UpdateRunTest, FetchesWhatDiffersInstallsItWithTheListedTimeAndCleansUp)
{
    install.Write("Data/Notice.txt", "old notice\n");
    install.Write("Same.txt", "same");
    // Set after the write, because writing stamps the file with the current time and it would then
    // differ from its entry.
    ASSERT_TRUE(SetFileLastWriteTime(install.Root() / "Same.txt", Listed()));
    server.Offer("Data\\Notice.txt", "the new notice\n");
    // The content is 70003 bytes. A cabinet block unpacks to at most 32768, so at least three
    // blocks have to be joined, and the closing text shows that the last one arrived.
    server.Offer("Data\\New\\Extra.bin", std::string(70000, 'x') + "end", false, sampledata::CabCompression::Mszip);
    server.Offer("Same.txt", "SAME"); // same length and time: stays as installed
    server.Offer("Data\\Ad.txt", "from the second list", true);
    server.Finish();
    UpdateServerProcess process(server.Dir());
    ASSERT_NE(process.Port(), 0);

    const auto r = Run(process);
    EXPECT_EQ(r->code, kUpdateSuccess) << r->GetText();
    EXPECT_FALSE(r->restart);
    EXPECT_EQ(queued, 3);
    EXPECT_EQ(install.Read("Data/Notice.txt"), "the new notice\n");
    EXPECT_EQ(install.Read("Data/New/Extra.bin"), std::string(70000, 'x') + "end");
    EXPECT_EQ(install.Read("Data/Ad.txt"), "from the second list");
    EXPECT_EQ(install.Read("Same.txt"), "same");
    // This file had no earlier copy, so the listed time can only have been set by the update.
    const auto t = FileLastWriteTime(install.Root() / "Data/New/Extra.bin");
    ASSERT_TRUE(t);
    EXPECT_EQ(RoundedSecondsBetween(*t, Listed()), 0);
    EXPECT_FALSE(Exists("list.pat"));
    EXPECT_FALSE(Exists("_ad.pat"));
    // The list of staged files appears only when a target was in use, which none was here.
    EXPECT_FALSE(Exists("silent.tmp"));
    EXPECT_TRUE(notices.notices.empty());
    // No leftovers of the writes beside the targets.
    for (const auto& e : std::filesystem::recursive_directory_iterator(install.Root()))
        EXPECT_EQ(e.path().filename().string().find(".rhm-unpack"), std::string::npos) << e.path();
    // What the dialog showed.
    ASSERT_FALSE(view.statusLines.empty());
    EXPECT_EQ(view.statusLines.back(), "Auto Update in progress..");
    ASSERT_FALSE(view.remainingLines.empty());
    EXPECT_EQ(view.remainingLines.front(), "Estimating remaining time..");
    EXPECT_FALSE(view.progress.front().shown);
    // These rows are gone from the display by now; the view's full record still has them.
    EXPECT_TRUE(RowSeen("About to download Data\\Notice.txt.."));
    EXPECT_TRUE(RowSeen("Unpacking Data\\New\\Extra.bin.."));
    EXPECT_TRUE(RowSeen(" bytes/"));
    EXPECT_TRUE(view.lastRows.empty()); // every thread removed its row
}

// The only offered file agrees with its entry in length and time, so it is not queued, and an
// empty queue still counts as success.
TEST_F(UpdateRunTest, NothingToFetchStartsNoWorkerAndLeavesNoLists)
{
    install.Write("Data/Notice.txt", "same bytes");
    ASSERT_TRUE(SetFileLastWriteTime(install.Root() / "Data/Notice.txt", Listed()));
    server.Offer("Data\\Notice.txt", "same bytes");
    server.Finish();
    UpdateServerProcess process(server.Dir());
    const auto r = Run(process);
    EXPECT_EQ(r->code, kUpdateSuccess) << r->GetText();
    EXPECT_EQ(queued, 0);
    EXPECT_FALSE(RowSeen("Data\\Notice.txt"));
    EXPECT_FALSE(Exists("list.pat"));
    EXPECT_FALSE(Exists("_ad.pat"));
}

// What a killed run left is removed by the next one: half-written unpack files of
// ended processes in the installation, and temporary folders no run holds; a live
// run's folder and this process's own unpack file stay.
TEST_F(UpdateRunTest, LeftoversOfKilledRunsAreRemoved)
{
    // The fork serves only to obtain a process number that was real and is free again. The child
    // leaves by _exit, so it runs none of the parent's exit handlers or the fixture's destructor.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child); // its number now names no process
    // The number after the prefix is the writing process. With a child numbered 4321 the name is
    // .rhm-unpack-4321-1, and the cleanup may take it because 4321 has ended.
    const std::string dead = ".rhm-unpack-" + std::to_string(child) + "-1";
    const std::string mine = ".rhm-unpack-" + std::to_string(::getpid()) + "-1";
    install.Write("Data/" + dead, "half");
    install.Write(dead, "half");
    install.Write("Data/" + mine, "in use");

    const std::filesystem::path temp = install.Root().string() + "-tmp";
    // The inner folder x makes each of them non-empty, so removing one has to work through its
    // contents.
    for (const char* name : {"rhm-update-killed", "rhm-update-in_use", "rhm-update-nolock"})
        std::filesystem::create_directories(temp / name / "x");
    // Opening and closing at once leaves a lock file that nobody holds, which is how a killed
    // run's folder looks. The third folder gets no lock file at all.
    for (const char* name : {"rhm-update-killed", "rhm-update-in_use"})
        ::close(::open((temp / name / kTempLockName).c_str(), O_RDWR | O_CREAT, 0600));
    // An flock belongs to the open file, not to the process, so this one also shuts out the run
    // below although both are in the same process. The descriptor has to stay open until that run
    // is over.
    const int held = ::open((temp / "rhm-update-in_use" / kTempLockName).c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0); // a run in progress
    const char* savedTmp = std::getenv("TMPDIR");
    // Copied because a later setenv may change or release the text that getenv pointed to.
    const std::string saved = savedTmp ? savedTmp : "";
    ::setenv("TMPDIR", temp.c_str(), 1);

    install.Write("Data/Notice.txt", "same bytes");
    ASSERT_TRUE(SetFileLastWriteTime(install.Root() / "Data/Notice.txt", Listed()));
    server.Offer("Data\\Notice.txt", "same bytes");
    server.Finish();
    UpdateServerProcess process(server.Dir());
    const auto r = Run(process);
    // The run's own temporary folder lies in the folder this test removes: it goes
    // first, as at the launcher's end, so the next run in this process makes its own.
    RemoveDownloadTempFolder();
    // savedTmp is used only to tell an unset variable from a set one; the text itself comes from
    // the copy.
    savedTmp ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
    ::close(held);
    EXPECT_EQ(r->code, kUpdateSuccess) << r->GetText();
    EXPECT_FALSE(Exists("Data/" + dead));
    EXPECT_FALSE(Exists(dead));
    EXPECT_TRUE(Exists("Data/" + mine));
    EXPECT_FALSE(std::filesystem::exists(temp / "rhm-update-killed"));
    EXPECT_TRUE(std::filesystem::exists(temp / "rhm-update-in_use"));
    // A folder without a lock file may belong to a run that has just made it and not locked it
    // yet, so a fresh one is left alone.
    EXPECT_TRUE(std::filesystem::exists(temp / "rhm-update-nolock")) << "too new to be sure";
    std::error_code ec;
    std::filesystem::remove_all(temp, ec);
}

// A run killed while it read its lists leaves them; the next run removes them at its
// start, also when it ends before it fetches lists of its own (here: no manifest).
TEST_F(UpdateRunTest, ListsAKilledRunLeftGoAtTheNextStart)
{
    install.Write("list.pat", "the list of a killed run");
    install.Write("_ad.pat", "the second list of a killed run");
    UpdateServerProcess process(server.Dir());
    const auto r = Run(process);
    EXPECT_NE(r->code, kUpdateSuccess);
    EXPECT_FALSE(Exists("list.pat"));
    EXPECT_FALSE(Exists("_ad.pat"));
}

// The workers' new files wait beside the old ones and go in together. A run killed
// with them all written and synced, half way through their renames, or with every one
// renamed leaves each name holding its whole old file or its whole new one; the next
// start removes what the killed run wrote, and its run finishes the update.
TEST_F(UpdateRunTest, AKilledRunLeavesEachFileWholeOldOrWholeNew)
{
    constexpr int kFiles = 12;
    const auto name = [](int i) { return "Data/F" + std::to_string(i) + ".txt"; };
    const auto oldText = [](int i) { return "old " + std::to_string(i); };
    // Each new text has its own length, from 14 bytes for file 0 to 3315 for file 11, and none
    // equals an old text. A cut or mixed file therefore matches neither.
    const auto newText = [](int i) { return "the new file " + std::to_string(i) + std::string(300 * i, 'n'); };
    for (int i = 0; i < kFiles; ++i) server.Offer("Data\\F" + std::to_string(i) + ".txt", newText(i));
    server.Finish();
    UpdateServerProcess process(server.Dir());
    // Counts unpack files anywhere under the root. Searching backwards from position 0 can match
    // only at the start, so this is a test for the prefix.
    const auto leftovers = [this] {
        int n = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(install.Root()))
            n += e.path().filename().string().rfind(".rhm-unpack-", 0) == 0;
        return n;
    };
    using Step = platform::ReplaceBatch::Step;
    struct Kill {
        const char* when;
        Step step;
        // The number of renames done when the kill strikes, and so also the number of files
        // expected to hold their new text.
        std::size_t renamed;
    };
    const Kill kills[] = {
        {"every new file synced, none renamed", Step::synced, 0},
        {"half of them renamed", Step::renamed, kFiles / 2},
        {"all renamed, the renames not yet synced", Step::renamed, kFiles},
    };
    for (const Kill& k : kills) {
        SCOPED_TRACE(k.when);
        // Puts the old texts back before each kill. They differ in length from the listed files,
        // so all twelve are fetched again even where the round before had renamed them.
        for (int i = 0; i < kFiles; ++i) install.Write(name(i), oldText(i));
        // The update runs in a child because SIGKILL ends a whole process. The child's view,
        // notices and queue count are lost with it, so the parent can judge only by what is on
        // disk.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Run(process, [&k](CAutoUpdateDlg& dlg) {
                dlg.SetReplaceObserver([&k](Step step, std::size_t renamed) {
                    // SIGKILL cannot be caught, so no destructor or cleanup runs and the disk
                    // keeps just what the commit had done. Step and count must both match: the
                    // second case strikes when the renamed step reports 6.
                    if (step == k.step && renamed == k.renamed) ::kill(::getpid(), SIGKILL);
                });
            });
            ::_exit(3); // the commit never came to its step
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit status " << status;
        int fresh = 0;
        for (int i = 0; i < kFiles; ++i) {
            const std::string text = install.Read(name(i));
            EXPECT_TRUE(text == oldText(i) || text == newText(i)) << name(i) << " holds " << text.size() << " bytes";
            fresh += text == newText(i);
        }
        EXPECT_EQ(fresh, static_cast<int>(k.renamed));
        // Each rename uses up one unpack file. After 6 of 12 renames, 6 names hold new text and 12
        // - 6 = 6 unpack files remain.
        EXPECT_EQ(leftovers(), kFiles - static_cast<int>(k.renamed));
        // The child was reaped by waitpid above, so its number names no process any more. Before
        // that, as a zombie, it would still have counted as existing.
        RemoveLeftoversOfEndedRuns(install.Root());
        EXPECT_EQ(leftovers(), 0);
    }
    // This run follows the third kill, so it starts with all twelve names already holding their
    // new text.
    const auto r = Run(process);
    EXPECT_EQ(r->code, kUpdateSuccess) << r->GetText();
    for (int i = 0; i < kFiles; ++i) EXPECT_EQ(install.Read(name(i)), newText(i));
}

// A body longer than the limit stops while it arrives, whether the server states
// its length or not: never more than the limit reaches the disk.
TEST_F(UpdateRunTest, DownloadsStopAtTheirLimit)
{
    // 4 << 20 is 4194304 bytes, far above the limit of 1000, which leaves a wide gap between a
    // transfer that stops early and one that runs to its end.
    const std::string body(4u << 20, 'z');
    server.WriteServerFile("big.bin", std::vector<uint8_t>(body.begin(), body.end()));
    const struct {
        const char* what;
        std::vector<std::string> serverWords;
        // The limit itself is still allowed: in the third case 4194304 bytes meet a limit of
        // 4194304 and the download succeeds.
        uint64_t limit;
        bool tooLarge;
    } cases[] = {
        {"stated length over the limit", {}, 1000, true},
        {"no stated length", {"--no-length"}, 1000, true},
        {"exactly the limit", {"--no-length"}, body.size(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateServerProcess process(server.Dir(), c.serverWords);
        ASSERT_NE(process.Port(), 0);
        const std::filesystem::path local = install.Root().string() + "-download";
        platform::HttpDownloader http(platform::kStandardDownloadPace);
        // The highest count reported. It tells a transfer stopped on the way from one that was
        // received whole and refused afterwards.
        uint64_t most = 0;
        const auto outcome = http.Fetch(
            process.Url() + "/big.bin", local,
            [&](uint64_t done, uint64_t, int) {
                most = std::max(most, done);
                // The callback never asks for a stop, so when the transfer ends early the limit
                // has ended it.
                return true;
            },
            c.limit);
        EXPECT_EQ(outcome.tooLarge, c.tooLarge);
        EXPECT_EQ(outcome.status == platform::DownloadStatus::Ok, !c.tooLarge);
        // file_size throws when there is no file, so this also expects a refused transfer to leave
        // its partial file in place.
        EXPECT_LE(std::filesystem::file_size(local), c.limit);
        if (c.tooLarge) {
            // Measured against the whole body, not the limit, since a report may count a received
            // piece that reaches past 1000 bytes.
            EXPECT_LT(most, body.size()) << "the transfer went on to the end";
        }
        std::filesystem::remove(local);
    }
}

// A server that sends next to nothing cannot hold a transfer: one slower than the pace
// over its window, one that stops after a start and keeps the connection open, and one
// that stays above the pace's rate over a window too long to notice but runs past the
// time its size allows, are each cut; a transfer within the pace is not.
TEST_F(UpdateRunTest, DownloadsSlowerThanThePaceAreCut)
{
    const std::string body(2000, 'p');
    server.WriteServerFile("slow.bin", std::vector<uint8_t>(body.begin(), body.end()));
    const struct {
        const char* what;
        // For a trickle the last two words are the bytes in each step and the seconds between
        // steps. One byte each 0.25 seconds would need 500 seconds for the 2000 bytes, while 500
        // bytes each 0.2 seconds need only four steps.
        std::vector<std::string> serverWords;
        platform::DownloadPace pace;
        bool cut;
    } cases[] = {
        {"four bytes a second", {"--trickle", "slow.bin", "1", "0.25"}, {100, 1, 60000}, true},
        {"a start, then silence", {"--stall", "slow.bin", "100"}, {1000, 1, 60000}, true},
        {"past its deadline", {"--trickle", "slow.bin", "1", "0.25"}, {1000, 30, 500}, true},
        {"within the pace", {"--trickle", "slow.bin", "500", "0.2"}, {100, 1, 1000}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateServerProcess process(server.Dir(), c.serverWords);
        ASSERT_NE(process.Port(), 0);
        const std::filesystem::path local = install.Root().string() + "-download";
        platform::HttpDownloader http(c.pace);
        // The steady clock does not jump when the system time is set, so the measured span is
        // reliable.
        const auto started = std::chrono::steady_clock::now();
        // The limit equals the body's length, so a cut can come only from the pace and not from
        // the size.
        const auto outcome = http.Fetch(process.Url() + "/slow.bin", local, {}, body.size());
        EXPECT_EQ(outcome.tooSlow, c.cut) << outcome.error;
        EXPECT_EQ(outcome.status == platform::DownloadStatus::Ok, !c.cut) << outcome.error;
        // Well before the trickle would have ended (eight minutes for the slowest).
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
        std::filesystem::remove(local);
    }
}

// In a run, a file held up that way is refused: the run fails to download it, and
// nothing of it is installed.
TEST_F(UpdateRunTest, AStalledFileIsRefused)
{
    server.Offer("Held.bin", std::string(5000, 'h'));
    server.Finish();
    // Only Held.bin stalls. The lists still arrive, so the failure falls on a queued file and not
    // on the start of the run.
    UpdateServerProcess process(server.Dir(), {"--stall", "Held.bin", "100"});
    const auto r = Run(process, [](CAutoUpdateDlg& dlg) { dlg.SetDownloadPace({100, 1, 60000}); });
    EXPECT_EQ(r->code, kUpdateCannotDownload) << r->GetText();
    EXPECT_FALSE(Exists("Held.bin"));
    EXPECT_FALSE(Exists("list.pat"));
}

TEST_F(UpdateRunTest, WithoutTheSecondListTheFirstIsFetchedAlone)
{
    server.Offer("One.txt", "one");
    server.Finish(sampledata::kSampleListVersion, false);
    for (const char* missing : {"404", "html"}) {
        // Without this the second round would find One.txt as listed and succeed without fetching
        // it.
        std::filesystem::remove(install.Root() / "One.txt");
        UpdateServerProcess process(server.Dir(), {"--missing", missing});
        const auto r = Run(process);
        EXPECT_EQ(r->code, kUpdateSuccess) << missing << ": " << r->GetText();
        EXPECT_EQ(install.Read("One.txt"), "one") << missing;
    }
}

TEST_F(UpdateRunTest, ListFailuresEndTheRunWithTheirCodes)
{
    server.Offer("One.txt", "one");
    // The refusal text travels with the list and has to reach both the result and the notice word
    // for word.
    server.Finish(9, true, "Please get version 9 from the web site.");
    UpdateServerProcess process(server.Dir());

    auto r = Run(process);
    EXPECT_EQ(r->code, kUpdateRefused);
    EXPECT_EQ(r->GetText(), "Please get version 9 from the web site.");
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "Please get version 9 from the web site.");
    // 0xF0 masks the icon bits of a message box style.
    EXPECT_EQ(notices.notices[0].style & 0xF0, 0u); // no icon
    EXPECT_FALSE(Exists("One.txt"));
    EXPECT_FALSE(Exists("list.pat")) << "a refused list stays behind";

    // Without this file the run throws inside; RunUpdate has to turn that into a result instead of
    // letting it escape to the caller.
    std::filesystem::remove(install.Root() / "ver.pat");
    r = Run(process);
    EXPECT_EQ(r->code, kUpdateException);
    EXPECT_EQ(r->GetText().rfind("C++ exception: ", 0), 0u) << r->GetText();
}

TEST_F(UpdateRunTest, TheListItselfMissingIsNotFound)
{
    server.Finish();
    // Removed after Finish, so the rest of the server's folder is complete and the list alone is
    // missing.
    std::filesystem::remove(server.Dir() / "list.pa_");
    for (const char* missing : {"404", "html"}) {
        UpdateServerProcess process(server.Dir(), {"--missing", missing});
        const auto r = Run(process);
        EXPECT_EQ(r->code, kUpdateNotFound) << missing;
        EXPECT_EQ(r->GetText(), "File not found: list.pa_") << missing;
    }
}

TEST_F(UpdateRunTest, CancelWhileTheListIsReadEndsWithoutAMessage)
{
    server.Offer("One.txt", "one");
    server.Offer("Two.txt", "two");
    server.Finish();
    UpdateServerProcess process(server.Dir());
    const auto r = Run(process, [](CAutoUpdateDlg& dlg) {
        // Cancels at the first entry read, before anything is queued. The captured reference is
        // valid because the observer is called only while Run still holds the dialog.
        dlg.SetEntryObserver([&dlg](const CUpdateFileEntry&) { dlg.OnCancel(); });
    });
    EXPECT_EQ(r->code, kUpdateCancelled);
    EXPECT_EQ(queued, 0);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_FALSE(Exists("One.txt"));
}

TEST_F(UpdateRunTest, UnsignedOrAlteredDownloadsInstallNothing)
{
    struct Case {
        const char* what;
        // Runs after Finish, so it spoils a folder that was complete and signed, or sets a key
        // that does not fit the signature.
        std::function<void(UpdateRunTest&)> arrange;
        const char* text;
    };
    const Case cases[] = {
        {"no key in the settings", [](UpdateRunTest& t) { t.key = "00"; }, "Invalid file: update.sum"},
        {"signed by another key", [](UpdateRunTest& t) { t.key = sampledata::UpdateSigner().PublicKeyHex(); },
         "Invalid file: update.sum"},
        {"no signature on the server",
         [](UpdateRunTest& t) { std::filesystem::remove(t.server.Dir() / "update.sum.sig"); },
         "Invalid file: update.sum.sig"},
        {"a cabinet changed after signing",
         [](UpdateRunTest& t) {
             // The replacement is itself a well-formed cabinet, so the refusal has to come from
             // the signed sums and not from a failed unpacking.
             t.server.WriteServerFile("One.txt", sampledata::WriteCabinet({{"One.txt", Bytes("evil")}}));
         },
         "Invalid file: One.txt"},
        {"a list changed after signing",
         [](UpdateRunTest& t) {
             t.server.WriteServerFile("list.pa_",
                                      sampledata::WriteCabinet({{"list.pat", sampledata::WriteUpdateList(7, "", {})}}));
         },
         "Invalid file: list.pa_"},
    };
    // One server for every case: it reads the folder afresh for each request.
    UpdateServerProcess process(server.Dir());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new builder writes the same folder again and so undoes the damage of the case before.
        ServerBuilder fresh(server.Dir());
        // Run takes its key from the fixture's server, so each new builder must sign with that
        // same signer or every case would fail at the signature.
        fresh.signer = server.signer;
        fresh.Offer("One.txt", "good");
        fresh.Finish();
        // Cleared before arrange, or the wrong key of an earlier case would hide what a later one
        // is meant to show.
        key.clear();
        c.arrange(*this);
        notices.notices.clear();
        const auto r = Run(process);
        EXPECT_EQ(r->code, kUpdateInvalidFile);
        EXPECT_EQ(r->GetText(), c.text);
        EXPECT_FALSE(Exists("One.txt"));
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].text, c.text);
    }
    // With everything signed but one unlisted cabinet, that one is refused.
    ServerBuilder fresh(server.Dir());
    fresh.signer = server.signer;
    // The listed length of 1 matches the single byte of content, so the missing signed sum is the
    // only reason left to refuse the file.
    fresh.OfferCabinet("Unsigned.txt", sampledata::WriteCabinet({{"Unsigned.txt", Bytes("x")}}), 1, false,
                       ServerBuilder::kListed, false);
    fresh.Finish();
    key.clear();
    const auto r = Run(process);
    EXPECT_EQ(r->GetText(), "Invalid file: Unsigned.txt");
    EXPECT_FALSE(Exists("Unsigned.txt"));
}

// A signed entry of 100 bytes whose cabinet unpacks to megabytes: refused as an
// invalid file, nothing of it in the installation, and no list left behind.
TEST_F(UpdateRunTest, AFileLongerThanListedIsRefused)
{
    server.Offer("Data\\Fine.txt", "fine");
    // The cabinet holds 3 << 20 = 3145728 zero bytes, which compress very well. Its sum is signed
    // and correct, so only the listed length of 100 can stop the unpacking.
    server.OfferCabinet("Data\\Bomb.bin",
                        sampledata::WriteCabinet({{"Data\\Bomb.bin", std::vector<uint8_t>(3u << 20)}},
                                                 {sampledata::CabCompression::Mszip, false}),
                        100);
    server.Finish();
    UpdateServerProcess process(server.Dir());
    const auto r = Run(process);
    EXPECT_EQ(r->code, kUpdateInvalidFile) << r->GetText();
    EXPECT_EQ(r->GetText(), "Invalid file: Data\\Bomb.bin");
    EXPECT_FALSE(Exists("Data/Bomb.bin"));
    EXPECT_FALSE(Exists("list.pat"));
    EXPECT_FALSE(Exists("_ad.pat"));
    // Walks the whole installation, since a half-unpacked file would lie under its temporary name
    // beside the target.
    for (const auto& e : std::filesystem::recursive_directory_iterator(install.Root()))
        EXPECT_TRUE(e.path().filename() != "Bomb.bin" &&
                    e.path().filename().string().find(".rhm-unpack") == std::string::npos)
            << e.path();
}

TEST_F(UpdateRunTest, ListNamesLeavingTheInstallationAreRefused)
{
    UpdateServerProcess process(server.Dir());
    // A step to the parent, a rooted path, a drive letter and a control character. The escape ends
    // at the dot, which is no hex digit, so the last name holds one control character followed by
    // .txt.
    for (const char* name : {"..\\x", "\\x", "C:\\x", "Data\\a\x01.txt"}) {
        ServerBuilder fresh(server.Dir());
        fresh.signer = server.signer;
        fresh.Offer(name, "x");
        fresh.Finish();
        const auto r = Run(process);
        EXPECT_EQ(r->code, kUpdateInvalidFile) << name;
        EXPECT_EQ(r->file, name);
        // The name is refused while the list is read, before the entry can reach the queue.
        EXPECT_EQ(queued, 0) << name;
    }
}

TEST_F(UpdateRunTest, AFailingLastFileWinsOverTheProcedure)
{
    server.Offer("A.txt", "a");
    server.Offer("B.txt", "b");
    server.Offer("C.txt", "c");
    server.Finish();
    // The server fails C.txt alone. A worker meets that failure, and its result must be returned
    // in place of the procedure's own.
    UpdateServerProcess process(server.Dir(), {"--fail", "C.txt"});
    const auto r = Run(process);
    EXPECT_EQ(r->code, kUpdateCannotDownload);
    EXPECT_EQ(r->GetText(), "Cannot download URL: " + process.Url() + "/C.txt");
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, r->GetText());
    EXPECT_EQ(notices.notices[0].style & MB_ICONSTOP, MB_ICONSTOP);
}

TEST_F(UpdateRunTest, OfTwoFailuresTheFirstIsShown)
{
    server.Offer("A.txt", "a");
    server.Offer("B.txt", "b");
    server.Finish();
    std::filesystem::remove(server.Dir() / "A.txt");
    std::filesystem::remove(server.Dir() / "B.txt");
    UpdateServerProcess process(server.Dir());
    const auto r = Run(process);
    EXPECT_EQ(r->code, kUpdateNotFound);
    // Either file may fail first, so the test does not say which. It asks for a single notice
    // whose text agrees with the returned result.
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, r->GetText());
}

TEST_F(UpdateRunTest, AnHtmlPageForAFileIsNotFound)
{
    server.Offer("A.txt", "a");
    server.Finish();
    std::filesystem::remove(server.Dir() / "A.txt");
    // The server answers for the missing file with a web page, whose bytes must not be taken for a
    // cabinet.
    UpdateServerProcess process(server.Dir(), {"--missing", "html"});
    const auto r = Run(process);
    EXPECT_EQ(r->code, kUpdateNotFound);
    EXPECT_EQ(r->GetText(), "File not found: A.txt");
}

TEST_F(UpdateRunTest, FilesInUseAreStagedForTheRestart)
{
    install.Write("QVl", "the running launcher");
    install.Write("Data/Lib.so", "an old library");
    server.Offer("QVl", "the newer launcher");
    server.Offer("Data\\Lib.so", "a new library");
    server.Offer("Plain.txt", "plain");
    server.Finish();
    UpdateServerProcess process(server.Dir());
    const auto r = Run(process, [](CAutoUpdateDlg& dlg) {
        // Replaces the check for files in use, so no process has to hold them. Only the last part
        // of the path is compared, which is why Lib.so matches inside Data.
        dlg.SetInUseTest(
            [](const std::filesystem::path& p) { return p.filename() == "QVl" || p.filename() == "Lib.so"; });
    });
    EXPECT_EQ(r->code, kUpdateSuccess) << r->GetText();
    EXPECT_TRUE(r->restart);
    // The file in use keeps its old bytes, and the new ones wait beside it under the added ending
    // .silent.
    EXPECT_EQ(install.Read("QVl"), "the running launcher");
    EXPECT_EQ(install.Read("QVl.silent"), "the newer launcher");
    EXPECT_EQ(install.Read("Data/Lib.so.silent"), "a new library");
    EXPECT_EQ(install.Read("Plain.txt"), "plain");
    // Two workers staged at once: whole lines, each once.
    const std::string list = install.Read("silent.tmp");
    // The names keep the list's backslashes and each line ends in CR LF. Which worker writes first
    // is open, so both orders pass.
    EXPECT_TRUE(list == "QVl\r\nData\\Lib.so\r\n" || list == "Data\\Lib.so\r\nQVl\r\n") << list;
}

TEST_F(UpdateRunTest, TransfersWithoutLengthThroughRedirectsAndOverTls)
{
    server.Offer("Big.bin", std::string(50000, 'b'));
    server.Finish();
    {
        UpdateServerProcess process(server.Dir(), {"--no-length"});
        const auto r = Run(process);
        EXPECT_EQ(r->code, kUpdateSuccess) << r->GetText();
        EXPECT_TRUE(RowSeen("bytes,total unknown)"));
    }
    // A copy left here would match its entry, and the next transfer would never take place.
    std::filesystem::remove(install.Root() / "Big.bin");
    {
        UpdateServerProcess process(server.Dir(), {"--redirect"});
        const auto r = Run(process);
        EXPECT_EQ(r->code, kUpdateSuccess) << r->GetText();
        EXPECT_EQ(install.Read("Big.bin").size(), 50000u);
    }
    std::filesystem::remove(install.Root() / "Big.bin");
    {
        const auto cert = server.Dir() / "cert.pem", pem = server.Dir() / "key.pem";
        // The certificate is self-signed, so the same file can later be given as the trusted one.
        // The loopback address is named in it because the client compares it with the host in the
        // URL.
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                 "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                                 pem.string() + " -out " + cert.string() + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0);
        UpdateServerProcess process(server.Dir(), {"--https", cert.string(), pem.string()});
        // Without the certificate as trusted the transfer fails.
        auto r = Run(process, {}, "https");
        EXPECT_EQ(r->code, kUpdateCannotDownload);
        // Takes effect at the next Run, which copies it into new settings.
        caFile = cert.string();
        r = Run(process, {}, "https");
        EXPECT_EQ(r->code, kUpdateSuccess) << r->GetText();
        EXPECT_EQ(install.Read("Big.bin").size(), 50000u);
    }
}

TEST_F(UpdateRunTest, CancelDuringATransferAbortsItSilently)
{
    server.Offer("Slow.bin", std::string(400000, 's'));
    server.Finish();
    // Slowed down so that the transfer is still under way when the first estimate appears.
    UpdateServerProcess process(server.Dir(), {"--throttle", "4096"});
    const auto r = Run(process, [this](CAutoUpdateDlg&) {
        view.onTask = [this](CAutoUpdateDlg& dlg) {
            // A line with a remaining time shows that data is flowing, so the cancel falls inside
            // the transfer and not in the reading of the lists.
            const bool estimating =
                std::any_of(view.remainingLines.begin(), view.remainingLines.end(),
                            [](const std::string& l) { return l.rfind("Remaining time = ", 0) == 0; });
            // The view's hook can be called many times; the check keeps the cancel to a single
            // call.
            if (estimating && !dlg.CancelMarked()) dlg.OnCancel();
        };
    });
    EXPECT_EQ(r->code, kUpdateCancelled);
    // Reports the text of each unexpected notice, which says more than a wrong count.
    for (const auto& n : notices.notices) ADD_FAILURE() << n.text;
    EXPECT_FALSE(Exists("Slow.bin"));
    EXPECT_TRUE(RowSeen("Slow.bin("));
}

} // namespace
