// The options dialog: volumes both ways, the settings fetched and sent, the sound
// switch, the macro rows and the hot-key registrations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MainWindowFakes.h"
#include "WidgetTestSupport.h"
#include "tarvofox/FXAccelTable.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/FXText.h"
#include "ui/FXOptionBox.h"
#include "widgets/FXTableList.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

using Log = std::vector<std::string>;

// Each level from 0 to 10 has its own volume, and the way back works only on an exact match, not
// on the nearest entry. Level 3 gives 0.5 and 0.5 gives 3, but 0.81 gives 5 although 0.8 at level
// 7 lies next to it.
TEST(Volumes, LevelsAndVolumesBothWays)
{
    const float table[11] = {0.0f, 0.2f, 0.4f, 0.5f, 0.6f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f};
    for (int level = 0; level <= 10; ++level) {
        EXPECT_EQ(VolumeOfLevel(level), table[level]) << level;
        EXPECT_EQ(LevelOfVolume(table[level]), level) << level;
    }
    // A level outside 0 to 10 falls back to 0.7, the volume of level 5, so both directions share
    // the same middle default.
    for (int bad : {-1, 11, 1000}) EXPECT_EQ(VolumeOfLevel(bad), 0.7f) << bad;
    for (float unmatched : {0.77f, -0.2f, 1.5f, 0.81f}) EXPECT_EQ(LevelOfVolume(unmatched), 5) << unmatched;
}

class OptionBox : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the dialog goes while the application,
    // host and calls it was given still exist. A test that never built it deletes a null pointer,
    // which does nothing.
    ~OptionBox() override { delete box; }
    // Kept out of the constructor because the settings are fetched during this call: a test must
    // fill in the stored record, the connection or the answer first.
    void Build()
    {
        box = new FXOptionBox(&fx.app, "", FXDialogSkin{}, &calls, &host);
        fx.app.create();
    }
    FXTableItem* MacroRow(int i) { return box->GetMacroTable()->retrieveItem(i); }
    bool ClickRow(FXTableList* table, int row) { return fx.input.ClickTableRow(table, row); }
    // Opens the dialog if needed and reaches the page as a user would. The page is compared first
    // because the current page's tab is disabled, so clicking it could not bring the page up.
    bool ShowPage(int page)
    {
        box->show();
        return box->GetPage() == page || fx.input.ClickOn(box->GetTabButton(page));
    }

    WidgetFixture fx;
    RecordingGameServices game;
    FakeHost host;
    RecordingOptionCalls calls;
    FXOptionBox* box = nullptr;
};

TEST_F(OptionBox, StoredSettingsSetTheSlidersAndToggles)
{
    calls.stored.soundOn = false;
    calls.stored.secondOn = false;
    // The values 0.77 and 0.33 match no level, so their sliders stand at 5, while the other five
    // match: 0.85 puts its slider at 8, for example.
    const float stored[7] = {0.2f, 0.77f, 1.0f, 0.0f, 0.85f, 0.5f, 0.33f};
    for (int i = 0; i < 7; ++i) calls.stored.SetVolume(i, stored[i]);
    Build();
    EXPECT_EQ(calls.gets, 1);
    // A fetched "sound off" is put into effect while the dialog is built, before it is shown or
    // clicked.
    EXPECT_EQ(game.log, (Log{"mute", "stop 65536"}));
    EXPECT_FALSE(box->IsSoundOn());
    EXPECT_FALSE(box->IsSpareOn());
    EXPECT_FALSE(box->GetSoundToggle()->isChecked());
    const int levels[7] = {1, 5, 10, 0, 8, 3, 5};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(box->GetSlider(i)->getValue(), levels[i]) << i;
        // An unmatched value stays in use until its slider moves.
        EXPECT_EQ(box->GetSoundValue(i), stored[i]) << i;
    }
    // The dialog's own macro record is empty: only the key names remain.
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(MacroRow(r)->getText(0), r == 0 ? "F 5" : "F 6");
        for (int c = 1; c < 4; ++c) EXPECT_EQ(MacroRow(r)->getText(c), "");
        // 0xFFFFFFFF is -1 read back as unsigned, the mark of a macro column with nothing chosen.
        // The same mark goes out as -1 when the macros are saved.
        for (int d = 0; d < 4; ++d) EXPECT_EQ(MacroRow(r)->getData(d), 0xFFFFFFFFu);
    }
}

TEST_F(OptionBox, WithoutAConnectionNothingIsAskedOrSent)
{
    calls.connected = false;
    Build();
    box->show();
    box->hide();
    // Both directions must stay quiet: no fetch during the build, and no send from the hide, which
    // would send if there were a connection.
    EXPECT_EQ(calls.gets, 0);
    EXPECT_TRUE(calls.sent.empty());
    EXPECT_TRUE(game.log.empty()); // no error box
    EXPECT_EQ(box->GetSoundValue(0), 0.8f);
}

TEST_F(OptionBox, ServerFailureKeepsTheBuiltInValues)
{
    calls.answer = false;
    Build();
    EXPECT_EQ(game.log, Log{"error GetOptionSound RPC error"});
    EXPECT_TRUE(box->IsSoundOn());
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(box->GetSoundValue(i), 0.8f);
        // The built-in volume 0.8 is the table's entry for level 7, so value and slider agree
        // without any fetch.
        EXPECT_EQ(box->GetSlider(i)->getValue(), 7);
    }
    // A failed fetch leaves the built-in macros in their rows, whereas a successful one with an
    // empty record clears them to 0xFFFFFFFF.
    EXPECT_EQ(MacroRow(0)->getData(0), 249u);
    EXPECT_EQ(MacroRow(1)->getData(3), 33u);
}

// A hide before the dialog was ever shown sends nothing; every close of the shown
// dialog sends, the user's first one included (its changes are not dropped).
TEST_F(OptionBox, EveryCloseSendsTheSettings)
{
    Build();
    box->hide();
    EXPECT_TRUE(calls.sent.empty());
    box->show();
    // Level 3 stands for 0.5, the volume expected in the sent record. Channel 6 is left alone to
    // show that untouched settings are sent along unchanged.
    EXPECT_TRUE(fx.input.DragSlider(box->GetSlider(2), 3));
    EXPECT_TRUE(fx.input.ClickOn(box->GetSoundToggle()));
    box->hide();
    ASSERT_EQ(calls.sent.size(), 1u);
    EXPECT_FALSE(calls.sent[0].soundOn);
    EXPECT_TRUE(calls.sent[0].secondOn);
    EXPECT_EQ(calls.sent[0].Volume(2), 0.5f);
    EXPECT_EQ(calls.sent[0].Volume(6), CSoundOptionRec{}.Volume(6)); // as fetched
    box->hide();                                                     // already hidden: nothing more
    EXPECT_EQ(calls.sent.size(), 1u);
    // The server refusing it says so and the dialog goes on.
    calls.answer = false;
    box->show();
    // The log still holds what the sound switch did earlier, so it is emptied to leave only the
    // error of the refused send.
    game.log.clear();
    box->hide();
    EXPECT_EQ(game.log, Log{"error SetOptionSound RPC error"});
    EXPECT_FALSE(box->shown());
}

TEST_F(OptionBox, SlidersStoreTheirVolume)
{
    Build();
    box->show();
    struct Case {
        int channel;
        int level;
        float volume;
        Log calls; // the music's volume follows the head as it moves
    };
    // Only channel 0 reaches the game at once, with one entry per drag; the others just store
    // their volume. The cases share one dialog, so the last one moves channel 0 on from level 3 to
    // level 5.
    const Case cases[] = {
        {0, 3, 0.5f, {"music 0.50"}}, {1, 10, 1.0f, {}}, {3, 0, 0.0f, {}}, {2, 5, 0.7f, {}},
        {0, 5, 0.7f, {"music 0.70"}},
    };
    for (const Case& c : cases) {
        game.log.clear();
        EXPECT_TRUE(fx.input.DragSlider(box->GetSlider(c.channel), c.level)) << c.channel << " " << c.level;
        EXPECT_EQ(box->GetSoundValue(c.channel), c.volume) << c.channel << " " << c.level;
        EXPECT_EQ(game.log, c.calls);
    }
}

TEST_F(OptionBox, SoundSwitchMutesAndUnmutesTheMusic)
{
    Build();
    box->show();
    fx.Frame();
    FXButtonEx* toggle = box->GetSoundToggle();
    // Off silences the world's loop and a music track the server started; on brings
    // the loop back, and the track stays stopped until the server asks for one again.
    for (const auto& [on, expected] : {std::pair{false, Log{"mute", "stop 65536"}}, {true, Log{"unmute"}}}) {
        game.log.clear();
        // The click goes to a screen position just inside the toggle's corner, so the dialog is
        // shown and given a frame before that position is read. The sound starts on, which is why
        // the first click must turn it off.
        fx.input.ClickAt(toggle->getRootX() + 4, toggle->getRootY() + 4);
        EXPECT_EQ(box->IsSoundOn(), on);
        EXPECT_EQ(game.log, expected);
    }
}

TEST_F(OptionBox, MacroTextLimits)
{
    Build();
    FXTableList* table = box->GetMacroTable();
    ASSERT_TRUE(ShowPage(1));
    ASSERT_TRUE(ClickRow(table, 0));
    struct Case {
        std::string text;
        bool taken;
    };
    // The limits are 50 characters and two lines, each tried just inside and just outside.
    const Case cases[] = {
        {std::string(50, 'a'), true},
        {std::string(51, 'b'), false},
        {"one\ntwo", true},
        {"one\ntwo\nthree", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Taken anew for each case, since a refused text leaves the row with the last accepted
        // one: after the 51 letters b it still holds the 50 letters a.
        const std::string before = MacroRow(0)->getText(2);
        // Boxes are counted relative to this number, so one left open by an earlier refusal does
        // not upset the next case.
        const size_t boxes = OpenMessageBoxes().size();
        box->GetMacroEditor()->setText(c.text, true);
        EXPECT_EQ(MacroRow(0)->getText(2), c.taken ? c.text : before);
        EXPECT_EQ(OpenMessageBoxes().size(), boxes + (c.taken ? 0 : 1));
        // A refusal does not touch the editor: it keeps the text that was too long, and so differs
        // from the row until the text is changed.
        EXPECT_EQ(box->GetMacroEditor()->getText(), c.text);
    }
}

TEST_F(OptionBox, SavingMacrosSendsEightSlots)
{
    Build();
    FXTableList* table = box->GetMacroTable();
    ASSERT_TRUE(ShowPage(1));
    // The chosen row decides which slot is filled: row 1 becomes slot 1 of the sent table, and
    // slot 0 stays empty because the fetched record was empty.
    ASSERT_TRUE(ClickRow(table, 1));
    box->GetActionList()->retrieveItem(1)->setText(0, -1, "wave");
    ASSERT_TRUE(fx.input.Click(box, FXOptionBox::ID_ACTION_DROP)); // the action drop-down opens
    ASSERT_TRUE(ClickRow(box->GetActionList(), 1));
    box->GetMacroEditor()->setText("hello", true);
    ASSERT_TRUE(fx.input.Click(box, FXOptionBox::ID_SAVE_MACROS));
    ASSERT_EQ(calls.macroSent.size(), 1u);
    const CSlotTable& sent = calls.macroSent[0];
    EXPECT_EQ(sent.first[0], -1);
    EXPECT_EQ(sent.first[1], 35);
    EXPECT_EQ(std::string(sent.text[1].c_str()), "hello");
    // The second value stays -1 in all eight slots, the filled one included; choosing an action
    // sets only the first.
    for (int s = 0; s < 8; ++s) EXPECT_EQ(sent.second[s], -1) << s;
    for (int s = 2; s < 8; ++s) {
        EXPECT_EQ(sent.first[s], -1) << s;
        EXPECT_EQ(std::string(sent.text[s].c_str()), "") << s;
    }
    EXPECT_FALSE(box->shown());
    // The Delete key in the macro table clears the current row.
    ASSERT_TRUE(ShowPage(1));
    // Saving closed the dialog, so it was opened again. The key goes to the window with the focus,
    // and row 1 is still the current row from the click before the save.
    table->setFocus();
    fx.input.Key(KEY::Delete);
    EXPECT_EQ(MacroRow(1)->getText(2), "");
    EXPECT_EQ(MacroRow(1)->getData(3), 0xFFFFFFFFu);
}

TEST_F(OptionBox, OtherPagesTakeTheHotKeysAway)
{
    Build();
    FXAccelTable* hot = box->GetHotKeyTable();
    // The application looks up the dialog's keys through two slots. The steps below follow slot 0,
    // which is emptied on the macro and hot-key pages and filled again on the sound page.
    EXPECT_EQ(fx.app.getAppAccelTable(0), hot);
    EXPECT_EQ(fx.app.getAppAccelTable(1), box->GetInterfaceKeyTable());
    struct Step {
        FXuint tab;
        int page;
        FXAccelTable* slot;
    };
    const Step steps[] = {
        {FXOptionBox::ID_PAGE_MACRO, 1, nullptr},
        {FXOptionBox::ID_PAGE_MACRO, 1, nullptr}, // its tab is disabled now: nothing changes
        {FXOptionBox::ID_PAGE_HOTKEY, 2, nullptr},
        {FXOptionBox::ID_PAGE_SOUND, 0, hot},
    };
    box->show();
    for (const Step& s : steps) {
        fx.input.Click(box, s.tab); // a disabled tab takes the click and does nothing
        EXPECT_EQ(box->GetPage(), s.page);
        EXPECT_EQ(fx.app.getAppAccelTable(0), s.slot);
        for (int p = 0; p < 3; ++p) EXPECT_EQ(box->GetPage(p)->shown(), p == s.page);
    }
    // Leaves the sound page once more so that slot 0 is empty when the dialog closes; otherwise
    // the check that hiding puts the table back would prove nothing.
    EXPECT_TRUE(fx.input.Click(box, FXOptionBox::ID_PAGE_HOTKEY));
    box->hide();
    EXPECT_EQ(fx.app.getAppAccelTable(0), hot);
    EXPECT_EQ(box->GetHotKeyTableList()->rowCount(), 41);
}

// Every page is reached by a click on its tab; the current page's tab is the disabled one.
TEST_F(OptionBox, ClickedTabsShowTheirPages)
{
    Build();
    box->show();
    fx.Frame();
    // The dialog opens on page 0, and each page here differs from the one before it, because the
    // current page's tab is disabled and would ignore the click.
    for (int page : {1, 2, 0, 2}) {
        SCOPED_TRACE(page);
        FXButtonEx* tab = box->GetTabButton(page);
        ASSERT_TRUE(tab->shown());
        FXint x = 0, y = 0;
        // Turns the tab's centre into root window coordinates, which the simulated pointer
        // expects.
        fx.app.getRootWindow()->translateCoordinatesFrom(x, y, tab, tab->getWidth() / 2, tab->getHeight() / 2);
        fx.input.ClickAt(x, y);
        EXPECT_EQ(box->GetPage(), page);
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(box->GetPage(p)->shown(), p == page);
            EXPECT_EQ(box->GetTabButton(p)->isEnabled(), p != page);
        }
    }
}

TEST_F(OptionBox, RegistersFiftyTwoKeysAndRefusesDuplicates)
{
    Build();
    std::vector<FXuint> codes;
    for (const HotKeyRegistration& r : HotKeyRegistrations()) codes.push_back(r.code);
    EXPECT_EQ(codes.size(), 52u);
    // The order counts as well as the content: the keys are remembered in the order of the
    // registration list.
    EXPECT_EQ(box->RegisteredKeys(), codes);
    EXPECT_TRUE(game.log.empty());
    // The last argument picks the table, 1 for the macro hot keys and 2 for the interface keys.
    // Both codes are already taken, and the messages show them in decimal: 0xFFC2 is 65474 and
    // 0xFF0D is 65293.
    box->AddHotKey(0xFFC2, box, FXSEL(SEL_KEYPRESS, 78), 0, 1);
    box->AddHotKey(0xFF0D, box, FXSEL(SEL_KEYPRESS, 115), 0, 2);
    EXPECT_EQ(game.log, (Log{"error m_pMacroHotkeyTable:65474 code is same..",
                             "error m_pInterfaceKeyTable:65293 code is same.."}));
    // A 53rd key works but is not remembered.
    box->AddHotKey(0x40037, box, FXSEL(SEL_KEYPRESS, 99), 0, 1);
    EXPECT_TRUE(box->GetHotKeyTable()->hasAccel(0x40037));
    // The remembered list stops at 52 entries, so it cannot be used to find every key in the
    // table.
    EXPECT_EQ(box->RegisteredKeys().size(), 52u);
}

} // namespace
