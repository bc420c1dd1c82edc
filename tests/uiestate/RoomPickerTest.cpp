// The two room-card dialogs that nothing builds: the picker's scrolling, cards,
// pointer and buttons, and the name box's match, refusal and answer.
#include "estate/RoomPicker.h"
#include "EstateFixture.h"
#include "tarvofox/FXScrollArea.h"
#include "tarvofox/FXTextField.h"
#include "widgets/FXTarvoMessageBox.h"

using namespace estatetest;

namespace {

// Drives two dialogs for choosing a room through simulated clicks, a drag and typing, and checks
// what they draw, log and leave on the screen. Cards makes the shared input: numbered rooms whose
// count equals their index, so a drawn line or a current index points back to one card. Each test
// starts the harness, builds its dialog, calls create on the application, then sets the cards
// before showing it.
std::vector<RoomCard> Cards(int n)
{
    std::vector<RoomCard> cards;
    for (int i = 0; i < n; ++i) {
        RoomCard c;
        c.name = "Room" + std::to_string(i);
        c.second = "floor " + std::to_string(i / 2);
        c.count = i;
        c.capacity = 10;
        cards.push_back(c);
    }
    return cards;
}

class RoomPicker : public EstateTest {};

TEST_F(RoomPicker, ScrollsByWholeRowsAndDrawsItsCards)
{
    Start();
    auto* picker = new FXEnteranceDialog(&h->App(), &h->Window());
    h->App().create();
    picker->SetCards(Cards(30));
    // Thirty cards in two columns make 15 rows of 80 scroll units, 1200 in all. The page of 400 is
    // five rows, hence ten cards at a time.
    EXPECT_EQ(picker->scrollBar()->getRange(), 80 * 15);
    EXPECT_EQ(picker->scrollBar()->getPage(), 400);
    EXPECT_EQ(picker->scrollBar()->getLine(), 80);

    picker->show();
    EXPECT_FALSE(h->Window().shown());
    EXPECT_EQ(picker->getX(), 0);
    EXPECT_EQ(picker->getWidth(), 800);

    const auto drawn = h->Drawn(picker);
    auto has = [&](const std::string& line) { return std::find(drawn.begin(), drawn.end(), line) != drawn.end(); };
    // Card 1 stands at the right, card 2 starts the second row 85 pixels down; the name
    // is drawn twice.
    EXPECT_TRUE(has("text(90,36,Room0)"));
    EXPECT_TRUE(has("text(91,36,Room0)"));
    EXPECT_TRUE(has("text(580,36,Room1)"));
    EXPECT_TRUE(has("text(90,121,Room2)"));
    EXPECT_TRUE(has("text(90,72," + std::string(GetUiString(656)) + "0/10)"));
    EXPECT_FALSE(has("text(90,36,Room10)")) << "ten cards at a time";

    // The bar's thumb dragged 60 of its 280 pixels down: position 171 of 800, two
    // whole card rows.
    FXScrollBar* bar = picker->scrollBar();
    const int thumbX = bar->getRootX() + bar->getWidth() / 2, thumbY = bar->getRootY() + 70;
    EXPECT_EQ(h->DragAt(thumbX, thumbY, thumbX, thumbY + 60), bar);
    // 60 x (1200 - 400) / 280 = 171.4, cut to 171.
    EXPECT_EQ(bar->getPosition(), 171);
    // The scroll position is a card index, not pixels: 171 / 80 gives two whole rows, times two
    // cards a row.
    EXPECT_EQ(picker->scrollPosition(), 4);

    // A press on a card makes it current, selected and focused.
    EXPECT_EQ(h->ClickAt(picker->getX() + 600, picker->getY() + 30), picker);
    EXPECT_EQ(picker->currentCard(), 5);
    EXPECT_EQ(picker->cards()[5].flags, RoomCard::kSelected | RoomCard::kCurrent | RoomCard::kFocused);
    EXPECT_EQ(picker->CardAt(5, 5), -1);
}

TEST_F(RoomPicker, EnterWithoutACardAndExit)
{
    Start();
    auto* picker = new FXEnteranceDialog(&h->App(), &h->Window());
    h->App().create();
    picker->SetCards(Cards(2));
    picker->show();
    // No card has been pressed, so the current index is still -1; Enter logs that index and closes
    // the picker all the same.
    ASSERT_TRUE(h->Click(picker, FXEnteranceDialog::ID_ENTER));
    EXPECT_EQ(LastError(), "Message...: Current Selected Room -1\r\n");
    EXPECT_FALSE(picker->shown());

    picker->show();
    ASSERT_TRUE(h->Click(picker, FXEnteranceDialog::ID_EXIT));
    EXPECT_TRUE(h->Window().shown());
    EXPECT_FALSE(picker->shown());
}

TEST_F(RoomPicker, TheNameBoxEntersAKnownRoomAndRefusesOthers)
{
    Start();
    auto* box = new FXTempEnteranceDialog(&h->App());
    h->App().create();
    box->SetCards(Cards(3));
    box->show();
    EXPECT_TRUE(box->nameField()->hasFocus());

    EXPECT_TRUE(h->Type(box, FXTempEnteranceDialog::ID_NAME, "Nowhere", true));
    h->Pump();
    EXPECT_EQ(LastBox(), "classic: " + std::string(GetUiString(657)));
    FXTarvoMessageBox* refusal = OpenMessageBoxes().front();
    ASSERT_TRUE(h->Click(refusal, refusal->GetButtons().front()->getSelector()));
    h->Pump();
    EXPECT_EQ(box->nameField()->getText(), "");
    EXPECT_TRUE(box->shown());

    EXPECT_TRUE(h->Type(box, FXTempEnteranceDialog::ID_NAME, "Room2", true));
    h->Pump();
    // The field is emptied after a match as after a refusal, so whether the box is still shown is
    // what tells the two apart.
    EXPECT_EQ(box->nameField()->getText(), "");
    EXPECT_FALSE(box->shown());
}

} // namespace
