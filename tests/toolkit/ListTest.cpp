// The text list and the scroll area: selection modes, notifications, scrolling.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXTopWindow.h"

namespace {

struct Notes : FXObject {
    long handle(FXObject*, FXSelector sel, void* ptr) override
    {
        const FXuint t = FXSELTYPE(sel);
        if (t != SEL_CLICKED && t != SEL_DOUBLECLICKED && t != SEL_COMMAND && t != SEL_CHANGED) return 0;
        got.push_back(std::to_string(t) + ":" + std::to_string(reinterpret_cast<std::intptr_t>(ptr)));
        return 1;
    }
    std::vector<std::string> got;
};

} // namespace

class ListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec::InstallRecordingTable();
        dlg = new FXDialogBox(&app, "d", DECOR_NONE, 0, 0, 300, 300);
    }
    FXList* MakeList(FXuint mode, int rows)
    {
        auto* l = new FXList(dlg, &notes, 7, mode | LAYOUT_EXPLICIT, 0, 0, 100, 70);
        for (int i = 0; i < rows; ++i) l->appendItem("row " + std::to_string(i));
        app.create();
        dlg->show();
        app.flush();
        return l;
    }
    void Click(int x, int y, FXuint state = 0, int count = 1)
    {
        platform::input::InputEvent e;
        e.x = x;
        e.y = y;
        e.button = 1;
        e.clickCount = count;
        e.state = state;
        e.type = platform::input::EventType::ButtonPress;
        app.EventProc(e);
        e.type = platform::input::EventType::ButtonRelease;
        app.EventProc(e);
    }
    std::vector<int> Selected(FXList* l)
    {
        std::vector<int> s;
        for (int i = 0; i < l->getNumItems(); ++i)
            if (l->isItemSelected(i)) s.push_back(i);
        return s;
    }
    FXApp app{"", "Default"};
    FXDialogBox* dlg = nullptr;
    Notes notes;
};

// Rows are 14 pixels high with the fixed metrics (12 + 2).
TEST_F(ListFixture, ExtendedSelectionWithShiftAndCtrl)
{
    FXList* l = MakeList(LIST_EXTENDEDSELECT, 10);
    EXPECT_EQ(l->getItemHeight(), 14);
    Click(10, 14 * 1 + 3);
    EXPECT_EQ(Selected(l), (std::vector<int>{1}));
    Click(10, 14 * 3 + 3, SHIFTMASK);
    EXPECT_EQ(Selected(l), (std::vector<int>{1, 2, 3}));
    Click(10, 14 * 2 + 3, CONTROLMASK);
    EXPECT_EQ(Selected(l), (std::vector<int>{1, 3}));
    Click(10, 14 * 0 + 3);
    EXPECT_EQ(Selected(l), (std::vector<int>{0}));
    EXPECT_EQ(l->getCurrentItem(), 0);
}

TEST_F(ListFixture, SingleBrowseAndMultipleModes)
{
    FXList* single = MakeList(LIST_SINGLESELECT, 5);
    Click(10, 3);
    Click(10, 17);
    EXPECT_EQ(Selected(single), (std::vector<int>{1}));
    Click(10, 17); // clicking the selected row again clears it
    EXPECT_TRUE(Selected(single).empty());
    single->setListStyle(LIST_MULTIPLESELECT);
    Click(10, 3);
    Click(10, 31);
    EXPECT_EQ(Selected(single), (std::vector<int>{0, 2}));
    single->setListStyle(LIST_BROWSESELECT);
    single->killSelection();
    Click(10, 45);
    EXPECT_EQ(Selected(single), (std::vector<int>{3}));
}

TEST_F(ListFixture, ClicksNotifyTheTargetWithTheRow)
{
    MakeList(LIST_BROWSESELECT, 3);
    Click(10, 17);
    EXPECT_EQ(notes.got, (std::vector<std::string>{"39:1", "36:1", "35:1"}));
    notes.got.clear();
    Click(10, 17, 0, 2);
    EXPECT_EQ(notes.got, (std::vector<std::string>{"37:1", "35:1"}));
    notes.got.clear();
    Click(10, 68); // below the last row
    EXPECT_TRUE(notes.got.empty());
}

TEST_F(ListFixture, ScrollingKeepsTheCurrentRowVisibleAndOnlyVisibleRowsDraw)
{
    FXList* l = MakeList(LIST_BROWSESELECT, 200);
    EXPECT_TRUE(l->verticalScrollBar()->shown());
    l->makeItemVisible(199);
    EXPECT_EQ(l->getYPosition(), -(200 * 14 - 70));
    EXPECT_EQ(l->getItemAt(5, 69), 199);
    rec::Clear();
    app.flush();
    EXPECT_LE(rec::Only({"text("}).size(), 7u); // 70 pixels of 14-pixel rows, partly cut
    l->setPosition(0, 100);                     // clamped
    EXPECT_EQ(l->getYPosition(), 0);
    l->removeItem(0);
    EXPECT_EQ(l->getNumItems(), 199);
    l->clearItems();
    EXPECT_EQ(l->getCurrentItem(), -1);
    app.flush();
    EXPECT_FALSE(l->verticalScrollBar()->shown());
}

// The visible row count is the room a list asks of its frame; the scroll style says
// when its bars show, whatever the rows.
TEST_F(ListFixture, VisibleRowsAndScrollStyleChangeWhatTheListShows)
{
    auto* frame = new FXVerticalFrame(dlg, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    auto* l = new FXList(frame, &notes, 7, LIST_BROWSESELECT | LAYOUT_FILL_X);
    for (int i = 0; i < 40; ++i) l->appendItem("row " + std::to_string(i));
    app.create();
    dlg->show();
    app.flush();
    EXPECT_EQ(l->getHeight(), 5 * 14 + 2) << "as many rows as it holds, up to 5";

    for (int rows : {3, 10}) {
        l->setNumVisible(rows);
        rec::Clear();
        app.flush();
        EXPECT_EQ(l->getHeight(), rows * 14 + 2) << rows;
        EXPECT_TRUE(l->verticalScrollBar()->shown()) << rows;
        EXPECT_EQ(rec::Only({"text("}).size(), static_cast<size_t>(rows + 1)) << "the rows in view, one cut";
    }

    // Bars never: all 40 rows are out of view below, and still no bar.
    l->setScrollStyle(HSCROLLER_NEVER | VSCROLLER_NEVER);
    app.flush();
    EXPECT_FALSE(l->verticalScrollBar()->shown());
    EXPECT_FALSE(l->horizontalScrollBar()->shown());
    EXPECT_EQ(l->getViewportWidth(), l->getWidth());
    // Bars always: both show even when every row fits.
    l->clearItems();
    l->appendItem("one");
    l->setScrollStyle(HSCROLLER_ALWAYS | VSCROLLER_ALWAYS);
    app.flush();
    EXPECT_TRUE(l->verticalScrollBar()->shown());
    EXPECT_TRUE(l->horizontalScrollBar()->shown());
    EXPECT_EQ(l->getScrollStyle(), HSCROLLER_ALWAYS | VSCROLLER_ALWAYS);
    EXPECT_EQ(l->getListStyle(), LIST_BROWSESELECT) << "the list's own style is kept";
    l->setScrollStyle(SCROLLERS_NORMAL);
    app.flush();
    EXPECT_FALSE(l->verticalScrollBar()->shown());
}

namespace {

// A row of a given height that counts how often it is asked.
struct CountedRow : FXListItem {
    CountedRow(FXint h, int& asked) : FXListItem("r"), height(h), asks(&asked) {}
    FXint getHeight(const FXList*) const override
    {
        ++*asks;
        return height;
    }
    FXint height;
    int* asks;
};

} // namespace

// The height the rows share is the tallest row's: it is found once and kept through
// layouts and paints, followed as rows come and go, and found again for a new font.
TEST_F(ListFixture, RowHeightIsKeptUntilRowsOrFontChange)
{
    FXList* l = MakeList(LIST_BROWSESELECT, 0);
    int asked = 0;
    for (FXint h : {20, 30, 25}) l->appendItem(new CountedRow(h, asked));
    EXPECT_EQ(l->getItemHeight(), 30);
    asked = 0;
    for (int i = 0; i < 3; ++i) {
        l->recalc();
        app.flush();
        l->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
    }
    EXPECT_EQ(asked, 0) << "layouts and paints asked the rows again";

    // Each change asks the new row, or the rows, only as the change needs.
    struct Step {
        const char* what;
        std::function<void()> change;
        FXint height;
        int asks;
    };
    FXFont other(&app, "other", 40);
    const Step steps[] = {
        {"a taller row comes", [&] { l->appendItem(new CountedRow(45, asked)); }, 45, 1},
        {"a lower row goes", [&] { l->removeItem(0); }, 45, 1},
        {"the tallest goes", [&] { l->removeItem(2); }, 30, 1 + 2},
        {"another font", [&] { l->setFont(&other); }, 30, 2},
        {"every row goes", [&] { l->clearItems(); }, other.getFontHeight() + 2, 0},
    };
    for (const Step& s : steps) {
        asked = 0;
        s.change();
        EXPECT_EQ(l->getItemHeight(), s.height) << s.what;
        app.flush();
        EXPECT_EQ(asked, s.asks) << s.what;
    }
}
