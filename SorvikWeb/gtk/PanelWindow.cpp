/*
 * Runs a borderless, skinned GTK window around a WebKit view. Create loads the skin section,
 * builds and lays out the widgets, and starts two main loop sources, one for messages from the
 * link and one that watches the client's lock. Static callbacks turn GTK signals into member
 * calls, which share the skin images, m_layout and m_flags. LayoutWindow acts only while flag 0x02
 * is set, so code that changes the skin sets it first. Closing ends in OnDestroy, which nulls
 * m_window; code after a call that may close the panel has to test that pointer again.
 */
#include "PanelWindow.h"

#include <glib-unix.h>

#include <cstdio>
#include <cstring>

#include "platform/InstanceLock.h"
#include "platform/Notice.h"
#include "sorvikweb/Texts.h"

namespace sorvikweb {
namespace {

constexpr const char* kButtonTips[3] = {"Reflesh", "Minimize", "Close"};

// The rows are packed at width * 3 bytes with no padding. No destroy function is passed, so
// dropping the pixbuf leaves the pixels with the image.
GdkPixbuf* PixbufOf(const SkinImage& image)
{
    // A view of the image's pixels, valid while the image is.
    return gdk_pixbuf_new_from_data(image.rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, image.width, image.height,
                                    image.width * 3, nullptr, nullptr);
}

void ScreenSize(int& width, int& height)
{
    // These defaults stand when there is no display or no monitor to ask.
    width = 1024;
    height = 768;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // A display may name no primary monitor, so the first one serves instead.
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return;
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    width = area.width;
    height = area.height;
}

// Carries a load from OnDecidePolicy to the idle callback. It owns a reference on the view, which
// LoadWithoutHeaders drops after use, so the view survives if the panel closes in between.
struct PendingLoad {
    WebKitWebView* view;
    std::string uri;
};

gboolean LoadWithoutHeaders(gpointer data)
{
    auto* load = static_cast<PendingLoad*>(data);
    webkit_web_view_load_uri(load->view, load->uri.c_str());
    g_object_unref(load->view);
    delete load;
    return G_SOURCE_REMOVE;
}

} // namespace

PanelWindow::PanelWindow(PanelOptions& options, PageLink& link) : m_options(options), m_link(link) {}

PanelWindow::~PanelWindow()
{
    // Destroying the window runs OnDestroy while this object still exists, which removes the
    // sources that hold a pointer to it.
    if (m_window) gtk_widget_destroy(m_window);
}

bool PanelWindow::Create()
{
    if (m_options.alert) m_flags |= kFlagAlert;
    // Comes before any widget is made, so a failure leaves m_window null and nothing to undo.
    if (!LoadSkinSection()) return false;

    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(m_window), FALSE);
    gtk_widget_set_app_paintable(m_window, TRUE);
    // The window must ask for these events, or the handlers for dragging and double clicks would
    // not receive them.
    gtk_widget_add_events(m_window, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
    SetTitle("@Ambrel %s");
    m_fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(m_window), m_fixed);

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    m_view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_settings(settings));
    g_object_unref(settings);
    gtk_fixed_put(GTK_FIXED(m_fixed), GTK_WIDGET(m_view), 0, 0);
    // No context menu, no new windows.
    g_signal_connect(m_view, "context-menu",
                     G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*) -> gboolean {
                         return TRUE;
                     }),
                     nullptr);
    g_signal_connect(m_view, "create",
                     G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*) -> GtkWidget* { return nullptr; }),
                     nullptr);
    g_signal_connect(m_view, "button-press-event", G_CALLBACK(OnViewButton), this);
    g_signal_connect(m_view, "button-release-event", G_CALLBACK(OnViewButton), this);
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                         // The page has arrived: show the panel now.
                         auto* panel = static_cast<PanelWindow*>(self);
                         // Committed means that data has begun to arrive, not that the page is
                         // complete. The show timer is stopped because its only task is done here.
                         if (event != WEBKIT_LOAD_COMMITTED || !panel->m_window) return;
                         panel->StopShowTimer();
                         gtk_widget_show(panel->m_window);
                     }),
                     this);

    for (int b = 0; b < 3; ++b) {
        m_buttons[b] = gtk_event_box_new();
        m_buttonImages[b] = gtk_image_new();
        gtk_container_add(GTK_CONTAINER(m_buttons[b]), m_buttonImages[b]);
        gtk_widget_set_tooltip_text(m_buttons[b], kButtonTips[b]);
        // The stored index lets the single OnSkinButton handler tell the three buttons apart.
        g_object_set_data(G_OBJECT(m_buttons[b]), "button", GINT_TO_POINTER(b));
        g_signal_connect(m_buttons[b], "button-release-event", G_CALLBACK(OnSkinButton), this);
        gtk_fixed_put(GTK_FIXED(m_fixed), m_buttons[b], 0, 0);
        // Otherwise gtk_widget_show_all below would also show buttons that LayoutWindow hid
        // because they have no image.
        gtk_widget_set_no_show_all(m_buttons[b], TRUE);
    }

    g_signal_connect(m_window, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(m_window, "key-press-event", G_CALLBACK(OnKeyEvent), this);
    g_signal_connect(m_window, "button-press-event", G_CALLBACK(OnButtonEvent), this);
    g_signal_connect(m_window, "button-release-event", G_CALLBACK(OnButtonEvent), this);
    g_signal_connect(m_window, "motion-notify-event", G_CALLBACK(OnMotionEvent), this);
    g_signal_connect(m_window, "notify::is-active", G_CALLBACK(OnActiveChanged), this);
    // The shape is applied again whenever the window is mapped, for instance when it comes back
    // after being hidden.
    g_signal_connect(m_window, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         static_cast<PanelWindow*>(self)->ApplyShape();
                         return FALSE;
                     }),
                     this);
    g_signal_connect(m_window, "window-state-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* e, gpointer self) -> gboolean {
                         auto* panel = static_cast<PanelWindow*>(self);
                         // Also records iconifying done by the desktop. Such a change does not set
                         // kFlagSelfMinimised, so the panel does not undo it by itself.
                         if (e->changed_mask & GDK_WINDOW_STATE_ICONIFIED)
                             panel->m_minimised = (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
                         return FALSE;
                     }),
                     this);
    g_signal_connect(m_window, "destroy", G_CALLBACK(OnDestroy), this);

    m_flags |= 0x02;
    LayoutWindow();
    gtk_widget_show_all(m_window);
    // The ApplyShape call inside LayoutWindow returned early, because the window was not realized
    // until it was shown.
    ApplyShape();

    if (m_link.MessageFd() >= 0) m_messageSource = g_unix_fd_add(m_link.MessageFd(), G_IO_IN, OnMessages, this);
    // The timer repeats the check made once directly below. If that one fails the panel is already
    // closed, yet Create still returns true, so the result does not prove that a window exists.
    m_watchSource = g_timeout_add(kClientWatchMs, OnClientWatch, this);
    // Started without a client: nothing to stand beside.
    if (!CheckClient()) return true;

    // Only pages 1 and 2 get the first-load headers; the others start without any.
    if (m_options.pageIndex == 1 || m_options.pageIndex == 2) Navigate(m_address, FirstLoadHeaders(m_options));
    else Navigate(m_address, {});
    return true;
}

bool PanelWindow::LoadSkinSection()
{
    m_link.MarkRunning();
    std::string text;
    // Parsed into a local first, so a failed read leaves m_section as it was.
    SkinSection section;
    if (!ReadSkinSection(kSkinContainerPath, m_options.pageName, text) || !ParseSkinSection(text, section)) {
        MessageBoxA(nullptr, text::kReadFailed, text::kCaptionError, MB_OK);
        return false;
    }
    m_section = section;
    // Only the first five images are loaded here; the button images follow in LayoutWindow.
    for (int slot = 0; slot < 5; ++slot) LoadSkinGif(section.images[slot], m_images[slot]);
    // Navigate later compares origins with this address to decide whether the panel's headers may
    // be sent.
    m_address = PageAddress(section.address, m_options.pageIndex, m_options.params[1]);
    ++m_skinLoads;
    return true;
}

// Drops the images and the section and hides the buttons, but leaves m_layout standing until
// LayoutWindow computes a new one.
void PanelWindow::ClearSkin()
{
    for (auto& image : m_images) image = {};
    m_section = {};
    for (auto* button : m_buttons)
        if (button) gtk_widget_hide(button);
}

void PanelWindow::LayoutWindow()
{
    // The flag makes a layout run once per request; without it the call does nothing.
    if (!(m_flags & 0x02) || !m_window) return;
    m_flags &= ~0x02;
    SkinSizes sizes;
    // The button images must be in their slots before the sizes are collected, since the layout is
    // computed from those.
    for (int b = 0; b < 3; ++b) LoadSkinGif(m_section.buttons[b].image, m_images[kRefresh + b]);
    for (int slot = 0; slot < kSlots; ++slot) {
        sizes.width[slot] = m_images[slot].width;
        sizes.height[slot] = m_images[slot].height;
    }
    int screenW = 0, screenH = 0;
    ScreenSize(screenW, screenH);
    m_layout = ComputeLayout(sizes, m_section, screenW, screenH);
    // A fresh layout is the expanded one, even if the panel was collapsed before.
    m_collapsed = false;
    // The view has no border of its own, so it takes the inner rectangle as it is.
    gtk_fixed_move(GTK_FIXED(m_fixed), GTK_WIDGET(m_view), m_layout.inner.x, m_layout.inner.y);
    // GTK reads a request of -1 as the natural size, so an empty inner area is raised to 1.
    gtk_widget_set_size_request(GTK_WIDGET(m_view), m_layout.innerWidth > 0 ? m_layout.innerWidth : 1,
                                m_layout.innerHeight > 0 ? m_layout.innerHeight : 1);
    gtk_widget_show(GTK_WIDGET(m_view));
    for (int b = 0; b < 3; ++b) {
        gtk_widget_hide(m_buttons[b]);
        const SkinImage& image = m_images[kRefresh + b];
        if (m_section.buttons[b].image.empty() || image.Empty()) continue;
        GdkPixbuf* view = PixbufOf(image);
        // The image widget keeps its pixbuf after ClearSkin has discarded the pixels, so it gets a
        // copy of its own and not the view.
        GdkPixbuf* copy = gdk_pixbuf_copy(view);
        gtk_image_set_from_pixbuf(GTK_IMAGE(m_buttonImages[b]), copy);
        g_object_unref(copy);
        g_object_unref(view);
        gtk_widget_show(m_buttonImages[b]);
        gtk_widget_show(m_buttons[b]);
    }
    PlaceButtons(m_layout.buttonAt);
    gtk_window_resize(GTK_WINDOW(m_window), m_layout.windowWidth, m_layout.windowHeight);
    gtk_window_move(GTK_WINDOW(m_window), m_layout.window.x, m_layout.window.y);
    ApplyShape();
    gtk_widget_queue_draw(m_window);
}

void PanelWindow::PlaceButtons(const Point* at)
{
    for (int b = 0; b < 3; ++b) gtk_fixed_move(GTK_FIXED(m_fixed), m_buttons[b], at[b].x, at[b].y);
}

// Builds the window outline from the runs that KeyCutRuns finds in the frame images, shifted to
// their places, plus the inner rectangle for the page. What lies outside is neither shown nor
// clickable. A window that is not realized has nothing to shape yet, hence the early return.
void PanelWindow::ApplyShape()
{
    if (!m_window || !gtk_widget_get_realized(m_window)) return;
    cairo_region_t* shape = cairo_region_create();
    for (int slot = kTop; slot <= kBottom; ++slot) {
        if (m_images[slot].Empty()) continue;
        for (const Rect& r : KeyCutRuns(m_images[slot], m_layout.slotAt[slot].x, m_layout.slotAt[slot].y)) {
            const cairo_rectangle_int_t rect{r.x, r.y, r.width, r.height};
            cairo_region_union_rectangle(shape, &rect);
        }
    }
    const cairo_rectangle_int_t inner{m_layout.inner.x, m_layout.inner.y, m_layout.inner.width, m_layout.inner.height};
    if (inner.width > 0 && inner.height > 0) cairo_region_union_rectangle(shape, &inner);
    gtk_widget_shape_combine_region(m_window, shape);
    cairo_region_destroy(shape);
}

// An expanded panel collapses in either mode. A collapsed one expands only for Toggle, so
// CollapseOnly can be repeated without effect on the size.
void PanelWindow::ToggleCollapse(CollapseMode mode)
{
    if (!m_window) return;
    SkinSizes sizes;
    for (int slot = 0; slot < kSlots; ++slot) {
        sizes.width[slot] = m_images[slot].width;
        sizes.height[slot] = m_images[slot].height;
    }
    if (!m_collapsed) {
        const sorvikweb::Collapsed c = ComputeCollapsed(sizes, m_section);
        m_collapsed = true;
        // A visible view would hold the window at its requested size and stop it from shrinking to
        // the strip.
        gtk_widget_hide(GTK_WIDGET(m_view));
        PlaceButtons(c.buttonAt);
        // A button left outside the strip would be cut off by it; here it would hold
        // the window open, so it is hidden until the panel expands.
        for (int b = 0; b < 3; ++b) {
            const SkinImage& image = m_images[kRefresh + b];
            if (c.buttonAt[b].x + image.width > c.width || c.buttonAt[b].y + image.height > c.height)
                gtk_widget_hide(m_buttons[b]);
        }
        // GTK accepts no window height of zero.
        gtk_window_resize(GTK_WINDOW(m_window), c.width, c.height > 0 ? c.height : 1);
    } else if (mode == CollapseMode::Toggle) {
        m_collapsed = false;
        // Expanding reuses the layout from LayoutWindow, so nothing is measured again.
        PlaceButtons(m_layout.buttonAt);
        for (int b = 0; b < 3; ++b)
            if (!m_section.buttons[b].image.empty() && !m_images[kRefresh + b].Empty()) gtk_widget_show(m_buttons[b]);
        gtk_widget_show(GTK_WIDGET(m_view));
        gtk_window_resize(GTK_WINDOW(m_window), m_layout.windowWidth, m_layout.windowHeight);
        // The toolkit alone left a large frame (the help page's 520 x 432) at the strip's
        // 200 x 24 and never asked the display for more; the window on the display is
        // sized too, and the toolkit follows once the display answers.
        gdk_window_resize(gtk_widget_get_window(m_window), m_layout.windowWidth, m_layout.windowHeight);
    }
    gtk_widget_queue_draw(m_window);
}

// The format must contain exactly one %s, which takes the page name. The result is cut to 63
// bytes.
void PanelWindow::SetTitle(const char* format)
{
    char title[64];
    std::snprintf(title, sizeof title, format, m_options.pageName);
    if (m_window) gtk_window_set_title(GTK_WINDOW(m_window), title);
}

void PanelWindow::Navigate(const std::string& uri, const HeaderList& headers)
{
    if (!m_view || !IsWebAddress(uri)) return; // only web pages are loaded
    WebKitURIRequest* request = webkit_uri_request_new(uri.c_str());
    SoupMessageHeaders* soup = webkit_uri_request_get_http_headers(request);
    // The panel's headers go only to the page's own server.
    const bool ours = !headers.empty() && soup && OriginOf(uri) == OriginOf(m_address);
    if (ours)
        for (const auto& [name, value] : headers) soup_message_headers_append(soup, name.c_str(), value.c_str());
    // OnDecidePolicy compares redirects with this, so it has to be set before the load starts.
    // Empty means that no headers were sent and redirects need no check.
    m_headerOrigin = ours ? OriginOf(uri) : std::string();
    webkit_web_view_load_request(m_view, request);
    g_object_unref(request);
}

void PanelWindow::Refresh()
{
    if (!m_view) return;
    const gchar* current = webkit_web_view_get_uri(m_view);
    // Before the view has an address of its own, the skin's page address is used. After a page
    // switch the view may still hold the earlier page, and that is what gets reloaded.
    const std::string uri = current && *current ? current : m_address;
    Navigate(uri, ReloadHeaders(m_options));
}

void PanelWindow::Minimise()
{
    if (!m_window) return;
    gtk_window_iconify(GTK_WINDOW(m_window));
    m_minimised = true;
    // Records that the panel iconified itself; only then do WM_APP_SAME and OnActivateApp bring it
    // back.
    m_flags |= kFlagSelfMinimised;
}

void PanelWindow::StopShowTimer()
{
    if (m_showSource) g_source_remove(m_showSource);
    // A cleared id keeps a second call from removing a source that no longer exists.
    m_showSource = 0;
}

// Answers the open dialogs as if their close button had been used, so a gtk_dialog_run waiting on
// one returns to its caller. The panel's own window is left out.
void PanelWindow::CloseOtherDialogs()
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (w->data != m_window && GTK_IS_DIALOG(w->data))
            gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_DELETE_EVENT);
    g_list_free(windows);
}

// OnDestroy nulls m_window, so a second call does nothing.
void PanelWindow::Close()
{
    if (m_window) gtk_widget_destroy(m_window);
}

void PanelWindow::HandleMessage(const PanelMessage& m)
{
    if (!m_window) return;
    switch (m.message) {
    case WM_APP_SWITCH: {
        // An unknown page is ignored before anything has changed.
        if (!PageName(m.lParam)) return;
        m_options.pageIndex = m.lParam;
        std::snprintf(m_options.pageName, sizeof m_options.pageName, "%s", PageName(m.lParam));
        PageRecordView record = m_link.Record();
        // The record's alert counts only if there is a record; without one the alert is switched
        // off.
        m_options.alert = m_link.HasRecord() && record.Alert() != 0;
        m_flags = static_cast<std::uint8_t>(m_options.alert ? m_flags | kFlagAlert : m_flags & ~kFlagAlert);
        // LoadSkinSection reads the page name and this parameter, so both must be stored before it
        // runs.
        if (m_link.HasRecord()) std::snprintf(m_options.params[1], kParamBuffer, "%s", record.Text().c_str());
        ClearSkin();
        if (!LoadSkinSection()) {
            Close();
            return;
        }
        // 0x02 lets LayoutWindow run, and 0x80 makes the next drawing start the show timer.
        m_flags |= 0x80 | 0x02;
        LayoutWindow();
        SetTitle("QV Interface %s");
        break; // the page is not loaded again
    }
    case WM_APP_CLOSE:
        // A close meant for a page that has since been replaced is ignored.
        if (m.lParam == m_options.pageIndex) {
            CloseOtherDialogs();
            Close();
        }
        break;
    case WM_APP_SAME:
        if (m_minimised && (m_flags & kFlagSelfMinimised)) {
            gtk_window_deiconify(GTK_WINDOW(m_window));
            m_minimised = false;
            m_flags &= ~kFlagSelfMinimised;
        }
        Refresh();
        break;
    case WM_APP_MINIMISE:
        CloseOtherDialogs();
        Minimise();
        break;
    default: break;
    }
}

void PanelWindow::OnActivateApp(bool active)
{
    if (!m_window) return;
    if (m_minimised && (m_flags & kFlagSelfMinimised)) {
        gtk_window_deiconify(GTK_WINDOW(m_window));
        m_minimised = false;
        m_flags &= ~kFlagSelfMinimised;
        ToggleCollapse(CollapseMode::Toggle);
    }
    if (active) {
        m_flags |= kFlagActivated;
        gtk_window_set_keep_above(GTK_WINDOW(m_window), TRUE);
        return;
    }
    if ((m_flags & kFlagAlert) && (m_flags & kFlagActivated)) {
        // Cleared before the box opens, so one activation leads to at most one alert even if focus
        // changes while the box is up.
        m_flags &= ~kFlagActivated;
        gdk_display_beep(gtk_widget_get_display(m_window));
        MessageBoxA(nullptr, text::kAlertPlea, text::kCaptionWarning, MB_OK);
    }
    // The main loop can run while the box is open, so the panel may have been closed by now.
    if (!m_window) return;
    gtk_window_set_keep_above(GTK_WINDOW(m_window), TRUE);
    // Losing focus collapses the panel; CollapseOnly keeps a repeated loss from expanding it
    // again.
    ToggleCollapse(CollapseMode::CollapseOnly);
}

// True means the key is used up. This handler runs before the window passes keys to the focused
// widget, so the page does not see Backspace, F5 or Alt combinations.
bool PanelWindow::OnKey(guint keyval, GdkModifierType state)
{
    if (state & GDK_MOD1_MASK) { // a system key: Alt+F4 closes, the rest do nothing
        if (keyval == GDK_KEY_F4) Close();
        return true;
    }
    if ((state & GDK_CONTROL_MASK) && (keyval == GDK_KEY_n || keyval == GDK_KEY_N)) return true; // no new window
    switch (keyval) {
    case GDK_KEY_BackSpace: return true;
    case GDK_KEY_Escape: Close(); return true;
    case GDK_KEY_F5: Refresh(); return true;
    default: return false;
    }
}

bool PanelWindow::OnButton(const GdkEventButton& e)
{
    if (e.type == GDK_2BUTTON_PRESS && e.button == 3) {
        Close();
        return true;
    }
    if (e.type == GDK_2BUTTON_PRESS && e.button == 1) {
        ToggleCollapse(CollapseMode::Toggle);
        return true;
    }
    // The drag strip runs from y = 1 to dragHeight inclusive. GTK reports the second press of a
    // double click here before the double click itself, so a drag may begin then; without motion
    // its release moves the window by zero.
    if (e.type == GDK_BUTTON_PRESS && e.button == 1 && e.y >= 1 && e.y <= m_layout.dragHeight) {
        m_dragging = true;
        // Screen coordinates: a press at (300, 200) and a last motion to (340, 190) shift the
        // window by (40, -10).
        m_dragStartX = e.x_root;
        m_dragStartY = e.y_root;
        m_dragDx = m_dragDy = 0;
        return true;
    }
    if (e.type == GDK_BUTTON_RELEASE && e.button == 1 && m_dragging) {
        // The window moves once, on release; there is no outline to draw on this desktop.
        m_dragging = false;
        int x = 0, y = 0;
        gtk_window_get_position(GTK_WINDOW(m_window), &x, &y);
        gtk_window_move(GTK_WINDOW(m_window), x + m_dragDx, y + m_dragDy);
        gtk_window_set_keep_above(GTK_WINDOW(m_window), TRUE);
        m_dragDx = m_dragDy = 0;
        return true;
    }
    return e.button == 3; // no menu on the right button
}

bool PanelWindow::OnMotion(const GdkEventMotion& e)
{
    if (!m_dragging) return false;
    // Only the offset is noted; OnButton applies it when the button is released.
    m_dragDx = static_cast<int>(e.x_root - m_dragStartX);
    m_dragDy = static_cast<int>(e.y_root - m_dragStartY);
    return true;
}

// Tests the client's lock without taking it. False means the panel has no window any more, either
// from before or because it was just closed here.
bool PanelWindow::CheckClient()
{
    if (!m_window) return false;
    if (platform::InstanceLock::IsHeldWithoutTaking(kClientLockName)) return true;
    Close();
    return false;
}

gboolean PanelWindow::OnDraw(GtkWidget*, cairo_t* cr, gpointer self)
{
    auto* panel = static_cast<PanelWindow*>(self);
    if (panel->m_flags & 0x80) {
        // The first drawing after creation or a skin reload starts the show timer.
        panel->m_flags &= ~0x80;
        panel->StopShowTimer();
        panel->m_showSource = g_timeout_add(
            kShowDelayMs,
            +[](gpointer data) -> gboolean {
                auto* p = static_cast<PanelWindow*>(data);
                // The source ends by returning G_SOURCE_REMOVE, so the id is cleared first and
                // StopShowTimer will not remove it again.
                p->m_showSource = 0;
                if (p->m_window) gtk_widget_show(p->m_window);
                return G_SOURCE_REMOVE;
            },
            panel);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (int slot : {kTop, kLeft, kRight, kBottom}) {
        const SkinImage& image = panel->m_images[slot];
        if (image.Empty()) continue;
        GdkPixbuf* pixbuf = PixbufOf(image);
        gdk_cairo_set_source_pixbuf(cr, pixbuf, panel->m_layout.slotAt[slot].x, panel->m_layout.slotAt[slot].y);
        cairo_paint(cr);
        g_object_unref(pixbuf);
    }
    // FALSE lets GTK go on to draw the child widgets, the page and the buttons, over the frame.
    return FALSE;
}

gboolean PanelWindow::OnKeyEvent(GtkWidget*, GdkEventKey* e, gpointer self)
{
    return static_cast<PanelWindow*>(self)->OnKey(e->keyval, static_cast<GdkModifierType>(e->state));
}

gboolean PanelWindow::OnButtonEvent(GtkWidget*, GdkEventButton* e, gpointer self)
{
    return static_cast<PanelWindow*>(self)->OnButton(*e);
}

gboolean PanelWindow::OnMotionEvent(GtkWidget*, GdkEventMotion* e, gpointer self)
{
    return static_cast<PanelWindow*>(self)->OnMotion(*e);
}

gboolean PanelWindow::OnViewButton(GtkWidget*, GdkEventButton* e, gpointer)
{
    return e->button == 3; // the page gets no right clicks, so no menu
}

gboolean PanelWindow::OnSkinButton(GtkWidget* widget, GdkEventButton* e, gpointer self)
{
    // TRUE in both places ends the event here, so a release on a button does not go on to the
    // window's own handler.
    if (e->button != 1) return TRUE;
    auto* panel = static_cast<PanelWindow*>(self);
    switch (GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "button"))) {
    case 0: panel->Refresh(); break;
    case 1: panel->Minimise(); break;
    default: panel->Close(); break;
    }
    return TRUE;
}

void PanelWindow::OnActiveChanged(GObject* window, GParamSpec*, gpointer self)
{
    static_cast<PanelWindow*>(self)->OnActivateApp(gtk_window_is_active(GTK_WINDOW(window)));
}

void PanelWindow::OnDestroy(GtkWidget*, gpointer self)
{
    auto* panel = static_cast<PanelWindow*>(self);
    // Nulled first, so that whatever runs from here on finds the panel closed.
    panel->m_window = nullptr;
    panel->m_view = nullptr;
    // The sources carry a raw pointer to the panel and must not fire after this.
    if (panel->m_messageSource) g_source_remove(panel->m_messageSource);
    if (panel->m_watchSource) g_source_remove(panel->m_watchSource);
    panel->StopShowTimer();
    panel->m_messageSource = panel->m_watchSource = 0;
    panel->m_link.Release();
    // Last, since the owner may react to it. It must not delete the panel at once: OnMessages and
    // OnClientWatch still use its members after a Close that led here.
    if (panel->onDestroyed) panel->onDestroyed();
}

gboolean PanelWindow::OnMessages(gint, GIOCondition, gpointer self)
{
    auto* panel = static_cast<PanelWindow*>(self);
    PanelMessage m;
    while (panel->m_window && panel->m_link.NextMessage(m)) panel->HandleMessage(m);
    // A message can close the panel, which is why the loop above tests the window before taking
    // the next one.
    if (!panel->m_window) return G_SOURCE_REMOVE;
    return G_SOURCE_CONTINUE;
}

gboolean PanelWindow::OnClientWatch(gpointer self)
{
    auto* panel = static_cast<PanelWindow*>(self);
    if (panel->CheckClient()) return G_SOURCE_CONTINUE;
    // OnDestroy has already removed this source, so the id must not be used again.
    panel->m_watchSource = 0;
    return G_SOURCE_REMOVE;
}

gboolean PanelWindow::OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer self)
{
    auto* panel = static_cast<PanelWindow*>(self);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // FALSE leaves the other kinds of decision to WebKit's default handling.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* target = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string uri = target ? target : "";
    // Headers set on a request travel with its redirects: a redirect to another site
    // is loaded afresh, without them.
    if (webkit_navigation_action_is_redirect(action) && !panel->m_headerOrigin.empty() &&
        OriginOf(uri) != panel->m_headerOrigin) {
        webkit_policy_decision_ignore(decision);
        // The new load carries no headers, so its own redirects need no comparison.
        panel->m_headerOrigin.clear();
        // A redirect to something that is not a web address is dropped altogether. The load waits
        // for the idle callback, so it starts after this decision has been handled.
        if (IsWebAddress(uri))
            g_idle_add(LoadWithoutHeaders, new PendingLoad{WEBKIT_WEB_VIEW(g_object_ref(view)), uri});
        return TRUE;
    }
    return FALSE;
}

} // namespace sorvikweb
