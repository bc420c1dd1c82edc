// The status windows: shown at once, and which keys close them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DialogTestSupport.h"
#include "dialogs/LogonDlg.h"
#include "dialogs/PlainDialog.h"

namespace key = platform::input::key;

namespace {

// Checks the small status windows on test surfaces: which keys destroy them, when and where their
// text appears, and how long they last. A dialog is created, given a text or a key, and then
// judged by its canvas, by the surface's count of presented frames and by the list of opened
// windows. The surface under test is the last one opened, so it is fetched after Create or Show.
class StatusWindows : public DialogFixture {};

// Counts the pixels of value 0 over the whole canvas, border included. A window without text gives
// 0, so whatever is counted later comes from the text.
int Ink(const CDialogCanvas& c)
{
    int n = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) n += c.At(x, y) == 0;
    return n;
}

} // namespace

TEST_F(StatusWindows, EnterAndEscapeDestroyOnlyTheStatusWindow)
{
    struct Case {
        const char* name;
        std::uint32_t keysym;
        bool logonStatus;
        bool staysOpen;
    };
    const Case cases[] = {
        {"status, Enter", key::Return, false, false},
        {"status, Escape", key::Escape, false, false},
        {"log-on status, Enter", key::Return, true, true},
        {"log-on status, Escape", key::Escape, true, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CPlainDialog> dlg;
        if (c.logonStatus) dlg = std::make_unique<CLogonStatusDlg>();
        else dlg = std::make_unique<CStatusDlg>();
        ASSERT_TRUE(dlg->Create()) << c.name;
        // Otherwise the test window would close by itself after the key, and the log-on cases,
        // which must stay open, would fail.
        windows.last->closeWhenDrained = false;
        windows.last->Key(c.keysym);
        // PumpInput returns whether the window is still there afterwards, so it must agree with
        // IsWindow below.
        EXPECT_EQ(dlg->PumpInput(), c.staysOpen) << c.name;
        EXPECT_EQ(dlg->IsWindow(), c.staysOpen) << c.name;
    }
}

TEST_F(StatusWindows, TheTextIsShownCentredAsSoonAsItIsSet)
{
    CStatusDlg dlg;
    ASSERT_TRUE(dlg.Create());
    Surface* s = windows.last;
    // Opening the window may already have presented a frame, so the check below compares with this
    // count instead of a fixed number.
    const std::uint32_t before = s->Frames().PresentCount();
    EXPECT_EQ(Ink(dlg.Canvas()), 0);
    dlg.SetText(LoadResString(IDS_SHUTTING_DOWN));
    EXPECT_EQ(s->Frames().PresentCount(), before + 1);
    const CDialogCanvas& c = dlg.Canvas();
    // Ink on both sides of the middle and on the middle row band, none at the edges.
    int left = 0, right = 0, top = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 1; x < c.Width() - 1; ++x) {
            // Skips pixels without ink, and the first and last rows, which belong to the window's
            // edge.
            if (c.At(x, y) != 0 || y == 0 || y == c.Height() - 1) continue;
            (x < c.Width() / 2 ? left : right)++;
            if (y < c.Height() / 4) ++top;
        }
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20);
    EXPECT_EQ(top, 0);
    // A text wider than the window wraps: nothing runs into the side margins.
    int edge = 0;
    // The outermost pixel is left out; the margins looked at are columns 1 to 7 and the matching
    // seven on the right.
    for (int y = 1; y < c.Height() - 1; ++y)
        for (int x = 1; x < c.Width() - 1; ++x)
            if ((x < 8 || x >= c.Width() - 8) && c.At(x, y) == 0) ++edge;
    EXPECT_EQ(edge, 0);
    // The halves may differ by less than a third of all ink: 60 and 45 pass, as 15 is below 35,
    // while 80 and 30 fail, as 50 is not below 36.
    EXPECT_LT(std::abs(left - right), (left + right) / 3);
}

TEST_F(StatusWindows, AStatusIsShownForTheWaitedForWorkOnly)
{
    bool shownDuringWork = false;
    Surface* during = nullptr;
    ShowStatusWhile(LoadResString(IDS_SHUTTING_DOWN), [&] {
        // The surface is looked at inside the work, while its window is open, and not after the
        // call.
        during = windows.last;
        shownDuringWork = during && during->Frames().PresentCount() >= 1;
    });
    EXPECT_TRUE(shownDuringWork);
    EXPECT_EQ(windows.opened, (std::vector<std::string>{""}));
}

TEST_F(StatusWindows, WithoutAWindowNothingIsShownAndNothingFails)
{
    // A factory that returns null stands for a system where no window can be opened.
    SetDialogSurfaceFactory(
        [](const std::string&, int, int) { return std::unique_ptr<platform::video::DialogSurface>(); });
    CStatusDlg dlg;
    EXPECT_FALSE(dlg.Create());
    dlg.SetText("x");
    EXPECT_FALSE(dlg.PumpInput());
    CLogonErrDlg err;
    EXPECT_EQ(err.DoModal(), -1);
}

TEST_F(StatusWindows, OneStatusWindowLastsFromShowToHide)
{
    CStatusWindow status;
    EXPECT_FALSE(status.Shown());
    status.Show(LoadResString(IDS_SHUTTING_DOWN));
    EXPECT_TRUE(status.Shown());
    Surface* s = windows.last;
    status.Show(LoadResString(IDS_LOADING_STOPPED)); // a new text, the same window
    EXPECT_EQ(windows.opened.size(), 1u);
    // Each text presents one frame, which makes two; the remaining one comes from opening the
    // window.
    EXPECT_EQ(s->Frames().PresentCount(), 3u);
    status.Hide();
    EXPECT_FALSE(status.Shown());
}

TEST_F(StatusWindows, TheLogonStatusWindowCarriesItsCaptionInTheJapaneseCodePage)
{
    CLogonStatusDlg dlg;
    // The literal is split before the C because C is a hex digit and would otherwise be read as
    // part of the \x83 escape.
    EXPECT_EQ(dlg.Caption(), "QV \x83\x8D\x83O\x83"
                             "C\x83\x93\x90i\x8Ds\x92\x86..");
    EXPECT_EQ(dlg.Title(), "QV ログイン進行中..");
}
