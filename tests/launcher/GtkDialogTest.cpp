// The launcher's GTK windows under Xvfb: the update dialog's lines, rows, progress
// bar, Cancel and "More" toggle, a real run through the window, the notice boxes
// and the periphery dialogs.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <thread>

#include "GtkNotices.h"
#include "GtkPeriphery.h"
#include "GtkUpdateView.h"
#include "LauncherTestSupport.h"
#include "RecordingNotices.h"
#include "TempInstall.h"
#include "launcher/FileOps.h"
#include "launcher/LauncherStrings.h"

namespace {

// Drives real GTK widgets on the test's own thread, where nothing is resized or answered unless
// the main loop turns. Pump turns it for 50 rounds with 2 ms between them, about 100 ms, so that
// replies from the display can arrive before a test measures. Where a call blocks, as an update
// run or a notice box does, a timeout added beforehand plays the user from inside that loop.
// GtkRunTest adds a temporary installation and a local update server, and runs the update dialog
// on the GTK view.
void Pump()
{
    for (int i = 0; i < 50; ++i) {
        while (gtk_events_pending()) gtk_main_iteration();
        g_usleep(2000);
    }
}

// GTK reports the size it last learned from the display, so Pump has to run before this is called.
int Height(GtkWidget* w)
{
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(w), &width, &height);
    return height;
}

class GtkDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // gtk_init_check returns false without a display, where gtk_init would end the whole
        // program.
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display (run under scripts/with-xvfb)";
    }
};

TEST_F(GtkDialogTest, LinesRowsAndProgress)
{
    CGtkUpdateView view;
    EXPECT_EQ(view.StatusLine(), "Searching for files to update..");
    view.SetRemainingLine("Estimating remaining time..");
    // The bar is hidden with a range of 0, and the remaining line must stay as it was set.
    view.SetProgress(false, 0, 0);
    EXPECT_EQ(view.RemainingLine(), "Estimating remaining time..");
    EXPECT_FALSE(view.ProgressShown());
    // Position 50 in a range of 200 gives the fraction 0.25.
    view.SetProgress(true, 200, 50);
    EXPECT_TRUE(view.ProgressShown());
    EXPECT_DOUBLE_EQ(view.ProgressFraction(), 0.25);
    view.SetStatusRows({"a.bin(10 bytes/20 bytes)", "b.bin(7 bytes,total unknown)"});
    EXPECT_EQ(view.Rows(), (std::vector<std::string>{"a.bin(10 bytes/20 bytes)", "b.bin(7 bytes,total unknown)"}));
    view.SetStatusRows({});
    EXPECT_TRUE(view.Rows().empty());
}

TEST_F(GtkDialogTest, MoreShowsTheListAndGrowsTheWindow)
{
    CGtkUpdateView view;
    gtk_widget_show(view.Window());
    Pump();
    // Taken after Pump, so it is the settled height of the folded window, which the second press
    // must restore exactly.
    const int small = Height(view.Window());
    EXPECT_FALSE(view.FileListShown());
    EXPECT_EQ(view.MoreButtonText(), "_More>>");
    view.PressMore();
    Pump();
    EXPECT_TRUE(view.FileListShown());
    EXPECT_EQ(view.MoreButtonText(), "_More<<");
    // Only a lower bound of 60 pixels, since the real growth depends on font and theme.
    EXPECT_GT(Height(view.Window()), small + 60);
    view.PressMore();
    Pump();
    EXPECT_FALSE(view.FileListShown());
    EXPECT_EQ(Height(view.Window()), small);
    view.ShowFileList(false); // already hidden: nothing
    EXPECT_EQ(view.MoreButtonText(), "_More>>");
}

class GtkRunTest : public GtkDialogTest {
protected:
    // The server folder is named after the installation folder, so install must be declared before
    // server. It lies beside that folder, not in it, and therefore needs its own removal.
    GtkRunTest() : server(install.Root().string() + "-server")
    {
        // The explicit length keeps the zero bytes, at which a plain C string would end.
        install.Write("ver.pat", std::string("\x07\0\0\0", 4));
    }
    ~GtkRunTest() override
    {
        std::error_code ec;
        // With an error code a failed removal does not throw out of the destructor.
        std::filesystem::remove_all(server.Dir(), ec);
    }
    // The base address is set outside the dialog, so it has to be in place before the run. The key
    // is that of the server's own signer, which signed the manifest. The dialog ends with this
    // call, while the view belongs to the caller and can still be examined.
    UpdateResultPtr Run(CGtkUpdateView& view, const UpdateServerProcess& process)
    {
        SetUpdateBaseAddress(process.Url());
        UpdateSettings s;
        s.root = install.Root();
        s.updateKeyHex = server.signer.PublicKeyHex();
        CAutoUpdateDlg dlg(view, s);
        return dlg.RunUpdate();
    }
    TempInstall install;
    RecordingNotices notices;
    ServerBuilder server;
};

TEST_F(GtkRunTest, TheWindowRunsAnUpdate)
{
    server.Offer("Data\\a.txt", "fetched through the window");
    // Finish writes the lists and the signed manifest from what was offered so far, so it follows
    // the last Offer.
    server.Finish();
    UpdateServerProcess process(server.Dir());
    CGtkUpdateView view;
    const auto r = Run(view, process);
    EXPECT_EQ(r->code, kUpdateSuccess) << r->GetText();
    EXPECT_EQ(install.Read("Data/a.txt"), "fetched through the window");
    EXPECT_EQ(view.StatusLine(), "Auto Update in progress..");
    EXPECT_FALSE(gtk_widget_get_visible(view.Window()));
}

TEST_F(GtkRunTest, CancelInTheWindowEndsSilently)
{
    server.Offer("Slow.bin", std::string(400000, 's'));
    server.Finish();
    // Slowed down so that the file's row appears while the download is still under way.
    UpdateServerProcess process(server.Dir(), {"--throttle", "4096"});
    CGtkUpdateView view;
    // Looks every 10 ms for a row beginning with "Slow.bin(", presses Cancel once the download
    // shows there, and then removes itself.
    const guint poll = g_timeout_add(
        10,
        +[](gpointer data) -> gboolean {
            auto* v = static_cast<CGtkUpdateView*>(data);
            for (const auto& row : v->Rows())
                if (row.rfind("Slow.bin(", 0) == 0) {
                    v->PressCancel();
                    return G_SOURCE_REMOVE;
                }
            return G_SOURCE_CONTINUE;
        },
        &view);
    const auto r = Run(view, process);
    // The poll is normally gone by now, and GLib complains when an unknown id is removed, so it is
    // looked up first. If still there it must go, because it points to view.
    if (GSource* s = g_main_context_find_source_by_id(nullptr, poll)) g_source_destroy(s);
    EXPECT_EQ(r->code, kUpdateCancelled);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "Slow.bin"));
}

// Answers each message box on screen with IDCANCEL and keeps running, so one timeout serves
// several boxes. Freeing the list leaves the windows alone.
gboolean AnswerBoxes(gpointer)
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data)))
            gtk_dialog_response(GTK_DIALOG(w->data), IDCANCEL);
    g_list_free(windows);
    return G_SOURCE_CONTINUE;
}

TEST_F(GtkDialogTest, NoticesShowAsBoxesAlsoFromOtherThreads)
{
    CGtkNoticeSink sink;
    const guint answering = g_timeout_add(20, &AnswerBoxes, nullptr);
    // Show blocks until the timeout answers. The response is handed back as it is, even though
    // this box has only an OK button.
    EXPECT_EQ(sink.Show("File not found: x", "QVl", MB_OK | MB_ICONSTOP), IDCANCEL);
    int fromWorker = 0;
    bool done = false;
    std::thread worker([&] {
        fromWorker = sink.Show("Retry?", "QV Pre-loader", 0x5);
        done = true;
    });
    while (!done) {
        gtk_main_iteration_do(FALSE);
        g_usleep(1000);
    }
    worker.join();
    g_source_remove(answering);
    EXPECT_EQ(fromWorker, IDCANCEL);
}

TEST_F(GtkDialogTest, ThePeripheryDialogs)
{
    std::deque<CUpdateFileEntry> queue(3);
    queue[0].name = "a";
    queue[1].name = "b";
    queue[2].name = "c";
    CGtkUpdateListDlg list(BuildUpdateListModel(queue));
    EXPECT_EQ(list.Question(), LauncherString(4));
    EXPECT_EQ(list.RowCount(), 3);
    // The list starts folded; the totals and the button text change together with it.
    EXPECT_FALSE(list.ListShown());
    EXPECT_FALSE(list.TotalsVisible());
    EXPECT_EQ(list.ToggleText(), "_More>>");
    list.ShowList(true);
    EXPECT_TRUE(list.TotalsVisible());
    EXPECT_EQ(list.ToggleText(), "_More<<");

    CGtkUpdateSettingsDlg settings;
    EXPECT_EQ(settings.chosen, -1);
    // A null parent makes GTK count the top-level rows, which are the choices.
    EXPECT_EQ(gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(settings.Choices())), nullptr), 3);
    GtkWidget* confirm = CreateUpdateConfirmDialog("Caption", "Text");
    GtkWidget* error = CreateUpdateErrorDialog();
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(error)), "자동 업데이트 오류");
    // GTK itself holds a reference to a top-level window, so these two stay alive until destroyed
    // explicitly.
    gtk_widget_destroy(confirm);
    gtk_widget_destroy(error);
}

} // namespace
