/*
 * Puts the update dialog on the screen and carries its events to CAutoUpdateDlg. RunModal stores
 * the dialog, shows the window and runs a main loop; the first map event calls OnShown, and
 * EndModal quits the loop. Cancel, Escape and closing the window all end in OnCancel and leave the
 * window open. Apart from Post, the methods touch widgets or the loop's state and belong on the
 * GTK thread; other threads hand their work over through Post.
 */
#include "GtkUpdateView.h"

#include <memory>

#include "launcher/LauncherStrings.h"

namespace {
gboolean RunTask(gpointer data)
{
    // Takes back the function that Post allocated, so it is freed once it has run; G_SOURCE_REMOVE
    // keeps GLib from calling again with the freed pointer.
    std::unique_ptr<std::function<void()>> task(static_cast<std::function<void()>*>(data));
    (*task)();
    return G_SOURCE_REMOVE;
}
} // namespace

// Underscores are doubled so that GTK shows them, "&&" becomes a plain "&", and a single "&"
// becomes the mnemonic mark. For example, "A_b&&c&D" gives "A__b&c_D".
std::string GtkMnemonic(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The pair has to be tested before the single "&", and ++i skips its second half;
        // otherwise "&&" would turn into two mnemonic marks.
        if (text[i] == '_') out += "__";
        else if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
        else if (text[i] == '&') out += '_';
        else out += text[i];
    }
    return out;
}

CGtkUpdateView::CGtkUpdateView()
{
    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // A reference of our own keeps m_window valid until the destructor's unref, even after the
    // window is destroyed.
    g_object_ref_sink(m_window);
    gtk_window_set_title(GTK_WINDOW(m_window), "QV Auto Update");
    gtk_window_set_resizable(GTK_WINDOW(m_window), FALSE);
    gtk_window_set_position(GTK_WINDOW(m_window), GTK_WIN_POS_CENTER);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(box), 10);
    gtk_container_add(GTK_CONTAINER(m_window), box);

    m_status = gtk_label_new("Searching for files to update..");
    m_remaining = gtk_label_new("");
    for (GtkWidget* label : {m_status, m_remaining}) {
        gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
        gtk_label_set_width_chars(GTK_LABEL(label), 48);
        gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
    }
    m_progress = gtk_progress_bar_new();
    gtk_box_pack_start(GTK_BOX(box), m_progress, FALSE, FALSE, 0);

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    m_cancel = gtk_button_new_with_label("Cancel");
    m_more = gtk_button_new_with_mnemonic(GtkMnemonic(LauncherString(10)).c_str());
    // pack_end fills from the right, so the button packed first is the outermost and Cancel stands
    // to its left.
    gtk_box_pack_end(GTK_BOX(buttons), m_more, FALSE, FALSE, 0);
    gtk_box_pack_end(GTK_BOX(buttons), m_cancel, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), buttons, FALSE, FALSE, 0);

    m_rows = gtk_list_store_new(1, G_TYPE_STRING);
    GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(m_rows));
    GtkTreeViewColumn* column =
        gtk_tree_view_column_new_with_attributes("Files", gtk_cell_renderer_text_new(), "text", 0, nullptr);
    gtk_tree_view_column_set_fixed_width(column, 400);
    gtk_tree_view_append_column(GTK_TREE_VIEW(view), column);
    m_listBox = gtk_scrolled_window_new(nullptr, nullptr);
    // The requested height is the amount by which ShowFileList grows and shrinks the window; both
    // use m_listHeight.
    gtk_widget_set_size_request(m_listBox, -1, m_listHeight);
    gtk_container_add(GTK_CONTAINER(m_listBox), view);
    gtk_box_pack_start(GTK_BOX(box), m_listBox, TRUE, TRUE, 0);

    g_signal_connect(m_window, "map-event", G_CALLBACK(&CGtkUpdateView::OnMapped), this);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(&CGtkUpdateView::OnDelete), this);
    g_signal_connect(m_window, "key-press-event", G_CALLBACK(&CGtkUpdateView::OnKey), this);
    g_signal_connect(m_cancel, "clicked", G_CALLBACK(&CGtkUpdateView::OnCancelClicked), this);
    g_signal_connect(m_more, "clicked", G_CALLBACK(&CGtkUpdateView::OnMoreClicked), this);
    // Shows the box and its contents but not the window, which stays hidden until RunModal. The
    // list has to be hidden after this call, which would show it again.
    gtk_widget_show_all(box);
    ShowFileList(false);
}

CGtkUpdateView::~CGtkUpdateView()
{
    gtk_widget_destroy(m_window);
    g_object_unref(m_window);
    g_object_unref(m_rows);
    // The loop exists only if RunModal has run at least once.
    if (m_loop) g_main_loop_unref(m_loop);
}

void CGtkUpdateView::Post(std::function<void()> task)
{
    // The task is moved to the heap because it outlives this call. Default priority is higher than
    // GLib's usual idle priority, so posted texts and results do not wait behind redrawing.
    g_idle_add_full(G_PRIORITY_DEFAULT, &RunTask, new std::function<void()>(std::move(task)), nullptr);
}

void CGtkUpdateView::RunModal(CAutoUpdateDlg& dlg)
{
    // Both fields are set before the window is shown because OnMapped reads them. dlg is only
    // borrowed and must live until this call returns.
    m_dlg = &dlg;
    m_started = false;
    if (!m_loop) m_loop = g_main_loop_new(nullptr, FALSE);
    gtk_widget_show(m_window);
    g_main_loop_run(m_loop);
    gtk_widget_hide(m_window);
    // From here on a click or a map event finds no dialog and does nothing.
    m_dlg = nullptr;
}

void CGtkUpdateView::EndModal()
{
    if (m_loop) g_main_loop_quit(m_loop);
}

gboolean CGtkUpdateView::OnMapped(GtkWidget*, GdkEvent*, gpointer self)
{
    auto* v = static_cast<CGtkUpdateView*>(self);
    // A window can be mapped again, for instance after being minimised; m_started keeps OnShown to
    // one call per RunModal.
    if (v->m_dlg && !v->m_started) {
        v->m_started = true;
        v->m_dlg->OnShown();
    }
    return FALSE;
}

gboolean CGtkUpdateView::OnDelete(GtkWidget*, GdkEvent*, gpointer self)
{
    // Closing the window is a cancel: it stays until the procedure reports.
    OnCancelClicked(nullptr, self);
    // TRUE stops GTK's default handling, which would destroy the window while the dialog still
    // uses it.
    return TRUE;
}

gboolean CGtkUpdateView::OnKey(GtkWidget*, GdkEventKey* event, gpointer self)
{
    // FALSE passes other keys on, so mnemonics and focus movement keep working.
    if (event->keyval != GDK_KEY_Escape) return FALSE;
    OnCancelClicked(nullptr, self);
    return TRUE;
}

// The delete and key handlers call this too, with a null button, so only self may be used here.
void CGtkUpdateView::OnCancelClicked(GtkButton*, gpointer self)
{
    auto* v = static_cast<CGtkUpdateView*>(self);
    if (v->m_dlg) v->m_dlg->OnCancel();
}

void CGtkUpdateView::OnMoreClicked(GtkButton*, gpointer self)
{
    auto* v = static_cast<CGtkUpdateView*>(self);
    v->ShowFileList(!v->m_listShown);
}

// Changes the height by m_listHeight and keeps the width: with 120, a window 150 high goes to 270
// and back to 150. The button's text names the opposite action, 9 while the list is shown and 10
// while it is hidden.
void CGtkUpdateView::ShowFileList(bool show)
{
    if (show == m_listShown) return;
    int width = 0, height = 0;
    // Read before the list is shown or hidden, so the new height is worked out from the old
    // layout.
    gtk_window_get_size(GTK_WINDOW(m_window), &width, &height);
    gtk_button_set_label(GTK_BUTTON(m_more), GtkMnemonic(LauncherString(show ? 9 : 10)).c_str());
    if (show) {
        gtk_widget_show(m_listBox);
        gtk_window_resize(GTK_WINDOW(m_window), width, height + m_listHeight);
    } else {
        gtk_widget_hide(m_listBox);
        // GTK accepts only positive sizes, so a window no higher than the list is asked to become
        // 1 high and GTK uses the smallest height that fits.
        gtk_window_resize(GTK_WINDOW(m_window), width, height > m_listHeight ? height - m_listHeight : 1);
    }
    m_listShown = show;
}

void CGtkUpdateView::SetStatusLine(const std::string& text) { gtk_label_set_text(GTK_LABEL(m_status), text.c_str()); }

void CGtkUpdateView::SetRemainingLine(const std::string& text)
{
    gtk_label_set_text(GTK_LABEL(m_remaining), text.c_str());
}

void CGtkUpdateView::SetProgress(bool shown, DWORD range, DWORD position)
{
    gtk_widget_set_visible(m_progress, shown);
    // A position past the range counts as full and a range of 0 as empty: 50 of 200 gives 0.25,
    // 250 of 200 gives 1.0, and there is no division by zero.
    const double fraction = range ? static_cast<double>(position > range ? range : position) / range : 0.0;
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(m_progress), fraction);
}

void CGtkUpdateView::SetStatusRows(const std::vector<std::string>& rows)
{
    // The rows are replaced as a whole, so the caller passes the complete list each time.
    gtk_list_store_clear(m_rows);
    for (const auto& row : rows) {
        GtkTreeIter it;
        gtk_list_store_append(m_rows, &it);
        // Texts are in the installation's code page; the widget wants UTF-8.
        gchar* text = g_locale_to_utf8(row.c_str(), -1, nullptr, nullptr, nullptr);
        // If the conversion fails, the row's own bytes are stored; the list store keeps a copy, so
        // the converted text can be freed.
        gtk_list_store_set(m_rows, &it, 0, text ? text : row.c_str(), -1);
        g_free(text);
    }
}

std::string CGtkUpdateView::StatusLine() const { return gtk_label_get_text(GTK_LABEL(m_status)); }
std::string CGtkUpdateView::RemainingLine() const { return gtk_label_get_text(GTK_LABEL(m_remaining)); }
std::string CGtkUpdateView::MoreButtonText() const { return gtk_button_get_label(GTK_BUTTON(m_more)); }
bool CGtkUpdateView::ProgressShown() const { return gtk_widget_get_visible(m_progress); }
double CGtkUpdateView::ProgressFraction() const { return gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(m_progress)); }

std::vector<std::string> CGtkUpdateView::Rows() const
{
    std::vector<std::string> rows;
    GtkTreeIter it;
    for (gboolean ok = gtk_tree_model_get_iter_first(GTK_TREE_MODEL(m_rows), &it); ok;
         ok = gtk_tree_model_iter_next(GTK_TREE_MODEL(m_rows), &it)) {
        gchar* text = nullptr;
        // gtk_tree_model_get hands out a copy of the string, which has to be freed here.
        gtk_tree_model_get(GTK_TREE_MODEL(m_rows), &it, 0, &text, -1);
        rows.emplace_back(text ? text : "");
        g_free(text);
    }
    return rows;
}

// Emits "clicked" as a real press does, so the same handlers run; without a running dialog a
// cancel has no effect.
void CGtkUpdateView::PressCancel() { gtk_button_clicked(GTK_BUTTON(m_cancel)); }
void CGtkUpdateView::PressMore() { gtk_button_clicked(GTK_BUTTON(m_more)); }
