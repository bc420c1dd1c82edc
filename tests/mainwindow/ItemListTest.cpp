// Item rows, the item holder and the item list: row states and ownership, sizes,
// grid and flow geometry, empty slots, the hit test, the detail row, selection and
// the drag protocol of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FakeDropGame.h"
#include "WidgetTestSupport.h"
#include "tarvofox/FXTopWindow.h"
#include "widgets/FXYItemList.h"
#include "widgets/ItemListHooks.h"
#include "widgets/UDNDManager.h"

namespace {

// The warning sink is a plain function that cannot capture anything, so the lines are gathered in
// a global, which the fixture empties before each test.
std::vector<std::string> g_warnings;
void RecordWarning(const char* line) { g_warnings.emplace_back(line); }

// An item that tells when it is deleted.
class TestItem : public CYItemObject {
public:
    TestItem(const char* itemName, FXIcon* icon, bool* deleted = nullptr) : CYItemObject(itemName), m_deleted(deleted)
    {
        attach.icons = {icon, nullptr};
    }
    ~TestItem() override
    {
        if (m_deleted) *m_deleted = true;
    }

private:
    bool* m_deleted = nullptr;
};

// An item of another kind, needed to show that a search by kind passes over ordinary items.
class TestMoney : public CYMoneyItemObject {
public:
    explicit TestMoney(FXIcon* icon) { attach.icons = {icon, nullptr}; }
};

// Gives each test a shown main window, a drop game and storage for icons and items. Lists belong
// to the window; the items made by Item() belong to the fixture, so a list must let them go
// without deleting them.
class ItemList : public ::testing::Test {
protected:
    ItemList()
    {
        shell = new FXMainWindow(&fx.app, "main", nullptr, nullptr, 0, 0, 0, 800, 600);
        fxsetwarningsink(&RecordWarning);
        g_warnings.clear();
        DndManager().SetGame(&game);
    }
    ~ItemList() override
    {
        // A drag left over by a test is ended while the game is still set.
        DndManager().CancelDrag();
        DndManager().SetGame(nullptr);
        // A test's hook may capture its local variables by reference. Those are gone by now, so
        // the hook is removed before the window and its rows are taken down.
        SetTradeDescriptionClearHook(nullptr);
        fxsetwarningsink(nullptr);
        // The lists go with the window, before the items their rows point at.
        delete shell;
        items.clear();
    }
    FXIcon* Icon(int w, int h)
    {
        // Pictures are numbered from 900 in the order they are made, and the expected sprite lines
        // rely on it. The size is registered before the icon is built, because the icon is given
        // only the texture number.
        const int texture = 900 + static_cast<int>(icons.size());
        rec::SetTextureSize(texture, w, h);
        icons.push_back(std::make_unique<FXIcon>(&fx.app, texture));
        return icons.back().get();
    }
    CYItemObject* Item(const char* name, int w = 32, int h = 32, bool* deleted = nullptr)
    {
        // The fixture keeps the item, so callers must not pass it to anything that deletes it.
        items.push_back(std::make_unique<TestItem>(name, Icon(w, h), deleted));
        return items.back().get();
    }
    FXYItemList* List(FXuint style, FXint w = 200, FXint h = 150, FXint perRow = 0, FXint rows = 0)
    {
        // LAYOUT_EXPLICIT is added to every style so that the list gets exactly the position and
        // size given here, which the geometry checks depend on.
        auto* l = new FXYItemList(shell, nullptr, 0, style | LAYOUT_EXPLICIT, 10, 10, w, h, perRow, rows, 32, 32);
        shell->create();
        shell->show();
        // One frame is run so that the list has been laid out and painted once before the test
        // uses it.
        fx.Frame();
        return l;
    }
    // The boxes drawn in the empty-slot colour.
    std::vector<std::string> SlotBoxes(FXYItemList* l)
    {
        // Earlier drawing is dropped and a full repaint forced, so the log holds this one
        // painting.
        rec::Clear();
        l->update();
        fx.Frame();
        std::vector<std::string> boxes;
        bool inSlots = false;
        for (const std::string& s : rec::Log()) {
            // A fill line does not carry its colour, so the last "fore" line decides. The caller
            // must have set the empty-slot colour to 0xff112233, or no box is found.
            if (s == "fore(FF112233)") inSlots = true;
            else if (s.rfind("fore(", 0) == 0) inSlots = false;
            if (inSlots && s.rfind("fill(", 0) == 0) boxes.push_back(s);
        }
        return boxes;
    }
    // The cast holds only for rows made as FXYItem, such as those the holder appends. It must not
    // be used on the toolkit's plain rows.
    FXYItem* Row(FXYItemList* l, int i) { return static_cast<FXYItem*>(l->getItem(i)); }
    // Pointer input at a list position.
    void Pointer(FXYItemList* l, platform::input::EventType type, FXint x, FXint y, int button = 1)
    {
        // Input is given in window coordinates, and the list is a direct child of the window, so
        // adding its position is enough.
        fx.input.Pointer(type, l->getX() + x, l->getY() + y, button);
    }

    WidgetFixture fx;
    FakeDropGame game;
    FXMainWindow* shell = nullptr;
    std::vector<std::unique_ptr<FXIcon>> icons;
    std::vector<std::unique_ptr<CYItemObject>> items;
};

TEST_F(ItemList, HolderRowsCarryStateAndAttachTheirItems)
{
    FXYItemList* l = List(YLIST_BIG_ICONS | YLIST_COLUMNS);
    CYItemInterfaceBaseObject* holder = l->GetHolder();
    // An interface object of its own kind only, whose type code stays 0.
    EXPECT_EQ(holder->GetTypeCode(), 0);
    // The range starts below zero so that a negative code is refused too.
    for (LONG code = -1; code <= 94; ++code)
        EXPECT_EQ(holder->IsKindOf(code), code == 0 || code == CLASS_INTERFACEOBJECT) << code;
    EXPECT_EQ(holder->list, l);
    EXPECT_STREQ(holder->name.c_str(), "FXMainWindow");
    struct Case {
        bool isNew, limit, sale;
        FXuint state;
    };
    // An appended row starts at 0xA0. New adds 0x40, limit 0x100 and sale 0x200, so all three
    // together give 0x3E0. The members follow the argument order of AppendItem.
    const Case cases[] = {
        {false, false, false, 0xA0}, {true, false, false, 0xE0}, {false, true, false, 0x1A0},
        {false, false, true, 0x2A0}, {true, true, true, 0x3E0},
    };
    for (const Case& c : cases) {
        CYItemObject* item = Item("Chair");
        holder->AppendItem(item, c.isNew, c.limit, c.sale);
        FXYItem* row = Row(l, l->getNumItems() - 1);
        EXPECT_EQ(row->getState(), c.state);
        // The name appears twice, divided by a tab.
        EXPECT_EQ(row->getText(), "Chair\tChair");
        EXPECT_EQ(row->getBigIcon(), item->AttachInfo().icons[0]);
        EXPECT_EQ(row->getMiniIcon(), item->AttachInfo().icons[0]);
        EXPECT_EQ(item->parent, holder);
    }
    CYItemObject* inserted = Item("Lamp");
    holder->InsertItem(1, inserted);
    EXPECT_EQ(Row(l, 1)->getItemObject(), inserted);
    // Unlike an appended row, an inserted one starts with the draggable state alone.
    EXPECT_EQ(Row(l, 1)->getState(), ITEM_DRAGGABLE);
    EXPECT_EQ(inserted->parent, holder);
    EXPECT_NE(holder->FindDescendant(inserted), nullptr);
    // A copied row refers to the same item; the item itself is not duplicated.
    FXYItem copy(*Row(l, 0));
    EXPECT_EQ(copy.getState(), Row(l, 0)->getState());
    EXPECT_EQ(copy.getData(), Row(l, 0)->getData());
}

TEST_F(ItemList, RemovingTheCurrentTradeRowClearsTheDescription)
{
    int cleared = 0;
    SetTradeDescriptionClearHook([&] { ++cleared; });
    struct Case {
        const char* what;
        LONG listKind;
        bool byItem;
        int removed, current;
        int clears;
    };
    // The description is cleared only when both conditions hold: the list has kind 14 and the
    // removed row is the current one. Each removal method is tried with a matching and a different
    // row, and kind 7 shows that the current row alone is not enough.
    const Case cases[] = {
        {"own trade list, current row by index", 14, false, 1, 1, 1},
        {"own trade list, other row by index", 14, false, 0, 1, 0},
        {"own trade list, current row by item", 14, true, 2, 2, 1},
        {"own trade list, other row by item", 14, true, 2, 0, 0},
        {"inventory, current row", 7, false, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cleared = 0;
        FXYItemList* l = List(YLIST_BIG_ICONS);
        l->GetHolder()->SetDragKind(c.listKind);
        std::vector<CYItemObject*> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(Item("Cup"));
            l->GetHolder()->AppendItem(held.back());
        }
        // The current row is set after filling and before removing, because the removal compares
        // against it.
        l->setCurrentItem(c.current);
        if (c.byItem) l->GetHolder()->RemoveItem(held[static_cast<std::size_t>(c.removed)]);
        else l->GetHolder()->RemoveItemAt(c.removed);
        EXPECT_EQ(cleared, c.clears);
        EXPECT_EQ(l->getNumItems(), 2);
        // The item is let go, not deleted.
        EXPECT_EQ(held[static_cast<std::size_t>(c.removed)]->parent, nullptr);
        EXPECT_EQ(l->GetHolder()->FindDescendant(held[static_cast<std::size_t>(c.removed)]), nullptr);
        // The list still holds two items here. They belong to the fixture and survive it.
        delete l;
    }
}

TEST_F(ItemList, ClearKeepsItemsAliveAndDeleteAllDeletesThem)
{
    FXYItemList* l = List(YLIST_BIG_ICONS);
    bool kept = false, gone = false;
    CYItemObject* a = Item("A", 32, 32, &kept);
    l->GetHolder()->AppendItem(a);
    l->GetHolder()->ClearItems();
    EXPECT_EQ(l->getNumItems(), 0);
    EXPECT_FALSE(kept);
    EXPECT_EQ(a->parent, nullptr);

    // This item is not put in the fixture's storage, since DeleteAllItems deletes it and the
    // fixture would delete it a second time.
    auto* b = new TestItem("B", Icon(32, 32), &gone);
    l->GetHolder()->AppendItem(b);
    l->GetHolder()->DeleteAllItems();
    EXPECT_TRUE(gone);
    EXPECT_EQ(l->getNumItems(), 0);
    EXPECT_EQ(l->GetHolder()->firstChild, nullptr);
}

TEST_F(ItemList, FindByKindAndDragKind)
{
    FXYItemList* l = List(YLIST_BIG_ICONS);
    l->GetHolder()->AppendItem(Item("Cup"));
    // Checked before the money item is added: a search that finds nothing gives null.
    EXPECT_EQ(l->GetHolder()->FindItemByKind(CLASS_MONEY), nullptr);
    items.push_back(std::make_unique<TestMoney>(Icon(32, 32)));
    l->GetHolder()->AppendItem(items.back().get());
    ASSERT_NE(l->GetHolder()->FindItemByKind(CLASS_MONEY), nullptr);
    EXPECT_EQ(l->GetHolder()->FindItemByKind(CLASS_MONEY)->getItemObject(), items.back().get());
    // Type codes and drag kinds do not run in parallel, so each pair is listed. Codes without a
    // drag kind give -1, yet the holder still keeps the code as it was set.
    const struct {
        LONG typeId;
        int kind;
    } kinds[] = {{1, 4}, {7, 1}, {8, 3}, {9, -1}, {10, 2}, {14, 5}, {15, 6}, {0, -1}, {18, -1}, {40, -1}};
    for (const auto& k : kinds) {
        l->GetHolder()->SetDragKind(k.typeId);
        EXPECT_EQ(l->GetHolder()->listKind, k.typeId);
        EXPECT_EQ(l->GetDragType(), k.kind) << k.typeId;
    }
}

TEST_F(ItemList, RowSizesFollowStyleSpacingAndRowMode)
{
    struct Case {
        FXuint style;
        FXint spacing, rowMode;
        FXint width, height;
    };
    // For a 32 x 32 icon the width is 32 plus the spacing, where -1 stands for the default of 4,
    // so a spacing of 10 gives 42. The height is 32 + 2 = 34. Row mode 2 adds 2, mode 3 takes 2
    // away and mode 1 changes nothing. Tall rows add 6, giving 40, or 42 together with mode 2.
    const Case cases[] = {
        {YLIST_BIG_ICONS, -1, 0, 36, 34},
        {YLIST_BIG_ICONS, 10, 0, 42, 34},
        {YLIST_BIG_ICONS, -1, 1, 36, 34},
        {YLIST_BIG_ICONS, -1, 2, 36, 36},
        {YLIST_BIG_ICONS, -1, 3, 36, 32},
        {YLIST_BIG_ICONS | YLIST_TALL_ROWS, -1, 0, 36, 40},
        {YLIST_BIG_ICONS | YLIST_TALL_ROWS, -1, 2, 36, 42},
    };
    for (const Case& c : cases) {
        FXYItemList* l = List(c.style);
        l->setYItemSpacing(c.spacing);
        l->setRowMode(c.rowMode);
        l->GetHolder()->AppendItem(Item("Cup"));
        EXPECT_EQ(Row(l, 0)->getWidth(l), c.width) << c.style << " " << c.spacing << " " << c.rowMode;
        EXPECT_EQ(Row(l, 0)->getHeight(l), c.height) << c.style << " " << c.spacing << " " << c.rowMode;
        delete l;
    }
    // A row without an icon has the spacing alone.
    FXYItem bare("", nullptr, nullptr, nullptr);
    FXYItemList* l = List(YLIST_BIG_ICONS);
    EXPECT_EQ(bare.getWidth(l), 4);
    EXPECT_EQ(bare.getHeight(l), 2);
}

TEST_F(ItemList, FlowRowsWrapExactlyAtTheLineLimit)
{
    // Without scroll bars the limit is the list width: 100.
    FXYItemList* l =
        List(YLIST_BIG_ICONS | YLIST_COLUMNS | YLIST_FLOW_ROWS | HSCROLLER_NEVER | VSCROLLER_NEVER, 100, 400);
    // Row widths are the icon width + 4.
    const int widths[] = {46, 46, 8, 96, 100, 96, 4};
    // The row adds 4 to its icon's width, so that is taken off here. The last row is 4 wide
    // because its icon has no width at all.
    for (int w : widths) l->GetHolder()->AppendItem(Item("x", w - 4, 32));
    l->recalcItemSizes();
    // 46 + 46 + 8 = 100 fits exactly; 96 starts a line; 100 alone; 96 + 4 = 100 fits again.
    EXPECT_EQ(l->getLineStarts(), (std::vector<FXint>{0, 3, 4, 5}));
    EXPECT_EQ(l->getNumRows(), 4);
    // The hit test walks a line's rows by width.
    const FXint y = 2 * l->getItemHeight() + 3;
    // In the first line, row 0 covers x 0 to 45, row 1 covers 46 to 91 and row 2 covers 92 to 99.
    // In the last line, row 5 ends at 95 and row 6 at 99, so x = 100 is already outside.
    EXPECT_EQ(l->getItemAt(50, l->getItemHeight() / 2), 1);
    EXPECT_EQ(l->getItemAt(93, 3), 2);
    EXPECT_EQ(l->getItemAt(5, y), 4);
    EXPECT_EQ(l->getItemAt(99, 3 * l->getItemHeight() + 1), 6);
    EXPECT_EQ(l->getItemAt(100, 3 * l->getItemHeight() + 1), -1);
}

TEST_F(ItemList, FlowRowsNeedNoFixedNumberOfLines)
{
    // A row is 36 wide and two would need 72, so a 40 pixel list puts each of the 60 rows on its
    // own line.
    FXYItemList* l =
        List(YLIST_BIG_ICONS | YLIST_COLUMNS | YLIST_FLOW_ROWS | HSCROLLER_NEVER | VSCROLLER_NEVER, 40, 200);
    for (int i = 0; i < 60; ++i) l->GetHolder()->AppendItem(Item("x"));
    l->recalcItemSizes();
    ASSERT_EQ(l->getNumRows(), 60);
    EXPECT_EQ(l->getLineStarts().back(), 59);
    // The position lies far below the 200 pixel window, but the hit test still answers, because it
    // works on the rows and not on the visible part.
    EXPECT_EQ(l->getItemAt(3, 59 * l->getItemHeight() + 2), 59);
    fx.Frame();
    l->makeItemVisible(59);
    EXPECT_LT(l->getYPosition(), 0);
    // After scrolling, the vertical position is negative. The hit test takes window coordinates,
    // so the position is added to the row's place in the content.
    EXPECT_EQ(l->getItemAt(3, 59 * l->getItemHeight() + 2 + l->getYPosition()), 59);
}

TEST_F(ItemList, GridRowsAndColumnsForEachMode)
{
    struct Case {
        FXuint style;
        FXint w, h, count;
        FXint nrows, ncols;
    };
    // In the second case five columns would need three rows, 3 * 34 = 102, which exceeds 60. With
    // four columns, 11 items still make three rows. In the third case two rows fit, and five items
    // then need three columns.
    const Case cases[] = {
        {YLIST_BIG_ICONS | YLIST_COLUMNS, 180, 400, 7, 2, 5},   // 180 / 36 = 5 columns
        {YLIST_BIG_ICONS | YLIST_COLUMNS, 180, 60, 11, 3, 4},   // too tall: one column fewer for the bar
        {YLIST_BIG_ICONS, 400, 70, 5, 2, 3},                    // rows: 70 / 34 = 2
        {YLIST_BIG_ICONS | YLIST_TEXT_BELOW, 400, 70, 5, 1, 5}, // text below: one row
        {0, 200, 100, 4, 4, 1},                                 // detail rows
    };
    for (const Case& c : cases) {
        FXYItemList* l = List(c.style, c.w, c.h);
        for (int i = 0; i < c.count; ++i) l->GetHolder()->AppendItem(Item("x"));
        l->recalcItemSizes();
        EXPECT_EQ(l->getNumRows(), c.nrows) << c.style << " " << c.w << "x" << c.h;
        EXPECT_EQ(l->getNumCols(), c.ncols) << c.style << " " << c.w << "x" << c.h;
        delete l;
    }
}

TEST_F(ItemList, HitTestAndCellsOfTheGrid)
{
    FXYItemList* l = List(YLIST_BIG_ICONS | YLIST_COLUMNS, 180, 400);
    for (int i = 0; i < 7; ++i) l->GetHolder()->AppendItem(Item("x"));
    l->recalcItemSizes();
    // Cells are 36 x 34 with five in a row. (40, 40) is column 1 of row 1, so index 5 + 1 = 6.
    // (80, 40) would be index 7, one past the last item, and gives -1, as do places below the rows
    // or left of the list.
    const struct {
        FXint x, y, index;
    } hits[] = {{1, 1, 0}, {37, 1, 1}, {179, 33, 4}, {1, 35, 5}, {40, 40, 6}, {80, 40, -1}, {1, 200, -1}, {-1, 1, -1}};
    for (const auto& h : hits) EXPECT_EQ(l->getItemAt(h.x, h.y), h.index) << h.x << "," << h.y;
}

TEST_F(ItemList, RemoveByDataReportsAMissingItem)
{
    FXYItemList* l = List(YLIST_BIG_ICONS);
    CYItemObject* a = Item("A");
    CYItemObject* b = Item("B");
    l->GetHolder()->AppendItem(a);
    l->GetHolder()->AppendItem(b);
    // The result is the index of the removed row. The second call finds nothing, returns -1 and
    // leaves the one warning checked below.
    EXPECT_EQ(l->removeItemByData(b), 1);
    EXPECT_EQ(l->removeItemByData(b), -1);
    ASSERT_EQ(g_warnings.size(), 1u);
    EXPECT_EQ(g_warnings[0], "FXYItemList::removeItemByData ..not found such a item..");
}

TEST_F(ItemList, EmptySlotsAreDrawnFromTheTopBeforeAnyMeasure)
{
    FXYItemList* l = List(YLIST_BIG_ICONS | YLIST_EMPTY_SLOTS | YLIST_COLUMNS, 200, 200, 3, 2);
    l->setEmptySlotColor(0xff112233);
    // Nothing has been measured yet, so the width is still 1. The boxes must therefore take their
    // spacing from the cell size given to the constructor.
    EXPECT_EQ(l->getItemWidth(), 1);
    // Two lines of three boxes, 36 pixels apart, 34 lines apart, starting at the top.
    const std::vector<std::string> expected = {
        "fill(2,1,32,32)",  "fill(38,1,32,32)",  "fill(74,1,32,32)",
        "fill(2,35,32,32)", "fill(38,35,32,32)", "fill(74,35,32,32)",
    };
    EXPECT_EQ(SlotBoxes(l), expected);
}

TEST_F(ItemList, EmptySlotsFillTheFlowLineThenTheLinesBelow)
{
    FXYItemList* l = List(YLIST_BIG_ICONS | YLIST_EMPTY_SLOTS | YLIST_COLUMNS | YLIST_FLOW_ROWS, 200, 200, 3, 2);
    l->setEmptySlotColor(0xff112233);
    // One item leaves two free places in a line of three, and the two extra lines add six, so
    // eight boxes are expected.
    l->GetHolder()->AppendItem(Item("Cup"));
    fx.Frame();
    // The row's line: two boxes from 2 pixels right of the row, a cell apart; then
    // the two lines below it.
    const std::vector<std::string> expected = {
        "fill(38,1,32,32)",  "fill(74,1,32,32)", "fill(2,35,32,32)",  "fill(38,35,32,32)",
        "fill(74,35,32,32)", "fill(2,69,32,32)", "fill(38,69,32,32)", "fill(74,69,32,32)",
    };
    EXPECT_EQ(SlotBoxes(l), expected);
}

TEST_F(ItemList, BigIconCellMarksAndSelectionFrame)
{
    FXYItemList* l = List(YLIST_BIG_ICONS | YLIST_COLUMNS, 200, 100);
    ItemListMarks& marks = GetItemListMarks();
    // Every mark has a different size, so a sprite line in the log shows which picture was drawn.
    // The marks must be made before the item for the numbers below to hold.
    marks.newMark = Icon(12, 10);
    marks.sale = Icon(14, 9);
    marks.poorDurability = Icon(8, 8);
    marks.select = Icon(36, 36);
    CYItemObject* item = Item("Cup");
    item->flags |= kItemFlagExpiring;
    l->GetHolder()->AppendItem(item, true, false, true);
    l->selectItem(0);
    rec::Clear();
    l->update();
    fx.Frame();
    const std::vector<std::string> sprites = rec::Only({"sprite("});
    // The marks are shared by all lists and these icons end with the fixture, so they are cleared
    // as soon as the drawing has been recorded.
    marks = ItemListMarks{};
    // Window coordinates of the list: the cell at x = 0 + (36 - 36) / 2 + 1 = 1,
    // y = 0 + 1 + 34 - 34 = 1, inset g = 2. Pictures are numbered as made (the
    // item's icon was made after the marks).
    const std::vector<std::string> expected = {
        "sprite(3,2,32,32,0,904)",   // the icon at (x + g, y + 1)
        "sprite(1,0,36,36,0,903)",   // the selection frame at (x + g - 2, y - 1)
        "sprite(2,11,8,8,0,902)",    // durability at (x + g - 1, y + 2 + its height)
        "sprite(23,23,12,10,0,900)", // "new" at the cell's lower right
        "sprite(21,24,14,9,0,901)",  // "sale"
    };
    EXPECT_EQ(sprites, expected);
}

TEST_F(ItemList, InsertedRowsNeverShowTheDurabilityMark)
{
    FXYItemList* l = List(YLIST_BIG_ICONS | YLIST_COLUMNS, 200, 100);
    GetItemListMarks().poorDurability = Icon(8, 8);
    CYItemObject* item = Item("Cup");
    item->flags |= kItemFlagExpiring;
    for (bool append : {true, false}) {
        // The holder lets the item go without deleting it, so the same item can be used in the
        // second pass.
        l->GetHolder()->ClearItems();
        if (append) l->GetHolder()->AppendItem(item);
        else l->GetHolder()->InsertItem(0, item);
        rec::Clear();
        l->update();
        fx.Frame();
        // An appended row draws its icon and the mark, two sprites. An inserted row draws the icon
        // alone, although its item carries the same flag.
        EXPECT_EQ(rec::Only({"sprite("}).size(), append ? 2u : 1u);
    }
    GetItemListMarks() = ItemListMarks{};
}

TEST_F(ItemList, DetailRowShowsThirtyFourBytesOfTheNameAndTheWholeNameAsTip)
{
    // Without any style flag the list shows detail rows.
    FXYItemList* l = List(0, 300, 120);
    const std::string name = "An item whose name runs past the width";
    CYItemObject* item = Item(name.c_str());
    item->requiredLevel = 7;
    l->GetHolder()->AppendItem(item);
    EXPECT_EQ(Row(l, 0)->getTipText(), name);
    rec::Clear();
    l->update();
    fx.Frame();
    const auto texts = rec::Only({"textEffect(", "text("});
    ASSERT_FALSE(texts.empty());
    // The name has 38 bytes, and 34 of them end at "the w". The comma before and the ",0)" after
    // are part of the search, so neither a longer nor a shorter piece would match.
    EXPECT_NE(texts[0].find("," + name.substr(0, 34) + ",0)"), std::string::npos) << texts[0];
    // The level may be in any of the text lines, so the check does not fix the order of the
    // columns.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& s) { return s.find(" 7 Lv") != std::string::npos; }));
}

TEST_F(ItemList, PressSelectsAndOnlyDraggableRowsStartADrag)
{
    FXYItemList* l = List(YLIST_BIG_ICONS | YLIST_COLUMNS | ICONLIST_SINGLESELECT, 200, 100);
    l->GetHolder()->SetDragKind(7);
    l->GetHolder()->AppendItem(Item("A"));
    l->GetHolder()->AppendItem(Item("B"));
    // Appended rows start out draggable, so this one has to be switched off.
    Row(l, 1)->setDraggable(false);
    fx.Frame();
    using platform::input::EventType;
    // The row that is not draggable: selected, never dragged.
    Pointer(l, EventType::Motion, 40, 10);
    Pointer(l, EventType::ButtonPress, 40, 10);
    Pointer(l, EventType::Motion, 60, 20);
    EXPECT_TRUE(l->isItemSelected(1));
    EXPECT_FALSE(l->isDragArmed());
    EXPECT_FALSE(DndManager().IsDragging());
    Pointer(l, EventType::ButtonRelease, 60, 20);
    // The draggable one: the first motion after the press begins the drag.
    Pointer(l, EventType::Motion, 5, 10);
    Pointer(l, EventType::ButtonPress, 5, 10);
    EXPECT_TRUE(l->isItemSelected(0));
    // The press only arms the drag; nothing is carried until the pointer moves.
    EXPECT_TRUE(l->isDragArmed());
    Pointer(l, EventType::Motion, 8, 12);
    EXPECT_TRUE(l->isDraggingRow());
    EXPECT_TRUE(DndManager().IsDragging());
    EXPECT_EQ(DndManager().SourceKind(), kDndItemBox);
    EXPECT_EQ(DndManager().Carried(), Row(l, 0)->getItemObject());
    // No tooltip while dragging.
    EXPECT_EQ(l->handle(l, FXSEL(SEL_QUERY_TIP, 0), nullptr), 0);
    // A right release cancels; the left release after it does nothing.
    Pointer(l, EventType::ButtonRelease, 8, 12, 3);
    EXPECT_FALSE(DndManager().IsDragging());
    // The cancelled state outlasts the drag, and the left release that follows must not be taken
    // for a drop.
    EXPECT_TRUE(DndManager().IsCancelled());
    Pointer(l, EventType::ButtonRelease, 8, 12, 1);
    EXPECT_EQ(l->getNumItems(), 2);
}

TEST_F(ItemList, TheToolkitsOwnDragAndDropGetsFixedAnswers)
{
    FXYItemList* l = List(YLIST_BIG_ICONS);
    const struct {
        FXuint type;
        long answer;
    } cases[] = {{SEL_BEGINDRAG, 1}, {SEL_ENDDRAG, 1},    {SEL_DRAGGED, 1},  {SEL_DND_ENTER, 1},
                 {SEL_DND_LEAVE, 1}, {SEL_DND_MOTION, 1}, {SEL_DND_DROP, 0}, {SEL_DND_REQUEST, 0}};
    // The event pointer is null, so these answers must not depend on any event data.
    for (const auto& c : cases) EXPECT_EQ(l->handle(l, FXSEL(c.type, 0), nullptr), c.answer) << c.type;
}

} // namespace

// Rows a dialog makes for other data (the icon picker's icon numbers), beside the
// holder's item rows and the toolkit's plain rows: no part of the list reads their
// data as a game item, whether it draws them, drags from them, empties itself or
// goes.
TEST_F(ItemList, RowsOfOtherDataAreNeverTakenForItems)
{
    // The three looks draw their rows in different ways: big icons in flowing lines, big icons
    // with text below, and detail rows.
    const FXuint styles[] = {YLIST_BIG_ICONS | YLIST_COLUMNS | YLIST_FLOW_ROWS, YLIST_BIG_ICONS | YLIST_TEXT_BELOW, 0};
    for (const FXuint style : styles) {
        SCOPED_TRACE(style);
        FXYItemList* l = List(style | ICONLIST_SINGLESELECT, 300, 120);
        l->GetHolder()->SetDragKind(7);
        // Numbers that would crash if they were read as objects.
        auto* number = new FXYItem("i101\tnumber", Icon(32, 32), nullptr, reinterpret_cast<void*>(std::intptr_t{53}));
        // These states invite the list to ask the row for an item: to draw its mark, to drag it
        // and to treat it as selected.
        number->setState(ITEM_MARK_DURABILITY | ITEM_DRAGGABLE | ITEM_SELECTED);
        l->appendItem(number);
        l->appendItem("plain", Icon(32, 32), nullptr, reinterpret_cast<void*>(std::intptr_t{54}));
        CYItemObject* item = Item("Chair");
        l->GetHolder()->AppendItem(item);
        // The row has data but no item. Code that needs an item must go through getItemObject or
        // ItemOf and expect null, and must not cast getData itself.
        EXPECT_EQ(number->getItemObject(), nullptr);
        EXPECT_EQ(FXYItem::ItemOf(l->getItem(1)), nullptr);
        EXPECT_EQ(FXYItem::ItemOf(l->getItem(2)), item);
        // The copy must also remember that its data is no item, or the number would be read as an
        // object through it.
        FXYItem copy(*number);
        EXPECT_EQ(copy.getItemObject(), nullptr);
        EXPECT_EQ(copy.getData(), number->getData());

        // Drawn enabled and disabled (the text-below look asks a disabled row's item
        // for its second picture).
        for (const bool enabled : {true, false}) {
            if (enabled) l->enable();
            else l->disable();
            rec::Clear();
            l->update();
            fx.Frame();
        }
        l->enable();
        // The search has to pass two rows without an item before it reaches the third.
        EXPECT_EQ(l->GetHolder()->FindItemByKind(CLASS_ITEM), l->getItem(2));

        // A press and motion on the number row selects it but carries nothing.
        l->setCurrentItem(0);
        using platform::input::EventType;
        // The cell is asked from the list because its place depends on the look being tested.
        const FXRectangle cell = l->itemRect(0);
        Pointer(l, EventType::Motion, cell.x + 5, cell.y + 5);
        Pointer(l, EventType::ButtonPress, cell.x + 5, cell.y + 5);
        Pointer(l, EventType::Motion, cell.x + 9, cell.y + 9);
        EXPECT_FALSE(DndManager().IsDragging());
        Pointer(l, EventType::ButtonRelease, cell.x + 9, cell.y + 9);
        EXPECT_EQ(l->getCurrentItem(), 0);
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(l->getItem(0)->getData()), 53);

        // Emptying by the holder lets its own item go and leaves the rest alone; the
        // number rows go with the list.
        l->GetHolder()->RemoveItemAt(0);
        // Removing a row without an item just takes the row away; there is nothing to let go.
        EXPECT_EQ(l->getNumItems(), 2);
        l->GetHolder()->ClearItems();
        // The item must be out of the list before DeleteAllItems runs further down, because the
        // fixture owns it.
        EXPECT_EQ(item->parent, nullptr);
        l->appendItem(new FXYItem("again", Icon(32, 32), nullptr, reinterpret_cast<void*>(std::intptr_t{7})));
        l->appendItem("plain again", nullptr, nullptr, reinterpret_cast<void*>(std::intptr_t{8}));
        // Only rows that hold an item may have their data deleted here. 7 and 8 are plain numbers.
        l->GetHolder()->DeleteAllItems();
        EXPECT_EQ(l->getNumItems(), 0);
        // One number row stays in the list, so its destructor has to deal with such a row as well.
        l->appendItem(new FXYItem("last", Icon(32, 32), nullptr, reinterpret_cast<void*>(std::intptr_t{9})));
        delete l;
        // A further frame shows that nothing still refers to the deleted list.
        fx.Frame();
    }
}
