// The update dialog's window (GTK): status line, remaining-time line, progress
// bar, Cancel, and "More" showing the per-thread status list and growing the
// window by its height. Threads reach it only through Post (an idle callback on
// the GTK main loop), never directly.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "launcher/AutoUpdateDlg.h"

class CGtkUpdateView : public IUpdateView {
public:
    CGtkUpdateView();
    ~CGtkUpdateView() override;
    CGtkUpdateView(const CGtkUpdateView&) = delete;
    CGtkUpdateView& operator=(const CGtkUpdateView&) = delete;

    void Post(std::function<void()> task) override;
    void RunModal(CAutoUpdateDlg& dlg) override;
    void EndModal() override;
    void SetStatusLine(const std::string& text) override;
    void SetRemainingLine(const std::string& text) override;
    void SetProgress(bool shown, DWORD range, DWORD position) override;
    void SetStatusRows(const std::vector<std::string>& rows) override;

    // Shows or hides the status list; nothing when it is in that state already.
    void ShowFileList(bool show);
    bool FileListShown() const { return m_listShown; }

    // For tests: the widgets as the user sees them.
    GtkWidget* Window() const { return m_window; }
    std::string StatusLine() const;
    std::string RemainingLine() const;
    std::string MoreButtonText() const;
    bool ProgressShown() const;
    double ProgressFraction() const;
    std::vector<std::string> Rows() const;
    void PressCancel();
    void PressMore();
    // The dialog the window runs, while it runs.
    CAutoUpdateDlg* Dialog() const { return m_dlg; }

private:
    static gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static void OnCancelClicked(GtkButton*, gpointer self);
    static void OnMoreClicked(GtkButton*, gpointer self);

    GtkWidget* m_window = nullptr;
    GtkWidget* m_status = nullptr;
    GtkWidget* m_remaining = nullptr;
    GtkWidget* m_progress = nullptr;
    GtkWidget* m_cancel = nullptr;
    GtkWidget* m_more = nullptr;
    GtkWidget* m_listBox = nullptr;
    GtkListStore* m_rows = nullptr;
    CAutoUpdateDlg* m_dlg = nullptr;
    GMainLoop* m_loop = nullptr;
    bool m_listShown = true; // so that the first hide takes effect
    bool m_started = false;
    int m_listHeight = 120;
};

// Turns a resource text's "&" mnemonic into GTK's "_" ("&More>>" -> "_More>>").
std::string GtkMnemonic(const std::string& text);
