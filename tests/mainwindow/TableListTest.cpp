// The table list: contract errors, selection across changes, text cutting, the slider
// and the numbered fixed look.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "tarvofox/FXTopWindow.h"
#include "widgets/FXTableList.h"

namespace {

// Records command and double-click messages as pairs of message type and row index, the index
// being carried in the pointer argument itself. Other messages are dropped.
class Target : public FXObject {
public:
    long handle(FXObject*, FXSelector sel, void* ptr) override
    {
        if (FXSELTYPE(sel) == SEL_COMMAND || FXSELTYPE(sel) == SEL_DOUBLECLICKED)
            got.push_back({FXSELTYPE(sel), static_cast<int>(reinterpret_cast<std::intptr_t>(ptr))});
        return 0;
    }
    std::vector<std::pair<FXuint, int>> got;
};

// Gives each test its own shell window on a fresh application. The destructor body deletes the
// shell before the members go, so both the application and the target outlive the widgets that
// refer to them.
class TableList : public ::testing::Test {
protected:
    TableList() { shell = new FXMainWindow(&fx.app, "main", nullptr, nullptr, 0, 0, 0, 400, 300); }
    ~TableList() override { delete shell; }

    // Builds a two-column table with 20-pixel rows that reports to target. The rows go in before
    // the shell is created and shown, and one frame runs, so tests start from a table that has
    // been through a frame.
    FXTableList* Make(FXuint options, int rows, FXint height = 100)
    {
        // Static, so the array outlives this call even if the table keeps the pointer.
        static const FXint widths[] = {100, 60};
        auto* t = new FXTableList(shell, widths, 2, 20, &target, 9, LAYOUT_EXPLICIT, 10, 10, 200, height, options);
        for (int i = 0; i < rows; ++i) t->appendItem(Row(i));
        shell->create();
        shell->show();
        fx.Frame();
        return t;
    }
    // Data word 0 holds the row's number and word 3 its parity: row 3 carries 1 and row 4 carries
    // 0, which the fixed look test depends on. The caller receives a new item and must pass it on
    // or free it.
    static FXTableItem* Row(int i)
    {
        const std::uint32_t data[4] = {static_cast<std::uint32_t>(i), 0, 0, static_cast<std::uint32_t>(i % 2)};
        return new FXTableItem(std::vector<std::string>{"row" + std::to_string(i), "x"}, 4, data);
    }
    static std::string Name(FXTableList* t, int i) { return t->retrieveItem(i)->getText(0); }

    WidgetFixture fx;
    Target target;
    FXMainWindow* shell = nullptr;
};

TEST_F(TableList, ContractBreachesReportTheirCall)
{
    FXTableList* t = Make(0, 3);
    // One text against the table's two columns, so append and replace must both refuse it. Being
    // on the stack, it must never end up owned by a table.
    FXTableItem oneColumn("lonely");
    // Rows refused by a call stay with the test.
    std::unique_ptr<FXTableItem> spare(Row(9));
    struct Case {
        const char* message;
        std::function<void()> call;
    };
    // With three rows, index 3 is already out of range for replace, remove and retrieve. The
    // insert case uses 4, because 3 is the place just after the last row. A wrong column count is
    // expected to name insertItem even when append or replace was called.
    const Case cases[] = {
        {"FXTableList::appendItem: item is NULL.\n", [&] { t->appendItem(nullptr); }},
        {"FXTableList::insertItem: m_ElementNum error.\n", [&] { t->appendItem(&oneColumn); }},
        {"FXTableList::insertItem: item is NULL.\n", [&] { t->insertItem(0, nullptr); }},
        {"FXTableList::insertItem: index out of range.\n", [&] { t->insertItem(4, spare.get()); }},
        {"FXTableList::insertItem: index out of range.\n", [&] { t->insertItem(-1, spare.get()); }},
        {"FXTableList::replaceItem: item is NULL.\n", [&] { t->replaceItem(0, nullptr); }},
        {"FXTableList::insertItem: m_ElementNum error.\n", [&] { t->replaceItem(0, &oneColumn); }},
        {"FXTableList::replaceItem: index out of range.\n", [&] { t->replaceItem(3, spare.get()); }},
        {"FXTableList::removeItem: index out of range.\n", [&] { t->removeItem(3); }},
        {"FXTableList::retrieveItem: index out of range.\n", [&] { t->retrieveItem(3); }},
        {"FXTableList::retrieveItem: index out of range.\n", [&] { t->retrieveItem(-1); }},
        {"FXTableList::isItemSelected: index out of range.\n", [&] { t->isItemSelected(3); }},
    };
    // Only FXTableListError is caught, so the exception's type is tested along with its exact
    // text.
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const FXTableListError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The refused calls must have left the three rows in place.
    EXPECT_EQ(t->rowCount(), 3);
    // Selecting is the lenient call: a bad index gives 0 instead of an exception.
    EXPECT_EQ(t->selectItem(3), 0);
    EXPECT_EQ(t->selectItem(-1), 0);
}

TEST_F(TableList, SelectionFollowsItsRow)
{
    FXTableList* t = Make(0, 5);
    struct Step {
        const char* what;
        std::function<void()> change;
        int selected;            // index after the change
        const char* selectedRow; // its name, "" for none
    };
    // The steps share one table, so their order matters. Removing row 0 moves row2 from index 2 to
    // 1, inserting at 0 moves it back to 2, and removing index 4 drops row4 from below it.
    // Replacing the selected row keeps the selection on the index, now row8; removing it leaves
    // none.
    const Step steps[] = {
        {"select row 2", [&] { EXPECT_EQ(t->selectItem(2), 1); }, 2, "row2"},
        {"select it again", [&] { EXPECT_EQ(t->selectItem(2), 0); }, 2, "row2"},
        {"remove a row above", [&] { t->removeItem(0); }, 1, "row2"},
        {"insert a row above", [&] { t->insertItem(0, Row(7)); }, 2, "row2"},
        {"remove a row below", [&] { t->removeItem(4); }, 2, "row2"},
        {"replace it", [&] { t->replaceItem(2, Row(8)); }, 2, "row8"},
        {"remove it", [&] { t->removeItem(2); }, -1, ""},
        {"select then deselect",
         [&] {
             t->selectItem(1);
             EXPECT_EQ(t->deselectItem(1), 1);
         },
         -1, ""},
        {"deselect an unselected row", [&] { EXPECT_EQ(t->deselectItem(0), 0); }, -1, ""},
        {"select then clear",
         [&] {
             t->selectItem(0);
             t->clearItems();
         },
         -1, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(t->getSelected(), s.selected);
        FXTableItem* current = t->getCurrentItem();
        EXPECT_EQ(current ? current->getText(0) : std::string(), s.selectedRow);
        // Counting the marks over the whole table catches one left behind on another row, even
        // when getSelected is right. After clearing there are no rows, and the count stays 0.
        int marked = 0;
        for (int i = 0; i < t->rowCount(); ++i) marked += t->isItemSelected(i) ? 1 : 0;
        EXPECT_EQ(marked, s.selected >= 0 ? 1 : 0);
    }
}

TEST_F(TableList, LongTextsAreCutWithTwoDots)
{
    struct Case {
        const char* text;
        FXint width; // measured text width
        FXint column;
        FXint fw;
        FXint offset;
        const char* shown;
    };
    // The cut length in these cases is n = (2 * column - 8 - 2 * offset) / fw - 2 bytes, in whole
    // numbers. Offset 40 in a column of 100 leaves 112, then 11, then 9. A column of 4 leaves 0,
    // so n is -2 and just the dots remain. With n = 5, "ab" and one two-byte character make 4 and
    // another would make 6, while "a" and two such characters make exactly 5. An fw of 0 keeps the
    // whole text but still adds the dots.
    const Case cases[] = {
        {"abcdefgh", 95, 100, 10, 0, "abcdefgh"},                         // below w - 4: whole
        {"abcdefghijklmnopqrstu", 96, 100, 10, 0, "abcdefghijklmnopq.."}, // exactly w - 4: n = 192/10 - 2 = 17
        {"abcdefghijklmnopqrstu", 200, 100, 20, 0, "abcdefg.."},          // n = 192/20 - 2 = 7
        // n = 72/10 - 2 = 5: a two-byte character that would pass it stays out whole.
        {"ab\xB0\xA1\xB0\xA2"
         "cdefgh",
         200, 40, 10, 0, "ab\xB0\xA1.."},
        {"a\xB0\xA1\xB0\xA2"
         "cdefgh",
         200, 40, 10, 0, "a\xB0\xA1\xB0\xA2.."},
        {"abcdefghijklmnop", 200, 100, 0, 0, "abcdefghijklmnop.."}, // a width of 0 never divides
        {"abcdefghij", 200, 4, 10, 0, ".."},
        {"numbered row text", 200, 100, 10, 40, "numbered .."}, // fixed look: n = (2*100-88)/10 - 2 = 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FXTableList::FitText(c.text, c.width, c.column, c.fw, c.offset), c.shown);
    }
}

TEST_F(TableList, SliderRangeAndScrolling)
{
    // The maximum is the number of rows that don't fit: 12 - 5 = 7. Up to five rows leave nothing
    // to scroll, so the slider is disabled at 0.
    struct Case {
        int rows;
        bool enabled;
        int maximum;
    };
    // 100 pixels of 20-pixel rows: five visible.
    for (const Case& c : {Case{0, false, 0}, Case{3, false, 0}, Case{5, false, 0}, Case{12, true, 7}}) {
        SCOPED_TRACE(c.rows);
        FXTableList* t = Make(0, c.rows);
        EXPECT_EQ(t->getSlider()->isEnabled(), c.enabled);
        EXPECT_EQ(t->getSlider()->getMaximum(), c.maximum);
        // The slider sits against the right edge of the 200-pixel table: 200 - 9 = 191.
        EXPECT_EQ(t->getSlider()->getX(), 200 - t->getSlider()->getWidth());
        EXPECT_EQ(t->getSlider()->getWidth(), 9);
        // Removed each round, so that tables of earlier cases don't pile up in the shell.
        delete t;
    }
    FXTableList* t = Make(TABLE_GREY_RULED, 12);
    EXPECT_EQ(t->getSlider()->getWidth(), 10);
    // Moving to the end shows the last five rows filled to the bottom; beyond it is held.
    for (const auto& [p, top] : {std::pair{7, 7}, {50, 7}, {-3, 0}, {2, 2}}) {
        // The wanted position travels in the pointer argument itself, so no slider has to be
        // dragged. 50 is held to 7 and -3 to 0.
        t->handle(t->getSlider(), FXSEL(SEL_CHANGED, FXTableList::ID_SLIDER),
                  reinterpret_cast<void*>(static_cast<std::intptr_t>(p)));
        EXPECT_EQ(t->getTopRow(), top) << p;
    }
    // The loop left the table at row 2; go back to the end before painting.
    t->handle(t->getSlider(), FXSEL(SEL_CHANGED, FXTableList::ID_SLIDER), reinterpret_cast<void*>(std::intptr_t{7}));
    rec::Clear();
    t->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
    // Keeps the first column only, as the second column's "x" has no "row" in it. Each line's text
    // sits 3 pixels below its top: row7 at 3, row11 at 4 * 20 + 3 = 83.
    std::vector<std::string> texts;
    for (const std::string& call : rec::Only({"text("}))
        if (call.find("row") != std::string::npos) texts.push_back(call);
    EXPECT_EQ(texts, (std::vector<std::string>{"text(5,3,row7)", "text(5,23,row8)", "text(5,43,row9)",
                                               "text(5,63,row10)", "text(5,83,row11)"}));
}

TEST_F(TableList, FixedModeNumbersRowsFromFirstShown)
{
    FXTableList* t = Make(TABLE_FIXED, 8);
    EXPECT_FALSE(t->getSlider()->shown());
    t->setCurrentItem(3);
    t->setCurrentItem(8); // outside the table: unchanged
    EXPECT_EQ(t->getFirstShown(), 3);
    rec::Clear();
    t->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
    // The two colours are kept along with the texts, so the order shows which colour each number
    // is drawn in.
    const auto calls = rec::Only({"text(", "fore(FF6A9F60)", "fore(FF223423)"});
    // Row 3's data word 3 is 1 (the brighter number); row 4's is 0.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[0], "fore(FF6A9F60)");
    // The number is the row index plus one, padded to three characters. The name then starts at 45
    // instead of the usual 5, making room for it.
    EXPECT_EQ(calls[1], "text(5,4,  4)");
    EXPECT_EQ(calls[2], "text(45,4,row3)");
    // The next row's colour follows straight after the name, so no "x" from the second column
    // comes between the rows.
    EXPECT_EQ(calls[3], "fore(FF223423)");
    EXPECT_EQ(calls[4], "text(5,24,  5)");
}

TEST_F(TableList, ClicksSelectAndTellTheTarget)
{
    FXTableList* t = Make(0, 3);
    struct Case {
        FXint y; // inside the table
        int clicks;
        int selected;
        FXuint message;
    };
    // With 20-pixel rows, y 25 falls in row 1 and y 5 in row 0, while three rows end at 60, above
    // 75. Order matters: the last case expects the selection 0 left by the double click, and a
    // command message that still carries it.
    const Case cases[] = {
        {25, 1, 1, SEL_COMMAND},      // second row
        {5, 2, 0, SEL_DOUBLECLICKED}, // first row, double
        {75, 1, 0, SEL_COMMAND},      // below the last row: selection stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        // Emptied for each case, so a message from an earlier click can't satisfy the check.
        target.got.clear();
        // The click is given in root coordinates, hence the table's own root position is added.
        fx.input.ClickAt(t->getRootX() + 20, t->getRootY() + c.y, c.clicks);
        EXPECT_EQ(t->getSelected(), c.selected);
        ASSERT_FALSE(target.got.empty());
        // Only the last message is compared; others sent earlier by the same click are allowed.
        EXPECT_EQ(target.got.back(), (std::pair<FXuint, int>{c.message, c.selected}));
    }
}

TEST_F(TableList, RowsKeepTheirTextsAndData)
{
    // Two fixed-size text fields back to back. The zero fill ends "first"; the second field is
    // filled to its last byte to test the missing terminator.
    char block[2 * FXTableItem::kTextField] = {};
    std::memcpy(block, "first", 5);
    std::memset(block + FXTableItem::kTextField, 'z', FXTableItem::kTextField); // no terminator: 29 kept
    const std::uint32_t data[2] = {5, 6};
    FXTableItem row(2, block, 2, data);
    EXPECT_EQ(row.getText(0), "first");
    EXPECT_EQ(row.getText(1), std::string(29, 'z'));
    // Index 2 is past both texts and both data words; reading there gives an empty text or 0, not
    // an error.
    EXPECT_EQ(row.getText(2), "");
    EXPECT_EQ(row.getData(1), 6u);
    EXPECT_EQ(row.getData(2), 0u);
    row.setData(0, 9);
    EXPECT_EQ(row.getData(0), 9u);
    // The count limits the copy: 3 of "abcdef" gives "abc". A null text with -1 empties the field.
    row.setText(0, 3, "abcdef");
    EXPECT_EQ(row.getText(0), "abc");
    row.setText(0, -1, nullptr);
    EXPECT_EQ(row.getText(0), "");
    // A null block still makes two columns, both empty.
    FXTableItem empty(2, nullptr);
    EXPECT_EQ(empty.getText(1), "");
    EXPECT_EQ(empty.getDataCount(), 0);
}

} // namespace

TEST_F(TableList, ColoursGivenAfterConstructionDrawTheRows)
{
    FXTableList* t = Make(0, 2);
    t->setSelBackColour(0xff0000e5);
    t->setLineColour(0xff112233);
    t->setTextColour(0xff3c3c3c);
    t->setHeaderHeight(32);
    EXPECT_EQ(t->getHeaderHeight(), 32);
    // Selecting the second row lets one paint show both kinds. The plain row sets the text colour
    // once; the selected one sets fill and rule colours first, so the text colour must be set
    // again before its texts. The second column's text starts at 100 + 5 = 105.
    t->selectItem(1);
    rec::Clear();
    t->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
    // The selected row's fill, its column rule and every text in the given colours;
    // the header height moves no row.
    EXPECT_EQ(rec::Only({"fore(", "text("}),
              (std::vector<std::string>{"fore(FF3C3C3C)", "text(5,3,row0)", "text(105,3,x)", "fore(FF0000E5)",
                                        "fore(FF112233)", "fore(FF3C3C3C)", "text(5,23,row1)", "text(105,23,x)"}));
    // A negative height is held at 0.
    t->setHeaderHeight(-5);
    EXPECT_EQ(t->getHeaderHeight(), 0);
}
