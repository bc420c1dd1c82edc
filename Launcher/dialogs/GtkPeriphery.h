// The launcher's other dialogs, which it carries but never opens: the list of
// queued updates (Yes, No, Cancel and a toggle for the file list), the update
// source settings, a plain question and the update error box.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "launcher/UpdateListModel.h"

inline constexpr int kAnswerNo = 1006;

class CGtkUpdateListDlg {
public:
    explicit CGtkUpdateListDlg(const UpdateListModel& model);
    ~CGtkUpdateListDlg();
    CGtkUpdateListDlg(const CGtkUpdateListDlg&) = delete;
    CGtkUpdateListDlg& operator=(const CGtkUpdateListDlg&) = delete;

    // Shows or hides the totals line and the list; nothing when already so.
    void ShowList(bool show);
    bool ListShown() const { return m_shown; }
    // Runs the dialog: IDOK, kAnswerNo or IDCANCEL.
    int Run();

    GtkWidget* Window() const { return m_dialog; }
    std::string Question() const { return gtk_label_get_text(GTK_LABEL(m_question)); }
    std::string ToggleText() const { return gtk_button_get_label(GTK_BUTTON(m_toggle)); }
    int RowCount() const { return gtk_tree_model_iter_n_children(GTK_TREE_MODEL(m_store), nullptr); }
    bool TotalsVisible() const { return gtk_widget_get_visible(m_totals); }

private:
    GtkWidget* m_dialog = nullptr;
    GtkWidget* m_question = nullptr;
    GtkWidget* m_totals = nullptr;
    GtkWidget* m_list = nullptr;
    GtkWidget* m_toggle = nullptr;
    GtkListStore* m_store = nullptr;
    bool m_shown = true;
};

// The update-source choice: index 0 FTP only, 1 HTTP only, 2 either; -1 until chosen.
class CGtkUpdateSettingsDlg {
public:
    CGtkUpdateSettingsDlg();
    ~CGtkUpdateSettingsDlg();
    CGtkUpdateSettingsDlg(const CGtkUpdateSettingsDlg&) = delete;
    CGtkUpdateSettingsDlg& operator=(const CGtkUpdateSettingsDlg&) = delete;
    int Run();
    GtkWidget* Window() const { return m_dialog; }
    GtkWidget* Choices() const { return m_combo; }
    int chosen = -1;

private:
    GtkWidget* m_dialog = nullptr;
    GtkWidget* m_combo = nullptr;
};

// A question with OK and Cancel; the error box with its settings button (IDOK).
GtkWidget* CreateUpdateConfirmDialog(const std::string& caption, const std::string& text);
GtkWidget* CreateUpdateErrorDialog();
