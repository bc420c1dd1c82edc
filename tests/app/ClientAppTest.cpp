/*
 * Runs the client's start-up from command line to exit code with a fake core and a fake shell that
 * log what they are asked to do. RunClient checks the launcher option, the single instance and the
 * settings file, then starts the core, connects and logs on directly or through the dialog, runs
 * the game window and shuts down. Failures come back as a StartupEnd value plus a notice.
 * Settings, log-on record, current folder and reply wait belong to the whole process, so the tests
 * reset or restore them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "RecordingNotices.h"
#include "TempAppFolders.h"
#include "TempInstall.h"
#include "app/ClientApp.h"
#include "app/ReplyTimeOut.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "platform/QuitSignals.h"
#include "radedoziraze/RPCRuntime.h"
#include "radedoziraze/SSClient.h"

namespace {

// Kept at file level so that the quit check can read it without captures. The fake Connect sets
// it.
bool g_userQuitsStartup = false;

class FakeClientCore : public IClientCore {
public:
    // IGameCore
    DWORD PendingTicks() override { return 0; }
    void ConsumeTicks(DWORD) override {}
    void SetTicksThisPass(DWORD) override {}
    void ProcessQueuedMessages() override {}
    void UpdateFrame() override {}
    bool IsRunning() override { return running; }
    // Follows the connected flag, which Connect and Disconnect maintain.
    LONG ConnectionState() override { return connected ? 1 : 3; }
    bool ServerStoppedMidMessage() override { return false; }
    void Stop() override
    {
        running = false;
        log.push_back("stop");
    }
    bool WaitForTick(DWORD) override { return true; }
    // ILogonLink
    int Connect(const char* address, LONG port) override
    {
        log.push_back(std::string("connect ") + address + ":" + std::to_string(port));
        // Raised inside the call, so the user's wish to quit is already known when Connect returns
        // its error.
        if (quitWhileConnecting) g_userQuitsStartup = true;
        connected = connectResult == 0;
        return connectResult;
    }
    RPCRESULT Logon(LOGONRECORD& record, DWORD& result) override
    {
        log.push_back(std::string("logon ") + record.userId + "/" + record.password);
        // Two separate outcomes: the return value says whether the call was answered, result
        // carries the server's decision. A refusal is RPC_OK with a nonzero result.
        result = logonResult;
        // Written into the caller's record, which lets a test see that start-up passed
        // g_logonRecord itself.
        record.accountMode = 5;
        return logonTransport;
    }
    void Disconnect() override
    {
        connected = false;
        log.push_back("disconnect");
    }
    void Sleep(DWORD) override {}
    unsigned Random() override { return 0; }
    void OpenWebPage(const char*) override {}
    // IClientCore
    void Start() override
    {
        running = true;
        log.push_back("start");
    }
    void SetOwnUserName(const char* name) override { log.push_back(std::string("name ") + name); }
    bool EngineThreadsActive() override { return false; }

    bool running = false, connected = false;
    int connectResult = 0;
    bool quitWhileConnecting = false; // the user ends the connect's wait
    RPCRESULT logonTransport = RPC_OK;
    DWORD logonResult = 0;
    std::vector<std::string> log;
};

class FakeShell : public IClientShell {
public:
    void RunLogonDialog(IClientCore& core) override
    {
        log.push_back("dialog");
        // Without this setting the dialog returns with nothing connected, as if it had been
        // dismissed.
        if (dialogConnects) {
            core.Connect("dialog-server", 1);
            // Plays the part of a finished log-on: start-up later takes the user's name from this
            // record.
            g_logonRecord = LOGONRECORD{};
            SetLogonText(g_logonRecord.userId, "typed");
        }
    }
    void RunGameWindow(IClientCore&) override
    {
        log.push_back("game");
        if (loseConnection) g_gameWindow.connectionLost = true; // as the loop marks it
    }
    bool loseConnection = false;
    void ShowShutdownWait(IClientCore&) override { log.push_back("wait"); }
    void SetServerWaitText(const char* text) override { waitTexts.push_back(text); }
    // Held apart from log, so a test can require that no window was run while still checking the
    // wait texts.
    std::vector<std::string> waitTexts;
    bool dialogConnects = false;
    std::vector<std::string> log;
};

class ClientStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Start-up makes the installation folder the current one, so the old folder is remembered
        // here and restored in TearDown, before the temporary folders are destroyed.
        cwd = std::filesystem::current_path();
        SetResourceLanguage(kLangEnglish);
        StartupSettings = StartupSettingsRecord{};
        g_logonRecord = LOGONRECORD{};
        // An empty string table: a two-byte count of zero. The explicit length is needed because
        // the literal would otherwise end at its first null.
        install.Write("Interface/strings.lst", std::string("\x00\x00", 2));
        WriteSettings(true);
    }
    void TearDown() override { std::filesystem::current_path(cwd); }

    void WriteSettings(bool complete)
    {
        std::string text = "[SOFTWARE\\Brimvale\\VIDaziv_A]\n\"CommonDir\"=sz:" + install.Root().string() + "\n";
        // The port is in hex: 1b59 is 7001, the number the connect log shows.
        if (complete) text += "\"ServerAddr2\"=sz:127.0.0.1\n\"ServerPort2\"=dword:00001b59\n";
        // Replaces the file, so lines that a test appended earlier are gone after another call.
        std::ofstream(folders.Root() / "machine.reg") << text;
    }
    std::vector<std::string> Words(const std::string& text) { return SplitCommandLine(text); }

    std::filesystem::path cwd;
    TempAppFolders folders;
    TempInstall install;
    RecordingNotices notices;
    FakeClientCore core;
    FakeShell shell;
};

} // namespace

TEST_F(ClientStartup, WithoutTheLauncherMarkNothingConnects)
{
    // Both log-on values are given and the settings are complete, so the missing -nu is the sole
    // reason to stop.
    EXPECT_EQ(RunClient(core, shell, Words("-i a -psw b")), StartupEnd::notLaunched);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "You can't launch qvld.exe directly.");
    EXPECT_TRUE(core.log.empty());
}

TEST_F(ClientStartup, ASecondInstanceIsRefused)
{
    InstanceGuards first;
    // Holds the guards until the test ends, so RunClient finds them taken.
    ASSERT_TRUE(first.Take());
    EXPECT_EQ(RunClient(core, shell, Words("-nu")), StartupEnd::secondInstance);
    EXPECT_EQ(notices.notices.at(0).text, LoadResString(IDS_SECOND_INSTANCE).str());
    EXPECT_TRUE(core.log.empty());
}

TEST_F(ClientStartup, TheReplyWaitIsFiniteUnlessTheInstallationSaysOtherwise)
{
    // A server that never answers must not freeze the client: the engine's unlimited
    // wait is replaced at start-up, from the installation's setting when it has one.
    const DWORD saved = RpcReplyTimeOut;
    // Hex again: 1388 is 5000 ms. Zero counts as no setting and gives the default, while ffffffff
    // asks for the unlimited wait explicitly.
    const struct {
        const char* line;
        DWORD expected;
    } cases[] = {
        {"", kDefaultReplyTimeOutMs},
        {"\"ReplyTimeOut\"=dword:00001388\n", 5000},
        {"\"ReplyTimeOut\"=dword:00000000\n", kDefaultReplyTimeOutMs},
        {"\"ReplyTimeOut\"=dword:ffffffff\n", INFINITE},
    };
    for (const auto& c : cases) {
        // Removes the line that the previous case appended.
        WriteSettings(true);
        std::ofstream(folders.Root() / "machine.reg", std::ios::app) << c.line;
        // Differs from INFINITE, so the last case passes only if start-up really writes the value.
        RpcReplyTimeOut = INFINITE - 1;
        RunClient(core, shell, Words("-nu -i player -psw pw"));
        EXPECT_EQ(RpcReplyTimeOut, c.expected) << c.line;
    }
    RpcReplyTimeOut = saved;
}

TEST_F(ClientStartup, AMissingSettingMeansNotInstalled)
{
    WriteSettings(false);
    EXPECT_EQ(RunClient(core, shell, Words("-nu")), StartupEnd::notInstalled);
    EXPECT_EQ(notices.notices.at(0).text, "QV is not properly installed. Please re-install.");
}

TEST_F(ClientStartup, DirectLogonRunsTheGameAndShutsDownInOrder)
{
    EXPECT_EQ(RunClient(core, shell, Words("-nu -i player -psw pw")), StartupEnd::gameEnded);
    // The core must be started before it connects, the own name is set after the log-on is
    // accepted, and stop comes last.
    EXPECT_EQ(core.log,
              (std::vector<std::string>{"start", "connect 127.0.0.1:7001", "logon player/pw", "name player", "stop"}));
    EXPECT_EQ(shell.log, (std::vector<std::string>{"game", "wait"}));
    // This is the value that the fake Logon put into the record.
    EXPECT_EQ(g_logonRecord.accountMode, 5);
    EXPECT_EQ(std::filesystem::current_path(), install.Root()); // CommonDir is the current folder
    // The defaults of the other two servers were written back.
    EXPECT_STREQ(StartupSettings.serverAddressB, kDefaultServerAddressB);
    EXPECT_TRUE(notices.notices.empty());
}

// Each failure is told in the words the tables give for it; a user who ended the
// wait is quitting and is told nothing. The wait window says which step waits.
TEST_F(ClientStartup, DirectLogonFailures)
{
    struct Case {
        const char* name;
        int connectResult;
        bool quitWhileConnecting;
        RPCRESULT logonTransport;
        DWORD logonResult;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"refused", 0, false, RPC_OK, 2, {"Logon Error..."}},
        {"unreachable", 10061, false, RPC_OK, 0, {LoadResString(IDS_CONNECT_FAILED).str()}},
        {"connected, no start-up answer",
         SS_INIT_FAILED,
         false,
         RPC_OK,
         0,
         {LoadResString(IDS_NO_RESPONSE_AFTER_CONNECT).str()}},
        {"log-on unanswered", 0, false, RPC_TIMEOUT, 0, {LoadResString(IDS_LOGON_TIMEOUT).str()}},
        {"the user ended the connect's wait", SS_INIT_FAILED, true, RPC_OK, 0, {}},
    };
    // Installed for the whole process, so it is taken out again after the loop.
    platform::SetQuitCheck([] { return g_userQuitsStartup; });
    for (const Case& c : cases) {
        g_userQuitsStartup = false;
        FakeClientCore failing;
        failing.connectResult = c.connectResult;
        failing.quitWhileConnecting = c.quitWhileConnecting;
        failing.logonTransport = c.logonTransport;
        failing.logonResult = c.logonResult;
        FakeShell waits;
        // Collects this case's notices alone, while the fixture's recorder stays in place around
        // it.
        RecordingNotices seen;
        EXPECT_EQ(RunClient(failing, waits, Words("-nu -i player -psw pw")), StartupEnd::notConnected) << c.name;
        std::vector<std::string> texts;
        for (const auto& n : seen.notices) texts.push_back(n.text);
        EXPECT_EQ(texts, c.notices) << c.name;
        // The core is stopped even when the connection never came about.
        EXPECT_EQ(failing.log.back(), "stop") << c.name;
        EXPECT_TRUE(waits.log.empty()) << c.name;
        const std::string connecting = LoadResString(IDS_CONNECTING).str();
        // A failed connect ends after the first text. Once connected, the log-on adds its own two,
        // also when it is then refused or unanswered.
        const std::vector<std::string> said =
            c.connectResult ? std::vector<std::string>{connecting}
                            : std::vector<std::string>{connecting, "Trying logon..", kWaitingForServerText};
        EXPECT_EQ(waits.waitTexts, said) << c.name;
    }
    platform::SetQuitCheck(nullptr);
    g_userQuitsStartup = false;
}

TEST_F(ClientStartup, ExitCodes)
{
    EXPECT_EQ(ExitCodeOf(RunClient(core, shell, Words("-nu -i player -psw pw"))), 0);
    // The fake game window now marks the connection as lost, which changes the result from 0 to 2
    // for an otherwise equal run.
    shell.loseConnection = true;
    const StartupEnd lost = RunClient(core, shell, Words("-nu -i player -psw pw"));
    EXPECT_EQ(lost, StartupEnd::connectionLost);
    EXPECT_EQ(ExitCodeOf(lost), 2);
    EXPECT_EQ(shell.log.back(), "wait"); // shut down in order all the same
    for (StartupEnd end :
         {StartupEnd::secondInstance, StartupEnd::notInstalled, StartupEnd::notLaunched, StartupEnd::notConnected})
        EXPECT_EQ(ExitCodeOf(end), 1);
}

TEST_F(ClientStartup, BoxesThatHideTheCauseNameItOnStandardError)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* words;
        StartupEnd end;
        std::string said;
    };
    // Declared outside the table so that one case can take the guards and the loop can release
    // them again.
    InstanceGuards other;
    const std::string settings = (folders.Root() / "machine.reg").string();
    const Case cases[] = {
        {"no -nu", [] {}, "-i a -psw b", StartupEnd::notLaunched, "the option -nu is missing"},
        {"no settings file", [&] { std::filesystem::remove(settings); }, "-nu", StartupEnd::notInstalled,
         "the settings file " + settings + " is missing, unreadable or has no key [SOFTWARE\\Brimvale\\VIDaziv_A]"},
        {"a setting missing", [&] { WriteSettings(false); }, "-nu", StartupEnd::notInstalled,
         "the setting ServerAddr2 is missing in [SOFTWARE\\Brimvale\\VIDaziv_A] of " + settings},
        {"no such folder",
         [&] { std::ofstream(settings) << "[SOFTWARE\\Brimvale\\VIDaziv_A]\n\"CommonDir\"=sz:/nonexistent/qv\n"; },
         "-nu", StartupEnd::notInstalled,
         "the installation folder /nonexistent/qv (CommonDir in " + settings + ") cannot be entered"},
        {"second instance", [&] { ASSERT_TRUE(other.Take()); }, "-nu", StartupEnd::secondInstance,
         "another client holds the lock " + (folders.Root() / "runtime" / "RHMClient.lock").string()},
    };
    for (const Case& c : cases) {
        WriteSettings(true);
        // Runs after the complete settings are written, so each case breaks a working installation
        // in one way.
        c.arrange();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunClient(core, shell, Words(c.words)), c.end) << c.name;
        const std::string said = testing::internal::GetCapturedStderr();
        // Searches for the message instead of comparing everything, so other output on standard
        // error does no harm.
        EXPECT_NE(said.find("qvld: " + c.said), std::string::npos) << c.name << ": " << said;
        other.Release();
    }
    // One box per case: the detail on standard error comes in addition to the notice and does not
    // replace it.
    EXPECT_EQ(notices.notices.size(), std::size(cases)); // the boxes themselves are unchanged
}

TEST_F(ClientStartup, WithoutBothValuesTheDialogLogsOn)
{
    shell.dialogConnects = true;
    // A user name without a password is not enough for the direct log-on.
    EXPECT_EQ(RunClient(core, shell, Words("-nu -i player")), StartupEnd::gameEnded);
    EXPECT_EQ(shell.log, (std::vector<std::string>{"dialog", "game", "wait"}));
    // Entry 2 follows start and the dialog's connect. No logon entry appears, because the fake
    // dialog fills the record itself.
    EXPECT_EQ(core.log.at(2), "name typed");
}

TEST_F(ClientStartup, APartnerInstallationShowsNoDialog)
{
    // Appended to complete settings, so this value alone makes the difference.
    std::ofstream(folders.Root() / "machine.reg", std::ios::app) << "\"Pellow\"=dword:00000001\n";
    // With neither log-on values nor a dialog there is no way to connect. The core was already
    // started, so it is still stopped.
    EXPECT_EQ(RunClient(core, shell, Words("-nu")), StartupEnd::notConnected);
    EXPECT_TRUE(shell.log.empty());
    EXPECT_EQ(core.log, (std::vector<std::string>{"start", "stop"}));
}
