// Log-on through the log-on dialog's procedure, the client core and the stand-in
// server: every result code the server gives and a lost answer.
#include <cmath>

#include "../support/EventWait.h"
#include "NetCoreSupport.h"
#include "app/Strings.h"
#include "gameserver/Stage.h"
#include "replica/ArrivalSpots.h"

namespace {

using namespace nettest;

// One row is one server with one account and one log-on through the dialog's procedure. The
// account options force the server's answer, and the remaining fields say what the client must
// make of it.
struct LogonCase {
    const char* what;
    const char* account; // the account line's options after "<id> secret"
    const char* typedPassword;
    LogonOutcome outcome;
    // This is a function rather than a ready text because the table is built before main runs. The
    // resource string is then loaded when the row is checked.
    CString (*notice)(); // the one box shown, or null for none
    // Counts the calls with id 10001 that the server sees during one DoLogon, so repeats after a
    // busy answer are included.
    int logonCalls;
};

CString Wrong() { return "Your password is incorrect"; }
CString Res(int id) { return LoadResString(id); }

// The busy rows fix the retry limit. With busy=2 two calls are turned away and the third gets in,
// giving 3; with busy=9 the procedure gives up after its fourth call and shows the connect-failed
// box. Results 7, 9, 10 and the unknown 42 share that same box.
const LogonCase kCases[] = {
    {"logged on", "", "secret", LogonOutcome::loggedOn, nullptr, 1},
    {"wrong password", "", "guess", LogonOutcome::refused, &Wrong, 1},
    {"not confirmed", "result=3", "secret", LogonOutcome::refused, [] { return Res(IDS_NOT_AUTHENTICATED); }, 1},
    {"refused", "result=5", "secret", LogonOutcome::refused, [] { return CString(GetUiString(949)); }, 1},
    {"in use", "result=6", "secret", LogonOutcome::refused, [] { return Res(IDS_ACCOUNT_IN_USE); }, 1},
    {"failure 7", "result=7", "secret", LogonOutcome::refused, [] { return Res(IDS_CONNECT_FAILED); }, 1},
    {"failure 9", "result=9", "secret", LogonOutcome::refused, [] { return Res(IDS_CONNECT_FAILED); }, 1},
    {"failure 10", "result=10", "secret", LogonOutcome::refused, [] { return Res(IDS_CONNECT_FAILED); }, 1},
    {"unknown 42", "result=42", "secret", LogonOutcome::refused, [] { return Res(IDS_CONNECT_FAILED); }, 1},
    {"busy twice then in", "busy=2", "secret", LogonOutcome::loggedOn, nullptr, 3},
    {"busy throughout", "busy=9", "secret", LogonOutcome::refused, [] { return Res(IDS_CONNECT_FAILED); }, 4},
    {"same id expelled", "expelled=1", "secret", LogonOutcome::refused, [] { return Res(IDS_SAME_ID_EXPELLED); }, 1},
};

class LogonResults : public ClientFixture {};

TEST_F(LogonResults, EachServerResultGivesItsOutcome)
{
    // The rows share one client and one notice recorder, so each pass has to leave both ready for
    // the next.
    for (const LogonCase& c : kCases) {
        SCOPED_TRACE(c.what);
        gameserver::Options o = ServerOptions();
        // ServerOptions already holds alice; without this the row's account would not be the sole
        // one on the server.
        o.accounts.clear();
        std::string error;
        ASSERT_TRUE(gameserver::ReadConfigLine(std::string("account user secret ") + c.account, o, error)) << error;
        // The reference stays valid as more servers are added, because the fixture's vector holds
        // pointers and not the servers themselves.
        gameserver::GameServer& server = AddServer(o);
        // Drops the box of the row before, so that the count below speaks for this row alone.
        notices.notices.clear();

        LOGONRECORD record;
        EXPECT_EQ(DialogLogOn("127.0.0.1", server.Port(), record, "user", c.typedPassword), c.outcome);
        EXPECT_EQ(server.CallCount(10001), c.logonCalls);
        if (c.notice) {
            // A fatal check, because the next line reads element 0 and must not run on an empty
            // list.
            ASSERT_EQ(notices.notices.size(), 1u);
            EXPECT_EQ(notices.notices[0].text, c.notice().str());
        } else {
            EXPECT_TRUE(notices.notices.empty());
        }
        if (c.outcome == LogonOutcome::loggedOn) {
            EXPECT_STREQ(record.userId, "user");
            EXPECT_EQ(record.userLevel, 1);
            EXPECT_EQ(client->GetState(), CSSClient::stateConnected);
        } else {
            // Every refusal closes the connection first.
            EXPECT_EQ(client->GetState(), CSSClient::stateDisconnected);
        }
        // A row that logged on leaves the client connected, and the next row needs it free to
        // connect to another server. After a refusal the state is already disconnected.
        client->Disconnect();
        server.Stop();
    }
}

TEST_F(LogonResults, NoSuchUserOffersTheRegistrationPage)
{
    // The procedure is built by hand here and not through DialogLogOn, because askRegister has to
    // be set before DoLogon runs.
    gameserver::GameServer& server = AddServer(ServerOptions());
    StartupSettings = StartupSettingsRecord{};
    StartupSettings.serverAddress = "127.0.0.1";
    StartupSettings.serverPort = static_cast<LONG>(server.Port());
    CClientLogonLink link(*client);
    CLogonProcedure procedure(link);
    // Plays the user who agrees to register, which is what leads to the web page being opened.
    procedure.askRegister = [] { return true; };
    LOGONRECORD record;
    EXPECT_EQ(procedure.DoLogon("nobody", "x", record), LogonOutcome::refused);
    ASSERT_EQ(neighbours.webPages.size(), 1u);
    // The service's registration page, on the server the user logs on to.
    EXPECT_EQ(neighbours.webPages[0], "http://127.0.0.1" + LoadResString(IDS_REGISTER_PAGE).str());
}

TEST_F(LogonResults, IdentityCheckOpensThePageOnlyWhenAgreed)
{
    // Both answers run the same refused log-on; the sole difference allowed between them is
    // whether a page opens.
    for (const int answer : {IDOK, IDCANCEL}) {
        gameserver::Options o = ServerOptions();
        // Entry 0 is alice from ServerOptions. Her password is right, so the refusal comes from
        // the forced result alone.
        o.accounts[0].forcedResult = 4;
        gameserver::GameServer& server = AddServer(o);
        neighbours.webPages.clear();
        notices.notices.clear();
        // The value the recorded message box gives back to the procedure, as if the user had
        // pressed that button.
        notices.answer = answer;
        LOGONRECORD record;
        EXPECT_EQ(DialogLogOn("127.0.0.1", server.Port(), record), LogonOutcome::refused);
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].text, LoadResString(IDS_NAME_NOT_CONFIRMED).str());
        EXPECT_EQ(notices.notices[0].style, MB_OKCANCEL);
        EXPECT_EQ(neighbours.webPages.size(), answer == IDOK ? 1u : 0u);
        server.Stop();
    }
}

TEST_F(LogonResults, AConnectionClosedMidCallIsATransportFailure)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    server.AddRule(Act(10001, gameserver::Answer::Close));
    LOGONRECORD record;
    // A lost answer counts as cancelled, not refused: refused is kept for results the server
    // actually gave.
    EXPECT_EQ(DialogLogOn("127.0.0.1", server.Port(), record), LogonOutcome::cancelled);
    ASSERT_EQ(notices.notices.size(), 1u);
    // The box differs from the one for a server that cannot be reached, since here the connection
    // was made and broke during the call.
    EXPECT_EQ(notices.notices[0].text, LoadResString(IDS_LOGON_TIMEOUT).str());
}

TEST_F(LogonResults, AMalformedAnswerIsATransportFailureNotACrash)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    server.AddRule(Act(10001, gameserver::Answer::Malformed));
    // Calls the link directly, below the procedure, because the call's status and its result
    // argument have to be seen separately.
    CClientLogonLink link(*client);
    ASSERT_EQ(link.Connect("127.0.0.1", static_cast<LONG>(server.Port())), 0);
    LOGONRECORD record{};
    SetLogonText(record.userId, "alice");
    // A marker value: if it is still 77 afterwards, the failed call has not written a half-read
    // result.
    DWORD result = 77;
    EXPECT_NE(link.Logon(record, result), RPC_OK);
    EXPECT_EQ(result, 77u);
}

TEST_F(LogonResults, NoServerReachableCancels)
{
    // A port nothing listens on: the server was started and stopped again.
    gameserver::GameServer& server = AddServer(ServerOptions());
    // The port is taken while the server still runs, then kept for an address where connecting
    // must fail.
    const unsigned port = server.Port();
    server.Stop();
    LOGONRECORD record;
    EXPECT_EQ(DialogLogOn("127.0.0.1", port, record), LogonOutcome::cancelled);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, LoadResString(IDS_CONNECT_FAILED).str());
}

TEST_F(LogonResults, TheSameIdLoggingOnAgainExpelsTheFirst)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));

    // A separate connection in the same process, so alice is on the server twice without a second
    // client core.
    RawClient second;
    ASSERT_TRUE(second.Connect("127.0.0.1", server.Port()));
    // Result 11 turns the newcomer away while the older connection is being expelled; it is not
    // yet a log-on.
    EXPECT_EQ(second.Logon("alice", "secret"), 11);
    // The first connection is told why and closed; the next log-on goes through.
    EXPECT_TRUE(testwait::Until([&] { return client->IsDisconnectRequested(); }));
    // This must follow the wait above. Once the first connection has been told to go, the same id
    // and password give 0.
    EXPECT_EQ(second.Logon("alice", "secret"), 0);

    // The server's Disconnected call reaches the client core, which stops.
    struct Handlers : CRHMRpcServerToClient_Stub {
        RPCRESULT Disconnected(SSMACHINEID, SSMACHINEID, const DWORD& reason) override
        {
            reasons.push_back(reason);
            return RPC_OK;
        }
        std::vector<DWORD> reasons;
    } handlers;
    // The handlers may be set this late because the server's call lies in the receive queue until
    // ProcessQueuedMessages hands it out.
    client->SetServerCallHandlers(&handlers);
    // The client has to be running first, or the check that it has stopped would prove nothing.
    client->Start();
    client->ProcessQueuedMessages();
    EXPECT_EQ(handlers.reasons, std::vector<DWORD>{1});
    EXPECT_FALSE(client->IsRunning());
    // The handlers live on this function's stack, while the client lasts until TearDown, so the
    // pointer must not stay behind.
    client->SetServerCallHandlers(nullptr);
}

// Two users whose stored place is the same spot: the one who comes second is told a
// spot beside the first, who stands there, not the first one's own.
TEST_F(LogonResults, AReturningUserDoesNotArriveInsideWhoeverStandsAtTheStoredPlace)
{
    gameserver::Options o = ServerOptions();
    std::string error;
    for (const char* line : {"account bob pw", "appearance alice at=4096,-3750,80", "appearance bob at=4096,-3750,80",
                             "stored-place alice 0000000001", "stored-place bob 0000000001"})
        ASSERT_TRUE(gameserver::ReadConfigLine(line, o, error)) << error;
    gameserver::GameServer& server = AddServer(o);

    // Puts bob on the spot through the place registry, with a made-up machine id and no connection
    // of his own.
    server.Places().Join(static_cast<SSMACHINEID>(0x5001), "bob", "0000000001");
    LOGONRECORD record;
    ASSERT_EQ(DialogLogOn(server.Address().c_str(), server.Port(), record), LogonOutcome::loggedOn);
    const C3DVector at = record.storedPosition;
    // Adding 3750 gives the distance from the stored y of -3750. Arriving exactly at 4096,-3750
    // would give 0 and fail here; the next check keeps the new spot within two personal spaces.
    EXPECT_GE(std::hypot(at.x - 4096, at.y + 3750), in_stage_client::kPersonalSpace);
    EXPECT_LE(std::hypot(at.x - 4096, at.y + 3750), 2 * in_stage_client::kPersonalSpace);
    EXPECT_EQ(at.z, 80);
}

TEST_F(LogonResults, TheRecordTravelsShiftedAndIsNeverEchoedInTheClear)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));
    const std::vector<BYTE> args = server.LastArgs(10001);
    // Built from iterators, so zero bytes in the arguments do not end the text early and the
    // search covers the whole record.
    const std::string wire(args.begin(), args.end());
    EXPECT_EQ(wire.find("secret"), std::string::npos);
    EXPECT_EQ(wire.find("alice"), std::string::npos);
    // The client's traces never hold the password either.
    for (const auto& t : neighbours.traces) EXPECT_EQ(t.find("secret"), std::string::npos);
}

} // namespace
