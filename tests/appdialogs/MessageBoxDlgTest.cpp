// The message boxes: wrapped to fit the screen, their buttons, and answers.
#include <gtest/gtest.h>

#include <string>

#include "DialogTestSupport.h"
#include "dialogs/MessageBoxDlg.h"
#include "platform/QuitSignals.h"

namespace key = platform::input::key;

namespace {
// Runs message boxes against scripted test windows and checks their layout, their answers and the
// notice path. A box that is built but not shown already has its canvas and button rectangles, so
// tests measure it directly or use it to aim a click. Show runs a box modally on a script, while
// the last two tests go through MessageBoxA once the dialog notice boxes are installed. Those two
// replace process-wide hooks and put the fixture's notice sink back at their end.
class MessageBoxes : public DialogFixture {
protected:
    // Runs a box whose window gets the script's input; returns the notice's answer.
    int Show(const std::string& text, UINT style, const std::function<void(Surface&)>& script)
    {
        // The script has to be in place before DoModal runs the box, since nothing can be fed in
        // while that call blocks.
        windows.scripts[""] = script;
        CMessageBoxDlg box(text.c_str(), "", style, 1024);
        // The style is needed to turn the modal result into an answer: Escape means IDOK on an
        // MB_OK box but IDNO on an MB_YESNO one.
        return CMessageBoxDlg::Answer(style, box.DoModal());
    }
};
} // namespace

TEST_F(MessageBoxes, LongTextsWrapToFitTheScreen)
{
    // The 40 letters without a space put one long word between two ordinary sentences.
    const std::string longText = LoadResString(IDS_SECOND_INSTANCE).str() + " " + std::string(40, 'x') + " " +
                                 LoadResString(IDS_SECOND_INSTANCE).str();
    CMessageBoxDlg wide(longText.c_str(), "", MB_OK, 1024);
    EXPECT_LE(wide.Canvas().Width(), 1024);
    // On a 1024-pixel screen this tighter bound is the one that counts: a box stays within 480
    // pixels even where there is room for more.
    EXPECT_LE(wide.Canvas().Width(), 480);
    EXPECT_GT(WrapDialogText(longText.c_str(), wide.Canvas().Width() - 24).size(), 2u);
    // The lines all lie above the buttons.
    const auto& ok = wide.Buttons().at(0);
    // Wrapping again at the canvas width less 24, twice the 12 pixels kept below the button, gives
    // the line count the box itself should have used.
    const int lines = static_cast<int>(WrapDialogText(longText.c_str(), wide.Canvas().Width() - 24).size());
    EXPECT_GE(ok.y, 12 + lines * DialogLineStep());
    // An exact match, so the canvas ends 12 pixels below the button with no spare space.
    EXPECT_EQ(ok.y + ok.h + 12, wide.Canvas().Height());

    CMessageBoxDlg narrowScreen(longText.c_str(), "", MB_OK, 320);
    EXPECT_LE(narrowScreen.Canvas().Width(), 320);

    CMessageBoxDlg shortOne("QV is not properly installed. Please re-install.", "", MB_OK, 1024);
    EXPECT_EQ(WrapDialogText("QV is not properly installed. Please re-install.", shortOne.Canvas().Width() - 24).size(),
              1u);
    // Both words would fit in 400 pixels, so the break comes from the newline alone.
    EXPECT_EQ(WrapDialogText("one\ntwo", 400), (std::vector<std::string>{"one", "two"}));
}

TEST_F(MessageBoxes, TheFirstClickOnAButtonAnswers)
{
    struct Case {
        UINT style;
        int button;
        int answer;
    } cases[] = {{MB_OK, 0, IDOK}, {MB_YESNO, 0, IDYES}, {MB_YESNO, 1, IDNO}, {MB_OKCANCEL, 1, IDCANCEL}};
    for (const Case& c : cases) {
        // Built with the same text, style and screen width as the box in Show, so the button
        // rectangles are the same in both.
        CMessageBoxDlg probe("Do you want to quit?", "", c.style, 1024);
        const auto& b = probe.Buttons().at(static_cast<size_t>(c.button));
        const int answer =
            Show("Do you want to quit?", c.style, [&](Surface& s) { s.Click(b.x + b.w / 2, b.y + b.h / 2); });
        EXPECT_EQ(answer, c.answer) << c.style << "/" << c.button; // the one click was enough
    }
}

TEST_F(MessageBoxes, KeysAndClosingAnswerAsTheBoxsButtons)
{
    struct Case {
        UINT style;
        std::uint32_t keysym; // 0: the window is closed
        int answer;
    } cases[] = {
        {MB_OK, key::Return, IDOK},    {MB_OK, key::Escape, IDOK}, {MB_YESNO, key::Return, IDYES},
        {MB_YESNO, key::Escape, IDNO}, {MB_YESNO, 0, IDNO},        {MB_OKCANCEL, key::Escape, IDCANCEL},
        {MB_OKCANCEL, 0, IDCANCEL},
    };
    for (const Case& c : cases) {
        // With keysym 0 the script queues nothing, and the test window closes once its input is
        // used up.
        const int answer = Show("text", c.style, [&](Surface& s) {
            if (c.keysym) s.Key(c.keysym);
        });
        EXPECT_EQ(answer, c.answer) << c.style << "/" << c.keysym;
    }
}

TEST_F(MessageBoxes, NoticesShowAsBoxes)
{
    InstallDialogNoticeBoxes();
    windows.scripts["Message..."] = [](Surface& s) { s.Key(key::Return); };
    EXPECT_EQ(MessageBoxA(nullptr, "Do you want to quit?", "Message...", MB_YESNO), IDYES);
    EXPECT_EQ(windows.opened.back(), "Message...");
    // Without any window the notice goes to standard error with its default answer.
    SetDialogSurfaceFactory(
        [](const std::string&, int, int) { return std::unique_ptr<platform::video::DialogSurface>(); });
    // Capturing starts before the call, or the notice text would be missed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "No window", "", MB_YESNO), IDYES);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("No window"), std::string::npos);
    platform::SetNoticeSink(&notices);
}

TEST_F(MessageBoxes, AQuitOfTheProgramClosesAnOpenBoxAndLaterNoticesWaitForNobody)
{
    // The program's check says "quit" from its third question on; the box has no input.
    static int asked;
    // The counter is static so that the check needs no capture, and therefore keeps its value if
    // the test is run again in one process.
    asked = 0;
    // Questions one and two get "no", which lets the box open; the third and later ones get "yes"
    // and end it.
    platform::SetQuitCheck([] { return ++asked >= 3; });
    InstallDialogNoticeBoxes();
    windows.scripts["Message..."] = [](Surface&) {};
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Do you want to quit?", "Message...", MB_YESNO), IDNO);
    EXPECT_EQ(windows.opened.size(), 1u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Do you want to quit?"), std::string::npos); // in the log
    // Once the quit is due no box opens: the notice goes to standard error.
    testing::internal::CaptureStderr();
    // IDYES is the default answer of a notice without a box, unlike the IDNO above from a box that
    // was open and got closed.
    EXPECT_EQ(MessageBoxA(nullptr, "Later", "Message...", MB_YESNO), IDYES);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Later"), std::string::npos);
    EXPECT_EQ(windows.opened.size(), 1u);
    platform::SetQuitCheck(nullptr);
    platform::SetNoticeSink(&notices);
}
