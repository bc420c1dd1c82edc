// Windows: the base of every widget, and the composite that holds children.
#pragma once

#include <string>
#include <vector>

#include "tarvofox/FXObject.h"

class FXApp;
class FXCursor;
class FXAccelTable;
class FXComposite;
class FXDCWindow;

class FXWindow : public FXObject {
    TFX_DECLARE(FXWindow)
public:
    enum {
        ID_NONE = 0,
        ID_HIDE,
        ID_SHOW,
        ID_TOGGLESHOWN, // 3: what the main bar's buttons send to toggle a dialog
        ID_LOWER,
        ID_RAISE,
        ID_DELETE,
        ID_DISABLE,
        ID_ENABLE,
        ID_TOGGLEENABLED,
        ID_UNCHECK,
        ID_CHECK,
        ID_UNKNOWN,
        ID_UPDATE,
        ID_AUTOSCROLL,
        ID_TIPTIMER,
        ID_HSCROLLED,
        ID_VSCROLLED,
        ID_SETVALUE,
        ID_SETINTVALUE,
        ID_SETREALVALUE,
        ID_SETSTRINGVALUE,
        ID_SETICONVALUE,
        ID_SETINTRANGE,
        ID_GETINTVALUE,
        ID_GETREALVALUE,
        ID_GETSTRINGVALUE,
        ID_GETINTRANGE,
        ID_SETHELPSTRING,
        ID_GETHELPSTRING,
        ID_SETTIPSTRING,
        ID_GETTIPSTRING,
        ID_QUERY_TIP,
        ID_QUERY_HELP,
        ID_LAST = 40
    };

    FXWindow(FXComposite* parent, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
    ~FXWindow() override;

    // The virtual slots, in the toolkit's order.
    virtual void create();
    virtual void detach();
    virtual void destroy();
    virtual FXint getDefaultWidth();
    virtual FXint getDefaultHeight();
    virtual void setLayoutHints(FXuint lout);
    virtual void recalc();
    virtual void update();
    virtual void update(FXint x, FXint y, FXint w, FXint h);
    virtual void updateonly();
    virtual bool isComposite() const { return false; }
    virtual void layout();
    // Whether the point (window coordinates) belongs to the window for pointer
    // purposes; shaped widgets answer false for their see-through parts.
    virtual bool isContain(FXint x, FXint y) const;
    // Raising and lowering move a window to the top or the bottom of the siblings of
    // its own stacking layer: a sibling of a higher layer always stays above it.
    virtual void raise();
    virtual void lower();
    virtual FXint stackingLayer() const { return 1; }
    virtual void move(FXint x, FXint y);
    virtual void resize(FXint w, FXint h);
    virtual void position(FXint x, FXint y, FXint w, FXint h);
    virtual void dropEnable();
    virtual void dropDisable();
    virtual void enable();
    virtual void disable();
    virtual void show();
    virtual void hide();
    virtual void grab();
    virtual void ungrab();
    virtual bool canFocus() const { return false; }
    virtual void setFocus();
    virtual void killFocus();
    virtual void position(FXint x, FXint y, FXint w, FXint h, FXint flag);

    // Tree.
    FXApp* getApp() const { return m_app; }
    FXComposite* getParent() const { return m_parent; }
    FXWindow* getFirst() const { return m_first; }
    FXWindow* getLast() const { return m_last; }
    FXWindow* getNext() const { return m_next; }
    FXWindow* getPrev() const { return m_prev; }
    FXWindow* getShell() const;
    FXint numChildren() const;
    FXWindow* childAtIndex(FXint index) const;
    bool isChildOf(const FXWindow* w) const;
    bool containsChild(const FXWindow* w) const;
    // The deepest shown child (or this) holding the point in window coordinates.
    FXWindow* getChildAt(FXint x, FXint y) const;

    // Geometry.
    FXint getX() const { return m_x; }
    FXint getY() const { return m_y; }
    FXint getWidth() const { return m_width; }
    FXint getHeight() const { return m_height; }
    void setX(FXint x) { move(x, m_y); }
    void setY(FXint y) { move(m_x, y); }
    void setWidth(FXint w) { resize(w, m_height); }
    void setHeight(FXint h) { resize(m_width, h); }
    FXuint getLayoutHints() const { return m_options & 0xFFF; }
    FXint getRootX() const;
    FXint getRootY() const;
    void translateCoordinatesFrom(FXint& tx, FXint& ty, const FXWindow* from, FXint fx, FXint fy) const;

    // State.
    bool shown() const { return (m_flags & FLAG_SHOWN) != 0; }
    bool isEnabled() const { return (m_flags & FLAG_ENABLED) != 0; }
    bool isActive() const;
    bool hasFocus() const;
    bool isDefault() const { return false; }
    bool isCreated() const { return m_created; }
    bool grabbed() const;
    // Shown with every ancestor shown.
    bool isVisible() const;
    FXuint getFlags() const { return m_flags; }
    void setFlags(FXuint f);
    void addFlags(FXuint f);
    void clearFlags(FXuint f) { m_flags &= ~f; }
    FXuint getOptions() const { return m_options; }
    void setOptions(FXuint o) { m_options = o; }
    bool needsLayout() const { return (m_flags & FLAG_DIRTY) != 0; }

    // Target and message.
    FXObject* getTarget() const { return m_target; }
    void setTarget(FXObject* t) { m_target = t; }
    FXSelector getSelector() const { return m_message; }
    void setSelector(FXSelector id) { m_message = id; }

    FXColor getBackColor() const { return m_backColor; }
    void setBackColor(FXColor c) { m_backColor = c; }

    FXCursor* getDefaultCursor() const { return m_defaultCursor; }
    void setDefaultCursor(FXCursor* c) { m_defaultCursor = c; }
    FXCursor* getDragCursor() const { return m_dragCursor; }
    void setDragCursor(FXCursor* c) { m_dragCursor = c; }

    FXAccelTable* getAccelTable() const { return m_accel; }
    void setAccelTable(FXAccelTable* t) { m_accel = t; }

    FXWindow* getFocus() const { return m_focus; }
    virtual void changeFocus(FXWindow* child);

    // Additions: the program's drag kind, and the extended window style word.
    void SetDragType(FXint type) { m_dragType = type; }
    FXint GetDragType() const { return m_dragType; }
    void setWindowStyleEx(FXuint style) { m_styleEx = style; }
    FXuint getWindowStyleEx() const { return m_styleEx; }
    bool isDropEnabled() const { return m_dropEnabled; }

    // Tip and help texts shown by the tool tip. A tip given in a label's form, an empty
    // label and a tab before it, is the tip alone.
    const std::string& getTipText() const { return m_tip; }
    void setTipText(const std::string& t) { m_tip = t.starts_with('\t') ? t.substr(1) : t; }
    const std::string& getHelpText() const { return m_help; }
    void setHelpText(const std::string& t) { m_help = t; }

    // Drag and drop inside the program. A source starts a drag offering some types,
    // moves it (handleDrag, screen coordinates) and ends it; the window under the
    // pointer, when drop-enabled, gets (SEL_DND_ENTER/MOTION/LEAVE, 0) and decides with
    // offeredDNDType and acceptDrop; endDrag(true) sends it (SEL_DND_DROP, 0).
    bool beginDrag(const std::vector<FXuint>& types);
    bool handleDrag(FXint rootX, FXint rootY);
    bool didAccept() const;
    bool endDrag(bool drop = true);
    bool isDragging() const;
    bool offeredDNDType(FXuint type) const;
    void acceptDrop(bool accept = true);
    // A drag type's number by name (the same name gives the same number).
    static FXuint registerDragType(const std::string& name);

    // Offers the key to the accelerator tables from this window up to its shell.
    bool tryAccelerators(FXSelector sel, void* ptr);

    long onPaint(FXObject*, FXSelector, void*);
    long onKeyPress(FXObject*, FXSelector, void*);
    long onKeyRelease(FXObject*, FXSelector, void*);
    long onPointerEvent(FXObject*, FXSelector, void*);
    long onEnter(FXObject*, FXSelector, void*);
    long onLeave(FXObject*, FXSelector, void*);
    long onFocusIn(FXObject*, FXSelector, void*);
    long onFocusOut(FXObject*, FXSelector, void*);
    long onFocusSelf(FXObject*, FXSelector, void*);
    long onUpdate(FXObject*, FXSelector, void*);
    long onQueryTip(FXObject*, FXSelector, void*);
    long onCmdShow(FXObject*, FXSelector, void*);
    long onCmdHide(FXObject*, FXSelector, void*);
    long onCmdToggleShown(FXObject*, FXSelector, void*);
    long onCmdRaise(FXObject*, FXSelector, void*);
    long onCmdLower(FXObject*, FXSelector, void*);
    long onCmdEnable(FXObject*, FXSelector, void*);
    long onCmdDisable(FXObject*, FXSelector, void*);
    long onCmdDelete(FXObject*, FXSelector, void*);

protected:
    FXWindow();                    // for the factories
    explicit FXWindow(FXApp* app); // the root window
    void initFrom(FXComposite* parent);
    void markDirty();
    // Sends a message to the target; 0 when there is none.
    long notify(FXuint type, void* ptr);
    // Fills the whole window with the back colour; one without alpha is see-through
    // and leaves what lies below.
    void fillBackground(FXDCWindow& dc) const;

    FXApp* m_app = nullptr;
    FXComposite* m_parent = nullptr;
    FXWindow* m_first = nullptr;
    FXWindow* m_last = nullptr;
    FXWindow* m_next = nullptr;
    FXWindow* m_prev = nullptr;
    FXWindow* m_focus = nullptr;
    FXObject* m_target = nullptr;
    FXSelector m_message = 0;
    FXint m_x = 0, m_y = 0, m_width = 1, m_height = 1;
    FXuint m_options = 0;
    FXuint m_flags = FLAG_ENABLED | FLAG_DIRTY;
    FXColor m_backColor = 0;
    FXCursor* m_defaultCursor = nullptr;
    FXCursor* m_dragCursor = nullptr;
    FXAccelTable* m_accel = nullptr;
    FXint m_dragType = -1; // none: the window takes no part in the program's drag and drop
    FXuint m_styleEx = 0;
    bool m_dropEnabled = false;
    bool m_created = false;
    std::string m_tip;
    std::string m_help;

    friend class FXComposite;
    friend class FXApp;
    void linkChild(FXWindow* child);
    void unlinkChild(FXWindow* child);
    // Links this unlinked child of its parent back in before the sibling (last when none).
    void relinkBefore(FXWindow* sibling);
};

class FXComposite : public FXWindow {
    TFX_DECLARE(FXComposite)
public:
    FXComposite(FXComposite* parent, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
    ~FXComposite() override;

    bool isComposite() const override { return true; }
    void create() override;
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    void layout() override;
    FXint maxChildWidth() const;
    FXint maxChildHeight() const;

    long onKeyPress(FXObject*, FXSelector, void*);
    long onKeyRelease(FXObject*, FXSelector, void*);

protected:
    FXComposite() = default;
    explicit FXComposite(FXApp* app) : FXWindow(app) {}
};

// The screen: parent of every top window, as large as the game window.
class FXRootWindow : public FXComposite {
    TFX_DECLARE(FXRootWindow)
public:
    FXRootWindow(FXApp* app, FXint w, FXint h);
    void layout() override;
    bool isContain(FXint, FXint) const override { return false; }

protected:
    FXRootWindow() = default;
};
