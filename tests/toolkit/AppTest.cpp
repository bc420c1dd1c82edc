// Timers on the injectable clock, and modal windows that take the input while the
// game loop keeps running.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "platform/Clock.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXTopWindow.h"

namespace {

// A message target that notes what reaches it. The tests read the ids in arrival order from fired
// and commands, and count update passes through updates.
class TimerSink : public FXObject {
    TFX_DECLARE(TimerSink)
public:
    long onTimeout(FXObject*, FXSelector sel, void*)
    {
        fired.push_back(FXSELID(sel));
        // While rearmApp is set, each time-out handled adds another that is due at once, with id
        // 99 so that it can be told from the first.
        if (rearmApp) rearmApp->addTimeout(0, this, 99);
        return 1;
    }
    long onCommand(FXObject*, FXSelector sel, void*)
    {
        commands.push_back(FXSELID(sel));
        return 1;
    }
    long onUpdate(FXObject*, FXSelector, void*)
    {
        ++updates;
        return 1;
    }
    std::vector<FXuint> fired;
    int updates = 0;
    std::vector<FXuint> commands;
    FXApp* rearmApp = nullptr;
};

// The id range has to cover the ids the tests use, 99 for the added time-out included; an id
// outside it would not reach these handlers.
const FXMapEntry TimerSinkMap[] = {
    TFX_MAPFUNCS(SEL_TIMEOUT, 0, 200, TimerSink::onTimeout),
    TFX_MAPFUNCS(SEL_COMMAND, 0, 200, TimerSink::onCommand),
    TFX_MAPFUNCS(SEL_UPDATE, 0, 200, TimerSink::onUpdate),
};

} // namespace

TFX_IMPLEMENT(TimerSink, FXObject, TimerSinkMap, TFX_COUNT(TimerSinkMap))

namespace {

// A row that counts its layouts; with stayDirty its layout leaves it needing another.
class CountingRow : public FXHorizontalFrame {
public:
    using FXHorizontalFrame::FXHorizontalFrame;
    // The mark is set after the base layout, so the row is dirty on return whatever the base class
    // did with its flags.
    void layout() override
    {
        ++layouts;
        FXHorizontalFrame::layout();
        if (stayDirty) markDirty();
    }
    int layouts = 0;
    bool stayDirty = false;
};

} // namespace

class AppFixture : public ::testing::Test {
protected:
    // The clock is a member standing at 1000, so a delay of 100 is due at 1100. Time moves only
    // when a test sets or advances it.
    void SetUp() override
    {
        platform::SetClock(&clock);
        rec::InstallRecordingTable();
    }
    // Takes the fake clock out before the fixture's members are destroyed, as the platform would
    // otherwise keep a pointer to a dead object.
    void TearDown() override { platform::SetClock(nullptr); }
    platform::FakeClock clock{1000};
    FXApp app{"", "Default"};
    TimerSink sink;
};

// The time until the first time-out is how long a program at rest may wait: none set
// gives the caller's own bound, a due one 0.
TEST_F(AppFixture, TimeoutFiresOnceAtItsTime)
{
    EXPECT_EQ(app.msUntilTimer(500), 500u);
    // Due at 1100 and 1300.
    app.addTimeout(100, &sink, 7);
    app.addTimeout(300, &sink, 8);
    EXPECT_EQ(app.msUntilTimer(500), 100u);
    // The caller's bound wins when it is shorter than the 100 ms still to go.
    EXPECT_EQ(app.msUntilTimer(40), 40u);
    // One millisecond early must fire nothing; at 1100 exactly the time-out counts as due.
    clock.Set(1099);
    EXPECT_EQ(app.msUntilTimer(500), 1u);
    app.flush();
    EXPECT_TRUE(sink.fired.empty());
    clock.Set(1100);
    EXPECT_EQ(app.msUntilTimer(500), 0u);
    app.flush();
    EXPECT_EQ(sink.fired, (std::vector<FXuint>{7}));
    // Time-out 7 is gone once fired, so the wait is now for the other one: 1300 - 1100 = 200.
    EXPECT_EQ(app.msUntilTimer(500), 200u);
    // Far past the due time the second still fires once, and no time-out is left to shorten the
    // wait.
    clock.Set(5000);
    app.flush();
    EXPECT_EQ(sink.fired.size(), 2u);
    EXPECT_EQ(app.msUntilTimer(500), 500u);
}

TEST_F(AppFixture, DueTimeoutsFireInTimeOrderAndRemovedOnesNever)
{
    // Added in the order 30, 10, 20 so that firing in order of adding would give 3 before 2.
    app.addTimeout(30, &sink, 3);
    FXTimer* gone = app.addTimeout(10, &sink, 1);
    app.addTimeout(20, &sink, 2);
    app.removeTimeout(gone);
    EXPECT_FALSE(app.hasTimeout(gone));
    clock.Advance(50);
    // All due times have passed, so the count of 2 shows that the removed one was really dropped.
    // The return value is the number fired.
    EXPECT_EQ(app.runTimers(), 2);
    EXPECT_EQ(sink.fired, (std::vector<FXuint>{2, 3}));
}

TEST_F(AppFixture, RemovingAFiredHandleLeavesNewerTimersAlone)
{
    // The handle outlives its time-out: after the first pass it names something already fired, and
    // removing it must not cancel the time-out added since.
    FXTimer* first = app.addTimeout(0, &sink, 1);
    app.runTimers();
    FXTimer* second = app.addTimeout(10, &sink, 2);
    app.removeTimeout(first); // already fired: ignored
    EXPECT_TRUE(app.hasTimeout(second));
    clock.Advance(10);
    app.runTimers();
    EXPECT_EQ(sink.fired, (std::vector<FXuint>{1, 2}));
}

TEST_F(AppFixture, ATimeoutAddedWhileFiringWaitsForTheNextPass)
{
    // Makes the handler add a zero-delay time-out while the pass is still running. If that pass
    // took it too, each firing would bring another and the pass would not end.
    sink.rearmApp = &app;
    app.addTimeout(0, &sink, 5);
    EXPECT_EQ(app.runTimers(), 1);
    // Stops the chain first, so that handling id 99 does not add yet another time-out.
    sink.rearmApp = nullptr;
    EXPECT_EQ(app.runTimers(), 1);
    EXPECT_EQ(sink.fired, (std::vector<FXuint>{5, 99}));
}

TEST_F(AppFixture, TimersSurviveTheClockWrapping)
{
    // 0xFFFFFFF0 + 32 overflows 32 bits and gives 0x10. A plain "now >= due" test would take
    // 0xFFFFFFFF as past 0x10 and fire too early, so the difference between the two has to be
    // compared.
    clock.Set(0xFFFFFFF0u);
    app.addTimeout(32, &sink, 4); // due at 0x10 after the wrap
    clock.Set(0xFFFFFFFFu);
    // 0x10 - 0xFFFFFFFF is 0x11 in 32-bit arithmetic, the 17 ms that remain.
    EXPECT_EQ(app.msUntilTimer(500), 0x11u);
    app.runTimers();
    EXPECT_TRUE(sink.fired.empty());
    clock.Set(0x10);
    app.runTimers();
    EXPECT_EQ(sink.fired, (std::vector<FXuint>{4}));
}

TEST_F(AppFixture, ADeletedTargetsTimersGoWithIt)
{
    auto* dlg = new FXDialogBox(&app, "d");
    // With no delay the time-out is already due, so a count of 0 can only mean that it went with
    // the dialog. Left in place, it would be sent to a deleted object.
    app.addTimeout(0, dlg, 1);
    delete dlg;
    EXPECT_EQ(app.runTimers(), 0);
}

namespace {
// A left-button event in root coordinates. The state holds the buttons after the change, so a
// press carries the left mask and a release carries none.
platform::input::InputEvent Button(bool press, int x, int y)
{
    platform::input::InputEvent e;
    e.type = press ? platform::input::EventType::ButtonPress : platform::input::EventType::ButtonRelease;
    e.button = 1;
    e.clickCount = 1;
    e.x = x;
    e.y = y;
    e.state = press ? LEFTBUTTONMASK : 0;
    return e;
}
} // namespace

TEST_F(AppFixture, RunModalForReturnsAtOnceAndTheModalWindowTakesTheInput)
{
    // The dialogs lie side by side, so root point (220,20) is 10 pixels inside button B and
    // (20,20) is 10 pixels inside button A.
    auto* a = new FXDialogBox(&app, "a", DECOR_NONE, 0, 0, 100, 100);
    auto* b = new FXDialogBox(&app, "b", DECOR_NONE, 200, 0, 100, 100);
    new FXButton(a, "A", nullptr, &sink, 1, BUTTON_NORMAL | LAYOUT_EXPLICIT, 10, 10, 50, 20);
    new FXButton(b, "B", nullptr, &sink, 2, BUTTON_NORMAL | LAYOUT_EXPLICIT, 10, 10, 50, 20);
    app.create();
    a->show();
    b->show();
    app.flush();

    app.runModalFor(a); // returns: the game loop goes on
    EXPECT_TRUE(app.isModal(a));
    EXPECT_EQ(app.getModalWindow(), a);

    app.EventProc(Button(true, 220, 20));
    app.EventProc(Button(false, 220, 20));
    EXPECT_TRUE(sink.commands.empty()); // the other dialog gets nothing

    app.EventProc(Button(true, 20, 20));
    app.EventProc(Button(false, 20, 20));
    EXPECT_EQ(sink.commands, (std::vector<FXuint>{1}));

    // Frames keep running while the modal state lasts.
    app.addTimeout(15, &sink, 9);
    // Reaches the due time exactly, so the flush fires it although the dialog is still modal.
    clock.Advance(15);
    app.flush();
    EXPECT_EQ(sink.fired, (std::vector<FXuint>{9}));

    // The code given when the modal state ends can still be read afterwards.
    app.stopModal(a, 5);
    EXPECT_FALSE(app.isModal(a));
    EXPECT_EQ(app.getModalCode(a), 5);
    // The same click now reaches B. One 2 in the list also shows that the earlier click was
    // dropped and not kept for later; otherwise there would be two.
    app.EventProc(Button(true, 220, 20));
    app.EventProc(Button(false, 220, 20));
    EXPECT_EQ(sink.commands, (std::vector<FXuint>{1, 2}));
}

TEST_F(AppFixture, BusyAndWindowCursors)
{
    auto* d = new FXDialogBox(&app, "d", DECOR_NONE, 0, 0, 100, 100);
    FXCursor hand(&app, DEF_HAND_CURSOR);
    d->setDefaultCursor(&hand);
    app.create();
    d->show();
    platform::input::InputEvent m;
    m.type = platform::input::EventType::Motion;
    m.x = 50;
    m.y = 50;
    app.EventProc(m);
    EXPECT_EQ(app.getCurrentCursor(), &hand);
    // The wait cursor takes precedence over the window's own while the pointer is still inside the
    // dialog.
    app.beginWaitCursor();
    EXPECT_EQ(app.getCurrentCursor(), app.getDefaultCursor(DEF_WAIT_CURSOR));
    app.endWaitCursor();
    // x 500 lies outside the 100-pixel dialog, so no window cursor applies and the default arrow
    // is used.
    m.x = 500;
    app.EventProc(m);
    EXPECT_EQ(app.getCurrentCursor(), app.getDefaultCursor(DEF_ARROW_CURSOR));
}

// A frame with nothing new walks no windows; whatever can change what an update
// handler sees makes the next frame's pass due, once.
TEST_F(AppFixture, UpdatePassRunsOnlyWhenSomethingChanged)
{
    auto* d = new FXDialogBox(&app, "d", DECOR_NONE, 0, 0, 200, 100);
    // This button is the one widget that has the sink as its target, so one update pass raises the
    // count by exactly one.
    new FXButton(d, "A", nullptr, &sink, 1, BUTTON_NORMAL | LAYOUT_EXPLICIT, 10, 10, 50, 20);
    auto* text = new FXText(d, nullptr, 0, LAYOUT_EXPLICIT, 10, 40, 100, 20);
    auto* other = new FXDialogBox(&app, "other", DECOR_NONE, 300, 0, 100, 100);
    app.create();
    d->show();
    app.flush();
    app.flush(); // the first frame's layout sized the windows, which asked again
    // Passes made while settling are left out; the cases below look at differences alone.
    const int settled = sink.updates;
    app.flush();
    ASSERT_EQ(sink.updates, settled);

    platform::input::InputEvent motion;
    motion.type = platform::input::EventType::Motion;
    motion.x = 20;
    motion.y = 20;
    // An action and whether the next flush must make an update pass because of it.
    struct Case {
        const char* what;
        std::function<void()> act;
        bool pass;
    };
    // The cases build on each other and must stay in this order: the time-out added by the second
    // fires in the third, and the other dialog has to be shown before it can be shown again or
    // hidden.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a time-out not yet due", [&] { app.addTimeout(50, &sink, 3); }, false},
        {"the time-out fires", [&] { clock.Advance(50); }, true},
        {"an asked pass", [&] { app.refresh(); }, true},
        {"an input event", [&] { app.EventProc(motion); }, true},
        {"a changed text", [&] { text->setText("hello"); }, true},
        {"a window shown", [&] { other->show(); }, true},
        {"the same window shown again", [&] { other->show(); }, false},
        {"a window hidden", [&] { other->hide(); }, true},
        {"a window moved at its size", [&] { d->position(5, 5, 200, 100); }, false},
        {"a window resized", [&] { d->resize(220, 100); }, true},
        {"a modal window", [&] { app.runModalFor(d); }, true},
        {"the modal window ended", [&] { app.stopModal(d); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the action, so an update sent during the action itself would be counted
        // too.
        const int before = sink.updates;
        c.act();
        app.flush();
        EXPECT_EQ(sink.updates - before, c.pass ? 1 : 0);
        app.flush(); // and not again while nothing else changes
        EXPECT_EQ(sink.updates - before, c.pass ? 1 : 0);
    }
}

// Paint lays out only after a window said it needs it; whatever changes a window's
// size or content is laid out at the very next paint, as when every frame walked
// every window.
TEST_F(AppFixture, LayoutRunsAtTheNextPaintAfterAChangeAndNotWhileNothingChanged)
{
    auto* d = new FXDialogBox(&app, "d", DECOR_NONE, 0, 0, 300, 100);
    // Fills the dialog's width, so that widening the dialog later shows up in the row's own width.
    auto* row = new CountingRow(d, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    auto* label = new FXLabel(row, "A", nullptr, LABEL_NORMAL);
    auto* hidden = new FXLabel(row, "hidden", nullptr, LABEL_NORMAL);
    hidden->hide();
    app.create();
    d->show();
    app.paint();
    app.paint();
    ASSERT_FALSE(app.layoutDue());
    // Sizes of the settled layout. Later cases compare with these first values, not with those of
    // the case before.
    const FXint narrow = label->getWidth(), rowWidth = row->getWidth();

    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<bool()> laidOut; // what the layout changed, read after one paint
    };
    // Declared before the table because its lambdas capture it by reference; one case stores the
    // new label and the check of that case reads it.
    FXLabel* added = nullptr;
    // Checks look at positions and sizes where the change should move something. The first and
    // last count layouts instead, as nothing visible changes there.
    const Case cases[] = {
        {"nothing", [] {}, [&] { return row->layouts == 0; }},
        {"a longer text", [&] { label->setText("a much longer text"); }, [&] { return label->getWidth() > narrow; }},
        {"a child added", [&] { added = new FXLabel(row, "new", nullptr, LABEL_NORMAL); },
         [&] { return added->getX() > label->getX() && added->getWidth() > 1; }},
        {"a hidden child shown", [&] { hidden->show(); }, [&] { return hidden->getX() > label->getX(); }},
        {"the dialog widened", [&] { d->resize(400, 100); }, [&] { return row->getWidth() > rowWidth; }},
        {"the row marked by its flags", [&] { row->addFlags(FLAG_DIRTY); }, [&] { return row->layouts == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset before the action, so the count covers what this case causes and nothing from the
        // settling paints before it.
        row->layouts = 0;
        c.act();
        app.paint();
        EXPECT_TRUE(c.laidOut());
        app.paint(); // the children the layout moved may ask once more
        EXPECT_FALSE(app.layoutDue());
        const int layouts = row->layouts;
        app.paint(); // and nothing again while nothing else changes
        EXPECT_EQ(row->layouts, layouts);
    }

    // A layout that leaves its window needing another runs at every paint.
    row->stayDirty = true;
    // Asks for the first layout; from then on each layout marks the row again.
    row->recalc();
    row->layouts = 0;
    // Three paints give three layouts, one each. A paint that repeated until nothing was dirty
    // would not return with this row.
    for (int i = 0; i < 3; ++i) app.paint();
    EXPECT_EQ(row->layouts, 3);
}
