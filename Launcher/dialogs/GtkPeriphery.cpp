/*
 * Builds the update list, the update settings, a confirmation and an update error as GTK dialogs
 * whose button ids come back as the response. The two classes hold their own reference to the
 * dialog; Run only hides it, so it can be run again until the destructor destroys it. The two
 * Create functions return a dialog that is still hidden, and the caller runs and destroys it.
 */
#include "GtkPeriphery.h"

#include "GtkUpdateView.h"
#include "launcher/LauncherStrings.h"
#include "platform/Notice.h"

namespace {
GtkWidget* Label(const std::string& text)
{
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    return label;
}
} // namespace

CGtkUpdateListDlg::CGtkUpdateListDlg(const UpdateListModel& model)
{
    m_dialog = gtk_dialog_new();
    // GTK keeps a reference to a toplevel window until it is destroyed. This second one keeps
    // m_dialog valid until the destructor's unref.
    g_object_ref_sink(m_dialog);
    gtk_window_set_title(GTK_WINDOW(m_dialog), "Updated files found");
    gtk_dialog_add_button(GTK_DIALOG(m_dialog), "_Yes", IDOK);
    gtk_dialog_add_button(GTK_DIALOG(m_dialog), "_No", kAnswerNo);
    gtk_dialog_add_button(GTK_DIALOG(m_dialog), "_Cancel", IDCANCEL);
    gtk_dialog_set_default_response(GTK_DIALOG(m_dialog), IDOK);
    m_toggle = gtk_button_new_with_mnemonic("_Simple");
    // As an action widget the toggle sits beside the answers, but a press also emits "response"
    // with GTK_RESPONSE_NONE, which the handler below has to swallow.
    gtk_dialog_add_action_widget(GTK_DIALOG(m_dialog), m_toggle, GTK_RESPONSE_NONE);
    g_signal_connect(m_toggle, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                         auto* d = static_cast<CGtkUpdateListDlg*>(self);
                         d->ShowList(!d->m_shown);
                     }),
                     this);
    // The toggle is not an answer: keep the dialog running when it is pressed.
    g_signal_connect(m_dialog, "response", G_CALLBACK(+[](GtkDialog* dialog, int response, gpointer) {
                         // gtk_dialog_run connects its own response handler when it starts, so
                         // this one, connected in the constructor, runs first and can stop the
                         // signal before the dialog ends.
                         if (response == GTK_RESPONSE_NONE) g_signal_stop_emission_by_name(dialog, "response");
                     }),
                     nullptr);

    GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(m_dialog));
    m_question = Label(model.question);
    m_totals = Label(model.totals);
    gtk_box_pack_start(GTK_BOX(area), m_question, FALSE, FALSE, 4);
    gtk_box_pack_start(GTK_BOX(area), m_totals, FALSE, FALSE, 4);

    // The store is created with a reference that belongs to this object, and the view takes
    // another. RowCount therefore reads it directly, and the destructor drops it.
    m_store = gtk_list_store_new(3, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
    GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(m_store));
    const int widths[3] = {180, 70, 100};
    for (int i = 0; i < 3; ++i) {
        // Column i takes its title from model.columns[i] and its text from store column i, so
        // titles, widths and row fields must keep the same order.
        GtkTreeViewColumn* c = gtk_tree_view_column_new_with_attributes(
            model.columns[i].c_str(), gtk_cell_renderer_text_new(), "text", i, nullptr);
        gtk_tree_view_column_set_fixed_width(c, widths[i]);
        gtk_tree_view_append_column(GTK_TREE_VIEW(view), c);
    }
    for (const auto& row : model.rows) {
        GtkTreeIter it;
        gtk_list_store_append(m_store, &it);
        gtk_list_store_set(m_store, &it, 0, row[0].c_str(), 1, row[1].c_str(), 2, row[2].c_str(), -1);
    }
    m_list = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_widget_set_size_request(m_list, -1, 140);
    gtk_container_add(GTK_CONTAINER(m_list), view);
    gtk_box_pack_start(GTK_BOX(area), m_list, TRUE, TRUE, 4);
    gtk_widget_show_all(area);
    // Has to follow gtk_widget_show_all, which would make the hidden parts visible again. m_shown
    // starts as true, so this call is not skipped as a repeat, and it also sets the toggle's text
    // for the hidden state.
    ShowList(false);
}

CGtkUpdateListDlg::~CGtkUpdateListDlg()
{
    // Destroying closes the window and releases its children; the unref calls then drop the
    // references held here.
    gtk_widget_destroy(m_dialog);
    g_object_unref(m_dialog);
    g_object_unref(m_store);
}

void CGtkUpdateListDlg::ShowList(bool show)
{
    if (show == m_shown) return;
    gtk_widget_set_visible(m_totals, show);
    gtk_widget_set_visible(m_list, show);
    gtk_button_set_label(GTK_BUTTON(m_toggle), GtkMnemonic(UpdateListToggleText(show)).c_str());
    m_shown = show;
}

int CGtkUpdateListDlg::Run()
{
    const int answer = gtk_dialog_run(GTK_DIALOG(m_dialog));
    gtk_widget_hide(m_dialog);
    // Closing the window gives a negative GTK response, which is reported as a cancel like the
    // button.
    return answer == IDOK || answer == kAnswerNo ? answer : IDCANCEL;
}

CGtkUpdateSettingsDlg::CGtkUpdateSettingsDlg()
{
    m_dialog = gtk_dialog_new_with_buttons("설정", nullptr, GTK_DIALOG_MODAL, "확인", IDOK, "취소", IDCANCEL, nullptr);
    g_object_ref_sink(m_dialog);
    GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(m_dialog));
    gtk_box_pack_start(GTK_BOX(area), gtk_label_new_with_mnemonic("자동 업데이트 순서(_U)"), FALSE, FALSE, 4);
    m_combo = gtk_combo_box_text_new();
    // The order of the entries gives chosen its meaning; moving one changes what a stored index
    // stands for.
    for (const char* entry : {"FTP만 사용", "HTTP만 사용(파이어월에서 권장)", "FTP 또는 HTTP 사용(권장)"})
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(m_combo), entry);
    gtk_box_pack_start(GTK_BOX(area), m_combo, FALSE, FALSE, 4);
    gtk_widget_show_all(area);
}

CGtkUpdateSettingsDlg::~CGtkUpdateSettingsDlg()
{
    gtk_widget_destroy(m_dialog);
    g_object_unref(m_dialog);
}

int CGtkUpdateSettingsDlg::Run()
{
    // Starts from the last confirmed choice, so a selection abandoned with Cancel is gone the next
    // time. With chosen at -1 no entry is selected, and OK without a selection leaves it at -1.
    gtk_combo_box_set_active(GTK_COMBO_BOX(m_combo), chosen);
    const int answer = gtk_dialog_run(GTK_DIALOG(m_dialog));
    gtk_widget_hide(m_dialog);
    if (answer == IDOK) chosen = gtk_combo_box_get_active(GTK_COMBO_BOX(m_combo));
    return answer == IDOK ? IDOK : IDCANCEL;
}

GtkWidget* CreateUpdateConfirmDialog(const std::string& caption, const std::string& text)
{
    GtkWidget* d = gtk_dialog_new_with_buttons(caption.c_str(), nullptr, GTK_DIALOG_MODAL, "OK", IDOK, "Cancel",
                                               IDCANCEL, nullptr);
    GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(d));
    gtk_box_pack_start(GTK_BOX(area), Label(text), TRUE, TRUE, 4);
    // Shows the contents only; the window itself appears when the caller runs or shows it.
    gtk_widget_show_all(area);
    return d;
}

GtkWidget* CreateUpdateErrorDialog()
{
    // The settings button answers IDOK, so the caller can tell a wish to open the settings from a
    // cancel.
    GtkWidget* d = gtk_dialog_new_with_buttons("자동 업데이트 오류", nullptr, GTK_DIALOG_MODAL, "자동 업데이트 설정",
                                               IDOK, "취소", IDCANCEL, nullptr);
    GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(d));
    gtk_box_pack_start(GTK_BOX(area),
                       Label("자동 업데이트 중 오류가 발생했습니다. 혹시, 업데이트를 위한 설정이 바르지 않을 수 "
                             "있으니, 설정을 확인해 주시기 바랍니다."),
                       TRUE, TRUE, 4);
    gtk_widget_show_all(area);
    return d;
}
