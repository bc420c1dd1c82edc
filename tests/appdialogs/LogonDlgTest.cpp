// The log-on dialog's own behaviour: hover order, press actions, boxes, keys, the
// saved values and the tips.
#include <filesystem>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../support/EventWait.h"
#include "DialogTestSupport.h"
#include "dialogs/LogonDlg.h"
#include "platform/Protect.h"
#include "platform/QuitSignals.h"
#include "platform/Registry.h"
#include "platform/RegistryKey.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXTextField.h"
#include "tarvofox/FXToolTip.h"

namespace key = platform::input::key;

namespace {

const char* const kKeyPath = "SOFTWARE\\Brimvale\\VIDaziv_A";

// gtest builds the members before SetUp runs, so dlg exists before the language strings and
// settings are in place, and tests open it afterwards. surface is declared before dlg and so
// outlives it.
class LogonDialog : public DialogFixture {
protected:
    // The dialog closes while the fake clock is still installed, because the base TearDown takes
    // the clock away. Close also runs for a dialog that a test has closed already or did not open.
    void TearDown() override
    {
        dlg.Close();
        DialogFixture::TearDown();
    }
    void Open()
    {
        // Otherwise the window would report itself closed once its queued input ran out, and a
        // later Pump would end the dialog.
        surface.closeWhenDrained = false;
        ASSERT_TRUE(dlg.Open(surface));
    }
    std::vector<bool> Hovered() const
    {
        std::vector<bool> h;
        for (int i = 0; i < CLogonDlg::kAreaCount; ++i) h.push_back(dlg.Area(i).hovered);
        return h;
    }

    Surface surface{CLogonDlg::kWidth, CLogonDlg::kHeight};
    CLogonDlg dlg{link};
};

} // namespace

// The rows share one open dialog, so a row's flags depend on the rows before it. The left check
// box's flag, set by the first row, lasts while the pointer visits register, log-on and close, and
// goes when it reaches empty space at 40,90. Redraws are a running total: moving from register to
// log-on adds one, leaving close for empty space adds none, and leaving register for empty space
// adds one.
TEST_F(LogonDialog, PointerMovesSetTheFirstAreaInOrderAndLeaveLaterOnesAlone)
{
    Open();
    struct Step {
        LONG x, y;
        std::vector<bool> hovered;
        int redraws;
    };
    // Areas in index order: close, register, log-on, drawer, right check, left check.
    const std::vector<Step> steps = {
        {20, 121, {false, false, false, false, false, true}, 0},  // left check box row
        {10, 105, {false, true, false, false, false, true}, 1},   // register: stops there, area 5 keeps its flag
        {150, 110, {false, false, true, false, false, true}, 2},  // log-on
        {185, 5, {true, false, false, false, false, true}, 3},    // close
        {40, 90, {false, false, false, false, false, false}, 3},  // nothing: every flag cleared
        {57, 115, {false, true, false, false, false, false}, 4},  // last pixel of the register button
        {58, 116, {false, false, false, false, false, false}, 5}, // right and bottom edges are outside
        {120, 121, {false, false, false, false, true, false}, 5}, // right check box row
    };
    for (const Step& s : steps) {
        surface.Motion(s.x, s.y);
        dlg.Pump();
        EXPECT_EQ(Hovered(), s.hovered) << s.x << "," << s.y;
        EXPECT_EQ(dlg.ButtonRedraws(), s.redraws) << s.x << "," << s.y;
    }
}

TEST_F(LogonDialog, PressesActOnTheHoveredArea)
{
    Open();
    surface.Click(30, 108);
    dlg.Pump();
    EXPECT_EQ(link.pages, (std::vector<std::string>{ServiceWebPage(LoadResString(IDS_REGISTER_PAGE)).str()}));
    EXPECT_FALSE(dlg.Ended());

    const bool was = dlg.Area(CLogonDlg::kLeftCheckArea).checked;
    surface.Click(40, 121);
    dlg.Pump();
    EXPECT_NE(dlg.Area(CLogonDlg::kLeftCheckArea).checked, was);
    surface.Click(150, 121);
    dlg.Pump();
    EXPECT_TRUE(dlg.Area(CLogonDlg::kRightCheckArea).checked);

    // Anywhere else drags the window.
    EXPECT_EQ(surface.Moves(), 0);
    surface.Click(100, 20);
    dlg.Pump();
    EXPECT_EQ(surface.Moves(), 1);
    EXPECT_FALSE(dlg.Ended());
    EXPECT_TRUE(link.connects.empty());

    surface.Click(190, 8);
    // Pump returns true while the dialog goes on and false once it has ended.
    EXPECT_FALSE(dlg.Pump());
    EXPECT_EQ(dlg.Result(), IDCANCEL);
}

TEST_F(LogonDialog, TheLogonButtonRunsTheProcedureWithTheBoxes)
{
    Open();
    surface.Click(100, 45); // into the id box
    surface.Type("player");
    surface.Key(key::Tab);
    surface.Type("pw1");
    // RPC_OK says the call itself went through; 2 is the server's answer, a wrong password. It
    // must be in place before Pump, which handles all the queued clicks and keys in one go.
    link.answers = {{RPC_OK, 2}};
    surface.Click(160, 108);
    EXPECT_TRUE(dlg.Pump()); // refused: the dialog stays for another try
    EXPECT_EQ(link.sentIds, (std::vector<std::string>{"player"}));
    EXPECT_EQ(link.sentPasswords, (std::vector<std::string>{"pw1"}));
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "Your password is incorrect");
    EXPECT_EQ(link.disconnects, 1);
}

TEST_F(LogonDialog, BoxesTakeTwelveCharactersAndThePasswordIsMasked)
{
    Open();
    FXTextField* id = dlg.UserIdBox();
    FXTextField* pw = dlg.PasswordBox();
    EXPECT_EQ(id->getX(), 72);
    EXPECT_EQ(id->getY(), 39);
    EXPECT_EQ(pw->getY(), 68);
    EXPECT_EQ(id->getWidth(), 113);
    EXPECT_EQ(id->getHeight(), 15);
    EXPECT_TRUE(id->hasFocus()); // the first box has the focus when the dialog opens
    surface.Type("abcdefghijklmnop");
    surface.Key(key::Tab);
    surface.Type("secret-password");
    dlg.Pump();
    // Typing beyond twelve characters is dropped: sixteen letters stop at l, and secret-password
    // loses its last three.
    EXPECT_EQ(id->getText(), "abcdefghijkl");
    EXPECT_EQ(pw->getText(), "secret-passw");
    EXPECT_FALSE(id->isPasswordMode());
    EXPECT_TRUE(pw->isPasswordMode());
    EXPECT_EQ(pw->displayText(), std::string(12, '*'));
    // A double-byte character is never cut in half at the limit.
    pw->setText("");
    // Eleven letters leave room for one byte, but the character B0 A1 needs two, so it is dropped
    // whole.
    surface.Type("abcdefghijk\xB0\xA1");
    dlg.Pump();
    EXPECT_EQ(pw->getText(), "abcdefghijk");
}

TEST_F(LogonDialog, EnterLogsOnAndEscapeCancels)
{
    Open();
    surface.Type("player");
    link.answers = {{RPC_OK, 6}};
    surface.Key(key::Return);
    EXPECT_TRUE(dlg.Pump());
    EXPECT_EQ(link.sentIds.size(), 1u);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "The account is in use already.");

    // The id is still in its box after the refusal, so Enter alone sends player again. The key
    // waits in the queue until Pump, which is why the answer can be set after it.
    surface.Key(key::KP_Enter);
    link.answers = {{RPC_OK, 0}};
    EXPECT_FALSE(dlg.Pump());
    EXPECT_EQ(dlg.Result(), IDOK);
    EXPECT_STREQ(g_logonRecord.userId, "player");
    EXPECT_EQ(g_logonRecord.accountMode, 5);

    CLogonDlg second(link);
    Surface s2(CLogonDlg::kWidth, CLogonDlg::kHeight);
    // The first dialog must be closed before the second opens, since a log-on dialog does not open
    // beside another toolkit application.
    dlg.Close();
    ASSERT_TRUE(second.Open(s2));
    s2.Key(key::Escape);
    EXPECT_FALSE(second.Pump());
    EXPECT_EQ(second.Result(), IDCANCEL);
    EXPECT_EQ(link.sentIds.size(), 2u);
}

TEST_F(LogonDialog, ClosingTheWindowCancels)
{
    Open();
    EXPECT_TRUE(dlg.Pump());
    // The headless window reports itself closed once its input runs out.
    surface.closeWhenDrained = true;
    EXPECT_FALSE(dlg.Pump());
    EXPECT_EQ(dlg.Result(), IDCANCEL);
}

TEST_F(LogonDialog, AQuitSignalCancelsTheDialog)
{
    // In a child process: the signal's disposition is process-wide.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports by exit code: 10 if the dialog ended before the signal, 11 if it did not
    // close, had another result or tried to connect, and 0 if the signal cancelled it. In
    // threadsafe style the child runs this test afresh, with a fixture and folders of its own.
    EXPECT_EXIT(
        {
            // The child ends by _exit, past the fixture's destructor: it removes the
            // folders its own start made first.
            const auto leave = [&](int code) {
                std::error_code ec;
                std::filesystem::remove_all(folders.Root(), ec);
                std::filesystem::remove_all(install.Root(), ec);
                _exit(code);
            };
            platform::QuitSignalWatcher watcher([] {});
            Open();
            if (!dlg.Pump()) leave(10);
            ::raise(SIGTERM);
            const bool closed = testwait::Until([&] { return !dlg.Pump(); }, std::chrono::milliseconds(5));
            leave(closed && dlg.Result() == IDCANCEL && link.connects.empty() ? 0 : 11);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LogonDialog, SavedValuesFillTheBoxes)
{
    const std::string sealedText = "hunter2";
    const std::vector<BYTE> sealed =
        platform::ProtectData(reinterpret_cast<const BYTE*>(sealedText.data()), sealedText.size());
    std::vector<BYTE> damaged = sealed;
    // One flipped bit makes the sealed data unusable, and the password box must then stay empty.
    damaged.back() ^= 0x01;
    const std::vector<BYTE> legacy(39, 0x41);
    const std::vector<BYTE> tooLong = platform::ProtectData(reinterpret_cast<const BYTE*>("abcdefghijklmnopq"), 17);
    struct Case {
        const char* name;
        std::vector<BYTE> blob;
        std::string password;
    };
    const std::vector<Case> cases = {
        {"sealed", sealed, "hunter2"},
        {"damaged", damaged, ""},
        {"legacy 39-byte form", legacy, ""},
        {"longer than the box", tooLong, "abcdefghijkl"},
    };
    for (const Case& c : cases) {
        HKEY key = nullptr;
        // The first round creates the key and later rounds reopen it, so the three values are
        // written again for each case.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const char id[] = "saved-user";
        // A REG_SZ value is stored with its NUL, which sizeof id counts.
        RegSetValueExA(key, "LogonID", 0, REG_SZ, reinterpret_cast<const BYTE*>(id), sizeof id);
        RegSetValueExA(key, "LogonPassword", 0, REG_BINARY, c.blob.data(), static_cast<DWORD>(c.blob.size()));
        const DWORD save = 1;
        RegSetValueExA(key, "LogonSave", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&save), 4);
        RegCloseKey(key);

        // The saved values reach the boxes in Open, so each case needs a new dialog. It is closed
        // at the end of the round so that the next one can open.
        CLogonDlg d(link);
        Surface s(CLogonDlg::kWidth, CLogonDlg::kHeight);
        s.closeWhenDrained = false;
        ASSERT_TRUE(d.Open(s)) << c.name;
        // The name and the check box are restored even when the password cannot be.
        EXPECT_EQ(d.UserIdBox()->getText(), "saved-user") << c.name;
        EXPECT_EQ(d.PasswordBox()->getText(), c.password) << c.name;
        EXPECT_TRUE(d.Area(CLogonDlg::kLeftCheckArea).checked) << c.name;
        d.Close();
    }
}

TEST_F(LogonDialog, AMissingKeyIsCreatedAndNothingIsFilledIn)
{
    HKEY key = nullptr;
    // The key must be missing at the start, or finding it afterwards would not show that opening
    // the dialog created it.
    ASSERT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
    Open();
    EXPECT_EQ(dlg.UserIdBox()->getText(), "");
    EXPECT_EQ(dlg.PasswordBox()->getText(), "");
    EXPECT_FALSE(dlg.Area(CLogonDlg::kLeftCheckArea).checked);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(LogonDialog, ToolTipsNameTheButtonsAndTheCloseArea)
{
    Open();
    EXPECT_EQ(dlg.ToolTipAt(20, 105), kToolTexts[1]);
    EXPECT_EQ(dlg.ToolTipAt(150, 105), kToolTexts[2]);
    EXPECT_EQ(dlg.ToolTipAt(185, 5), kToolTexts[4]);
    EXPECT_EQ(dlg.ToolTipAt(100, 50), "");

    // A pointer that rests over the log-on button shows the tip after the delay.
    surface.Motion(150, 105);
    dlg.Pump();
    FXToolTip* tip = FXApp::instance()->getToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->shown());
    // The fake clock jumps just past the delay, so the test needs no real waiting. The first Pump
    // noted where the pointer rests; a second one is needed to act on the new time.
    clock.Advance(FXApp::instance()->getTipDelay() + 1);
    dlg.Pump();
    EXPECT_TRUE(tip->shown());
    EXPECT_EQ(tip->getText(), kToolTexts[2]);
}
