// The server's calls that act on the main window, through the stub's handlers, with
// everything outside recorded by a fake host.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RecordingMainWindowEventHost.h"
#include "app/GameContext.h"
#include "ui/MainWindowEvents.h"

namespace {

// Calls the event handlers directly and compares the lines they leave in the recording host, in
// order. The host also supplies the answers the handlers ask for, such as whether a warp is
// allowed, the owner's name or whether a send succeeds, so a test changes a host field and calls
// again to reach another branch. The two leading machine ids are passed as none throughout, except
// for the server time, which takes default ones. Settings stay changed until the end of a test,
// while the log is emptied at each reading.
constexpr SSMACHINEID kNone = SSMACHINEID::None;
const SSMACHINEID kOther = static_cast<SSMACHINEID>(0x1002);

class EventsTest : public ::testing::Test {
protected:
    // Swapping leaves the host's log empty, so each check sees just the lines written since the
    // one before it, and an empty result means the handler did nothing that is recorded.
    std::vector<std::string> Take()
    {
        std::vector<std::string> l;
        l.swap(host.log);
        return l;
    }
    // Declared before the handlers, which are constructed with a reference to it.
    RecordingMainWindowEventHost host;
    CMainWindowEvents events{host};
};

// In these cases the number after "can" equals the zone divided by 10000 without its remainder: 5
// gives 0, 20012 gives 2 and -10000 gives -1. The position reaches the bridge cut towards zero, so
// 12.9 becomes 12 and -3.7 becomes -3, where rounding down would give -4.
TEST_F(EventsTest, ServerWarpsGoByZoneUnlessTheAccountIgnoresThem)
{
    const struct {
        LONG zone;
        const char* extra;
        std::vector<std::string> log;
    } cases[] = {
        {5, "", {"argument 7", "can 0 1010100001 []", "bridge WarpIntoOutside 1010100001 12 -3 0 0"}},
        {10001, "pw", {"argument 7", "can 1 1010100001 [pw]", "bridge WarpIntoPrivRoom 1010100001 pw"}},
        {20012, "", {"argument 7", "can 2 1010100001 []", "bridge WarpIntoShop 1010100001", "hide bar", "mode 1"}},
        {30000, "", {"argument 7", "can 3 1010100001 []", "bridge WarpIntoVesto 1010100001"}},
        {40000, "", {"argument 7", "can 4 1010100001 []", "bridge WarpIntoChattel 1010100001"}},
        {50000, "", {"argument 7", "can 5 1010100001 []", "bridge WarpIntoBuildingFront 1010100001"}},
        {-10000, "", {"argument 7", "can -1 1010100001 []", "bridge WarpIntoBuildingFront 1010100001"}},
    };
    for (const auto& c : cases) {
        // The shop case logs a change to mode 1, and in mode 1 warps are ignored, as the last
        // check shows, so each case starts again from 0.
        host.mode = 0;
        events.WarpToLocation(kNone, kNone, "1010100001", c.zone, C3DVector{12.9f, -3.7f, 0.2f}, CString(c.extra), 7);
        EXPECT_EQ(Take(), c.log) << c.zone;
    }
    // Refused: nothing queued. Account mode 1: nothing at all.
    host.canWarp = false;
    events.WarpToLocation(kNone, kNone, "1010100001", 5, C3DVector{}, CString(), 7);
    EXPECT_EQ(Take(), (std::vector<std::string>{"argument 7", "can 0 1010100001 []"}));
    host.mode = 1;
    events.WarpToLocation(kNone, kNone, "1010100001", 5, C3DVector{}, CString(), 7);
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventsTest, PurgedWarpsToTheBuildingFrontOfTheArea)
{
    std::string building, front;
    // The building keeps the first five digits and zeroes the rest. The front joins digits one and
    // two, a 1, and digits four to seven: 12, 1 and 4567 give 1214567. In the second number the
    // third digit is already 1, so its front is simply the first seven digits.
    PurgeWarpTexts(1234567890, building, front);
    EXPECT_EQ(building, "1234500000");
    EXPECT_EQ(front, "1214567");
    PurgeWarpTexts(1010100001, building, front);
    EXPECT_EQ(front, "1010100");
    events.Purged(kNone, kNone);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"can 0 1234500000 []", "bridge WarpIntoBuildingFront 1234500000 1214567"}));
}

// Reason 7 has no string of its own: the program still quits, but without an error line.
TEST_F(EventsTest, DisconnectedShowsTheReasonsStringThenQuits)
{
    const struct {
        DWORD reason;
        std::vector<std::string> log;
    } cases[] = {
        {0, {"error Server closed.", "quit"}}, {1, {"error Logged on elsewhere.", "quit"}},
        {2, {"error Blocked.", "quit"}},       {3, {"error Maintenance.", "quit"}},
        {4, {"error Too long idle.", "quit"}}, {7, {"quit"}},
    };
    for (const auto& c : cases) {
        events.Disconnected(kNone, kNone, c.reason);
        EXPECT_EQ(Take(), c.log) << c.reason;
    }
}

TEST_F(EventsTest, TheOwnerIsAnnouncedStoredAndGivenTheEnvironment)
{
    events.PortalOwnerUserChanged(kNone, kNone);
    EXPECT_EQ(Take(), (std::vector<std::string>{"notice 0 The owner is Amy.", "owner Amy", "environment Amy"}));
    // With no owner name there must be a single error line, and nothing announced or stored.
    host.owner.clear();
    events.PortalOwnerUserChanged(kNone, kNone);
    const auto log = Take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("error PortalOwnerUserChanged", 0), 0u);
    // A changed environment of the place goes to the host, which has the box fetch it.
    events.PortalEnvironmentChanged(kNone, kNone);
    EXPECT_EQ(Take(), (std::vector<std::string>{"environment changed"}));
}

TEST_F(EventsTest, LocationRequestsAreAnsweredOnlyWhenAllowedAndFound)
{
    // Five requests leave three lookups, two answers and one box, so some end without a reply. The
    // number closing an answer is 100 when 100 was passed, but 0 when 5 was.
    events.PlayerLocationRequested(kNone, kNone, CString("bob"), CString("Bob"), CString("hi"), 100, true);
    events.PlayerLocationRequested(kNone, kNone, CString("bob"), CString("Bob"), CString("hi"), 5, true);
    host.locationResult = 1;
    events.PlayerLocationRequested(kNone, kNone, CString("bob"), CString("Bob"), CString("hi"), 5, true);
    events.PlayerLocationRequested(kNone, kNone, CString("bob"), CString("Bob"), CString("hi"), 5, false);
    events.PlayerLocationRequested(kNone, kNone, CString(""), CString("Bob"), CString("hi"), 5, false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"locate Me", "tell bob 1010100001 hi 100", "locate Me",
                                                "tell bob 1010100001 hi 0", "locate Me",
                                                "box Bob keeps where they are to themselves."}));
}

TEST_F(EventsTest, LevelUpsAndBalloonsGoOverKnownAvatarsOnly)
{
    events.PlayerLevelUp(kNone, kNone, kOther);
    host.level = 1;
    events.PlayerLevelUp(kNone, kNone, kOther);
    // An id the host has no avatar for: three level-ups leave only two balloons.
    events.PlayerLevelUp(kNone, kNone, static_cast<SSMACHINEID>(0x9999));
    events.ShowLevelUpTip(kNone, kNone, 7);
    events.ShowPlayerBalloon(kNone, kNone, kOther, 3);
    events.ShowPlayerBalloon(kNone, kNone, kOther, 0x7FFFFFFF);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"balloon 2 Bob Level Up!! picture", "balloon 2 Welcome to level 2! picture",
                                        "level-up tip 7", "balloon 5 "}));
}

TEST_F(EventsTest, FishingResultsSetTheBonusesAndWriteTheLine)
{
    // The lowest set bit from 0x10 upwards picks the string, counting from 1399: 0x30 has bits 4
    // and 5 and gives 1399, while 0x4000 is bit 14 and gives 1399 + 10 = 1409. Zero and 0x8000,
    // one bit too high, fall back to 1398.
    EXPECT_EQ(FishingResultString(0), 1398);
    EXPECT_EQ(FishingResultString(0x10), 1399);
    EXPECT_EQ(FishingResultString(0x30), 1399);
    EXPECT_EQ(FishingResultString(0x4000), 1409);
    EXPECT_EQ(FishingResultString(0x8000), 1398);
    host.action = 55;
    events.FishingResultNotice(kNone, kNone, 0x30, CString("me"));
    // The two flags together are 0x2040, which the recast line shows in decimal as 8256.
    events.FishingResultNotice(kNone, kNone, 0x2000 | 0x40, CString("Bob"));
    EXPECT_EQ(Take(), (std::vector<std::string>{"bait 5", "rod 50", "history You caught: a shoe", "recast 8256",
                                                "skill 65", "history Bob caught: a fish"}));
    // Without a rod even the history line is left out.
    host.rod = false;
    events.FishingResultNotice(kNone, kNone, 0x10, CString("Bob"));
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventsTest, TheServersTimeStandsInTheGameClockUntilTheNextPass)
{
    const COleDateTime server(2026, 3, 4, 21, 30, 0);
    events.SetServerTime({}, {}, server);
    // Compared as day numbers, so date and time of day must both match exactly.
    EXPECT_EQ(static_cast<double>(GetGameContext()->now), static_cast<double>(server));
    EXPECT_EQ(GetGameContext()->now.GetHour(), 21);
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventsTest, EchoesGoBackUnchangedAndAFailedSendSaysSo)
{
    const _GUID uuid{};
    events.RequestAddPlayerItem(kNone, kNone, 1, 2, 3.5f, 4, 5, 6, uuid, 7, CString("x"));
    events.RequestSubPlayerItem(kNone, kNone, 8, uuid, 9, 10, 11);
    events.RequestAddPlayerMoney(kNone, kNone, CString("m"), 12, 13, 14, 15);
    // The failing send is still attempted, so the money line appears a second time before the
    // error.
    host.sends = false;
    events.RequestAddPlayerMoney(kNone, kNone, CString("m"), 12, 13, 14, 15);
    EXPECT_EQ(Take(), (std::vector<std::string>{"add item 1 2 3.50 7 x", "sub item 8 11", "money m 12", "money m 12",
                                                "error AddPlayerMoneyFromClient rpc error "}));
}

} // namespace
