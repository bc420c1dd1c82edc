// The message box: buttons by style and layout, answers, the count row, time-outs and
// the open-box list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXTextField.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

// Record is a free function that gets no pointer to the running test, so what it hears and what it
// must return live here and reach it through g_answers. Tests that show several boxes in a loop
// clear seen first, so each row is judged on its own answers.
struct Answers {
    std::vector<int> seen;
    // With 1 the answered box hides; CallbackReturningTwoKeepsTheBoxOpen sets 2 before its click,
    // and the box then stays up.
    int result = 1; // what the callback returns
};
// Points at the running fixture's answers and is null outside its life. Record follows it
// unchecked, so Record may be called only while a MessageBox fixture is alive.
Answers* g_answers = nullptr;

int Record(FXObject*, int answer, FXTarvoMessageBox*)
{
    g_answers->seen.push_back(answer);
    return g_answers->result;
}

// A target that records the answer messages it gets.
class AnswerTarget : public FXObject {
public:
    // Takes answer messages by returning 1 and leaves everything else with 0. The answer travels
    // as the pointer's own value, so ptr is cast to a number and must not be followed.
    long handle(FXObject*, FXSelector sel, void* ptr) override
    {
        if (FXSELTYPE(sel) != SEL_MSGBOX_ANSWER) return 0;
        messages.push_back({FXSELTYPE(sel), FXSELID(sel), static_cast<int>(reinterpret_cast<std::intptr_t>(ptr))});
        return 1;
    }
    struct Message {
        FXuint type, id;
        int answer;
        // Lets EXPECT_EQ compare whole message lists, so an extra message fails a test just as a
        // wrong one does.
        bool operator==(const Message&) const = default;
    };
    std::vector<Message> messages;
};

// Stands in for the item box: "+" stops at the gold it holds.
class FXItemBox : public FXObject, public IGoldHolder {
public:
    const FXMetaClass* getMetaClass() const override { return &kMeta; }
    // The cap for the plus button when this object is the box's target: with 10 held, a count of 9
    // steps to 10 and then stays there.
    std::int64_t HeldGoldAmount() const override { return gold; }
    std::int64_t gold = 10;
    static const FXMetaClass kMeta;
};
const FXMetaClass FXItemBox::kMeta = {"fxitembox", nullptr, &FXObject::metaClass, nullptr, 0, 10};

class MessageBox : public ::testing::Test {
protected:
    // answers is already built when its address is taken here, and the destructor's body clears
    // the pointer before the members are destroyed, so g_answers doesn't dangle between tests.
    MessageBox() { g_answers = &answers; }
    ~MessageBox() override { g_answers = nullptr; }

    // Shows a box at a fixed place, 100, 100, so it is not centred. layoutWord carries the layout
    // number together with flags, as in 1 | MBOX_TIMEOUT; timeout is in milliseconds. The caller
    // doesn't own the box: once hidden, it is deleted by the next ShowMessageBox, and a kept
    // pointer is then stale.
    FXTarvoMessageBox* Show(FXuint style, FXuint layoutWord, int runFlags = 0, FXuint timeout = 0,
                            FXObject* target = nullptr, FXMessageBoxCallback cb = Record)
    {
        return ShowMessageBox(target, "title", "text", cb, style, 100, 100, 1, runFlags, layoutWord, nullptr, timeout);
    }
    // A click on the button of the answer (its id is the answer's plus 52).
    void Press(FXTarvoMessageBox* box, int answer)
    {
        // Answer 4 presses id 56. The expectation also proves that the click was taken, so a
        // missing button fails here and not later as a missing answer.
        EXPECT_TRUE(fx.input.Click(box, static_cast<FXuint>(answer + 52))) << answer;
    }

    WidgetFixture fx;
    Answers answers;
};

TEST_F(MessageBox, ButtonsFollowStyleAndLayout)
{
    struct Case {
        FXuint style;
        int layout;
        std::vector<int> answers;
        std::vector<std::string> pictures;
    };
    // Style and layout decide together: MBOX_YES_NO gives two buttons in layout 0 but none in
    // layout 1, while layout 3 gives two even for MBOX_NONE. The lists are in button order, which
    // need not be answer order: MBOX_THREE puts answer 4 first.
    const Case cases[] = {
        {MBOX_YES_NO, 0, {1, 2}, {"zmmsg_yes", "zmmsg_no"}},
        {0x50000000, 0, {1, 2}, {"zmmsg_yes", "zmmsg_no"}}, // any other style: yes and no
        {MBOX_OK, 0, {1}, {"zmmsg_yes"}},
        {MBOX_NO, 0, {2}, {"zmmsg_no"}},
        {MBOX_NONE, 0, {}, {}},
        {MBOX_THREE, 0, {4, 1, 2}, {"zmmsg_no", "zmmsg_yes", "zmmsg_no"}},
        {0x10000005, 0, {1}, {"zmmsg_yes"}}, // only the high four bits count
        {MBOX_OK, 1, {1}, {"zmmsg_newok"}},
        {MBOX_NEW_YES_NO, 1, {1, 2}, {"zmmsg_newyes", "zmmsg_newno"}},
        {MBOX_YES_NO, 1, {}, {}},
        {MBOX_NEW_YES_NO, 2, {1, 2}, {"zmmsg_newyes", "zmmsg_newno"}},
        {MBOX_NONE, 3, {1, 2}, {"zmmsg_newyes", "zmmsg_newno"}},
        {MBOX_OK, 4, {1}, {"zmmsg_deal"}},
        {MBOX_NONE, 4, {}, {}},
        {MBOX_OK, 5, {1, 2}, {"zmmsg_yes", "zmmsg_no"}},
        {MBOX_NONE, 5, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style << " layout " << c.layout);
        FXTarvoMessageBox* box = Show(c.style, static_cast<FXuint>(c.layout));
        std::vector<int> got;
        std::vector<std::string> pictures;
        // The plus and minus buttons of layout 3 (answers 7 and 8) are not in this list, which is
        // why its row expects only 1 and 2.
        for (FXButtonEx* b : box->GetButtons()) {
            got.push_back(static_cast<int>(b->getSelector()) - 52);
            // A button without an icon adds an empty name, so the two lists keep the same length
            // and line up.
            pictures.push_back(b->getIcon() ? b->getIcon()->getName() : "");
        }
        EXPECT_EQ(got, c.answers);
        EXPECT_EQ(pictures, c.pictures);
        EXPECT_EQ(box->GetCountField() != nullptr, c.layout == 3);
        EXPECT_EQ(box->GetTextLabel()->getTextColor(), c.layout == 0 ? 0xFF021140u : 0xFF001302u);
        // Hiding lets the next ShowMessageBox delete this box; otherwise the boxes of all rows
        // would pile up in the open list.
        box->hide();
    }
    EXPECT_EQ(Show(MBOX_THREE, 0)->GetStyle(), MBOX_THREE);
    // The style is kept without its low bits, so 0x80000002 reads back as plain MBOX_NONE.
    EXPECT_EQ(Show(0x80000002, 0)->GetStyle(), MBOX_NONE);
}

TEST_F(MessageBox, ButtonsEnterAndEscapeAnswer)
{
    struct Case {
        const char* how;
        FXuint key; // 0: press the button of the answer
        int answer;
    };
    // MBOX_THREE has all three answers, so one style serves each row. Enter stands for answer 1
    // even though the button of answer 4 comes first, and Escape stands for 2.
    const Case cases[] = {
        {"third button", 0, 4},    {"first button", 0, 1},     {"second button", 0, 2},
        {"Enter", KEY::Return, 1}, {"Escape", KEY::Escape, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        answers.seen.clear();
        FXTarvoMessageBox* box = Show(MBOX_THREE, 0);
        fx.Frame();
        if (c.key) {
            fx.input.Key(c.key);
        } else {
            FXButtonEx* b = box->GetButtonOf(c.answer);
            ASSERT_NE(b, nullptr);
            // Clicks at a point 5 pixels inside the button's corner, in root coordinates, so the
            // button must really lie there; Press names the button by id instead.
            fx.input.ClickAt(b->getRootX() + 5, b->getRootY() + 5);
        }
        EXPECT_EQ(answers.seen, std::vector<int>{c.answer});
        EXPECT_FALSE(box->shown());
    }
}

TEST_F(MessageBox, AnswerGoesToTheTargetWithoutACallback)
{
    AnswerTarget target;
    // Built directly and not through ShowMessageBox, so the test itself must create, show and
    // delete it. There is no callback, and 77 is the id the target expects to see again in the
    // answer message.
    auto* box = new FXTarvoMessageBox(&fx.app, "t", "x", &target, 77, MBOX_YES_NO, 0, 0, 1, 0, 0, nullptr);
    box->create();
    box->show();
    Press(box, 2);
    EXPECT_EQ(target.messages, (std::vector<AnswerTarget::Message>{{SEL_MSGBOX_ANSWER, 77, 2}}));
    EXPECT_FALSE(box->shown());
    // A hidden box takes no later click.
    EXPECT_FALSE(fx.input.Click(box, 53));
    EXPECT_EQ(target.messages.size(), 1u);
    delete box;
}

TEST_F(MessageBox, CallbackReturningTwoKeepsTheBoxOpen)
{
    // Must be set before the click, since Record returns it during the press.
    answers.result = 2;
    FXTarvoMessageBox* box = Show(MBOX_THREE, 0);
    Press(box, 4);
    EXPECT_TRUE(box->shown());
    EXPECT_EQ(answers.seen, std::vector<int>{4});
}

TEST_F(MessageBox, PlusAndMinusStepTheCount)
{
    FXItemBox itemBox;
    struct Case {
        const char* start;
        int answer;
        bool aimedAtItemBox;
        const char* result;
    };
    // Empty text and letters count as 0, so plus gives 1. Without an item box plus stops at 99,
    // and a negative start lands there as well; minus stops at 0. With the item box the cap is its
    // 10 gold, but a count already above it is left alone: 150 stays 150.
    const Case cases[] = {
        {"7", 7, false, "8"}, {"98", 7, false, "99"}, {"99", 7, false, "99"},  {"-5", 7, false, "99"},
        {"", 7, false, "1"},  {"abc", 7, false, "1"}, {"0", 8, false, "0"},    {"5", 8, false, "4"},
        {"9", 7, true, "10"}, {"10", 7, true, "10"},  {"150", 7, true, "150"}, {"1", 8, true, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " answer " << c.answer << (c.aimedAtItemBox ? " item box" : ""));
        answers.seen.clear();
        FXTarvoMessageBox* box = Show(MBOX_NONE, 3, 0, 0, c.aimedAtItemBox ? &itemBox : nullptr);
        box->SetInputText(c.start);
        Press(box, c.answer);
        EXPECT_EQ(box->GetCountField()->getText(), c.result);
        EXPECT_TRUE(box->shown());
        // Stepping is handled inside the box: answers 7 and 8 neither reach the callback nor close
        // it.
        EXPECT_TRUE(answers.seen.empty());
        box->hide();
    }
}

TEST_F(MessageBox, CountFieldTakesOnlyDigitsAndEditingKeys)
{
    FXTarvoMessageBox* box = Show(MBOX_NONE, 3);
    FXTextField* field = box->GetCountField();
    // Keys and text go to the focused widget, so without focus the rows below would prove nothing.
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(box->GetCountCaption() != nullptr, true);
    struct Case {
        const char* what;
        FXuint key;
        const char* typed;
        const char* result;
    };
    // The rows build on each other, because the field is not emptied between them: 42 gains a
    // space, BackSpace removes it, then Home and 7 make 742. Moving a row changes the results
    // after it. A refused entry leaves the text as it was, and "1a" is refused whole, digit
    // included.
    const Case cases[] = {
        {"digits", 0, "42", "42"},
        {"a letter", 0, "x", "42"},
        {"digits with a letter", 0, "1a", "42"},
        {"a space", 0, " ", "42 "},
        {"BackSpace", KEY::BackSpace, "", "42"},
        {"Home then a digit", KEY::Home, "7", "742"},
        {"Tab", KEY::Tab, "", "742"},
        {"F1", KEY::F1, "", "742"},
        {"End then keypad digit", KEY::End, "", "742"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The key goes before the text, so that Home has moved the cursor by the time 7 is typed.
        if (c.key) fx.input.Key(c.key);
        if (*c.typed) fx.input.Text(c.typed);
        EXPECT_EQ(field->getText(), c.result);
    }
    // The filter's answer for single key symbols: 0 passes the key to the field.
    const std::pair<FXuint, long> symbols[] = {
        {'5', 0},         {KEY::KP_0 + 3, 0}, {KEY::Delete, 0}, {KEY::Left, 0},    {KEY::Up, 0},
        {KEY::Escape, 0}, {'a', 1},           {KEY::Return, 1}, {KEY::Page_Up, 1}, {KEY::KP_Add, 1},
    };
    for (const auto& [sym, swallowed] : symbols) {
        FXEvent ev;
        ev.code = sym;
        // Calls the box's filter directly, with the field as sender, to see its return value; the
        // field's text alone can't tell a swallowed key from one that changes nothing.
        EXPECT_EQ(box->handle(field, FXSEL(SEL_KEYPRESS, FXTarvoMessageBox::ID_COUNT), &ev), swallowed) << sym;
    }
    // Releases are swallowed whatever the key. The event is null here, so the filter must answer
    // without reading it.
    EXPECT_EQ(box->handle(field, FXSEL(SEL_KEYRELEASE, FXTarvoMessageBox::ID_COUNT), nullptr), 1);
}

TEST_F(MessageBox, ModalBoxEndsItsRunWhenAnswered)
{
    // Run flag 1 starts a modal run for the box; the answer must both hide the box and end that
    // run.
    FXTarvoMessageBox* box = Show(MBOX_YES_NO, 0, 1);
    EXPECT_TRUE(fx.app.isModal(box));
    fx.input.Key(KEY::Escape);
    EXPECT_FALSE(fx.app.isModal(box));
    EXPECT_FALSE(box->shown());
    EXPECT_EQ(answers.seen, std::vector<int>{2});
}

TEST_F(MessageBox, TimeOutAnswersZeroAndEndsTheModalRun)
{
    struct Case {
        FXuint ms;
        int runFlags;
        DWORD firesAfter;
    };
    // A time-out of 0 ms still waits for the clock to move, so it fires after 1 ms and not while
    // the box is being shown.
    const Case cases[] = {{0, 1, 1}, {0, 0, 1}, {250, 1, 250}, {250, 0, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ms << " ms, run flags " << c.runFlags);
        answers.seen.clear();
        FXTarvoMessageBox* box = Show(MBOX_YES_NO, 1 | MBOX_TIMEOUT, c.runFlags, c.ms);
        // Stops one millisecond short of the deadline: for 250 ms the clock moves 249, the box
        // must still be up, and the next single step closes it.
        fx.Frame(c.firesAfter - 1);
        EXPECT_TRUE(box->shown());
        EXPECT_TRUE(answers.seen.empty());
        fx.Frame(1);
        EXPECT_FALSE(box->shown());
        // 0 is the time-out's own answer; no button in these tests gives it.
        EXPECT_EQ(answers.seen, std::vector<int>{0});
        EXPECT_FALSE(fx.app.isModal(box));
        EXPECT_EQ(box->GetTimer(), nullptr);
    }
}

TEST_F(MessageBox, TimeOutWithoutCallbackSendsNothing)
{
    AnswerTarget target;
    // With the same target and no callback a button press would send an answer message; a time-out
    // only hides the box.
    FXTarvoMessageBox* box = Show(MBOX_YES_NO, MBOX_TIMEOUT, 0, 5, &target, nullptr);
    fx.Frame(5);
    EXPECT_FALSE(box->shown());
    EXPECT_TRUE(target.messages.empty());
}

// An answered or hidden box keeps no time-out: the box is deleted by the next
// ShowMessageBox, and its old timer must neither fire nor answer a second time.
TEST_F(MessageBox, AnsweredOrHiddenBoxNeverTimesOutLater)
{
    struct Case {
        const char* how;
        bool hideOnly;
    };
    for (const Case& c : {Case{"answered", false}, Case{"hidden", true}}) {
        SCOPED_TRACE(c.how);
        answers.seen.clear();
        FXTarvoMessageBox* first = Show(MBOX_YES_NO, MBOX_TIMEOUT, 0, 100);
        if (c.hideOnly) first->hide();
        else Press(first, 1);
        EXPECT_EQ(first->GetTimer(), nullptr);
        // The box's own pointer and the application's timer list are checked separately, since
        // clearing just the pointer would leave a timer that still fires.
        EXPECT_FALSE(fx.app.hasTimeout(first, FXTarvoMessageBox::ID_TIMEOUT));
        // This call deletes the first box, so first must not be used from here on.
        FXTarvoMessageBox* second = Show(MBOX_YES_NO, 0);
        EXPECT_EQ(OpenMessageBoxes(), std::vector<FXTarvoMessageBox*>{second});
        // Runs well past the 100 ms deadline. The second box has no time-out, so any further
        // answer could only come from the first.
        fx.Frame(500);
        EXPECT_EQ(answers.seen, c.hideOnly ? std::vector<int>{} : std::vector<int>{1});
        second->hide();
    }
}

TEST_F(MessageBox, DeletedBoxLeavesNoTimerAimedAtIt)
{
    FXTarvoMessageBox* box = Show(MBOX_YES_NO, MBOX_TIMEOUT, 1, 100);
    // A second timer aimed at the box by someone else.
    fx.app.addTimeout(50, box, FXTarvoMessageBox::ID_TIMEOUT);
    // The box is modal, has its own 100 ms timer and is the aim of a foreign 50 ms one. Deleting
    // it must undo all three, because a timer left behind would call into freed memory during the
    // 500 ms below.
    DeleteAllMessageBoxes();
    EXPECT_TRUE(OpenMessageBoxes().empty());
    fx.Frame(500);
    EXPECT_TRUE(answers.seen.empty());
    EXPECT_EQ(fx.app.getModalWindow(), nullptr);
}

TEST_F(MessageBox, OpenBoxListKeepsShownBoxesNewestFirst)
{
    FXTarvoMessageBox* a = Show(MBOX_OK, 0);
    FXTarvoMessageBox* b = Show(MBOX_OK, 0);
    FXTarvoMessageBox* c = Show(MBOX_OK, 0, 1);
    EXPECT_EQ(OpenMessageBoxes(), (std::vector<FXTarvoMessageBox*>{c, b, a}));
    b->hide();
    c->hide();
    // A hidden box still in a modal run leaves it before it goes.
    fx.app.runModalFor(c);
    // Showing a new box clears out the two hidden ones, while the one still shown keeps its place
    // behind the newcomer.
    FXTarvoMessageBox* d = Show(MBOX_OK, 0);
    EXPECT_EQ(OpenMessageBoxes(), (std::vector<FXTarvoMessageBox*>{d, a}));
    EXPECT_EQ(fx.app.getModalWindow(), nullptr);
    EXPECT_EQ(d->getWindowStyleEx(), 1u);
}

TEST_F(MessageBox, SetTextLaysTheBoxOutAgain)
{
    FXTarvoMessageBox* box = Show(MBOX_OK, 1);
    const FXint before = box->getHeight();
    // Four lines need more room than the single word Show puts in, so the box must grow.
    box->SetText("one\ntwo\nthree\nfour");
    EXPECT_EQ(box->GetText(), "one\ntwo\nthree\nfour");
    EXPECT_GT(box->getHeight(), before);
    // No count field: nothing happens.
    box->SetInputText("5");
    EXPECT_EQ(box->GetCountField(), nullptr);
}

// A classic box is as tall as its picture panel (90 pixels here): a short question
// stands in the middle above the buttons, which sit at the panel's foot.
TEST_F(MessageBox, AClassicBoxFillsItsPanel)
{
    FXTarvoMessageBox* box = Show(MBOX_YES_NO, 0);
    // The sums below rest on this height, so a different one stops the test at once.
    ASSERT_EQ(box->getHeight(), 90);
    const FXButtonEx* yes = box->GetButtonOf(1);
    ASSERT_NE(yes, nullptr);
    // A 12 pixel margin puts the lower edge of the buttons at 78.
    EXPECT_EQ(yes->getY() + yes->getHeight(), 90 - 12) << "the buttons stand at the foot";
    EXPECT_EQ(box->GetButtonOf(2)->getY(), yes->getY());
    const FXWindow* text = box->GetTextLabel();
    // above is the gap from the box's top to the text, below the gap from the text to the buttons.
    // They may differ by up to 8 pixels: 20 and 26 pass, 20 and 30 don't.
    const int above = text->getY(), below = yes->getY() - (text->getY() + text->getHeight());
    EXPECT_LE(std::abs(above - below), 8) << "text at " << above << ", " << below << " above the buttons";
}

// Boxes are built at (0, 0), which names no place: they stand in the middle of the
// 800 x 600 game window, clear of the top bar and its notice strip, however tall their
// text makes them; a box given a place keeps it.
TEST_F(MessageBox, ABoxWithoutAPlaceStandsInTheMiddleOfTheGameWindow)
{
    struct Case {
        FXint x, y;
        FXuint layout;
        std::string text;
    };
    const Case cases[] = {
        {0, 0, 0, "You are not in a party."},
        {0, 0, 1, std::string(400, 'w')},
        {0, 0, 3, "How many?"},
        {100, 120, 0, "placed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        // Calls ShowMessageBox itself, since Show always passes a place.
        FXTarvoMessageBox* box =
            ShowMessageBox(nullptr, "title", c.text, Record, MBOX_OK, c.x, c.y, 1, 0, c.layout, nullptr, 0);
        if (c.x || c.y) {
            EXPECT_EQ(box->getX(), c.x);
            EXPECT_EQ(box->getY(), c.y);
        } else {
            // Whole-number division drops the half pixel: a box 301 wide stands at x 249.
            EXPECT_EQ(box->getX(), (800 - box->getWidth()) / 2);
            EXPECT_EQ(box->getY(), (600 - box->getHeight()) / 2);
            EXPECT_GT(box->getY(), 40) << "below the top bar";
        }
        box->hide();
    }
    // A box shown again after its text grew is centred for its new size.
    FXTarvoMessageBox* box = ShowMessageBox(nullptr, "title", "short", Record, MBOX_OK, 0, 0, 1, 0, 1, nullptr, 0);
    box->hide();
    // The text grows while the box is hidden, so a position kept from the first showing would be
    // off centre. The hidden box is still valid because no other ShowMessageBox comes in between.
    box->SetText(std::string(600, 'w'));
    box->show();
    EXPECT_EQ(box->getY(), (600 - box->getHeight()) / 2);
}

TEST_F(MessageBox, PaintsItsSkinColours)
{
    struct Case {
        int layout;
        std::vector<std::string> expected; // in order among the recorded colour calls
    };
    const Case cases[] = {
        {0,
         {"fore(FF8FBE90)", "fore(FF78A07B)", "fore(FF000017)", "fore(FFBDBCBD)", "fore(FF606060)", "fore(FF212122)"}},
        {3, {"fore(FF87B091)", "fore(FF9CD3A2)", "fore(FFBDBCC0)", "fore(FF666763)", "fore(FF222222)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        FXTarvoMessageBox* box = Show(MBOX_YES_NO, static_cast<FXuint>(c.layout));
        // Drops what was recorded while the box was being shown, so only the paint message sent
        // next is judged.
        rec::Clear();
        box->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
        const auto calls = rec::Only({"fore("});
        // Looks for the expected colours in order but lets others stand between them: for calls A,
        // X, B and expected A, B it stops at 0 and then at 2. The position is not reset, so a
        // colour that comes too early is not found, and after one miss the rest of the row fails
        // too. It doesn't step past a match either, so the same colour listed twice running would
        // match a single call.
        std::size_t at = 0;
        for (const std::string& e : c.expected) {
            while (at < calls.size() && calls[at] != e) ++at;
            EXPECT_LT(at, calls.size()) << e;
        }
        box->hide();
    }
}

} // namespace
