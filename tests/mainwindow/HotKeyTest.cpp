// The keyboard shortcuts, struck as real keys through the application's input entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowFakes.h"
#include "WidgetTestSupport.h"
#include "tarvofox/FXTopWindow.h"
#include "ui/FXCameraDialogBox.h"
#include "ui/FXOptionBox.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

using Log = std::vector<std::string>;
using platform::input::ALTMASK;
using platform::input::CONTROLMASK;
using platform::input::SHIFTMASK;

class HotKeys : public ::testing::Test {
protected:
    HotKeys()
    {
        camera = new FXCameraDialogBox(&fx.app, "", FXDialogSkin{}, &host);
        options = new FXOptionBox(&fx.app, "", FXDialogSkin{}, &calls, &host);
        for (int place : {kPlaceInventory, kPlaceMap, kPlaceBodyLanguage, kPlaceChatHistory}) {
            stand[place] = new FXDialogBox(&fx.app, "stand-in");
            host.dialogs[place] = stand[place];
        }
        host.dialogs[kPlaceCamera] = camera;
        host.dialogs[kPlaceOptions] = options;
        host.handPhone = stand[kPlaceInventory + 100] = new FXDialogBox(&fx.app, "phone");
        fx.app.create();
        // Drops whatever construction recorded, so each test starts with an empty log.
        game.log.clear();
    }
    ~HotKeys() override
    {
        // The destructor body runs before the members are destroyed, so the dialogs go while the
        // application in fx still exists.
        for (auto& [place, d] : stand) delete d;
        delete camera;
        delete options;
    }
    FXWindow* Dialog(int place) { return host.DialogAt(place); }

    WidgetFixture fx;
    RecordingGameServices game;
    FakeHost host;
    RecordingOptionCalls calls;
    FXCameraDialogBox* camera = nullptr;
    FXOptionBox* options = nullptr;
    std::map<int, FXDialogBox*> stand;
};

TEST_F(HotKeys, TogglesDialogs)
{
    struct Case {
        const char* key;
        FXuint sym, mods;
        FXWindow* dialog;
    };
    const Case cases[] = {
        {"Ctrl+1", '1', CONTROLMASK, host.handPhone},
        {"Ctrl+2", '2', CONTROLMASK, Dialog(kPlaceInventory)},
        {"Ctrl+3", '3', CONTROLMASK, camera},
        {"Ctrl+4", '4', CONTROLMASK, Dialog(kPlaceMap)},
        {"Ctrl+5", '5', CONTROLMASK, options},
        {"Ctrl+a", 'a', CONTROLMASK, Dialog(kPlaceBodyLanguage)},
        {"Ctrl+c", 'c', CONTROLMASK, Dialog(kPlaceChatHistory)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each row runs the full circle: hidden, shown by the first stroke, hidden by the second.
        // The dialogs are thus left as they were found for the next row.
        EXPECT_FALSE(c.dialog->shown());
        fx.input.Key(c.sym, c.mods);
        EXPECT_TRUE(c.dialog->shown());
        fx.app.setFocusWindow(nullptr); // the key goes to the game, not the new dialog
        fx.input.Key(c.sym, c.mods);
        EXPECT_FALSE(c.dialog->shown());
    }
}

TEST_F(HotKeys, GuardsOfAccountModeTradeAndMapButton)
{
    host.accountMode = 1;
    // Account mode blocks the digits 1 to 4 but not 5, which still opens the options below.
    for (FXuint digit : {'1', '2', '3', '4'}) fx.input.Key(digit, CONTROLMASK);
    EXPECT_FALSE(host.handPhone->shown());
    EXPECT_FALSE(Dialog(kPlaceInventory)->shown());
    EXPECT_FALSE(camera->shown());
    EXPECT_FALSE(Dialog(kPlaceMap)->shown());
    fx.input.Key('5', CONTROLMASK);
    EXPECT_TRUE(options->shown());

    // Account mode is lifted first, so that only the disabled map button can be what keeps the map
    // closed.
    host.accountMode = 0;
    host.mapEnabled = false;
    fx.app.setFocusWindow(nullptr);
    fx.input.Key('4', CONTROLMASK);
    EXPECT_FALSE(Dialog(kPlaceMap)->shown());

    host.trading = true;
    for (FXuint sym : {KEY::Page_Up, KEY::Delete, KEY::Page_Down, KEY::Home, KEY::End}) fx.input.Key(sym);
    EXPECT_TRUE(game.log.empty());
    // Home is among the struck keys and would have raised the zoom to 4, so a level of 3 shows
    // that trading blocked it.
    EXPECT_EQ(camera->zoomLevel(), 3);
}

TEST_F(HotKeys, CameraPhotoDisplayAndBarKeys)
{
    struct Case {
        const char* key;
        FXuint sym, mods;
        Log game, host;
    };
    // Each row lists the complete expected content of both logs, so an empty list asserts that the
    // key did nothing on that side. Function keys are counted from F1, which makes F1 + 2 the F3
    // key.
    const Case cases[] = {
        {"Page Up", KEY::Page_Up, 0, {"height up wrap"}, {}},
        {"Delete", KEY::Delete, 0, {"rotate 0"}, {}},
        {"Page Down", KEY::Page_Down, 0, {"rotate 1"}, {}},
        {"End", KEY::End, 0, {"reset 0 0"}, {}},
        {"Home", KEY::Home, 0, {"zoom 4"}, {}},
        {"Insert", KEY::Insert, 0, {"photo"}, {}}, // no sound before this photo
        {"F3", KEY::F1 + 2, 0, {"display"}, {}},
        {"F4", KEY::F1 + 3, 0, {}, {"FlipBarFix"}},
        {"Escape", KEY::Escape, 0, {}, {"AskExit"}},
        {"Alt+Return", KEY::Return, ALTMASK, {}, {"ShowOwnProfile"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Both logs are emptied for each row, because the comparison is with the whole log and not
        // just its end.
        game.log.clear();
        host.calls.clear();
        fx.input.Key(c.sym, c.mods);
        EXPECT_EQ(game.log, c.game);
        EXPECT_EQ(host.calls, c.host);
    }
    // The Home row of the table has already taken the zoom from 3 to 4, so six more strokes reach
    // 10, the last level before the wrap.
    for (int i = 0; i < 6; ++i) fx.input.Key(KEY::Home);
    EXPECT_EQ(camera->zoomLevel(), 10);
    fx.input.Key(KEY::Home);
    EXPECT_EQ(camera->zoomLevel(), 1); // wraps
}

TEST_F(HotKeys, SwallowedKeysDoNothing)
{
    const std::pair<FXuint, FXuint> keys[] = {
        {KEY::F1 + 4, 0},
        {KEY::F1 + 7, 0},
        {KEY::F12, 0},
        {KEY::F1, 0},
        {KEY::Tab, 0},
        {KEY::Left, 0},
        {KEY::Up, SHIFTMASK},
        {'q', CONTROLMASK},
        {'6', CONTROLMASK},
        {KEY::Up, CONTROLMASK},
        {KEY::Return, CONTROLMASK},
    };
    for (const auto& [sym, mods] : keys) {
        fx.input.Key(sym, mods);
        // The logs are not cleared between keys, so one stray entry fails the later keys as well;
        // the first key reported is the one that caused it.
        EXPECT_TRUE(game.log.empty()) << sym;
        EXPECT_TRUE(host.calls.empty()) << sym;
    }
    for (auto& [place, d] : stand) EXPECT_FALSE(d->shown());
    EXPECT_FALSE(options->shown());
}

TEST_F(HotKeys, ChatModeCycles)
{
    // Modes 0 and 1 swap, 2 and 4 swap, and 3 goes to 1 without a way back. The mode is set before
    // each stroke, so the pairs do not depend on each other.
    for (const auto& [from, to] : {std::pair{1, 0}, {2, 4}, {4, 2}, {0, 1}, {3, 1}}) {
        host.chatMode = from;
        fx.input.Key(KEY::F1 + 1);
        EXPECT_EQ(host.chatMode, to) << from;
    }
    host.hasChatBar = false;
    // With a chat bar this stroke would turn 1 into 0; without one the mode has to stay.
    host.chatMode = 1;
    fx.input.Key(KEY::F1 + 1);
    EXPECT_EQ(host.chatMode, 1);
}

TEST_F(HotKeys, ReturnAndEscapeAnswerAFocusedMessageBox)
{
    std::vector<int> answers;
    // The callback captures nothing, so it reaches the local vector through this static pointer.
    static std::vector<int>* seen = nullptr;
    seen = &answers;
    auto record = [](FXObject*, int a, FXTarvoMessageBox*) {
        seen->push_back(a);
        return 1;
    };
    // Message 115 must give answer 1 and message 116 answer 2. Both are sent straight to the
    // option box's handler, with the message box as the sender.
    for (const auto& [id, answer] : {std::pair{115u, 1}, {116u, 2}}) {
        FXTarvoMessageBox* box = ShowMessageBox(nullptr, "t", "x", record, MBOX_YES_NO, 0, 0, 1, 0, 0, nullptr, 0);
        EXPECT_EQ(options->handle(box, FXSEL(SEL_KEYPRESS, id), nullptr), 1);
        EXPECT_EQ(answers.back(), answer);
        EXPECT_FALSE(box->shown());
    }
    // Another dialog: Return is passed on, Escape hides it.
    FXDialogBox* d = stand[kPlaceInventory];
    d->show();
    // A result of 0 means the key was not consumed, so the dialog stays open; 1 means it was
    // handled here.
    EXPECT_EQ(options->handle(d, FXSEL(SEL_KEYPRESS, 115), nullptr), 0);
    EXPECT_TRUE(d->shown());
    EXPECT_EQ(options->handle(d, FXSEL(SEL_KEYPRESS, 116), nullptr), 1);
    EXPECT_FALSE(d->shown());
    // The vector ends with this test but the static pointer does not, so it is cleared.
    seen = nullptr;
}

} // namespace
