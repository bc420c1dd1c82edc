// The dialog harness's input steps, on any toolkit application: the pointer moved,
// pressed and released at a screen point, a click on a widget found by id, on a list's
// row, keys and typed text, each handed to the application's input entry as the game
// window hands a player's input over, so the window under the point (or the one with
// the focus) takes it as it would in play. The harness uses them on its client's
// application; widget tests without a server use them on their own. Events are stamped
// with the installed clock's time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/input/InputEvent.h"
#include "tarvofox/FXApp.h"

class FXWindow;
class FXComboBox;
class FXIconList;
class FXList;
class FXSlider;
class FXTreeItem;
class FXTreeList;

namespace dialogtest {

class PlayerInput {
public:
    explicit PlayerInput(FXApp& app) : m_app(app) {}

    // The first window in `under`'s tree (itself included) whose message id is `id`;
    // null when none.
    static FXWindow* Find(FXWindow* under, FXuint id);
    // The same among the windows on the screen (popups and pages share ids).
    static FXWindow* FindShown(FXWindow* under, FXuint id);
    // Shown, and every window above it up to the root shown too.
    static bool Visible(const FXWindow* w);

    // The pointer moved to the screen point (`state`: the buttons held down).
    void Move(int x, int y, std::uint32_t state = 0);
    // One pointer event at the screen point: a move (no button held), or a press or
    // release of `button`.
    void Pointer(platform::input::EventType type, int x, int y, int button = 1);
    // A button pressed or released at the screen point, with no move before it.
    void Press(int x, int y, int button = 1, int clicks = 1);
    void Release(int x, int y, int button = 1, int clicks = 1);
    // A press and release of `button` at the screen point (the pointer moved there
    // first), as a player's click lands: the window under the point takes it,
    // whatever it is. The window that was under the point; null when none was.
    FXWindow* ClickAt(int x, int y, int clicks = 1, int button = 1);
    // A click at the centre of the widget's part on the screen (inside every window
    // above it); false when it is not on the screen (it and every window above it
    // shown) or another window covers that point.
    bool ClickOn(FXWindow* w, int clicks = 1, int button = 1);
    // The same for the widget of message id `id` on the screen in `under`'s tree.
    bool Click(FXWindow* under, FXuint id, int clicks = 1) { return ClickOn(FindShown(under, id), clicks); }
    // A click at the centre of a list's row, scrolled into view first; false when the
    // list is not on the screen, has no such row, or another window covers the point.
    bool ClickRow(FXIconList* list, int row, int clicks = 1);
    // The same for a plain list's row and a tree's item (its row, clear of the
    // expand box), with the button given.
    bool ClickRow(FXList* list, int row, int clicks = 1, int button = 1);
    bool ClickRow(FXTreeList* tree, FXTreeItem* item, int clicks = 1, int button = 1);
    bool DoubleClickRow(FXList* list, int row) { return ClickRow(list, row, 1) && ClickRow(list, row, 2); }
    bool DoubleClickRow(FXTreeList* tree, FXTreeItem* item)
    {
        return ClickRow(tree, item, 1) && ClickRow(tree, item, 2);
    }
    // A click near the left end of a shown row of the program's table list (any class
    // with its row geometry); false when the row is not shown or another window covers
    // the point.
    template <class Table>
    bool ClickTableRow(Table* table, int row, int clicks = 1)
    {
        if (!table || !Visible(table) || row < table->firstRowShown() || row >= table->rowCount()) return false;
        const int y = (row - table->firstRowShown()) * table->getRowHeight() + table->getRowHeight() / 2;
        if (y >= table->getHeight()) return false;
        return ClickAt(table->getRootX() + 4, table->getRootY() + y, clicks) == table;
    }
    // A combo box's row chosen as a player chooses it: its pane opened by its button
    // (unless it is open), then the row clicked; false when the combo box is not on the
    // screen or the row is not reached.
    bool ChooseRow(FXComboBox* combo, int row);
    // The slider's head pressed, dragged to where the slider stands at `value`, and
    // released there; false when the slider is not on the screen, is covered, or
    // cannot stand at that value.
    bool DragSlider(FXSlider* slider, int value);

    // A key pressed and released (an X11 key symbol, modifier bits in `state`).
    void Key(std::uint32_t keysym, std::uint32_t state = 0);
    // Typed text, as the keyboard's text input gives it.
    void Text(const std::string& text);
    // Gives the widget the focus and types the text into it, then presses Enter when
    // asked; false when no widget of that id is on the screen.
    bool Type(FXWindow* under, FXuint id, const std::string& text, bool enter = false);

private:
    // A click at the middle of the rows of `list` (x across its middle) where `hit(y)`
    // holds, the row scrolled into view first by `show`.
    template <class Hit>
    bool ClickWhere(FXWindow* list, Hit hit, int clicks, int button);
    void Button(bool down, int x, int y, int button, int clicks);

    FXApp& m_app;
};

} // namespace dialogtest
