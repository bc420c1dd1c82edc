// The warp routines against one or two stand-in servers: query counts and pauses,
// the progress of a warp, the warp results, staying on the same server, moving to
// another one with a real reconnect and re-log-on, and the origin code.
#include "../support/EventWait.h"
#include "NetCoreSupport.h"
#include "app/Strings.h"
#include "platform/QuitSignals.h"

#include <utility>

namespace {

using namespace nettest;

constexpr DWORD kQuery = 10073;
constexpr DWORD kLeave = 10031;
constexpr DWORD kWarpOutside = 10079;
constexpr DWORD kEOInitialize = 10059;

// Builds the query's results in the order state, address, port. With the defaults the address is
// empty and the port 0, which suits the tests that script only the state.
std::vector<BYTE> QueryAnswer(DWORD state, const char* address = "", UINT port = 0)
{
    return Results(state, CString(address), port);
}

// A quit the user gives while a warp waits (a signal, say) comes with the pause given;
// the log-on before the warp pauses too, so the pauses count from the warp on.
const std::vector<DWORD>* g_sleepsSoFar = nullptr;
// Number of recorded pauses at which the quit is reported. With 2, the check stays false through
// the first pause and turns true once the second is recorded.
size_t g_quitAfterSleeps = 0;
// A null g_sleepsSoFar means nothing is being counted, so the check then answers false whatever
// the threshold is.
bool QuitAfterSleeps() { return g_sleepsSoFar && g_sleepsSoFar->size() >= g_quitAfterSleeps; }

class Warps : public ClientFixture {
protected:
    // Adds a server, logs the client on and returns with an empty list of pauses, so a test sees
    // just those of its own warp. A failed log-on is reported but does not stop the test.
    gameserver::GameServer& LoggedOnServer(gameserver::Options o = ServerOptions())
    {
        gameserver::GameServer& s = AddServer(std::move(o));
        // Counting is suspended during the log-on, since its pauses could otherwise reach the
        // threshold and report a quit before the warp begins. The list is cleared before counting
        // resumes for the same reason.
        const std::vector<DWORD>* quitCounting = std::exchange(g_sleepsSoFar, nullptr);
        EXPECT_TRUE(LogOn(s));
        clock.sleeps.clear();
        g_sleepsSoFar = quitCounting;
        return s;
    }
};

// State 0 lets the player in after one query. State 1 is asked again, up to four queries, with a
// pause after each one, the last included: 4 x 1000 for type 0 and 4 x 2000 for type 1. States 2
// and 4 refuse at once without a pause, and state 4 alone leaves the trace checked here.
TEST_F(Warps, CanWarpIntoAsksAtMostFourTimesWithItsPauses)
{
    struct Case {
        int type;
        DWORD state;
        bool answer;
        int queries;
        std::vector<DWORD> sleeps;
    };
    const Case cases[] = {
        {0, 0, true, 1, {}},
        {0, 1, false, 4, {1000, 1000, 1000, 1000}},
        {1, 1, false, 4, {2000, 2000, 2000, 2000}},
        {2, 2, false, 1, {}},
        {0, 4, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " state " << c.state);
        gameserver::GameServer& server = LoggedOnServer();
        server.AddRule(Answer(kQuery, QueryAnswer(c.state)));
        EXPECT_EQ(client->CanWarpInto(c.type, "0000000001"), c.answer);
        EXPECT_EQ(server.CallCount(kQuery), c.queries);
        EXPECT_EQ(clock.sleeps, c.sleeps);
        EXPECT_EQ(neighbours.HasTrace("CRHMClient::PreProcessWarp failure GPOS_OUTSIDENOTLOADED"), c.state == 4);
        // Each case gets its own server and a new log-on, so the call counts start from zero. The
        // traces must be cleared by hand, or the one from state 4 would still be found by a later
        // case.
        client->Disconnect();
        server.Stop();
        neighbours.traces.clear();
    }
}

TEST_F(Warps, CanWarpIntoFailsOnAMalformedOrMissingAnswer)
{
    gameserver::GameServer& server = LoggedOnServer();
    // The last argument limits the rule to one call, so the next query meets the next rule, and
    // the third one gets the server's normal answer.
    server.AddRule(Act(kQuery, gameserver::Answer::Malformed, 1));
    EXPECT_FALSE(client->CanWarpInto(0, "0000000001"));
    EXPECT_TRUE(neighbours.HasTrace("CRHMClient::PreProcessWarp failure..at"));

    server.AddRule(Act(kQuery, gameserver::Answer::None, 1));
    const DWORD saved = RpcReplyTimeOut;
    // The reply timeout is a global shared with the other tests. It is shortened so the unanswered
    // query ends soon, and restored before the final query, which needs a normal wait.
    RpcReplyTimeOut = 200;
    EXPECT_FALSE(client->CanWarpInto(0, "0000000001"));
    RpcReplyTimeOut = saved;
    // The connection is still usable afterwards.
    EXPECT_TRUE(client->CanWarpInto(0, "0000000001"));
}

// A real warp is more patient than CanWarpInto: seven queries instead of four, each followed by a
// pause of 1000. Giving up returns 2, puts the progress back to 0 and leaves the connection up,
// since neither the leave call nor the warp call has been made.
TEST_F(Warps, PreparationGivesUpAfterSevenBusyAnswers)
{
    gameserver::GameServer& server = LoggedOnServer();
    server.AddRule(Answer(kQuery, QueryAnswer(1)));
    EXPECT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 2);
    EXPECT_EQ(server.CallCount(kQuery), 7);
    EXPECT_EQ(clock.sleeps, std::vector<DWORD>(7, 1000));
    EXPECT_EQ(GetWarpProgress(), 0.0);
    EXPECT_EQ(server.CallCount(kLeave), 0);
    EXPECT_EQ(client->GetState(), CSSClient::stateConnected);
}

TEST_F(Warps, ASuccessfulWarpOnTheSameServerPassesEveryProgressStep)
{
    gameserver::Options o = ServerOptions();
    gameserver::GameServer& server = AddServer(o);
    std::vector<double> atServer;
    // The observer notes the progress at the moment the server handles a call, which shows steps
    // that progressSeen does not hold, such as the 0.24 at the warp call.
    server.SetCallObserver([&](DWORD id) {
        if (id == kWarpOutside || id == kEOInitialize) atServer.push_back(GetWarpProgress());
    });
    ASSERT_TRUE(LogOn(server));
    clock.sleeps.clear();
    neighbours.progressSeen.clear();

    EXPECT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 0);
    EXPECT_EQ(server.CallCount(kLeave), 1);
    EXPECT_EQ(server.ConnectionCount(), 1); // never reconnected
    EXPECT_TRUE(client->Stage().IsInitialised());
    EXPECT_EQ(GetWarpProgress(), 1.0);
    // 0.2 when the place is read, 0.24 at the warp call, 0.85 at the start of
    // replication and in the debug trace.
    EXPECT_EQ(neighbours.progressSeen, (std::vector<double>{0.2f, 0.85f}));
    // The literals are floats on purpose. 0.24f widened to double differs from the double 0.24,
    // and the vectors are compared exactly.
    EXPECT_EQ(atServer, (std::vector<double>{0.24f, 0.85f}));
    EXPECT_EQ(clock.sleeps, std::vector<DWORD>{500});
    EXPECT_EQ(client->ServerAddress(), "127.0.0.1");
    EXPECT_EQ(client->ServerPort(), server.Port());
    ASSERT_EQ(neighbours.debugTraces.size(), 1u);
    EXPECT_EQ(neighbours.debugTraces[0], "0\t\t\tWarpInto[0]0000000001");
    // First successful preparation of the run: the hand phone reloads, the party
    // text stays, the kept record is marked entered.
    EXPECT_EQ(neighbours.handPhoneReloads, 1);
    EXPECT_EQ(neighbours.partyCleared, 0);
    EXPECT_TRUE(g_logonRecord.entered);
    EXPECT_TRUE(neighbours.HasTrace("CRHMClient::PostProcessWarp b_success"));
}

// The server's result byte decides both the return value and the fate of the connection. Results
// 0, 4 and 9 return 0, 1 and 4 and stay connected, while 5 and 1 both return 3 and disconnect. The
// failure trace comes with every listed result but 0 and 9, and the stage is initialised for 0
// alone.
TEST_F(Warps, WarpResultsMapToTheirReturns)
{
    struct Case {
        BYTE result;
        int returned;
        LONG state;
    };
    const Case cases[] = {
        {0, 0, CSSClient::stateConnected},    {4, 1, CSSClient::stateConnected},    {9, 4, CSSClient::stateConnected},
        {5, 3, CSSClient::stateDisconnected}, {1, 3, CSSClient::stateDisconnected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.result));
        gameserver::Options o = ServerOptions();
        o.places[0].warpResult = c.result;
        gameserver::GameServer& server = LoggedOnServer(o);
        EXPECT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), c.returned);
        EXPECT_EQ(client->GetState(), c.state);
        EXPECT_EQ(neighbours.HasTrace("CRHMClient::WarpIntoPrivRoom failure"), c.result != 0 && c.result != 9);
        EXPECT_EQ(client->Stage().IsInitialised(), c.result == 0);
        client->Disconnect();
        server.Stop();
        neighbours.traces.clear();
    }
}

TEST_F(Warps, AFailedWarpCallOrLostAnswerDisconnects)
{
    gameserver::GameServer& server = LoggedOnServer();
    // The server closes the connection in place of answering the warp call, so the client cannot
    // know whether the warp took place. It returns 3, and the progress stays at 0.7 instead of
    // going back to 0.
    server.AddRule(Act(kWarpOutside, gameserver::Answer::Close, 1));
    EXPECT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 3);
    EXPECT_EQ(client->GetState(), CSSClient::stateDisconnected);
    EXPECT_FLOAT_EQ(GetWarpProgress(), 0.7f);
}

TEST_F(Warps, ReplicationThatDoesNotStartEndsTheWarpDisconnected)
{
    gameserver::GameServer& server = LoggedOnServer();
    server.AddRule(Answer(kEOInitialize, Results(false)));
    EXPECT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 3);
    EXPECT_EQ(server.CallCount(kEOInitialize), 3);
    // The 500 comes before the first try, and each of the three refused tries is followed by 2000,
    // the last one too.
    EXPECT_EQ(clock.sleeps, (std::vector<DWORD>{500, 2000, 2000, 2000}));
    EXPECT_EQ(client->GetState(), CSSClient::stateDisconnected);
    EXPECT_TRUE(neighbours.HasTrace("CRHMClient::PostProcessWarp failure"));
}

// The user's quit cancels the call a warp waits on; every try and pause still left
// would only hold the way out.
TEST_F(Warps, AQuitEndsTheWarpsTriesAndPauses)
{
    struct Case {
        const char* what;
        size_t quitAfter;
        std::function<int()> run;
        int returned;
        std::vector<DWORD> sleeps;
        DWORD call;    // the call that is not asked again
        int callsMade; // how often it was
    };
    // Shared by two cases that differ just in when the quit comes. LoggedOnServer runs inside the
    // lambda, after the quit check is installed, which is why it has to suspend the counting.
    const auto stalledReplication = [this] {
        LoggedOnServer().AddRule(Answer(kEOInitialize, Results(false)));
        return client->WarpIntoAnotherPortal(0, "0000000001", "");
    };
    // The pauses show where each quit lands. With quitAfter 1, the 500 before replication already
    // reaches the threshold, so no try is made. With 2, that pause passes, one try is refused, and
    // the 2000 after it brings the quit. The two busy cases stop after one query and one pause,
    // instead of seven or four.
    const Case cases[] = {
        {"replication that does not start, quit in the first pause", 1, stalledReplication, 3, {500}, kEOInitialize, 0},
        {"replication that does not start, quit after its first try",
         2,
         stalledReplication,
         3,
         {500, 2000},
         kEOInitialize,
         1},
        {"a warp to a busy destination",
         1,
         [this] {
             LoggedOnServer().AddRule(Answer(kQuery, QueryAnswer(1)));
             return client->WarpIntoAnotherPortal(0, "0000000001", "");
         },
         2,
         {1000},
         kQuery,
         1},
        {"asking whether a busy destination can be entered",
         1,
         [this] {
             LoggedOnServer().AddRule(Answer(kQuery, QueryAnswer(1)));
             return client->CanWarpInto(0, "0000000001") ? 1 : 0;
         },
         0,
         {1000},
         kQuery,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stale pauses from the case before are dropped before the counter is connected, or the
        // threshold could be met at once.
        clock.sleeps.clear();
        g_sleepsSoFar = &clock.sleeps;
        g_quitAfterSleeps = c.quitAfter;
        platform::SetQuitCheck(&QuitAfterSleeps);
        const int returned = c.run();
        // The check is removed before the counter and before the clean-up below, so the quit does
        // not reach beyond the call under test.
        platform::SetQuitCheck(nullptr);
        g_sleepsSoFar = nullptr;
        EXPECT_EQ(returned, c.returned);
        EXPECT_EQ(clock.sleeps, c.sleeps);
        // run() added the server itself, so the newest entry in servers is the one this case
        // talked to.
        EXPECT_EQ(servers.back()->CallCount(c.call), c.callsMade);
        client->Disconnect();
        servers.back()->Stop();
    }
}

TEST_F(Warps, AQuitEndsTheReconnectsToAnotherServer)
{
    // The lambda changes the second server's options, so the first log-on succeeds and only the
    // one after the move is turned down.
    auto [first, second] = TwoServers([](gameserver::Options& b) { b.accounts[0].expelled = 1000; });
    ASSERT_TRUE(LogOn(*first));
    clock.sleeps.clear();
    // Counting starts after the log-on to the first server. The threshold of 1 is then met by the
    // 1000 pause that follows the first refused log-on on the second server.
    g_sleepsSoFar = &clock.sleeps;
    g_quitAfterSleeps = 1;
    platform::SetQuitCheck(&QuitAfterSleeps);
    EXPECT_EQ(client->WarpIntoAnotherPortal(0, "0000000002", ""), 3);
    platform::SetQuitCheck(nullptr);
    g_sleepsSoFar = nullptr;
    // One connection and one log-on, not three of five each.
    EXPECT_EQ(second->ConnectionCount(), 1);
    EXPECT_EQ(second->CallCount(10001), 1);
    EXPECT_EQ(clock.sleeps, std::vector<DWORD>{1000});
    EXPECT_EQ(client->GetState(), CSSClient::stateDisconnected);
}

TEST_F(Warps, WarpToAnotherServerReconnectsAndLogsOnAgain)
{
    auto [first, second] = TwoServers();
    ASSERT_TRUE(LogOn(*first));
    clock.sleeps.clear();
    // With the record already marked entered, the warp clears the party text, so partyCleared is 1
    // here. The first warp of a run leaves it at 0.
    g_logonRecord.entered = true; // not the first warp of the run

    EXPECT_EQ(client->WarpIntoAnotherPortal(0, "0000000002", ""), 0);
    EXPECT_EQ(client->GetServerAddr(), "127.0.0.2");
    EXPECT_EQ(second->ConnectionCount(), 1);
    EXPECT_EQ(second->CallCount(10001), 1);
    EXPECT_EQ(second->CallCount(kWarpOutside), 1);
    // No leave call goes to the old server when the warp changes servers; it just loses the
    // connection, as the last check confirms.
    EXPECT_EQ(first->CallCount(kLeave), 0);
    EXPECT_EQ(first->CallCount(kWarpOutside), 0);
    EXPECT_TRUE(client->Stage().IsInitialised());
    EXPECT_EQ(neighbours.partyCleared, 1);
    EXPECT_EQ(neighbours.handPhoneReloads, 1);
    EXPECT_EQ(client->ServerAddress(), "127.0.0.2");
    EXPECT_TRUE(neighbours.HasTrace("Trying to reconnecting to 127.0.0.2:"));
    EXPECT_TRUE(neighbours.HasTrace("Reconnecting to 127.0.0.2:"));
    // The old server saw the connection go.
    EXPECT_TRUE(testwait::Until([&old = first] { return old->OpenSessions() == 0; }));
}

TEST_F(Warps, ReLogOnAnsweredElevenReallyReconnectsForEachAttempt)
{
    auto [first, second] = TwoServers([](gameserver::Options& b) { b.accounts[0].expelled = 1000; });
    ASSERT_TRUE(LogOn(*first));
    clock.sleeps.clear();

    EXPECT_EQ(client->WarpIntoAnotherPortal(0, "0000000002", ""), 3);
    // Three attempts, each a fresh connection with five log-ons.
    EXPECT_EQ(second->ConnectionCount(), 3);
    EXPECT_EQ(second->CallCount(10001), 15);
    // Each attempt adds five pauses of 1000, one per log-on, and then one of 2000. Three attempts
    // make 18 entries, and the 2000 is there after the last attempt as well.
    std::vector<DWORD> expected;
    for (int attempt = 0; attempt < 3; ++attempt) {
        for (int i = 0; i < 5; ++i) expected.push_back(1000);
        expected.push_back(2000);
    }
    EXPECT_EQ(clock.sleeps, expected);
    EXPECT_EQ(client->GetState(), CSSClient::stateDisconnected);
    EXPECT_TRUE(neighbours.HasTrace("CRHMClient::PreProcessWarp try again"));
}

TEST_F(Warps, AReLogOnWithoutAnswerShowsTheFatalNotice)
{
    auto [first, second] = TwoServers();
    // No count is given, so the rule closes the connection on every log-on to the second server.
    // Each of the three attempts therefore ends in its own notice.
    second->AddRule(Act(10001, gameserver::Answer::Close));
    ASSERT_TRUE(LogOn(*first));
    EXPECT_EQ(client->WarpIntoAnotherPortal(0, "0000000002", ""), 3);
    EXPECT_EQ(second->ConnectionCount(), 3);
    EXPECT_EQ(neighbours.systemNotices, std::vector<std::string>(3, LoadResString(IDS_UNKNOWN_ERROR).str()));
}

TEST_F(Warps, OriginCodeAndWarpArgumentFollowTheirRules)
{
    struct Case {
        const char* what;
        rhmnet::WorldPlace place;
        bool setOrigin;
        bool setArgument;
        int argument;
        const char* origin;
        int sentArgument;
    };
    // The origin is sent as ten digits padded with zeros. A code set beforehand wins in the
    // outdoor place, so 42 replaces 1234, but is ignored in the place numbered 10000 and when
    // there is no world. The argument 55 goes through, while 150 and -1 are sent as 0.
    const Case cases[] = {
        {"outdoor with origin", {true, 100, 1234}, true, true, 55, "0000000042", 55},
        {"outdoor without origin", {true, 100, 1234}, false, true, 150, "0000001234", 0},
        {"private room ignores origin", {true, 10000, 777}, true, true, -1, "0000000777", 0},
        {"no world", {false, 0, 0}, true, false, 0, "0000000000", 0},
    };
    gameserver::GameServer& server = LoggedOnServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        neighbours.place = c.place;
        if (c.setOrigin) SetWarpOriginRoomCode(42);
        if (c.setArgument) SetWarpArgument(c.argument);
        ASSERT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 0);
        // WarpIntoOutside: origin, destination, argument.
        EXPECT_EQ(server.LastArgs(kWarpOutside),
                  Results(CString(c.origin), CString("0000000001"), static_cast<int>(c.sentArgument)));
    }
    // Flags last only to the end of the warp call.
    neighbours.place = {true, 100, 1234};
    // The last case set the origin 42 without its being used. This warp sets nothing and must send
    // the place's own 1234 and an argument of 0, so even an unused origin does not survive the
    // warp.
    ASSERT_EQ(client->WarpIntoAnotherPortal(0, "0000000001", ""), 0);
    EXPECT_EQ(server.LastArgs(kWarpOutside), Results(CString("0000001234"), CString("0000000001"), 0));
}

TEST_F(Warps, EachTypeMakesItsOwnCall)
{
    struct Case {
        int type;
        DWORD id;
        std::vector<BYTE> args;
    };
    // Set once, before the loop, so the order of the cases matters: type 1 sends the 7, and type 2
    // after it is expected to send 0.
    SetWarpArgument(7);
    const Case cases[] = {
        {1, 10075, Results(CString("0000000000"), CString("0000000001"), CString("pw"), 7)},
        {2, 10087, Results(CString("0000000000"), CString("0000000001"), 0)},
        {3, 10091, Results(CString("0000000001"))},
        {4, 10083, Results(CString("0000000001"), CString("pw"))},
    };
    gameserver::GameServer& server = LoggedOnServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(client->WarpIntoAnotherPortal(c.type, "0000000001", "pw"), 0);
        EXPECT_EQ(server.LastArgs(c.id), c.args);
    }
    // A type with no call of its own returns 2, the same value as a preparation that gives up.
    EXPECT_EQ(client->WarpIntoAnotherPortal(7, "0000000001", ""), 2);
}

TEST_F(Warps, AServerCallNestedInAPendingQueryRunsDuringTheWait)
{
    gameserver::GameServer& server = LoggedOnServer();
    gameserver::Rule rule;
    rule.id = kQuery;
    rule.times = 1;
    // The server sends call 20069 while the query is still open. The client has to run it inside
    // its wait and still take the query's own answer, so both the true result and the new
    // threshold are checked.
    rule.nested.push_back({20069, Results(25.5f)});
    server.AddRule(rule);
    EXPECT_TRUE(client->CanWarpInto(0, "0000000001"));
    EXPECT_FLOAT_EQ(client->m_positionAnnounceThreshold, 25.5f);
}

TEST_F(Warps, QueryForAnUnknownPlaceFails)
{
    LoggedOnServer();
    // An unknown destination fails in the preparation, so the result is 2, the connection is kept,
    // and the trace is the same as for a malformed answer.
    EXPECT_EQ(client->WarpIntoAnotherPortal(0, "0000000099", ""), 2);
    EXPECT_EQ(client->GetState(), CSSClient::stateConnected);
    EXPECT_TRUE(neighbours.HasTrace("CRHMClient::PreProcessWarp failure..at"));
}

} // namespace

// A room's exit asks for the town's own code (its last five digits 0): the player is put
// on the town's first outdoor place listed, with everyone there; a town with no place
// listed, or a code that only looks like it, is not held.
TEST_F(Warps, ATownsOwnCodeLeadsToItsFirstOutdoorPlace)
{
    gameserver::Options o = ServerOptions();
    // The first place listed shares the town's first five digits, 10101, yet must be passed over.
    // 1010100001 is the first one that fits the code 1010100000, ahead of 1010100002.
    o.places = {{"1010110001", 0, 0}, {"1010100001", 0, 0}, {"1010100002", 0, 0}};
    gameserver::GameServer& server = LoggedOnServer(o);
    EXPECT_EQ(client->WarpIntoAnotherPortal(0, "1010100000", ""), 0);
    EXPECT_EQ(server.PlaceOfUser("alice"), "1010100001");
    // The first code belongs to a town with no place listed, the second has nine digits instead of
    // ten, and the third ends in 10000, not in five zeros. Each is refused with 2 and leaves the
    // player where the first warp put him.
    for (const char* code : {"1020300000", "101010000", "1010110000"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(client->WarpIntoAnotherPortal(0, code, ""), 2);
        EXPECT_EQ(server.PlaceOfUser("alice"), "1010100001");
    }
}
