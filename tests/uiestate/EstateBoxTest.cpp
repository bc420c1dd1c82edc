// The estate box on the dialog harness: its five modes with their buttons, texts and
// painting; buying, selling and borrowing against the stand-in server's game state;
// the server's refusals and failures; and its reviewed picture.
#include "CoreState.h"
#include "EstateFixture.h"
#include "EstateState.h"
#include "TravelState.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "widgets/FXYItemList.h"
#include "world/InterfaceIcons.h"

using namespace estatetest;

namespace {

class EstateBox : public EstateTest {
protected:
    // Opens the box as the entrance box does: codes copied in, a mode picked, shown.
    void Open(int mode, const std::string& ownRoom = "")
    {
        estate->setBuildingCode(kFlats);
        estate->setOwnRoomCode(ownRoom);
        // SetMode(1) makes the price call itself, so the codes, and any answer queued for 10139,
        // have to be in place before this line.
        estate->SetMode(mode);
        estate->show();
        h->Pump();
    }
    void PickKind(int row)
    {
        // The row is also the index into FXEstateBox::Kinds(), which the tests rely on when they
        // compare prices and labels.
        EXPECT_TRUE(h->ClickRow(estate->kindList(), row)) << "kind " << row;
        h->Pump();
    }
    bool Press(int id)
    {
        // The click's result is kept while the pump lets its effects settle, so callers can check
        // mode, text and calls right after Press returns.
        const bool clicked = h->Click(estate, static_cast<FXuint>(id));
        h->Pump();
        return clicked;
    }
};

// A match anywhere inside a line is enough, because a drawn line carries position and font besides
// its text.
bool Mentions(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(EstateBox, EachModeShowsItsButtonsTextAndPicture)
{
    Start();
    struct Case {
        int mode;
        // Compared exactly and in ascending order, as ShownButtons scans the ids upwards; a button
        // left showing from the previous mode fails the case.
        std::vector<int> buttons;
        int text; // 0: empty
        bool list;
        // Only presence is checked: the empty list of mode 2 makes no claim about what that mode
        // paints.
        std::vector<int> painted; // language strings the paint draws
    };
    const Case cases[] = {
        {0, {53, 54, 55}, 494, false, {686, 687, 688, 689}},
        {1, {56, 57, 58}, 694, false, {690, 691, 692, 694}},
        {2, {59, 60, 61}, 495, true, {}},
        {3, {62, 63, 64}, 511, false, {510}},
        {4, {65, 66}, 0, false, {512, 513}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        Open(c.mode, "1010110001");
        EXPECT_EQ(estate->mode(), c.mode);
        EXPECT_EQ(ShownButtons(estate, 53, 66), c.buttons);
        EXPECT_EQ(Panel(estate->textPanel()), c.text ? GetUiString(c.text) : "");
        EXPECT_EQ(estate->kindList()->shown(), c.list);
        const auto drawn = h->Drawn(estate);
        for (int s : c.painted) EXPECT_TRUE(Mentions(drawn, GetUiString(s))) << s;
        estate->hide();
    }
}

TEST_F(EstateBox, PaintedTextsEndAtTheRightEdgeInBold)
{
    Start();
    Open(0);
    const auto drawn = h->Drawn(estate);
    const std::string text = GetUiString(686);
    // The checks sit inside the match, so without this flag a text that is not painted would pass
    // unnoticed.
    bool found = false;
    for (const std::string& line : drawn)
        if (line.find(text) != std::string::npos) {
            found = true;
            EXPECT_NE(line.find("700"), std::string::npos) << line;
            const FXint width = h->App().getNormalFont()->getTextWidth(text);
            // The start is the right edge 431 less the text's width: a text 120 wide has to be
            // drawn at "311,114".
            EXPECT_NE(line.find(std::to_string(431 - width) + "," + std::to_string(114)), std::string::npos) << line;
        }
    EXPECT_TRUE(found);
}

TEST_F(EstateBox, BuyAndSellAskWhetherTheUserHasARoom)
{
    // The sample's "player" owns a room; "buyer" has none.
    Start("player");
    Open(0);
    EXPECT_TRUE(Press(FXEstateBox::ID_BUY));
    EXPECT_EQ(Panel(estate->textPanel()), GetUiString(496));
    EXPECT_EQ(estate->mode(), 0);
    EXPECT_TRUE(Press(FXEstateBox::ID_SELL));
    EXPECT_EQ(estate->mode(), 1);
    EXPECT_EQ(estate->ownRoomCode(), "1010110001");
    EXPECT_EQ(estate->price(), 1000) << "a configured room sells for the plain price";

    // This account does own a room, so the empty code has to be queued. The step back in between
    // does not use it up; the sell click does, and stays in mode 0 with 501.
    Once(10021, RoomCodeAnswer(2, ""));
    EXPECT_TRUE(Press(FXEstateBox::ID_SALE_BACK));
    EXPECT_TRUE(Press(FXEstateBox::ID_SELL));
    EXPECT_EQ(estate->mode(), 0);
    EXPECT_EQ(Panel(estate->textPanel()), GetUiString(501));

    // Queued again because the sell click consumed the last one. The same empty code that stops a
    // sale is what lets a purchase go on to the kinds.
    Once(10021, RoomCodeAnswer(2, ""));
    EXPECT_TRUE(Press(FXEstateBox::ID_BUY));
    EXPECT_EQ(estate->mode(), 2);

    // Result 2 is the success here; with 7 the error box names the call, and the box remains in
    // mode 0, where the back button put it.
    Once(10021, RoomCodeAnswer(7, ""));
    EXPECT_TRUE(Press(FXEstateBox::ID_KINDS_BACK));
    EXPECT_TRUE(Press(FXEstateBox::ID_BUY));
    EXPECT_EQ(LastError(), "Message...: GetPrivRoomCodeOfPlayer error =7\r\n");
    EXPECT_EQ(estate->mode(), 0);
}

TEST_F(EstateBox, GoldEqualToThePriceIsEnough)
{
    Start();
    Open(2);
    struct Case {
        int row;
        LONG gold;
        int mode;
        int text;
    };
    // Row 0 costs 3000: with 2999 the box stays on the kinds with 498, with 3000 it moves on to
    // mode 3 with 511. Row 5 turns the same way at 12000.
    const Case cases[] = {
        {0, 2999, 2, 498}, {0, 3000, 3, 511}, {5, 11999, 2, 498}, {5, 12000, 3, 511}, {5, 40000, 3, 511},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " with " + std::to_string(c.gold));
        // A case that passes leaves the box in mode 3, where the list is hidden, so each case
        // returns to the kinds first.
        estate->SetMode(2);
        // Start left the server account at 0, so the passing cases show that choosing a kind goes
        // by the inventory's gold.
        inventoryGold = c.gold;
        PickKind(c.row);
        EXPECT_TRUE(Press(FXEstateBox::ID_CHOOSE_KIND));
        EXPECT_EQ(estate->mode(), c.mode);
        EXPECT_EQ(Panel(estate->textPanel()), GetUiString(c.text));
        if (c.mode == 3) {
            EXPECT_EQ(estate->price(), FXEstateBox::Kinds()[static_cast<size_t>(c.row)].price);
            EXPECT_EQ(estate->kindName(), GetUiString(FXEstateBox::Kinds()[static_cast<size_t>(c.row)].label));
        }
    }
}

TEST_F(EstateBox, AKindsTextAndThePurchaseLineFollowTheKind)
{
    Start();
    Open(2);
    // No kind picked yet.
    EXPECT_EQ(Panel(estate->textPanel()), GetUiString(495));
    PickKind(1);
    // The panel changes on the click in the list alone, before the choose button is pressed.
    EXPECT_EQ(Panel(estate->textPanel()),
              FormatUiText(GetUiString(514), {GetUiString(503), 7000, 7, GetUiString(480)}));

    // The special kinds name their price with 481, the others with 490.
    inventoryGold = 20000;
    // The gold set above has to cover each of these rows; a kind that is too dear would stay in
    // mode 2 and end the test at the ASSERT.
    const std::pair<int, int> kinds[] = {{0, 481}, {1, 481}, {4, 481}, {5, 490}, {6, 490}};
    for (const auto& [row, text] : kinds) {
        SCOPED_TRACE(row);
        estate->SetMode(2);
        PickKind(row);
        EXPECT_TRUE(Press(FXEstateBox::ID_CHOOSE_KIND));
        ASSERT_EQ(estate->mode(), 3);
        const FXEstateBox::RoomKind& kind = FXEstateBox::Kinds()[static_cast<size_t>(row)];
        // Price and text are joined without a space, so row 0 looks for "3000" directly followed
        // by text 481.
        EXPECT_TRUE(Mentions(h->Drawn(estate), std::to_string(kind.price) + GetUiString(text)));
    }
    // The range reaches one code past the special ones at each end, and 10004 and 10005 are the
    // plain codes between them.
    for (LONG code = 9999; code <= 10007; ++code)
        EXPECT_EQ(FXEstateBox::IsSpecialEstateCode(code),
                  code == 10000 || code == 10001 || code == 10002 || code == 10003 || code == 10006)
            << code;
}

TEST_F(EstateBox, APurchaseWarpsIntoTheNewRoomAndASecondIsRefused)
{
    // Both purses get 9000: the inventory's gold lets the kind be chosen, the server's pays for
    // it, and 9000 less 8000 leaves the 1000 checked below.
    Start("buyer", 9000);
    inventoryGold = 9000;
    Open(0);
    EXPECT_TRUE(Press(FXEstateBox::ID_BUY));
    PickKind(3); // 10002 at 8000
    EXPECT_TRUE(Press(FXEstateBox::ID_CHOOSE_KIND));
    ASSERT_EQ(estate->mode(), 3);
    EXPECT_TRUE(Press(FXEstateBox::ID_CONFIRM_PURCHASE));

    std::string code;
    // The new code is read from the server's state, so the bridge command and the warp question
    // are compared with the room really recorded for the buyer.
    ASSERT_EQ(gameserver::PrivRoomCodeOf(h->Server().State(), "buyer", code), 2u);
    EXPECT_EQ(code.size(), 10u);
    EXPECT_EQ(PendingBridgeCommands(), (Words{"WarpIntoPrivRoom", code}));
    EXPECT_EQ(h->Received(10073).back().args, (Words{code, "1"})) << "the warp question asks for a private room";
    EXPECT_FALSE(estate->shown());
    EXPECT_EQ(gameserver::MoneyOf(h->Server().State(), "buyer"), 1000);
    const auto bought = h->Received(10145);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].args, (Words{kFlats, "10002"}));

    // The server refuses a second room with 17: the box says so without the error box.
    ClearBridgeCommand();
    // Counted beforehand so that an earlier notice cannot be mistaken for one raised by the
    // refusal.
    const size_t errors = h->Notices().notices.size();
    estate->show();
    // Going straight to mode 3 skips the kinds and their gold check, so the refusal can only come
    // from the purchase call.
    estate->SetMode(3);
    EXPECT_TRUE(Press(FXEstateBox::ID_CONFIRM_PURCHASE));
    EXPECT_EQ(Panel(estate->textPanel()), GetUiString(497));
    EXPECT_EQ(h->Notices().notices.size(), errors);
    EXPECT_TRUE(PendingBridgeCommands().empty());
}

TEST_F(EstateBox, FailedCallsShowTheErrorBoxAndKeepTheBoxOpen)
{
    Start("buyer", 9000);
    inventoryGold = 9000;
    Open(2);
    PickKind(0);
    EXPECT_TRUE(Press(FXEstateBox::ID_CHOOSE_KIND));
    // Unlike 17, which only changes the panel, a result such as 9 raises the error box and also
    // puts 500 in the panel.
    Once(10145, Results(DWORD{9}, CFLString<10>("")));
    EXPECT_TRUE(Press(FXEstateBox::ID_CONFIRM_PURCHASE));
    EXPECT_EQ(LastError(), "Message...: BuyPrivRoom error =9\r\n");
    EXPECT_EQ(Panel(estate->textPanel()), GetUiString(500));
    EXPECT_TRUE(estate->shown());

    // A room the server sells but nobody may enter: 499, the box stays.
    Once(10145, Results(DWORD{2}, CFLString<10>("1010199999")));
    // The failed purchase left the box in mode 3, so the same button can be pressed again without
    // choosing a kind.
    EXPECT_TRUE(Press(FXEstateBox::ID_CONFIRM_PURCHASE));
    EXPECT_EQ(Panel(estate->textPanel()), GetUiString(499));
    EXPECT_TRUE(estate->shown());
    EXPECT_TRUE(PendingBridgeCommands().empty());

    // The sale price stays 10000 when the price call fails.
    Once(10139, Results(DWORD{5}, 0));
    estate->SetMode(1);
    // The 0 carried by the failed answer is not taken as the price; the painted line below shows
    // the 10000.
    EXPECT_EQ(estate->price(), FXEstateBox::kUnknownPrice);
    EXPECT_EQ(LastError(), "Message...: GetPortalPrice error =5\r\n");
    EXPECT_TRUE(Mentions(h->Drawn(estate), FormatUiText(GetUiString(693), {10000})));

    Once(10143, Results(DWORD{6}));
    EXPECT_TRUE(Press(FXEstateBox::ID_CONFIRM_SALE));
    EXPECT_EQ(LastError(), "Message...: SellPrivRoom error =6\r\n");
    EXPECT_TRUE(estate->shown());

    Once(10147, Results(DWORD{3}, CFLString<10>("")));
    // A failed borrow call keeps the box open, whereas a borrowed room that cannot be entered
    // hides it, as the borrow test shows.
    estate->SetMode(4);
    EXPECT_TRUE(Press(FXEstateBox::ID_BORROW));
    EXPECT_EQ(LastError(), "Message...: BorrowChattel error =3\r\n");
    EXPECT_TRUE(estate->shown());
}

TEST_F(EstateBox, TheOwnerSellsTheRoomForItsPrice)
{
    Start("buyer", 8000);
    std::string code;
    // Bought directly in the server's state before the box opens, so the sell button finds the
    // room by asking. The 8000 are spent in full, and the later balance is therefore the sale
    // price alone.
    ASSERT_EQ(gameserver::BuyRoom(h->Server().State(), "buyer", kFlats, 10002, code), 2u);
    EXPECT_EQ(gameserver::MoneyOf(h->Server().State(), "buyer"), 0);
    Open(0);
    EXPECT_TRUE(Press(FXEstateBox::ID_SELL));
    ASSERT_EQ(estate->mode(), 1);
    // The room bought for 8000 sells for 4000.
    EXPECT_EQ(estate->price(), 4000);
    EXPECT_TRUE(Press(FXEstateBox::ID_CONFIRM_SALE));
    EXPECT_FALSE(estate->shown());
    std::string now;
    gameserver::PrivRoomCodeOf(h->Server().State(), "buyer", now);
    EXPECT_EQ(now, "");
    EXPECT_EQ(gameserver::MoneyOf(h->Server().State(), "buyer"), 4000);
    EXPECT_EQ(h->Received(10143).at(0).args, Words{code});
}

TEST_F(EstateBox, ABorrowWarpsIntoTheBorrowedRoomAndHidesEitherWay)
{
    Start();
    // Open would set kFlats, so the same steps are written out here with the tower.
    estate->setBuildingCode(kTower);
    estate->SetMode(4);
    estate->show();
    h->Pump();
    EXPECT_TRUE(Press(FXEstateBox::ID_BORROW));
    // An ASSERT, because the lines below index both words of the command.
    ASSERT_EQ(PendingBridgeCommands().size(), 2u);
    EXPECT_EQ(PendingBridgeCommands()[0], "WarpIntoChattel");
    const std::string borrowed = PendingBridgeCommands()[1];
    // The server picks the room, so only the start of its code is fixed here; the whole code is
    // then compared with the warp question's argument.
    EXPECT_EQ(borrowed.substr(0, 6), "101012");
    EXPECT_FALSE(estate->shown());
    EXPECT_EQ(h->Received(10147).at(0).args, (Words{kTower, "40000"}));
    // The warp question asked kind 4.
    EXPECT_EQ(h->Received(10073).back().args, (Words{borrowed, "4"}));

    // A borrowed room nobody may enter: 499, and the box hides all the same.
    ClearBridgeCommand();
    Once(10147, Results(DWORD{2}, CFLString<10>("1010299999")));
    // The mode is still 4 from the first borrow, so showing the box is enough to offer the borrow
    // button again.
    estate->show();
    h->Pump();
    EXPECT_TRUE(Press(FXEstateBox::ID_BORROW));
    EXPECT_EQ(Panel(estate->textPanel()), GetUiString(499));
    EXPECT_FALSE(estate->shown());
    EXPECT_TRUE(PendingBridgeCommands().empty());
}

TEST_F(EstateBox, BackAndCloseButtons)
{
    Start();
    struct Case {
        int mode, button, after; // after -1: hidden
    };
    // Back from the purchase in mode 3 leads to the kinds in mode 2, not to the first page as it
    // does from modes 1 and 2.
    const Case cases[] = {{1, 57, 0},  {2, 60, 0},  {3, 63, 2},  {0, 55, -1},
                          {1, 58, -1}, {2, 61, -1}, {3, 64, -1}, {4, 66, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Opening mode 1 asks for a price; this answers with success and 500, so the case does not
        // depend on who owns the room.
        Once(10139, Results(DWORD{2}, 500));
        Open(c.mode, "1010110001");
        EXPECT_TRUE(Press(c.button));
        if (c.after < 0) {
            EXPECT_FALSE(estate->shown());
        } else {
            EXPECT_TRUE(estate->shown());
            EXPECT_EQ(estate->mode(), c.after);
        }
    }
}

TEST_F(EstateBox, LooksAsReviewed)
{
    // The picture comparison needs real pixels, so this test turns the renderer on.
    Start("buyer", 0, true);
    Open(0);
    // The title is part of the compared picture, so it is set to a fixed text before the frame is
    // taken.
    estate->titleLine()->setText("Harbour Flats");
    h->Pump();
    const rhmtest::RgbImage frame = h->Frame(estate->getX(), estate->getY(), estate->getWidth(), estate->getHeight());
    EXPECT_TRUE(rhmtest::MatchesReference(frame, std::filesystem::path(RHM_ESTATE_GOLDEN) / "estate_box_choose.png"));
    // The title strip shows the second head only for borrowing.
    const FXIcon* heads[] = {LoadInterfaceIcon("estatebox_head1", true), LoadInterfaceIcon("estatebox_head2", true)};
    // If both heads shared one texture, the loop below would pass whichever head the box showed.
    ASSERT_NE(heads[0]->getTexture(), heads[1]->getTexture());
    for (int mode : {0, 2, 3, 4}) {
        estate->SetMode(mode);
        EXPECT_EQ(estate->getTitleLabel()->getIcon()->getTexture(), heads[mode == 4 ? 1 : 0]->getTexture()) << mode;
    }
}

} // namespace
