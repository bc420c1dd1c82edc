// Message maps: ranges, the base chain, create-by-name, and keys that no handler takes
// reaching the accelerators.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Recorder.h"
#include "platform/Clock.h"
#include "tarvofox/FXAccelTable.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXTopWindow.h"

namespace {

// Each handler below leaves its name here, which shows which one ran and not just what was
// returned. It is shared by the whole file, so a test has to clear it before sending a message.
std::vector<std::string> g_calls;

// The base end of the chain. Two of its handlers answer 1 for handled; onDeclined runs and still
// answers 0, which the caller cannot tell from no handler by the result alone.
class TestBase : public FXObject {
    TFX_DECLARE(TestBase)
public:
    long onA(FXObject*, FXSelector, void*)
    {
        g_calls.push_back("base:A");
        return 1;
    }
    long onRange(FXObject*, FXSelector sel, void*)
    {
        g_calls.push_back("base:range" + std::to_string(FXSELID(sel)));
        return 1;
    }
    long onDeclined(FXObject*, FXSelector, void*)
    {
        g_calls.push_back("base:declined");
        return 0;
    }
};

// onA is not virtual. Which version runs is settled by the message maps, searched from the
// object's own class towards its base.
class TestDerived : public TestBase {
    TFX_DECLARE(TestDerived)
public:
    long onA(FXObject*, FXSelector, void*)
    {
        g_calls.push_back("derived:A");
        return 1;
    }
    long onB(FXObject*, FXSelector, void*)
    {
        g_calls.push_back("derived:B");
        return 1;
    }
};

// Both ends of the range 53 to 60 belong to it. One function serves all eight ids and reads the
// actual one from the selector.
const FXMapEntry TestBaseMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, 10, TestBase::onA),
    TFX_MAPFUNCS(SEL_COMMAND, 53, 60, TestBase::onRange),
    TFX_MAPFUNC(SEL_CHANGED, 5, TestBase::onDeclined),
};
// Only the derived class's own entries stand here. Ids 53 to 60 are absent and are found through
// the base class's record.
const FXMapEntry TestDerivedMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, 10, TestDerived::onA),
    TFX_MAPFUNC(SEL_COMMAND, 11, TestDerived::onB),
};

} // namespace

TFX_IMPLEMENT(TestBase, FXObject, TestBaseMap, TFX_COUNT(TestBaseMap))
TFX_IMPLEMENT(TestDerived, TestBase, TestDerivedMap, TFX_COUNT(TestDerivedMap))

TEST(MessageMap, KeysInsideAndOutsideRangesOfTheClassAndItsBases)
{
    // A null call means that no handler may run, which separates an unmatched key from the
    // declined one, as both give 0.
    struct Case {
        FXuint type, id;
        long result;
        const char* call;
    };
    const Case cases[] = {
        {SEL_COMMAND, 10, 1, "derived:A"}, // the derived class's entry hides the base's
        {SEL_COMMAND, 11, 1, "derived:B"},    {SEL_COMMAND, 53, 1, "base:range53"}, // reached through the base record
        {SEL_COMMAND, 60, 1, "base:range60"}, {SEL_COMMAND, 52, 0, nullptr},        // just outside the range
        {SEL_COMMAND, 61, 0, nullptr},        {SEL_CLICKED, 10, 0, nullptr},        // same id, other type
        {SEL_CHANGED, 5, 0, "base:declined"},                                       // handled, but the handler said no
    };
    TestDerived obj;
    for (const Case& c : cases) {
        g_calls.clear();
        EXPECT_EQ(obj.handle(nullptr, FXSEL(c.type, c.id), nullptr), c.result) << c.type << "," << c.id;
        if (c.call) {
            // Exactly one entry: when the derived onA runs, the base's onA must not run after it.
            ASSERT_EQ(g_calls.size(), 1u) << c.type << "," << c.id;
            EXPECT_EQ(g_calls[0], c.call);
        } else {
            EXPECT_TRUE(g_calls.empty()) << c.type << "," << c.id;
        }
    }
}

TEST(MetaClass, RecordsRegistrationAndCreateByName)
{
    // The lookup gives the class's own static record, not a copy, so the pointers can be compared.
    // The name's size counts its terminator: 11 letters and 1 make 12.
    const FXMetaClass* mc = FXMetaClass::getMetaClassFromName("TestDerived");
    ASSERT_EQ(mc, &TestDerived::metaClass);
    EXPECT_EQ(mc->base, &TestBase::metaClass);
    EXPECT_EQ(mc->count, 2u);
    EXPECT_EQ(mc->nameSize, std::strlen("TestDerived") + 1);
    // The instance comes from the heap through a base pointer and belongs to the caller, hence the
    // delete below.
    FXObject* made = mc->makeInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getClassName(), "TestDerived");
    EXPECT_TRUE(made->isKindOf(&TestBase::metaClass));
    EXPECT_FALSE(made->isKindOf(&FXWindow::metaClass));
    delete made;
    // The toolkit's own classes are known by name from the start.
    for (const char* name : {"FXWindow", "FXDialogBox", "FXButtonEx", "FXRichFont", "FXTextField", "FXAnimationLabel"})
        EXPECT_NE(FXMetaClass::getMetaClassFromName(name), nullptr) << name;
    EXPECT_EQ(FXMetaClass::getMetaClassFromName("NoSuchClass"), nullptr);
}

namespace {

// A dialog whose key handler takes the key or not, and records commands.
class KeyDialog : public FXDialogBox {
    TFX_DECLARE(KeyDialog)
public:
    KeyDialog(FXApp* a) : FXDialogBox(a, "keys", DECOR_NONE, 10, 10, 100, 100) {}
    // The answer alone decides whether the key goes on to the accelerators; the key itself is not
    // looked at.
    long onKey(FXObject*, FXSelector, void*) { return takeKeys ? 1 : 0; }
    long onCmd(FXObject*, FXSelector sel, void*)
    {
        commands.push_back(FXSELID(sel));
        return 1;
    }
    bool takeKeys = false;
    std::vector<FXuint> commands;

protected:
    // Creating by name passes no arguments, so the class needs a constructor without any beside
    // the one the tests use.
    KeyDialog() = default;
};

const FXMapEntry KeyDialogMap[] = {
    TFX_MAPFUNC(SEL_KEYPRESS, 0, KeyDialog::onKey),
    TFX_MAPFUNCS(SEL_COMMAND, 53, 54, KeyDialog::onCmd),
};

// Builds a key press from the symbol and the modifier bits; the other fields keep their defaults.
platform::input::InputEvent Key(std::uint32_t sym, std::uint32_t state = 0)
{
    platform::input::InputEvent e;
    e.type = platform::input::EventType::KeyPress;
    e.keysym = sym;
    e.state = state;
    return e;
}

} // namespace

TFX_IMPLEMENT(KeyDialog, FXDialogBox, KeyDialogMap, TFX_COUNT(KeyDialogMap))

class KeyRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec::InstallRecordingTable();
        dlg = new KeyDialog(&app);
        // The dialog is both the owner of the table and the target of its commands: Return arrives
        // in onCmd as 53 and Escape as 54. The dialog must be created, shown and focused before
        // keys are sent to it.
        dlg->getAccelTable()->addAccel(MKHOTKEY(0, KEY::Return), dlg, FXSEL(SEL_COMMAND, 53));
        dlg->getAccelTable()->addAccel(MKHOTKEY(0, KEY::Escape), dlg, FXSEL(SEL_COMMAND, 54));
        app.create();
        dlg->show();
        dlg->setFocus();
    }
    FXApp app{"", "Default"};
    KeyDialog* dlg = nullptr;
};

TEST_F(KeyRouting, AHandlerAnswering0LetsTheKeyReachTheAccelerators)
{
    dlg->takeKeys = false;
    EXPECT_TRUE(app.EventProc(Key(KEY::Return)));
    EXPECT_TRUE(app.EventProc(Key(KEY::Escape)));
    EXPECT_EQ(dlg->commands, (std::vector<FXuint>{53, 54}));

    dlg->commands.clear();
    // The key still counts as handled, so EventProc answers true as before; the empty command list
    // is what shows the difference.
    dlg->takeKeys = true; // the handler consumes: no accelerator
    EXPECT_TRUE(app.EventProc(Key(KEY::Return)));
    EXPECT_TRUE(dlg->commands.empty());
}

TEST_F(KeyRouting, KeysWithoutAcceleratorAreNotHandled)
{
    EXPECT_FALSE(app.EventProc(Key('q')));
    // Return was registered with no modifiers, so Return with Control matches nothing.
    EXPECT_FALSE(app.EventProc(Key(KEY::Return, CONTROLMASK))); // modifiers are part of the key
    EXPECT_TRUE(dlg->commands.empty());
}

TEST_F(KeyRouting, AppWideTablesTakeWhatNoWindowTook)
{
    // This table lives on the stack while the app belongs to the fixture. It has to be taken out
    // of slot 0 before the test ends, or the app would keep a pointer to a dead table.
    FXAccelTable hot;
    KeyDialog* target = dlg;
    hot.addAccel(MKHOTKEY(CONTROLMASK, 'q'), target, FXSEL(SEL_COMMAND, 53));
    app.setAppAccelTable(0, &hot);
    EXPECT_TRUE(app.EventProc(Key('Q', CONTROLMASK | SHIFTMASK)) == false); // Ctrl+Shift+Q is another key
    EXPECT_TRUE(app.EventProc(Key('q', CONTROLMASK)));
    EXPECT_EQ(dlg->commands, (std::vector<FXuint>{53}));
    app.setAppAccelTable(0, nullptr);
}

TEST_F(KeyRouting, PlainDialogEscapeCancelsAndEndsItsModalRun)
{
    auto* plain = new FXDialogBox(&app, "plain", DECOR_NONE, 0, 0, 50, 50);
    plain->create();
    plain->show();
    // The call returns at once and only marks the dialog as modal, so the test can send the key
    // itself. Escape then needs no accelerator of the test's own: it hides the dialog and ends the
    // run with code 0.
    app.runModalFor(plain);
    EXPECT_TRUE(app.isModal(plain));
    EXPECT_TRUE(app.EventProc(Key(KEY::Escape)));
    EXPECT_FALSE(app.isModal(plain));
    EXPECT_FALSE(plain->shown());
    EXPECT_EQ(app.getModalCode(plain), 0);
}
