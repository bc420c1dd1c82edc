// Icon list, tab book, option menu, combo box, tree list and drag and drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "tarvofox/tarvofox.h"

using platform::input::EventType;
using platform::input::InputEvent;

// Drives widgets in one undecorated dialog at (0,0) with hand-made mouse events, so that dialog
// coordinates and root coordinates are the same numbers. The helpers share buttonsDown, which
// makes a motion between press and release look like a drag.
class Composite : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec::InstallRecordingTable();
        dlg = new FXDialogBox(&app, "d", DECOR_NONE, 0, 0, 400, 300);
    }
    // Call it once the widgets are in place: it creates, shows and lays them out, and positions
    // read before that are not final.
    void Show()
    {
        app.create();
        dlg->show();
        app.flush();
    }
    // Sends a motion to the spot first, so the app knows which window is under the pointer when
    // the button goes down. That motion still carries the button state from before the press.
    void Press(int x, int y, FXuint state = 0, int count = 1)
    {
        InputEvent e;
        e.type = EventType::Motion;
        e.x = x;
        e.y = y;
        e.state = state | (buttonsDown ? LEFTBUTTONMASK : 0);
        app.EventProc(e);
        e.type = EventType::ButtonPress;
        e.button = 1;
        e.clickCount = count;
        e.state = state | LEFTBUTTONMASK;
        app.EventProc(e);
        buttonsDown = true;
    }
    void Move(int x, int y)
    {
        InputEvent e;
        e.type = EventType::Motion;
        e.x = x;
        e.y = y;
        e.state = buttonsDown ? LEFTBUTTONMASK : 0;
        app.EventProc(e);
    }
    // Sends no motion of its own, so a drag has to Move to its end point before releasing there.
    // The state leaves out the left mask, as the button is already up.
    void Release(int x, int y, FXuint state = 0, int count = 1)
    {
        InputEvent e;
        e.type = EventType::ButtonRelease;
        e.button = 1;
        e.clickCount = count;
        e.x = x;
        e.y = y;
        e.state = state;
        app.EventProc(e);
        buttonsDown = false;
    }
    void Click(int x, int y, FXuint state = 0, int count = 1)
    {
        Press(x, y, state, count);
        Release(x, y, state, count);
    }
    FXApp app{"", "Default"};
    FXDialogBox* dlg = nullptr;
    bool buttonsDown = false;
};

TEST_F(Composite, IconListGridHitTestAndSelection)
{
    rec::SetTextureSize(60, 32, 32);
    FXIcon big(&app, 60);
    auto* list = new FXIconList(dlg, nullptr, 0,
                                ICONLIST_BIG_ICONS | ICONLIST_COLUMNS | ICONLIST_EXTENDEDSELECT | VSCROLLER_NEVER |
                                    HSCROLLER_NEVER | LAYOUT_EXPLICIT,
                                10, 10, 200, 200);
    for (int i = 0; i < 7; ++i) list->appendItem("it" + std::to_string(i), &big);
    Show();
    // Cells: 36 wide (32 + 4), 48 high (2 + 32 + 2 + 12): five columns in 200 pixels.
    EXPECT_EQ(list->getItemWidth(), 36);
    EXPECT_EQ(list->getItemHeight(), 48);
    // 200 / 36 leaves room for five whole columns, and seven items then need two rows.
    EXPECT_EQ(list->getNumCols(), 5);
    EXPECT_EQ(list->getNumRows(), 2);
    EXPECT_EQ(list->getItemAt(36 * 2 + 1, 1), 2);
    // Items fill row by row: second row, second column is 5 + 1 = 6. The next cell would be item
    // 7, which does not exist.
    EXPECT_EQ(list->getItemAt(36 * 1 + 1, 48 + 1), 6);
    EXPECT_EQ(list->getItemAt(36 * 2 + 1, 48 + 1), -1); // past the last item
    // Mouse events use dialog coordinates, so the list's own position of 10 is added, unlike for
    // getItemAt above.
    Click(10 + 36 + 5, 10 + 5);
    EXPECT_EQ(list->getCurrentItem(), 1);
    EXPECT_TRUE(list->isItemSelected(1));
    // Shift extends the selection from the current item 1 to the one clicked in column 3, taking
    // in item 2 between them.
    Click(10 + 36 * 3 + 5, 10 + 5, SHIFTMASK);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(list->isItemSelected(i), i >= 1 && i <= 3) << i;
}

TEST_F(Composite, IconListLassoSelectsTheRowsItCrosses)
{
    auto* list = new FXIconList(
        dlg, nullptr, 0, ICONLIST_MINI_ICONS | ICONLIST_COLUMNS | VSCROLLER_NEVER | HSCROLLER_NEVER | LAYOUT_EXPLICIT,
        0, 0, 200, 200);
    for (int i = 0; i < 6; ++i) list->appendItem("abcd"); // 28 x 14 cells, 7 columns
    Show();
    ASSERT_EQ(list->getItemWidth(), 28);
    // All six cells lie in the top 14 pixels, so this point hits no item and the press starts a
    // lasso.
    Press(150, 150); // empty space
    EXPECT_TRUE(list->isLassoing());
    // The lasso now spans x 30 to 150 and y 5 to 150. Item 0 ends at 27 and stays out, item 1
    // starts at 28 and item 5 covers 140 to 167, so 1 to 5 are crossed.
    Move(30, 5);
    Release(30, 5);
    EXPECT_FALSE(list->isLassoing());
    std::vector<int> sel;
    for (int i = 0; i < 6; ++i)
        if (list->isItemSelected(i)) sel.push_back(i);
    EXPECT_EQ(sel, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(Composite, DetailRowsUnderAHeader)
{
    auto* list =
        new FXIconList(dlg, nullptr, 0, ICONLIST_DETAILED | ICONLIST_BROWSESELECT | LAYOUT_EXPLICIT, 0, 0, 200, 100);
    list->getHeader()->appendItem("Name", 60);
    list->getHeader()->appendItem("Price", 50);
    // A tab character separates the texts of the columns.
    list->appendItem("apple\t100");
    list->appendItem("pear\t80");
    Show();
    const FXint hh = list->getHeader()->getHeight();
    EXPECT_EQ(hh, 16);
    // Rows are 14 high and start under the header, so this point is in the second row, while a
    // point on the header belongs to no item.
    EXPECT_EQ(list->getItemAt(5, hh + 14 + 1), 1);
    EXPECT_EQ(list->getItemAt(5, hh - 1), -1);
    rec::Clear();
    app.flush();
    const auto texts = rec::Only({"text("});
    // The second column starts at 60 and its text 2 pixels further in; the second row adds 14 to
    // the header's height.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "text(62," + std::to_string(hh + 1 + 14) + ",80)"), texts.end());
}

TEST_F(Composite, TabBookShowsOnePageAtATime)
{
    // Children go in as pairs, each tab followed by its page, so a tab's number also picks the
    // page to show.
    auto* book = new FXTabBook(dlg, nullptr, 0, TABBOOK_TOPTABS | LAYOUT_EXPLICIT, 0, 0, 200, 150);
    new FXTabItem(book, "one");
    auto* p1 = new FXFrame(book, 0);
    new FXTabItem(book, "two");
    auto* p2 = new FXFrame(book, 0);
    Show();
    EXPECT_TRUE(p1->shown());
    EXPECT_FALSE(p2->shown());
    FXTabItem* second = book->tabAt(1);
    Click(second->getX() + 3, second->getY() + 3);
    // The page is placed by the layout, so its position can be checked only after a flush.
    app.flush();
    EXPECT_EQ(book->getCurrent(), 1);
    EXPECT_FALSE(p1->shown());
    EXPECT_TRUE(p2->shown());
    EXPECT_EQ(p2->getY(), second->getHeight());
}

TEST_F(Composite, ExplicitlyPlacedTabsKeepTheirPlaceAndThePagesStartBelowThem)
{
    auto* book = new FXTabBook(dlg, nullptr, 0, TABBOOK_TOPTABS | LAYOUT_EXPLICIT, 0, 0, 200, 150);
    // The first tab covers x 2 to 32 and the second starts right after it at 33. Both are 26 high,
    // which leaves the pages 150 - 26 = 124 pixels.
    auto* first = new FXTabItem(book, "", nullptr, LAYOUT_EXPLICIT, 2, 0, 31, 26);
    auto* p1 = new FXFrame(book, 0);
    auto* second = new FXTabItem(book, "", nullptr, LAYOUT_EXPLICIT, 33, 0, 31, 26);
    new FXFrame(book, 0);
    Show();
    for (auto [tab, x] : {std::pair{first, 2}, {second, 33}}) {
        EXPECT_EQ(tab->getX(), x);
        EXPECT_EQ(tab->getY(), 0);
        EXPECT_EQ(tab->getWidth(), 31);
        EXPECT_EQ(tab->getHeight(), 26);
    }
    EXPECT_EQ(p1->getY(), 26);
    EXPECT_EQ(p1->getHeight(), 150 - 26);
    // A tab the program moves stays where it was put.
    second->move(2, 0);
    // Forces another layout of the book, the step in which a tab placed by the book itself would
    // be moved back.
    book->recalc();
    app.flush();
    EXPECT_EQ(second->getX(), 2);
}

TEST_F(Composite, OptionMenuAndComboBoxPickFromTheirPopups)
{
    auto* pane = new FXPopup(dlg);
    new FXOption(pane, "first");
    new FXOption(pane, "second");
    auto* menu = new FXOptionMenu(dlg, pane, JUSTIFY_LEFT | FRAME_RAISED | LAYOUT_EXPLICIT, 10, 10, 80, 20);
    auto* combo =
        new FXComboBox(dlg, 8, nullptr, 0, COMBOBOX_STATIC | FRAME_SUNKEN | LAYOUT_EXPLICIT, 10, 100, 100, 20);
    combo->appendItem("red");
    combo->appendItem("green");
    combo->appendItem("blue");
    Show();
    EXPECT_EQ(menu->getCurrentNo(), 0);
    Click(20, 20);
    EXPECT_TRUE(pane->shown());
    // The options get their places in this flush; the click below reads them.
    app.flush();
    FXWindow* second = pane->childAtIndex(1);
    // The pop-up's position is in root coordinates and the option's is relative to the pop-up, so
    // the two are added.
    Click(pane->getX() + second->getX() + 3, pane->getY() + second->getY() + 3);
    EXPECT_FALSE(pane->shown());
    EXPECT_EQ(menu->getCurrentNo(), 1);
    EXPECT_EQ(menu->getText(), "second");

    EXPECT_EQ(combo->getText(), "red");
    Click(10 + 100 - 5, 110); // the arrow button
    ASSERT_TRUE(combo->isPaneShown());
    app.flush();
    FXList* list = combo->getList();
    // Rows are 14 high, so 2 * 14 + 3 falls in the third one, "blue". The list sits inside the
    // pop-up, hence its root position.
    Click(list->getRootX() + 5, list->getRootY() + 14 * 2 + 3);
    EXPECT_FALSE(combo->isPaneShown());
    EXPECT_EQ(combo->getText(), "blue");
    EXPECT_EQ(combo->getCurrentItem(), 2);
    // A press outside an open pop-up only closes it.
    Click(10 + 100 - 5, 110);
    ASSERT_TRUE(combo->isPaneShown());
    Click(300, 250);
    EXPECT_FALSE(combo->isPaneShown());
}

namespace {

// A tree that accepts rows dropped onto rows that allow drops, as the friend tree does.
class DropTree : public FXTreeList {
    TFX_DECLARE(DropTree)
public:
    DropTree(FXComposite* p)
        : FXTreeList(p, nullptr, 0,
                     TREELIST_SINGLESELECT | TREELIST_SHOWS_BOXES | TREELIST_ROOT_BOXES | LAYOUT_EXPLICIT, 0, 0, 200,
                     200)
    {
        // Makes the tree a window that drops can land on.
        dropEnable();
    }
    // Runs as the pointer moves over the tree during a drag. The answer depends on the kind of
    // data alone; whether the row fits is left to onDrop.
    long onMotionDND(FXObject*, FXSelector, void*)
    {
        acceptDrop(offeredDNDType(getDragTypeId()));
        return 1;
    }
    // A row that takes no drops passes the drop to its parent, so dropping on "lee" counts for
    // "family". With no row under the pointer, or no parent to pass it to, 0 is returned and
    // nothing is recorded.
    long onDrop(FXObject*, FXSelector, void* ptr)
    {
        const auto* ev = static_cast<const FXEvent*>(ptr);
        FXTreeItem* at = getItemAt(ev->win_x, ev->win_y);
        if (at && !at->isDropAllowed()) at = at->getParent();
        if (!at) return 0;
        dropped.push_back(getDraggedItem()->getText() + "->" + at->getText());
        return 1;
    }
    std::vector<std::string> dropped;

protected:
    DropTree() = default;
};
const FXMapEntry kDropTreeMap[] = {
    TFX_MAPFUNC(SEL_DND_MOTION, 0, DropTree::onMotionDND),
    TFX_MAPFUNC(SEL_DND_DROP, 0, DropTree::onDrop),
};

} // namespace

TFX_IMPLEMENT(DropTree, FXTreeList, kDropTreeMap, TFX_COUNT(kDropTreeMap))

TEST_F(Composite, TreeExpandsAndDragsRowsOntoGroups)
{
    auto* tree = new DropTree(dlg);
    FXTreeItem* friends = tree->appendItem(nullptr, "friends");
    FXTreeItem* family = tree->appendItem(nullptr, "family");
    friends->setDropAllowed(true);
    family->setDropAllowed(true);
    FXTreeItem* kim = tree->appendItem(friends, "kim");
    kim->setDraggable(true);
    tree->appendItem(family, "lee");
    Show();
    // Collapsed: two rows.
    EXPECT_EQ(tree->getItemAt(20, 1), friends);
    EXPECT_EQ(tree->getItemAt(20, 15), family);
    EXPECT_EQ(tree->getItemAt(20, 29), nullptr);
    // The box left of "friends" opens it.
    Click(friends->getX() - tree->getIndent() / 2, 5);
    app.flush();
    EXPECT_TRUE(friends->isExpanded());
    EXPECT_EQ(tree->getItemAt(20, 15), kim);
    // Rows are 14 high: "friends" at 0, "kim" at 14 and "family" now at 28.
    EXPECT_EQ(family->getY(), 28);
    // Drag "kim" onto "family".
    Press(kim->getX() + 5, kim->getY() + 5);
    // Seven pixels with the button held are enough to turn the press into a drag, although the
    // pointer is still on the same row.
    Move(kim->getX() + 5, kim->getY() + 12);
    EXPECT_TRUE(tree->isDragging());
    // This motion is what lets the tree accept; the release that follows at the same point then
    // delivers the drop.
    Move(40, family->getY() + 5);
    EXPECT_TRUE(tree->didAccept());
    Release(40, family->getY() + 5);
    EXPECT_FALSE(tree->isDragging());
    EXPECT_EQ(tree->dropped, (std::vector<std::string>{"kim->family"}));
}

TEST_F(Composite, CanvasLetsItsTargetPaint)
{
    struct Painter : FXObject {
        // Overrides handle directly instead of using a message map. Returning 0 tells the sender
        // that a message other than paint was not handled.
        long handle(FXObject* sender, FXSelector sel, void*) override
        {
            if (FXSELTYPE(sel) != SEL_PAINT) return 0;
            // Drawing through a window's device context is relative to that window, so the
            // rectangle is at (1,2) within the canvas.
            FXDCWindow dc(static_cast<FXWindow*>(sender));
            dc.fillRectangle(1, 2, 3, 4);
            return 1;
        }
    } painter;
    new FXCanvas(dlg, &painter, 1, LAYOUT_EXPLICIT, 20, 30, 40, 40);
    Show();
    rec::Clear();
    app.flush();
    const auto c = rec::Log();
    auto it = std::find(c.begin(), c.end(), "origin(20,30)");
    ASSERT_NE(it, c.end());
    // The canvas's origin is set first, and one other call comes between it and the target's
    // rectangle.
    EXPECT_EQ(*(it + 2), "fill(1,2,3,4)");
}
