// A message box on a real X display with no window manager (run under xvfb-run): one
// click on its button answers, and the keyboard goes back to the window that had it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "dialogs/MessageBoxDlg.h"
#include "platform/input/InputEvent.h"
#include "platform/video/DialogSurface.h"

// After our headers: Xlib's macros (None, Bool, ...) would break them.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using Clock = std::chrono::steady_clock;

// The top-level windows that are shown, bottom to top.
std::vector<Window> MappedWindows(Display* display)
{
    std::vector<Window> shown;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return shown;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.width > 1) shown.push_back(children[i]);
    }
    if (children) XFree(children);
    return shown;
}

// Windows come and go while we look (SDL makes short-lived ones): a request about one
// that is gone is no reason to end the test program, as Xlib's own handler would.
int IgnoreGoneWindows(Display*, XErrorEvent*) { return 0; }

// Waits for the box (a shown window of its size) and clicks once at (x, y) in it.
bool ClickInBoxOnce(int width, int height, int x, int y)
{
    XSetErrorHandler(&IgnoreGoneWindows);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    bool clicked = false;
    for (const auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end && !clicked;) {
        Window box = 0;
        for (Window w : MappedWindows(display)) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(display, w, &a) && a.width == width && a.height == height) box = w;
        }
        if (!box) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        // The window may still be moving to its place: click once it stays put.
        int rx = 0, ry = 0, lastX = -1, lastY = -1;
        Window child = 0;
        for (int settled = 0; settled < 3 && Clock::now() < end;) {
            XTranslateCoordinates(display, box, DefaultRootWindow(display), x, y, &rx, &ry, &child);
            settled = rx == lastX && ry == lastY ? settled + 1 : 0;
            lastX = rx;
            lastY = ry;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        XTestFakeMotionEvent(display, -1, rx, ry, 0);
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
        XFlush(display);
        clicked = true;
    }
    XCloseDisplay(display);
    return clicked;
}

// Handles the owner window's events until the keyboard is on a window (or time is up).
std::uint32_t SettledFocus(platform::video::DialogSurface& owner, std::uint32_t wanted)
{
    std::uint32_t focus = 0;
    for (const auto end = Clock::now() + std::chrono::seconds(5); Clock::now() < end;) {
        platform::input::InputEvent ev;
        while (owner.Poll(ev)) {
        }
        focus = platform::video::KeyboardFocusWindow();
        if (focus != 0 && (wanted == 0 || focus == wanted)) break;
        owner.Wait(20);
    }
    return focus;
}

} // namespace

TEST(MessageBoxOnX11, OneClickAnswersAndTheKeyboardGoesBack)
{
    std::string error;
    if (!platform::video::OpenDisplay(&error)) GTEST_SKIP() << "no X display: " << error;
    auto owner = platform::video::CreateDialogWindow("Owner", 240, 120, "CP1252", &error);
    ASSERT_TRUE(owner) << error;
    const std::uint32_t ownerId = SettledFocus(*owner, 0);
    ASSERT_NE(ownerId, 0u); // a dialog window takes the keyboard when it opens

    InstallDialogNoticeBoxes();
    const char* text = "Do you want to quit?";
    CMessageBoxDlg probe(text, "", MB_YESNO);
    const CPlainDialog::Button yes = probe.Buttons().at(0);
    bool clicked = false;
    const int width = probe.Canvas().Width(), height = probe.Canvas().Height();
    std::thread clicker([&] { clicked = ClickInBoxOnce(width, height, yes.x + yes.w / 2, yes.y + yes.h / 2); });
    const int answer = MessageBoxA(nullptr, text, "", MB_YESNO);
    clicker.join();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(SettledFocus(*owner, ownerId), ownerId);
    platform::SetNoticeSink(nullptr);
}
