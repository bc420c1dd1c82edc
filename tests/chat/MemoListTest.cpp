// The memo list: labels, wrapped row heights, passive clicks and the arrows that
// step whole rows. Without a font service the font measures 6 pixels a byte, 12 a
// double-byte character and 12 high, so a line is 13 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayerInput.h"
#include "Recorder.h"
#include "chat/FXMemoList.h"
#include "chat/MemoBox.h"
#include "platform/Clock.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXTopWindow.h"

namespace {

constexpr FXint kLine = 13;
constexpr FXint kBar = 15;

class MemoListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        rec::InstallRecordingTable();
        dlg = new FXDialogBox(&app, "d", DECOR_NONE, 0, 0, 400, 400);
        font = new FXFont(&app, "x", 12);
    }
    void TearDown() override
    {
        delete font;
        platform::SetClock(nullptr);
    }
    FXMemoList* Make(FXint w, FXint h, bool passive, FXuint listStyle = LIST_SINGLESELECT)
    {
        auto* l =
            new FXMemoList(dlg, 0, nullptr, 0, MEMOLIST_WRAP | listStyle | LAYOUT_EXPLICIT, 0, 0, w, h, passive, 0);
        l->setFont(font);
        return l;
    }
    void Show()
    {
        app.create();
        dlg->show();
        app.flush();
    }
    // The left button pressed (the pointer moved there first) and released at a point
    // of the window, through the application's input.
    void Press(FXWindow* w, FXint x, FXint y)
    {
        input.Move(w->getRootX() + x, w->getRootY() + y);
        input.Press(w->getRootX() + x, w->getRootY() + y);
    }
    void Release(FXWindow* w, FXint x, FXint y) { input.Release(w->getRootX() + x, w->getRootY() + y); }
    platform::FakeClock clock{1000};
    FXApp app{"", "Default"};
    dialogtest::PlayerInput input{app};
    FXDialogBox* dlg = nullptr;
    FXFont* font = nullptr;
};

} // namespace

TEST_F(MemoListTest, LabelNamesTheSenderOfALineToEveryone)
{
    struct Case {
        const char* sender;
        const char* receiver;
        const char* text;
        const char* label;
    };
    const Case cases[] = {
        {"Amy", "", "hi", "Amy : hi"},
        {"!system", "", "Welcome", "Welcome"}, // a notice shows only its text
        {"", "", "bare", "bare"},
        {"Amy", "Bob", "hi", "hi"}, // a line to someone has a header instead
    };
    for (const Case& c : cases) {
        FXListMemoItem item(c.sender, c.receiver, 0, c.text);
        EXPECT_EQ(item.getText(), c.label) << c.sender << "/" << c.receiver;
    }
    // A history record carries its fields into the row.
    const chat::UMemo record("Amy", std::nullopt, 1100000002, chat::kPartyTag, "hi all");
    SorvikListMemoItem row(record, 0xFF112233);
    EXPECT_EQ(row.getText(), "Amy : hi all");
    EXPECT_EQ(row.getTime(), 1100000002);
    EXPECT_EQ(row.getRowColor(), 0xFF112233u);
    EXPECT_EQ(SorvikListMemoItem("phone text", 1).getText(), "phone text");
}

TEST_F(MemoListTest, RowHeightsFollowWrappedLines)
{
    struct Case {
        FXint listWidth;
        std::string text;
        const char* receiver;
        FXint lines;
    };
    // A 258-pixel list wraps at 243 pixels: 40 single bytes a line. Any list narrower
    // than 120 pixels wraps at 120 - 15 = 105 pixels: 17 bytes.
    const Case cases[] = {
        {258, "short", "", 1},
        {258, "", "", 1},
        {258, "a\nb\nc", "", 3}, // two line breaks: three lines, however short
        {258, "a\n\nb", "", 3},  // an empty paragraph still takes a line
        {258, std::string(40, 'x'), "", 1},
        {258, std::string(41, 'x'), "", 2},
        {258, std::string(81, 'x') + "\n" + std::string(40, 'y'), "", 4},
        {258, "hi", "Bob", 3}, // a header of two lines first
        {60, std::string(17, 'x'), "", 1},
        {60, std::string(18, 'x'), "", 2},
        {10, std::string(35, 'x'), "", 3},
    };
    for (const Case& c : cases) {
        FXMemoList* l = Make(c.listWidth, 100, true);
        l->appendItem(new FXListMemoItem("", c.receiver, 0, c.text));
        EXPECT_EQ(l->rowHeight(1), c.lines * kLine) << c.listWidth << " '" << c.text << "'";
        delete l;
    }
}

TEST_F(MemoListTest, WrappingNeverSplitsACharacterOrAnIcon)
{
    FXMemoList* l = Make(60, 100, true); // 105 pixels
    // One single byte then double-byte characters (12 pixels each): 6 + 8 * 12 = 102
    // fits, the ninth character starts the next piece.
    std::string text = "a";
    for (int i = 0; i < 12; ++i) text += "\xB0\xA1";
    const std::vector<std::string_view> pieces = l->wrapParagraph(text, l->wrapWidth());
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 17u);
    EXPECT_EQ(pieces[1].size(), 8u);

    // A piece wider than the whole width still takes one character, never none.
    const std::vector<std::string_view> narrow = l->wrapParagraph("\xB0\xA1\xB0\xA1", 5);
    EXPECT_EQ(narrow.size(), 2u);
}

// Lines end where words do: after spaces (which stay at the end of the line they
// follow), and beside double-byte characters, which stand alone like words; a word
// longer than the line is still cut where it fills it.
TEST_F(MemoListTest, WrappingEndsLinesBetweenWords)
{
    FXMemoList* l = Make(60, 100, true); // 105 pixels: 17 single bytes, 8 double-byte characters
    const std::string ga = "\xB0\xA1", na = "\xB3\xAA";
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a short line", "good evening", {"good evening"}},
        {"at the last space that fits", "good evening everyone!", {"good evening ", "everyone!"}},
        {"a space just past the end", "abcdefghijklmnopq rst", {"abcdefghijklmnopq ", "rst"}},
        {"every space at the cut", "abcdefghijklmnop    qrs", {"abcdefghijklmnop    ", "qrs"}},
        {"a word longer than the line", "abcdefghijklmnopqrstu", {"abcdefghijklmnopq", "rstu"}},
        {"a long word after a short one", "ab cdefghijklmnopqrstu", {"ab ", "cdefghijklmnopqrs", "tu"}},
        {"between double-byte characters", times(ga, 10), {times(ga, 8), times(ga, 2)}},
        {"a single-byte word after a double-byte character", times(ga, 7) + "word", {times(ga, 7), "word"}},
        {"a double-byte character after a single-byte word", "hello" + times(na, 7), {"hello" + times(na, 6), na}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string_view> pieces = l->wrapParagraph(c.text, l->wrapWidth());
        EXPECT_EQ(std::vector<std::string>(pieces.begin(), pieces.end()), c.pieces) << c.what;
    }
}

TEST_F(MemoListTest, PaintDrawsWrappedRowsInTheirColours)
{
    FXMemoList* l = Make(258, 150, true);
    l->appendItem(new SorvikListMemoItem(chat::UMemo("Amy", std::nullopt, 0, std::nullopt, "hi"), 0xFF0000AA));
    l->appendItem(new SorvikListMemoItem(std::string(41, 'x') + "\nz", 0xFF00AA00));
    Show();
    rec::Clear();
    l->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
    const std::vector<std::string> calls = rec::Only({"fore(FF0000AA)", "fore(FF00AA00)", "text("});
    const std::vector<std::string> want = {
        "fore(FF0000AA)",
        "text(1,2,Amy : hi)",
        "fore(FF00AA00)",
        "text(1," + std::to_string(kLine + 2) + "," + std::string(40, 'x') + ")",
        "text(1," + std::to_string(2 * kLine + 2) + ",x)",
        "text(1," + std::to_string(3 * kLine + 2) + ",z)",
    };
    EXPECT_EQ(calls, want);
}

TEST_F(MemoListTest, PassiveListIgnoresClicksActiveListSelectsByVariableHeights)
{
    FXMemoList* passive = Make(200, 100, true);
    FXMemoList* active = Make(200, 100, false);
    active->position(210, 0, 200, 100); // beside the passive one
    for (FXMemoList* l : {passive, active}) {
        l->appendItem(new FXListMemoItem("", "", 0, "one"));
        l->appendItem(new FXListMemoItem("", "", 0, "two\nlines"));
        l->appendItem(new FXListMemoItem("", "", 0, "three"));
    }
    Show();
    // y 30 lies in the second row (13 .. 39), which a fixed row height would miss.
    for (FXMemoList* l : {passive, active}) {
        Press(l, 10, 30);
        Release(l, 10, 30);
    }
    EXPECT_FALSE(passive->isItemSelected(1));
    EXPECT_EQ(passive->getCurrentItem(), -1);
    EXPECT_TRUE(active->isItemSelected(1));
    EXPECT_EQ(active->getCurrentItem(), 1);
    Press(active, 10, 45);
    Release(active, 10, 45);
    EXPECT_TRUE(active->isItemSelected(2));
    EXPECT_FALSE(active->isItemSelected(1));
}

TEST_F(MemoListTest, HeldArrowsStepWholeRowsAndStopAtTheEnds)
{
    // Rows of 1, 2, 1, 3, 1, 2 lines (13, 26, 13, 39, 13, 26: 130 in all) in a view of 40.
    FXMemoList* l = Make(200, 40, true);
    for (const char* t : {"a", "b\nb", "c", "d\nd\nd", "e", "f\nf"}) l->appendItem(new FXListMemoItem("", "", 0, t));
    Show();
    FXScrollBar* bar = l->verticalScrollBar();
    ASSERT_TRUE(bar->shown());
    ASSERT_EQ(l->getContentHeight(), 130);

    // Down: the view's bottom edge at 40 lies in row 2 (13 .. 39 ends at 39): its end
    // is 39 < 40, so row 3 (39 .. 52) holds the edge; the view ends at 52.
    std::vector<FXint> positions;
    Press(bar, 5, bar->getHeight() - 2);
    positions.push_back(l->scrollPosition());
    for (int tick = 0; tick < 6; ++tick) {
        clock.Advance(FXMemoList::kRepeatDelay);
        app.runTimers();
        positions.push_back(l->scrollPosition());
    }
    EXPECT_EQ(positions, (std::vector<FXint>{12, 51, 64, 90, 90, 90, 90}));
    EXPECT_FALSE(app.hasTimeout(l, FXMemoList::ID_STEP_DOWN)); // at the last row the repeat stops

    // Up: from 90 (inside row 4, 52 .. 91) to its top, then one row at a time to 0.
    positions.clear();
    Press(bar, 5, 2);
    positions.push_back(l->scrollPosition());
    for (int tick = 0; tick < 5; ++tick) {
        clock.Advance(FXMemoList::kRepeatDelay);
        app.runTimers();
        positions.push_back(l->scrollPosition());
    }
    EXPECT_EQ(positions, (std::vector<FXint>{52, 39, 13, 0, 0, 0}));
    EXPECT_FALSE(app.hasTimeout(l, FXMemoList::ID_STEP_UP));

    // Releasing the arrow stops the repeat at once.
    Press(bar, 5, bar->getHeight() - 2);
    EXPECT_TRUE(app.hasTimeout(l, FXMemoList::ID_STEP_DOWN));
    Release(bar, 5, bar->getHeight() - 2);
    EXPECT_FALSE(app.hasTimeout(l, FXMemoList::ID_STEP_DOWN));
}

TEST_F(MemoListTest, ShowLastOptionKeepsTheNewestRowInView)
{
    auto* l =
        new FXMemoList(dlg, 0, nullptr, 0, MEMOLIST_WRAP | LAYOUT_EXPLICIT, 0, 0, 200, 40, true, MEMOLIST_SHOW_LAST);
    l->setFont(font);
    for (int i = 0; i < 6; ++i) l->appendItem(new FXListMemoItem("", "", 0, "row"));
    Show();
    EXPECT_EQ(l->scrollPosition(), 6 * kLine - 40);
}

namespace {

// The fixed metrics (6 pixels a byte, 12 high), counting what is measured.
class CountingFontService : public FXFontService {
public:
    void* openFont(const std::string&, FXint, FXint) override { return this; }
    void closeFont(void*) override {}
    FXint textWidth(void*, const char*, FXint length) override
    {
        measured += length;
        return 6 * length;
    }
    FXint fontHeight(void*) override { return 12; }
    FXint fontAscent(void*) override { return 10; }
    long measured = 0; // bytes
};

} // namespace

// A row wraps its text once: laying the list out again, painting it or asking its
// height measures nothing more of the row, until its text, the list's width or the
// font's metrics change.
TEST_F(MemoListTest, ARowKeepsItsWrapUntilWidthTextOrFontChange)
{
    CountingFontService fonts;
    fxSetFontService(&fonts);
    const std::unique_ptr<CountingFontService, void (*)(CountingFontService*)> uninstall(
        &fonts, [](CountingFontService*) { fxSetFontService(nullptr); });
    FXMemoList* l = Make(258, 150, true);
    auto* row = new FXListMemoItem("", "", 0, std::string(4000, 'x')); // 100 lines of 40
    l->appendItem(row);
    Show();
    ASSERT_EQ(l->rowHeight(1), 100 * kLine);

    struct Step {
        const char* what;
        std::function<void()> change;
        FXint lines;
        bool wrapsAgain;
    };
    const Step steps[] = {
        {"a layout and a paint", [&] { l->recalc(); }, 100, false},
        {"new text", [&] { row->setText(std::string(4000, 'y') + "\nz"); }, 101, true},
        {"a narrower list", [&] { l->resize(138, 150); }, 4000 / 20 + 1, true},
        {"nothing", [] {}, 4000 / 20 + 1, false},
    };
    for (const Step& s : steps) {
        s.change();
        l->recalc();
        fonts.measured = 0;
        app.flush();
        l->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
        EXPECT_EQ(l->rowHeight(1), s.lines * kLine) << s.what;
        // Asking the height again: a few bytes for the font's average width at most.
        if (s.wrapsAgain) EXPECT_GE(fonts.measured, 4000) << s.what;
        else EXPECT_LT(fonts.measured, 100) << s.what;
    }
}

// A row far taller than the list draws only the lines near the part painted, each
// where drawing the whole row would put it.
TEST_F(MemoListTest, ALongRowDrawsOnlyTheLinesNearTheView)
{
    FXMemoList* l = Make(258, 150, true);
    std::string text;
    // Appended in place: gcc 12 with -O2 takes a temporary string plus "|" for a write
    // past the temporary (its -Warray-bounds), which fails the build.
    for (int i = 0; i < 400; ++i) {
        text.append(39, static_cast<char>('a' + i % 26));
        text += '|';
    }
    l->appendItem(new SorvikListMemoItem(text, 0xFF0000AA));
    Show();
    auto drawn = [&] {
        rec::Clear();
        l->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
        return rec::Only({"text("});
    };
    // The line i of the row at y = 2 + 13 i, moved by the scroll position.
    auto line = [&](int i, FXint scroll) {
        return "text(1," + std::to_string(2 + kLine * i - scroll) + "," + std::string(39, 'a' + i % 26) + "|)";
    };
    for (const FXint scroll : {0, 2600, 400 * kLine - 150}) {
        l->setPosition(0, -scroll);
        const std::vector<std::string> calls = drawn();
        // The view (150) with a margin of 64 above and below, lines cut at both ends.
        EXPECT_LE(calls.size(), static_cast<size_t>((150 + 2 * 64) / kLine + 2)) << scroll;
        const int firstInView = scroll / kLine;
        const int lastInView = (scroll + 150 - 1) / kLine;
        for (int i = firstInView; i <= lastInView && i < 400; ++i)
            EXPECT_NE(std::find(calls.begin(), calls.end(), line(i, scroll)), calls.end()) << scroll << " line " << i;
    }
}
