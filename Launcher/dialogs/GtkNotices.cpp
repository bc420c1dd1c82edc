/*
 * Shows notices as modal GTK boxes and returns the id of the pressed button. On the owner thread
 * Show calls ShowNow directly. On another thread it puts a Pending on its own stack, queues
 * ShowPending to the main loop and sleeps until the answer is filled in, so that loop must be
 * running.
 */
#include "GtkNotices.h"

#include <gtk/gtk.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

inline constexpr UINT kRetryCancel = 0x5;

std::string Utf8(const char* text)
{
    gchar* converted = g_locale_to_utf8(text ? text : "", -1, nullptr, nullptr, nullptr);
    // Text that cannot be converted is used as it is, and null becomes an empty string.
    std::string out = converted ? converted : (text ? text : "");
    g_free(converted);
    return out;
}

int ShowNow(const std::string& text, const std::string& caption, UINT style)
{
    // The style packs two choices: 0x15 splits into icon 0x10 here and buttons 0x5 in the switch
    // below.
    const UINT icon = style & 0xF0;
    const GtkMessageType type = icon == MB_ICONSTOP          ? GTK_MESSAGE_ERROR
                                : icon == MB_ICONQUESTION    ? GTK_MESSAGE_QUESTION
                                : icon == MB_ICONWARNING     ? GTK_MESSAGE_WARNING
                                : icon == MB_ICONINFORMATION ? GTK_MESSAGE_INFO
                                                             : GTK_MESSAGE_OTHER;
    // The text goes through "%s" so that percent signs in it are not read as a format.
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
    switch (style & 0xF) {
    case MB_OKCANCEL: gtk_dialog_add_buttons(GTK_DIALOG(box), "OK", IDOK, "Cancel", IDCANCEL, nullptr); break;
    case MB_YESNO: gtk_dialog_add_buttons(GTK_DIALOG(box), "_Yes", IDYES, "_No", IDNO, nullptr); break;
    case kRetryCancel: gtk_dialog_add_buttons(GTK_DIALOG(box), "_Retry", 4, "Cancel", IDCANCEL, nullptr); break;
    default: gtk_dialog_add_buttons(GTK_DIALOG(box), "OK", IDOK, nullptr); break;
    }
    const int answer = gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    // Button ids are positive, while GTK's own responses, such as closing the window, are
    // negative.
    if (answer > 0) return answer;
    // Closed without a button: the box's cancelling answer.
    return (style & 0xF) == MB_OK ? IDOK : (style & 0xF) == MB_YESNO ? IDNO : IDCANCEL;
}

struct Pending {
    std::string text, caption;
    UINT style = 0;
    int answer = 0;
    bool done = false;
    std::mutex lock;
    std::condition_variable wake;
};

gboolean ShowPending(gpointer data)
{
    auto* p = static_cast<Pending*>(data);
    const int answer = ShowNow(p->text, p->caption, p->style);
    std::lock_guard<std::mutex> lock(p->lock);
    p->answer = answer;
    p->done = true;
    // Notified with the lock still held, so the waiting thread cannot return and destroy Pending
    // while notify_one is using it.
    p->wake.notify_one();
    return G_SOURCE_REMOVE;
}

} // namespace

int CGtkNoticeSink::Show(const char* text, const char* caption, UINT style)
{
    // The owner must not wait below: it would block the very loop that has to run ShowPending.
    if (std::this_thread::get_id() == m_owner) return ShowNow(Utf8(text), Utf8(caption), style);
    Pending p;
    p.text = Utf8(text);
    p.caption = Utf8(caption);
    p.style = style;
    g_idle_add(&ShowPending, &p);
    std::unique_lock<std::mutex> lock(p.lock);
    // The predicate covers an answer that arrives before the wait begins, as well as spurious
    // wakeups.
    p.wake.wait(lock, [&] { return p.done; });
    return p.answer;
}
