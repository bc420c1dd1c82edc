/*
 * Holds the toolkit's central state and turns platform input into window messages. EventProc sorts
 * events by type, picks a target from the grab, popup, modal stack, focus or pointer position, and
 * marks an update pass as due. flush produces a frame: due timers fire first, then windows update,
 * then layout and painting run. Windows are held here by plain pointers, so windowGone must be
 * called for a window that goes away, or later dispatch would use a dead pointer.
 */
#include "tarvofox/FXApp.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "FocusHistory.h"
#include "platform/Clock.h"
#include "tarvofox/FXAccelTable.h"
#include "tarvofox/FXDrawTable.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXToolTip.h"
#include "tarvofox/FXTopWindow.h"

using platform::input::EventType;
using platform::input::InputEvent;

void* FXApp::hWnd = nullptr;
void* FXApp::hApplicationWnd = nullptr;
void* FXApp::hInstance = nullptr;
void* FXApp::hFont = nullptr;
void* FXApp::hDC = nullptr;

namespace {
FXApp* g_app = nullptr;

// The signed difference keeps the test right when the millisecond counter wraps: now 5 and due
// 4294967291 differ by 10, so the timer is due. This holds for delays below 2^31 ms.
bool Due(FXuint now, FXuint due) { return static_cast<std::int32_t>(now - due) >= 0; }
} // namespace

static const FXMapEntry FXAppMap[] = {
    TFX_MAPFUNC(SEL_TIMEOUT, FXApp::ID_TIPTIMER, FXApp::onTipTimeout),
};
TFX_IMPLEMENT(FXApp, FXObject, FXAppMap, TFX_COUNT(FXAppMap))

FXApp::FXApp(const char*, const char*)
{
    g_app = this;
    m_colors[COLOR_BASE] = FXRGB(212, 208, 200);
    m_colors[COLOR_SHADOW] = FXRGB(128, 128, 128);
    // Not pure black: the renderer takes colour 0 as "fill nothing".
    m_colors[COLOR_BORDER] = FXRGB(1, 0, 0);
    m_colors[COLOR_BACK] = FXRGB(255, 255, 255);
    m_colors[COLOR_SELBACK] = FXRGB(10, 36, 106);
    m_colors[COLOR_FORE] = FXRGB(0, 0, 0);
    m_colors[COLOR_HILITE] = FXRGB(255, 255, 255);
    m_colors[COLOR_SELFORE] = FXRGB(255, 255, 255);
    m_colors[COLOR_TIPFORE] = FXRGB(0, 0, 0);
    m_colors[COLOR_TIPBACK] = FXRGB(255, 255, 225);
    for (FXuint i = 0; i < DEF_CURSOR_COUNT; ++i) {
        m_ownCursors[i] = new FXCursor(this, i);
        // m_cursors is what callers see and may replace; m_ownCursors keeps the built-in ones, for
        // restoring a default and for deletion.
        m_cursors[i] = m_ownCursors[i];
    }
    m_ownFont = new FXFont(this, "sans", 12);
    m_normalFont = m_ownFont;
    m_smallFont = new FXFont(this, "sans", 9);
    m_root = new FXRootWindow(this, 800, 600);
}

namespace focushistory {
namespace {
// Never destroyed: an application that outlives the others at the program's end
// still finds it.
std::map<const FXApp*, std::vector<FXWindow*>>& History()
{
    static auto* history = new std::map<const FXApp*, std::vector<FXWindow*>>;
    return *history;
}
} // namespace

void Took(const FXApp* app, FXWindow* window)
{
    std::vector<FXWindow*>& h = History()[app];
    // Erasing before appending keeps each window once, with the newest last: A, B, C followed by
    // focus on A gives B, C, A.
    std::erase(h, window);
    h.push_back(window);
}

void Gone(const FXApp* app, const FXWindow* window)
{
    // find() rather than operator[], so that asking about an unknown application does not create a
    // list for it. A null window drops the application's whole list.
    const auto it = History().find(app);
    if (it == History().end()) return;
    if (!window) History().erase(it);
    else std::erase(it->second, window);
}

FXWindow* Before(const FXApp* app, const FXWindow* leaving)
{
    const auto it = History().find(app);
    if (it == History().end()) return nullptr;
    // Walks from the newest entry back, passing over the window that is leaving and those that are
    // hidden or cannot take focus.
    for (auto w = it->second.rbegin(); w != it->second.rend(); ++w)
        if (*w != leaving && (*w)->shown() && (*w)->canFocus()) return *w;
    return nullptr;
}

} // namespace focushistory

FXApp::~FXApp()
{
    delete m_root;
    m_root = nullptr;
    focushistory::Gone(this, nullptr);
    m_timers.clear();
    // Only the built-in cursors are deleted; those installed through setDefaultCursor stay with
    // their owner.
    for (auto*& c : m_ownCursors) {
        delete c;
        c = nullptr;
    }
    delete m_ownFont;
    delete m_smallFont;
    if (g_app == this) g_app = nullptr;
}

FXApp* FXApp::instance() { return g_app; }

void FXApp::init(int, char**) { m_initialized = true; }

void FXApp::create()
{
    m_updatesDue = true;
    if (m_normalFont) m_normalFont->create();
    m_root->create();
}

void FXApp::setScreenSize(FXint w, FXint h) { m_root->position(0, 0, w, h); }

void FXApp::setNormalFont(FXFont* font) { m_normalFont = font ? font : m_ownFont; }

void FXApp::setDefaultCursor(FXDefaultCursor which, FXCursor* cursor)
{
    if (which < DEF_CURSOR_COUNT) m_cursors[which] = cursor ? cursor : m_ownCursors[which];
}

// Calls nest: two begins need two ends before the normal cursor returns, and a surplus end is
// ignored.
void FXApp::beginWaitCursor() { ++m_waitCount; }
void FXApp::endWaitCursor()
{
    if (m_waitCount > 0) --m_waitCount;
}

// The wait cursor wins, then the grabbing window's drag cursor. After those comes the nearest
// default cursor on the way up from the grab or pointer window, and finally the arrow.
FXCursor* FXApp::getCurrentCursor() const
{
    if (m_waitCount > 0) return m_cursors[DEF_WAIT_CURSOR];
    const FXWindow* w = m_grab ? m_grab : m_cursorWindow;
    if (m_grab && m_grab->getDragCursor()) return m_grab->getDragCursor();
    for (; w; w = w->getParent())
        if (w->getDefaultCursor()) return w->getDefaultCursor();
    return m_cursors[DEF_ARROW_CURSOR];
}

// Timers.

FXTimer* FXApp::addTimeout(FXuint ms, FXObject* target, FXuint id, void* data)
{
    TimerRec t;
    t.target = target;
    t.message = FXSEL(SEL_TIMEOUT, id);
    t.due = platform::Clock().NowMs() + ms;
    // The handle comes from this rising serial and is only compared, so a stale handle simply
    // matches nothing.
    t.serial = ++m_timerSerial;
    t.data = data;
    m_timers.push_back(t);
    return handleOf(t.serial);
}

void FXApp::removeTimeout(FXTimer* timer)
{
    // A handle that already fired or was removed is ignored.
    if (!timer) return;
    m_timers.remove_if([timer](const TimerRec& t) { return handleOf(t.serial) == timer; });
    if (timer == m_tipTimer) m_tipTimer = nullptr;
}

void FXApp::removeTimeout(FXObject* target, FXuint id)
{
    const FXSelector sel = FXSEL(SEL_TIMEOUT, id);
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->target == target && it->message == sel) {
            // m_tipTimer must not outlast its timer, so each place that erases timers clears it
            // when the handle matches.
            if (handleOf(it->serial) == m_tipTimer) m_tipTimer = nullptr;
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

bool FXApp::hasTimeout(const FXTimer* timer) const
{
    return timer && std::any_of(m_timers.begin(), m_timers.end(),
                                [timer](const TimerRec& t) { return handleOf(t.serial) == timer; });
}

bool FXApp::hasTimeout(FXObject* target, FXuint id) const
{
    const FXSelector sel = FXSEL(SEL_TIMEOUT, id);
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const TimerRec& t) { return t.target == target && t.message == sel; });
}

// Fires the due timers in order of due time and returns how many fired. The list is searched
// afresh after each one, because a handler may add or remove timers.
int FXApp::runTimers()
{
    const FXuint now = platform::Clock().NowMs();
    const std::uint64_t last = m_timerSerial; // time-outs added while firing wait for the next pass
    int fired = 0;
    for (;;) {
        auto best = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->serial > last || !Due(now, it->due)) continue;
            // The strict comparison leaves timers with equal due times in the order they were
            // added.
            if (best == m_timers.end() || static_cast<std::int32_t>(it->due - best->due) < 0) best = it;
        }
        if (best == m_timers.end()) break;
        // Copied and erased before the message goes out, so the handler can set the same time-out
        // again and no iterator is held across the call.
        TimerRec t = *best;
        if (handleOf(best->serial) == m_tipTimer) m_tipTimer = nullptr;
        m_timers.erase(best);
        ++fired;
        if (t.target) t.target->tryHandle(this, t.message, t.data);
    }
    return fired;
}

// A timer a millisecond or more away leaves 1; only a due one gives 0.
bool FXApp::timerDue() const { return msUntilTimer(1) == 0; }

// The argument is also an upper limit: with none = 50 and the nearest timer 200 ms away the result
// is 50.
FXuint FXApp::msUntilTimer(FXuint none) const
{
    const FXuint now = platform::Clock().NowMs();
    FXuint first = none;
    for (const TimerRec& t : m_timers) {
        if (Due(now, t.due)) return 0;
        first = std::min<FXuint>(first, t.due - now);
    }
    return first;
}

// Modal windows.

void FXApp::runModalFor(FXWindow* window)
{
    if (!window) return;
    m_updatesDue = true;
    // Returns at once, without a loop of its own: the window is put on the modal stack, and input
    // is restricted until stopModal takes it off.
    m_modal.push_back(ModalEntry{window, 0, true});
    if (FXWindow* shell = window->getShell()) setFocusWindow(shell);
}

void FXApp::stopModal(FXWindow* window, FXint code)
{
    for (std::size_t i = m_modal.size(); i-- > 0;) {
        if (m_modal[i].window == window) {
            m_updatesDue = true;
            // Modal windows opened above this one end with it: with A, B, C on the stack, stopping
            // B leaves only A. The code is kept for getModalCode until another modal window stops.
            m_modal.erase(m_modal.begin() + static_cast<std::ptrdiff_t>(i), m_modal.end());
            m_lastModalWindow = window;
            m_lastModalCode = code;
            return;
        }
    }
}

void FXApp::stopModal(FXint code)
{
    if (!m_modal.empty()) stopModal(m_modal.back().window, code);
}

bool FXApp::isModal(const FXWindow* window) const
{
    return std::any_of(m_modal.begin(), m_modal.end(), [window](const ModalEntry& e) { return e.window == window; });
}

FXWindow* FXApp::getModalWindow() const { return m_modal.empty() ? nullptr : m_modal.back().window; }

FXint FXApp::getModalCode(const FXWindow* window) const { return window == m_lastModalWindow ? m_lastModalCode : 0; }

bool FXApp::isBlockedByModal(const FXWindow* w) const
{
    const FXWindow* modal = getModalWindow();
    // An open popup stays usable even when it lies outside the modal window.
    if (m_popup && m_popup->containsChild(w)) return false;
    return modal && !modal->containsChild(w);
}

// Focus and grab.

void FXApp::setFocusWindow(FXWindow* w)
{
    if (w == m_focus) return;
    m_updatesDue = true;
    FXWindow* old = m_focus;
    // Focus is a chain in which each window names its focused child. The messages go to the end of
    // that chain, not to the shell itself.
    auto deepest = [](FXWindow* s) {
        while (s && s->getFocus()) s = s->getFocus();
        return s;
    };
    FXWindow* oldDeep = deepest(old);
    // Cleared before the message, so a SEL_FOCUSOUT handler sees no focus window.
    m_focus = nullptr;
    if (oldDeep) oldDeep->handle(oldDeep, FXSEL(SEL_FOCUSOUT, 0), nullptr);
    m_focus = w;
    if (w) focushistory::Took(this, w);
    if (FXWindow* d = deepest(w)) d->handle(d, FXSEL(SEL_FOCUSIN, 0), nullptr);
}

void FXApp::setGrabWindow(FXWindow* w)
{
    if (w == m_grab) return;
    FXWindow* old = m_grab;
    m_grab = w;
    // Sent only when the grab is dropped altogether, not when it passes to another window. m_grab
    // is already updated by then.
    if (old && !w) old->handle(this, FXSEL(SEL_UNGRABBED, 0), &m_event);
}

FXWindow* FXApp::getWindowAt(FXint rx, FXint ry) const
{
    // Searches from the last sibling back, since painting runs first to last and the last one lies
    // on top. Coordinates become local on the way: x = 130 over a shell at 100 is passed as 30.
    for (FXWindow* s = m_root->getLast(); s; s = s->getPrev()) {
        if (s->shown() && s->isContain(rx - s->getX(), ry - s->getY()))
            return s->getChildAt(rx - s->getX(), ry - s->getY());
    }
    return nullptr;
}

// Erases each reference kept here to a window that is going away, without sending it messages.
void FXApp::windowGone(FXWindow* w)
{
    if (m_focus == w) m_focus = nullptr;
    focushistory::Gone(this, w);
    if (m_grab == w) m_grab = nullptr;
    if (m_popup == w) m_popup = nullptr;
    // Losing the source ends the whole drag, while losing the target only leaves the drag without
    // one.
    if (m_drag.source == w) m_drag = DragState{};
    if (m_drag.target == w) m_drag.target = nullptr;
    if (m_cursorWindow == w) m_cursorWindow = nullptr;
    if (m_tip == w) m_tip = nullptr;
    if (m_lastModalWindow == w) m_lastModalWindow = nullptr;
    std::erase_if(m_modal, [w](const ModalEntry& e) { return e.window == w; });
    // During an update pass the snapshot entry is nulled, not erased, so the indices in runUpdates
    // stay valid.
    if (m_updating)
        for (auto& p : *m_updating)
            if (p == w) p = nullptr;
    FXObject* o = w;
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->target == o) {
            if (handleOf(it->serial) == m_tipTimer) m_tipTimer = nullptr;
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

// Input.

FXWindow* FXApp::keyShell() const
{
    // A modal window's shell takes the keys whatever has the focus; a hidden focus window gets
    // none.
    if (FXWindow* modal = getModalWindow()) return modal->getShell();
    if (m_focus && m_focus->shown()) return m_focus;
    return nullptr;
}

void FXApp::fillWindowCoords(FXWindow* w)
{
    m_event.win_x = m_event.root_x - (w ? w->getRootX() : 0);
    m_event.win_y = m_event.root_y - (w ? w->getRootY() : 0);
}

void FXApp::setCursorWindow(FXWindow* w)
{
    if (w == m_cursorWindow) return;
    FXWindow* old = m_cursorWindow;
    // Set before SEL_LEAVE goes out. The leave handler may change the pointer window or destroy w,
    // so SEL_ENTER is sent only if w is still current.
    m_cursorWindow = w;
    FXEvent e = m_event;
    e.crossing = m_grab ? 1 : 0;
    if (old) {
        e.type = SEL_LEAVE;
        e.win_x = e.root_x - old->getRootX();
        e.win_y = e.root_y - old->getRootY();
        old->handle(this, FXSEL(SEL_LEAVE, 0), &e);
    }
    if (w && m_cursorWindow == w) {
        e.type = SEL_ENTER;
        e.win_x = e.root_x - w->getRootX();
        e.win_y = e.root_y - w->getRootY();
        w->handle(this, FXSEL(SEL_ENTER, 0), &e);
    }
}

void FXApp::setAppAccelTable(int slot, FXAccelTable* table)
{
    if (slot >= 0 && slot < 2) m_appAccel[slot] = table;
}

// Offers a key in a fixed order: Escape closes an open popup, then the shell sees it, then the
// accelerators from the innermost focused window, then the application's tables. The first taker
// ends the search.
bool FXApp::dispatchKey(FXuint type, const InputEvent& ev)
{
    m_event.type = type;
    m_event.time = ev.time;
    m_event.state = ev.state;
    m_event.code = ev.keysym;
    // Kept in a member because m_event.text points into it after this call returns.
    m_keyText = ev.text;
    m_event.text = m_keyText.c_str();
    m_event.textLength = static_cast<FXint>(m_keyText.size());
    if (m_tip && m_tip->shown()) m_tip->hide();
    FXWindow* shell = keyShell();
    // Handlers get a copy, so their changes do not reach m_event.
    FXEvent e = m_event;
    if (m_popup && type == SEL_KEYPRESS && e.code == KEY::Escape) {
        m_popup->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_HIDE), nullptr);
        return true;
    }
    if (shell && shell->handle(this, FXSEL(type, 0), &e)) return true;
    // Text events carry code 0 and stop here, so typed text cannot set off an accelerator.
    if (e.code == 0 || (type != SEL_KEYPRESS && type != SEL_KEYRELEASE)) return false;
    if (shell) {
        FXWindow* deep = shell;
        while (deep->getFocus()) deep = deep->getFocus();
        if (deep->tryAccelerators(FXSEL(type, 0), &e)) return true;
    }
    // The application-wide tables take keys no window consumed, unless a modal window
    // holds the input.
    if (!getModalWindow())
        for (FXAccelTable* t : m_appAccel)
            if (t && t->tryHandle(this, FXSEL(type, 0), &e)) return true;
    return false;
}

void FXApp::trackPointer(const InputEvent& ev)
{
    m_event.time = ev.time;
    // The old position must be saved before root_x and root_y are overwritten.
    m_event.last_x = m_event.root_x;
    m_event.last_y = m_event.root_y;
    m_event.root_x = ev.x;
    m_event.root_y = ev.y;
    m_event.state = ev.state;
}

bool FXApp::deliverPointer(FXWindow* target, FXuint type)
{
    fillWindowCoords(target);
    FXEvent e = m_event;
    target->handle(this, FXSEL(type, 0), &e);
    // A delivered event counts as handled, whatever the window's handler returned.
    return true;
}

bool FXApp::dispatchButton(bool press, const InputEvent& ev)
{
    trackPointer(ev);
    m_event.code = static_cast<FXuint>(ev.button);
    m_event.text = "";
    m_event.textLength = 0;
    if (press) {
        m_event.click_x = ev.x;
        m_event.click_y = ev.y;
        // dispatchMotion measures the drag distance from this point, and moved starts anew with
        // each press.
        m_event.rootclick_x = ev.x;
        m_event.rootclick_y = ev.y;
        m_event.click_time = ev.time;
        m_event.click_button = static_cast<FXuint>(ev.button);
        m_event.click_count = ev.clickCount;
        m_event.moved = false;
        if (m_tip && m_tip->shown()) m_tip->hide();
    } else {
        m_event.click_count = ev.clickCount;
    }
    FXuint type = 0;
    switch (ev.button) {
    case LEFTBUTTON: type = press ? SEL_LEFTBUTTONPRESS : SEL_LEFTBUTTONRELEASE; break;
    case MIDDLEBUTTON: type = press ? SEL_MIDDLEBUTTONPRESS : SEL_MIDDLEBUTTONRELEASE; break;
    case RIGHTBUTTON: type = press ? SEL_RIGHTBUTTONPRESS : SEL_RIGHTBUTTONRELEASE; break;
    default: return false;
    }
    m_event.type = type;
    FXWindow* target = m_grab ? m_grab : getWindowAt(ev.x, ev.y);
    if (!m_grab) setCursorWindow(target);
    // A press outside the popup only closes it; the window underneath does not get the click.
    if (press && m_popup && !m_popup->containsChild(target)) {
        m_popup->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_HIDE), nullptr);
        return true;
    }
    // Tested before raising and focusing, so a click on a blocked window changes neither stacking
    // nor focus.
    if (!target || isBlockedByModal(target)) return false;
    if (press) {
        FXWindow* shell = target->getShell();
        // Main windows and tool tips keep their place in the stacking order; clicking a main
        // window does not lift it over its dialogs.
        if (shell && shell != target->getApp()->getRootWindow() && !dynamic_cast<FXMainWindow*>(shell) &&
            !dynamic_cast<FXToolTip*>(shell))
            shell->raise();
        if (shell && shell->canFocus() && m_focus != shell) setFocusWindow(shell);
    }
    return deliverPointer(target, type);
}

bool FXApp::dispatchMotion(const InputEvent& ev)
{
    m_event.type = SEL_MOTION;
    trackPointer(ev);
    m_event.code = 0;
    // One axis reaching m_dragDelta is enough. Once set, moved stays true until the next press,
    // even if the pointer comes back.
    if ((ev.state & (LEFTBUTTONMASK | MIDDLEBUTTONMASK | RIGHTBUTTONMASK)) &&
        (std::abs(ev.x - m_event.rootclick_x) >= m_dragDelta || std::abs(ev.y - m_event.rootclick_y) >= m_dragDelta))
        m_event.moved = true;
    FXWindow* under = getWindowAt(ev.x, ev.y);
    if (under != m_cursorWindow && m_tip && m_tip->shown()) m_tip->hide();
    if (!m_grab) setCursorWindow(under);
    if (m_tip) {
        // Each motion restarts the delay, so the tip appears only after the pointer has rested for
        // m_tipDelay milliseconds.
        if (m_tipTimer) removeTimeout(m_tipTimer);
        m_tipTimer = addTimeout(m_tipDelay, this, ID_TIPTIMER);
    }
    FXWindow* target = m_grab ? m_grab : under;
    if (!target || isBlockedByModal(target)) return false;
    return deliverPointer(target, SEL_MOTION);
}

bool FXApp::EventProc(const InputEvent& ev)
{
    m_updatesDue = true;
    switch (ev.type) {
    case EventType::KeyPress: return dispatchKey(SEL_KEYPRESS, ev);
    case EventType::KeyRelease: return dispatchKey(SEL_KEYRELEASE, ev);
    case EventType::Text: {
        InputEvent t = ev;
        // Without a key code the event delivers its text but matches no accelerator.
        t.keysym = 0;
        return dispatchKey(SEL_KEYPRESS, t);
    }
    case EventType::Composition: {
        m_keyText = ev.text;
        FXEvent e = m_event;
        e.type = SEL_IME_COMPOSITION;
        e.text = m_keyText.c_str();
        e.textLength = static_cast<FXint>(m_keyText.size());
        e.code = static_cast<FXuint>(ev.compositionCursor);
        FXWindow* shell = keyShell();
        return shell && shell->handle(this, FXSEL(SEL_IME_COMPOSITION, 0), &e);
    }
    case EventType::ButtonPress: return dispatchButton(true, ev);
    case EventType::ButtonRelease: return dispatchButton(false, ev);
    case EventType::Motion: return dispatchMotion(ev);
    case EventType::Wheel: {
        // Uses the last tracked pointer position, so the wheel acts on the window under the
        // pointer, not the focused one.
        FXWindow* target = m_grab ? m_grab : getWindowAt(m_event.root_x, m_event.root_y);
        if (!target || isBlockedByModal(target)) return false;
        FXEvent e = m_event;
        e.type = SEL_MOUSEWHEEL;
        // One wheel step is 120 units, so a value of 2 is sent as 240.
        e.code = static_cast<FXuint>(ev.wheel * 120);
        e.state = ev.state;
        return target->handle(this, FXSEL(SEL_MOUSEWHEEL, 0), &e) != 0;
    }
    case EventType::Leave: setCursorWindow(nullptr); return true;
    case EventType::FocusOut: setGrabWindow(nullptr); return true;
    default: return false;
    }
}

long FXApp::onTipTimeout(FXObject*, FXSelector, void*)
{
    m_tipTimer = nullptr;
    if (!m_tip || !m_cursorWindow || m_grab) return 1;
    // The window under the pointer is asked with the tip as sender, and the tip opens only if that
    // window answers.
    if (m_cursorWindow->handle(m_tip, FXSEL(SEL_QUERY_TIP, 0), nullptr)) m_tip->popUp(m_event.root_x, m_event.root_y);
    return 1;
}

// The frame.

void FXApp::runUpdates()
{
    // Windows may be shown, hidden or made while the pass runs; walk a snapshot.
    std::vector<FXWindow*> order;
    // Collects parents before children and leaves out a hidden window with its whole subtree. The
    // lambda takes itself as a parameter in order to recurse.
    auto collect = [&](auto&& self, FXWindow* w) -> void {
        if (!w->shown()) return;
        order.push_back(w);
        for (FXWindow* c = w->getFirst(); c; c = c->getNext()) self(self, c);
    };
    for (FXWindow* s = m_root->getFirst(); s; s = s->getNext()) collect(collect, s);
    // Lets windowGone reach this local list, which is why the loop below tests each entry for
    // null.
    m_updating = &order;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i]) order[i]->handle(this, FXSEL(SEL_UPDATE, 0), nullptr);
    m_updating = nullptr;
}

// Lays out the shown windows that need it, parents first; true when one of them still
// needs it afterwards (a layout that leaves itself dirty runs again every frame).
static bool LayoutTree(FXWindow* w)
{
    if (!w->shown()) return false;
    if (w->needsLayout()) w->layout();
    bool again = w->needsLayout();
    // |= evaluates the call each time; a short-circuiting || would skip the remaining children
    // once one was dirty.
    for (FXWindow* c = w->getFirst(); c; c = c->getNext()) again |= LayoutTree(c);
    return again;
}

void FXApp::paintWindow(FXWindow* w)
{
    if (!w->shown()) return;
    FXEvent e;
    e.type = SEL_PAINT;
    e.rect = FXRectangle{0, 0, w->getWidth(), w->getHeight()};
    w->handle(this, FXSEL(SEL_PAINT, 0), &e);
    // Children are painted after their parent and so appear on top of it.
    for (FXWindow* c = w->getFirst(); c; c = c->getNext()) paintWindow(c);
}

void FXApp::paint()
{
    const drawingfuncs_s& t = fxDrawTable();
    FXPoint32 saved;
    t.get2DOrigin(&saved);
    if (m_layoutDue) {
        // Cleared first: a window marked while the walk runs makes the next one due.
        m_layoutDue = false;
        bool again = false;
        for (FXWindow* s = m_root->getFirst(); s; s = s->getNext()) again |= LayoutTree(s);
        if (again) m_layoutDue = true;
    }
    for (FXWindow* s = m_root->getFirst(); s; s = s->getNext()) paintWindow(s);
    t.set2DOrigin(&saved);
    // The limits are inclusive: an 800 by 600 root gives 0, 0 to 799, 599.
    t.setClipRectangle(0, 0, m_root->getWidth() - 1, m_root->getHeight() - 1);
}

void FXApp::flush()
{
    // Timers run first, so that changes made by their handlers show in this frame's updates and
    // painting.
    if (runTimers() > 0) m_updatesDue = true;
    if (m_updatesDue) {
        // Cleared first: a window that asks again while the pass runs gets another.
        m_updatesDue = false;
        runUpdates();
    }
    paint();
}
