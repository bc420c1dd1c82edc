// Layout of the containers and behaviours of the widgets the dialogs rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "platform/Clock.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXIconList.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXSkinDialog.h"
#include "tarvofox/FXTextField.h"
#include "tarvofox/FXToolTip.h"
#include "tarvofox/FXTopWindow.h"

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        rec::InstallRecordingTable();
        dlg = new FXDialogBox(&app, "d", DECOR_NONE, 0, 0, 400, 300);
    }
    void TearDown() override { platform::SetClock(nullptr); }
    void Frame()
    {
        app.create();
        dlg->show();
        app.flush();
    }
    platform::FakeClock clock{0};
    FXApp app{"", "Default"};
    FXDialogBox* dlg = nullptr;
};

TEST_F(WidgetFixture, FramesLayOutTheirChildren)
{
    auto* row = new FXHorizontalFrame(dlg, LAYOUT_EXPLICIT, 0, 0, 200, 30, 5, 5, 2, 2, 10, 0);
    auto* a = new FXFrame(row, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 40, 20, 0, 0, 0, 0);
    auto* fill = new FXFrame(row, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    auto* b = new FXFrame(row, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 30, 20, 0, 0, 0, 0);
    auto* col = new FXVerticalFrame(dlg, LAYOUT_EXPLICIT, 0, 100, 100, 100, 0, 0, 0, 0, 0, 5);
    auto* c = new FXFrame(col, LAYOUT_FIX_HEIGHT | LAYOUT_FIX_WIDTH | LAYOUT_FILL_X, 0, 0, 0, 10, 0, 0, 0, 0);
    auto* d = new FXFrame(col, LAYOUT_FIX_HEIGHT | LAYOUT_FIX_WIDTH | LAYOUT_RIGHT, 0, 0, 20, 10, 0, 0, 0, 0);
    Frame();
    EXPECT_EQ((std::vector<int>{a->getX(), a->getY(), a->getWidth()}), (std::vector<int>{5, 2, 40}));
    EXPECT_EQ((std::vector<int>{fill->getX(), fill->getWidth(), fill->getHeight()}), (std::vector<int>{55, 100, 26}));
    EXPECT_EQ(b->getX(), 165);
    EXPECT_EQ((std::vector<int>{c->getY(), c->getWidth()}), (std::vector<int>{0, 100}));
    EXPECT_EQ((std::vector<int>{d->getX(), d->getY()}), (std::vector<int>{80, 15}));
}

// Every container leaves a child placed explicitly at its own size, fill hints or not,
// and (but for a matrix's cells) at its own place; a child stacked with a fixed size
// and a fill hint still fills.
TEST_F(WidgetFixture, AnExplicitlyPlacedChildKeepsItsSizeInEveryContainer)
{
    constexpr FXuint kFill = LAYOUT_FILL_X | LAYOUT_FILL_Y;
    struct Case {
        const char* container;
        FXComposite* (*make)(FXComposite*);
        bool cells; // a matrix puts every child in its cell
    };
    const Case cases[] = {
        {"packer", [](FXComposite* p) -> FXComposite* { return new FXPacker(p, LAYOUT_EXPLICIT, 0, 0, 551, 376); },
         false},
        {"horizontal frame",
         [](FXComposite* p) -> FXComposite* {
             return new FXHorizontalFrame(p, LAYOUT_EXPLICIT, 0, 0, 551, 376, 4, 4, 4, 4);
         },
         false},
        {"vertical frame",
         [](FXComposite* p) -> FXComposite* {
             return new FXVerticalFrame(p, LAYOUT_EXPLICIT, 0, 0, 551, 376, 4, 4, 4, 4);
         },
         false},
        {"matrix",
         [](FXComposite* p) -> FXComposite* {
             return new FXMatrix(p, 1, MATRIX_BY_COLUMNS | LAYOUT_EXPLICIT, 0, 0, 551, 376);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container);
        FXComposite* box = c.make(dlg);
        auto* placed = new FXFrame(box, LAYOUT_EXPLICIT | kFill, 144, 28, 264, 216, 0, 0, 0, 0);
        Frame();
        if (!c.cells) {
            EXPECT_EQ((std::vector<int>{placed->getX(), placed->getY()}), (std::vector<int>{144, 28}));
        }
        EXPECT_EQ((std::vector<int>{placed->getWidth(), placed->getHeight()}), (std::vector<int>{264, 216}));
        box->hide();
    }
}

// A label that keeps the application's face turns to the small face for a text bigger
// than the place its hints fix; a given font, a place that grows with its text and a
// scrolling title keep theirs.
TEST_F(WidgetFixture, ALabelTooSmallForItsTextTurnsToTheSmallFace)
{
    FXFont given(&app, "sans", 12);
    auto* fits = new FXLabel(dlg, "ok", nullptr, LAYOUT_EXPLICIT, 0, 0, 40, 20, 2, 2, 2, 2);
    auto* narrow = new FXLabel(dlg, "a long text", nullptr, LAYOUT_EXPLICIT, 0, 30, 40, 20, 2, 2, 2, 2);
    auto* low = new FXLabel(dlg, "ok", nullptr, LAYOUT_FIX_X | LAYOUT_FIX_Y | LAYOUT_FIX_HEIGHT, 0, 60, 0, 10);
    auto* grows = new FXLabel(dlg, "a long text", nullptr, LAYOUT_FIX_X | LAYOUT_FIX_Y, 0, 90, 40, 20);
    auto* chosen = new FXLabel(dlg, "a long text", nullptr, LAYOUT_EXPLICIT, 0, 120, 40, 20);
    chosen->setFont(&given);
    auto* title = new FXAnimationLabel(dlg, "a long text", nullptr, LAYOUT_EXPLICIT, 0, 150, 40, 20);
    Frame();
    FXFont* normal = app.getNormalFont();
    FXFont* small = app.getSmallFont();
    ASSERT_NE(small, normal);
    EXPECT_EQ(fits->getTextFont(), normal);
    EXPECT_EQ(narrow->getTextFont(), small);
    EXPECT_EQ(low->getTextFont(), small);
    EXPECT_EQ(grows->getTextFont(), normal);
    EXPECT_EQ(chosen->getTextFont(), &given);
    EXPECT_EQ(title->getTextFont(), normal);
    // The label measures what it draws.
    EXPECT_EQ(narrow->getDefaultWidth(), small->getTextWidth("a long text") + 4);
}

TEST_F(WidgetFixture, MatrixFillsCellsByColumnsCount)
{
    auto* m = new FXMatrix(dlg, 2, MATRIX_BY_COLUMNS | LAYOUT_EXPLICIT, 0, 0, 200, 200, 0, 0, 0, 0, 4, 3);
    std::vector<FXFrame*> cells;
    const int sizes[4][2] = {{30, 10}, {50, 12}, {20, 20}, {10, 5}};
    for (auto& s : sizes)
        cells.push_back(new FXFrame(m, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, s[0], s[1], 0, 0, 0, 0));
    Frame();
    EXPECT_EQ(m->getNumColumns(), 2);
    EXPECT_EQ(m->getNumRows(), 2);
    // Column 0 is 30 wide, row 0 is 12 high.
    EXPECT_EQ((std::vector<int>{cells[1]->getX(), cells[1]->getY()}), (std::vector<int>{34, 0}));
    EXPECT_EQ((std::vector<int>{cells[2]->getX(), cells[2]->getY()}), (std::vector<int>{0, 15}));
    EXPECT_EQ((std::vector<int>{cells[3]->getX(), cells[3]->getY()}), (std::vector<int>{34, 15}));
    EXPECT_EQ(m->getDefaultWidth(), 30 + 4 + 50);
}

// The command a bar button or a hot key sends: the dialog it shows takes the keyboard,
// so that Escape reaches it (its own accelerator hides it) and focus goes back after.
TEST_F(WidgetFixture, ToggleShownCommandTogglesADialogThatTakesTheKeyboard)
{
    auto* main = new FXMainWindow(&app, "main", nullptr, nullptr, DECOR_NONE, 0, 0, 800, 600);
    Frame();
    main->show();
    main->setFocus();
    EXPECT_TRUE(dlg->shown());
    dlg->handle(nullptr, FXSEL(SEL_COMMAND, FXWindow::ID_TOGGLESHOWN), nullptr);
    EXPECT_FALSE(dlg->shown());
    EXPECT_EQ(app.getFocusWindow(), main);
    dlg->handle(nullptr, FXSEL(SEL_COMMAND, FXWindow::ID_TOGGLESHOWN), nullptr);
    EXPECT_TRUE(dlg->shown());
    EXPECT_EQ(app.getFocusWindow(), dlg);
    platform::input::InputEvent escape;
    escape.type = platform::input::EventType::KeyPress;
    escape.keysym = KEY::Escape;
    app.EventProc(escape);
    EXPECT_FALSE(dlg->shown());
    EXPECT_EQ(app.getFocusWindow(), main);
    delete main;
}

namespace {

std::vector<std::string> g_warnings;
void Warn(const char* line) { g_warnings.emplace_back(line); }

class StorageLike : public FXSkinDialog {
    TFX_DECLARE(StorageLike)
public:
    StorageLike(FXApp* a) : FXSkinDialog(a, "box", FXDialogSkin{}, DECOR_NONE, 0, 0, 100, 100) {}
    bool serverOk = true;
    int fetches = 0;

protected:
    StorageLike() = default;
    void onShown() override { ++fetches; }
    bool onHidden(std::string& call) override
    {
        call = "CloseContainerItem";
        return serverOk;
    }
};

} // namespace

TFX_IMPLEMENT(StorageLike, FXSkinDialog, nullptr, 0)

TEST_F(WidgetFixture, AHideWhoseServerCallFailsLeavesTheDialogShown)
{
    g_warnings.clear();
    fxsetwarningsink(Warn);
    auto* box = new StorageLike(&app);
    app.create();
    box->show();
    EXPECT_EQ(box->fetches, 1);
    box->serverOk = false;
    box->hide();
    EXPECT_TRUE(box->shown());
    EXPECT_EQ(g_warnings, (std::vector<std::string>{"CloseContainerItem rpc error\n"}));
    EXPECT_EQ(box->fetches, 1); // shown again without a new fetch
    box->serverOk = true;
    box->hide();
    EXPECT_FALSE(box->shown());
    fxsetwarningsink(nullptr);
}

TEST_F(WidgetFixture, ButtonExHeldCommandAndSounds)
{
    rec::InstallRecordingBridge();
    struct Sink : FXObject {
        long handle(FXObject*, FXSelector sel, void*) override
        {
            if (FXSELTYPE(sel) != SEL_BUTTON_HELD && FXSELTYPE(sel) != SEL_COMMAND) return 0;
            got.push_back(FXSELTYPE(sel));
            return 1;
        }
        std::vector<FXuint> got;
    } sink;
    auto* b = new FXButtonEx(dlg, "", nullptr, &sink, 60, LAYOUT_EXPLICIT, 10, 10, 30, 30);
    b->setSounds(67, 18);
    Frame();
    rec::Clear();
    platform::input::InputEvent e;
    e.type = platform::input::EventType::Motion;
    e.x = e.y = 20;
    app.EventProc(e);
    e.type = platform::input::EventType::ButtonPress;
    e.button = 1;
    e.clickCount = 1;
    app.EventProc(e);
    EXPECT_EQ(sink.got, (std::vector<FXuint>{SEL_BUTTON_HELD}));
    e.type = platform::input::EventType::ButtonRelease;
    app.EventProc(e);
    EXPECT_EQ(sink.got, (std::vector<FXuint>{SEL_BUTTON_HELD, SEL_COMMAND}));
    EXPECT_EQ(rec::Only({"PlayUiSound"}), (std::vector<std::string>{"PlayUiSound(67,0,0)", "PlayUiSound(18,0,0)"}));
    // The sounds set no drawing origin or clip: the game draws its labels and balloons
    // between the toolkit's paints, in screen pixels.
    EXPECT_TRUE(rec::Only({"flsetClipRectangle"}).empty());
}

TEST_F(WidgetFixture, ToggleButtonFlipsAndReportsItsState)
{
    auto* t = new FXToggleButton(dlg, "off", "on", nullptr, nullptr, nullptr, 0, FRAME_RAISED | LAYOUT_EXPLICIT, 0, 0,
                                 40, 20);
    Frame();
    for (bool expected : {true, false}) {
        platform::input::InputEvent e;
        e.x = e.y = 5;
        e.button = 1;
        e.type = platform::input::EventType::ButtonPress;
        app.EventProc(e);
        e.type = platform::input::EventType::ButtonRelease;
        app.EventProc(e);
        EXPECT_EQ(t->getState(), expected);
    }
}

// An animation button shows its frames in turn while it is painted; hidden (a closed
// dialog's) it keeps no timer, so the toolkit has no work due that would change nothing
// on the screen, and shown again it goes on stepping.
TEST_F(WidgetFixture, AnAnimationButtonStepsItsFramesOnlyWhileItIsShown)
{
    rec::SetTextureSize(7, 10, 10);
    rec::SetTextureSize(8, 10, 10);
    FXIcon first(&app, 7), second(&app, 8);
    auto* button = new FXAnimationButton(dlg, "", &first, nullptr, 0, TEXT_OVER_ICON | LAYOUT_EXPLICIT, 0, 0, 30, 20);
    Frame();
    button->setAnimation({&first, &second}, 600);
    constexpr FXuint kNone = 100000;
    // The sprite each flush draws for the button.
    const auto shownTexture = [&] {
        rec::Clear();
        app.flush();
        const std::vector<std::string> sprites = rec::Only({"sprite("});
        return sprites.empty() ? std::string("none") : sprites.back().substr(sprites.back().rfind(',') + 1);
    };
    EXPECT_EQ(shownTexture(), "7)");
    for (const char* expected : {"8)", "7)", "8)"}) {
        EXPECT_EQ(app.msUntilTimer(kNone), 600u);
        clock.Advance(600);
        EXPECT_EQ(shownTexture(), expected);
    }
    dlg->hide();
    clock.Advance(600);
    app.flush(); // the step timed while it was shown
    EXPECT_EQ(app.msUntilTimer(kNone), kNone) << "a hidden button keeps a timer";
    EXPECT_TRUE(button->isAnimating());
    dlg->show();
    const std::string atShow = shownTexture();
    EXPECT_EQ(app.msUntilTimer(kNone), 600u);
    clock.Advance(600);
    EXPECT_NE(shownTexture(), atShow);
    button->stopAnimation();
    EXPECT_FALSE(button->isAnimating());
    EXPECT_EQ(shownTexture(), "7)"); // its own icon again
    EXPECT_EQ(app.msUntilTimer(kNone), kNone);
}

TEST_F(WidgetFixture, TitleLabelScrollsALongTextItsGivenNumberOfPasses)
{
    auto* title = new FXAnimationLabel(dlg, std::string(20, 'x'), nullptr, LAYOUT_EXPLICIT, 0, 0, 50, 16, 0, 0, 0, 0);
    title->SetMaxScroll(2);
    Frame();
    title->startAnimation();
    for (int i = 0; i < 1000 && title->isAnimating(); ++i) {
        clock.Advance(50);
        app.runTimers();
    }
    EXPECT_FALSE(title->isAnimating());
    EXPECT_EQ(title->getScrollPasses(), 2);
    title->setText("");
    title->SetDefaultString("default");
    EXPECT_EQ(title->shownText(), "default");
}

TEST_F(WidgetFixture, ToolTipShowsAfterThePointerRests)
{
    auto* tip = new FXToolTip(&app);
    app.setToolTip(tip);
    auto* l = new FXLabel(dlg, "label\tthe tip", nullptr, LAYOUT_EXPLICIT, 10, 10, 50, 20);
    EXPECT_EQ(l->getTipText(), "the tip");
    // Given alone in the label's form, the tip keeps no tab to show as a blank.
    l->setTipText("\tthe tip");
    EXPECT_EQ(l->getTipText(), "the tip");
    Frame();
    platform::input::InputEvent e;
    e.type = platform::input::EventType::Motion;
    e.x = e.y = 20;
    app.EventProc(e);
    clock.Advance(app.getTipDelay() - 1);
    app.runTimers();
    EXPECT_FALSE(tip->shown());
    clock.Advance(1);
    app.runTimers();
    EXPECT_TRUE(tip->shown());
    EXPECT_EQ(tip->getText(), "the tip");
    e.type = platform::input::EventType::ButtonPress;
    e.button = 1;
    app.EventProc(e);
    EXPECT_FALSE(tip->shown());
}

TEST_F(WidgetFixture, HidingTheFocusedDialogGivesTheFocusBackAndDragsKeepAGrip)
{
    auto* main = new FXMainWindow(&app, "main", nullptr, nullptr, DECOR_NONE, 0, 0, 800, 600);
    auto* box = new FXSkinDialog(&app, "t", FXDialogSkin{}, DECOR_NONE, 100, 100, 200, 100, 0, 0, 200, 20);
    app.create();
    main->show();
    box->show();
    box->setFocus();
    EXPECT_EQ(app.getFocusWindow(), box);
    box->hide();
    EXPECT_EQ(app.getFocusWindow(), main);
    // Back to the window that had it, not to whatever dialog lies on top: a bar
    // shown over the main window after it took the focus keeps out of the way.
    auto* bar = new FXSkinDialog(&app, "bar", FXDialogSkin{}, DECOR_NONE, 0, 500, 800, 100, 0, 0, 200, 20);
    bar->create();
    bar->show();
    box->show();
    box->setFocus();
    box->hide();
    EXPECT_EQ(app.getFocusWindow(), main);
    // A window gone from the history is passed over; with none left the topmost takes it.
    box->show();
    box->setFocus();
    delete main;
    main = nullptr;
    box->hide();
    EXPECT_EQ(app.getFocusWindow(), bar);
    bar->hide();
    delete bar;

    box->show();
    platform::input::InputEvent e;
    e.type = platform::input::EventType::ButtonPress;
    e.button = 1;
    e.x = 110;
    e.y = 105;
    app.EventProc(e);
    e.type = platform::input::EventType::Motion;
    e.state = LEFTBUTTONMASK;
    e.x = -500;
    e.y = -300;
    app.EventProc(e);
    EXPECT_EQ(box->getX(), 20 - 200);
    EXPECT_EQ(box->getY(), 0);
    e.type = platform::input::EventType::ButtonRelease;
    app.EventProc(e);
}

TEST_F(WidgetFixture, IconListItemsHaveTheirOwnTips)
{
    auto* tip = new FXToolTip(&app);
    app.setToolTip(tip);
    auto* list =
        new FXIconList(dlg, nullptr, 0, ICONLIST_MINI_ICONS | ICONLIST_COLUMNS | LAYOUT_EXPLICIT, 0, 0, 200, 100);
    list->appendItem("apple");
    list->appendItem("pear\tcolumn");
    Frame();
    platform::input::InputEvent e;
    e.type = platform::input::EventType::Motion;
    e.x = list->getItemWidth() + 3;
    e.y = 3;
    app.EventProc(e);
    clock.Advance(app.getTipDelay());
    app.runTimers();
    EXPECT_TRUE(tip->shown());
    EXPECT_EQ(tip->getText(), "pear");
}

TEST_F(WidgetFixture, ASkinnedDialogsTitleBarCloseButtonClosesItAndShowsItsTip)
{
    rec::SetTextureSize(7, 12, 12);
    rec::SetTextureSize(8, 12, 12);
    FXIcon close(&app, 7), pressed(&app, 8);
    FXDialogSkin skin;
    skin.close = &close;
    skin.closePressed = &pressed;
    auto* box = new FXSkinDialog(&app, "t", skin, DECOR_NONE, 100, 100, 200, 100, 0, 0, 200, 20);
    FXButtonEx* button = box->getCloseButton();
    ASSERT_NE(button, nullptr);
    // At the right end of the 20-pixel title bar, centred in its height.
    EXPECT_EQ((std::vector<int>{button->getX(), button->getY(), button->getWidth(), button->getHeight()}),
              (std::vector<int>{184, 4, 12, 12}));
    EXPECT_EQ(button->getPressedIcon(), &pressed);
    button->setTipText("Close");

    auto* tip = new FXToolTip(&app);
    app.setToolTip(tip);
    app.create();
    box->show();
    app.flush();
    platform::input::InputEvent e;
    e.type = platform::input::EventType::Motion;
    e.x = 100 + 190;
    e.y = 100 + 10;
    app.EventProc(e);
    clock.Advance(app.getTipDelay());
    app.runTimers();
    EXPECT_TRUE(tip->shown());
    EXPECT_EQ(tip->getText(), "Close");

    e.type = platform::input::EventType::ButtonPress;
    e.button = 1;
    app.EventProc(e);
    e.type = platform::input::EventType::ButtonRelease;
    app.EventProc(e);
    EXPECT_FALSE(box->shown());

    // Without a close picture the title bar has no button.
    auto* plain = new FXSkinDialog(&app, "p", FXDialogSkin{}, DECOR_NONE, 0, 0, 200, 100, 0, 0, 200, 20);
    EXPECT_EQ(plain->getCloseButton(), nullptr);
}

TEST_F(WidgetFixture, ATextFieldDrawsItsSelectionInItsOwnColours)
{
    auto* field = new FXTextField(dlg, 10, nullptr, 0, LAYOUT_EXPLICIT, 10, 10, 100, 20, 2, 2, 2, 2);
    field->setTextColor(0xff3c3c3c);
    field->setSelBackColor(0xffdfdfdf);
    field->setSelTextColor(0xff010101);
    EXPECT_EQ(field->getSelBackColor(), 0xffdfdfdfu);
    EXPECT_EQ(field->getSelTextColor(), 0xff010101u);
    field->setText("abcd");
    Frame();
    field->setFocus();
    field->selectAll();
    rec::Clear();
    field->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
    const std::vector<std::string> calls =
        rec::Only({"fore(FFDFDFDF)", "fore(FF010101)", "fore(FF3C3C3C)", "text(", "clip("});
    // The selection's fill, the text, then the text again clipped to the selection in
    // the selection's text colour.
    // (Clips are in screen pixels: the field starts at 10, 10; "abcd" is 24 wide.)
    EXPECT_EQ(calls,
              (std::vector<std::string>{"clip(10,10,109,29)", "clip(10,10,109,29)", "fore(FFDFDFDF)", "fore(FF3C3C3C)",
                                        "text(2,2,abcd)", "clip(12,10,35,29)", "fore(FF010101)", "text(2,2,abcd)",
                                        "clip(10,10,109,29)", "fore(FF3C3C3C)"}));
}

// A field that gets its text before its size (a combo box's, laid out by the combo)
// draws the text from its start once laid out, not scrolled for the width it had then.
TEST_F(WidgetFixture, ATextFieldFilledBeforeItsSizeShowsTheTextFromItsStart)
{
    auto* field = new FXTextField(dlg, 10, nullptr, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2);
    field->setText("abcd");
    field->position(10, 10, 100, 20);
    Frame();
    rec::Clear();
    field->handle(nullptr, FXSEL(SEL_PAINT, 0), nullptr);
    EXPECT_EQ(rec::Only({"text("}), (std::vector<std::string>{"text(2,2,abcd)"}));
}
