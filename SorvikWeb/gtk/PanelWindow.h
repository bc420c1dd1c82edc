// The panel window: a frameless, skin-shaped GTK window around a WebKit view, with
// the skin's three image buttons, steered by later starts through the page link.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <string>

#include "sorvikweb/GifDecoder.h"
#include "sorvikweb/PageLink.h"
#include "sorvikweb/PanelHeaders.h"
#include "sorvikweb/PanelOptions.h"
#include "sorvikweb/SkinLayout.h"

namespace sorvikweb {

// The lock the game client holds for as long as it runs.
inline constexpr const char* kClientLockName = "QV.dat";
inline constexpr unsigned kClientWatchMs = 250;
// The panel shows itself this long after it was first drawn, even when the page never arrives.
inline constexpr unsigned kShowDelayMs = 5000;

// Window flags, as the panel keeps them.
enum PanelFlag : std::uint8_t {
    kFlagSelfMinimised = 0x10,
    kFlagActivated = 0x20,
    kFlagAlert = 0x40,
};

class PanelWindow {
public:
    // link: the page's record and message socket, owned by the caller.
    PanelWindow(PanelOptions& options, PageLink& link);
    ~PanelWindow();
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    // Loads the skin, builds and shows the window and loads the page. False when the
    // skin cannot be read (the program then ends).
    bool Create();
    bool Destroyed() const { return m_window == nullptr; }
    // Called once the window is gone.
    std::function<void()> onDestroyed;

    // The messages of a later start.
    void HandleMessage(const PanelMessage& message);
    void Refresh();
    // Loads an address; the headers go with it only to the page's own server.
    void Navigate(const std::string& uri, const HeaderList& headers);
    // Toggle (or only collapse) the panel to its title strip.
    enum class CollapseMode { Toggle, CollapseOnly };
    void ToggleCollapse(CollapseMode mode);
    // The program was activated or left.
    void OnActivateApp(bool active);
    void Minimise();
    void Close();
    // Keys ahead of the browser; true when swallowed.
    bool OnKey(guint keyval, GdkModifierType state);
    // Mouse on the skin: presses, double-clicks, drags. True when handled.
    bool OnButton(const GdkEventButton& event);
    bool OnMotion(const GdkEventMotion& event);

    // For tests and the program's own checks.
    GtkWidget* Window() const { return m_window; }
    WebKitWebView* View() const { return m_view; }
    bool Collapsed() const { return m_collapsed; }
    std::uint8_t Flags() const { return m_flags; }
    void SetFlags(std::uint8_t flags) { m_flags = flags; }
    const Layout& CurrentLayout() const { return m_layout; }
    const std::string& Address() const { return m_address; }
    const SkinImage& Slot(int slot) const { return m_images[slot]; }
    int Reloads() const { return m_skinLoads; }
    GtkWidget* Button(int index) const { return m_buttons[index]; }

private:
    bool LoadSkinSection();
    void ClearSkin();
    // Open message boxes of the panel give way to a close or a minimise.
    void CloseOtherDialogs();
    void LayoutWindow();
    void ApplyShape();
    void PlaceButtons(const Point* at);
    void SetTitle(const char* format);
    bool CheckClient();

    static gboolean OnDraw(GtkWidget*, cairo_t*, gpointer self);
    static gboolean OnKeyEvent(GtkWidget*, GdkEventKey*, gpointer self);
    static gboolean OnButtonEvent(GtkWidget*, GdkEventButton*, gpointer self);
    static gboolean OnMotionEvent(GtkWidget*, GdkEventMotion*, gpointer self);
    static gboolean OnViewButton(GtkWidget*, GdkEventButton*, gpointer self);
    static gboolean OnSkinButton(GtkWidget*, GdkEventButton*, gpointer self);
    static void OnActiveChanged(GObject*, GParamSpec*, gpointer self);
    static void OnDestroy(GtkWidget*, gpointer self);
    static gboolean OnMessages(gint fd, GIOCondition, gpointer self);
    static gboolean OnClientWatch(gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);

    PanelOptions& m_options;
    PageLink& m_link;
    GtkWidget* m_window = nullptr;
    GtkWidget* m_fixed = nullptr;
    WebKitWebView* m_view = nullptr;
    GtkWidget* m_buttons[3] = {};
    GtkWidget* m_buttonImages[3] = {};
    SkinImage m_images[kSlots];
    SkinSection m_section;
    Layout m_layout;
    std::string m_address;
    std::string m_headerOrigin; // where the current load's headers may go
    std::uint8_t m_flags = 0x81;
    bool m_collapsed = false;
    bool m_minimised = false;
    bool m_dragging = false;
    double m_dragStartX = 0, m_dragStartY = 0;
    int m_dragDx = 0, m_dragDy = 0;
    int m_skinLoads = 0;
    guint m_messageSource = 0;
    guint m_watchSource = 0;
    guint m_showSource = 0;
    void StopShowTimer();
};

} // namespace sorvikweb
