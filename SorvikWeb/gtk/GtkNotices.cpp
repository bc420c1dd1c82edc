/*
 * Shows a modal GTK warning with a single OK button; the returned answer depends on the style
 * alone.
 */
#include "GtkNotices.h"

#include <gtk/gtk.h>

namespace sorvikweb {
namespace {

gchar* ToUtf8(const char* text)
{
    // When the conversion fails, invalid bytes are replaced instead, so there is still a string,
    // which the caller must free.
    gchar* utf8 = g_convert(text ? text : "", -1, "UTF-8", "CP949", nullptr, nullptr, nullptr);
    return utf8 ? utf8 : g_utf8_make_valid(text ? text : "", -1);
}

} // namespace

int GtkNotices::Show(const char* text, const char* caption, UINT style)
{
    gchar* body = ToUtf8(text);
    gchar* title = ToUtf8(caption);
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_OK, "%s", body);
    gtk_window_set_title(GTK_WINDOW(box), title);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    g_free(body);
    g_free(title);
    return platform::DefaultAnswer(style);
}

} // namespace sorvikweb
