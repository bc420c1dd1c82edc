// The panel window under Xvfb, against two board servers: its requests and headers,
// the messages of later starts, keys, collapsing, and closing.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "PanelSkin.h"
#include "PanelTestSupport.h"
#include "PanelWindow.h"
#include "RecordingNotices.h"
#include "TempAppFolders.h"
#include "TempInstall.h"
#include "platform/InstanceLock.h"
#include "platform/SharedMemory.h"
#include "sorvikweb/Texts.h"

using namespace sorvikweb;
using paneltest::Has;
using paneltest::HasKey;

namespace {

struct Shared {
    TempAppFolders folders;
    TempInstall install;
    std::unique_ptr<paneltest::BoardServer> a, b;
    platform::InstanceLock client; // the game client's lock, held while "the client runs"
};
Shared* g_shared = nullptr;

// One panel of a page, as the program runs it.
struct Panel {
    explicit Panel(const std::string& line)
    {
        ParseOptions(line, options);
        started = link.Start(options);
        window = std::make_unique<PanelWindow>(options, link);
        created = started && window->Create();
    }
    PanelOptions options;
    PageLink link;
    std::unique_ptr<PanelWindow> window;
    bool started = false, created = false;
};

GdkEventButton Click(GdkEventType type, guint button, double y = 50)
{
    GdkEventButton e{};
    e.type = type;
    e.button = button;
    e.x = 100;
    e.y = y;
    return e;
}

// The screen's part that windows may take, where a panel without a place of its own is
// centred.
GdkRectangle WorkArea()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    return area;
}

} // namespace

class PanelWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_shared = new Shared;
        platform::SharedMemory::SetNamePrefix("panelwindowtest-" + std::to_string(::getpid()) + "-");
        const std::string dir = SORVIKWEB_TEST_DIR;
        const std::string logs = g_shared->install.Root().string();
        g_shared->a = std::make_unique<paneltest::BoardServer>(dir + "/board_server.py", "a", logs + "/a.log");
        g_shared->b = std::make_unique<paneltest::BoardServer>(dir + "/board_server.py", "b", logs + "/b.log");
        std::string error;
        ASSERT_TRUE(sampledata::WritePanelSkin(g_shared->install.Root(), g_shared->a->Address(), &error)) << error;
        ASSERT_TRUE(g_shared->client.Acquire(kClientLockName));
    }
    static void TearDownTestSuite()
    {
        delete g_shared;
        g_shared = nullptr;
        platform::SharedMemory::SetNamePrefix("");
    }
    void SetUp() override
    {
        ASSERT_GT(g_shared->a->Port(), 0);
        ASSERT_GT(g_shared->b->Port(), 0);
    }
    paneltest::BoardServer& A() { return *g_shared->a; }
    paneltest::BoardServer& B() { return *g_shared->b; }
    RecordingNotices notices;
};

TEST_F(PanelWindowTest, PageOneSendsItsHeadersAndObeysLaterStarts)
{
    const std::size_t before = A().Requests().size();
    // Another player's name with a line break must not add a header line of its own.
    Panel p("+w 1 +a0 301 +a1 player +a2 friend\r\nX-Injected:1");
    ASSERT_TRUE(p.created);
    PanelWindow& w = *p.window;
    ASSERT_TRUE(A().WaitForRequests(before + 1));
    std::string first = A().Requests()[before];
    EXPECT_TRUE(Has(first, "path", "/ambrel")) << first;
    EXPECT_TRUE(Has(first, "menuindex", "301")) << first;
    EXPECT_TRUE(Has(first, "userid", "player")) << first;
    EXPECT_TRUE(Has(first, "targetuserid", "friendX-Injected:1")) << first;
    EXPECT_FALSE(HasKey(first, "x-injected")) << first;
    EXPECT_FALSE(HasKey(first, "sorvik")) << first;
    EXPECT_EQ(p.link.Record().Handle(), ::getpid());
    const char* title = gtk_window_get_title(GTK_WINDOW(w.Window()));
    EXPECT_STREQ(title, "@Ambrel [Ambrel]");

    // F5: the address again with userid alone.
    EXPECT_TRUE(w.OnKey(GDK_KEY_F5, GdkModifierType(0)));
    ASSERT_TRUE(A().WaitForRequests(before + 2));
    const std::string reload = A().Requests()[before + 1];
    EXPECT_TRUE(Has(reload, "userid", "player")) << reload;
    EXPECT_FALSE(HasKey(reload, "menuindex")) << reload;

    // WM_APP+1 reloads the skin with the record's text, and does not load the page.
    const int loads = w.Reloads();
    w.HandleMessage({WM_APP_SWITCH, 0, 1});
    EXPECT_EQ(w.Reloads(), loads + 1);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(w.Window())), "QV Interface [Ambrel]");
    paneltest::PumpFor(300);
    EXPECT_EQ(A().Requests().size(), before + 2);

    // "+mini" minimises; "+same" restores the panel it minimised and reloads.
    w.HandleMessage({WM_APP_MINIMISE, 0, 0});
    EXPECT_TRUE(w.Flags() & kFlagSelfMinimised);
    w.HandleMessage({WM_APP_SAME, 0, 1});
    EXPECT_FALSE(w.Flags() & kFlagSelfMinimised);
    ASSERT_TRUE(A().WaitForRequests(before + 3));
    EXPECT_TRUE(Has(A().Requests()[before + 2], "userid", "")); // the record's text (empty) is text 1 now

    // A close for another page leaves it; button 1003 closes it.
    w.HandleMessage({WM_APP_CLOSE, 0, 2});
    EXPECT_FALSE(w.Destroyed());
    gboolean handled = FALSE;
    GdkEvent* release = gdk_event_new(GDK_BUTTON_RELEASE);
    release->button.button = 1;
    release->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(w.Window())));
    g_signal_emit_by_name(w.Button(2), "button-release-event", release, &handled);
    gdk_event_free(release);
    EXPECT_TRUE(w.Destroyed());
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(PanelWindowTest, PageZeroMarksItsReloadsAndKeepsHeadersToItsOwnServer)
{
    const std::size_t beforeA = A().Requests().size();
    const std::size_t beforeB = B().Requests().size();
    Panel p("+w 0");
    ASSERT_TRUE(p.created);
    PanelWindow& w = *p.window;
    ASSERT_TRUE(A().WaitForRequests(beforeA + 1));
    const std::string first = A().Requests()[beforeA];
    EXPECT_TRUE(Has(first, "path", "/town?id=00")) << first; // text 1 ("00") ends the address
    EXPECT_FALSE(HasKey(first, "userid") || HasKey(first, "menuindex") || HasKey(first, "sorvik")) << first;

    EXPECT_TRUE(w.OnKey(GDK_KEY_F5, GdkModifierType(0)));
    ASSERT_TRUE(A().WaitForRequests(beforeA + 2));
    EXPECT_TRUE(Has(A().Requests()[beforeA + 1], "sorvik", "qvweb1"));

    // A redirect to another server goes there without the panel's headers.
    w.Navigate(A().Address() + "/redirect?to=" + B().Address() + "/away", ReloadHeaders(p.options));
    ASSERT_TRUE(A().WaitForRequests(beforeA + 3));
    EXPECT_TRUE(Has(A().Requests()[beforeA + 2], "sorvik", "qvweb1"));
    ASSERT_TRUE(B().WaitForRequests(beforeB + 1));
    const std::string away = B().Requests()[beforeB];
    EXPECT_TRUE(Has(away, "path", "/away")) << away;
    EXPECT_FALSE(HasKey(away, "sorvik")) << away;

    // F5 on the other server's page reloads it without the mark.
    ASSERT_TRUE(paneltest::PumpUntil([&] {
        const gchar* uri = webkit_web_view_get_uri(w.View());
        return uri && std::string(uri).find("/away") != std::string::npos;
    }));
    EXPECT_TRUE(w.OnKey(GDK_KEY_F5, GdkModifierType(0)));
    ASSERT_TRUE(B().WaitForRequests(beforeB + 2));
    EXPECT_FALSE(HasKey(B().Requests()[beforeB + 1], "sorvik"));

    // Only web addresses are loaded.
    ASSERT_TRUE(paneltest::PumpUntil([&] {
        const gchar* uri = webkit_web_view_get_uri(w.View());
        return !webkit_web_view_is_loading(w.View()) && uri && *uri;
    }));
    const std::string shown = webkit_web_view_get_uri(w.View());
    w.Navigate("file:///etc/passwd", {});
    paneltest::PumpFor(100);
    EXPECT_EQ(webkit_web_view_get_uri(w.View()), shown);

    // Backspace and the right button do nothing; Escape closes.
    EXPECT_TRUE(w.OnKey(GDK_KEY_BackSpace, GdkModifierType(0)));
    EXPECT_TRUE(w.OnKey(GDK_KEY_n, GDK_CONTROL_MASK));
    EXPECT_FALSE(w.OnKey(GDK_KEY_Return, GdkModifierType(0))); // Enter goes to the page
    EXPECT_TRUE(w.OnButton(Click(GDK_BUTTON_PRESS, 3)));
    EXPECT_TRUE(w.OnButton(Click(GDK_BUTTON_RELEASE, 3)));
    EXPECT_FALSE(w.Destroyed());
    EXPECT_TRUE(w.OnKey(GDK_KEY_Escape, GdkModifierType(0)));
    EXPECT_TRUE(w.Destroyed());
}

TEST_F(PanelWindowTest, LeavingCollapsesToTheStripAndADoubleClickExpands)
{
    const std::size_t before = A().Requests().size();
    Panel p("+w 2 +a1 helper");
    ASSERT_TRUE(p.created);
    PanelWindow& w = *p.window;
    ASSERT_TRUE(A().WaitForRequests(before + 1));
    const std::string first = A().Requests()[before];
    EXPECT_TRUE(Has(first, "path", "/help")) << first; // pages 1 and 2 keep text 1 out of the address
    EXPECT_TRUE(Has(first, "menuindex", "00") && Has(first, "userid", "helper") && Has(first, "targetuserid", "00"))
        << first;
    // The help page's frame holds its whole text, in the middle of the screen's work area.
    const int width = sampledata::kHelpFrame.width, height = 24 + sampledata::kHelpFrame.height + 8;
    const Layout& l = w.CurrentLayout();
    EXPECT_EQ(l.windowWidth, width);
    EXPECT_EQ(l.windowHeight, height);
    EXPECT_EQ(l.dragHeight, 24);
    const GdkRectangle area = WorkArea();
    EXPECT_EQ(l.window, (Point{(area.width - width) / 2, (area.height - height) / 2}));
    const auto sizeIs = [&](int wantWidth, int wantHeight) {
        return paneltest::PumpUntil([&] {
            int shownWidth = 0, shownHeight = 0;
            gtk_window_get_size(GTK_WINDOW(w.Window()), &shownWidth, &shownHeight);
            return shownWidth == wantWidth && shownHeight == wantHeight;
        });
    };
    ASSERT_TRUE(sizeIs(width, height));

    w.OnActivateApp(true);
    w.OnActivateApp(false);
    EXPECT_TRUE(w.Collapsed());
    ASSERT_TRUE(sizeIs(200, 24));
    w.OnActivateApp(false); // collapse only: stays collapsed
    EXPECT_TRUE(w.Collapsed());
    EXPECT_TRUE(w.OnButton(Click(GDK_2BUTTON_PRESS, 1, 10)));
    EXPECT_FALSE(w.Collapsed());
    ASSERT_TRUE(sizeIs(width, height));

    // With the alert mark, leaving after an activation warns once.
    w.SetFlags(w.Flags() | kFlagAlert);
    w.OnActivateApp(true);
    w.OnActivateApp(false);
    w.OnActivateApp(false);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, text::kAlertPlea);
    EXPECT_EQ(notices.notices[0].caption, text::kCaptionWarning);
    w.OnActivateApp(true);
    w.OnActivateApp(false);
    EXPECT_EQ(notices.notices.size(), 2u);

    // "+mini", then activating again restores and expands it.
    w.HandleMessage({WM_APP_MINIMISE, 0, 0});
    w.OnActivateApp(true);
    EXPECT_FALSE(w.Flags() & kFlagSelfMinimised);
    EXPECT_FALSE(w.Collapsed());

    // Dragging by the strip moves the window on release.
    int x0 = 0, y0 = 0;
    gtk_window_get_position(GTK_WINDOW(w.Window()), &x0, &y0);
    GdkEventButton press = Click(GDK_BUTTON_PRESS, 1, 5);
    press.x_root = 100, press.y_root = 100;
    EXPECT_TRUE(w.OnButton(press));
    GdkEventMotion move{};
    move.x_root = 130, move.y_root = 110;
    EXPECT_TRUE(w.OnMotion(move));
    GdkEventButton release = Click(GDK_BUTTON_RELEASE, 1, 5);
    EXPECT_TRUE(w.OnButton(release));
    ASSERT_TRUE(paneltest::PumpUntil([&] {
        int x = 0, y = 0;
        gtk_window_get_position(GTK_WINDOW(w.Window()), &x, &y);
        return x == x0 + 30 && y == y0 + 10;
    }));
    EXPECT_FALSE(w.OnButton(Click(GDK_BUTTON_PRESS, 1, 100))); // below the strip: not a drag

    // Alt+F4 closes.
    EXPECT_TRUE(w.OnKey(GDK_KEY_F4, GDK_MOD1_MASK));
    EXPECT_TRUE(w.Destroyed());
}

TEST_F(PanelWindowTest, RightDoubleClickAndLaterStartsClose)
{
    const std::size_t before = A().Requests().size();
    Panel p("+w 3 +a1 me");
    ASSERT_TRUE(p.created);
    ASSERT_TRUE(A().WaitForRequests(before + 1));
    const std::string first = A().Requests()[before];
    EXPECT_TRUE(Has(first, "path", "/board?id=me")) << first;
    EXPECT_FALSE(HasKey(first, "userid") || HasKey(first, "menuindex") || HasKey(first, "sorvik")) << first;
    EXPECT_TRUE(p.window->OnButton(Click(GDK_2BUTTON_PRESS, 3)));
    EXPECT_TRUE(p.window->Destroyed());

    // A start with "+e" for the page reaches the running panel over its socket.
    Panel q("+w 3");
    ASSERT_TRUE(q.created);
    PageLink second;
    PanelOptions close;
    ParseOptions("+w 3 +e", close);
    EXPECT_FALSE(second.Start(close));
    EXPECT_TRUE(paneltest::PumpUntil([&] { return q.window->Destroyed(); }));
}

TEST_F(PanelWindowTest, ClosesWhenTheClientIsGone)
{
    Panel p("+w 2");
    ASSERT_TRUE(p.created);
    EXPECT_FALSE(p.window->Destroyed());
    g_shared->client.Release();
    EXPECT_TRUE(paneltest::PumpUntil([&] { return p.window->Destroyed(); }));

    // Started without a client, it closes at once.
    Panel q("+w 1");
    EXPECT_TRUE(q.started);
    EXPECT_TRUE(q.window->Destroyed());
    ASSERT_TRUE(g_shared->client.Acquire(kClientLockName));
}

TEST_F(PanelWindowTest, AMissingSectionEndsTheProgram)
{
    TempInstall empty; // no skin container at all
    Panel p("+w 0");
    EXPECT_TRUE(p.started);
    EXPECT_FALSE(p.created);
    ASSERT_EQ(notices.notices.size(), 2u);
    EXPECT_EQ(notices.notices[0].text, "file open error : interface\\dialog1.dxr");
    EXPECT_EQ(notices.notices[1].text, text::kReadFailed);
    EXPECT_EQ(notices.notices[1].caption, text::kCaptionError);
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The browser's caches go to a folder of the test's own, set before anything reads
    // the cache folder's name: the user's own are shared with every other browser the
    // user runs, and one that waits on another's cache never loads its page. It lives in
    // the test's working folder in the build tree, not the temporary folder: the
    // browser's helper processes may still write to it after the tests have ended and it
    // was removed.
    const std::string cache = (std::filesystem::current_path() / "panel-cache").string();
    {
        std::error_code ec;
        std::filesystem::remove_all(cache, ec);
        std::filesystem::create_directories(cache, ec);
        if (ec) {
            std::fprintf(stderr, "cannot make %s: %s\n", cache.c_str(), ec.message().c_str());
            return 1;
        }
    }
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "no display: run under scripts/with-xvfb\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
    return result;
}
