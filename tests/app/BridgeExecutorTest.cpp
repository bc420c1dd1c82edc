/*
 * Runs queued bridge commands against a recording set of services and compares the whole call log.
 * A run takes the word list, shows the busy cursor, may start a loading picture, asks the server
 * for the move, then enters the place or shows a notice, and finally restores the cursor and stops
 * the picture. The pending list and the first-run flag are shared by the process, so the fixture
 * resets both. Pictures appear from the second run on, which is why most tests go through
 * RunLater.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RecordingNotices.h"
#include "TempInstall.h"
#include "app/BridgeCommands.h"
#include "app/ErrorBox.h"
#include "app/Startup.h"
#include "app/Strings.h"

using Words = std::vector<std::string>;

namespace {

// Records every call in order as text; the answers are set per test.
class BridgeServices : public IBridgeServices {
public:
    // Left out of the log, so a blocked run can be checked as an empty log.
    bool IsBridgeBlocked() override { return blocked; }
    void ShowBusyCursor() override { log.push_back("busy"); }
    void ShowNormalCursor() override { log.push_back("normal"); }
    bool LeaveCurrentPortal(bool& result) override
    {
        log.push_back("leave");
        // The answer is filled in even when the return value says the request was not sent. The
        // editor test relies on this to show that a true answer alone is not enough.
        result = leaveAnswer;
        return leaveSent;
    }
    void OpenCharacterEditor() override { log.push_back("editor"); }
    int WarpIntoAnotherPortal(int kind, const std::string& code, const std::string& password) override
    {
        // The brackets make an empty password visible as [].
        log.push_back("warp " + std::to_string(kind) + " " + code + " [" + password + "]");
        // Thrown after logging, so the log still proves that the move was attempted.
        if (throwOnWarp) throw CYException("lost");
        return warpResult;
    }
    void EnterRoom(const std::string& code, int argument) override
    {
        log.push_back("room " + code + " " + std::to_string(argument));
    }
    void EnterOutside(const std::string& code, float x, float y, float z, float angle, int argument) override
    {
        char text[160];
        // Nine significant digits are enough to tell neighbouring floats apart, so the angle is
        // compared exactly: 90 degrees gives 1.57079637.
        std::snprintf(text, sizeof text, "outside %s %.1f %.1f %.1f %.9g %d", code.c_str(), x, y, z, angle, argument);
        log.push_back(text);
        lastAngle = angle;
    }
    void ShowSystemNotice(const char* text) override { log.push_back(std::string("notice ") + text); }
    void QueueWarpToCurrentPosition() override
    {
        log.push_back("requeue");
        // Writes into the pending list while a run is still going on. A test that finds a command
        // afterwards thereby shows that the run did not clear its list after this call.
        SetBridgeCommand(kBridgeWarpIntoOutside, {"0000000000", "1", "2", "3", "0"});
    }
    void StartLoadingPicture(const BridgePicture& picture) override
    {
        std::string text = "picture " + std::to_string(picture.animMode) + " " + std::to_string(picture.delayMs);
        for (const std::string& f : picture.files) text += " " + f;
        log.push_back(text);
    }
    void StopLoadingPicture() override { log.push_back("stop picture"); }

    bool blocked = false;
    bool leaveSent = true, leaveAnswer = true;
    int warpResult = 0;
    bool throwOnWarp = false;
    float lastAngle = 0.0f;
    std::vector<std::string> log;
};

// Language strings whose texts name their numbers ("S13"), so a notice shows which
// entry it came from.
std::string NumberedStrings()
{
    std::string table;
    const int count = 40;
    // The table starts with a two-byte count, low byte first, so 40 becomes 28 00 in hex. The
    // texts follow, each ended by a null.
    table += static_cast<char>(count & 0xFF);
    table += static_cast<char>(count >> 8);
    for (int i = 0; i < count; ++i) table += "S" + std::to_string(i) + '\0';
    return table;
}

class BridgeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The strings have to be on disk before the load below reads them.
        install.Write("Interface/strings.lst", NumberedStrings());
        LoadLanguageStrings();
        ClearBridgeCommand();
        ResetBridgeFirstWarp();
    }
    void TearDown() override
    {
        ClearBridgeCommand();
        ResetBridgeFirstWarp();
    }
    // Runs one list after a first run has happened (so pictures show).
    bool RunLater(const Words& words)
    {
        // A knock ends the walk at once, but the run still counts as the first.
        BridgeServices first;
        // Uses its own services object, so nothing from this preliminary run gets into the log
        // that the test compares.
        SetList({"KnockAndWarpIntoPrivRoom"});
        ExecuteBridgeCommands(first);
        EXPECT_TRUE(BridgeFirstWarpDone());
        SetList(words);
        return ExecuteBridgeCommands(services);
    }
    static void SetList(const Words& words)
    {
        // Fatal assertions need a function that returns void, and they leave only this function,
        // not the test that called it.
        ASSERT_FALSE(words.empty());
        ASSERT_TRUE(SetBridgeCommand(words.front(), Words(words.begin() + 1, words.end())));
    }

    TempInstall install;
    RecordingNotices notices;
    BridgeServices services;
};

} // namespace

// Each command with each move result: what it calls, what it shows, what it returns
// and what stays queued.
TEST_F(BridgeRun, CommandsAndResults)
{
    // Picture lines read: animation mode, delay in milliseconds, then the files in order.
    const std::string building = "picture 2 1000 Interface\\enter_building.gif Interface\\intro_ba.gif";
    const std::string outside =
        "picture 1 1000 Interface\\loading1.gif Interface\\loading2.gif Interface\\loading3.gif";
    const std::string front = "picture 3 1000 Interface\\out.gif Interface\\intro_ba.gif";
    struct Case {
        const char* what;
        Words list;
        int result;
        bool ok;
        Words calls; // between the two cursors
        bool requeued;
    };
    // Results fall into three groups. 0 enters the place. 1 and 4 show a notice, queue a warp to
    // the current position and still return true; 1 uses the command's own failure text, 4 uses
    // S30. The other codes tried, 2 and 9, show the command's text and return false. Outside codes
    // get their sixth and seventh characters set to 0, so 1010123456 becomes 1010100456. The
    // building front command supplies a fixed position and passes its second argument on as the
    // last value.
    const Case cases[] = {
        {"room moved",
         {"WarpIntoPrivRoom", "2010300105"},
         0,
         true,
         {building, "warp 1 2010300105 []", "room 2010300105 0"},
         false},
        {"room with its password as the last word",
         {"WarpIntoPrivRoom", "2010300105", "pw"},
         0,
         true,
         {building, "warp 1 2010300105 [pw]", "room 2010300105 0"},
         false},
        {"shop full", {"WarpIntoShop", "201"}, 1, true, {building, "warp 2 201 []", "notice S15"}, true},
        {"vesto refused", {"WarpIntoVesto", "301"}, 4, true, {building, "warp 3 301 []", "notice S30"}, true},
        {"chattel failed", {"WarpIntoChattel", "401"}, 2, false, {building, "warp 4 401 []", "notice S17"}, false},
        {"outside moved",
         {"WarpIntoOutside", "1010123456", "10.5", "-20", "3", "90"},
         0,
         true,
         {outside, "warp 0 1010100456 []", "outside 1010100456 10.5 -20.0 3.0 1.57079637 0"},
         false},
        {"outside failed",
         {"warpintooutside", "1010100000", "1", "2", "3", "0"},
         9,
         false,
         {outside, "warp 0 1010100000 []", "notice S14"},
         false},
        {"building front",
         {"WarpIntoBuildingFront", "7777777", "3"},
         0,
         true,
         {front, "warp 0 7777700 []", "outside 7777700 4832.0 -3872.0 100.0 0 3"},
         false},
        {"building front refused",
         {"WarpIntoBuildingFront", "7777777", "3"},
         4,
         true,
         {front, "warp 0 7777700 []", "notice S30"},
         true},
        // Codes too short to have the sixth and seventh characters keep what they have.
        {"short code",
         {"WarpIntoOutside", "123456", "0", "0", "0", "0"},
         0,
         true,
         {outside, "warp 0 123450 []", "outside 123450 0.0 0.0 0.0 0 0"},
         false},
        {"short code",
         {"WarpIntoOutside", "12345", "0", "0", "0", "0"},
         0,
         true,
         {outside, "warp 0 12345 []", "outside 12345 0.0 0.0 0.0 0 0"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a fresh object, as both the log and the prepared answers would otherwise
        // carry over.
        services = BridgeServices();
        services.warpResult = c.result;
        EXPECT_EQ(RunLater(c.list), c.ok);
        Words expected{"busy"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        if (c.requeued) expected.push_back("requeue");
        expected.push_back("normal");
        // The picture goes whatever the result.
        expected.push_back("stop picture");
        EXPECT_EQ(services.log, expected);
        // Only a requeued warp may remain; the command that ran is gone from the list.
        EXPECT_EQ(HasBridgeCommand(), c.requeued);
        ClearBridgeCommand();
    }
}

TEST_F(BridgeRun, AngleIsTurnedIntoRadiansInSinglePrecision)
{
    EXPECT_TRUE(RunLater({"WarpIntoOutside", "1010100000", "0", "0", "0", "180"}));
    // Compares within a few float steps rather than bit for bit.
    EXPECT_FLOAT_EQ(services.lastAngle, 3.1415927f);
}

// Words that are missing or are not what the command reads end the walk before any
// move: nothing is sent to the server.
TEST_F(BridgeRun, MissingOrBadArgumentsMoveNothing)
{
    struct Case {
        Words list;
        Words calls;
    };
    // Too few words end the walk silently. Words that are there but cannot be read add the
    // command's failure notice. That covers trailing letters as in 1x, nan, an empty code, and
    // 99999999999, which is larger than 32 bits can hold.
    const Case cases[] = {
        {{"WarpIntoOutside", "1010100000", "1", "2", "3"}, {}},
        {{"WarpIntoBuildingFront", "1010100000"}, {}},
        {{"WarpIntoPrivRoom"}, {}},
        {{"FirstConnect", "10.0.0.1"}, {}},
        {{"WarpIntoOutside", "1010100000", "1x", "2", "3", "0"}, {"notice S14"}},
        {{"WarpIntoOutside", "1010100000", "nan", "2", "3", "0"}, {"notice S14"}},
        {{"WarpIntoOutside", "1a10100000", "1", "2", "3", "0"}, {"notice S14"}},
        {{"WarpIntoBuildingFront", "1010100000", "three"}, {"notice S14"}},
        {{"WarpIntoShop", "99999999999"}, {"notice S15"}},
        {{"WarpIntoChattel", ""}, {"notice S17"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.front() + " " + std::to_string(c.list.size()));
        services = BridgeServices();
        EXPECT_FALSE(RunLater(c.list));
        Words expected{"busy"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        expected.push_back("normal");
        // No picture line is expected even though RunLater allows pictures, so the arguments are
        // checked before a picture starts.
        EXPECT_EQ(services.log, expected);
        EXPECT_FALSE(HasBridgeCommand());
    }
}

TEST_F(BridgeRun, FirstConnectAloneChangesTheServerAndReportsNothingMoved)
{
    // Starting values differ from those in the command, so the change can be seen.
    StartupSettings.serverAddress = "127.0.0.1";
    StartupSettings.serverPort = 1;
    SetList({"FirstConnect", "10.1.2.3", "7401"});
    // False although the address was taken over: the return value tells whether a move happened.
    EXPECT_FALSE(ExecuteBridgeCommands(services));
    EXPECT_STREQ(StartupSettings.serverAddress.c_str(), "10.1.2.3");
    EXPECT_EQ(StartupSettings.serverPort, 7401);
    EXPECT_EQ(services.log, (Words{"busy", "normal"}));

    // A port that is not a number leaves both as they were.
    SetList({"FirstConnect", "10.9.9.9", "74O1"});
    // The port word contains the letter O. The address stays too, so neither value is stored until
    // the port has been read.
    EXPECT_FALSE(ExecuteBridgeCommands(services));
    EXPECT_STREQ(StartupSettings.serverAddress.c_str(), "10.1.2.3");
    EXPECT_EQ(StartupSettings.serverPort, 7401);
}

TEST_F(BridgeRun, PasswordOnlyAsTheLastWord)
{
    // The list cannot be built by one writer with a second command in it; the walk
    // reads whatever it holds.
    SetList({"WarpIntoPrivRoom", "2010300105", "pw", "WarpIntoShop", "201"});
    // The move before the unknown word already succeeded, and the walk's early end does not turn
    // that into a failure. No picture is logged because this is a first run.
    EXPECT_TRUE(ExecuteBridgeCommands(services));
    // The password word is then read as a command name, which ends the walk.
    EXPECT_EQ(services.log, (Words{"busy", "warp 1 2010300105 []", "room 2010300105 0", "normal"}));
}

TEST_F(BridgeRun, WalkEndsAtAnUnknownWordOrAKnock)
{
    // FirstConnect uses up h and 1, so Teleport is the next word read as a command. The shop
    // behind it is never reached.
    SetList({"FirstConnect", "h", "1", "Teleport", "WarpIntoShop", "201"});
    EXPECT_FALSE(ExecuteBridgeCommands(services));
    SetList({"KnockAndWarpIntoPrivRoom", "2010300105"});
    EXPECT_FALSE(ExecuteBridgeCommands(services));
    // Both runs share one log; each restores the cursor although its walk was cut short.
    EXPECT_EQ(services.log, (Words{"busy", "normal", "busy", "normal"}));
    EXPECT_FALSE(HasBridgeCommand());
}

TEST_F(BridgeRun, CharacterEditorKeepsItsPicture)
{
    struct Case {
        bool sent, answer, ok;
        Words calls;
    };
    // The editor opens only if the request was sent and the answer was true.
    const Case cases[] = {
        {true, true, true, {"leave", "editor"}},
        {true, false, false, {"leave"}},
        {false, true, false, {"leave"}},
    };
    for (const Case& c : cases) {
        services = BridgeServices();
        services.leaveSent = c.sent;
        services.leaveAnswer = c.answer;
        EXPECT_EQ(RunLater({"SetPlayerAppearance"}), c.ok);
        Words expected{"busy"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        expected.push_back("normal");
        // Neither a picture start nor a stop is logged, even though this is a later run.
        EXPECT_EQ(services.log, expected);
    }
}

TEST_F(BridgeRun, FirstRunShowsNoPicture)
{
    EXPECT_FALSE(BridgeFirstWarpDone());
    SetList({"WarpIntoOutside", "1010100000", "1", "2", "3", "0"});
    EXPECT_TRUE(ExecuteBridgeCommands(services));
    // The same command on a later run would log a picture before the warp and a stop at the end.
    // Here none was started, so none is stopped.
    EXPECT_EQ(services.log, (Words{"busy", "warp 0 1010100000 []", "outside 1010100000 1.0 2.0 3.0 0 0", "normal"}));
    EXPECT_TRUE(BridgeFirstWarpDone());

    // A failed first run also ends the first run.
    ResetBridgeFirstWarp();
    services = BridgeServices();
    services.warpResult = 7;
    SetList({"WarpIntoShop", "201"});
    EXPECT_FALSE(ExecuteBridgeCommands(services));
    EXPECT_EQ(services.log, (Words{"busy", "warp 2 201 []", "notice S15", "normal"}));
    EXPECT_TRUE(BridgeFirstWarpDone());
}

TEST_F(BridgeRun, BlockedOrEmptyListsReportSuccess)
{
    services.blocked = true;
    SetList({"WarpIntoShop", "201"});
    // Blocking drops the queued command and reports success. It touches no cursor and does not use
    // up the first run.
    EXPECT_TRUE(ExecuteBridgeCommands(services));
    EXPECT_FALSE(HasBridgeCommand());
    EXPECT_TRUE(services.log.empty());
    EXPECT_FALSE(BridgeFirstWarpDone());

    services.blocked = false;
    // The list is empty by now, and an empty run succeeds without even changing the cursor.
    EXPECT_TRUE(ExecuteBridgeCommands(services));
    EXPECT_TRUE(services.log.empty());
}

TEST_F(BridgeRun, FrameworkExceptionEndsTheWalkAndStopsItsPicture)
{
    services.throwOnWarp = true;
    // The exception does not escape the run. It turns into false, without a notice, and the cursor
    // and picture are still put back in the usual order.
    EXPECT_FALSE(RunLater({"WarpIntoShop", "201"}));
    EXPECT_EQ(services.log, (Words{"busy", "picture 2 1000 Interface\\enter_building.gif Interface\\intro_ba.gif",
                                   "warp 2 201 []", "normal", "stop picture"}));
    EXPECT_FALSE(HasBridgeCommand());
}
