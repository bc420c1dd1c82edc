// A message box on a real X display with no window manager (run under scripts/with-xvfb): one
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
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.width > 1)
            shown.push_back(children[i]);
    }
    if (children) XFree(children);
    return shown;
}

// Windows come and go while we look (SDL makes short-lived ones): a request about one
// that is gone is no reason to end the test program, as Xlib's own handler would.
int IgnoreGoneWindows(Display*, XErrorEvent*) { return 0; }

// The shown window of the given size, or 0.
Window ShownBoxOfSize(Display* display, int width, int height)
{
    Window box = 0;
    for (Window w : MappedWindows(display)) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(display, w, &a) && a.width == width && a.height == height) box = w;
    }
    return box;
}

// Whether the keyboard is on the window or one of its children.
bool HasKeyboard(Display* display, Window box)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    for (int depth = 0; focus != 0 && focus != PointerRoot && depth < 8; ++depth) {
        if (focus == box) return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, focus, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (parent == root) return false;
        focus = parent;
    }
    return false;
}

// Waits for the box (a shown window of its size) to take the keyboard, then clicks at
// (x, y) in it. A box still shown a while after a click gets another one, so a lost
// click fails the test instead of leaving the box waiting for ever. Gives the number of
// clicks.
int ClickInBox(int width, int height, int x, int y)
{
    XSetErrorHandler(&IgnoreGoneWindows);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    int clicks = 0;
    for (const auto end = Clock::now() + std::chrono::seconds(40); Clock::now() < end;) {
        const Window box = ShownBoxOfSize(display, width, height);
        if (!box) {
            if (clicks > 0) break; // answered
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        // The window may still be moving to its place, and is ready for input once it
        // has the keyboard (a box takes it when it opens): click once both hold, or
        // after three seconds whatever holds.
        int rx = 0, ry = 0, lastX = -1, lastY = -1;
        Window child = 0;
        const auto patience = Clock::now() + std::chrono::seconds(3);
        for (int settled = 0; Clock::now() < end;) {
            XTranslateCoordinates(display, box, DefaultRootWindow(display), x, y, &rx, &ry, &child);
            settled = rx == lastX && ry == lastY ? settled + 1 : 0;
            lastX = rx;
            lastY = ry;
            if (settled >= 3 && (HasKeyboard(display, box) || Clock::now() > patience)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        XTestFakeMotionEvent(display, -1, rx, ry, 0);
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
        XFlush(display);
        ++clicks;
        // Give the box time to answer and go before looking again: on a machine busy
        // with other work that can take seconds.
        for (const auto wait = Clock::now() + std::chrono::seconds(10); Clock::now() < wait && Clock::now() < end;) {
            if (!ShownBoxOfSize(display, width, height)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    }
    XCloseDisplay(display);
    return clicks;
}

// Handles the owner window's events until the keyboard is on a window (or time is up).
std::uint32_t SettledFocus(platform::video::DialogSurface& owner, std::uint32_t wanted)
{
    std::uint32_t focus = 0;
    for (const auto end = Clock::now() + std::chrono::seconds(5); Clock::now() < end;) {
        platform::input::InputEvent ev;
        while (owner.Poll(ev)) {}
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
    int clicks = 0;
    const int width = probe.Canvas().Width(), height = probe.Canvas().Height();
    std::thread clicker([&] { clicks = ClickInBox(width, height, yes.x + yes.w / 2, yes.y + yes.h / 2); });
    const int answer = MessageBoxA(nullptr, text, "", MB_YESNO);
    clicker.join();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(SettledFocus(*owner, ownerId), ownerId);
    platform::SetNoticeSink(nullptr);
}
