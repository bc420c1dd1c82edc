// The text editors and the sliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXTopWindow.h"

namespace {

// An editor that judges every typed character, as a chat line does: at most 4 bytes.
class LimitedText : public FXRichText {
    TFX_DECLARE(LimitedText)
public:
    LimitedText(FXComposite* p) : FXRichText(p, nullptr, 0, LAYOUT_EXPLICIT, 0, 0, 200, 60) {}
    // Takes the place of the plain insertion for each typed character, passed as a null-terminated
    // string. The length is tested before inserting: "a", "b" and a two-byte character make 4
    // bytes, so the "c" after them is refused.
    long onInsertChar(FXObject* sender, FXSelector sel, void* ptr)
    {
        seen.emplace_back(static_cast<const char*>(ptr));
        if (getLength() >= 4) {
            refused++;
            // Reports the message as handled without calling the base handler, so the text stays
            // as it was.
            return 1;
        }
        return FXText::onCmdInsertString(sender, sel, ptr);
    }
    // Filled before the length test, so refused characters are listed too.
    std::vector<std::string> seen;
    int refused = 0;

protected:
    LimitedText() = default;
};
// Routes the insert-string command to onInsertChar; without this entry the override would not be
// reached, as it is not a virtual call.
const FXMapEntry LimitedTextMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXText::ID_INSERT_STRING, LimitedText::onInsertChar),
};

} // namespace

TFX_IMPLEMENT(LimitedText, FXRichText, LimitedTextMap, TFX_COUNT(LimitedTextMap))

class TextFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec::InstallRecordingTable();
        // Icons built on texture 40 measure 16 by 16 from this.
        rec::SetTextureSize(40, 16, 16);
        dlg = new FXDialogBox(&app, "d", DECOR_NONE, 0, 0, 300, 200);
    }
    // A nonzero sym sends a key press, otherwise the bytes go in as typed text. They are already
    // in the code page, since the event skips the SDL translator.
    void Type(const std::string& text, FXuint sym = 0)
    {
        platform::input::InputEvent e;
        e.type = sym ? platform::input::EventType::KeyPress : platform::input::EventType::Text;
        e.keysym = sym;
        e.text = text;
        app.EventProc(e);
    }
    // Focus is set before any typing because key and text events carry no position and go to the
    // focused window. The flush settles layout before a test measures anything.
    void Show(FXWindow* focus)
    {
        app.create();
        dlg->show();
        focus->setFocus();
        app.flush();
    }
    FXApp app{"", "Default"};
    FXDialogBox* dlg = nullptr;
};

TEST_F(TextFixture, EveryTypedCharacterIsOfferedOnItsOwn)
{
    auto* t = new LimitedText(dlg);
    Show(t);
    // The literal is split because "\xD1c" would be read as one longer hex escape. The single
    // event of five bytes must arrive as four offers.
    Type("ab\xC7\xD1"
         "c");
    EXPECT_EQ(t->seen, (std::vector<std::string>{"a", "b", "\xC7\xD1", "c"}));
    EXPECT_EQ(t->getText(), "ab\xC7\xD1");
    EXPECT_EQ(t->refused, 1);
}

TEST_F(TextFixture, CursorStepsOverDoubleByteCharactersAndIconCodes)
{
    FXRichFont font(&app, "sans", 12);
    FXIcon icon(&app, 40);
    const FXint index = font.registerIcon(&icon);
    auto* t = new FXRichText(dlg, nullptr, 0, LAYOUT_EXPLICIT, 0, 0, 200, 60);
    t->setFont(&font);
    Show(t);
    t->setText("a\xC7\xD1");
    t->setCursorPos(3);
    ASSERT_TRUE(t->insertIcon(index));
    EXPECT_FALSE(t->insertIcon(index + 1)); // not registered
    EXPECT_EQ(t->getText(), "a\xC7\xD1" + fxIconCode(index));
    // Three bytes of text plus the four-byte icon code; the refused icon moved nothing.
    EXPECT_EQ(t->getCursorPos(), 7);
    Type("", KEY::Left);
    EXPECT_EQ(t->getCursorPos(), 3); // over the whole icon code
    Type("", KEY::Left);
    EXPECT_EQ(t->getCursorPos(), 1); // over both bytes
    Type("", KEY::BackSpace);
    EXPECT_EQ(t->getText(), "\xC7\xD1" + fxIconCode(index));
    t->setCursorPos(1); // inside a character: moved to its start
    EXPECT_EQ(t->getCursorPos(), 0);
    // The text is now a two-byte character followed by the icon code in bytes 2 to 5. The width of
    // 16 is that of texture 40, not of four letters.
    EXPECT_EQ(t->textWidth(2, 6), 16); // the icon counts as its picture
}

TEST_F(TextFixture, RowsNewlinesAndTheOldestLine)
{
    auto* t = new FXText(dlg, nullptr, 0, LAYOUT_EXPLICIT, 0, 0, 200, 60);
    Show(t);
    Type("one");
    Type("", KEY::Return);
    Type("two");
    EXPECT_EQ(t->getText(), "one\ntwo");
    EXPECT_EQ(t->getNumRows(), 2);
    t->handle(nullptr, FXSEL(SEL_COMMAND, FXText::ID_APPEND_TEXT), const_cast<char*>("\nthree"));
    EXPECT_EQ(t->getNumRows(), 3);
    // Removes "one" together with its newline, so the text starts directly with "two".
    t->handle(nullptr, FXSEL(SEL_COMMAND, FXText::ID_REMOVE_FIRST_LINE), nullptr);
    EXPECT_EQ(t->getText(), "two\nthree");
    // A row ends before its newline: "two" is bytes 0 to 2, the newline is byte 3, and the next
    // row starts at 4.
    EXPECT_EQ(t->rowEnd(0), 3);
    EXPECT_EQ(t->rowStart(1), 4);
}

TEST_F(TextFixture, WordWrapKeepsCharactersWhole)
{
    auto* t = new FXText(dlg, nullptr, 0, TEXT_WORDWRAP | LAYOUT_EXPLICIT | VSCROLLER_NEVER, 0, 0, 40, 60);
    Show(t);
    // With no left margin the whole 38 pixels are free: three characters take 36, a fourth would
    // need 48. The second row therefore starts at byte 6.
    t->setMarginLeft(0);
    t->setText("\xC7\xD1\xC7\xD1\xC7\xD1\xC7\xD1"); // 4 characters, 12 pixels each
    app.flush();
    // 40 - 2 pixels of room: three characters on the first row.
    ASSERT_EQ(t->getNumRows(), 2);
    EXPECT_EQ(t->rowStart(1), 6);
}

// A wrapped row ends after a space, or before or after a double-byte character; only a
// word longer than the row is cut inside, and never inside a character. Each byte is
// 6 pixels wide: 13 bytes fit the 80-pixel view (78 of room).
TEST_F(TextFixture, WordWrapEndsRowsBetweenWords)
{
    const std::string han = "\xC7\xD1";
    struct Case {
        std::string text;
        std::vector<std::string> rows;
    };
    // In the first case 13 bytes reach "are you at th", so the row goes back to the last space and
    // ends after 11. Eight double-byte characters give a row of six, 12 bytes, as the 13th byte
    // would split the seventh. Spaces at a break stay on the row they end.
    const Case cases[] = {
        {"are you at the plaza", {"are you at ", "the plaza"}},
        {"abcdefghijklmnopq", {"abcdefghijklm", "nopq"}},
        {"hello      world", {"hello      ", "world"}},
        {"one two\nthree four five", {"one two", "three four ", "five"}},
        {han + han + han + han + han + han + han + han, {han + han + han + han + han + han, han + han}},
        {"ab " + han + han + han + han + han + han, {"ab " + han + han + han + han + han, han}},
        {"abcdefghijk" + han + "lm", {"abcdefghijk" + han, "lm"}},
    };
    auto* t = new FXText(dlg, nullptr, 0, TEXT_WORDWRAP | LAYOUT_EXPLICIT | VSCROLLER_NEVER, 0, 0, 80, 60);
    Show(t);
    t->setMarginLeft(0);
    for (const Case& c : cases) {
        t->setText(c.text);
        app.flush();
        std::vector<std::string> rows;
        // Row offsets are byte positions in the whole text, so each row can be cut from the
        // original string. The newline belongs to no row.
        for (FXint r = 0; r < t->getNumRows(); ++r)
            rows.push_back(c.text.substr(static_cast<std::size_t>(t->rowStart(r)),
                                         static_cast<std::size_t>(t->rowEnd(r) - t->rowStart(r))));
        EXPECT_EQ(rows, c.rows) << c.text;
    }
}

TEST_F(TextFixture, SliderDragAndKeys)
{
    struct Sink : FXObject {
        long handle(FXObject*, FXSelector sel, void* ptr) override
        {
            if (FXSELTYPE(sel) != SEL_CHANGED && FXSELTYPE(sel) != SEL_COMMAND) return 0;
            // The slider passes its value in the pointer itself, so it is converted back to a
            // number and never dereferenced.
            got.push_back({FXSELTYPE(sel), static_cast<int>(reinterpret_cast<std::intptr_t>(ptr))});
            return 1;
        }
        std::vector<std::pair<FXuint, int>> got;
    } sink;
    // The head runs from 0 to 100 in a width of 110, so with a range of 0 to 10 each value is 10
    // pixels.
    auto* s = new FXSlider(dlg, &sink, 1, SLIDER_HORIZONTAL | LAYOUT_EXPLICIT, 10, 10, 110, 16);
    s->setRange(0, 10);
    Show(s);
    EXPECT_EQ(s->headPosition(), 0);
    platform::input::InputEvent e;
    e.button = 1;
    e.x = 15;
    e.y = 15;
    e.type = platform::input::EventType::ButtonPress;
    app.EventProc(e); // on the head
    e.type = platform::input::EventType::Motion;
    // 50 pixels to the right of the press, which makes 5 values. The motion reports the change and
    // the release sends the command.
    e.x = 65;
    e.state = LEFTBUTTONMASK;
    app.EventProc(e);
    e.type = platform::input::EventType::ButtonRelease;
    app.EventProc(e);
    EXPECT_EQ(s->getValue(), 5);
    EXPECT_EQ(sink.got, (std::vector<std::pair<FXuint, int>>{{SEL_CHANGED, 5}, {SEL_COMMAND, 5}}));
    Type("", KEY::Right);
    EXPECT_EQ(s->getValue(), 6);
    // Past the range, so the value is held at 10 and the head stops at 100.
    s->setValue(99);
    EXPECT_EQ(s->getValue(), 10);
    EXPECT_EQ(s->headPosition(), 100);

    // Sizes are set before the icons are built on these textures.
    rec::SetTextureSize(41, 8, 20);
    rec::SetTextureSize(42, 110, 6);
    FXIcon head(&app, 41), slot(&app, 42);
    auto* ex = new FXSliderEx(dlg, &head, &slot, nullptr, 0, SLIDER_HORIZONTAL | LAYOUT_EXPLICIT, 10, 40, 110, 20);
    // The head is 8 wide, which leaves 110 - 8 = 102 pixels of travel: one pixel per value, so 51
    // puts it at x 51.
    ex->setRange(0, 102);
    ex->setValue(51);
    rec::Clear();
    app.flush();
    // The slot is drawn first so the head lies over it. It is centred in the height, (20 - 6) / 2
    // = 7, and the positions are relative to the slider, not the dialog.
    EXPECT_EQ(rec::Only({"sprite("}), (std::vector<std::string>{"sprite(0,7,110,6,0,42)", "sprite(51,0,8,20,0,41)"}));
}
