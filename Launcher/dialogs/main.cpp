// QVl: the auto-update launcher. Brings the installation up to date from the
// update server in its update dialog, then starts the client (or restarts
// through QV when it had to stage files in use).
#include <gtk/gtk.h>

#include <cstdlib>

#include "GtkNotices.h"
#include "GtkUpdateView.h"
#include "launcher/HeadlessUpdateView.h"
#include "launcher/LaunchOptions.h"
#include "launcher/LauncherApp.h"

int main(int argc, char** argv)
{
    // The password leaves the process's visible arguments before anything else.
    const auto args = TakeArguments(argc, argv);
    int gtkArgc = 1;
    char** gtkArgv = argv;
    const bool display = gtk_init_check(&gtkArgc, &gtkArgv);
    // RHM_HEADLESS (as for the client): nobody is there to answer a box, so notices
    // go to standard error; the window still shows where there is a display.
    const char* headless = std::getenv("RHM_HEADLESS");
    CGtkNoticeSink gtkNotices;
    if (display && !(headless && *headless && *headless != '0')) platform::SetNoticeSink(&gtkNotices);

    CLauncherApp app([display](const UpdateSettings& settings) {
        if (!display) {
            // No display: the same run without a window, notices on standard error.
            CHeadlessUpdateView view;
            CAutoUpdateDlg dlg(view, settings);
            return dlg.RunUpdate();
        }
        CGtkUpdateView view;
        CAutoUpdateDlg dlg(view, settings);
        return dlg.RunUpdate();
    });
    const int status = app.InitInstance(args);
    platform::SetNoticeSink(nullptr);
    return status;
}
