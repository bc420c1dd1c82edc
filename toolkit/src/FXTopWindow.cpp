/*
 * Provides the windows that sit directly under the root window: a base that manages showing and
 * focus, framed top windows, the main window, dialogs and tool tips. Top windows pack their
 * children, place themselves on the screen, follow a title drag and route closing through a
 * message the target can refuse. Dialogs add an end to the modal loop, with result 1 for accept
 * and 0 for cancel. Focus is held through the application, and hiding the window that has it
 * passes it on to another.
 */
#include "tarvofox/FXTopWindow.h"

#include <algorithm>

#include "FocusHistory.h"
#include "tarvofox/FXAccelTable.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLayout.h"
#include "tarvofox/FXToolTip.h"

TFX_IMPLEMENT(FXShell, FXComposite, nullptr, 0)

FXShell::FXShell(FXApp* app, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXComposite(app->getRootWindow(), opts, x, y, w, h)
{
    m_flags &= ~FLAG_SHOWN; // top windows start hidden
}

FXShell::~FXShell() = default;

void FXShell::show()
{
    FXWindow::show();
    raise();
}

void FXShell::hide()
{
    // Noted before anything changes, since the focus is cleared on the next line and the answer is
    // needed after hiding. A shell that did not have the focus leaves it where it is.
    const bool hadFocus = m_app && m_app->getFocusWindow() == this;
    if (hadFocus) m_app->setFocusWindow(nullptr);
    FXWindow::hide();
    if (!hadFocus) return;
    // The focus goes back to the window that had it before, else to the topmost
    // shell still shown that takes it.
    if (FXWindow* before = focushistory::Before(m_app, this)) {
        m_app->setFocusWindow(before);
        return;
    }
    // Walks from the last child of the root to the first, skipping this window, hidden ones and
    // those that take no focus. If none is left, no window has the focus.
    for (FXWindow* s = m_app->getRootWindow()->getLast(); s; s = s->getPrev()) {
        if (s != this && s->shown() && s->canFocus()) {
            m_app->setFocusWindow(s);
            break;
        }
    }
}

void FXShell::setFocus()
{
    // A shell asks the application for the focus directly.
    if (m_app) m_app->setFocusWindow(this);
}

// Top window.

static const FXMapEntry FXTopWindowMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXTopWindow::ID_CLOSE, FXTopWindow::onCmdClose),
    TFX_MAPFUNC(SEL_CLOSE, 0, FXTopWindow::onClose),
};
TFX_IMPLEMENT(FXTopWindow, FXShell, FXTopWindowMap, TFX_COUNT(FXTopWindowMap))

FXTopWindow::FXTopWindow(FXApp* app, const std::string& title, FXIcon* icon, FXIcon* miniIcon, FXuint opts, FXint x,
                         FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXShell(app, opts, x, y, w, h), m_title(title), m_icon(icon), m_miniIcon(miniIcon), m_padLeft(pl), m_padRight(pr),
      m_padTop(pt), m_padBottom(pb), m_hSpacing(hs), m_vSpacing(vs)
{
    // m_accel may be pointed at another table, so the window's own is remembered separately and is
    // the only one it deletes.
    m_ownAccel = new FXAccelTable;
    m_accel = m_ownAccel;
}

FXTopWindow::~FXTopWindow()
{
    // Cleared before the table is deleted, so the base destructors find no dangling pointer. A
    // table set from elsewhere is left in place.
    if (m_accel == m_ownAccel) m_accel = nullptr;
    delete m_ownAccel;
}

void FXTopWindow::create()
{
    // The children are created first, because the default size below is worked out from them.
    FXComposite::create();
    // A side of 1 or less counts as not set. Each side then takes the larger of its own and the
    // default: 300 by 1 with a default of 200 by 150 becomes 300 by 150.
    if (m_width <= 1 || m_height <= 1)
        resize(std::max(m_width, getDefaultWidth()), std::max(m_height, getDefaultHeight()));
}

void FXTopWindow::layout()
{
    fxPackChildren(this, m_padLeft, m_padRight, m_padTop, m_padBottom, m_hSpacing, m_vSpacing);
    // Cleared last, so a mark set on this window during packing goes too.
    m_flags &= ~FLAG_DIRTY;
}

FXint FXTopWindow::getDefaultWidth()
{
    return fxPackDefaultWidth(this, m_padLeft + m_padRight, m_hSpacing, m_vSpacing);
}

FXint FXTopWindow::getDefaultHeight()
{
    return fxPackDefaultHeight(this, m_padTop + m_padBottom, m_hSpacing, m_vSpacing);
}

void FXTopWindow::show() { FXShell::show(); }

void FXTopWindow::show(FXuint placement)
{
    // Placed before it is shown, so it does not appear at its old position first.
    place(placement);
    show();
}

// Works out a position, and for the maximized case a size, from the root window. On a screen of
// 800 by 600, a window of 200 by 100 is centred at 300, 250. Owner placement centres on the screen
// as well, and an unknown value keeps the present geometry.
void FXTopWindow::place(FXuint placement)
{
    if (!m_app) return;
    const FXint sw = m_app->getRootWindow()->getWidth(), sh = m_app->getRootWindow()->getHeight();
    FXint x = m_x, y = m_y, w = m_width, h = m_height;
    switch (placement) {
    case PLACEMENT_SCREEN:
    case PLACEMENT_OWNER:
        x = (sw - w) / 2;
        y = (sh - h) / 2;
        break;
    case PLACEMENT_CURSOR:
        x = m_app->getPointerX() - w / 2;
        y = m_app->getPointerY() - h / 2;
        // The window is centred on the pointer and then pushed back onto the screen by the next
        // case.
        [[fallthrough]];
    case PLACEMENT_VISIBLE:
        // The inner maximum keeps the clamp's bounds in order; a window wider than the screen is
        // set to 0.
        x = std::clamp(x, 0, std::max(0, sw - w));
        y = std::clamp(y, 0, std::max(0, sh - h));
        break;
    case PLACEMENT_MAXIMIZED:
        x = y = 0;
        w = sw;
        h = sh;
        break;
    default: break;
    }
    position(x, y, w, h);
}

long FXTopWindow::onTitleLeftBtnPress(FXObject* sender, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev) return 0;
    m_titleDrag = true;
    // Remembers where in the window the pointer took hold, so it does not jump: grabbed at 150
    // with the window at 100, the offset is 50, and a pointer at 180 moves it to 130.
    m_dragOffX = ev->root_x - m_x;
    m_dragOffY = ev->root_y - m_y;
    // Keep the pointer on the strip while dragging, even when it outruns the window.
    if (auto* w = dynamic_cast<FXWindow*>(sender)) w->grab();
    raise();
    return 1;
}

long FXTopWindow::onTitleMotion(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!m_titleDrag || !ev) return 0;
    // Keep a grip on screen: the top edge stays inside it and at least kGrip pixels
    // of the width, so a dialog can always be dragged back.
    constexpr FXint kGrip = 20;
    const FXint sw = m_app->getRootWindow()->getWidth(), sh = m_app->getRootWindow()->getHeight();
    // The left edge may go negative: with a width of 200 and a screen of 800, x runs from -180 to
    // 780, which leaves 20 pixels showing at either side.
    const FXint x = std::clamp(ev->root_x - m_dragOffX, kGrip - m_width, sw - kGrip);
    const FXint y = std::clamp(ev->root_y - m_dragOffY, 0, std::max(0, sh - kGrip));
    move(x, y);
    return 1;
}

long FXTopWindow::onTitleLeftBtnRelease(FXObject* sender, FXSelector, void*)
{
    // A release without a drag begun by onTitleLeftBtnPress is left unhandled, and nothing is
    // ungrabbed.
    if (!m_titleDrag) return 0;
    m_titleDrag = false;
    if (auto* w = dynamic_cast<FXWindow*>(sender)) w->ungrab();
    return 1;
}

// Sent as a message instead of a direct call, so that a derived class's own close handler is
// found, as in the dialog box.
long FXTopWindow::onCmdClose(FXObject*, FXSelector, void*) { return handle(this, FXSEL(SEL_CLOSE, 0), nullptr); }

long FXTopWindow::onClose(FXObject*, FXSelector, void*)
{
    // A nonzero answer from the target keeps the window open. Otherwise it is only hidden, not
    // destroyed.
    if (notify(SEL_CLOSE, nullptr)) return 1;
    hide();
    return 1;
}

// Main window: covers the game view and is see-through unless it paints itself.

TFX_IMPLEMENT(FXMainWindow, FXTopWindow, nullptr, 0)

FXMainWindow::FXMainWindow(FXApp* app, const std::string& title, FXIcon* icon, FXIcon* miniIcon, FXuint opts, FXint x,
                           FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXTopWindow(app, title, icon, miniIcon, opts, x, y, w, h, pl, pr, pt, pb, hs, vs)
{
    m_backColor = 0;
}

FXMainWindow::~FXMainWindow() = default;

void FXMainWindow::create() { FXTopWindow::create(); }

// Dialog box.

static const FXMapEntry FXDialogBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXDialogBox::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, FXDialogBox::onCmdAccept),
    TFX_MAPFUNC(SEL_COMMAND, FXDialogBox::ID_CANCEL, FXDialogBox::onCmdCancel),
    TFX_MAPFUNC(SEL_CLOSE, 0, FXDialogBox::onClose),
};
TFX_IMPLEMENT(FXDialogBox, FXTopWindow, FXDialogBoxMap, TFX_COUNT(FXDialogBoxMap))

FXDialogBox::FXDialogBox(FXApp* app, const std::string& title, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXTopWindow(app, title, nullptr, nullptr, opts, x, y, w, h, 10, 10, 10, 10, 4, 4)
{
    // Escape is bound in the dialog's own table and sends the cancel command, just as a cancel
    // button would.
    m_ownAccel->addAccel(MKHOTKEY(0, KEY::Escape), this, FXSEL(SEL_COMMAND, ID_CANCEL));
}

FXDialogBox::FXDialogBox(FXApp* app, const std::string& title, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                         FXint marginX, FXint marginY, FXint spacing, FXIcon* header, FXIcon* miniTitle, FXIcon* close,
                         FXuchar flag, FXint number, FXIcon* closePressed, FXIcon* extra1, FXIcon* extra2)
    : FXTopWindow(app, title, header, miniTitle, opts, x, y, w, h, marginX, marginX, marginY, marginY, spacing,
                  spacing),
      m_skin{header, miniTitle, close, closePressed, extra1, extra2}, m_flag(flag), m_number(number)
{
    // The header icon serves twice: as the window's icon and as the first entry of m_skin, which
    // onPaint draws. Escape cancels here as well.
    m_ownAccel->addAccel(MKHOTKEY(0, KEY::Escape), this, FXSEL(SEL_COMMAND, ID_CANCEL));
}

FXDialogBox::~FXDialogBox() = default;

long FXDialogBox::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    fillBackground(dc);
    // With the flag set and a header present, that image takes the place of both the frame and the
    // title text.
    if (m_flag && m_skin[0]) {
        dc.drawIcon(m_skin[0], 0, 0);
        return 1;
    }
    if (m_app) {
        fxDrawFrame(dc, FRAME_RAISED | FRAME_THICK, 0, 0, m_width, m_height, m_app->getHiliteColor(),
                    m_app->getShadowColor(), m_app->getBorderColor(), m_app->getBaseColor());
        if ((m_options & DECOR_TITLE) && !m_title.empty() && m_app->getNormalFont()) {
            dc.setForeground(m_app->getForeColor());
            dc.setFont(m_app->getNormalFont());
            dc.drawText(4, 2, m_title);
        }
    }
    return 1;
}

long FXDialogBox::onCmdAccept(FXObject*, FXSelector, void*)
{
    // The modal loop is stopped with its result before the window is hidden; a dialog shown
    // without one is simply hidden.
    if (m_app && m_app->isModal(this)) m_app->stopModal(this, 1);
    hide();
    return 1;
}

long FXDialogBox::onCmdCancel(FXObject*, FXSelector, void*)
{
    // The same path as accepting, but with 0 as the result.
    if (m_app && m_app->isModal(this)) m_app->stopModal(this, 0);
    hide();
    return 1;
}

long FXDialogBox::onClose(FXObject* sender, FXSelector sel, void* ptr)
{
    if (notify(SEL_CLOSE, nullptr)) return 1;
    // Closing counts as cancelling. Only hiding the window, as the base class does, would leave a
    // modal loop running.
    return onCmdCancel(sender, sel, ptr);
}

// Tool tip.

static const FXMapEntry FXToolTipMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXToolTip::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_SETSTRINGVALUE, FXToolTip::onCmdSetStringValue),
};
TFX_IMPLEMENT(FXToolTip, FXShell, FXToolTipMap, TFX_COUNT(FXToolTipMap))

FXToolTip::FXToolTip(FXApp* app, FXuint opts) : FXShell(app, opts, 0, 0, 1, 1)
{
    m_backColor = app->getTipbackColor();
    m_textColor = app->getTipforeColor();
}

FXToolTip::~FXToolTip() = default;

void FXToolTip::setText(const std::string& text)
{
    m_text = text;
    // The size follows the text at once, because popUp uses it to keep the tip on the screen.
    resize(getDefaultWidth(), getDefaultHeight());
}

FXint FXToolTip::getDefaultWidth()
{
    FXFont* f = m_font ? m_font : (m_app ? m_app->getNormalFont() : nullptr);
    // The 8 pixels are the 4 that onPaint leaves on the left, matched on the right. The tip's own
    // font comes before the application's normal font, as in painting.
    return (f ? f->getTextWidth(m_text) : 0) + 8;
}

FXint FXToolTip::getDefaultHeight()
{
    FXFont* f = m_font ? m_font : (m_app ? m_app->getNormalFont() : nullptr);
    // Likewise twice the 2 pixels above the text.
    return (f ? f->getFontHeight() : 0) + 4;
}

// Places the tip below and to the right of the given point, so the text must be set beforehand.
void FXToolTip::popUp(FXint rootX, FXint rootY)
{
    if (!m_app) return;
    const FXint sw = m_app->getRootWindow()->getWidth(), sh = m_app->getRootWindow()->getHeight();
    FXint x = std::clamp(rootX + 16, 0, std::max(0, sw - m_width));
    FXint y = rootY + 20;
    // No room below, so it goes above the point: on a screen 600 high, a tip of 20 at rootY 580
    // would end at 620 and is put at 558 instead.
    if (y + m_height > sh) y = rootY - m_height - 2;
    // A tip that fits neither way is held at the top edge.
    move(x, std::max(0, y));
    FXWindow::show();
    raise();
}

long FXToolTip::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    dc.setForeground(m_backColor);
    dc.fillRectangle(0, 0, m_width, m_height);
    dc.setForeground(m_textColor);
    dc.drawRectangle(0, 0, m_width, m_height);
    FXFont* f = m_font ? m_font : (m_app ? m_app->getNormalFont() : nullptr);
    if (f) dc.setFont(f);
    dc.drawText(4, 2, m_text);
    return 1;
}

long FXToolTip::onCmdSetStringValue(FXObject*, FXSelector, void* ptr)
{
    // Goes through setText so that the tip is resized along with its new text.
    if (ptr) setText(*static_cast<const std::string*>(ptr));
    return 1;
}
