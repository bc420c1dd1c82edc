// The travel part of the game state: the configuration lines that seed it, what the
// three travel questions answer from it, and that a restart keeps what play changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StateTestSupport.h"
#include "TravelState.h"

using namespace gameserver;

namespace {

// Turns configuration lines into Options, seeds a GameState file from them and checks what the
// travel functions read back. Config applies its lines in turn to one Options, and a refused line
// fails the test with the parser's reason but does not stop it. The queries fill an out parameter
// and return a status, so a test may need to look at both. The restart test opens one file twice
// with the same Options, to tell seeded values from changed ones.
Options Config(const std::vector<std::string>& lines)
{
    Options o;
    for (const std::string& line : lines) {
        std::string error;
        EXPECT_TRUE(ReadConfigLine(line, o, error)) << error;
    }
    return o;
}

} // namespace

TEST(TravelConfig, LinesAndTheirRefusals)
{
    struct Case {
        const char* line;
        bool ok;
    };
    // A room-owner line is accepted here without an account line: reading checks the form, and an
    // unknown account is refused only when a GameState is built.
    const Case cases[] = {
        {"room 1010100010 1 1010110001 number=101 lock=3 visitors=2 capacity=10 name=Sea_view about=A_view", true},
        {"room 1010100010 1 10101100011", false},            // a code of 11 characters
        {"room 1010100010 x 1010110001", false},             // no room number
        {"room 1010100010 1 1010110001 lock=4", false},      // lock kinds are 1 to 3
        {"room 1010100010 1 1010110001 number=1000", false}, // numbers have 3 characters
        {"room 1010100010 1 1010110001 colour=red", false},
        {"crowding 1 2 97 100", true},
        {"crowding 12 2 97 100", false},
        {"crowding 1 2 -1 100", false},
        {"room-owner player 1010110001", true},
        {"room-owner player", false},
        {"stored-place player 1010100002", true},
        {"stored-place player", false},
    };
    for (const Case& c : cases) {
        // New Options for each case, so that no line passes or fails because of an earlier one.
        Options o;
        std::string error;
        EXPECT_EQ(ReadConfigLine(c.line, o, error), c.ok) << c.line << ": " << error;
    }
    const Options o =
        Config({"room 1010100010 2 1010110002 number=102 lock=2 name=Quiet_corner third=anna password=open"});
    ASSERT_EQ(o.rooms.size(), 1u);
    // Spaces separate the fields of a line, so a value writes its own spaces as underscores.
    EXPECT_EQ(o.rooms[0].name, "Quiet corner");
    EXPECT_EQ(o.rooms[0].lock, 2);
    EXPECT_EQ(o.rooms[0].password, "open");
}

TEST(TravelState, TheQuestionsAnswerFromTheState)
{
    statetest::TempFolder folder;
    // Room 2 and the crowding of place 2 are listed before number 1, so the sorted answers cannot
    // come from line order. The Shop and the last crowding line belong to another building and
    // zone and must be filtered out.
    Options o = Config(
        {"account player pw", "account guest pw", "room-owner player 1010110001",
         "room 1010100010 2 1010110002 number=102 lock=2 visitors=0 capacity=6 name=Quiet second=S third=T about=D",
         "room 1010100010 1 1010110001 number=101 lock=1 visitors=2 capacity=10 name=Sea",
         "room 1010100011 1 1010120001 name=Shop", "crowding 1 2 97 100", "crowding 1 1 20 100", "crowding 2 3 1 0"});
    GameState state(folder / "state.db", o);

    std::string code = "x";
    EXPECT_EQ(PrivRoomCodeOf(state, "player", code), kTravelOk);
    EXPECT_EQ(code, "1010110001");
    // An account without a room is no error: the status is ok and the code left from the player's
    // answer is emptied.
    EXPECT_EQ(PrivRoomCodeOf(state, "guest", code), kTravelOk);
    EXPECT_EQ(code, "");
    EXPECT_EQ(PrivRoomCodeOf(state, "nobody", code), kTravelNoAccount);

    std::vector<CRoomInfoRec> rooms;
    EXPECT_EQ(RoomsOfBuilding(state, "1010100010", rooms), kTravelOk);
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0].number, 1u); // in room id order
    EXPECT_EQ(rooms[1].title.str(), "Quiet");
    // second, third and about hold different letters, so values that changed places would show.
    EXPECT_EQ(rooms[1].text2.str(), "S");
    EXPECT_EQ(rooms[1].text3.str(), "T");
    EXPECT_EQ(rooms[1].rowData.str(), "D");
    // The capacity comes back in shownSecond, and the lock kind in hidden.
    EXPECT_EQ(rooms[1].shownSecond, 6);
    EXPECT_STREQ(rooms[1].label.c_str(), "102");
    EXPECT_EQ(rooms[1].hidden, 2);
    EXPECT_STREQ(rooms[1].roomCode.c_str(), "1010110002");
    // An unknown building is answered with an empty list, and the two rooms of the previous call
    // must be gone from the vector.
    EXPECT_EQ(RoomsOfBuilding(state, "1010100099", rooms), kTravelOk);
    EXPECT_TRUE(rooms.empty());

    std::vector<CPortalDensityRec> places;
    // Zone and place are characters here, though the line writes numbers: "crowding 1 2 97 100" is
    // zone '1', place '2', densities 97 and 100.
    EXPECT_EQ(CrowdingOfZone(state, '1', places), kTravelOk);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].placeCode, '1');
    EXPECT_EQ(places[1].placeCode, '2');
    EXPECT_EQ(places[1].density1, 97);
    EXPECT_EQ(places[1].density2, 100);
    EXPECT_EQ(CrowdingOfZone(state, '9', places), kTravelOk);
    EXPECT_TRUE(places.empty());
}

TEST(TravelState, ARestartKeepsWhatPlayChanged)
{
    statetest::TempFolder folder;
    const Options o =
        Config({"account player pw", "room-owner player 1010110001", "room 1010100010 1 1010110001 visitors=2"});
    {
        GameState state(folder / "state.db", o);
        // Plain SQL plays the part of the game: visitors go from the seeded 2 to 7, and the room
        // code to one that no line names.
        state.Transaction(
            [&] { state.Execute("UPDATE rooms SET visitors = 7; UPDATE accounts SET room_code = '1010119999'"); });
    }
    // The same Options again: if the second start seeded over existing rows, visitors would be 2
    // and the code 1010110001.
    GameState again(folder / "state.db", o);
    std::string code;
    PrivRoomCodeOf(again, "player", code);
    EXPECT_EQ(code, "1010119999");
    std::vector<CRoomInfoRec> rooms;
    RoomsOfBuilding(again, "1010100010", rooms);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].shownFirst, 7);

    // A room for an account the configuration does not name is refused.
    const Options bad = Config({"room-owner ghost 1010110001"});
    // A separate file, so that the accounts stored above have no part in the refusal.
    EXPECT_THROW(GameState(folder / "other.db", bad), StateError);
}

TEST(TravelState, TheStoredPlaceTakesTheAppearancesPosition)
{
    statetest::TempFolder folder;
    // The stored-place line gives only a code; x, y, z come from at= and the angle from az= of the
    // appearance line.
    const Options o = Config({"account player pw mode=2", "account guest pw", "appearance player at=40,-60,5 az=90",
                              "stored-place player 1010100002"});
    GameState state(folder / "state.db", o);
    StoredPlace place;
    ASSERT_TRUE(StoredPlaceOf(state, "player", place));
    EXPECT_EQ(place.code, "1010100002");
    EXPECT_EQ((std::vector<float>{place.x, place.y, place.z, place.angle}), (std::vector<float>{40, -60, 5, 90}));
    // guest has an account but no stored place, and nobody has no account; both are answered with
    // false. place still holds the player's values, so only the result counts.
    EXPECT_FALSE(StoredPlaceOf(state, "guest", place));
    EXPECT_FALSE(StoredPlaceOf(state, "nobody", place));
}
