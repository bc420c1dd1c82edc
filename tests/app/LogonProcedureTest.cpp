/*
 * Runs DoLogon against a scripted link and checks the outcome, the notices shown and the calls
 * made. A test says which addresses are reachable and queues answers; the link records connects,
 * ports, pauses, sent ids and disconnects. A logon picks a server, connects and sends the id, then
 * either keeps the connection or shows a notice and gives up. The addresses and the language are
 * process-wide settings, so SetUp fills them in again before each test.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "RecordingNotices.h"
#include "ScriptedLink.h"
#include "app/LogonProcedure.h"
#include "app/Startup.h"
#include "app/Strings.h"

namespace {

class LogonProcedure : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetResourceLanguage(kLangEnglish);
        StartupSettings = StartupSettingsRecord{};
        StartupSettings.serverAddress = "10.0.0.1";
        StartupSettings.serverAddressA = "10.0.0.2";
        StartupSettings.serverAddressB = "10.0.0.3";
        StartupSettings.serverPort = 7001;
        // Only the first server can be reached unless a test changes this.
        link.reachable = {"10.0.0.1"};
    }
    void TearDown() override
    {
        // Checked after each test of the fixture, whichever one made the connect. ResultCodes uses
        // links of its own and checks their ports itself.
        for (LONG port : link.ports) EXPECT_EQ(port, 7001);
    }
    ScriptedLink link;
    RecordingNotices notices;
    LOGONRECORD record{};
};

} // namespace

TEST_F(LogonProcedure, SuccessKeepsTheReplyAndTheSettings)
{
    link.answers = {{RPC_OK, 0}};
    link.accountMode = 77;
    CLogonProcedure p(link);
    EXPECT_EQ(p.DoLogon("player", "pw", record), LogonOutcome::loggedOn);
    // The reply's account mode reaches the caller's record, and the id is kept in the settings.
    // The connection stays open.
    EXPECT_EQ(record.accountMode, 77);
    EXPECT_STREQ(StartupSettings.logonId, "player");
    EXPECT_EQ(link.sentIds, (std::vector<std::string>{"player"}));
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(link.disconnects, 0);
    EXPECT_FALSE(p.AttemptInProgress());
}

TEST_F(LogonProcedure, TriesEveryServerFromARandomStart)
{
    link.reachable = {"10.0.0.3"};
    link.random = 4; // 4 mod 3: start at the second server
    link.answers = {{RPC_OK, 0}};
    CLogonProcedure p(link);
    EXPECT_EQ(p.DoLogon("player", "pw", record), LogonOutcome::loggedOn);
    // The search begins at index 1 and ends at the third server, which answers, so the first
    // address is not tried.
    EXPECT_EQ(link.connects, (std::vector<std::string>{"10.0.0.2", "10.0.0.3"}));
    // The pause before the attempt, then one after every connect, the good one too.
    EXPECT_EQ(link.sleeps, (std::vector<DWORD>{500, 500, 500}));
}

TEST_F(LogonProcedure, NoServerCancels)
{
    StartupSettings.serverAddress = "x";
    StartupSettings.serverAddressA = "";
    StartupSettings.serverAddressB = "y";
    CLogonProcedure p(link);
    EXPECT_EQ(p.DoLogon("player", "pw", record), LogonOutcome::cancelled);
    // The one-letter entries are passed over without a connect, and the whole failure is reported
    // by a single notice.
    EXPECT_TRUE(link.connects.empty());
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, LoadResString(IDS_CONNECT_FAILED).str());
}

TEST_F(LogonProcedure, ResultCodes)
{
    struct Case {
        // One answer for each logon sent: the transport result, then the reply code. Code 8 asks
        // for another try, with at most four sends in all: 8, 8, 0 logs on, while 8 four times is
        // refused.
        std::deque<std::pair<RPCRESULT, DWORD>> answers;
        LogonOutcome outcome;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{{RPC_OK, 2}}, LogonOutcome::refused, "Your password is incorrect"},
        {{{RPC_OK, 6}}, LogonOutcome::refused, "The account is in use already."},
        {{{RPC_OK, 11}}, LogonOutcome::refused, "The same ID is already used and it is expelled. Please try again."},
        {{{RPC_OK, 9}}, LogonOutcome::refused, LoadResString(IDS_CONNECT_FAILED).str()},
        {{{RPC_OK, 8}, {RPC_OK, 8}, {RPC_OK, 8}, {RPC_OK, 8}},
         LogonOutcome::refused,
         LoadResString(IDS_CONNECT_FAILED).str()},
        {{{RPC_OK, 8}, {RPC_OK, 8}, {RPC_OK, 0}}, LogonOutcome::loggedOn, ""},
        {{{ScriptedLink::RPC_TIMEOUT_OR_FAIL, 0}}, LogonOutcome::cancelled, LoadResString(IDS_LOGON_TIMEOUT).str()},
        {{{RPC_OK, 8}, {ScriptedLink::RPC_TIMEOUT_OR_FAIL, 0}},
         LogonOutcome::cancelled,
         LoadResString(IDS_LOGON_TIMEOUT).str()},
        // A retry's answer other than 0 or 8 is not read through the table above.
        {{{RPC_OK, 8}, {RPC_OK, 2}}, LogonOutcome::refused, LoadResString(IDS_CONNECT_FAILED).str()},
        {{{RPC_OK, 8}, {RPC_OK, 8}, {RPC_OK, 6}}, LogonOutcome::refused, LoadResString(IDS_CONNECT_FAILED).str()},
        {{{RPC_OK, 8}, {RPC_OK, 1}}, LogonOutcome::refused, LoadResString(IDS_CONNECT_FAILED).str()},
    };
    for (const Case& c : cases) {
        ScriptedLink fresh;
        fresh.reachable = {"10.0.0.1"};
        fresh.answers = c.answers;
        RecordingNotices seen;
        CLogonProcedure p(fresh);
        // Static so that the lambda can use it without a capture. A static keeps its value between
        // cases, so it is set to 0 each time.
        static int registerAsked;
        registerAsked = 0;
        p.askRegister = [] { return ++registerAsked > 0; };
        const size_t logons = c.answers.size();
        EXPECT_EQ(p.DoLogon("player", "pw", record), c.outcome) << c.text;
        // Each scripted answer must be used up by one logon: fewer sends would mean a missing
        // retry, more an extra one.
        EXPECT_EQ(fresh.sentIds.size(), logons) << c.text;
        EXPECT_EQ(fresh.ports, std::vector<LONG>(fresh.connects.size(), 7001)) << c.text;
        // An empty text marks a successful case, with no notice and no disconnect. A failure shows
        // exactly one notice and disconnects once.
        if (c.text.empty()) {
            EXPECT_TRUE(seen.notices.empty());
            EXPECT_EQ(fresh.disconnects, 0);
        } else {
            // Ends the test if the count is wrong, since the next line needs an entry to read.
            ASSERT_EQ(seen.notices.size(), 1u) << c.text;
            EXPECT_EQ(seen.notices[0].text, c.text);
            EXPECT_EQ(fresh.disconnects, 1) << c.text;
        }
        EXPECT_FALSE(p.AttemptInProgress());
        if (c.outcome != LogonOutcome::loggedOn) {
            // After a failure the lamp must not be left busy.
            EXPECT_FALSE(p.LampBusy()) << c.text;
        }
        EXPECT_EQ(registerAsked, 0) << c.text;
    }
}

TEST_F(LogonProcedure, RealNameCheckOpensThePageOnOk)
{
    SetResourceLanguage(kLangKorean);
    link.answers = {{RPC_OK, 4}};
    notices.answer = IDOK;
    CLogonProcedure p(link);
    // Answering OK opens the page but does not log on: the outcome is still refused.
    EXPECT_EQ(p.DoLogon("player", "pw", record), LogonOutcome::refused);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].style, MB_OKCANCEL);
    // The page address is built from the server that was reached.
    EXPECT_EQ(link.pages, (std::vector<std::string>{"http://10.0.0.1/register/index.php?Act=view"}));
    SetResourceLanguage(kLangEnglish);
}
