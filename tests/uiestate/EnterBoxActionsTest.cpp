// The building entrance box's actions on the dialog harness: entering ground-floor
// rooms by their lock and the server's password check, the password mode and its
// back buttons, upper-floor rooms and shops, going home, the estate buttons, and the
// refusals with their texts and cursor.
#include "EstateFixture.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXTextField.h"
#include "widgets/FXTableList.h"

using namespace estatetest;

namespace {

// Drives the entrance box the way a user would, and pumps after each step so that the server's
// answers have arrived before anything is checked.
class EnterActions : public EstateTest {
protected:
    // The building code goes in before show, and the floor is chosen after it, so the case's mode
    // wins over whatever show opens with.
    void Open(const char* building, int mode)
    {
        enter->setBuildingCode(building);
        enter->show();
        enter->ShowFloor(mode);
        h->Pump();
    }
    // Returns whether the button took the click, not whether the action behind it succeeded.
    bool Press(int id)
    {
        const bool clicked = h->Click(enter, static_cast<FXuint>(id));
        h->Pump();
        return clicked;
    }
    void Select(int list, int row)
    {
        EXPECT_TRUE(h->ClickTableRow(enter->list(list), row)) << "row " << row << " of list " << list;
        h->Pump();
    }
    void DoubleClickRow(int list, int row)
    {
        EXPECT_TRUE(h->DoubleClickTableRow(enter->list(list), row)) << "row " << row << " of list " << list;
        h->Pump();
    }
    // Compares cursors rather than a flag, so it works only while the wait cursor differs from the
    // others.
    bool Busy() const { return h->App().getCurrentCursor() == h->App().getDefaultCursor(DEF_WAIT_CURSOR); }
    // A queued warp leaves the busy cursor on for the journey; the next case starts idle.
    void Idle()
    {
        // Wait cursors can be nested, so one call may not be enough. The limit of 8 keeps a cursor
        // that will not go away from hanging the test.
        for (int i = 0; i < 8 && Busy(); ++i) h->App().endWaitCursor();
    }
    // Scripts one refusal of the warp question 10073. The warp after it gets the server's usual
    // answer again, which the password retry on the upper floor relies on.
    void RefuseNextWarp() { Once(10073, Results(DWORD{2}, CString(""), UINT{0})); }
};

TEST_F(EnterActions, AGroundFloorRoomIsEnteredByItsLock)
{
    struct Case {
        int row;
        bool doubleClick;
        Words bridge;
        int mode;
        int text; // 0: the list's own
    };
    // The locked room is asked about with an empty password like the others; only the refusal
    // turns the box to mode 3. The friends-only room is refused too, but stays in mode 0 with text
    // 499.
    const Case cases[] = {
        {0, false, {"WarpIntoPrivRoom", "1010110001"}, 0, 0}, // open: entered after the empty-password check
        {0, true, {"WarpIntoPrivRoom", "1010110001"}, 0, 0},
        {1, false, {}, 3, 516}, // locked: the password mode
        {2, true, {}, 0, 499},  // friends only, refused: 499
    };
    Start();
    // If both cursors were the same object, Busy would be true for an idle application and the
    // cursor checks would mean nothing.
    ASSERT_NE(h->App().getDefaultCursor(DEF_WAIT_CURSOR), h->App().getDefaultCursor(DEF_ARROW_CURSOR));
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        ClearBridgeCommand();
        Idle();
        Open(kFlats, 0);
        if (c.doubleClick) {
            DoubleClickRow(70, c.row);
        } else {
            Select(70, c.row);
            EXPECT_TRUE(Press(55));
        }
        EXPECT_EQ(PendingBridgeCommands(), c.bridge);
        // The box closes only when a warp was queued; after a refusal or a password request it
        // stays open for another try.
        EXPECT_EQ(enter->shown(), c.bridge.empty());
        EXPECT_EQ(enter->mode(), c.mode);
        if (c.text) {
            EXPECT_EQ(Panel(enter->textPanel()), GetUiString(c.text));
        }
        EXPECT_EQ(h->Received(10295).back().args, (Words{enter->rows(70)[static_cast<size_t>(c.row)].roomCode, ""}));
        EXPECT_EQ(Busy(), !c.bridge.empty());
    }
}

TEST_F(EnterActions, ThePasswordIsCheckedNeverShownAndTheBackButtonsReturn)
{
    Start();
    // Both back buttons must lead from the password mode to the list of mode 0, with the list
    // visible again.
    for (int back : {65, 67}) {
        Open(kFlats, 0);
        Select(70, 1);
        EXPECT_TRUE(Press(55));
        ASSERT_EQ(enter->mode(), 3);
        EXPECT_TRUE(Press(back));
        EXPECT_EQ(enter->mode(), 0);
        EXPECT_TRUE(enter->list(70)->shown());
    }
    Select(70, 1);
    EXPECT_TRUE(Press(55));
    ASSERT_EQ(enter->mode(), 3);
    // Sent from the field itself, with no button pressed; the correct password below goes through
    // button 68, so both ways of confirming are covered.
    EXPECT_TRUE(h->Type(enter, FXEnterBox::ID_PASSWORD, "Wrong9pass", true));
    h->Pump();
    EXPECT_EQ(Panel(enter->textPanel()), GetUiString(517));
    EXPECT_TRUE(enter->shown());
    EXPECT_FALSE(Busy());
    // Searches everything the box draws, so the typed password must not turn up in the field or in
    // any other child.
    for (const std::string& line : h->DrawnTree(enter)) EXPECT_EQ(line.find("Wrong9pass"), std::string::npos) << line;

    // Empties the field first, so the wrong password cannot become part of the next one.
    enter->passwordField()->setText("");
    EXPECT_TRUE(h->Type(enter, FXEnterBox::ID_PASSWORD, "open"));
    EXPECT_TRUE(Press(68));
    EXPECT_EQ(PendingBridgeCommands(), (Words{"WarpIntoPrivRoom", "1010110002", "open"}));
    EXPECT_FALSE(enter->shown());
    const auto checks = h->Received(10295);
    ASSERT_GE(checks.size(), 2u);
    // Earlier clicks also asked with an empty password, so the two typed ones are looked for at
    // the end of the list, wrong one first.
    EXPECT_EQ(checks[checks.size() - 2].args, (Words{"1010110002", "Wrong9pass"}));
    EXPECT_EQ(checks.back().args, (Words{"1010110002", "open"}));
}

TEST_F(EnterActions, ARefusedWarpAfterAnAllowedCheckRestoresTheCursor)
{
    Start();
    Open(kFlats, 0);
    Select(70, 0);
    // The room check 10295 still allows entry here; it is the warp question after it that is
    // refused. The busy cursor must be taken back on that path too.
    RefuseNextWarp();
    EXPECT_TRUE(Press(55));
    EXPECT_TRUE(PendingBridgeCommands().empty());
    EXPECT_EQ(Panel(enter->textPanel()), GetUiString(499));
    EXPECT_FALSE(Busy());
    EXPECT_TRUE(enter->shown());

    // The same after the password.
    Select(70, 1);
    EXPECT_TRUE(Press(55));
    enter->passwordField()->setText("open");
    RefuseNextWarp();
    EXPECT_TRUE(Press(64));
    EXPECT_EQ(Panel(enter->textPanel()), GetUiString(499));
    EXPECT_FALSE(Busy());
}

TEST_F(EnterActions, UpperFloorRoomsAndShops)
{
    Start();
    Open(kTower, 1);
    Select(71, 0);
    EXPECT_TRUE(Press(59));
    EXPECT_EQ(PendingBridgeCommands(), (Words{"WarpIntoChattel", "1010130001"}));
    EXPECT_EQ(h->Received(10073).back().args, (Words{"1010130001", "4"}));
    EXPECT_TRUE(h->Received(10295).empty()) << "upper rooms ask no password check";

    // A refused open room says 499; a refused locked one asks for the password, whose
    // refusal says 517 and whose acceptance warps with it.
    const CRoomInfoRec locked = [] {
        CRoomInfoRec r;
        r.number = 2;
        r.title = "Locked loft";
        r.hidden = 2;
        r.roomCode = "1010130001";
        return r;
    }();
    ClearBridgeCommand();
    Open(kTower, 1);
    Select(71, 0);
    RefuseNextWarp();
    EXPECT_TRUE(Press(59));
    EXPECT_EQ(Panel(enter->textPanel()), GetUiString(499));
    EXPECT_EQ(enter->mode(), 1);

    // Replaces the next room list only, so ShowFloor has to follow at once to load the locked room
    // into list 71.
    Once(10023, RoomsAnswer(2, {locked}));
    enter->ShowFloor(1);
    Select(71, 0);
    RefuseNextWarp();
    EXPECT_TRUE(Press(59));
    ASSERT_EQ(enter->mode(), 3);
    enter->passwordField()->setText("loft");
    // The second refusal meets a password already given, so the answer is 517 and the box stays in
    // place. The next press finds no refusal left and warps with "loft".
    RefuseNextWarp();
    EXPECT_TRUE(Press(68));
    EXPECT_EQ(Panel(enter->textPanel()), GetUiString(517));
    EXPECT_TRUE(Press(68));
    EXPECT_EQ(PendingBridgeCommands(), (Words{"WarpIntoChattel", "1010130001", "loft"}));

    ClearBridgeCommand();
    Open(kArcade, 2);
    DoubleClickRow(72, 1);
    EXPECT_EQ(PendingBridgeCommands(), (Words{"WarpIntoShop", "1010120002"}));
    EXPECT_EQ(h->Received(10073).back().args, (Words{"1010120002", "2"}));
}

TEST_F(EnterActions, GoingHomeHidesTheBoxInAnyCase)
{
    Start("player");
    struct Case {
        int mode, button;
        bool refused;
    };
    // The second case repeats button 53 right after a click disabled it, so its check for an
    // enabled button shows that show turns it on again.
    const Case cases[] = {{0, 53, false}, {0, 53, true}, {1, 57, false}, {2, 61, true}, {3, 66, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ClearBridgeCommand();
        Idle();
        Open(c.mode == 2 ? kArcade : c.mode == 1 ? kTower : kFlats, c.mode);
        EXPECT_TRUE(enter->button(c.button)->isEnabled());
        if (c.refused) RefuseNextWarp();
        EXPECT_TRUE(Press(c.button));
        // Unlike entering a room, going home closes the box even when the warp is refused; text
        // 499 is then left in the hidden box's panel.
        EXPECT_FALSE(enter->shown());
        EXPECT_EQ(PendingBridgeCommands(), c.refused ? Words{} : (Words{"WarpIntoPrivRoom", "1010110001"}));
        if (c.refused) {
            EXPECT_EQ(Panel(enter->textPanel()), GetUiString(499));
        }
        EXPECT_EQ(enter->button(53)->isEnabled(), c.button != 53) << "the next show enables it again";
        EXPECT_EQ(Busy(), !c.refused);
    }
}

TEST_F(EnterActions, NothingSelectedDoesNothing)
{
    Start();
    // Each entry is two pairs: building and mode first, then an unused null with the enter button
    // of that mode.
    const std::pair<const char*, int> presses[][2] = {
        {{kFlats, 0}, {nullptr, 55}}, {{kTower, 1}, {nullptr, 59}}, {{kArcade, 2}, {nullptr, 62}}};
    for (const auto& p : presses) {
        Open(p[0].first, p[0].second);
        EXPECT_TRUE(Press(p[1].second));
        EXPECT_TRUE(enter->shown());
    }
    // Mode 3 is reached here without choosing a room, so the confirm button has no room to send a
    // password for.
    enter->ShowFloor(3);
    EXPECT_TRUE(Press(64));
    EXPECT_TRUE(h->Received(10295).empty());
    EXPECT_TRUE(h->Received(10073).empty());
    EXPECT_TRUE(PendingBridgeCommands().empty());
}

TEST_F(EnterActions, TheEstateButtonsOpenTheEstateBoxWithTheCodes)
{
    Start("player");
    for (const auto& [building, mode, button, estateMode] :
         {std::tuple{kFlats, 0, 54, 0}, std::tuple{kTower, 1, 58, 4}}) {
        SCOPED_TRACE(button);
        Open(building, mode);
        // Set by the test so that the estate box can only show this title if it was handed over
        // from the entrance box.
        enter->titleLine()->setText("Harbour Flats");
        EXPECT_TRUE(Press(button));
        EXPECT_FALSE(enter->shown());
        EXPECT_TRUE(estate->shown());
        EXPECT_EQ(estate->mode(), estateMode);
        EXPECT_EQ(estate->buildingCode(), building);
        EXPECT_EQ(estate->ownRoomCode(), "1010110001");
        EXPECT_EQ(estate->titleLine()->getText(), "Harbour Flats");
        // The same estate box is used in the next round, whose shown check would pass without a
        // click if it stayed open.
        estate->hide();
    }
}

TEST_F(EnterActions, ASelectedRowShowsItsDescription)
{
    Start();
    Open(kFlats, 0);
    Select(70, 2);
    EXPECT_EQ(Panel(enter->textPanel()), enter->rows(70)[2].description);
    // Without this, two empty texts would be equal and the check above would prove nothing.
    EXPECT_FALSE(enter->rows(70)[2].description.empty());
    for (int close : {56}) {
        EXPECT_TRUE(Press(close));
        EXPECT_FALSE(enter->shown());
    }
}

} // namespace
