/*
 * Turns toolkit messages into calls on the log-on dialog, which holds the state and makes the
 * decisions. The message map ties paint, pointer, key, tip and cancel messages to the handlers; a
 * return of 1 tells the toolkit that the message was dealt with, 0 that it was not.
 */
#include "LogonWindow.h"

#include "dialogs/LogonDlg.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXTextField.h"

namespace key = platform::input::key;

// A message without an entry here falls through to the map of FXDialogBox.
static const FXMapEntry CLogonWindowMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, CLogonWindow::onPaint),
    TFX_MAPFUNC(SEL_MOTION, 0, CLogonWindow::onMotion),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, CLogonWindow::onLeftBtnPress),
    TFX_MAPFUNC(SEL_KEYPRESS, 0, CLogonWindow::onKeyPress),
    TFX_MAPFUNC(SEL_QUERY_TIP, 0, CLogonWindow::onQueryTip),
    TFX_MAPFUNC(SEL_COMMAND, FXDialogBox::ID_CANCEL, CLogonWindow::onCmdCancel),
};
TFX_IMPLEMENT(CLogonWindow, FXDialogBox, CLogonWindowMap, TFX_COUNT(CLogonWindowMap))

CLogonWindow::CLogonWindow(FXApp* app, CLogonDlg* dialog, FXint w, FXint h)
    : FXDialogBox(app, "", DECOR_NONE, 0, 0, w, h), m_dialog(dialog)
{
}

long CLogonWindow::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    // A window made by the default constructor has no dialog, so the handlers test the pointer
    // first.
    if (m_dialog) m_dialog->PaintSkin(dc);
    return 1;
}

long CLogonWindow::onMotion(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (m_dialog && ev) m_dialog->OnMouseMove(ev->win_x, ev->win_y);
    return 1;
}

long CLogonWindow::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!m_dialog || !ev) return 1;
    // The pointer is where the press is: the flags the press reads follow it there
    // even when no motion came first.
    m_dialog->OnMouseMove(ev->win_x, ev->win_y);
    m_dialog->OnLButtonDown(ev->win_x, ev->win_y);
    return 1;
}

// Enter, Escape and the tab keys are taken before a text box can see them. Other keys go to
// FXComposite's handler directly, which passes over FXDialogBox's own key handling.
long CLogonWindow::onKeyPress(FXObject* sender, FXSelector sel, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (m_dialog && ev) {
        switch (ev->code) {
        case key::Return:
        case key::KP_Enter: m_dialog->OnOK(); return 1;
        case key::Escape: m_dialog->OnCancel(); return 1;
        case key::Tab:
        case key::ISO_Left_Tab: {
            // Two boxes: either tab key goes to the other one.
            FXTextField* next = getFocus() == m_dialog->UserIdBox() ? m_dialog->PasswordBox() : m_dialog->UserIdBox();
            if (next) next->setFocus();
            return 1;
        }
        default: break;
        }
    }
    return FXComposite::onKeyPress(sender, sel, ptr);
}

long CLogonWindow::onQueryTip(FXObject* sender, FXSelector, void*)
{
    if (!m_dialog || !sender) return 0;
    // Pointer and window positions are both on the root, so their difference is the window
    // position the areas use: 400 - 250 = 150.
    std::string text = m_dialog->ToolTipAt(getApp()->getPointerX() - getRootX(), getApp()->getPointerY() - getRootY());
    if (text.empty()) return 0;
    sender->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_SETSTRINGVALUE), &text);
    return 1;
}

long CLogonWindow::onCmdCancel(FXObject*, FXSelector, void*)
{
    if (m_dialog) m_dialog->OnCancel();
    return 1;
}
