// The tarot table boxes: the intro's spread choice, the pages, the deal, walking the
// positions with next, and the notes kept per position.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "app/GameRandom.h"
#include "app/Strings.h"
#include "hobby/TarotBoxes.h"
#include "hobby/TarotTableBoxes.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"

namespace {

DWORD g_ms = 4321;
DWORD FakeMilliseconds() { return g_ms; }

class TarotTableTest : public ::testing::Test {
protected:
    // `renderer`: drawn by the software renderer in place of the recording table.
    explicit TarotTableTest(bool renderer = false) : h(Options(renderer)) {}
    static dialogtest::HarnessOptions Options(bool renderer)
    {
        dialogtest::HarnessOptions options;
        options.renderer = renderer;
        return options;
    }
    void SetUp() override
    {
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        table = new FXTaroTableBox(&h.App(), FakeMilliseconds, FXDialogSkin{});
        intro = new FXTaroTableInitBox(&h.App(), *table, FXDialogSkin{});
        h.App().create();
    }
    void TearDown() override
    {
        delete intro;
        delete table;
    }
    // A click on the table's button; a button that is off takes the click and does
    // nothing.
    void Press(FXuint id)
    {
        EXPECT_TRUE(h.Click(table, id)) << "no button " << id << " to click";
        h.Pump();
    }
    // Shuffled, dealt, a position opened and the view pressed: the choice page.
    void ToTheChoice(FXuint topPosition)
    {
        Press(FXTaroTableBox::ID_MIX);
        Press(FXTaroTableBox::ID_ARRANGE);
        Press(topPosition);
        Press(FXTaroTableBox::ID_VIEW);
    }
    bool Shown(FXuint id) const { return table->Button(id)->shown(); }
    bool Enabled(FXuint id) const { return table->Button(id)->isEnabled(); }

    dialogtest::DialogHarness h;
    FXTaroTableBox* table = nullptr;
    FXTaroTableInitBox* intro = nullptr;
};

TEST_F(TarotTableTest, TheIntroChoosesTheSpreadAndShowsTheTable)
{
    EXPECT_EQ(table->Page(), -1);
    intro->show();
    ASSERT_TRUE(h.Click(intro, FXTaroTableInitBox::ID_ELEVEN));
    h.Pump();
    EXPECT_FALSE(intro->shown());
    EXPECT_TRUE(table->shown());
    EXPECT_EQ(table->SpreadMode(), 1);
    EXPECT_EQ(table->Page(), 0);
    EXPECT_TRUE(Shown(FXTaroTableBox::ID_MIX) && Enabled(FXTaroTableBox::ID_MIX));
    EXPECT_TRUE(Shown(FXTaroTableBox::ID_ARRANGE) && !Enabled(FXTaroTableBox::ID_ARRANGE));
    EXPECT_FALSE(Shown(FXTaroTableBox::ID_NEXT));
    // Eleven spread buttons, shown but off until the deal.
    EXPECT_TRUE(Shown(FXTaroTableBox::ID_ELEVEN_FIRST + 10) && !Enabled(FXTaroTableBox::ID_ELEVEN_FIRST + 10));
    EXPECT_FALSE(Shown(FXTaroTableBox::ID_SIX_FIRST));
    // Retry on page 0 does nothing.
    table->NoteView()->setText("kept");
    h.Click(table, FXTaroTableBox::ID_RETRY);
    h.Pump();
    EXPECT_EQ(table->NoteView()->getText(), "kept");
}

TEST_F(TarotTableTest, TheDealIsSeededFromTheClock)
{
    table->SetSpreadMode(0);
    table->show();
    Press(FXTaroTableBox::ID_MIX);
    EXPECT_TRUE(Enabled(FXTaroTableBox::ID_ARRANGE));
    Press(FXTaroTableBox::ID_ARRANGE);
    for (int i = 0; i < FXTaroTableBox::kPositions; ++i) {
        const DWORD b = g_ms % 100 + static_cast<DWORD>(i);
        EXPECT_EQ(table->CardAt(i), static_cast<int>(RandomIntSeeded(b, 0, 21))) << i;
        EXPECT_EQ(table->OrientationAt(i), static_cast<int>(RandomIntSeeded(b, 0, 1))) << i;
    }
    EXPECT_TRUE(Enabled(FXTaroTableBox::ID_SIX_FIRST + 5));
    // A position shows its name, its card and the fixed reading.
    Press(FXTaroTableBox::ID_SIX_FIRST + 2);
    EXPECT_EQ(table->PositionLabel()->getText(), GetUiString(927));
    EXPECT_EQ(table->CardNameLabel()->getText(), tarot::CardName(table->CardAt(2)));
    EXPECT_EQ(table->ReadingView()->getText(), "aaaa");
    EXPECT_TRUE(Enabled(FXTaroTableBox::ID_VIEW));
}

TEST_F(TarotTableTest, SendAllWalksThePositionsWithNextThenOffersSend)
{
    table->SetSpreadMode(0);
    table->show();
    ToTheChoice(FXTaroTableBox::ID_SIX_LAST - 1);
    EXPECT_EQ(table->Page(), 1);
    EXPECT_TRUE(Enabled(FXTaroTableBox::ID_SEND_ONE) && Enabled(FXTaroTableBox::ID_SEND_ALL));
    Press(FXTaroTableBox::ID_SEND_ALL);
    EXPECT_EQ(table->Page(), 2);
    EXPECT_TRUE(table->DoneAt(0));
    EXPECT_EQ(table->Selected(), 0);
    // Send all again on page 2 does nothing.
    Press(FXTaroTableBox::ID_SEND_ALL);
    EXPECT_EQ(table->Selected(), 0);
    table->NoteView()->setText("first note");
    for (int k = 1; k < 6; ++k) {
        Press(FXTaroTableBox::ID_NEXT);
        EXPECT_EQ(table->Selected(), k);
    }
    EXPECT_EQ(table->NoteAt(0), "first note");
    EXPECT_FALSE(Enabled(FXTaroTableBox::ID_SIX_FIRST));
    Press(FXTaroTableBox::ID_NEXT);
    EXPECT_FALSE(Shown(FXTaroTableBox::ID_NEXT));
    EXPECT_TRUE(Shown(FXTaroTableBox::ID_SEND) && Enabled(FXTaroTableBox::ID_SEND));
}

TEST_F(TarotTableTest, SendOneKeepsTheNoteOfThePositionPickedFreely)
{
    table->SetSpreadMode(1);
    table->show();
    ToTheChoice(FXTaroTableBox::ID_ELEVEN_LAST - 1);
    Press(FXTaroTableBox::ID_SEND_ONE);
    EXPECT_EQ(table->Page(), 3);
    EXPECT_TRUE(Shown(FXTaroTableBox::ID_SEND));
    EXPECT_FALSE(Enabled(FXTaroTableBox::ID_SEND_ALL));
    Press(FXTaroTableBox::ID_ELEVEN_FIRST + 7);
    table->NoteView()->setText("seven");
    Press(FXTaroTableBox::ID_ELEVEN_FIRST + 3);
    EXPECT_EQ(table->NoteAt(7), "seven");
    EXPECT_TRUE(table->DoneAt(7));
    EXPECT_FALSE(Enabled(FXTaroTableBox::ID_ELEVEN_FIRST + 7));
    table->NoteView()->setText("kept");
    Press(FXTaroTableBox::ID_SEND);
    EXPECT_EQ(table->NoteAt(0), "kept");
    // Back to the choice (the view button stands on the shuffle page only): the walk
    // starts afresh.
    EXPECT_FALSE(Shown(FXTaroTableBox::ID_VIEW));
    table->SetPage(1);
    EXPECT_FALSE(table->DoneAt(7));
    EXPECT_EQ(table->Selected(), -1);
}

// Each card of either spread lies at its own place on the table: a click on it opens
// its position, whichever card was opened before.
TEST_F(TarotTableTest, EachCardOfTheSpreadTakesItsOwnClick)
{
    struct Spread {
        int mode;
        FXuint first;
        int cards;
    };
    for (const Spread& s :
         {Spread{0, FXTaroTableBox::ID_SIX_FIRST, 6}, Spread{1, FXTaroTableBox::ID_ELEVEN_FIRST, 11}}) {
        SCOPED_TRACE(s.mode);
        table->SetSpreadMode(s.mode);
        table->show();
        Press(FXTaroTableBox::ID_MIX);
        Press(FXTaroTableBox::ID_ARRANGE);
        for (int k = s.cards - 1; k >= 0; --k) {
            table->PositionLabel()->setText("");
            Press(s.first + static_cast<FXuint>(k));
            EXPECT_EQ(table->PositionLabel()->getText(), GetUiString(925 + k)) << k;
            EXPECT_EQ(table->CardNameLabel()->getText(), tarot::CardName(table->CardAt(k))) << k;
        }
        // All inside the table's left column, under the arrange button.
        for (int k = 0; k < s.cards; ++k) {
            const FXButtonEx* card = table->Button(s.first + static_cast<FXuint>(k));
            EXPECT_GE(card->getX(), 9) << k;
            EXPECT_LE(card->getX() + card->getWidth(), 119) << k;
            EXPECT_GE(card->getY(), 141) << k;
            EXPECT_LE(card->getY() + card->getHeight(), 249) << k;
        }
        table->hide();
    }
}

// The choice page is drawn grey; the others in the deck's blues.
TEST_F(TarotTableTest, TheChoicePageIsDrawnGrey)
{
    const auto has = [](const std::vector<std::string>& drawn, const std::string& word) {
        return std::find(drawn.begin(), drawn.end(), word) != drawn.end();
    };
    table->SetSpreadMode(0);
    table->show();
    std::vector<std::string> drawn = h.Drawn(table);
    EXPECT_TRUE(has(drawn, "fill(9,25,425,249)"));
    EXPECT_TRUE(has(drawn, "line(119,25,119,273)"));
    EXPECT_TRUE(has(drawn, "fore(FF7CA4B4)"));
    ToTheChoice(FXTaroTableBox::ID_SIX_LAST - 1);
    drawn = h.Drawn(table);
    EXPECT_TRUE(has(drawn, "fill(122,25,312,249)"));
    EXPECT_TRUE(has(drawn, "fore(FFBDC3C3)"));
    EXPECT_TRUE(has(drawn, "rect(252,206,179,45)"));
    EXPECT_FALSE(has(drawn, "fill(9,25,425,249)"));
}

// The table drawn by the software renderer with the eleven cards dealt and one opened,
// against a reviewed reference.
class TarotTablePicture : public TarotTableTest {
protected:
    TarotTablePicture() : TarotTableTest(true) {}
};

TEST_F(TarotTablePicture, TheDealtElevenCardsLookAsReviewed)
{
    table->SetSpreadMode(1);
    table->show();
    Press(FXTaroTableBox::ID_MIX);
    Press(FXTaroTableBox::ID_ARRANGE);
    Press(FXTaroTableBox::ID_ELEVEN_FIRST + 4);
    const rhmtest::RgbImage frame = h.Frame(table->getX(), table->getY(), table->getWidth(), table->getHeight());
    EXPECT_TRUE(rhmtest::MatchesReference(frame, std::filesystem::path(RHM_HOBBY_GOLDEN) / "tarot_table_eleven.png"));
}

} // namespace
