// Every message-map entry of the main window and its dialogs, and of the dialogs the
// harness's tests build beside it, answers a message the widget behind its id can
// send. A handler mapped for a message its widget never sends (a button mapped only
// for a double click, say) is dead code a player can never reach.
//
// The check builds the main window with all its dialogs and, beside it, the dialogs
// the main window does not build (the front window, the entrance dialogs, the finance
// boxes, the auction and dress change boxes, the knock boxes, the portal list, the cook
// box and the room environment panel), then, for each entry of each window's map (its
// class and its bases) that names a widget aiming at that window, points the widget at
// a recorder for a moment and drives it with a player's input:
// single, double and triple left clicks with a drag between press and release, a right
// click, the pointer entering and leaving, and keys (Enter, space, a letter, the
// arrows, backspace). What the widget tells the recorder is what it can send. Messages
// the toolkit's own passes send (painting, updates, time-outs, drag and drop, closing)
// are not input and not looked at.
//
// The pointer's own messages (clicks, presses and releases) are judged for every
// widget, and so are a button's command and a list's messages: they answer that input
// whatever state they are in. Sliders, combo boxes and text fields are judged for their
// command and change messages in the state a player meets them in use: a slider with
// room to move (its head dragged and its slot clicked), a combo box with a row to
// choose (its pane opened and the row clicked, then Enter in its field), a field that
// takes typing. Each is put back as it was. Other messages come only in a state the
// check does not set up (an animation at its end) and are not judged.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "RecordingEnvironmentEffects.h"
#include "RecordingHobbyHosts.h"
#include "app/FXTarvoFrontWindow.h"
#include "estate/FXEnvControlDialogBox.h"
#include "estate/FrontTravelBox.h"
#include "estate/RoomPicker.h"
#include "hobby/CookBox.h"
#include "items/FXDressChangeDialogBox.h"
#include "items/FXFinanceBox.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXItemListBase.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXList.h"
#include "tarvofox/FXObject.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/FXTextField.h"
#include "tarvofox/FXWindow.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/KnockBoxes.h"
#include "ui/WorldEditBoxes.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

// Keeps the type of every message a widget sends to its target; answers none, so the
// widget goes on as it does when its target does not take a message.
class SentRecorder : public FXObject {
public:
    long handle(FXObject*, FXSelector sel, void*) override
    {
        types.insert(FXSELTYPE(sel));
        return 0;
    }
    std::set<FXuint> types;
};

// Messages that reach a target from the toolkit's passes, not from a widget's input.
bool FromThePasses(FXuint type)
{
    switch (type) {
    case SEL_PAINT:
    case SEL_UPDATE:
    case SEL_TIMEOUT:
    case SEL_CLOSE:
    case SEL_QUERY_TIP:
    case SEL_QUERY_HELP:
    case SEL_MSGBOX_ANSWER:
    case SEL_BUTTON_HELD:
    case SEL_DND_ENTER:
    case SEL_DND_LEAVE:
    case SEL_DND_DROP:
    case SEL_DND_MOTION:
    case SEL_DND_REQUEST:
    case SEL_MAP:
    case SEL_UNMAP:
    case SEL_CONFIGURE: return true;
    default: return false;
    }
}

FXEvent At(const FXWindow* w, FXuint type, FXint dx = 0, FXint dy = 0)
{
    FXEvent ev;
    ev.type = type;
    ev.win_x = w->getWidth() / 2 + dx;
    ev.win_y = w->getHeight() / 2 + dy;
    ev.root_x = w->getRootX() + ev.win_x;
    ev.root_y = w->getRootY() + ev.win_y;
    ev.click_x = w->getWidth() / 2;
    ev.click_y = w->getHeight() / 2;
    return ev;
}

void Send(FXWindow* w, FXuint type, FXEvent ev)
{
    ev.type = type;
    w->handle(w, FXSEL(type, 0), &ev);
}

// A left press and release at the window's point, with a drag between them when `drag`.
void Click(FXWindow* w, FXint x, FXint y, bool drag = false)
{
    FXEvent press = At(w, SEL_LEFTBUTTONPRESS, x - w->getWidth() / 2, y - w->getHeight() / 2);
    press.code = 1;
    press.click_count = 1;
    press.click_button = 1;
    press.state = LEFTBUTTONMASK;
    Send(w, SEL_LEFTBUTTONPRESS, press);
    if (drag) {
        FXEvent move = At(w, SEL_MOTION, x - w->getWidth() / 2 + 5, y - w->getHeight() / 2 + 5);
        move.state = LEFTBUTTONMASK;
        move.moved = true;
        Send(w, SEL_MOTION, move);
    }
    FXEvent release = press;
    release.type = SEL_LEFTBUTTONRELEASE;
    release.state = 0;
    Send(w, SEL_LEFTBUTTONRELEASE, release);
}

void Key(FXWindow* w, FXuint code, const char* text)
{
    FXEvent ev = At(w, SEL_KEYPRESS);
    ev.code = code;
    ev.text = text;
    ev.textLength = static_cast<FXint>(std::string(text).size());
    Send(w, SEL_KEYPRESS, ev);
    Send(w, SEL_KEYRELEASE, ev);
}

// A slider with room to move: its head dragged, its slot clicked on both sides.
void DriveSlider(FXSlider* slider)
{
    const FXint lo = slider->getMinimum(), hi = slider->getMaximum(), value = slider->getValue();
    slider->setRange(0, 100);
    slider->setValue(50);
    const FXint head = slider->headPosition() + slider->headSize() / 2;
    const bool vertical = slider->isVertical();
    const FXint across = vertical ? slider->getWidth() / 2 : slider->getHeight() / 2;
    auto at = [&](FXint along, bool drag) {
        if (vertical) Click(slider, across, along, drag);
        else Click(slider, along, across, drag);
    };
    at(head, true);
    at(0, false);
    at((vertical ? slider->getHeight() : slider->getWidth()) - 1, false);
    slider->setRange(lo, hi);
    slider->setValue(value);
}

// A combo box with a row to choose: its pane opened by its button, the row clicked,
// then Enter in its field when it takes typing.
void DriveComboBox(FXComboBox* combo)
{
    const FXint current = combo->getCurrentItem();
    const std::string text = combo->getText();
    const bool empty = combo->getNumItems() == 0;
    if (empty) combo->appendItem("row");
    auto pressButton = [combo] {
        for (FXWindow* c = combo->getFirst(); c; c = c->getNext())
            if (dynamic_cast<FXButton*>(c)) Click(c, c->getWidth() / 2, c->getHeight() / 2);
    };
    pressButton();
    FXList* list = combo->getList();
    list->layout();
    if (list->getNumItems() > 0) Click(list, list->getWidth() / 2, list->getItemHeight() / 2);
    if (combo->isPaneShown()) pressButton(); // a choice that left the pane open: its button closes it
    if (FXTextField* field = combo->getField(); field && field->isEditable()) Key(field, KEY::Return, "");
    if (empty) combo->clearItems();
    if (!empty && current >= 0) combo->setCurrentItem(current);
    combo->setText(text);
}

// A field that takes typing: a letter typed, then Enter.
void DriveTextField(FXTextField* field)
{
    const bool editable = field->isEditable();
    const std::string text = field->getText();
    field->setEditable(true);
    Key(field, 0, "a"); // typed text comes with no key code
    Key(field, KEY::Return, "");
    field->setText(text);
    field->setEditable(editable);
}

// What the widget sends its target for a player's input.
std::set<FXuint> SentOnInput(FXWindow* w)
{
    SentRecorder recorder;
    FXObject* target = w->getTarget();
    const bool enabled = w->isEnabled();
    w->setTarget(&recorder);
    w->enable();
    Send(w, SEL_ENTER, At(w, SEL_ENTER));
    Send(w, SEL_MOTION, At(w, SEL_MOTION));
    for (FXint clicks = 1; clicks <= 3; ++clicks) {
        FXEvent press = At(w, SEL_LEFTBUTTONPRESS);
        press.code = 1;
        press.click_count = clicks;
        press.click_button = 1;
        press.state = LEFTBUTTONMASK;
        Send(w, SEL_LEFTBUTTONPRESS, press);
        FXEvent drag = At(w, SEL_MOTION, 3, 2);
        drag.state = LEFTBUTTONMASK;
        drag.moved = true;
        drag.click_count = clicks;
        Send(w, SEL_MOTION, drag);
        FXEvent release = At(w, SEL_LEFTBUTTONRELEASE);
        release.code = 1;
        release.click_count = clicks;
        release.click_button = 1;
        Send(w, SEL_LEFTBUTTONRELEASE, release);
    }
    FXEvent right = At(w, SEL_RIGHTBUTTONPRESS);
    right.code = 3;
    right.click_count = 1;
    right.state = RIGHTBUTTONMASK;
    Send(w, SEL_RIGHTBUTTONPRESS, right);
    right.state = 0;
    Send(w, SEL_RIGHTBUTTONRELEASE, right);
    Send(w, SEL_FOCUSIN, At(w, SEL_FOCUSIN));
    struct Key {
        FXuint code;
        const char* text;
    };
    for (const Key key : {Key{KEY::Return, ""}, Key{KEY::space, " "}, Key{'a', "a"}, Key{KEY::Up, ""},
                          Key{KEY::Down, ""}, Key{KEY::BackSpace, ""}}) {
        FXEvent ev = At(w, SEL_KEYPRESS);
        ev.code = key.code;
        ev.text = key.text;
        ev.textLength = static_cast<FXint>(std::string(key.text).size());
        Send(w, SEL_KEYPRESS, ev);
        Send(w, SEL_KEYRELEASE, ev);
    }
    Send(w, SEL_FOCUSOUT, At(w, SEL_FOCUSOUT));
    Send(w, SEL_LEAVE, At(w, SEL_LEAVE));
    if (w->grabbed()) w->ungrab();
    if (auto* slider = dynamic_cast<FXSlider*>(w)) DriveSlider(slider);
    if (auto* combo = dynamic_cast<FXComboBox*>(w)) DriveComboBox(combo);
    if (auto* field = dynamic_cast<FXTextField*>(w)) DriveTextField(field);
    if (w->grabbed()) w->ungrab();
    w->setTarget(target);
    if (!enabled) w->disable();
    // A list tells its target of clicks on its rows; an empty one has no row to click.
    if (dynamic_cast<FXItemListBase*>(w))
        for (FXuint t : {SEL_CLICKED, SEL_DOUBLECLICKED, SEL_TRIPLECLICKED, SEL_COMMAND}) recorder.types.insert(t);
    return recorder.types;
}

void Collect(FXWindow* w, std::vector<FXWindow*>& out)
{
    out.push_back(w);
    for (FXWindow* c = w->getFirst(); c; c = c->getNext()) Collect(c, out);
}

std::string Named(FXuint type)
{
    switch (type) {
    case SEL_COMMAND: return "command";
    case SEL_CHANGED: return "changed";
    case SEL_CLICKED: return "clicked";
    case SEL_DOUBLECLICKED: return "double-clicked";
    case SEL_TRIPLECLICKED: return "triple-clicked";
    case SEL_KEYPRESS: return "key press";
    case SEL_KEYRELEASE: return "key release";
    case SEL_LEFTBUTTONPRESS: return "left press";
    case SEL_LEFTBUTTONRELEASE: return "left release";
    case SEL_RIGHTBUTTONPRESS: return "right press";
    case SEL_RIGHTBUTTONRELEASE: return "right release";
    default: return "type " + std::to_string(type);
    }
}

bool FromThePointer(FXuint type)
{
    switch (type) {
    case SEL_CLICKED:
    case SEL_DOUBLECLICKED:
    case SEL_TRIPLECLICKED:
    case SEL_LEFTBUTTONPRESS:
    case SEL_LEFTBUTTONRELEASE:
    case SEL_RIGHTBUTTONPRESS:
    case SEL_RIGHTBUTTONRELEASE: return true;
    default: return false;
    }
}

// Whether the check judges the message the widget is mapped for (see above).
bool Judged(const FXWindow* w, FXuint type)
{
    const bool inUse =
        dynamic_cast<const FXSlider*>(w) || dynamic_cast<const FXComboBox*>(w) || dynamic_cast<const FXTextField*>(w);
    return FromThePointer(type) || (type == SEL_COMMAND && dynamic_cast<const FXButton*>(w)) ||
           dynamic_cast<const FXItemListBase*>(w) || (inUse && (type == SEL_COMMAND || type == SEL_CHANGED));
}

// "Class: message id N (widget class)" for each entry whose widget never sends it.
std::vector<std::string> UnreachableEntries(FXWindow* root)
{
    std::vector<FXWindow*> windows;
    Collect(root, windows);
    std::vector<std::string> out;
    for (FXWindow* owner : windows) {
        for (const FXMetaClass* mc = owner->getMetaClass(); mc; mc = mc->base) {
            for (FXuint i = 0; i < mc->count; ++i) {
                const FXMapEntry& e = mc->map[i];
                const FXuint type = FXSELTYPE(e.keylo);
                if (FromThePasses(type) || FXSELID(e.keylo) == 0) continue;
                for (FXWindow* w : windows) {
                    const FXuint id = w->getSelector();
                    if (w == owner || w->getTarget() != owner || id < FXSELID(e.keylo) || id > FXSELID(e.keyhi))
                        continue;
                    if (!Judged(w, type) || SentOnInput(w).count(type)) continue;
                    std::ostringstream line;
                    line << mc->name << ": " << Named(type) << " from id " << id << " (" << w->getClassName() << ")";
                    out.push_back(line.str());
                }
            }
        }
    }
    return out;
}

// The seams of the dialogs built beside the main window.
struct OwnDialogSeams {
    RecordingHobbyHosts cookHost;
    RecordingEnvironmentEffects effects;
    FXObject environmentOwner;
};

// The dialogs the harness's tests build that the main window does not, each as its
// test builds it.
std::vector<std::unique_ptr<FXWindow>> OwnDialogs(dialogtest::DialogHarness& h, OwnDialogSeams& seams)
{
    std::vector<std::unique_ptr<FXWindow>> out;
    SetFrontTravelBoxMaker(&MakeFrontTravelBox);
    out.emplace_back(new FXTarvoFrontWindow(&h.App()));
    SetFrontTravelBoxMaker(nullptr);
    out.emplace_back(new FXEnteranceDialog(&h.App(), &h.Window()));
    out.emplace_back(new FXTempEnteranceDialog(&h.App()));
    out.emplace_back(new FXFinanceBox(&h.App()));
    out.emplace_back(new FXBalanceBook(&h.App()));
    out.emplace_back(new FXAuctionBox(&h.App()));
    out.emplace_back(new FXDressChangeDialogBox(
        &h.App(), [](int) -> CYItemObject* { return nullptr; }, [](FXint&, FXint&) { return false; }));
    out.emplace_back(new FXBellBox(&h.App()));
    out.emplace_back(new FXBellCallBox(&h.App()));
    out.emplace_back(new FXPortalListTest(&h.App(), true));
    out.emplace_back(new FXCookBox(&h.App(), seams.cookHost, "", FXDialogSkin{}));
    out.emplace_back(new FXEnvControlDialogBox(&h.App(), &seams.environmentOwner, &seams.effects));
    return out;
}

TEST(MessageMapSenders, EveryMappedMessageIsOneItsWidgetSends)
{
    dialogtest::DialogHarness h;
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    {
        dialogtest::HarnessMainWindow window(h);
        OwnDialogSeams seams;
        std::vector<std::unique_ptr<FXWindow>> dialogs = OwnDialogs(h, seams);
        h.App().create();
        h.Pump();
        const std::vector<std::string> unreachable = UnreachableEntries(h.App().getRootWindow());
        std::string listed;
        for (const std::string& line : unreachable) listed += "\n  " + line;
        EXPECT_TRUE(unreachable.empty()) << "entries no input reaches:" << listed;
    }
    ResetMessageBoxPictures();
}

} // namespace
