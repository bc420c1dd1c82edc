// SDL events through the input translator into the toolkit: key symbols and masks,
// click counts, text in the code page, and what widgets make of them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PointerEvents.h"
#include "Recorder.h"
#include "platform/input/InputTranslator.h"
#include "tarvofox/FXAccelTable.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXSkinDialog.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXTextField.h"
#include "tarvofox/FXTopWindow.h"

using namespace platform::input;

namespace {

SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event TextInput(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

} // namespace

TEST(InputTranslator, KeySymbolsFollowX11)
{
    struct Case {
        SDL_Keycode sym;
        std::uint32_t state;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {SDLK_a, 0, 'a'},
        {SDLK_a, SHIFTMASK, 'A'},
        {SDLK_a, CAPSLOCKMASK, 'A'},
        {SDLK_a, SHIFTMASK | CAPSLOCKMASK, 'a'},
        {SDLK_1, SHIFTMASK, '!'},
        {SDLK_SLASH, 0, '/'},
        {SDLK_RETURN, 0, 0xFF0D},
        {SDLK_ESCAPE, 0, 0xFF1B},
        {SDLK_BACKSPACE, 0, 0xFF08},
        {SDLK_DELETE, 0, 0xFFFF},
        {SDLK_LEFT, 0, 0xFF51},
        {SDLK_END, 0, 0xFF57},
        {SDLK_F1, 0, 0xFFBE},
        {SDLK_F12, 0, 0xFFC9},
        {SDLK_KP_4, NUMLOCKMASK, 0xFFB4},
        {SDLK_KP_4, 0, 0xFF96}, // keypad Left without Num Lock
        {SDLK_KP_ENTER, 0, 0xFF8D},
        {SDLK_SCROLLLOCK, 0, 0xFF14},
        {SDLK_SYSREQ, 0, 0xFF15},
        {SDLK_LSHIFT, 0, 0xFFE1},
        {SDLK_RALT, 0, 0xFFEA},
        {SDLK_TAB, 0, 0xFF09},
    };
    for (const Case& c : cases) EXPECT_EQ(KeysymFromSdl(c.sym, c.state), c.expected) << c.sym;
}

TEST(InputTranslator, ModifierMasks)
{
    InputTranslator t;
    InputEvent out;
    ASSERT_TRUE(t.Translate(KeyDown(SDLK_x, KMOD_LCTRL | KMOD_RALT | KMOD_LSHIFT), out));
    EXPECT_EQ(out.type, EventType::KeyPress);
    EXPECT_EQ(out.state, CONTROLMASK | ALTMASK | SHIFTMASK);
    EXPECT_EQ(out.keysym, 'X');

    // Typed text carries the modifiers of the key that typed it, although SDL's present
    // state (read after the whole batch) has Ctrl let go already: Ctrl+1 is no "1" to type.
    SDL_Event up = KeyDown(SDLK_LCTRL);
    up.type = SDL_KEYUP;
    const struct {
        SDL_Event key;
        std::uint32_t textState;
    } cases[] = {
        {KeyDown(SDLK_1, KMOD_LCTRL), CONTROLMASK},
        {up, 0},
        {KeyDown(SDLK_1, KMOD_LSHIFT), SHIFTMASK},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(t.Translate(c.key, out));
        ASSERT_TRUE(t.Translate(TextInput("1"), out));
        EXPECT_EQ(out.type, EventType::Text);
        EXPECT_EQ(out.state, c.textState) << out.state;
    }
}

TEST(InputTranslator, ClickCountsAndButtonState)
{
    InputTranslator t;
    InputEvent e;
    struct Step {
        bool down;
        int x;
        Uint32 time;
        int count;
    };
    const Step steps[] = {
        {true, 10, 1000, 1},  {false, 10, 1050, 1}, {true, 11, 1200, 2}, {false, 11, 1250, 2},
        {true, 10, 1400, 3},  {false, 10, 1450, 3}, {true, 10, 1600, 1}, // a fourth click starts over
        {false, 10, 1650, 1}, {true, 40, 1700, 1},                       // too far away
        {false, 40, 1750, 1}, {true, 40, 2400, 1},                       // too late
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(t.Translate(MouseButton(s.down, s.x, 5, s.time), e));
        EXPECT_EQ(e.clickCount, s.count) << s.time;
        EXPECT_EQ(e.button, 1);
    }
    EXPECT_EQ(t.ButtonState(), LEFTBUTTONMASK);
    ASSERT_TRUE(t.Translate(MouseButton(false, 40, 5, 2450), e));
    EXPECT_EQ(t.ButtonState(), 0u);
    ASSERT_TRUE(t.Translate(MouseButton(true, 40, 5, 2500, SDL_BUTTON_RIGHT), e));
    EXPECT_EQ(e.button, 3);
    EXPECT_EQ(t.ButtonState(), RIGHTBUTTONMASK);
}

TEST(InputTranslator, TypedTextArrivesInTheCodePage)
{
    InputTranslator t("CP949");
    InputEvent e;
    ASSERT_TRUE(t.Translate(TextInput("\xED\x95\x9C"
                                      "a"),
                            e)); // HANGUL SYLLABLE HAN, 'a'
    EXPECT_EQ(e.type, EventType::Text);
    EXPECT_EQ(e.text, "\xC7\xD1"
                      "a");
    ASSERT_TRUE(t.SetCodePage("CP1252"));
    ASSERT_TRUE(t.Translate(TextInput("\xC3\xA9\xED\x95\x9C"
                                      "b"),
                            e)); // e acute kept, Hangul dropped
    EXPECT_EQ(e.text, "\xE9"
                      "b");

    SDL_Event comp{};
    comp.type = SDL_TEXTEDITING;
    std::strcpy(comp.edit.text, "\xED\x95\x9C\xED\x95\x9C");
    comp.edit.start = 1;
    t.SetCodePage("CP949");
    ASSERT_TRUE(t.Translate(comp, e));
    EXPECT_EQ(e.type, EventType::Composition);
    EXPECT_EQ(e.text, "\xC7\xD1\xC7\xD1");
    EXPECT_EQ(e.compositionCursor, 2);
}

TEST(InputTranslator, QueueAndSdlPolling)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    InputTranslator t;
    SDL_Event e = KeyDown(SDLK_q);
    SDL_PushEvent(&e);
    SDL_Event m = MouseMotion(3, 4);
    SDL_PushEvent(&m);
    EXPECT_GE(t.PollSdl(), 2);
    InputEvent out;
    std::vector<EventType> types;
    while (t.Pop(out)) types.push_back(out.type);
    EXPECT_NE(std::find(types.begin(), types.end(), EventType::KeyPress), types.end());
    EXPECT_NE(std::find(types.begin(), types.end(), EventType::Motion), types.end());
    SDL_Quit();
}

// The toolkit fed by translated SDL events.
class SdlToToolkit : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec::InstallRecordingTable();
        main = new FXMainWindow(&app, "main", nullptr, nullptr, DECOR_NONE, 0, 0, 800, 600);
    }
    void Feed(const SDL_Event& e)
    {
        InputEvent out;
        if (tr.Translate(e, out)) app.EventProc(out);
    }
    void Click(int x, int y, Uint32 t)
    {
        Feed(MouseMotion(x, y));
        Feed(MouseButton(true, x, y, t));
        Feed(MouseButton(false, x, y, t + 20));
    }
    // One text field at (10, 10) in a dialog over the main window, both shown;
    // maxLength 0 keeps the field's own limit.
    FXTextField* ShowTextField(FXint maxLength = 0)
    {
        fieldDialog = new FXDialogBox(&app, "d", DECOR_NONE, 0, 0, 300, 100);
        auto* field = new FXTextField(fieldDialog, 10, nullptr, 0, TEXTFIELD_NORMAL | LAYOUT_EXPLICIT, 10, 10, 100, 20);
        if (maxLength > 0) field->setMaxLength(maxLength);
        app.create();
        main->show();
        fieldDialog->show();
        return field;
    }
    FXApp app{"", "Default"};
    InputTranslator tr{"CP949"};
    FXMainWindow* main = nullptr;
    FXDialogBox* fieldDialog = nullptr;
    ButtonMessages sink;
};

TEST_F(SdlToToolkit, AClickOnAButtonSendsItsCommand)
{
    auto* dlg = new FXDialogBox(&app, "d", DECOR_NONE, 100, 100, 200, 100);
    new FXButtonEx(dlg, "ok", nullptr, &sink, 53, LAYOUT_EXPLICIT, 10, 10, 40, 20);
    app.create();
    main->show();
    dlg->show();
    Click(120, 115, 1000);
    EXPECT_EQ(sink.got, (std::vector<std::pair<FXuint, FXuint>>{{SEL_BUTTON_HELD, 53}, {SEL_COMMAND, 53}}));

    // Released away from the button: pressed, but no command.
    sink.got.clear();
    Feed(MouseMotion(120, 115));
    Feed(MouseButton(true, 120, 115, 5000));
    Feed(MouseMotion(250, 180));
    Feed(MouseButton(false, 250, 180, 5100));
    EXPECT_EQ(sink.got, (std::vector<std::pair<FXuint, FXuint>>{{SEL_BUTTON_HELD, 53}}));
}

// The main window owns the application's other top windows: shown again (after a
// loading screen took its place) or raised, it stays below them, and a click on a
// dialog over it still reaches the dialog.
TEST_F(SdlToToolkit, DialogsStayAboveTheMainWindowWhenItShowsAgain)
{
    auto* dlg = new FXDialogBox(&app, "d", DECOR_NONE, 100, 100, 200, 100);
    new FXButtonEx(dlg, "ok", nullptr, &sink, 53, LAYOUT_EXPLICIT, 10, 10, 40, 20);
    app.create();
    main->show();
    dlg->show();
    const std::function<void()> steps[] = {
        [&] {
            main->hide();
            main->show();
        },
        [&] { main->raise(); },
        [&] {
            // A dialog shown while the main window is hidden stays above it too.
            main->hide();
            dlg->hide();
            dlg->show();
            main->show();
        },
    };
    Uint32 t = 1000;
    for (const auto& step : steps) {
        step();
        sink.got.clear();
        Click(120, 115, t += 1000);
        EXPECT_EQ(sink.got, (std::vector<std::pair<FXuint, FXuint>>{{SEL_BUTTON_HELD, 53}, {SEL_COMMAND, 53}}));
        EXPECT_EQ(app.getRootWindow()->getLast(), dlg);
    }
    // Among themselves the dialogs still come up as they are raised.
    auto* second = new FXDialogBox(&app, "e", DECOR_NONE, 0, 0, 50, 50);
    second->show();
    EXPECT_EQ(app.getRootWindow()->getLast(), second);
    dlg->raise();
    EXPECT_EQ(app.getRootWindow()->getLast(), dlg);
    EXPECT_EQ(app.getRootWindow()->getFirst(), main);
}

TEST_F(SdlToToolkit, DraggingADialogByItsTitleMovesIt)
{
    auto* dlg = new FXSkinDialog(&app, "title", FXDialogSkin{}, DECOR_NONE, 100, 100, 200, 150, 0, 0, 200, 20);
    app.create();
    main->show();
    dlg->show();
    Feed(MouseMotion(110, 105));
    Feed(MouseButton(true, 110, 105, 1000));
    Feed(MouseMotion(130, 125));
    Feed(MouseMotion(150, 140));
    Feed(MouseButton(false, 150, 140, 1100));
    EXPECT_EQ(dlg->getX(), 140);
    EXPECT_EQ(dlg->getY(), 135);
    // Afterwards the pointer no longer drags it.
    Feed(MouseMotion(300, 300));
    EXPECT_EQ(dlg->getX(), 140);
    EXPECT_EQ(app.getGrabWindow(), nullptr);
}

TEST_F(SdlToToolkit, TypingRespectsTheLimitAndTheMask)
{
    auto* field = ShowTextField(5);
    Click(20, 20, 1000);
    ASSERT_TRUE(field->hasFocus());
    Feed(KeyDown(SDLK_a));
    Feed(TextInput("abcdefg"));
    EXPECT_EQ(field->getText(), "abcde");
    Feed(KeyDown(SDLK_BACKSPACE));
    Feed(TextInput("\x01z")); // control bytes never enter the field
    EXPECT_EQ(field->getText(), "abcdz");
    field->setPasswordMode(true);
    EXPECT_EQ(field->displayText(), "*****");
}

TEST_F(SdlToToolkit, DoubleByteTextStepsByWholeCharacters)
{
    auto* field = ShowTextField(4);
    Click(20, 20, 1000);
    const char* han = "\xED\x95\x9C"; // two bytes in CP949
    Feed(TextInput("a"));
    Feed(TextInput(han));
    EXPECT_EQ(field->getText(), "a\xC7\xD1");
    Feed(TextInput(han)); // one byte of room left: the character is refused whole
    EXPECT_EQ(field->getText(), "a\xC7\xD1");
    Feed(TextInput("b"));
    EXPECT_EQ(field->getText(), "a\xC7\xD1"
                                "b");
    Feed(KeyDown(SDLK_LEFT));
    EXPECT_EQ(field->getCursorPos(), 3);
    Feed(KeyDown(SDLK_LEFT));
    EXPECT_EQ(field->getCursorPos(), 1); // over both bytes
    Feed(KeyDown(SDLK_RIGHT));
    EXPECT_EQ(field->getCursorPos(), 3);
    Feed(KeyDown(SDLK_BACKSPACE));
    EXPECT_EQ(field->getText(), "ab");
    field->setCursorPos(2);
    field->setText("\xC7\xD1\xC7\xD1\xC7\xD1"); // cut to the limit at a character boundary
    EXPECT_EQ(field->getText(), "\xC7\xD1\xC7\xD1");
    field->setCursorPos(3); // never inside a character
    EXPECT_EQ(field->getCursorPos(), 2);
    field->setPasswordMode(true);
    EXPECT_EQ(field->displayText(), "**");
}

TEST_F(SdlToToolkit, FocusInAnEditorStopsTheViewReadingTheKeyboard)
{
    rec::InstallRecordingBridge();
    auto* field = ShowTextField();
    EXPECT_TRUE(ToolkitViewKeyboard());
    Click(20, 20, 1000);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(ToolkitViewKeyboard());
    fieldDialog->hide();
    EXPECT_TRUE(ToolkitViewKeyboard());
}

// Return is a line's own key; with Alt held it is the window's hot key (the own
// profile), which a focused line or text must leave to the application's tables.
TEST_F(SdlToToolkit, AltReturnPassesATextWithTheKeyboardToTheHotKeys)
{
    FXAccelTable hot;
    hot.addAccel(MKHOTKEY(ALTMASK, KEY::Return), &sink, FXSEL(SEL_COMMAND, 61));
    app.setAppAccelTable(0, &hot);
    fieldDialog = new FXDialogBox(&app, "d", DECOR_NONE, 0, 0, 300, 100);
    auto* field = new FXTextField(fieldDialog, 10, &sink, 60, TEXTFIELD_NORMAL | LAYOUT_EXPLICIT, 10, 10, 100, 20);
    auto* text = new FXText(fieldDialog, nullptr, 0, LAYOUT_EXPLICIT, 10, 40, 100, 40);
    app.create();
    main->show();
    fieldDialog->show();
    struct Case {
        const char* what;
        int clickY;
        std::function<std::string()> content;
    };
    const Case cases[] = {
        {"text field", 20, [&] { return field->getText(); }},
        {"text", 50, [&] { return text->getText(); }},
    };
    Uint32 t = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(20, c.clickY, t += 1000);
        sink.got.clear();
        Feed(KeyDown(SDLK_RETURN, KMOD_LALT));
        EXPECT_EQ(sink.got, (std::vector<std::pair<FXuint, FXuint>>{{SEL_COMMAND, 61}}));
        EXPECT_EQ(c.content(), "");
    }
    // Return alone stays the line's: the field sends its line, the text breaks it.
    Click(20, 20, t += 1000);
    sink.got.clear();
    Feed(KeyDown(SDLK_RETURN));
    EXPECT_EQ(sink.got, (std::vector<std::pair<FXuint, FXuint>>{{SEL_COMMAND, 60}}));
    Click(20, 50, t += 1000);
    Feed(KeyDown(SDLK_RETURN));
    EXPECT_EQ(text->getText(), "\n");
    app.setAppAccelTable(0, nullptr);
}
