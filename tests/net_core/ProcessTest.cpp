// The stand-in server as the demo runs it: a separate process started with a
// configuration file and a script, which the client core logs on to and warps in.
#include <fstream>
#include <iterator>

#include "../support/GameServerProcess.h"
#include "NetCoreSupport.h"

namespace {

using namespace nettest;

// Uses the fixture for its client and its temporary folder; the server runs in a process of its
// own and is not in the fixture's list.
class SeparateServer : public ClientFixture {};

TEST_F(SeparateServer, LogsOnAndWarpsThroughTheProgram)
{
    // SetUp only works out this path. The folder has to exist before the files are written, and
    // TearDown removes it with everything in it.
    std::filesystem::create_directories(folders);
    const auto config = folders / "server.conf";
    const auto script = folders / "script.conf";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the server process reads it. No port is given; the test asks the started process for
    // it.
    std::ofstream(config) << "# accounts and places of the demo\n"
                             "listen 127.0.0.1\n"
                             "account carol pw level=3 mode=1\n"
                             "place 0000000005\n";
    std::ofstream(script) << "on 10087 reply=09   # a shop warp answered 9\n";

    GameServerProcess server;
    const auto errors = folders / "server.err";
    // The registry and the error log are placed in the test's folder too, so runs do not share
    // state and nothing is left behind.
    ASSERT_TRUE(server.Start(
        RHM_GAMESERVER,
        {"--config", config.string(), "--script", script.string(), "--registry", (folders / "registry").string()},
        30000, errors.string()));
    StartupSettings = StartupSettingsRecord{};
    StartupSettings.serverAddress = "127.0.0.1";
    StartupSettings.serverPort = static_cast<LONG>(server.Port());
    CClientLogonLink link(*client);
    CLogonProcedure procedure(link);
    LOGONRECORD record;
    ASSERT_EQ(procedure.DoLogon("carol", "pw", record), LogonOutcome::loggedOn);
    EXPECT_EQ(record.userLevel, 3);
    EXPECT_EQ(record.accountMode, 1);
    // LogOn in the fixture would keep the record; this test drives the procedure itself, so it has
    // to do so before warping.
    g_logonRecord = record;

    // The script's raw reply 9 to the shop warp reaches the caller as 4: the client translates the
    // server's code and does not pass it through.
    EXPECT_EQ(client->WarpIntoAnotherPortal(2, "0000000005", ""), 4);
    // The first argument 0 takes a way into the place that the script does not touch, so the same
    // client now gets in. The refusal before it left the connection usable.
    EXPECT_EQ(client->WarpIntoAnotherPortal(0, "0000000005", ""), 0);
    EXPECT_TRUE(client->Stage().IsInitialised());
    client->Disconnect();
    // A stop asked for ends it cleanly, and it says so.
    EXPECT_EQ(server.Stop(), 0);
    // Read only after Stop has returned, because the line looked for is written as the process
    // ends.
    std::ifstream in(errors);
    // The extra brackets round the first iterator are needed; without them the line would declare
    // a function instead of a string.
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("rhm-gameserver: stopped: asked to by SIGTERM\n"), std::string::npos) << said;
}

TEST_F(SeparateServer, RefusesABadConfiguration)
{
    std::filesystem::create_directories(folders);
    const auto config = folders / "bad.conf";
    // An account line needs a password after the id. The program must then fail to start rather
    // than run without the account.
    std::ofstream(config) << "account carol\n";
    GameServerProcess server;
    EXPECT_FALSE(server.Start(RHM_GAMESERVER, {"--config", config.string()}));
}

TEST(GameServerConfig, LinesParseOrAreRefused)
{
    struct Case {
        const char* line;
        bool ok;
    };
    // Many rows stand in pairs on either side of a rule. Slot 11 is the last of twelve, so slot=12
    // is refused; a place needs three coordinates, so at=1,2 is refused; reply bytes are pairs of
    // hex digits, so reply=0 is refused while 00000000 gives four bytes. A lone "-" stands for no
    // bytes.
    const Case cases[] = {
        {"# only a comment", true},
        {"port 7010", true},
        {"port 70000", false},
        {"account a b level=2 busy=3 expelled=1 result=5 mode=1", true},
        {"account a b colour=3", false},
        {"account a", false},
        {"account a b money=500", true},
        {"account a b money=-1", false},
        {"state /tmp/state.db", true},
        {"item a Clothing 1201 count=2 exist=3 slot=11", true},
        {"item a Clothing", false},
        {"item a Clothing x", false},
        {"item a Clothing 5 count=0", false},
        {"item a Clothing 5 slot=12", false},
        {"appearance a name=Ann nick=Annie sex=2 skin=1 status=1 at=1.5,-2,3 az=0.5 flowers=1,2,3,4 skills=1,2", true},
        {"appearance a at=1,2", false},
        {"appearance a flowers=1,2,3,4,5", false},
        {"appearance a az=nan", false},
        {"environment 0000000001 world=10001 kind=2 colour=0xff8040 music=3 weather=1 owner=ann title=Home", true},
        {"environment 0000000001 size=3", false},
        {"staff 0000000001 ann grade=3", true},
        {"staff 0000000001 ann grade=x", false},
        {"merchant 0000000001 100 at=4000,-3000,120 az=1.5 text=Hello", true},
        {"merchant 0000000001 shop", false},
        {"place 0000000001 state=1 warp=9", true},
        {"place 0000000001 warp=300", false},
        {"on 10073 times=2 delay=10 nested=20069:00002041 after=20031:- reply=00000000", true},
        {"on 10073 reply=0", false},
        {"on 10073 nested=20069", false},
        {"on 10073 delay=999999", false},
        {"bogus", false},
    };
    for (const Case& c : cases) {
        // Fresh options for each line, so that no row can pass or fail because of what an earlier
        // one left behind.
        gameserver::Options o;
        std::string error;
        EXPECT_EQ(gameserver::ReadConfigLine(c.line, o, error), c.ok) << c.line;
    }
    gameserver::Options o;
    std::string error;
    ASSERT_TRUE(gameserver::ReadConfigLine("on 10073 times=2 nested=20069:00002041 reply=0a", o, error));
    // Fatal, as the checks below index the rule; the nested list gets the same guard.
    ASSERT_EQ(o.rules.size(), 1u);
    EXPECT_EQ(o.rules[0].times, 2);
    EXPECT_EQ(o.rules[0].answer, gameserver::Answer::Bytes);
    EXPECT_EQ(o.rules[0].results, (std::vector<BYTE>{0x0A}));
    ASSERT_EQ(o.rules[0].nested.size(), 1u);
    // The hex text is taken pair by pair in written order and is not read as a number, so 00002041
    // ends with 0x41.
    EXPECT_EQ(o.rules[0].nested[0].args, (std::vector<BYTE>{0x00, 0x00, 0x20, 0x41}));
}

} // namespace
