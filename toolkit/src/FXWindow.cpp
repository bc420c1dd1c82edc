/*
 * Holds windows in a tree of parent, child and sibling links and gives them layout marks,
 * stacking, focus, pointer grab, messages and drag and drop. Child order is stacking order, bottom
 * first. A change of size or visibility marks windows dirty and tells the app, and layout() clears
 * the mark. Many handlers simply pass their message to the target through notify(). Composites add
 * ownership of children, packing and the passing of keys along the focus chain. A drag keeps its
 * state in the app, from beginDrag() through handleDrag() to endDrag().
 */
#include "tarvofox/FXWindow.h"

#include <algorithm>
#include <map>

#include "tarvofox/FXAccelTable.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXLayout.h"
#include "tarvofox/FXToolTip.h"

static const FXMapEntry FXWindowMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXWindow::onPaint),
    TFX_MAPFUNC(SEL_KEYPRESS, 0, FXWindow::onKeyPress),
    TFX_MAPFUNC(SEL_KEYRELEASE, 0, FXWindow::onKeyRelease),
    TFX_MAPFUNCS(SEL_LEFTBUTTONPRESS, 0, 0, FXWindow::onPointerEvent),
    TFX_MAPFUNCS(SEL_LEFTBUTTONRELEASE, 0, 0, FXWindow::onPointerEvent),
    TFX_MAPFUNCS(SEL_MIDDLEBUTTONPRESS, 0, 0, FXWindow::onPointerEvent),
    TFX_MAPFUNCS(SEL_MIDDLEBUTTONRELEASE, 0, 0, FXWindow::onPointerEvent),
    TFX_MAPFUNCS(SEL_RIGHTBUTTONPRESS, 0, 0, FXWindow::onPointerEvent),
    TFX_MAPFUNCS(SEL_RIGHTBUTTONRELEASE, 0, 0, FXWindow::onPointerEvent),
    TFX_MAPFUNCS(SEL_MOTION, 0, 0, FXWindow::onPointerEvent),
    TFX_MAPFUNCS(SEL_MOUSEWHEEL, 0, 0, FXWindow::onPointerEvent),
    TFX_MAPFUNC(SEL_ENTER, 0, FXWindow::onEnter),
    TFX_MAPFUNC(SEL_LEAVE, 0, FXWindow::onLeave),
    TFX_MAPFUNC(SEL_FOCUSIN, 0, FXWindow::onFocusIn),
    TFX_MAPFUNC(SEL_FOCUSOUT, 0, FXWindow::onFocusOut),
    TFX_MAPFUNC(SEL_FOCUS_SELF, 0, FXWindow::onFocusSelf),
    TFX_MAPFUNC(SEL_UPDATE, 0, FXWindow::onUpdate),
    TFX_MAPFUNC(SEL_QUERY_TIP, 0, FXWindow::onQueryTip),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_SHOW, FXWindow::onCmdShow),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_HIDE, FXWindow::onCmdHide),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_TOGGLESHOWN, FXWindow::onCmdToggleShown),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_RAISE, FXWindow::onCmdRaise),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_LOWER, FXWindow::onCmdLower),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_ENABLE, FXWindow::onCmdEnable),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_DISABLE, FXWindow::onCmdDisable),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_DELETE, FXWindow::onCmdDelete),
};
TFX_IMPLEMENT(FXWindow, FXObject, FXWindowMap, TFX_COUNT(FXWindowMap))

FXWindow::FXWindow() = default;

FXWindow::FXWindow(FXApp* app) : m_app(app) { m_flags |= FLAG_SHOWN; }

FXWindow::FXWindow(FXComposite* parent, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : m_options(opts), m_flags(FLAG_ENABLED | FLAG_DIRTY | FLAG_SHOWN)
{
    m_x = x;
    m_y = y;
    m_width = w > 0 ? w : 1;
    m_height = h > 0 ? h : 1;
    initFrom(parent);
}

void FXWindow::initFrom(FXComposite* parent)
{
    m_parent = parent;
    if (parent) {
        m_app = parent->getApp();
        parent->linkChild(this);
        parent->recalc();
    }
    if (m_app) m_backColor = m_app->getBaseColor();
}

FXWindow::~FXWindow()
{
    if (m_app) m_app->windowGone(this);
    if (m_parent) {
        // Cleared directly and not through killFocus(), so no SEL_FOCUSOUT is sent to a window
        // that is being destroyed.
        if (m_parent->m_focus == this) m_parent->m_focus = nullptr;
        m_parent->unlinkChild(this);
        m_parent->recalc();
    }
}

// Appending puts the child on top, because getChildAt() searches from m_last backwards.
void FXWindow::linkChild(FXWindow* child)
{
    child->m_prev = m_last;
    child->m_next = nullptr;
    if (m_last) m_last->m_next = child;
    else m_first = child;
    m_last = child;
}

// Leaves the child's m_parent and this window's m_focus as they are, because raise() and lower()
// unlink a window just to link it again elsewhere.
void FXWindow::unlinkChild(FXWindow* child)
{
    if (child->m_prev) child->m_prev->m_next = child->m_next;
    else m_first = child->m_next;
    if (child->m_next) child->m_next->m_prev = child->m_prev;
    else m_last = child->m_prev;
    child->m_prev = child->m_next = nullptr;
}

void FXWindow::create()
{
    m_created = true;
    if (m_app) m_app->refresh();
}
void FXWindow::detach() {}
void FXWindow::destroy() { m_created = false; }

FXint FXWindow::getDefaultWidth() { return 1; }
FXint FXWindow::getDefaultHeight() { return 1; }

void FXWindow::setLayoutHints(FXuint lout)
{
    // The low 12 bits hold the layout hints: options 0x5003 with lout 0x10 become 0x5010.
    m_options = (m_options & ~0xFFFu) | (lout & 0xFFFu);
    recalc();
}

// Marks this window alone, where recalc() marks its ancestors too. position() uses this one, as a
// new size means placing this window's own children again, not its siblings.
void FXWindow::markDirty()
{
    m_flags |= FLAG_DIRTY;
    if (m_app) m_app->layoutChanged();
}

void FXWindow::recalc()
{
    for (FXWindow* w = this; w; w = w->m_parent) w->m_flags |= FLAG_DIRTY;
    if (m_app) m_app->layoutChanged();
}

// Either may show a window or mark it dirty.
void FXWindow::setFlags(FXuint f)
{
    m_flags = f;
    if (m_app) m_app->layoutChanged();
}

void FXWindow::addFlags(FXuint f)
{
    m_flags |= f;
    if (m_app) m_app->layoutChanged();
}

// Everything is repainted every frame, so damage is not tracked.
void FXWindow::update() {}
void FXWindow::update(FXint, FXint, FXint, FXint) {}
void FXWindow::updateonly() {}

void FXWindow::layout() { m_flags &= ~FLAG_DIRTY; }

bool FXWindow::isContain(FXint x, FXint y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

// Moves the window up within its stacking layer. With siblings in layers 0, 0, 1 from the bottom,
// raising the first puts it after the other 0 and before the 1. It is unlinked before the search
// so that it isn't compared with itself.
void FXWindow::raise()
{
    if (!m_parent) return;
    m_parent->unlinkChild(this);
    // Just below the first sibling of a higher layer, else at the top.
    FXWindow* above = m_parent->m_first;
    while (above && above->stackingLayer() <= stackingLayer()) above = above->m_next;
    relinkBefore(above);
}

void FXWindow::lower()
{
    if (!m_parent) return;
    m_parent->unlinkChild(this);
    // Just above the last sibling of a lower layer, else at the bottom.
    FXWindow* below = m_parent->m_last;
    while (below && below->stackingLayer() >= stackingLayer()) below = below->m_prev;
    relinkBefore(below ? below->m_next : m_parent->m_first);
}

// Expects this window to be unlinked but to have its m_parent still set. A null sibling means the
// top.
void FXWindow::relinkBefore(FXWindow* sibling)
{
    if (!sibling) {
        m_parent->linkChild(this);
        return;
    }
    m_prev = sibling->m_prev;
    m_next = sibling;
    if (sibling->m_prev) sibling->m_prev->m_next = this;
    else m_parent->m_first = this;
    sibling->m_prev = this;
}

void FXWindow::move(FXint x, FXint y)
{
    m_x = x;
    m_y = y;
}

void FXWindow::resize(FXint w, FXint h) { position(m_x, m_y, w, h); }

// Negative sizes become 0. A change of place alone doesn't dirty the layout, because children are
// placed relative to this window.
void FXWindow::position(FXint x, FXint y, FXint w, FXint h)
{
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    m_x = x;
    m_y = y;
    if (w != m_width || h != m_height) {
        m_width = w;
        m_height = h;
        markDirty();
        if (m_app) m_app->refresh();
    }
}

void FXWindow::position(FXint x, FXint y, FXint w, FXint h, FXint) { position(x, y, w, h); }

void FXWindow::dropEnable() { m_dropEnabled = true; }
void FXWindow::dropDisable() { m_dropEnabled = false; }

void FXWindow::enable() { m_flags |= FLAG_ENABLED; }

void FXWindow::disable()
{
    m_flags &= ~FLAG_ENABLED;
    // onPointerEvent() ignores events while the window is disabled, so a grab kept here would hold
    // the pointer to no use.
    if (grabbed()) ungrab();
}

void FXWindow::show()
{
    if (shown()) return;
    m_flags |= FLAG_SHOWN;
    recalc();
    if (m_app) m_app->refresh();
}

void FXWindow::hide()
{
    if (!shown()) return;
    m_flags &= ~FLAG_SHOWN;
    if (m_app) {
        m_app->refresh();
        FXWindow* g = m_app->getGrabWindow();
        // The grab is also dropped when a window inside this one holds it, since that window goes
        // out of sight as well.
        if (g && (g == this || g->isChildOf(this))) m_app->setGrabWindow(nullptr);
    }
    if (m_parent && m_parent->m_focus == this) killFocus();
    if (m_parent) m_parent->recalc();
}

void FXWindow::grab()
{
    if (m_app) m_app->setGrabWindow(this);
}

void FXWindow::ungrab()
{
    if (m_app && m_app->getGrabWindow() == this) m_app->setGrabWindow(nullptr);
}

bool FXWindow::grabbed() const { return m_app && m_app->getGrabWindow() == this; }

void FXWindow::changeFocus(FXWindow* child) { m_focus = child; }

// Focus is a chain in which m_focus names one child at each level. The old sibling loses focus
// first, while the chain still leads to it, so that its SEL_FOCUSOUT goes out. Parents without
// focus then take it, a climb that ends at the root because it has no parent. Last, the link to
// this window is set, and SEL_FOCUSIN follows if the chain is complete.
void FXWindow::setFocus()
{
    if (!m_parent) return;
    FXWindow* old = m_parent->m_focus;
    if (old == this) {
        if (!m_parent->hasFocus()) m_parent->setFocus();
        return;
    }
    if (old) old->killFocus();
    if (!m_parent->hasFocus()) m_parent->setFocus();
    m_parent->changeFocus(this);
    if (hasFocus()) handle(this, FXSEL(SEL_FOCUSIN, 0), nullptr);
}

void FXWindow::killFocus()
{
    if (!m_parent || m_parent->m_focus != this) return;
    // Clears the chain from its deepest child outwards, so inner windows get SEL_FOCUSOUT before
    // outer ones.
    if (m_focus) m_focus->killFocus();
    // Asked before changeFocus(nullptr), after which hasFocus() would be false and SEL_FOCUSOUT
    // would not be sent.
    const bool had = hasFocus();
    m_parent->changeFocus(nullptr);
    if (had) handle(this, FXSEL(SEL_FOCUSOUT, 0), nullptr);
}

// True when every parent on the way to the top window points back down this path and the app's
// focus window is that top window. Being named in the direct parent's m_focus isn't enough.
bool FXWindow::hasFocus() const
{
    if (!m_app) return false;
    const FXWindow* w = this;
    while (w->m_parent && w->m_parent != static_cast<const FXWindow*>(m_app->getRootWindow())) {
        if (w->m_parent->m_focus != w) return false;
        w = w->m_parent;
    }
    return m_app->getFocusWindow() == w;
}

bool FXWindow::isActive() const { return hasFocus(); }

FXWindow* FXWindow::getShell() const
{
    const FXWindow* w = this;
    const FXWindow* root = m_app ? static_cast<const FXWindow*>(m_app->getRootWindow()) : nullptr;
    while (w->m_parent && w->m_parent != root) w = w->m_parent;
    return const_cast<FXWindow*>(w);
}

FXint FXWindow::numChildren() const
{
    FXint n = 0;
    for (FXWindow* c = m_first; c; c = c->m_next) ++n;
    return n;
}

FXWindow* FXWindow::childAtIndex(FXint index) const
{
    FXWindow* c = m_first;
    while (c && index-- > 0) c = c->m_next;
    return index < 0 ? c : nullptr;
}

bool FXWindow::isChildOf(const FXWindow* w) const
{
    for (const FXWindow* p = m_parent; p; p = p->m_parent)
        if (p == w) return true;
    return false;
}

bool FXWindow::containsChild(const FXWindow* w) const { return w && (w == this || w->isChildOf(this)); }

// Returns the innermost shown window at a point in this window's coordinates, trying the topmost
// child first. If no child is hit it returns this window, even for a point outside it. A child at
// (10, 5) is asked about point (12, 9) as (2, 4).
FXWindow* FXWindow::getChildAt(FXint x, FXint y) const
{
    for (FXWindow* c = m_last; c; c = c->m_prev) {
        if (c->shown() && c->isContain(x - c->m_x, y - c->m_y)) return c->getChildAt(x - c->m_x, y - c->m_y);
    }
    return const_cast<FXWindow*>(this);
}

FXint FXWindow::getRootX() const
{
    FXint x = 0;
    for (const FXWindow* w = this; w && w->m_parent; w = w->m_parent) x += w->m_x;
    return x;
}

FXint FXWindow::getRootY() const
{
    FXint y = 0;
    for (const FXWindow* w = this; w && w->m_parent; w = w->m_parent) y += w->m_y;
    return y;
}

// Goes by way of root coordinates; a null from means that fx and fy are root coordinates already.
// With from at root (100, 50) and this window at (80, 40), point (5, 5) becomes (25, 15).
void FXWindow::translateCoordinatesFrom(FXint& tx, FXint& ty, const FXWindow* from, FXint fx, FXint fy) const
{
    tx = fx + (from ? from->getRootX() : 0) - getRootX();
    ty = fy + (from ? from->getRootY() : 0) - getRootY();
}

bool FXWindow::isVisible() const
{
    for (const FXWindow* w = this; w; w = w->m_parent)
        if (!w->shown()) return false;
    return true;
}

// Combines the type with this window's m_message. Without a target the result is 0, which callers
// such as onKeyPress() take as not handled.
long FXWindow::notify(FXuint type, void* ptr)
{
    return m_target ? m_target->tryHandle(this, FXSEL(type, m_message), ptr) : 0;
}

bool FXWindow::tryAccelerators(FXSelector sel, void* ptr)
{
    const FXWindow* root = m_app ? static_cast<const FXWindow*>(m_app->getRootWindow()) : nullptr;
    // The nearest window whose table handles the key wins; the root window's own table isn't
    // asked.
    for (FXWindow* w = this; w && w != root; w = w->m_parent)
        if (w->m_accel && w->m_accel->tryHandle(w, sel, ptr)) return true;
    return false;
}

void FXWindow::fillBackground(FXDCWindow& dc) const
{
    if (m_backColor >> 24) {
        dc.setForeground(m_backColor);
        dc.fillRectangle(0, 0, m_width, m_height);
    }
}

long FXWindow::onPaint(FXObject*, FXSelector, void*)
{
    if ((m_backColor >> 24) == 0) return 1; // see-through
    FXDCWindow dc(this);
    dc.setForeground(m_backColor);
    dc.fillRectangle(0, 0, m_width, m_height);
    return 1;
}

long FXWindow::onKeyPress(FXObject*, FXSelector, void* ptr)
{
    if (isEnabled() && notify(SEL_KEYPRESS, ptr)) return 1;
    return 0;
}

long FXWindow::onKeyRelease(FXObject*, FXSelector, void* ptr)
{
    if (isEnabled() && notify(SEL_KEYRELEASE, ptr)) return 1;
    return 0;
}

long FXWindow::onPointerEvent(FXObject*, FXSelector sel, void* ptr)
{
    if (!isEnabled()) return 0;
    const FXuint type = FXSELTYPE(sel);
    // With FLAG_TIP off, onQueryTip() answers 0 until onEnter() sets the flag again.
    if (type == SEL_LEFTBUTTONPRESS || type == SEL_RIGHTBUTTONPRESS || type == SEL_MIDDLEBUTTONPRESS)
        m_flags &= ~FLAG_TIP;
    return notify(type, ptr);
}

long FXWindow::onEnter(FXObject*, FXSelector, void* ptr)
{
    m_flags |= FLAG_TIP;
    notify(SEL_ENTER, ptr);
    return 1;
}

long FXWindow::onLeave(FXObject*, FXSelector, void* ptr)
{
    m_flags &= ~FLAG_TIP;
    notify(SEL_LEAVE, ptr);
    return 1;
}

long FXWindow::onFocusIn(FXObject*, FXSelector, void* ptr)
{
    notify(SEL_FOCUSIN, ptr);
    return 1;
}

long FXWindow::onFocusOut(FXObject*, FXSelector, void* ptr)
{
    notify(SEL_FOCUSOUT, ptr);
    return 1;
}

long FXWindow::onFocusSelf(FXObject*, FXSelector, void*)
{
    setFocus();
    return 1;
}

long FXWindow::onUpdate(FXObject*, FXSelector, void*) { return notify(SEL_UPDATE, nullptr); }

long FXWindow::onQueryTip(FXObject* sender, FXSelector, void*)
{
    if (m_tip.empty() || !(m_flags & FLAG_TIP) || !sender) return 0;
    std::string text = m_tip;
    // The receiver gets a pointer to a local string, so it must copy the text before this call
    // returns.
    sender->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_SETSTRINGVALUE), &text);
    return 1;
}

long FXWindow::onCmdShow(FXObject*, FXSelector, void*)
{
    show();
    return 1;
}
long FXWindow::onCmdHide(FXObject*, FXSelector, void*)
{
    hide();
    return 1;
}

long FXWindow::onCmdToggleShown(FXObject*, FXSelector, void*)
{
    if (shown()) {
        hide();
        return 1;
    }
    show();
    // A top window opened by its button or key takes the keyboard, so that the next
    // keys (Escape among them) reach it and not the window behind.
    if (shown() && getShell() == this && canFocus()) setFocus();
    return 1;
}

long FXWindow::onCmdRaise(FXObject*, FXSelector, void*)
{
    raise();
    return 1;
}
long FXWindow::onCmdLower(FXObject*, FXSelector, void*)
{
    lower();
    return 1;
}
long FXWindow::onCmdEnable(FXObject*, FXSelector, void*)
{
    enable();
    return 1;
}
long FXWindow::onCmdDisable(FXObject*, FXSelector, void*)
{
    disable();
    return 1;
}

// Needs a window made with new, and nothing may touch its members after the delete.
long FXWindow::onCmdDelete(FXObject*, FXSelector, void*)
{
    delete this;
    return 1;
}

// Composite.

static const FXMapEntry FXCompositeMap[] = {
    TFX_MAPFUNC(SEL_KEYPRESS, 0, FXComposite::onKeyPress),
    TFX_MAPFUNC(SEL_KEYRELEASE, 0, FXComposite::onKeyRelease),
};
TFX_IMPLEMENT(FXComposite, FXWindow, FXCompositeMap, TFX_COUNT(FXCompositeMap))

FXComposite::FXComposite(FXComposite* parent, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXWindow(parent, opts, x, y, w, h)
{
}

// Each child's destructor unlinks it from this list, so m_first moves on to the next child and the
// loop ends.
FXComposite::~FXComposite()
{
    while (m_first) delete m_first;
}

void FXComposite::create()
{
    FXWindow::create();
    for (FXWindow* c = m_first; c; c = c->getNext()) c->create();
}

FXint FXComposite::maxChildWidth() const
{
    FXint m = 0;
    for (FXWindow* c = m_first; c; c = c->getNext())
        if (c->shown()) m = std::max(m, c->getDefaultWidth());
    return m;
}

FXint FXComposite::maxChildHeight() const
{
    FXint m = 0;
    for (FXWindow* c = m_first; c; c = c->getNext())
        if (c->shown()) m = std::max(m, c->getDefaultHeight());
    return m;
}

FXint FXComposite::getDefaultWidth() { return fxPackDefaultWidth(this, 0, 0, 0); }
FXint FXComposite::getDefaultHeight() { return fxPackDefaultHeight(this, 0, 0, 0); }

void FXComposite::layout()
{
    fxPackChildren(this, 0, 0, 0, 0, 0, 0);
    m_flags &= ~FLAG_DIRTY;
}

// Keys go down the m_focus links to the innermost shown window, then back up until one handles
// them, so this composite's own target is asked after its focused child.
long FXComposite::onKeyPress(FXObject* sender, FXSelector sel, void* ptr)
{
    if (m_focus && m_focus->shown() && m_focus->handle(sender, sel, ptr)) return 1;
    return FXWindow::onKeyPress(sender, sel, ptr);
}

long FXComposite::onKeyRelease(FXObject* sender, FXSelector sel, void* ptr)
{
    if (m_focus && m_focus->shown() && m_focus->handle(sender, sel, ptr)) return 1;
    return FXWindow::onKeyRelease(sender, sel, ptr);
}

// Root.

TFX_IMPLEMENT(FXRootWindow, FXComposite, nullptr, 0)

FXRootWindow::FXRootWindow(FXApp* app, FXint w, FXint h) : FXComposite(app)
{
    m_width = w;
    m_height = h;
    m_backColor = 0;
}

// Top windows place themselves.
void FXRootWindow::layout() { m_flags &= ~FLAG_DIRTY; }

// Drag and drop.

FXuint FXWindow::registerDragType(const std::string& name)
{
    // One table serves the whole program. The first name gets 1, the next new name 2, and a known
    // name gets its old id back. Entries are not removed, so size() + 1 is a free id.
    static std::map<std::string, FXuint> types;
    auto it = types.find(name);
    if (it != types.end()) return it->second;
    const auto n = static_cast<FXuint>(types.size() + 1);
    types.emplace(name, n);
    return n;
}

// The app has one drag state, so a new drag is refused while another has a source set. An empty
// type list is refused too.
bool FXWindow::beginDrag(const std::vector<FXuint>& types)
{
    if (!m_app || types.empty()) return false;
    auto& d = m_app->dragState();
    if (d.source) return false;
    d = FXApp::DragState{};
    d.source = this;
    d.types = types;
    return true;
}

// Call this for each pointer motion of a drag. The target is the nearest drop-enabled window, from
// the one under the pointer outwards. Going from A to B sends SEL_DND_LEAVE to A, then
// SEL_DND_ENTER and SEL_DND_MOTION to B. The result is true while this window is the source, even
// with no target.
bool FXWindow::handleDrag(FXint rootX, FXint rootY)
{
    if (!m_app) return false;
    auto& d = m_app->dragState();
    if (d.source != this) return false;
    FXWindow* over = m_app->getWindowAt(rootX, rootY);
    while (over && !over->isDropEnabled()) over = over->getParent();
    FXEvent e = m_app->getEvent();
    e.root_x = rootX;
    e.root_y = rootY;
    if (over != d.target) {
        if (d.target) d.target->handle(this, FXSEL(SEL_DND_LEAVE, 0), &e);
        d.target = over;
        d.accepted = false;
        if (over) over->handle(this, FXSEL(SEL_DND_ENTER, 0), &e);
    }
    if (!d.target) return true;
    // Reset before each motion message, so the target must call acceptDrop() again in its
    // SEL_DND_MOTION handler; an answer given on SEL_DND_ENTER doesn't last.
    d.accepted = false;
    e.win_x = rootX - d.target->getRootX();
    e.win_y = rootY - d.target->getRootY();
    d.target->handle(this, FXSEL(SEL_DND_MOTION, 0), &e);
    return true;
}

bool FXWindow::didAccept() const
{
    if (!m_app) return false;
    const auto& d = m_app->dragState();
    return d.source == this && d.target && d.accepted;
}

// Sends SEL_DND_DROP if drop is set and the target has accepted, then SEL_DND_LEAVE with or
// without a drop, and resets the state. Returns whether the drop was handled.
bool FXWindow::endDrag(bool drop)
{
    if (!m_app) return false;
    auto& d = m_app->dragState();
    if (d.source != this) return false;
    bool dropped = false;
    FXEvent e = m_app->getEvent();
    if (d.target) {
        e.win_x = e.root_x - d.target->getRootX();
        e.win_y = e.root_y - d.target->getRootY();
        if (drop && d.accepted) dropped = d.target->handle(this, FXSEL(SEL_DND_DROP, 0), &e) != 0;
        // The drop handler can change the shared drag state, so source and target are looked at
        // again before the leave message.
        if (m_app->dragState().source == this && d.target) d.target->handle(this, FXSEL(SEL_DND_LEAVE, 0), &e);
    }
    m_app->dragState() = FXApp::DragState{};
    return dropped;
}

bool FXWindow::isDragging() const { return m_app && m_app->dragState().source == this; }

bool FXWindow::offeredDNDType(FXuint type) const
{
    if (!m_app) return false;
    const auto& t = m_app->dragState().types;
    return std::find(t.begin(), t.end(), type) != t.end();
}

// Has no effect unless this window is the current target, so a window the pointer has left can't
// change the answer.
void FXWindow::acceptDrop(bool accept)
{
    if (m_app && m_app->dragState().target == this) m_app->dragState().accepted = accept;
}
