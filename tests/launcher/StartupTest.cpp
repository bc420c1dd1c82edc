// Start-up of the launcher and the pre-launcher: refusals, the programs started
// and their command lines, the staging list, and the waits (on a fake clock).
#include <gtest/gtest.h>

#include <fstream>

#include "RecordingNotices.h"
#include "TempAppFolders.h"
#include "TempInstall.h"
#include "kickoff/KickoffApp.h"
#include "launcher/FileOps.h"
#include "launcher/LauncherApp.h"
#include "launcher/LauncherStrings.h"
#include "platform/Clock.h"
#include "platform/Spawn.h"

namespace {

// Runs CLauncherApp and CKickoffApp inside the test process with their surroundings replaced. A
// spawn hook records each program and its arguments instead of starting it, a fake clock lets
// waits pass without real time, notices are collected and answered with a preset choice, and
// settings and installation are temporary folders. The launcher tests hand in a runner in place of
// the update and check what follows from its result. The pre-launcher tests lay out silent.tmp and
// files ending in .silent, then check which ones took their place. Hook and clock are global, so
// the fixture sets them and takes them back.
struct Started {
    std::filesystem::path program;
    std::vector<std::string> args;
};

class StartupTest : public ::testing::Test {
protected:
    StartupTest()
    {
        platform::SetClock(&clock);
        // Returning true reports a successful start, so the apps go on as if the program were
        // running.
        platform::SetProgramSpawnHook([this](const std::filesystem::path& p, const std::vector<std::string>& a) {
            started.push_back({p, a});
            return true;
        });
    }
    // Hook and clock refer to this object, so they are taken back before its members go. A started
    // app leaves the installation as the working directory, and the test steps out of it before
    // that folder is destroyed.
    ~StartupTest() override
    {
        platform::SetProgramSpawnHook({});
        platform::SetClock(nullptr);
        ::chdir("/");
    }
    void WriteSettings(const std::string& body)
    {
        // Opening the stream truncates the file, so a call replaces all earlier settings. The
        // temporary stream closes it at the end of the statement, before an app reads it.
        std::ofstream(folders.Root() / "machine.reg") << "[SOFTWARE\\Brimvale\\VIDaziv_A]\n" << body;
    }
    // A complete set of settings for a launcher start. Nothing contacts the address, because these
    // tests replace the update run by a runner.
    void WriteInstalledSettings(const std::string& extra = "")
    {
        WriteSettings("\"CommonDir\"=sz:" + install.Root().string() + "\n\"HTTPAddr2\"=sz:http://127.0.0.1:9/u\n" +
                      "\"UpdateKey2\"=sz:abcd\n" + extra);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const auto& n : notices.notices) t.push_back(n.text);
        return t;
    }

    TempAppFolders folders;
    TempInstall install;
    RecordingNotices notices;
    platform::FakeClock clock;
    std::vector<Started> started;
};

UpdateResultPtr Result(int code, bool restart = false)
{
    auto r = std::make_unique<CUpdateResult>();
    r->code = code;
    r->restart = restart;
    return r;
}

TEST_F(StartupTest, LauncherRefusesWithoutInstallationOptionsOrASecondInstance)
{
    // Must still be 0 at the end: each refusal comes before the update run.
    int runs = 0;
    auto runner = [&](const UpdateSettings&) {
        ++runs;
        return Result(kUpdateSuccess);
    };
    struct Case {
        const char* what;
        std::string settings;
        std::vector<std::string> args;
        bool holdLock;
        int text;
    };
    const std::string good = "\"CommonDir\"=sz:" + install.Root().string() + "\n";
    // One thing is wrong in each case. The cases with bad settings pass valid options, and the
    // others have good settings, so the notice can have only one cause.
    const Case cases[] = {
        {"no installation key", "", {"-nu", "-nu"}, false, 22},
        {"no CommonDir", "\"Other\"=sz:x\n", {"-nu", "-nu"}, false, 22},
        {"a CommonDir that is not there", "\"CommonDir\"=sz:/nonexistent/rhm\n", {"-nu", "-nu"}, false, 22},
        {"no options", good, {}, false, 1},
        {"a key without value", good, {"-i"}, false, 1},
        {"a second launcher", good, {"-nu", "-nu"}, true, 2},
    };
    for (const auto& c : cases) {
        // Empty settings mean that the file is missing altogether, unlike the next case, where it
        // exists without CommonDir.
        if (c.settings.empty()) {
            std::filesystem::remove(folders.Root() / "machine.reg");
        } else {
            WriteSettings(c.settings);
        }
        // A second lock object in this process stands for another running launcher.
        platform::InstanceLock other;
        if (c.holdLock) {
            ASSERT_TRUE(other.Acquire(kLauncherLock));
        }
        notices.notices.clear();
        CLauncherApp app(runner);
        EXPECT_EQ(app.InitInstance(c.args), 1) << c.what;
        EXPECT_EQ(Texts(), std::vector<std::string>{LauncherString(c.text)}) << c.what;
    }
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(started.empty());
}

TEST_F(StartupTest, LauncherStartsTheClientWithTheSameLine)
{
    // dword values are hexadecimal: 1c85 is 7301. This port wins over "-p 1" in the launcher's own
    // options, while the client still receives the line unchanged.
    WriteInstalledSettings("\"ServerPort2\"=dword:00001c85\n");
    UpdateSettings seen;
    CLauncherApp app([&](const UpdateSettings& s) {
        seen = s;
        return Result(kUpdateSuccess);
    });
    const std::vector<std::string> line = {"-i", "player", "-psw", "secret", "-p", "1"};
    EXPECT_EQ(app.InitInstance(line), 0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, install.Root() / "qvld");
    EXPECT_EQ(started[0].args, line);
    EXPECT_EQ(seen.root, install.Root());
    EXPECT_EQ(seen.updateKeyHex, "abcd");
    // The address from the settings has become the base for update files, joined to the name by
    // one slash.
    EXPECT_EQ(MakeUpdateUrl("list.pa_"), "http://127.0.0.1:9/u/list.pa_");
    // The settings of the same meaning replace the options.
    EXPECT_EQ(app.Options().userId, "player");
    EXPECT_EQ(app.Options().port, 7301);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(std::filesystem::current_path(), install.Root());
}

TEST_F(StartupTest, LauncherRestartsThroughThePreLauncherOrStopsOnFailure)
{
    WriteInstalledSettings();
    {
        // Success with the restart flag: the launcher starts QV instead of the client and adds -r
        // to the line, which tells the pre-launcher to wait for this launcher to end.
        CLauncherApp app([](const UpdateSettings&) { return Result(kUpdateSuccess, true); });
        EXPECT_EQ(app.InitInstance({"-nu", "-nu"}), 0);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].program, install.Root() / "QV");
        EXPECT_EQ(started[0].args, (std::vector<std::string>{"-nu", "-nu", "-r"}));
        EXPECT_EQ(Texts(), std::vector<std::string>{LauncherString(21)});
    }
    started.clear();
    // These results carry the restart flag as well. The code is what counts: after a failure
    // nothing is started and the launcher returns 1.
    for (int code : {kUpdateCancelled, kUpdateCannotDownload, kUpdateRefused}) {
        CLauncherApp app([code](const UpdateSettings&) { return Result(code, true); });
        EXPECT_EQ(app.InitInstance({"-nu", "-nu"}), 1);
    }
    EXPECT_TRUE(started.empty());
}

class KickoffTest : public StartupTest {
protected:
    // Passed as the pre-launcher's own path. These tests write no settings, so the folder of this
    // path is what leads to the installation.
    std::filesystem::path Program() const { return install.Root() / "QV"; }
};

TEST_F(KickoffTest, WithoutAStagingListTheLauncherStartsAtOnce)
{
    {
        CKickoffApp app;
        EXPECT_EQ(app.InitInstance(Program(), {}), 0);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].program, install.Root() / "QVl");
        // An empty command line becomes "-nu -nu"; a given one, as below, is passed on as it is.
        EXPECT_EQ(started[0].args, (std::vector<std::string>{"-nu", "-nu"}));
        // Without a list there is nothing to wait for, so the fake clock has not moved.
        EXPECT_EQ(clock.NowMs(), 0u);
        EXPECT_EQ(std::filesystem::current_path(), install.Root());
    }

    CKickoffApp again;
    EXPECT_EQ(again.InitInstance(Program(), {"-i", "me", "-psw", "pw"}), 0);
    EXPECT_EQ(started.back().args, (std::vector<std::string>{"-i", "me", "-psw", "pw"}));
}

TEST_F(KickoffTest, StagedFilesTakeTheirPlaceAndTheListGoes)
{
    install.Write("QVl", "old launcher");
    install.Write("QVl.silent", "new launcher");
    install.Write("Data/Lib.so", "old library");
    install.Write("Data/Lib.so.silent", "new library");
    // The last line has no line end and still counts, and the backslash in the name leads to
    // Data/Lib.so.
    install.Write("silent.tmp", "QVl\r\nData\\Lib.so");
    CKickoffApp app;
    EXPECT_EQ(app.InitInstance(Program(), {}), 0);
    EXPECT_EQ(install.Read("QVl"), "new launcher");
    EXPECT_EQ(install.Read("Data/Lib.so"), "new library");
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "QVl.silent"));
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "silent.tmp"));
    // One wait of 2000 ms for the whole list, not one for each of its two files.
    EXPECT_EQ(clock.NowMs(), 2000u);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(KickoffTest, AMissingStagedFileEndsTheListQuietlyAndABadNameAbandonsIt)
{
    install.Write("A.txt", "old a");
    install.Write("B.txt", "old b");
    install.Write("B.txt.silent", "new b");
    // A.txt has no staged file. That ends the list without a notice, so B.txt keeps its old
    // content although its new one is ready.
    install.Write("silent.tmp", "A.txt\r\nB.txt\r\n");
    {
        CKickoffApp app;
        EXPECT_EQ(app.InitInstance(Program(), {}), 0);
    }
    EXPECT_EQ(install.Read("B.txt"), "old b"); // the list ended at A.txt
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "silent.tmp"));

    // This name leads out of the installation folder. It is reported, and the rest of the list is
    // dropped with it.
    install.Write("silent.tmp", "..\\evil\r\nB.txt\r\n");
    CKickoffApp second;
    EXPECT_EQ(second.InitInstance(Program(), {}), 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    // rfind with position 0 tests for a prefix, so whatever follows "Kickoff(" is left open.
    EXPECT_EQ(notices.notices[0].text.rfind("ERROR_INVALID_NAME\n'..\\evil.silent'\n at Kickoff(", 0), 0u)
        << notices.notices[0].text;
    // The mask leaves room for other style flags beside the icon.
    EXPECT_EQ(notices.notices[0].style & MB_ICONSTOP, MB_ICONSTOP);
    EXPECT_EQ(install.Read("B.txt"), "old b");
    EXPECT_EQ(started.size(), 2u); // the launcher starts all the same
}

TEST_F(KickoffTest, ALockedFileIsTriedThreeTimesThenTheUserChooses)
{
    install.Write("QVl", "old");
    install.Write("QVl.silent", "new");
    install.Write("silent.tmp", "QVl\r\n");
    int calls = 0;
    {
        CKickoffApp app;
        // The replacement returns 0 or an error number. Calls 1 to 3 report a busy file, and the
        // fourth does the real rename.
        app.SetRename([&](const std::filesystem::path& from, const std::filesystem::path& to) {
            if (++calls <= 3) return EBUSY;
            return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
        });
        // Retry leads to a new attempt after the three failures: call 4 succeeds, so the user is
        // asked only once.
        notices.answer = IDRETRY;
        EXPECT_EQ(app.InitInstance(Program(), {}), 0);
    }
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(install.Read("QVl"), "new");
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, KickoffString(5));
    EXPECT_EQ(notices.notices[0].style, MB_RETRYCANCEL);
    // The 2000 ms that a list costs by itself, as in the test above, and 6000 ms for the three
    // failed attempts: 8000 ms.
    EXPECT_EQ(clock.NowMs(), 3 * 2000u + 2000u);

    // Cancel abandons the list; the old file stays whole.
    install.Write("QVl.silent", "newer");
    install.Write("silent.tmp", "QVl\r\n");
    notices.notices.clear();
    notices.answer = IDCANCEL;
    CKickoffApp cancel;
    // EACCES counts as a locked file too, so the user is asked here as well.
    cancel.SetRename([](const std::filesystem::path&, const std::filesystem::path&) { return EACCES; });
    EXPECT_EQ(cancel.InitInstance(Program(), {}), 0);
    // "new" comes from the first half of this test; "newer" never took its place.
    EXPECT_EQ(install.Read("QVl"), "new");
    EXPECT_EQ(notices.notices.size(), 1u);
}

TEST_F(KickoffTest, ARestartWaitsForTheLauncherToEnd)
{
    // Held by the test, the lock stands for a launcher that has not ended yet.
    platform::InstanceLock launcher;
    ASSERT_TRUE(launcher.Acquire(kLauncherLock));
    {
        CKickoffApp app;
        EXPECT_EQ(app.InitInstance(Program(), {"-nu", "-nu", "-r"}), 1);
    }
    EXPECT_EQ(Texts(), std::vector<std::string>{KickoffString(7)});
    // The wait is bounded: after 3000 ms the pre-launcher gives up with a notice, returns 1 and
    // starts nothing.
    EXPECT_EQ(clock.NowMs(), 3000u);
    EXPECT_TRUE(started.empty());

    // With the lock free, the same command line goes through, and -r is passed on to the launcher
    // with the rest.
    launcher.Release();
    CKickoffApp again;
    EXPECT_EQ(again.InitInstance(Program(), {"-nu", "-nu", "-r"}), 0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].args, (std::vector<std::string>{"-nu", "-nu", "-r"}));
}

TEST_F(KickoffTest, ASecondPreLauncherIsRefused)
{
    platform::InstanceLock other;
    // The pre-launcher's own lock, separate from the launcher's, on which a restart waits.
    ASSERT_TRUE(other.Acquire(kKickoffLock));
    CKickoffApp app;
    EXPECT_EQ(app.InitInstance(Program(), {}), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{KickoffString(2)});
    EXPECT_TRUE(started.empty());
}

} // namespace
