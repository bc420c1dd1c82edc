/*
 * Turns a test's input steps into stamped events and feeds them to the application's EventProc.
 * The click helpers on widgets and rows share one path: flush the layout, work out a screen point,
 * ask getWindowAt whether the target is really there, and only then send the move, press and
 * release through ClickAt. A target that is hidden or covered therefore yields false without being
 * clicked. Sliders follow the same checks but send their own drag, and typing sets the focus
 * directly instead of clicking.
 */
#include "PlayerInput.h"

#include <algorithm>
#include <utility>

#include "platform/Clock.h"
#include "platform/input/InputEvent.h"
#include "tarvofox/FXIconList.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/FXTreeList.h"
#include "tarvofox/FXWindow.h"

namespace dialogtest {

namespace {

platform::input::InputEvent Stamped(platform::input::EventType type)
{
    platform::input::InputEvent ev;
    ev.type = type;
    ev.time = platform::Clock().NowMs();
    return ev;
}

// An unlisted button gives 0, so its press event carries the button number but no held-button bit.
std::uint32_t ButtonMask(int button)
{
    switch (button) {
    case platform::input::LEFTBUTTON: return platform::input::LEFTBUTTONMASK;
    case platform::input::MIDDLEBUTTON: return platform::input::MIDDLEBUTTONMASK;
    case platform::input::RIGHTBUTTON: return platform::input::RIGHTBUTTONMASK;
    default: return 0;
    }
}

} // namespace

// Depth first, parent before children and siblings in order, so with duplicate ids the earliest
// one wins. Hidden windows count as well.
FXWindow* PlayerInput::Find(FXWindow* under, FXuint id)
{
    if (!under) return nullptr;
    if (under->getSelector() == id) return under;
    for (FXWindow* child = under->getFirst(); child; child = child->getNext())
        if (FXWindow* found = Find(child, id)) return found;
    return nullptr;
}

FXWindow* PlayerInput::FindShown(FXWindow* under, FXuint id)
{
    // A hidden window ends the search of its whole subtree, since nothing below it can be on the
    // screen.
    if (!under || (under->getParent() && !under->shown())) return nullptr; // the root has no parent
    // The descent has checked only the windows from `under` downwards; Visible also covers those
    // above it.
    if (under->getSelector() == id && Visible(under)) return under;
    for (FXWindow* child = under->getFirst(); child; child = child->getNext())
        if (FXWindow* found = FindShown(child, id)) return found;
    return nullptr;
}

bool PlayerInput::Visible(const FXWindow* w)
{
    if (!w) return false;
    const FXWindow* root = w->getApp()->getRootWindow();
    for (; w && w != root; w = w->getParent())
        if (!w->shown()) return false;
    // Null here means the parent chain ended without meeting the root, so the window is not
    // attached to the screen. For the root itself the loop does not run and the answer is true.
    return w != nullptr;
}

void PlayerInput::Move(int x, int y, std::uint32_t state)
{
    auto ev = Stamped(platform::input::EventType::Motion);
    ev.x = x;
    ev.y = y;
    ev.state = state;
    m_app.EventProc(ev);
}

// Only the button of this event goes into the state; buttons held from earlier presses are not
// tracked.
void PlayerInput::Button(bool down, int x, int y, int button, int clicks)
{
    auto ev = Stamped(down ? platform::input::EventType::ButtonPress : platform::input::EventType::ButtonRelease);
    ev.x = x;
    ev.y = y;
    ev.button = button;
    ev.clickCount = clicks;
    ev.state = down ? ButtonMask(button) : 0; // the state after the event
    m_app.EventProc(ev);
}

void PlayerInput::Pointer(platform::input::EventType type, int x, int y, int button)
{
    switch (type) {
    case platform::input::EventType::Motion: Move(x, y); break;
    case platform::input::EventType::ButtonPress: Press(x, y, button); break;
    case platform::input::EventType::ButtonRelease: Release(x, y, button); break;
    default: break;
    }
}

void PlayerInput::Press(int x, int y, int button, int clicks) { Button(true, x, y, button, clicks); }

void PlayerInput::Release(int x, int y, int button, int clicks) { Button(false, x, y, button, clicks); }

FXWindow* PlayerInput::ClickAt(int x, int y, int clicks, int button)
{
    m_app.flush(); // positions are laid out
    // Looked up before the events are sent, because the click itself may show, hide or move
    // windows.
    FXWindow* under = m_app.getWindowAt(x, y);
    Move(x, y);
    Press(x, y, button, clicks);
    Release(x, y, button, clicks);
    return under;
}

bool PlayerInput::ClickOn(FXWindow* w, int clicks, int button)
{
    m_app.flush(); // what the last input showed is laid out
    if (!w || !Visible(w)) return false;
    // The centre of the part of it on the screen: inside every window above it.
    int left = w->getRootX(), top = w->getRootY();
    int right = left + w->getWidth(), bottom = top + w->getHeight();
    const FXWindow* root = m_app.getRootWindow();
    // Each parent below the root trims the rectangle to its own bounds. A widget spanning x 100 to
    // 200 in a parent that ends at 150 is left with 100 to 150 and is clicked at 125, not at its
    // own centre of 150, which lies outside the parent.
    for (const FXWindow* p = w->getParent(); p && p != root; p = p->getParent()) {
        left = std::max(left, p->getRootX());
        top = std::max(top, p->getRootY());
        right = std::min(right, p->getRootX() + p->getWidth());
        bottom = std::min(bottom, p->getRootY() + p->getHeight());
    }
    // Nothing of the widget is left inside its parents, for example when it is scrolled out of
    // view.
    if (left >= right || top >= bottom) return false;
    const int x = (left + right) / 2, y = (top + bottom) / 2;
    // Another window over that point (or none there) would take the click.
    if (m_app.getWindowAt(x, y) != w) return false;
    return ClickAt(x, y, clicks, button) == w;
}

bool PlayerInput::ClickRow(FXIconList* list, int row, int clicks)
{
    m_app.flush(); // what the last input showed is laid out
    if (!list || !Visible(list) || row < 0 || row >= list->getNumItems()) return false;
    list->makeItemVisible(row);
    m_app.flush();
    const FXRectangle cell = list->itemRect(row);
    // The cell is in content coordinates; adding the scroll position turns it into window
    // coordinates. A cell wider than the list is clicked at half the list's width, as its own
    // middle could lie outside the view.
    const int wx = list->getXPosition() + cell.x + std::min(cell.w, list->getWidth()) / 2;
    const int wy = list->getYPosition() + cell.y + cell.h / 2;
    // The list's own hit test must agree on the row before anything is sent.
    if (list->getItemAt(wx, wy) != row) return false;
    const int x = list->getRootX() + wx, y = list->getRootY() + wy;
    if (m_app.getWindowAt(x, y) != list) return false;
    return ClickAt(x, y, clicks) == list;
}

// Finds a row by probing the list's hit test down its middle column, pixel by pixel, so no row
// height has to be known. Hits from y 40 to 59 give a click at 49. The caller must already have
// scrolled the row into view and flushed, since only the visible height is probed.
template <class Hit>
bool PlayerInput::ClickWhere(FXWindow* list, Hit hit, int clicks, int button)
{
    const int x = list->getWidth() / 2;
    int first = -1, last = -1;
    for (int y = 0; y < list->getHeight(); ++y) {
        if (hit(x, y)) {
            if (first < 0) first = y;
            last = y;
        } else if (first >= 0) {
            // The row's run of pixels has ended, so the rest of the list need not be probed.
            break;
        }
    }
    if (first < 0) return false;
    const int rx = list->getRootX() + x, ry = list->getRootY() + (first + last) / 2;
    if (m_app.getWindowAt(rx, ry) != list) return false;
    return ClickAt(rx, ry, clicks, button) == list;
}

bool PlayerInput::ClickRow(FXList* list, int row, int clicks, int button)
{
    m_app.flush();
    if (!list || !Visible(list) || row < 0 || row >= list->getNumItems()) return false;
    list->makeItemVisible(row);
    // The scroll must be laid out before the probing, which reads positions as they are on the
    // screen.
    m_app.flush();
    return ClickWhere(
        list, [&](int x, int y) { return list->getItemAt(x, y) == row; }, clicks, button);
}

bool PlayerInput::ClickRow(FXTreeList* tree, FXTreeItem* item, int clicks, int button)
{
    m_app.flush();
    if (!tree || !item || !Visible(tree)) return false;
    tree->makeItemVisible(item);
    m_app.flush();
    // Points on the expand box are left out, because a click there would work the box instead of
    // the item.
    return ClickWhere(
        tree, [&](int x, int y) { return tree->getItemAt(x, y) == item && !tree->isOnBox(item, x, y); }, clicks,
        button);
}

bool PlayerInput::ChooseRow(FXComboBox* combo, int row)
{
    if (!combo || !Visible(combo)) return false;
    if (!combo->isPaneShown()) {
        FXButton* opener = nullptr;
        for (FXWindow* c = combo->getFirst(); c && !opener; c = c->getNext()) opener = dynamic_cast<FXButton*>(c);
        // With no button among the children `opener` is null and ClickOn refuses it. The pane is
        // checked again because a delivered click does not prove that it opened.
        if (!ClickOn(opener) || !combo->isPaneShown()) return false;
    }
    return ClickRow(combo->getList(), row);
}

bool PlayerInput::DragSlider(FXSlider* slider, int value)
{
    if (!slider || !Visible(slider) || value < slider->getMinimum() || value > slider->getMaximum()) return false;
    m_app.flush();
    const bool vertical = slider->isVertical();
    const int length = vertical ? slider->getHeight() : slider->getWidth();
    // The pixels the head can move; 0 when the head fills the slot, and then only the minimum can
    // be reached.
    const int travel = std::max(0, length - slider->headSize());
    const int range = slider->getMaximum() - slider->getMinimum();
    // The head's first place along the slot where the slider reads `value`.
    int place = -1;
    // Tries each head position with rounding to the nearest value. For a range of 0 to 10 over 100
    // pixels, value 3 is first read at 25, as (10 * 25 + 50) / 100 is 3. With a range of 200 over
    // the same 100 pixels only even values are read, so an odd one finds no place.
    for (int p = 0; p <= travel && place < 0; ++p) {
        // A vertical slider has its maximum at the top, so the position is counted from the
        // bottom.
        const int along = vertical ? travel - p : p;
        const int read =
            travel > 0 ? slider->getMinimum() + (range * along + travel / 2) / travel : slider->getMinimum();
        if (read == value) place = p;
    }
    if (place < 0) return false;
    // The head is held at its middle at both ends of the drag, so it travels exactly the distance
    // the pointer does.
    const int grip = slider->headSize() / 2;
    const int across = (vertical ? slider->getWidth() : slider->getHeight()) / 2;
    auto screen = [&](int along) {
        return vertical ? std::pair{slider->getRootX() + across, slider->getRootY() + along}
                        : std::pair{slider->getRootX() + along, slider->getRootY() + across};
    };
    const auto [fromX, fromY] = screen(slider->headPosition() + grip);
    if (m_app.getWindowAt(fromX, fromY) != slider) return false;
    const auto [toX, toY] = screen(place + grip);
    Move(fromX, fromY);
    Press(fromX, fromY);
    // The left button's bit marks this move as a drag; the default state would report no button
    // held.
    Move(toX, toY, platform::input::LEFTBUTTONMASK);
    Release(toX, toY);
    // The slider's own value decides, since the target position came from the arithmetic above and
    // not from the widget.
    return slider->getValue() == value;
}

void PlayerInput::Key(std::uint32_t keysym, std::uint32_t state)
{
    auto ev = Stamped(platform::input::EventType::KeyPress);
    ev.keysym = keysym;
    ev.state = state;
    m_app.EventProc(ev);
    // The same event is reused, so press and release carry the same time, key and modifiers.
    ev.type = platform::input::EventType::KeyRelease;
    m_app.EventProc(ev);
}

void PlayerInput::Text(const std::string& text)
{
    auto ev = Stamped(platform::input::EventType::Text);
    ev.text = text;
    m_app.EventProc(ev);
}

bool PlayerInput::Type(FXWindow* under, FXuint id, const std::string& text, bool enter)
{
    FXWindow* w = FindShown(under, id);
    if (!w) return false;
    // Focus is given without a click, so a widget covered by another window still gets the text.
    // True means that the widget was found, not that it accepted what was typed.
    w->setFocus();
    Text(text);
    if (enter) Key(platform::input::key::Return);
    return true;
}

} // namespace dialogtest
