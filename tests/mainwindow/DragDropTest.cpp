// The drag-and-drop manager and its drop rules against a recording fake of the game
// and the dialogs: the tables, begin refusals, target tracking, end and cancel, the
// object-use check, the drag button protocol and the drop handlers' rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FakeDropGame.h"
#include "TemplateTable.h"
#include "WidgetTestSupport.h"
#include "app/GameContext.h"
#include "objects/FlowerItems.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemTemplateIndex.h"
#include "platform/ByteText.h"
#include "platform/Trace.h"
#include "tarvofox/FXTopWindow.h"
#include "widgets/FXButtonExEnableDND.h"
#include "widgets/FXYItemList.h"
#include "widgets/UDNDManager.h"
#include "world/GraphicObject.h"

namespace {

// The sinks take a plain function pointer that carries no state, so the lines gather in this
// file-level list. It outlives a single test; the fixture clears it, and a test clears it again
// before the stretch it wants to check.
std::vector<std::string> g_traces;
void RecordTrace(const char* line) { g_traces.emplace_back(line); }

// Compares whole lines, so the expected text must include the closing newline that the trace
// carries.
bool Traced(const std::string& s)
{
    for (const auto& t : g_traces)
        if (t == s) return true;
    return false;
}

// Items the test made and that are still alive (drops delete some of them).
std::set<CYItemObject*> g_live;
// Adds life tracking to an item class without changing its behaviour. T must derive from
// CYItemObject, because the set stores that pointer type.
template <class T>
class Tracked : public T {
public:
    template <class... A>
    explicit Tracked(A&&... args) : T(std::forward<A>(args)...)
    {
        g_live.insert(this);
    }
    // Runs also when the item is deleted through a CYItemObject pointer, so whoever deletes it,
    // the set keeps no dangling entry for the fixture to delete a second time.
    ~Tracked() override { g_live.erase(this); }
};

// An item whose use flags are whatever the test passes in, so the use check can be tried with flag
// mixes without needing a real item class for each.
class UseItem : public CYItemObject {
public:
    explicit UseItem(DWORD f) : CYItemObject("use"), useFlags(f) {}
    DWORD GetUseFlags() const override { return useFlags; }
    DWORD useFlags = 0;
};

// Builds an event whose window, root and click positions are the same point. The shell stands at
// 0,0, so a test can write a target directly in shell coordinates.
FXEvent At(FXint x, FXint y, int clicks = 1)
{
    FXEvent ev;
    ev.root_x = ev.win_x = x;
    ev.root_y = ev.win_y = y;
    ev.rootclick_x = x;
    ev.rootclick_y = y;
    ev.click_count = clicks;
    return ev;
}

class DragDrop : public ::testing::Test {
public:
    // Sets up the sinks and the fake game before the first widget is made, so warnings raised
    // while building the window are recorded too.
    DragDrop()
    {
        // The drag rules' traces and the toolkit's warnings, in the order they come.
        fxsetwarningsink(&RecordTrace);
        platform::SetTraceSink(&RecordTrace);
        g_traces.clear();
        DndManager().SetGame(&game);
        // The staff list lives in the global context, so it is emptied before the one entry goes
        // in. "player" is then staff of the room, and the cases that switch to "visitor" are not.
        GetGameContext()->roomStaff.clear();
        GetGameContext()->roomStaff.push_back({CString("player"), 1});
        shell = new FXMainWindow(&fx.app, "main", nullptr, nullptr, 0, 0, 0, 800, 600);
        // Makes the main window itself the world place. A drag that starts from the shell is a
        // drag from the world, and a point not covered by a child widget is a drop into it.
        shell->SetDragType(kDndWorld);
        // The type numbers 7, 1, 14 and 8 give the kinds 1, 4, 5 and 3 by the table in
        // PlaceKindsOfWidgets. Each list is 200 by 100, so 20,20 falls in the inventory, 20,130 in
        // the wardrobe and 20,240 in the trade, while 400,300 is bare world. Moving a list means
        // changing the points used by the tests.
        inventory = MakeList(7, 10, 10);
        wardrobe = MakeList(1, 10, 120);
        trade = MakeList(14, 10, 230);
        menu = MakeList(8, 10, 340);
        // Type 17 lies in the button range 14 to 23, which is kind 11. The button covers 300 to
        // 331 across and 10 to 41 down, so the wearing test drops at 310,20.
        slot3 = new FXButtonExEnableDND(17, shell, "", nullptr, nullptr, nullptr, nullptr, 0, LAYOUT_EXPLICIT, 300, 10,
                                        32, 32);
        itemBtn = new FXButtonExEnableDND(3, shell, "", nullptr, nullptr, nullptr, nullptr, 0, LAYOUT_EXPLICIT, 300, 60,
                                          32, 32);
        shell->create();
        shell->show();
        fx.Frame();
        // Only the numbers 0, 14 and 18 are needed: they are the game cursors that the drop states
        // choose. The map owns them and the fake game holds bare pointers.
        cursors[0] = std::make_unique<FXCursor>(&fx.app);
        cursors[14] = std::make_unique<FXCursor>(&fx.app);
        cursors[18] = std::make_unique<FXCursor>(&fx.app);
        for (auto& [n, c] : cursors) game.cursors[n] = c.get();
        room = std::make_unique<CYObject>("room");
    }
    ~DragDrop() override
    {
        // The order matters: the drag ends while its source widget and the fake game still exist,
        // then the manager lets go of the game, and only then is the window deleted. The manager
        // is shared between tests, so a drag left open would reach into the next one.
        DndManager().CancelDrag();
        DndManager().SetGame(nullptr);
        GetGameContext()->roomStaff.clear();
        fxsetwarningsink(nullptr);
        platform::SetTraceSink(nullptr);
        delete shell;
        // Items still attached to the room go with it; the others are deleted here.
        const std::set<CYItemObject*> live = g_live;
        // Walks a copy, because each delete makes the Tracked destructor erase from g_live, which
        // would invalidate the iterator of a loop over the set itself.
        for (CYItemObject* i : live)
            if (i->parent == nullptr) delete i;
    }
    // Makes a list at a fixed place in the shell. The kind is given to the list's holder, not to
    // the list widget.
    FXYItemList* MakeList(LONG typeId, FXint x, FXint y)
    {
        auto* l = new FXYItemList(shell, nullptr, 0, YLIST_BIG_ICONS | YLIST_COLUMNS | LAYOUT_EXPLICIT, x, y, 200, 100);
        l->GetHolder()->SetDragKind(typeId);
        return l;
    }
    template <class T, class... A>
    T* Make(A&&... args)
    {
        // The caller need not delete the item: it is in g_live, so the fixture deletes it at the
        // end if no drop did so and it has no parent.
        return new Tracked<T>(std::forward<A>(args)...);
    }
    // An item shown as the list's current row.
    void Hold(FXYItemList* l, CYItemObject* item)
    {
        l->GetHolder()->AppendItem(item);
        // The new row is the last one, at count minus one. A begin from a list carries the current
        // row, so after a second Hold the newer item is the one dragged.
        l->setCurrentItem(l->getNumItems() - 1);
    }
    // A placed world object with a graphic.
    template <class T, class... A>
    T* Placed(A&&... args)
    {
        T* t = new T(std::forward<A>(args)...);
        // A world drag hides the object by its graphic and shows it again on cancel, so a placed
        // object needs one.
        t->SetGraphic(new CYGraphicObject("g"));
        // Without this flag the object counts as not movable; the "not movable" case clears it to
        // show that.
        t->flags |= kItemFlagDefault;
        // Gives the object a parent, which a world drag requires, and hands it to the room for
        // deletion. That is why a plain new is used here and not Make.
        room->AttachChild(t);
        return t;
    }
    // Press on the source, move to the target point, release there.
    int Drag(FXWindow* source, FXint tx, FXint ty, bool* allowed = nullptr)
    {
        // Presses five pixels inside the source's corner. For the shell that is 5,5, but what a
        // world drag picks up comes from game.picked and not from this point.
        FXEvent press = At(source->getX() + 5, source->getY() + 5);
        // Returns -1 for a refused begin, to keep it apart from the result of EndDrag, which is 1
        // even when the target refused the drop.
        if (DndManager().BeginDrag(source, &press) != 1) return -1;
        FXEvent move = At(tx, ty);
        DndManager().OnDragMotion(&move);
        // Read between the motion and the end, so it holds the verdict on the target while the
        // item hovers there. Checks made only at the drop do not show in it.
        if (allowed) *allowed = DndManager().IsDropAllowed();
        return DndManager().EndDrag(&move);
    }

    // Members are destroyed in reverse order: the room and the cursors go before the fake game,
    // and all of them before this fixture that holds the application.
    WidgetFixture fx;
    FakeDropGame game;
    FXMainWindow* shell = nullptr;
    FXYItemList *inventory = nullptr, *wardrobe = nullptr, *trade = nullptr, *menu = nullptr;
    FXButtonExEnableDND *slot3 = nullptr, *itemBtn = nullptr;
    std::map<int, std::unique_ptr<FXCursor>> cursors;
    std::unique_ptr<CYObject> room;
};

TEST_F(DragDrop, PlaceKindsOfWidgets)
{
    // The list flag chooses between two separate mappings: type 1 is kind 4 for a list but 10 for
    // a button, and 14 is 5 or 11. The button rows test both ends of each range, such as 14 and 23
    // for kind 11 and 25 and 35 for kind 12, and the numbers just outside, 24 and 36, which have
    // no kind and give -1.
    const struct {
        bool list;
        int typeId, kind;
    } cases[] = {
        {true, 1, 4},    {true, 7, 1},    {true, 8, 3},    {true, 10, 2},   {true, 14, 5},   {true, 15, 6},
        {true, 9, -1},   {true, 0, -1},   {false, 0, -1},  {false, 1, 10},  {false, 2, 7},   {false, 3, 8},
        {false, 4, 9},   {false, 13, 9},  {false, 14, 11}, {false, 23, 11}, {false, 24, -1}, {false, 25, 12},
        {false, 35, 12}, {false, 36, -1}, {false, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UDNDManager::KindOfWidget(c.list, c.typeId), c.kind) << c.list << " " << c.typeId;
    // The button works out its kind from its type number when it is made; no call to SetDragType
    // is needed as it is for the shell.
    EXPECT_EQ(slot3->GetDragType(), kDndItemDressBtn);
    EXPECT_TRUE(slot3->isDropEnabled());
}

TEST_F(DragDrop, EveryMayDropCellOfOneHasItsHandler)
{
    // The count and the loop work together: the loop ties each handler to a cell of 1, and the
    // count fails if a cell and its handler are added or removed as a pair. A new drop rule
    // therefore needs the table, the handler and this number changed.
    EXPECT_EQ(DndManager().HandlerCount(), 27);
    for (int s = 0; s < kDropPlaceCount; ++s)
        for (int t = 0; t < kDropPlaceCount; ++t)
            EXPECT_EQ(DndManager().HasHandler(s, t), UDNDManager::kMayDrop[s][t] == 1) << s << "," << t;
    // Own kind over own kind shows the drag cursor and drops nothing, except between
    // two wardrobes.
    for (int k = 1; k < kDropPlaceCount; ++k) {
        // A value of 2 permits the hover but has no handler, as the loop above shows. An item
        // button over its own kind is refused outright with 0, and the wardrobe has a real drop
        // with 1.
        const int own = k == kDndItemBtn ? 0 : k == kDndDressBox ? 1 : 2;
        EXPECT_EQ(UDNDManager::kMayDrop[k][k], own) << k;
    }
    for (int k = 0; k < kDropPlaceCount; ++k) EXPECT_EQ(UDNDManager::kHover[k], k == kDndWorld ? 1 : 0);
}

TEST_F(DragDrop, DropStatesPickCursorAndPermission)
{
    // State 0 is the only one that refuses. The other three allow the drop and differ in the
    // cursor: the toolkit's own move cursor for 1, the game's cursor 18 for 2 and 14 for 3.
    const struct {
        int n;
        FXCursor* cursor;
        bool allowed;
    } cases[] = {
        {0, game.cursors[0], false},
        {1, fx.app.getDefaultCursor(DEF_DNDMOVE_CURSOR), true},
        {2, game.cursors[18], true},
        {3, game.cursors[14], true},
    };
    for (const auto& c : cases) {
        DndManager().SetDropState(c.n);
        EXPECT_EQ(DndManager().DragCursor(), c.cursor) << c.n;
        EXPECT_EQ(DndManager().IsDropAllowed(), c.allowed) << c.n;
    }
}

TEST_F(DragDrop, WindowsWithoutAKindAndRefusedBeginsLeaveNoDrag)
{
    FXEvent ev = At(5, 5);
    // A bare window has no drag type, so it is refused in the same way as a null window, but the
    // test also expects a trace for it.
    auto* plain = new FXWindow(shell, LAYOUT_EXPLICIT, 500, 500, 10, 10);
    EXPECT_EQ(DndManager().BeginDrag(nullptr, &ev), 0);
    EXPECT_EQ(DndManager().BeginDrag(plain, &ev), 0);
    EXPECT_TRUE(Traced("UDNDManager::BeginDrag: this window cannot be dragged\n"));
    EXPECT_EQ(DndManager().SourceKind(), -1);
    // An empty list, an item button, an empty worn slot and a gold button whose
    // template index lies outside the (empty) template table refuse.
    auto* gold =
        new FXButtonExEnableDND(2, shell, "", nullptr, nullptr, nullptr, nullptr, 0, LAYOUT_EXPLICIT, 400, 10, 32, 32);
    EXPECT_EQ(DndManager().BeginDrag(gold, &ev), 0);
    EXPECT_EQ(DndManager().BeginDrag(inventory, &ev), 0);
    EXPECT_EQ(DndManager().BeginDrag(itemBtn, &ev), 0);
    EXPECT_EQ(DndManager().BeginDrag(slot3, &ev), 0);
    // A locked trade refuses the inventory.
    Hold(inventory, Make<CYItemObject>("Cup"));
    game.tradeOpen = true;
    // Both conditions are set, an open trade and the lock. Clearing the lock alone, with the trade
    // still open, is enough for the begin to succeed below.
    game.locks[1] = true;
    EXPECT_EQ(DndManager().BeginDrag(inventory, &ev), 0);
    game.locks[1] = false;
    EXPECT_EQ(DndManager().BeginDrag(inventory, &ev), 1);
    // The manager also tells the game which item is being dragged, and it is the item of the
    // list's current row.
    EXPECT_EQ(game.dragged, inventory->getItem(0)->getData());
    // A second begin while dragging does nothing.
    EXPECT_EQ(DndManager().BeginDrag(inventory, &ev), 0);
    // Ending the drag clears the carried item, so a later caller does not see an item from a
    // finished gesture.
    DndManager().EndDrag(&ev);
    EXPECT_FALSE(DndManager().IsDragging());
    EXPECT_EQ(DndManager().Carried(), nullptr);
}

TEST_F(DragDrop, ButtonsCarryTheTemplateAtTheirKindsFirstIndex)
{
    // A loaded table: sorted by kind, the index's per-kind entry the index of the
    // kind's first template. Three flowers stand at 2..4, so a rule that took the
    // number of flowers for the index would carry the second flower from the first
    // button and the vase from the second.
    auto* dress = new CYDressItemObject("dress", 2, 0, 0, nullptr);
    // The places in the table are fixed by this order: dress 0, money 1, the flowers 2 to 4 and
    // the vase 5. The index entries written below must match them.
    auto* money = new CYItemObject("money");
    std::vector<CYItemObject*> table{dress, money};
    for (int k = 0; k < 3; ++k) {
        auto* f = new CYFlowerItemObject(("flower" + std::to_string(k)).c_str(), 100, 20, nullptr);
        f->id = MakeItemId(CLASS_FLOWER, k);
        f->flowerKind = static_cast<BYTE>(k);
        table.push_back(f);
    }
    auto* vaseTemplate = new CYVaseItemObject("vase", -1, 0);
    table.push_back(vaseTemplate);
    TemplateTable templates(table);
    // The template index is global, so its entries are kept here and written back as the last
    // step; otherwise later tests would look up indices of a table that is gone.
    LONG saved[kObjectKindCount];
    std::copy(std::begin(g_itemTemplates.kindStart), std::end(g_itemTemplates.kindStart), saved);
    // A kind without templates gets the index at which it would stand. Kinds after money up to
    // flower start at 2, kinds after flower up to vase at 5, and the rest at 6, one past the last
    // template. This relies on the class numbers rising from dress over money and flower to vase.
    for (int k = 0; k < kObjectKindCount; ++k)
        g_itemTemplates.kindStart[k] = k <= CLASS_DRESS    ? 0
                                       : k <= CLASS_MONEY  ? 1
                                       : k <= CLASS_FLOWER ? 2
                                       : k <= CLASS_VASE   ? 5
                                                           : 6;

    FXEvent ev = At(5, 5);
    // Types 4, 5 and 6 carry the first, second and third flower: the start index 2 plus 0, 1 and
    // 2. Type 7 goes to the vase at 5. Types 2 and 25 are buttons of different kinds that both
    // carry the money template.
    const struct {
        LONG typeId;
        CYItemObject* carried;
    } buttons[] = {{2, money}, {4, table[2]}, {5, table[3]}, {6, table[4]}, {7, vaseTemplate}, {25, money}};
    for (const auto& b : buttons) {
        auto* button = new FXButtonExEnableDND(b.typeId, shell, "", nullptr, nullptr, nullptr, nullptr, 0,
                                               LAYOUT_EXPLICIT, 400, 10, 32, 32);
        button->create();
        ASSERT_EQ(DndManager().BeginDrag(button, &ev), 1) << b.typeId;
        EXPECT_EQ(DndManager().Carried(), b.carried) << b.typeId;
        // The drag is cancelled before its source button is deleted, so the manager is not left
        // dragging from a dead widget and can begin again for the next button.
        DndManager().CancelDrag();
        delete button;
    }

    // The first flower button over a placed vase: the drop is allowed and gives the
    // button's flower to the vase; the fourth carries the vase template and is refused.
    CYVaseItemObject* vase = Placed<CYVaseItemObject>("vase", -1, 0);
    // The fake has two separate answers, the object under the pointer and the object occupying the
    // drop spot. Both must name the vase for the drop to be judged against it.
    game.picked = game.boxHit = vase;
    for (const auto& [typeId, allowed] : {std::pair{4L, true}, {7L, false}}) {
        auto* button = new FXButtonExEnableDND(typeId, shell, "", nullptr, nullptr, nullptr, nullptr, 0,
                                               LAYOUT_EXPLICIT, 400, 10, 32, 32);
        button->create();
        // Empties the record between the two passes; otherwise the flower given in the first would
        // make the refused second pass look like a success.
        game.calls.clear();
        bool dropAllowed = false;
        Drag(button, 400, 300, &dropAllowed);
        EXPECT_EQ(dropAllowed, allowed) << typeId;
        const bool given = std::find(game.calls.begin(), game.calls.end(), "FlowerToVase 0") != game.calls.end();
        EXPECT_EQ(given, allowed) << typeId;
        delete button;
    }
    std::copy(std::begin(saved), std::end(saved), g_itemTemplates.kindStart);
}

// Each case but the last breaks one condition for picking up a world object, and the last meets
// them all.
TEST_F(DragDrop, WorldBeginsOnlyForStaffOnMovableFurniture)
{
    struct Case {
        const char* what;
        std::function<CYBaseObject*()> pick;
        BYTE begins;
    };
    // The cases share one fake game and run in order. The user set to "visitor" stays until the
    // next case replaces it, and interiorEdited keeps naming its own object, which does no harm
    // because later cases pick new ones.
    const Case cases[] = {
        {"nothing under the pointer", [] { return nullptr; }, 0},
        {"not an item", [&] { return room.get(); }, 0},
        {"no holder", [&] { return Make<CYFurnitureItemObject>("loose", -1, 0); }, 0},
        {"holds an item",
         [&] {
             auto* f = Placed<CYFurnitureItemObject>("table", -1, 0);
             // A child is enough to refuse the begin, since the cup on the table would have to
             // travel too. The lamp test below shows the exception for a lamp's own effects.
             f->AttachChild(Make<CYItemObject>("cup"));
             return f;
         },
         0},
        {"a wall", [&] { return Placed<CYWallFurnitureItemObject>("wall", -1, 0); }, 0},
        {"not movable",
         [&] {
             auto* f = Placed<CYFurnitureItemObject>("fixed", -1, 0);
             f->flags = 0;
             return f;
         },
         0},
        {"edited by the interior dialog",
         [&] { return game.interiorEdited = Placed<CYFurnitureItemObject>("e", -1, 0); }, 0},
        {"not room staff",
         [&] {
             game.user = "visitor";
             return Placed<CYFurnitureItemObject>("f", -1, 0);
         },
         0},
        {"a chair of the staff",
         [&] {
             // The staff list holds "player" in small letters, so this case also shows that names
             // are compared without regard to case.
             game.user = "PLAYER";
             return Placed<CYChairFurnitureItemObject>("chair", -1, 0);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.calls.clear();
        // The object is made here, not when the table is built, so each case sees the game state
        // its own lambda sets.
        game.picked = c.pick();
        FXEvent ev = At(400, 300);
        EXPECT_EQ(DndManager().BeginDrag(shell, &ev), c.begins);
        if (c.begins) {
            // The original is hidden for as long as it is dragged, and a cancel must show it
            // again; otherwise the object would still be in the room but unseen.
            EXPECT_EQ(game.picked->graphic->visible, 0);
            // Compares the full list, so the order of the three calls counts and an extra call
            // fails the test.
            EXPECT_EQ(game.calls, (std::vector<std::string>{"Deselect", "InvalidateBackground", "ClearHovered"}));
            DndManager().CancelDrag();
            EXPECT_EQ(game.picked->graphic->visible, 1);
        }
    }
}

// A lamp carries its light effects as children and may still be dragged. Beginning the drag drops
// them, so even a refused drop has to ask for new ones.
TEST_F(DragDrop, ARefusedLampDropMakesItsEffectsAgain)
{
    auto* lamp = Placed<CYStandFurnitureItemObject>("lamp", -1, 0);
    lamp->id = 0xC0109;
    lamp->LightOn();
    lamp->AttachChild(new CYItemObject("effect1"));
    lamp->AttachChild(new CYItemObject("effect2"));
    game.picked = lamp;
    game.boxHit = room.get(); // the floor spot is taken: refused
    // The result is 1 although the floor is taken: it says that the gesture ended, not that the
    // item was placed.
    EXPECT_EQ(Drag(shell, 400, 300), 1);
    // The old effects are gone and the fake only records the request for new ones, so no child is
    // left to find.
    EXPECT_EQ(lamp->firstChild, nullptr);
    EXPECT_EQ(lamp->lit, 0);
    EXPECT_TRUE(game.Called("LampEffects"));
    EXPECT_FALSE(game.Called("Place"));
    EXPECT_EQ(lamp->graphic->visible, 1);
}

TEST_F(DragDrop, LeaveComesBeforeEnterAndCancelEndsTheGesture)
{
    Hold(inventory, Make<CYDressItemObject>("dress", 2, 0, 0, nullptr));
    FXEvent ev = At(15, 15);
    ASSERT_EQ(DndManager().BeginDrag(inventory, &ev), 1);
    FXEvent overWorld = At(400, 300);
    DndManager().OnDragMotion(&overWorld);
    EXPECT_EQ(DndManager().TargetKind(), kDndWorld);
    // Clears the traces of the world hover, so that the first two lines checked below come from
    // the move onto the wardrobe alone.
    g_traces.clear();
    FXEvent overWardrobe = At(20, 130);
    DndManager().OnDragMotion(&overWardrobe);
    EXPECT_EQ(DndManager().TargetKind(), kDndDressBox);
    ASSERT_GE(g_traces.size(), 2u);
    // The leave handler traces the same text as the hover over the world, so only its place before
    // the wardrobe's line tells that the leave came first.
    EXPECT_EQ(g_traces[0], "ItemBox2World......\n");    // leave
    EXPECT_EQ(g_traces[1], "ItemBox2DressBox......\n"); // enter, then the hover test
    // Leaving the world switches off the preview; without it the copy of the item would stay in
    // the scene while the pointer is over a dialog.
    EXPECT_EQ(game.calls.back(), "Preview off");
    EXPECT_TRUE(DndManager().IsDropAllowed());
    DndManager().CancelDrag();
    EXPECT_TRUE(DndManager().IsCancelled());
    // Cleared after the cancel, which may make calls of its own. From here on neither a motion nor
    // the release may reach the game, though EndDrag still returns 1.
    game.calls.clear();
    DndManager().OnDragMotion(&overWorld);
    EXPECT_EQ(DndManager().EndDrag(&overWardrobe), 1);
    EXPECT_TRUE(game.calls.empty());
    EXPECT_EQ(inventory->getNumItems(), 1);
}

TEST_F(DragDrop, ACancelOverTheWorldEndsThePreview)
{
    Hold(inventory, Make<CYItemObject>("cup"));
    FXEvent ev = At(15, 15);
    ASSERT_EQ(DndManager().BeginDrag(inventory, &ev), 1);
    FXEvent overWorld = At(400, 300);
    DndManager().OnDragMotion(&overWorld);
    EXPECT_TRUE(game.PreviewShown());
    // Here no motion onto another place comes first, so the cancel itself has to do the clean-up
    // that leaving the world would do.
    DndManager().CancelDrag();
    EXPECT_FALSE(game.PreviewShown());
    EXPECT_EQ(inventory->getNumItems(), 1);
}

TEST_F(DragDrop, OwnKindOverOwnKindShowsTheDragCursorAndDropsNothing)
{
    Hold(inventory, Make<CYItemObject>("Cup"));
    FXEvent ev = At(15, 15);
    ASSERT_EQ(DndManager().BeginDrag(inventory, &ev), 1);
    FXEvent over = At(50, 50);
    DndManager().OnDragMotion(&over);
    EXPECT_EQ(DndManager().TargetKind(), kDndItemBox);
    EXPECT_EQ(DndManager().DragCursor(), fx.app.getDefaultCursor(DEF_DNDMOVE_CURSOR));
    // Allowed here means only that the cursor does not refuse. The table holds 2 for this pair,
    // which has no handler, so the release leaves the row where it is.
    EXPECT_TRUE(DndManager().IsDropAllowed());
    DndManager().EndDrag(&over);
    EXPECT_EQ(inventory->getNumItems(), 1);
    EXPECT_TRUE(game.calls.size() <= 1);
}

TEST_F(DragDrop, CanUseObjectFlagsAndModes)
{
    struct Case {
        DWORD flags;
        int mode;
        const char* user;
        const char* owner;
        float distance;
        BYTE usable;
    };
    // The first rows join 0x4, the bit for mode 4, with one more bit that sets the condition. With
    // 0x10 the user must be room staff, with 0x20 the item must show the name "-npc-", and with
    // 0x40 the distance must be below 400: 399 passes and 400 fails. The last row has no such bit,
    // so a visitor may use it.
    const Case cases[] = {
        {0x14, 4, "player", "", 0, 1},                                      // furniture: room staff
        {0x14, 4, "visitor", "", 0, 0},      {0x14, 2, "player", "", 0, 0}, // mode 2 is not furniture's use
        {0x24, 4, "visitor", "-npc-", 0, 1}, {0x24, 4, "visitor", "someone", 0, 0},
        {0x44, 4, "visitor", "", 399.0f, 1}, {0x44, 4, "visitor", "", 400.0f, 0},
        {0x1, 4, "player", "", 0, 0},        {0x4, 3, "player", "", 0, 0}, // only modes 2, 4 and 8
        {0x8, 8, "visitor", "", 0, 1},
    };
    for (const Case& c : cases) {
        UseItem item(c.flags);
        // The owner column goes into the item's display name, which is the field the check reads
        // for the 0x20 rows.
        platform::CopyText(item.displayName, sizeof item.displayName, c.owner);
        game.user = c.user;
        game.objectPosition = {c.distance, 0, 0};
        EXPECT_EQ(CanUseObject(&item, c.mode), c.usable) << std::hex << c.flags << " mode " << c.mode << " " << c.user;
    }
    EXPECT_EQ(CanUseObject(nullptr, 4), 0);
}

TEST_F(DragDrop, DragButtonsArmOnASingleClickOnly)
{
    FXButtonExEnableDND* worn = slot3;
    // A worn slot has no item of its own; it carries what the game reports as worn there. With
    // nothing worn the begin is refused, as the earlier test shows.
    game.wornItem = Make<CYDressItemObject>("hat", 3, 0, 0, nullptr);
    // Root coordinates, because the events go in through the input layer here and reach the button
    // by the toolkit's normal route, not by direct calls to the manager.
    const FXint x = worn->getRootX() + 5, y = worn->getRootY() + 5;
    fx.input.Move(x, y);
    fx.input.Press(x, y, 1, 2); // the second press of a double click
    EXPECT_FALSE(worn->isDragArmed());
    fx.input.Release(x, y, 1, 2);
    g_traces.clear();
    fx.input.Press(x, y);
    EXPECT_TRUE(worn->isDragArmed());
    // Three across and four down is a distance of 5 with the left button held, which is enough to
    // turn the armed press into a drag.
    fx.input.Move(x + 3, y + 4, platform::input::LEFTBUTTONMASK);
    EXPECT_TRUE(worn->isDraggingItem());
    EXPECT_EQ(DndManager().Carried(), game.wornItem);
    // A release reported for the right button ends the drag as well, although the left button
    // started it; the left release that follows finds nothing in progress.
    fx.input.Release(x + 3, y + 4, platform::input::RIGHTBUTTON);
    EXPECT_FALSE(worn->isDraggingItem());
    EXPECT_FALSE(DndManager().IsDragging());
    fx.input.Release(x + 3, y + 4);
    // The whole list is compared, so the double click must not have left an armed drag behind that
    // would add a second "Try Drag" line.
    EXPECT_EQ(g_traces, (std::vector<std::string>{"onLeftBtnPress: LeftBtnPress\n", "onLeftBtnPress: Try Drag\n",
                                                  "onLeftRelease in tarvomainwindow\n"}));
}

TEST_F(DragDrop, DropRulesAgainstTheDialogs)
{
    // The helpers and the set-up lambdas take the fixture as an argument and run inside the loop,
    // after the game and the lists have been reset.
    auto inv = [](DragDrop& t, CYItemObject* item) { t.Hold(t.inventory, item); };
    auto wardrobeAt = [](DragDrop& t) { return t.Placed<CYInterfaceFurnitureItemObject>("wardrobe", -1, 0); };
    // allowed is the verdict while hovering, so a case can be allowed and still fail at the drop.
    // The calls may come in any order. An empty trace is not checked, and rowsLeft is -1 where the
    // source is the shell, which has no rows.
    struct Case {
        const char* what;
        std::function<void(DragDrop&)> setUp;
        std::function<FXWindow*(DragDrop&)> source;
        FXint x, y;
        bool allowed;
        std::vector<std::string> calls;
        std::vector<std::string> never;
        std::string trace;
        int rowsLeft;
    };
    auto fromInventory = [](DragDrop& t) -> FXWindow* { return t.inventory; };
    auto fromWardrobe = [](DragDrop& t) -> FXWindow* { return t.wardrobe; };
    auto fromTrade = [](DragDrop& t) -> FXWindow* { return t.trade; };
    auto fromMenu = [](DragDrop& t) -> FXWindow* { return t.menu; };
    auto fromWorld = [](DragDrop& t) -> FXWindow* { return t.shell; };
    const Case cases[] = {
        {"food is never dropped in the world",
         [&](DragDrop& t) { inv(t, t.Make<CYFoodItemObject>(1, "bread", -1, nullptr)); },
         fromInventory,
         400,
         300,
         false,
         {},
         {"Place"},
         "ItemBox2World......\n",
         1},
        {"staff put a cup on the floor of their room",
         [&](DragDrop& t) { inv(t, t.Make<CYItemObject>("cup")); },
         fromInventory,
         400,
         300,
         true,
         {"UpdateCount", "Place 10,20", "Select", "Sound 57"},
         {"InventoryAdd"},
         "ItemBox2World......\n",
         0},
        {"outside the view bounds",
         [&](DragDrop& t) { inv(t, t.Make<CYItemObject>("cup")); },
         fromInventory,
         797,
         300,
         false,
         {},
         {"Place"},
         "",
         1},
        {"a rod is refused on the floor",
         [&](DragDrop& t) { inv(t, t.Make<CYFishRodItemObject>("rod", -1, -1, nullptr)); },
         fromInventory,
         400,
         300,
         false,
         {},
         {"Place"},
         "",
         1},
        {"a tarot card is refused on the floor",
         [&](DragDrop& t) { inv(t, t.Make<CYTaroCardItemObject>("card")); },
         fromInventory,
         400,
         300,
         false,
         {},
         {"Place"},
         "",
         1},
        {"a dress is refused on the floor",
         [&](DragDrop& t) { inv(t, t.Make<CYDressItemObject>("dress", 2, 0, 0, nullptr)); },
         fromInventory,
         400,
         300,
         false,
         {},
         {"Place"},
         "",
         1},
        {"a wardrobe takes a dress",
         [&](DragDrop& t) {
             auto* w = wardrobeAt(t);
             w->SetInterfaceKind(1);
             // Both lookups of the fake name the wardrobe. The same dress is refused on bare floor
             // in the case before, so it is the container that makes this drop possible.
             t.game.boxHit = t.game.picked = w;
             inv(t, t.Make<CYDressItemObject>("dress", 2, 0, 0, nullptr));
         },
         fromInventory,
         400,
         300,
         true,
         {"MoveItemIntoContainer", "Sound 57"},
         {"InventoryAdd"},
         "",
         0},
        {"a refused container puts the item back",
         [&](DragDrop& t) {
             auto* w = wardrobeAt(t);
             w->SetInterfaceKind(1);
             t.game.boxHit = t.game.picked = w;
             // A result other than 0 stands for a refusal by the server. The row has already left
             // the list by then, so the handler gives the item back with InventoryAdd; the fake
             // only records that call, which is why rowsLeft is 0 and not 1.
             t.game.serverResult = 3;
             inv(t, t.Make<CYDressItemObject>("dress", 2, 0, 0, nullptr));
         },
         fromInventory,
         400,
         300,
         true,
         {"MoveItemIntoContainer", "InventoryAdd 0"},
         {"Sound 57"},
         "dnddrop : MoveItemIntoContainer rpc error\n",
         0},
        {"staff outside a private room",
         [&](DragDrop& t) {
             // The user is still on the staff list, so this shows that being staff does not count
             // in this world. The next case keeps the world and lets a visitor through by the
             // privilege alone.
             t.game.world = 500;
             inv(t, t.Make<CYItemObject>("cup"));
         },
         fromInventory,
         400,
         300,
         false,
         {},
         {"Place"},
         "",
         1},
        {"the outdoor privilege allows the floor",
         [&](DragDrop& t) {
             t.game.world = 500;
             t.game.user = "visitor";
             t.game.privilege = true;
             inv(t, t.Make<CYItemObject>("cup"));
         },
         fromInventory,
         400,
         300,
         true,
         {"Place 10,20"},
         {},
         "",
         0},
        {"a player is asked for a trade and the item stays",
         [&](DragDrop& t) {
             // An object of the player class changes the meaning of the drop: it asks for a trade.
             // The item is added back to the bag, and the count of 0 rows again comes from the
             // fake not refilling the list.
             auto* p = t.Placed<KindOf<CYObject, CLASS_PLAYER>>("other");
             t.game.boxHit = t.game.picked = p;
             inv(t, t.Make<CYItemObject>("cup"));
         },
         fromInventory,
         400,
         300,
         true,
         {"Select", "RequestTrade", "InventoryAdd 0"},
         {"Place"},
         "",
         0},
        {"100 items held: the world object stays",
         [&](DragDrop& t) {
             // The limit is checked at the drop and not while hovering, so the drop is allowed,
             // then a message box appears and the chair is not taken back.
             t.game.inventoryCount = 100;
             t.game.picked = t.Placed<CYChairFurnitureItemObject>("chair", -1, 0);
         },
         fromWorld,
         20,
         20,
         true,
         {"MessageBox 35 modal"},
         {"TakeBack notify", "InventoryAdd -1"},
         "World2ItemBox......\n",
         -1},
        {"a furniture the server keeps stays in the world",
         [&](DragDrop& t) {
             // The server is asked first and the bag is filled only after it agrees; the other
             // order would leave the chair in both places.
             t.game.takeBackOk = false;
             t.game.picked = t.Placed<CYChairFurnitureItemObject>("chair", -1, 0);
         },
         fromWorld,
         20,
         20,
         true,
         {"TakeBack notify"},
         {"InventoryAdd -1"},
         "Furniture Delete Fail\n",
         -1},
        {"furniture picked up into the bag",
         [&](DragDrop& t) { t.game.picked = t.Placed<CYChairFurnitureItemObject>("chair", -1, 0); },
         fromWorld,
         20,
         20,
         true,
         {"TakeBack notify", "InventoryAdd -1", "Sound 57"},
         {},
         "",
         -1},
        {"furniture moved to free floor",
         [&](DragDrop& t) { t.game.picked = t.Placed<CYChairFurnitureItemObject>("chair", -1, 0); },
         fromWorld,
         400,
         300,
         true,
         {"TakeBack", "Place 10,20", "Select"},
         {"TakeBack notify"},
         "World2World......\n",
         -1},
        {"a vase moved to free floor takes its plant along",
         [&](DragDrop& t) { t.game.picked = t.Placed<CYVaseItemObject>("vase", -1, 0); },
         fromWorld,
         400,
         300,
         true,
         {"TakeBack", "MovePlant 10,20", "Place 10,20"},
         {"TakeBack notify"},
         "World2World......\n",
         -1},
        {"furniture onto another object is refused",
         [&](DragDrop& t) {
             t.game.picked = t.Placed<CYChairFurnitureItemObject>("chair", -1, 0);
             // The room stands in for some object on the spot. Unlike a wardrobe or a player it
             // offers no use for a chair, so the drop is refused while still hovering.
             t.game.boxHit = t.room.get();
         },
         fromWorld,
         400,
         300,
         false,
         {},
         {"TakeBack", "Place"},
         "",
         -1},
        {"no offer without an open trade",
         [&](DragDrop& t) { inv(t, t.Make<CYItemObject>("cup")); },
         fromInventory,
         20,
         240,
         false,
         {},
         {"TradeAdd"},
         "",
         1},
        {"an open trade takes an offer",
         [&](DragDrop& t) {
             inv(t, t.Make<CYItemObject>("cup"));
             // The open trade is the only difference from the case before, and it turns the
             // refusal into an accepted offer.
             t.game.tradeOpen = true;
         },
         fromInventory,
         20,
         240,
         true,
         {"UpdateCount", "TradeAdd -1"},
         {},
         "ItemBox2DealBox......\n",
         0},
        {"a failed take-back from the trade keeps the row",
         [&](DragDrop& t) {
             t.Hold(t.trade, t.Make<CYItemObject>("cup"));
             t.game.tradeOpen = true;
             // The deal session is asked to release the item before the row is touched, so a
             // failure leaves the offer in place with its 1 row.
             t.game.transportOk = false;
         },
         fromTrade,
         20,
         20,
         true,
         {"RemoveItemFromDealSession"},
         {"InventoryAdd -1"},
         " error RemoveItemFromDealSession\n",
         1},
        {"the wardrobe's dress into the bag fails on the server",
         [&](DragDrop& t) {
             t.Hold(t.wardrobe, t.Make<CYDressItemObject>("dress", 2, 0, 0, nullptr));
             // Unlike the trade case, the row goes first here and the failed call puts the dress
             // back with StorageAdd, so the list shows 0 rows against the fake.
             t.game.serverResult = 1;
         },
         fromWardrobe,
         20,
         20,
         true,
         {"StorageOwner", "MoveItemIntoInventory", "StorageAdd 0"},
         {},
         "MoveItemIntoInventory rpc error\n",
         0},
        {"buying while waiting for an answer",
         [&](DragDrop& t) {
             t.Hold(t.menu, t.Make<CYItemObject>("cup"));
             // While an earlier question is open a second purchase gives only a message, and the
             // row is not taken out of the menu. In the next case the row is taken out and put
             // back with MenuAdd.
             t.game.waiting = true;
         },
         fromMenu,
         20,
         20,
         true,
         {"MenuMessage 22"},
         {"AskBuy"},
         "MenuBox2ItemBox......\n",
         1},
        {"buying asks and puts the row back",
         [&](DragDrop& t) { t.Hold(t.menu, t.Make<CYItemObject>("cup")); },
         fromMenu,
         20,
         20,
         true,
         {"Waiting on", "AskBuy", "Waiting off", "MenuAdd 0"},
         {},
         "",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game and lists for each case.
        game = FakeDropGame{};
        DndManager().SetGame(&game);
        // The fresh fake has lost its cursor pointers, so they are filled in again from the map
        // that owns them.
        for (auto& [n, cur] : cursors) game.cursors[n] = cur.get();
        // Rows left from an earlier case would change both the row count checked below and the
        // item that becomes current.
        for (FXYItemList* l : {inventory, wardrobe, trade, menu}) l->GetHolder()->ClearItems();
        g_traces.clear();
        c.setUp(*this);
        FXWindow* source = c.source(*this);
        bool allowed = false;
        // 1 is expected for refused drops too. A -1 would mean that the drag never began, and the
        // checks on missing calls would then pass for the wrong reason.
        ASSERT_EQ(Drag(source, c.x, c.y, &allowed), 1);
        EXPECT_EQ(allowed, c.allowed);
        // Dropped, refused or taken into the bag: no copy stays under the pointer.
        EXPECT_FALSE(game.PreviewShown());
        for (const std::string& call : c.calls) EXPECT_TRUE(game.Called(call)) << "missing " << call;
        for (const std::string& call : c.never) EXPECT_FALSE(game.Called(call)) << "made " << call;
        if (!c.trace.empty()) {
            EXPECT_TRUE(Traced(c.trace)) << c.trace;
        }
        if (c.rowsLeft >= 0) {
            EXPECT_EQ(static_cast<FXYItemList*>(source)->getNumItems(), c.rowsLeft);
        }
    }
}

TEST_F(DragDrop, WearingByDragFollowsSexLevelBodyAndCoupleRules)
{
    struct Case {
        const char* what;
        LONG dressSex, localSex, level, body;
        LONG wornBody; // the body value of a worn dress (0: nothing worn)
        const char* mate;
        bool allowed;
        std::vector<std::string> calls;
        std::vector<std::string> never;
    };
    // The local level is 10, so 20 is too high. A body value of -1 marks a whole-body dress and -2
    // a couple dress. The mate's name is trimmed first: " x " leaves one letter and counts as no
    // mate, " ab " leaves two and passes. Only the wrong sex is refused while hovering; the other
    // rules answer at the drop with a message box.
    const Case cases[] = {
        {"the other sex", 1, 0, 1, 0, 0, "", false, {}, {"DropItem 1"}},
        {"worn by drag", 0, 0, 1, 0, 0, "", true, {"DropItem 1", "Sound 57"}, {}},
        {"level too low", 0, 0, 20, 0, 0, "", true, {"MessageBox 35"}, {"DropItem 1"}},
        {"a whole-body dress is worn", 0, 0, 1, 0, -1, "", true, {"MessageBox 35"}, {"DropItem"}},
        {"a whole-body dress takes the others off", 0, 0, 1, -1, 5, "", true, {"DropItem 0", "DropItem 1"}, {}},
        {"a couple dress without a mate", 0, 0, 1, -2, 0, " x ", true, {"MessageBox 35"}, {"DropItem 1"}},
        {"a couple dress with a mate", 0, 0, 1, -2, 0, " ab ", true, {"DropItem 1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = FakeDropGame{};
        DndManager().SetGame(&game);
        inventory->GetHolder()->ClearItems();
        ItemAttachRecord rec;
        // The sex of the dress comes in through the attach record, so the record has to be filled
        // before the dress is made from it.
        rec.gender = c.dressSex;
        auto* dress = Make<CYDressItemObject>("dress", 3, 0, 0, &rec);
        dress->requiredLevel = c.level;
        // Matches the number of the slot dropped on, as the trace with slot_type 3 and how_button
        // 3 shows, so no case fails merely for being over the wrong slot.
        game.kindOfItem = 3;
        game.sex = c.localSex;
        game.level = 10;
        // Body values are looked up by the item's address, so each dress needs its own entry once
        // it exists.
        game.bodyValues[dress] = c.body;
        game.mate = c.mate;
        if (c.wornBody) {
            // The other dress is worn in slot 2 while the drop goes to slot 3, which shows that
            // the whole-body rule reaches across slots. With value -1 it blocks the new dress;
            // with 5 it is taken off, "DropItem 0", when a whole-body dress is put on, "DropItem
            // 1".
            auto* worn = Make<CYDressItemObject>("worn", 2, 0, 0, nullptr);
            game.wornDress[2] = worn;
            game.bodyValues[worn] = c.wornBody;
        }
        Hold(inventory, dress);
        bool allowed = false;
        g_traces.clear();
        ASSERT_EQ(Drag(inventory, 310, 20, &allowed), 1);
        EXPECT_EQ(allowed, c.allowed);
        // Expected in every case, the refused one included, so the slot comparison must run before
        // the rule about the sex can end the check.
        EXPECT_TRUE(Traced("slot_type 3, how_button 3 ....\n"));
        for (const std::string& call : c.calls) EXPECT_TRUE(game.Called(call)) << "missing " << call;
        for (const std::string& call : c.never) EXPECT_FALSE(game.Called(call)) << "made " << call;
    }
}

} // namespace
