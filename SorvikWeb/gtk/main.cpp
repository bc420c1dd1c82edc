// sorvikweb: the web board panel. One process per start: the first start of a page
// shows the page's panel, later ones pass their request to it and end.
#include <gtk/gtk.h>

#include "GtkNotices.h"
#include "PanelWindow.h"
#include "platform/Notice.h"
#include "sorvikweb/PageLink.h"
#include "sorvikweb/PanelOptions.h"

int main(int argc, char** argv)
{
    using namespace sorvikweb;
    PanelOptions options;
    if (ParseOptions(CommandLineOf(argc, argv), options) == ParseResult::EndNow) return 0;
    if (options.pageIndex < 0) return 0;

    // Without a display the panel still steers a running one; notices then go to
    // standard error.
    const bool haveDisplay = gtk_init_check(&argc, &argv);
    GtkNotices notices;
    if (haveDisplay) platform::SetNoticeSink(&notices);

    PageLink link;
    if (!link.Start(options) || !haveDisplay) return 0;
    PanelWindow panel(options, link);
    panel.onDestroyed = [] { gtk_main_quit(); };
    if (!panel.Create()) return 0;
    if (!panel.Destroyed()) gtk_main();
    platform::SetNoticeSink(nullptr);
    return 0;
}
