// Whole log-ons through the dialog's own modal loop and window, and what the dialog
// draws.
#include <gtest/gtest.h>

#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "dialogs/LogonDlg.h"
#include "tarvofox/FXApp.h"

namespace key = platform::input::key;

namespace {

class LogonFlow : public DialogFixture {};

int Count(const CDialogCanvas& c, int x0, int y0, int x1, int y1, std::uint16_t v)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += c.At(x, y) == v;
    return n;
}

} // namespace

TEST_F(LogonFlow, TypedValuesLogOnAndEndTheDialogWithOk)
{
    windows.scripts["Login"] = [](Surface& s) {
        s.Click(100, 45);
        s.Type("player");
        s.Key(key::Tab);
        s.Type("pw");
        s.Click(160, 108);
    };
    link.answers = {{RPC_OK, 0}};
    CLogonDlg dlg(link);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"Login"}));
    EXPECT_EQ(link.connects, (std::vector<std::string>{"127.0.0.1"}));
    EXPECT_STREQ(g_logonRecord.userId, "player");
    EXPECT_STREQ(g_logonRecord.password, "pw");
    EXPECT_EQ(g_logonRecord.accountMode, 5);
    EXPECT_STREQ(StartupSettings.logonId, "player");
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(link.disconnects, 0);
}

TEST_F(LogonFlow, NoReachableServerCancelsWithItsMessage)
{
    StartupSettings.serverAddress = "x";
    windows.scripts["Login"] = [](Surface& s) { s.Key(key::Return); };
    CLogonDlg dlg(link);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, LoadResString(IDS_CONNECT_FAILED).str());
    EXPECT_TRUE(link.sentIds.empty());
}

TEST_F(LogonFlow, AnUnknownUserIsOfferedTheRegistrationPage)
{
    // Result 1 opens "Login Failure"; Register there opens the page, and the log-on
    // dialog stays for another try (which succeeds).
    windows.scripts["Login"] = [](Surface& s) {
        s.Type("newbie");
        s.Key(key::Return);
        s.Key(key::Return);
    };
    windows.scripts["Login Failure"] = [](Surface& s) { s.Click(60, 113); };
    link.answers = {{RPC_OK, 1}, {RPC_OK, 0}};
    CLogonDlg dlg(link);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"Login", "Login Failure"}));
    EXPECT_EQ(link.pages, (std::vector<std::string>{ServiceWebPage(LoadResString(IDS_REGISTER_PAGE)).str()}));
    EXPECT_EQ(link.disconnects, 1);
    EXPECT_EQ(link.sentIds.size(), 2u);
}

TEST_F(LogonFlow, RetryIsTheFailureDialogsDefault)
{
    struct Case {
        const char* name;
        std::function<void(Surface&)> answer;
    };
    const std::vector<Case> cases = {
        {"Enter", [](Surface& s) { s.Key(key::Return); }},
        {"Escape", [](Surface& s) { s.Key(key::Escape); }},
        {"Retry button", [](Surface& s) { s.Click(200, 113); }},
        {"closed window", [](Surface&) {}},
    };
    for (const Case& c : cases) {
        ScriptedLink fresh;
        fresh.answers = {{RPC_OK, 1}};
        windows.scripts["Login"] = [](Surface& s) { s.Key(key::Return); };
        windows.scripts["Login Failure"] = c.answer;
        CLogonDlg dlg(fresh);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.name; // the script ends: the window is closed
        EXPECT_TRUE(fresh.pages.empty()) << c.name;
        EXPECT_EQ(fresh.disconnects, 1) << c.name;
    }
}

TEST_F(LogonFlow, TheFailureDialogShowsItsTextAndButtons)
{
    CLogonErrDlg err;
    ASSERT_TRUE(err.Create());
    EXPECT_EQ(err.Title(), "Login Failure");
    EXPECT_STREQ(err.GetText(), CLogonErrDlg::kText);
    ASSERT_EQ(err.Buttons().size(), 2u);
    EXPECT_EQ(err.Buttons()[0].label, "Register");
    EXPECT_EQ(err.Buttons()[0].result, IDOK);
    EXPECT_EQ(err.Buttons()[1].label, "Retry");
    EXPECT_EQ(err.Buttons()[1].result, IDCANCEL);
    // The caption strip carries the caption in white; the wrapped text fills several
    // lines of black pixels between it and the buttons.
    const CDialogCanvas& c = err.Canvas();
    EXPECT_EQ(err.Caption(), "Login Failure");
    EXPECT_GT(Count(c, 1, 1, c.Width() - 2, 16, DialogPixel(255, 255, 255)), 20);
    EXPECT_EQ(c.At(c.Width() - 10, 10), DialogPixel(10, 36, 106));
    int inkRows = 0;
    for (int y = 18; y < 100; ++y) inkRows += Count(c, 0, y, c.Width() - 1, y, 0) > 0;
    EXPECT_GT(inkRows, 20);
}

TEST_F(LogonFlow, TheDialogDrawsItsSkinIntoItsOwnFrameOnly)
{
    // The renderer's own frame is left as it was.
    std::uint16_t* primary = reinterpret_cast<std::uint16_t*>(flGetPrimaryBuffer());
    std::fill_n(primary, 800 * 600, std::uint16_t{0x1234});
    Surface surface(CLogonDlg::kWidth, CLogonDlg::kHeight);
    surface.closeWhenDrained = false;
    CLogonDlg dlg(link);
    ASSERT_TRUE(dlg.Open(surface));
    surface.Type("abc");
    surface.Key(key::Tab);
    surface.Type("zz");
    surface.Motion(160, 108);
    dlg.Pump();

    const CDialogCanvas& c = dlg.Canvas();
    const std::uint16_t back = DialogPixel(160, 209, 160), ink = DialogPixel(0, 0, 0);
    EXPECT_EQ(c.At(100, 25), back);
    EXPECT_EQ(c.At(196, 121), back);
    EXPECT_EQ(c.At(60, 90), back);
    // The labels left of the boxes carry text.
    EXPECT_GT(Count(c, 8, 38, 70, 55, ink), 10);
    EXPECT_GT(Count(c, 8, 67, 70, 84, ink), 10);
    // The hovered log-on button is drawn in its hover colour; the register button is not.
    const std::uint16_t hover = DialogPixel(255, 248, 190);
    EXPECT_GT(Count(c, 139, 100, 188, 115, hover), 100);
    EXPECT_EQ(Count(c, 8, 100, 57, 115, hover), 0);
    // The boxes show the typed id and the masked password: ink inside both.
    EXPECT_GT(Count(c, 74, 41, 183, 52, ink), 5);
    EXPECT_GT(Count(c, 74, 70, 183, 81, ink), 5);

    int w = 0, h = 0;
    const std::vector<std::uint16_t> shown = surface.Frames().LastFrame(&w, &h);
    ASSERT_EQ(w, CLogonDlg::kWidth);
    ASSERT_EQ(h, CLogonDlg::kHeight);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), c.Pixels()));
    EXPECT_EQ(std::count(primary, primary + 800 * 600, std::uint16_t{0x1234}), 800 * 600);
    dlg.Close();
}

TEST_F(LogonFlow, TheDialogRefusesToRunBesideAnotherToolkitApplication)
{
    // The log-on comes before the game's own toolkit application; with one already
    // there the dialog would paint that one's windows, so it does not open.
    auto* other = new FXApp("", "Default");
    CLogonDlg dlg(link);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(FXApp::instance(), other);
    delete other;
    windows.scripts["Login"] = [](Surface& s) { s.Key(key::Escape); };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}
