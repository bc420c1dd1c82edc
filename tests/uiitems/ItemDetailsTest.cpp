// The item detail panels under the item lists, and the two money dialogs nothing
// opens: the finance box and the balance book.
#include <algorithm>

#include "ItemBoxFixture.h"
#include "items/FXCollectionItemDescription.h"
#include "items/FXFinanceBox.h"
#include "tarvofox/FXSlider.h"
#include "widgets/FXTableList.h"

namespace inventorytest {
namespace {

// Builds the item panels and money dialogs on the harness `h`, drives them with items or clicks,
// and checks label text, widget state and recorded drawing calls. Drawing is checked as text:
// `Has` wants a whole recorded call, while `DrewText` matches its start and end and so ignores the
// position. Windows are constructed first, then `h->App().create()` runs, and only then are they
// shown, clicked or drawn. The balance book tests share a fixture that opens a fresh book and
// deletes it before the base fixture goes down.
bool Has(const Words& log, const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); }

// Whether the drawing wrote language string `number` somewhere.
bool DrewText(const Words& drawn, int number)
{
    // The comma and the bracket fence the string in. For the caption "Level" the ending is
    // ",Level)", so "text(12,82,Level)" matches and "text(12,82,Max Level)" does not.
    const std::string end = std::string(",") + GetUiString(number) + ")";
    return std::any_of(drawn.begin(), drawn.end(), [&](const std::string& d) {
        // The size test must come before the subtraction: sizes are unsigned, so a call shorter
        // than `end` would wrap to a huge offset and `compare` would throw.
        return d.rfind("text", 0) == 0 && d.size() >= end.size() &&
               d.compare(d.size() - end.size(), end.size(), end) == 0;
    });
}

struct DetailCase {
    const char* what;
    float durability;
    LONG level;
    // The durability label's expected text; the name and the level are checked apart from it.
    std::string shown;
};

TEST_F(ItemBoxTest, TheDetailPanelShowsNameDurabilityAndLevelAndClearsToItsCaptions)
{
    auto* panel = new FXCollectionItemDescription(&h->Window(), 10, 10, 185, 34, 0xff73db9c, 0xff226b3b, 0xff529e6e,
                                                  0xff71b48c, 0xff001320);
    h->App().create();
    // Of these values only -1 reads as string 740. A durability of 0 is still a day count, written
    // with one decimal: "0.0" and then string 187.
    const DetailCase cases[] = {
        {"no durability", -1.0f, 0, GetUiString(740)},
        {"days left", 2.5f, 7, std::string("2.5") + GetUiString(187)},
        {"worn out", 0.0f, 30, std::string("0.0") + GetUiString(187)},
    };
    for (const DetailCase& c : cases) {
        // The clone is freed at the end of each pass while the panel lives on. The next `SetItem`,
        // and the null one after the loop, therefore run with the former item gone, and the panel
        // must not read it again.
        std::unique_ptr<CYItemObject> item(CloneItemById(kPlain));
        item->durability = c.durability;
        item->requiredLevel = c.level;
        EXPECT_EQ(panel->SetItem(item.get()), 1) << c.what;
        EXPECT_EQ(panel->nameLabel()->getText(), "Lantern") << c.what;
        EXPECT_EQ(panel->durabilityLabel()->getText(), c.shown) << c.what;
        EXPECT_EQ(panel->levelLabel()->getText(), std::to_string(c.level)) << c.what;
    }
    EXPECT_EQ(panel->SetItem(nullptr), 0);
    for (FXLabel* l : {panel->nameLabel(), panel->durabilityLabel(), panel->levelLabel()}) EXPECT_EQ(l->getText(), "");
    // The captions stay, drawn in the caption colour with the text colour.
    const Words drawn = h->DrawnTree(panel);
    // The three labels are empty by now, so these strings can't come from them.
    for (int caption : {1011, 715, 991}) EXPECT_TRUE(DrewText(drawn, caption)) << caption;
    // The checks above are EXPECTs, which let the test run on to this delete. A failing ASSERT
    // would return first and leave the panel behind.
    delete panel;
}

TEST_F(ItemBoxTest, TheUnionAndRepairBoxesShowTheSelectedRowInTheirDetailPanel)
{
    for (bool repair : {false, true}) {
        // The two new expressions have unrelated pointer types, so one is cast to the base to give
        // the conditional a common type.
        std::unique_ptr<FXItemWorkBox> work(repair
                                                ? static_cast<FXItemWorkBox*>(new FXRepairBox(&h->App(), *box, *game))
                                                : new FXUnionBox(&h->App(), *box, *game));
        h->App().create();
        CYItemObject* item = CloneItemById(kPlain);
        item->durability = 4.0f;
        work->AddItem(item, -1);
        work->show();
        // An ASSERT, because the panel checks below mean nothing if no row was selected.
        ASSERT_TRUE(h->ClickRow(work->list(), 0)) << repair;
        EXPECT_EQ(work->details()->nameLabel()->getText(), "Lantern") << repair;
        EXPECT_EQ(work->details()->durabilityLabel()->getText(), std::string("4.0") + GetUiString(187)) << repair;
        // Showing the box again starts with an empty panel.
        work->hide();
        work->show();
        EXPECT_EQ(work->details()->nameLabel()->getText(), "") << repair;
        work->hide();
        // `box` is shared by both passes, so it is emptied before the second one.
        box->ClearAll();
    }
}

TEST_F(ItemBoxTest, TheDealPanelShowsNamePriceAndHealth)
{
    auto* panel = new FXDealCollectionItemDescription(&h->Window(), LAYOUT_EXPLICIT, 0, 0, 200, 60);
    h->App().create();
    // Before the first `SetItem` the labels hold placeholders; the "p" stays in front of the real
    // price, as in "p100" below.
    EXPECT_EQ(panel->nameLabel()->getText(), "Not Selected");
    EXPECT_EQ(panel->priceLabel()->getText(), "p...");
    for (int i = 0; i < FXDealCollectionItemDescription::kPictures; ++i) EXPECT_NE(panel->picture(i), nullptr) << i;
    EXPECT_EQ(panel->stateLabel()->getIcon(), panel->picture(0));
    for (int i = 0; i < FXDealCollectionItemDescription::kStars; ++i)
        EXPECT_EQ(panel->star(i)->getIcon(), panel->picture(4));
    struct Case {
        float durability;
        // Unsigned, so a durability of -1 has no direct counterpart and must come out as 0. The
        // 7.9 case tells cutting from rounding, which would give 8.
        FXuint health;
    };
    // The health is the durability cut to a whole number; none (-1) is an empty bar.
    for (const Case c : {Case{7.9f, 7}, Case{0.5f, 0}, Case{-1.0f, 0}}) {
        std::unique_ptr<CYItemObject> item(CloneItemById(kPlain));
        item->durability = c.durability;
        panel->SetItem(item.get());
        EXPECT_EQ(panel->nameLabel()->getText(), "Lantern");
        EXPECT_EQ(panel->priceLabel()->getText(), "p100");
        EXPECT_EQ(panel->healthBar()->getProgress(), c.health) << c.durability;
    }
    delete panel;
}

TEST_F(ItemBoxTest, TheFinanceBoxClosesOnlyOnItsCloseButton)
{
    auto* finance = new FXFinanceBox(&h->App());
    h->App().create();
    finance->show();
    EXPECT_EQ(finance->getWidth(), FXFinanceBox::kWidth);
    EXPECT_EQ(finance->getHeight(), FXFinanceBox::kHeight);
    // Both ends are included, and the loop relies on the money button ids being consecutive.
    for (FXuint id = FXFinanceBox::ID_MONEY_FIRST; id <= FXFinanceBox::ID_MONEY_LAST; ++id) {
        EXPECT_TRUE(h->Click(finance, id)) << id;
        EXPECT_TRUE(finance->shown()) << id;
    }
    EXPECT_TRUE(h->Click(finance, FXFinanceBox::ID_CLOSE_BOX));
    h->Pump();
    EXPECT_FALSE(finance->shown());
    delete finance;
    // `metaClass` is a static member, so it can be read after the box is deleted.
    EXPECT_STREQ(FXFinanceBox::metaClass.getClassName(), "FXFinanceBox");
    EXPECT_STREQ(FXBalanceBook::metaClass.getClassName(), "FXBalanceBook");
}

class BalanceBookTest : public ItemBoxTest {
protected:
    void SetUp() override
    {
        // The base goes first: it provides `h`, which the next lines need.
        ItemBoxTest::SetUp();
        book = new FXBalanceBook(&h->App());
        h->App().create();
        book->show();
    }
    void TearDown() override
    {
        // The book goes before the base fixture, whose application it was built on.
        delete book;
        ItemBoxTest::TearDown();
    }
    // A click on the book's button of that id.
    void Click(FXuint id) { EXPECT_TRUE(h->Click(book, id)) << id; }
    // Which selector labels and drop-downs are shown, and where.
    std::string Shown() const
    {
        // Labels come before drop-downs, whatever the order of opening, and each entry ends in a
        // space. Selectors 0 and 1 with drop-down 0 open give "s0@27 s1@103 d0@27 ", so expected
        // strings need the trailing space.
        std::string out;
        for (int i = 0; i < 3; ++i)
            if (book->selector(i)->shown())
                out += "s" + std::to_string(i) + "@" + std::to_string(book->selector(i)->getX()) + " ";
        for (int i = 0; i < 3; ++i)
            if (book->dropDown(i)->shown())
                out += "d" + std::to_string(i) + "@" + std::to_string(book->dropDown(i)->getX()) + " ";
        return out;
    }
    FXBalanceBook* book = nullptr;
};

TEST_F(BalanceBookTest, PageButtonsSwitchModesAndTheSelectorsFollow)
{
    EXPECT_FALSE(book->modeB());
    // The current page's own button is the disabled one.
    EXPECT_FALSE(book->pageButton(0)->isEnabled());
    EXPECT_EQ(Shown(), "s0@27 s1@103 ");
    struct Step {
        FXuint id;
        bool modeB;
        std::string shown;
    };
    // The steps build on each other, so their order matters. The two openers act by mode: the
    // first toggles drop-down 0 or, in mode B, 1; the other toggles 1 or 2. Selector 1 belongs to
    // both modes and moves from x 103 to 39.
    const Step steps[] = {
        {FXBalanceBook::ID_OPEN_FIRST, false, "s0@27 s1@103 d0@27 "},
        {FXBalanceBook::ID_OPEN_OTHER, false, "s0@27 s1@103 d0@27 d1@103 "},
        {FXBalanceBook::ID_PAGE_A, false, "s0@27 s1@103 d0@27 d1@103 "}, // already there: nothing
        {FXBalanceBook::ID_PAGE_B, true, "s1@39 s2@103 "},               // the open drop-downs close
        {FXBalanceBook::ID_OPEN_FIRST, true, "s1@39 s2@103 d1@39 "},
        {FXBalanceBook::ID_OPEN_OTHER, true, "s1@39 s2@103 d1@39 d2@103 "},
        {FXBalanceBook::ID_OPEN_FIRST, true, "s1@39 s2@103 d2@103 "}, // a second press hides it
        {FXBalanceBook::ID_PAGE_B, true, "s1@39 s2@103 d2@103 "},
        {FXBalanceBook::ID_PAGE_A, false, "s0@27 s1@103 "},
    };
    for (const Step& s : steps) {
        Click(s.id); // a disabled page button takes the click and does nothing
        EXPECT_EQ(book->modeB(), s.modeB) << s.id << " " << s.shown;
        EXPECT_EQ(book->pageButton(0)->isEnabled(), s.modeB) << s.id;
        EXPECT_EQ(book->pageButton(1)->isEnabled(), !s.modeB) << s.id;
        EXPECT_EQ(Shown(), s.shown) << s.id;
    }
}

TEST_F(BalanceBookTest, ADropDownRowNamesItsSelectorAndAModeChangeClearsThem)
{
    // Each drop-down opened by its button in the mode that shows it; a click below its
    // rows chooses nothing and the label stays as it is.
    struct Drop {
        int index;
        FXuint page, opener;
    };
    // Drop-down 2 exists only in mode B and goes first. The other two then share mode A with no
    // switch between them, so "row 0" and "row 1" both still stand when the loop ends.
    for (const Drop& d : {Drop{2, FXBalanceBook::ID_PAGE_B, FXBalanceBook::ID_OPEN_OTHER},
                          Drop{0, FXBalanceBook::ID_PAGE_A, FXBalanceBook::ID_OPEN_FIRST},
                          Drop{1, FXBalanceBook::ID_PAGE_A, FXBalanceBook::ID_OPEN_OTHER}}) {
        SCOPED_TRACE(d.index);
        if (book->modeB() != (d.page == FXBalanceBook::ID_PAGE_B)) Click(d.page);
        FXTableList* drop = book->dropList(d.index);
        // The opener is a toggle: pressing it on an open drop-down would hide it.
        if (!dialogtest::PlayerInput::Visible(drop)) Click(d.opener);
        ASSERT_TRUE(dialogtest::PlayerInput::Visible(drop));
        // The list has no rows yet, so a point two pixels above its bottom edge hits none.
        h->Input().ClickAt(drop->getRootX() + 4, drop->getRootY() + drop->getHeight() - 2);
        EXPECT_EQ(book->selector(d.index)->getText(), "");
        drop->appendItem(new FXTableItem("row " + std::to_string(d.index)));
        if (!dialogtest::PlayerInput::Visible(drop)) Click(d.opener); // a click in it closed it
        EXPECT_TRUE(h->Input().ClickTableRow(drop, 0));
        EXPECT_EQ(book->selector(d.index)->getText(), "row " + std::to_string(d.index));
    }
    Click(FXBalanceBook::ID_PAGE_B);
    // Entering a mode clears the selectors that mode shows. Selector 1, last set to "row 1" in
    // mode A, is emptied because mode B shows it too.
    EXPECT_EQ(book->selector(1)->getText(), "");
    EXPECT_EQ(book->selector(2)->getText(), "");
    EXPECT_EQ(book->selector(0)->getText(), "row 0"); // hidden, kept
    Click(FXBalanceBook::ID_PAGE_A);
    EXPECT_EQ(book->selector(0)->getText(), "");
    // The tables' sliders have nothing to scroll.
    for (FXTableList* t : {book->table(), book->dropList(0), book->dropList(1), book->dropList(2)})
        EXPECT_EQ(t->getSlider()->getMaximum(), 0);
}

TEST_F(BalanceBookTest, ThePagePaintsItsCaptionsByModeAndRulesTheRows)
{
    const auto text = DrewText;
    Words drawn = h->Drawn(book);
    EXPECT_TRUE(text(drawn, 185));
    EXPECT_TRUE(text(drawn, 186));
    for (int caption : {468, 469, 470, 463, 471}) EXPECT_TRUE(text(drawn, caption)) << caption;
    int lines = 0;
    // The loop follows the book's own constants, so it would move along with a change to them; the
    // fixed count of 11 below would not.
    for (FXint y = FXBalanceBook::kFirstRowLine; y < FXBalanceBook::kRowLinesEnd; y += FXBalanceBook::kRowPitch)
        lines += Has(drawn, "line(10," + std::to_string(y) + ",230," + std::to_string(y) + ")") ? 1 : 0;
    EXPECT_EQ(lines, 11);
    // `drawn` is a snapshot, so the page has to be recorded again after the switch.
    Click(FXBalanceBook::ID_PAGE_B);
    drawn = h->Drawn(book);
    EXPECT_FALSE(text(drawn, 185));
    EXPECT_TRUE(text(drawn, 187));
}

} // namespace
} // namespace inventorytest
