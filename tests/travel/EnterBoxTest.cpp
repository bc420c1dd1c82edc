// The building entrance box on the dialog harness: its modes and their buttons, the
// rows of its three lists from the server's room records, the empty building, the
// server's refusals, the shop entered directly, and the taxi's hand-over to it.
#include "TravelFixture.h"
#include "core/RHMClient.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/FXTextField.h"
#include "widgets/FXTableList.h"
#include "world/InterfaceIcons.h"

using namespace traveltest;

namespace {

// Builds one server record from plain values. The names of several fields say little, so go by the
// cells the tests expect: count and capacity become "3/10", lock is shown one lower (3 gives "2"),
// second fills the last column of the upper list and third that of the ground list. The
// description is made from the name, as in "about Club".
CRoomInfoRec Room(DWORD id, const char* name, const char* second, const char* third, int count, int capacity,
                  const char* number, int lock, const char* code)
{
    CRoomInfoRec r;
    r.number = id;
    r.title = name;
    r.text2 = second;
    r.text3 = third;
    r.rowData = std::string("about ") + name;
    r.shownFirst = count;
    r.shownSecond = capacity;
    r.label = number;
    r.hidden = lock;
    r.roomCode = code;
    return r;
}

class EnterBox : public TravelTest {
protected:
    // Call this first in every test, since both h and enter are used straight after it. The codes
    // in enterable are the shops a test expects to be able to enter; with the default empty list
    // none is named.
    void Begin(std::vector<std::string> enterable = {})
    {
        Start(kSmallMap, std::move(enterable));
        enter = new FXEnterBox(&h->App(), GetUiString(1065), FXDialogSkin{});
        // The box is constructed before create() runs, so that its window is realised along with
        // the application's.
        h->App().create();
        h->Travel().SetEntranceBox(enter);
        enter->setBuildingCode("1010100005");
    }
    // Sets the server's answer to request 10023, the room query. Call it before the ShowFloor or
    // RefreshRooms that is to receive these rows. Result 2 delivers them, while 9 is reported as
    // an error even when rows come with it.
    void Rooms(DWORD result, const std::vector<CRoomInfoRec>& rooms)
    {
        h->Server().AddFirstRule(Answer(10023, RoomsAnswer(result, rooms), 1));
    }
    // Collects ids in ascending order, so expected lists must be written that way too. Each id in
    // the range must have a button, because the pointer is used unchecked.
    std::vector<int> ShownButtons() const
    {
        std::vector<int> ids;
        for (int id = FXEnterBox::ID_BUTTON_FIRST; id <= FXEnterBox::ID_BUTTON_LAST; ++id)
            if (enter->button(id)->shown()) ids.push_back(id);
        return ids;
    }
    FXEnterBox* enter = nullptr;
};

// The rows differ wherever a column could be mixed up: three lock kinds, a full room (10/10), an
// empty one (0/4), and different second and third texts to tell the upper list from the ground
// list.
const std::vector<CRoomInfoRec> kRooms = {
    Room(1, "Blue room", "second", "Anna", 3, 10, "101", 1, "1010100501"),
    Room(2, "Red room", "upper", "Ben", 10, 10, "102", 2, "1010100502"),
    Room(3, "Club", "club", "Cleo", 0, 4, "103", 3, "1010100503"),
};

} // namespace

// Runs each mode with and without a room of the user's own. Lacking one removes a single button:
// the first in the list modes (53, 57, 61), but 66, in the middle, in mode 3.
TEST_F(EnterBox, EachModeShowsItsListTextAndButtons)
{
    Begin();
    struct Case {
        int mode;
        BYTE ownRoom;
        int list; // 0: none
        int text;
        std::vector<int> buttons;
        bool password;
    };
    const Case cases[] = {
        {0, 1, 70, 515, {53, 54, 55, 56}, false},       {0, 0, 70, 515, {54, 55, 56}, false},
        {1, 1, 71, 515, {57, 58, 59, 60}, false},       {1, 0, 71, 515, {58, 59, 60}, false},
        {2, 1, 72, 518, {61, 62, 63}, false},           {2, 0, 72, 518, {62, 63}, false},
        {3, 1, 0, 516, {64, 65, 66, 67, 68, 69}, true}, {3, 0, 0, 516, {64, 65, 67, 68, 69}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " own room " + std::to_string(c.ownRoom));
        // ShowFloor picks the buttons by this shared flag, so it has to be set before the call.
        HasOwnRoom = c.ownRoom;
        Rooms(2, kRooms);
        // Text is put in beforehand so that the empty field expected in mode 3 proves ShowFloor
        // cleared it, and not merely that nobody had typed.
        enter->passwordField()->setText("typed");
        enter->ShowFloor(c.mode);
        EXPECT_EQ(enter->mode(), c.mode);
        EXPECT_EQ(ShownButtons(), c.buttons);
        // In mode 3 c.list is 0, which matches no list id, so all three lists must be hidden.
        for (int id = FXEnterBox::ID_GROUND_LIST; id <= FXEnterBox::ID_SHOP_LIST; ++id)
            EXPECT_EQ(enter->list(id)->shown(), id == c.list) << id;
        EXPECT_EQ(enter->textPanel()->getText(), GetUiString(c.text));
        EXPECT_EQ(enter->passwordField()->shown(), c.password);
        if (c.password) {
            EXPECT_EQ(enter->passwordField()->getText(), "");
        }
    }
    // The lists asked for the building written by the caller.
    const auto asked = h->Received(10023);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().args, Words{"1010100005"});
}

// Fills all three lists first and compares them afterwards, so the rows of a list must also
// survive a switch to another mode.
TEST_F(EnterBox, RowsFollowTheColumnsOfEachList)
{
    Begin();
    for (int mode : {0, 1}) {
        Rooms(2, kRooms);
        enter->ShowFloor(mode);
    }
    const std::vector<CRoomInfoRec> shops = {
        Room(4, "Corner Bakery", "", "", 2, 5, "1", 1, "1010100601"),
        Room(5, "Old Tea Cafe", "", "", 0, 5, "2", 1, "1010100602"), // "Cafe" comes first in the table
        Room(6, "Nothing known", "", "", 0, 5, "3", 1, "1010100603"),
    };
    Rooms(2, shops);
    enter->ShowFloor(2);

    using Cells = std::array<std::string, 5>;
    const std::vector<Cells> ground = {{"101", "0", "Blue room", "3/10", "Anna"},
                                       {"102", "1", "Red room", "10/10", "Ben"},
                                       {"103", "2", "Club", "0/4", "Cleo"}};
    const std::vector<Cells> upper = {{"101", "0", "Blue room", "3/10", "second"},
                                      {"102", "1", "Red room", "10/10", "upper"},
                                      {"103", "2", "Club", "0/4", "club"}};
    // Here the picture index comes from the title and not from the lock: all three records have
    // lock 1, yet the cells are 1, 0 and -1, the last for a title that matches no category. The
    // title also gains a second line holding one blank.
    const std::vector<Cells> shopRows = {{"1", "1", "Corner Bakery\n ", "2/5", ""},
                                         {"2", "0", "Old Tea Cafe\n ", "0/5", ""},
                                         {"3", "-1", "Nothing known\n ", "0/5", ""}};
    const std::pair<int, const std::vector<Cells>*> lists[] = {{70, &ground}, {71, &upper}, {72, &shopRows}};
    for (const auto& [id, expected] : lists) {
        const auto& rows = enter->rows(id);
        // A differing size ends the test here, before the loop indexes expected by the row number.
        ASSERT_EQ(rows.size(), expected->size()) << id;
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].cells, (*expected)[i]) << id << " row " << i;
        // The box's own rows and the table widget's items are checked separately, as one could be
        // right while the other was not refilled.
        ASSERT_EQ(enter->list(id)->rowCount(), static_cast<int>(expected->size()));
        for (int i = 0; i < enter->list(id)->rowCount(); ++i)
            EXPECT_EQ(enter->list(id)->retrieveItem(i)->getText(2), (*expected)[static_cast<size_t>(i)][2]);
    }
    EXPECT_EQ(enter->rows(70)[2].roomCode, "1010100503");
    EXPECT_EQ(enter->rows(70)[2].description, "about Club");
    // Column 1's pictures: the lock kinds and the shop titles; none for -1.
    EXPECT_EQ(enter->columnImage(70, 2), enter->columnImage(71, 2));
    EXPECT_NE(enter->columnImage(70, 2), enter->columnImage(70, 1));
    // The indexes just outside the range, -1 and kShopCategories, must both give no picture.
    EXPECT_EQ(enter->columnImage(72, -1), nullptr);
    EXPECT_EQ(enter->columnImage(72, FXEnterBox::kShopCategories), nullptr);
}

TEST_F(EnterBox, AnEmptyBuildingAndAFailedAnswer)
{
    Begin();
    HasOwnRoom = 1;
    // Result 2 with no rows is a successful answer: it brings up notice 519 but leaves the mode's
    // buttons in place.
    Rooms(2, {});
    enter->ShowFloor(0);
    EXPECT_EQ(LastBox(), Told(519));
    EXPECT_EQ(ShownButtons(), (std::vector<int>{53, 54, 55, 56})); // the user can still go home or close

    // The rows sent with result 9 must be ignored. The buttons of mode 0 are still showing from
    // the step before, so the empty set below proves that a failure takes them away.
    Rooms(9, kRooms);
    enter->ShowFloor(1);
    EXPECT_EQ(Notices().back(), "Message...: GetRoomInfosOfBuilding error =9\r\n");
    EXPECT_TRUE(ShownButtons().empty());
    EXPECT_FALSE(enter->list(71)->shown());
}

TEST_F(EnterBox, ThePasswordModeKeepsTheListItCameFrom)
{
    Begin();
    Rooms(2, kRooms);
    enter->ShowFloor(1);
    enter->ShowFloor(3);
    EXPECT_EQ(enter->mode(), 3);
    EXPECT_EQ(enter->previousMode(), 1);
}

TEST_F(EnterBox, ShowTellsWhetherTheUserHasARoom)
{
    Begin();
    // The code comes first and the empty string second, so the second pass also proves that show()
    // resets the flag from 1 to 0 and hides button 53 again.
    for (const char* code : {"1010100100", ""}) {
        h->Server().AddFirstRule(Answer(10021, RoomCodeAnswer(2, code), 1));
        enter->show();
        EXPECT_EQ(HasOwnRoom, *code ? 1 : 0);
        EXPECT_EQ(enter->ownRoomCode(), code);
        EXPECT_EQ(enter->button(53)->shown(), *code != 0);
        enter->hide();
    }
}

// Covers the three outcomes of RefreshRooms: a first shop that can be entered queues the warp and
// hides the box, one that can't gives notice 499, and an empty building gives 519.
TEST_F(EnterBox, RefreshRoomsEntersTheFirstShop)
{
    Begin({"1010100601"});
    const std::vector<CRoomInfoRec> shops = {Room(4, "Corner Bakery", "", "", 2, 5, "1", 1, "1010100601")};
    Rooms(2, shops);
    enter->show();
    enter->RefreshRooms();
    EXPECT_EQ(PendingBridgeCommands(), (Words{"WarpIntoShop", "1010100601"}));
    EXPECT_FALSE(enter->shown());

    // The command queued by the first shop would otherwise still be pending and spoil the
    // emptiness check below.
    ClearBridgeCommand();
    Rooms(2, {Room(5, "Shut", "", "", 0, 5, "2", 1, "1010100699")});
    enter->RefreshRooms();
    EXPECT_TRUE(PendingBridgeCommands().empty());
    EXPECT_EQ(LastBox(), Told(499));

    Rooms(2, {});
    enter->RefreshRooms();
    EXPECT_EQ(LastBox(), Told(519));
}

TEST_F(EnterBox, ATaxiToABuildingHandsOverToTheEntranceBox)
{
    Begin({"1010100602"});
    auto* travel = MakeBox(false);
    struct Case {
        const char* key;
        int mode; // the mode it shows, -1 none
        bool shown;
        Words bridge;
        std::string code;
    };
    // The types sit on both sides of each limit: 19999 and 40001 open mode 0, 40000 alone opens
    // mode 1, and 20000 and 39999 skip the box for the first shop.
    const Case cases[] = {
        {"t1_flats", 0, true, {}, "1010100005"},                               // type 19999
        {"t1_shops", -1, false, {"WarpIntoShop", "1010100602"}, "1010100002"}, // 20000: its first shop
        {"t1_mall", -1, false, {"WarpIntoShop", "1010100602"}, "1010100008"},  // 39999
        {"t1_tower", 1, true, {}, "1010100006"},                               // 40000
        {"t1_hall", 0, true, {}, "1010100007"},                                // 40001
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The warp and vehicle state outlives a pass, so every case sets it afresh and hides the
        // box the previous one may have opened.
        WarpQueued = 1;
        BusMode = 0;
        TaxiMode = 1;
        ClearBridgeCommand();
        ResetWarpState();
        enter->hide();
        // All five cases get the same room. Its code is the one given to Begin, so the shop cases
        // can enter it.
        Rooms(2, {Room(5, "Cafe", "", "", 0, 5, "2", 1, "1010100602")});
        travel->show();
        travel->ChangePage("t1", 0);
        // The taxi needs points; the harness's player has none, so lend some.
        struct Points : CClientTravelServices {
            using CClientTravelServices::CClientTravelServices;
            void PlayerPoints(LONG& l, LONG& f) override { l = f = 50; }
        } points(h->Client());
        // This is a separate services object, so the entrance box Begin gave to the harness's own
        // is not known to it.
        points.SetEntranceBox(enter);
        SetTravelServices(&points);
        ASSERT_TRUE(Select(c.key));
        ASSERT_TRUE(h->Click(travel, FXWorldMoveBox::ID_MOVE));
        // The local points object ends with this pass, so the harness's services are put back once
        // the click has used it.
        SetTravelServices(&h->Travel());
        EXPECT_FALSE(travel->shown());
        EXPECT_EQ(PendingWarpArgument(), 50);
        EXPECT_EQ(enter->shown(), c.shown);
        if (c.mode >= 0) {
            EXPECT_EQ(enter->mode(), c.mode);
        }
        EXPECT_EQ(PendingBridgeCommands(), c.bridge);
        // The code is checked for the shop cases too: the box receives the building even when it
        // stays hidden.
        EXPECT_EQ(enter->buildingCode(), c.code);
    }
}

TEST_F(EnterBox, ListsAndThePasswordFieldTakeTheirColours)
{
    Begin();
    struct ListCase {
        int id;
        FXColor text, selection, sliderBorder;
        FXint rowHeight, header;
    };
    const ListCase lists[] = {
        {FXEnterBox::ID_GROUND_LIST, 0xff3c3c3c, 0xff0000e5, 0xffb6cdcf, 24, 32},
        {FXEnterBox::ID_UPPER_LIST, 0xff3c3c3c, 0xff0000e5, 0xffb6cdcf, 24, 32},
        {FXEnterBox::ID_SHOP_LIST, 0xff020202, 0xff4afef0, 0xffd0ceba, 45, 64},
    };
    for (const ListCase& c : lists) {
        FXTableList* list = enter->list(c.id);
        ASSERT_NE(list, nullptr) << c.id;
        EXPECT_EQ(list->getTextColour(), c.text) << c.id;
        EXPECT_EQ(list->getSelBackColour(), c.selection) << c.id;
        EXPECT_EQ(list->getSlider()->getBorderColor(), c.sliderBorder) << c.id;
        EXPECT_EQ(list->getRowHeight(), c.rowHeight) << c.id;
        EXPECT_EQ(list->getHeaderHeight(), c.header) << c.id;
    }
    // Find's result is cast without a type check, so ID_PASSWORD must belong to a text field; the
    // assertion below catches only a missing one.
    auto* field = static_cast<FXTextField*>(dialogtest::DialogHarness::Find(enter, FXEnterBox::ID_PASSWORD));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getTextColor(), 0xff3c3c3cu);
    EXPECT_EQ(field->getSelBackColor(), 0xffdfdfdfu);
    EXPECT_EQ(field->getSelTextColor(), 0xff010101u);
}

TEST_F(EnterBox, TheTitleBarsCloseButtonTellsWhatItDoes)
{
    Begin();
    FXDialogSkin skin;
    skin.close = LoadInterfaceIcon("estatebox_btn13", true);
    skin.closePressed = LoadInterfaceIcon("estatebox_btn13_", true);
    ASSERT_NE(skin.close, nullptr);
    // Both travel dialogs give the button language string 4 as its tip.
    FXSkinDialog* boxes[] = {new FXEnterBox(&h->App(), GetUiString(1065), skin),
                             new FXWorldMoveBox(&h->App(), GetUiString(1064), skin, false, nullptr)};
    // Begin's create() ran before these two boxes existed, so it is called again for them.
    h->App().create();
    for (FXSkinDialog* skinBox : boxes) {
        ASSERT_NE(skinBox->getCloseButton(), nullptr);
        EXPECT_EQ(skinBox->getCloseButton()->getTipText(), GetUiString(4));
        skinBox->show();
        h->Pump();
        ASSERT_TRUE(h->Click(skinBox, FXTopWindow::ID_CLOSE));
        h->Pump();
        EXPECT_FALSE(skinBox->shown());
    }
    // The box from Begin was built with an empty skin and serves as the counterexample.
    EXPECT_EQ(enter->getCloseButton(), nullptr); // no close picture, no button
}
