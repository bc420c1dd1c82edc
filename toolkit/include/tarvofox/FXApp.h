// The toolkit application: the event entry point, timers, modal windows, focus, grab,
// pointer state, cursors, tool tips, default colours and fonts, and the per-frame flush.
#pragma once

#include <cstdint>
#include <list>
#include <span>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"
#include "tarvofox/FXObject.h"

class FXWindow;
class FXRootWindow;
class FXFont;
class FXCursor;
class FXToolTip;
class FXAccelTable;

// A pending time-out's handle. Handles are never reused, so removing one that has
// already fired (or was removed) does nothing.
struct FXTimer;

enum FXDefaultCursor : FXuint {
    DEF_ARROW_CURSOR = 0,
    DEF_RARROW_CURSOR,
    DEF_TEXT_CURSOR,
    DEF_HSPLIT_CURSOR,
    DEF_VSPLIT_CURSOR,
    DEF_XSPLIT_CURSOR,
    DEF_SWATCH_CURSOR,
    DEF_MOVE_CURSOR,
    DEF_DRAGH_CURSOR,
    DEF_DRAGV_CURSOR,
    DEF_DRAGTL_CURSOR,
    DEF_DRAGBR_CURSOR,
    DEF_DRAGTR_CURSOR,
    DEF_DRAGBL_CURSOR,
    DEF_DNDSTOP_CURSOR,
    DEF_DNDCOPY_CURSOR,
    DEF_DNDMOVE_CURSOR,
    DEF_DNDLINK_CURSOR,
    DEF_CROSSHAIR_CURSOR,
    DEF_CORNERNE_CURSOR,
    DEF_CORNERNW_CURSOR,
    DEF_CORNERSE_CURSOR,
    DEF_CORNERSW_CURSOR,
    DEF_HELP_CURSOR,
    DEF_HAND_CURSOR,
    DEF_ROTATE_CURSOR,
    DEF_WAIT_CURSOR,
    DEF_CURSOR_COUNT
};

// The application's default colours, in the order of setColorSetting. The client's
// colour schemes read in this order: the panels' base first (the inventory's first
// setting is the colour it paints its panel in, and its lists, filled with the base,
// melt into it), the text areas' back fourth under the text sixth (dark on light in the
// main window's scheme, light on dark in the interior box's), the selection fifth.
enum FXColorRole : FXuint {
    COLOR_BASE = 0,
    COLOR_SHADOW,
    COLOR_BORDER,
    COLOR_BACK,
    COLOR_SELBACK,
    COLOR_FORE,
    COLOR_HILITE,
    COLOR_SELFORE,
    COLOR_TIPFORE,
    COLOR_TIPBACK,
    COLOR_COUNT
};

class FXApp : public FXObject {
    TFX_DECLARE(FXApp)
public:
    // Window-system handles the program hands to the toolkit; kept, never used here.
    static void* hWnd;
    static void* hApplicationWnd;
    static void* hInstance;
    static void* hFont;
    static void* hDC;

    FXApp(const char* name = "", const char* vendor = "");
    ~FXApp() override;

    static FXApp* instance();

    void init(int argc, char** argv = nullptr);
    void create();
    bool isInitialized() const { return m_initialized; }
    // Once a frame: fires due time-outs, runs the update pass when one is due, lays out
    // and paints every shown window through the drawing table.
    void flush();
    // Fires the time-outs that are due; returns how many fired.
    int runTimers();
    // Whether a time-out is due now (the next flush would fire it).
    bool timerDue() const;
    // Milliseconds until the first time-out is due (0 when one is due now), or `none`
    // when no time-out is set: how long a program with nothing else to do may wait.
    FXuint msUntilTimer(FXuint none) const;
    // Every shown window gets (SEL_UPDATE, 0), parents before children.
    void runUpdates();
    // Asks for an update pass at the next flush. A pass is due after an input event, a
    // fired time-out, a window shown, hidden or resized, a text changed, a change of
    // focus or modal window, and whenever the program says its own state moved on (a
    // game pass, a server call): windows whose update handlers watch anything else ask
    // here. A world at rest then walks no windows frame after frame.
    void refresh() { m_updatesDue = true; }
    bool updatesDue() const { return m_updatesDue; }
    // Windows say here that one of them needs laying out (made, shown, resized,
    // changed); paint lays out only after such a word, so a toolkit at rest walks no
    // windows to find that none needs it.
    void layoutChanged() { m_layoutDue = true; }
    bool layoutDue() const { return m_layoutDue; }
    // Lays out the shown windows that need it (when a layout is due) and paints every
    // shown window.
    void paint();

    // Input: one platform input event. Returns true when a toolkit window took it.
    bool EventProc(const platform::input::InputEvent& ev);

    FXRootWindow* getRootWindow() const { return m_root; }
    void setScreenSize(FXint w, FXint h);

    // Timers on the injectable millisecond clock; a time-out arrives at its target as
    // (SEL_TIMEOUT, id) and fires once.
    FXTimer* addTimeout(FXuint ms, FXObject* target, FXuint id, void* data = nullptr);
    void removeTimeout(FXTimer* timer);
    void removeTimeout(FXObject* target, FXuint id);
    bool hasTimeout(const FXTimer* timer) const;
    bool hasTimeout(FXObject* target, FXuint id) const;
    FXuint getTimerDelay() const { return m_timerDelay; }
    void setTimerDelay(FXuint ms) { m_timerDelay = ms; }

    // Modal windows: runModalFor makes the window modal and returns at once; input then
    // reaches only that window until stopModal. The innermost modal window wins.
    void runModalFor(FXWindow* window);
    void stopModal(FXWindow* window, FXint code = 0);
    void stopModal(FXint code = 0);
    bool isModal(const FXWindow* window) const;
    FXWindow* getModalWindow() const;
    FXint getModalCode(const FXWindow* window) const;
    // True when a modal window other than (and not containing) w takes the input.
    bool isBlockedByModal(const FXWindow* w) const;

    // Focus and grab.
    FXWindow* getFocusWindow() const { return m_focus; }
    void setFocusWindow(FXWindow* w);
    FXWindow* getGrabWindow() const { return m_grab; }
    void setGrabWindow(FXWindow* w);

    // Pointer state.
    FXint getPointerX() const { return m_event.root_x; }
    FXint getPointerY() const { return m_event.root_y; }
    FXuint getPointerState() const { return m_event.state; }
    FXWindow* getCursorWindow() const { return m_cursorWindow; }
    const FXEvent& getEvent() const { return m_event; }
    FXWindow* getWindowAt(FXint rootx, FXint rooty) const;
    void setDragDelta(FXint d) { m_dragDelta = d; }
    FXint getDragDelta() const { return m_dragDelta; }

    // Cursors.
    FXCursor* getDefaultCursor(FXDefaultCursor which) const { return m_cursors[which]; }
    void setDefaultCursor(FXDefaultCursor which, FXCursor* cursor);
    void beginWaitCursor();
    void endWaitCursor();
    // The cursor to show now: the busy cursor, the grab window's, or the one of the
    // window under the pointer (walking up to the first with a cursor).
    FXCursor* getCurrentCursor() const;

    // Tool tips.
    FXToolTip* getToolTip() const { return m_tip; }
    void setToolTip(FXToolTip* tip) { m_tip = tip; }
    FXuint getTipDelay() const { return m_tipDelay; }
    void setTipDelay(FXuint ms) { m_tipDelay = ms; }

    // Default colours and font that widgets take when they are built.
    FXColor getColor(FXColorRole role) const { return m_colors[role]; }
    void setColor(FXColorRole role, FXColor c) { m_colors[role] = c; }
    // Settings by position, in FXColorRole order.
    void setColorSetting(FXuint index, FXColor c)
    {
        if (index < COLOR_COUNT) m_colors[index] = c;
    }
    FXColor getBaseColor() const { return m_colors[COLOR_BASE]; }
    FXColor getShadowColor() const { return m_colors[COLOR_SHADOW]; }
    FXColor getBorderColor() const { return m_colors[COLOR_BORDER]; }
    FXColor getBackColor() const { return m_colors[COLOR_BACK]; }
    FXColor getSelbackColor() const { return m_colors[COLOR_SELBACK]; }
    FXColor getForeColor() const { return m_colors[COLOR_FORE]; }
    FXColor getHiliteColor() const { return m_colors[COLOR_HILITE]; }
    FXColor getSelforeColor() const { return m_colors[COLOR_SELFORE]; }
    FXColor getTipforeColor() const { return m_colors[COLOR_TIPFORE]; }
    FXColor getTipbackColor() const { return m_colors[COLOR_TIPBACK]; }
    FXFont* getNormalFont() const { return m_normalFont; }
    void setNormalFont(FXFont* font);
    // The small face: a 12-pixel line, for texts in places drawn for a small bitmap
    // font (two lines in a 34-pixel row, a caption in a 14-pixel well).
    FXFont* getSmallFont() const { return m_smallFont; }

    // Two application-wide key tables tried after every window's own (hot keys).
    void setAppAccelTable(int slot, FXAccelTable* table);
    FXAccelTable* getAppAccelTable(int slot) const { return (slot >= 0 && slot < 2) ? m_appAccel[slot] : nullptr; }

    // The open pop-up: a press outside it closes it (it gets (SEL_COMMAND, ID_HIDE))
    // and goes no further; it takes input even while a modal window is up.
    void setPopupWindow(FXWindow* popup) { m_popup = popup; }
    FXWindow* getPopupWindow() const { return m_popup; }

    // Windows tell the application they are going away.
    void windowGone(FXWindow* w);

    long onTipTimeout(FXObject*, FXSelector, void*);
    enum { ID_TIPTIMER = 1, ID_LAST };

private:
    bool dispatchKey(FXuint type, const platform::input::InputEvent& ev);
    bool dispatchButton(bool press, const platform::input::InputEvent& ev);
    bool dispatchMotion(const platform::input::InputEvent& ev);
    // The pointer's time, place (and the place before) and modifier state from an event.
    void trackPointer(const platform::input::InputEvent& ev);
    // Hands the current pointer event to target in its own coordinates.
    bool deliverPointer(FXWindow* target, FXuint type);
    void setCursorWindow(FXWindow* w);
    FXWindow* keyShell() const;
    void fillWindowCoords(FXWindow* w);
    void paintWindow(FXWindow* w);

    struct TimerRec {
        FXObject* target = nullptr;
        FXSelector message = 0;
        FXuint due = 0;
        std::uint64_t serial = 0;
        void* data = nullptr;
    };
    static FXTimer* handleOf(std::uint64_t serial)
    {
        return reinterpret_cast<FXTimer*>(static_cast<std::uintptr_t>(serial));
    }

    struct ModalEntry {
        FXWindow* window = nullptr;
        FXint code = 0;
        bool running = true;
    };

    bool m_initialized = false;
    bool m_updatesDue = true;
    bool m_layoutDue = true;
    FXRootWindow* m_root = nullptr;
    std::list<TimerRec> m_timers;
    std::uint64_t m_timerSerial = 0;
    FXuint m_timerDelay = 15;
    std::vector<ModalEntry> m_modal;
    FXWindow* m_focus = nullptr;
    FXWindow* m_grab = nullptr;
    FXWindow* m_cursorWindow = nullptr;
    FXEvent m_event;
    FXint m_dragDelta = 6;
    FXCursor* m_cursors[DEF_CURSOR_COUNT] = {};
    FXCursor* m_ownCursors[DEF_CURSOR_COUNT] = {};
    int m_waitCount = 0;
    FXToolTip* m_tip = nullptr;
    FXuint m_tipDelay = 800;
    FXTimer* m_tipTimer = nullptr;
    FXColor m_colors[COLOR_COUNT] = {};
    FXFont* m_normalFont = nullptr;
    FXFont* m_ownFont = nullptr;
    FXFont* m_smallFont = nullptr;
    std::string m_keyText;
    FXAccelTable* m_appAccel[2] = {};
    FXWindow* m_popup = nullptr;

public:
    // Drag-and-drop state shared by the windows.
    struct DragState {
        FXWindow* source = nullptr;
        FXWindow* target = nullptr;
        std::vector<FXuint> types;
        bool accepted = false;
    };
    DragState& dragState() { return m_drag; }

private:
    DragState m_drag;
    FXWindow* m_lastModalWindow = nullptr;
    FXint m_lastModalCode = 0;
    std::vector<FXWindow*>* m_updating = nullptr;
};

// While it lives, the application's first colour settings (in FXColorRole order) are
// the given ones, so the widgets a dialog builds meanwhile take its scheme; the
// settings before it come back when it goes, and windows built later keep theirs.
class FXScopedColorSettings {
public:
    FXScopedColorSettings(FXApp* app, std::span<const FXColor> settings) : m_app(app)
    {
        if (!m_app) return;
        for (FXuint i = 0; i < settings.size() && i < COLOR_COUNT; ++i) {
            m_saved.push_back(m_app->getColor(static_cast<FXColorRole>(i)));
            m_app->setColorSetting(i, settings[i]);
        }
    }
    ~FXScopedColorSettings()
    {
        for (FXuint i = 0; m_app && i < m_saved.size(); ++i) m_app->setColorSetting(i, m_saved[i]);
    }
    FXScopedColorSettings(const FXScopedColorSettings&) = delete;
    FXScopedColorSettings& operator=(const FXScopedColorSettings&) = delete;

private:
    FXApp* m_app = nullptr;
    std::vector<FXColor> m_saved;
};
