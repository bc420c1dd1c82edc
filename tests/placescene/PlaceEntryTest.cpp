// Entering rooms and outdoor places, each server call's failure, the season and
// environment-kind rules, and the place's server calls.
#include <gtest/gtest.h>

#include "PlaceSceneFake.h"
#include "RecordingNotices.h"
#include "app/GameContext.h"
#include "objects/PlaceEntry.h"
#include "radedoziraze/KWException.h"

namespace {

// The place scene answering every server question, in a world, following the steps
// without making a character.
class EntryScene : public FakePlaceScene {
public:
    // Fills in a full set of good answers, so a test spoils only the one it is about. The numbers
    // differ where they can, which lets an expected step show which field it came from: value 7,
    // further 4 and music 5 all appear in the "environment box" step.
    EntryScene()
    {
        environment.ok = true;
        environment.world = 20;
        environment.placeName = "Lake";
        environment.kind = 2;
        environment.value = 7;
        // The low byte is red: 0x302010 splits into 0x10, 0x20 and 0x30, which the environment box
        // step records as 16,32,48.
        environment.colour = 0x302010;
        environment.further = 4;
        environment.music = 5;
        environment.weather = 1;
        environmentReaches = ownerReaches = staffReaches = appearanceReaches = true;
        owner = "bob";
        userId = "alice";
        // 2 is the answer that lets entry go on; the failure table sets 1 here and loses the
        // connection.
        appearanceResult = 2;
        appearanceSex = 2;
        appearanceSkin = 1;
        hasWorld = true;
        makesCharacter = false;
    }
    // Fixes the date the entry code reads, so the season steps don't depend on the day the tests
    // run. The middle of the month at noon stays clear of month ends.
    void SetMonth(int month) { today = COleDateTime(2026, month, 15, 12, 0, 0); }
};

// The staff list lives in the global game context and outlasts a test, so it is emptied on both
// sides of each one. The scene member installs itself as the place scene when constructed, before
// the test body runs.
class PlaceEntry : public ::testing::Test {
protected:
    PlaceEntry() { GetGameContext()->roomStaff.clear(); }
    ~PlaceEntry() override { GetGameContext()->roomStaff.clear(); }
    EntryScene scene;
    RecordingNotices notices;
};

TEST_F(PlaceEntry, ARoomIsSetUpInOrderAndDrawnOnlyWhenLoaded)
{
    // The whole call list is compared, so an added, missing or moved step fails the test. The room
    // ignores the environment's weather 1 and records weather 0, and its title is the owner's
    // name. No "view started" may appear yet, because a room waits for the loaded signal.
    scene.environment.world = 10001;
    EnterRoom("0000012345", 3);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"frame: whole",
                                                     "music stopped",
                                                     "main window shown",
                                                     "editor hidden",
                                                     "entry portal 3",
                                                     "ask environment",
                                                     "trace <<<<< room type = 10001\n",
                                                     "frame effect cleared",
                                                     "ask owner",
                                                     "ask appearance",
                                                     "local character 2 1",
                                                     "trace ### y_create_local_character...skin = 1\n",
                                                     "title bob",
                                                     "world 10001 0000012345",
                                                     "weather 0",
                                                     "ask staff",
                                                     "environment box bob 2 7 4 16,32,48 5",
                                                     "place name Lake",
                                                     "music 5",
                                                     "fog on"}));
    EXPECT_FALSE(g_inventoryApplied) << "the new character's dress is applied in the next pass";
    EXPECT_TRUE(notices.notices.empty());

    // The server says the room is loaded: the view starts once; a second signal only
    // sets the buttons again.
    scene.calls.clear();
    // The first call gives the ten steps from "messenger 108" to "world map hidden", the second
    // only the last four. The list isn't cleared in between, so a second "view started" or a
    // repeated move of the avatar to the entry would show.
    OnPortalLoaded();
    OnPortalLoaded();
    EXPECT_EQ(scene.calls,
              (std::vector<std::string>{"messenger 108", "view started", "frame: whole", "background invalid",
                                        "avatar at entry", "light 0 100000", "body size indoors", "map button off",
                                        "room light button on", "world map hidden", "messenger 108", "map button off",
                                        "room light button on", "world map hidden"}));
}

TEST_F(PlaceEntry, AnOutdoorPlaceStartsItsViewAtOnce)
{
    // July is season 1, and the scene receives the season times ten, hence "season 10" below.
    scene.SetMonth(7);
    // Unlike a room, the place records its start position before asking for the environment, never
    // asks for an owner, and starts its view in the same call, right after the local character.
    // The environment's weather 1 is used here, while its music 5 is not: the step is "music -1".
    EnterOutside("0000100000", 4340, -2980, 130, 90, 0);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"frame: whole",
                                                     "music stopped",
                                                     "main window shown",
                                                     "editor hidden",
                                                     "entry portal 0",
                                                     "start 4340 -2980 130 90",
                                                     "ask environment",
                                                     "weather 1",
                                                     "season 10",
                                                     "title Tarvo",
                                                     "ask staff",
                                                     "jail reasons",
                                                     "place name Lake",
                                                     "world 20 0000100000",
                                                     "ask appearance",
                                                     "local character 2 1",
                                                     "trace ### y_create_local_character...skin = 1\n",
                                                     "view started",
                                                     "frame: whole",
                                                     "background invalid",
                                                     "avatar at entry",
                                                     "light 10000000 60000000",
                                                     "body size outdoors",
                                                     "music -1",
                                                     "fog on"}));
    // Its loaded signal only sets the buttons.
    scene.calls.clear();
    scene.messenger = true;
    OnPortalLoaded();
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"messenger 107", "map button on", "room light button off",
                                                     "environment box hidden"}));
}

TEST_F(PlaceEntry, TheSeasonFollowsTheMonth)
{
    // Indexed by month, so entry 0 is only a filler. Season 4 wraps round the year end (December
    // to February), and August alone is season 2.
    const int seasons[13] = {0, 4, 4, 0, 0, 0, 1, 1, 2, 3, 3, 3, 4};
    for (int month = 1; month <= 12; ++month) EXPECT_EQ(SeasonOfMonth(month), seasons[month]) << month;
    // One month for each season value, this time through a real entry: 5, 7, 8, 10 and 1 give
    // seasons 0, 1, 2, 3 and 4, recorded as 0, 10, 20, 30 and 40.
    for (int month : {5, 7, 8, 10, 1}) {
        scene.calls.clear();
        scene.SetMonth(month);
        EnterOutside("0000100000", 0, 0, 0, 0, 0);
        const std::string season = "season " + std::to_string(seasons[month] * 10);
        EXPECT_NE(std::find(scene.calls.begin(), scene.calls.end(), season), scene.calls.end()) << month;
    }
}

TEST_F(PlaceEntry, SomeRoomsShowAFixedEnvironmentKind)
{
    struct Case {
        DWORD world;
        LONG kind;
    };
    // The worlds sit on both sides of each boundary. 20000 and 39998 are the first and last tested
    // worlds shown as kind 3, 40000 is kind 4, and their neighbours 19999, 39999 and 40001 keep
    // the kind passed in, which is 2.
    for (const Case& c :
         {Case{19999, 2}, Case{20000, 3}, Case{39998, 3}, Case{39999, 2}, Case{40000, 4}, Case{40001, 2}}) {
        // The rule is checked alone first, then through an entry whose environment also says kind
        // 2, so a room that skipped the rule would fail on the environment box step.
        EXPECT_EQ(RoomEnvironmentKind(c.world, 2), c.kind) << c.world;
        scene.calls.clear();
        scene.environment.world = c.world;
        EnterRoom("0000012345", 0);
        const std::string box = "environment box bob " + std::to_string(c.kind) + " 7 4 16,32,48 5";
        EXPECT_NE(std::find(scene.calls.begin(), scene.calls.end(), box), scene.calls.end()) << c.world;
    }
    // Music 0 lets the place choose.
    scene.calls.clear();
    scene.environment.music = 0;
    EnterRoom("0000012345", 0);
    // "fog on" closes a room's entry, so the music step is the one before the last.
    EXPECT_EQ(scene.calls[scene.calls.size() - 2], "music -1");
}

TEST_F(PlaceEntry, AnOwnerJoinsAnEmptyStaffListOfHisRoom)
{
    struct Case {
        const char* what;
        const char* user;
        std::vector<std::pair<CString, LONG>> staff;
        std::vector<std::string> expected;
    };
    // The cases share one game context and run without clearing it. The visitor's empty result
    // after the first case therefore also shows that an entry drops the previous room's staff. The
    // owner is added only when the names match exactly, "Bob" not being "bob", and only when the
    // server listed nobody.
    const Case cases[] = {
        {"the owner, nobody listed", "bob", {}, {"bob"}},
        {"a visitor, nobody listed", "alice", {}, {}},
        {"the owner's name in another case", "Bob", {}, {}},
        {"the owner, staff listed", "bob", {{"carol", 1}}, {"carol"}},
    };
    for (const Case& c : cases) {
        scene.userId = c.user;
        scene.staff = c.staff;
        EnterRoom("0000012345", 0);
        std::vector<std::string> names;
        for (const auto& [name, value] : GetGameContext()->roomStaff) names.push_back(name.str());
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

TEST_F(PlaceEntry, EachCallsFailure)
{
    struct Case {
        const char* what;
        bool outdoors;
        // Spoils a single answer of a scene that is otherwise good, so the boxes and the last step
        // come from that failure alone.
        std::function<void(EntryScene&)> breakIt;
        std::vector<std::string> boxes;
        bool lost;            // the game ends
        const char* lastStep; // the last step that still happened
    };
    // There are three outcomes. A failed environment or appearance call ends the game with an
    // exception. A refused owner shows a box, but the entry still runs to "fog on". A failed staff
    // call throws nothing, yet the entry stops there, so the place name and music steps of a room
    // and the jail reasons outdoors are not reached.
    const Case cases[] = {
        {"environment not reaching the server",
         false,
         [](EntryScene& s) { s.environmentReaches = false; },
         {"There is some problem with server connection.."},
         true,
         "ask environment"},
        {"environment refused",
         true,
         [](EntryScene& s) { s.environment.ok = false; },
         {"There is some problem with server connection.."},
         true,
         "ask environment"},
        {"appearance refused",
         false,
         [](EntryScene& s) { s.appearanceResult = 1; },
         {"GetLocalPlayerAppearance Has Some Problem...in second triall\r\n",
          "There is some problem with server connection.."},
         true,
         "ask appearance"},
        {"owner refused",
         false,
         [](EntryScene& s) { s.ownerAnswerOk = false; },
         {"GetPortalOwner has problem...\r\n"},
         false,
         "fog on"},
        {"room staff failing",
         false,
         [](EntryScene& s) { s.staffReaches = false; },
         {"GetRoomStaffInfo rpc error, or not success = 0\r\n"},
         false,
         "ask staff"},
        {"outdoor staff failing",
         true,
         [](EntryScene& s) { s.staffReaches = false; },
         {"GetRoomStaffInfo rpc error, or not success = 0\r\n"},
         false,
         "ask staff"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, this scene replaces the fixture's as the installed one, and
        // its destructor leaves none installed. The fixture's own scene must not be relied on
        // after this loop.
        EntryScene broken;
        RecordingNotices boxes;
        c.breakIt(broken);
        bool lost = false;
        try {
            // Both entries report a lost connection by throwing, so the flag stays false when the
            // entry merely stops early and returns.
            if (c.outdoors) EnterOutside("0000100000", 0, 0, 0, 0, 0);
            else EnterRoom("0000012345", 0);
        } catch (const CKWException& e) {
            lost = true;
            EXPECT_STREQ(e.what(), "Server Connection Error !!! ") << c.what;
        }
        EXPECT_EQ(lost, c.lost) << c.what;
        std::vector<std::string> texts;
        for (const auto& n : boxes.notices) texts.push_back(n.text);
        EXPECT_EQ(texts, c.boxes) << c.what;
        // What the failure stops: nothing after the step, except the lost connection's
        // own closing.
        std::vector<std::string> steps;
        // Losing the connection adds "window destroyed" and "client stopped" after the failed
        // call. They are left out here so that the last remaining step is the call that failed;
        // the order of the closing is checked separately below.
        for (const std::string& s : broken.calls)
            if (s != "window destroyed" && s != "client stopped") steps.push_back(s);
        // This must be an assertion that ends the test, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(steps.empty()) << c.what;
        EXPECT_EQ(steps.back(), c.lastStep) << c.what;
        if (c.lost) {
            EXPECT_EQ(broken.calls.back(), "client stopped") << c.what;
        }
    }
}

TEST_F(PlaceEntry, TheWarpToWhereTheUserStandsAndTheCharacterEditor)
{
    // The warp goes to the world code with its last five digits zeroed, written as ten digits:
    // 123456789 becomes 0123456789, then 0123400000.
    scene.worldCode = 123456789;
    // Coordinates are cut toward zero, not rounded or floored: -12.7 becomes -12, where flooring
    // would give -13, and 3000.9 becomes 3000.
    scene.localPosition = {-12.7f, 3000.9f, 130};
    QueueWarpToCurrentPosition();
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"can warp 0 0123400000", "queue warp 0123400000 -12 3000 130 0"}));
    scene.calls.clear();
    // The order is part of the check: the main window and the dialogs are hidden before the editor
    // is shown, and the frame changes to the interface last.
    OpenCharacterEditor();
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"music stopped", "main window hidden", "dialogs hidden",
                                                     "editor shown", "fog black", "frame: interface"}));
}

} // namespace
