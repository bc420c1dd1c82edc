// The log-on dialog's toolkit window: it paints the skin and hands the pointer and
// the keys to the dialog.
#pragma once

#include "tarvofox/FXTopWindow.h"

class CLogonDlg;

class CLogonWindow : public FXDialogBox {
    TFX_DECLARE(CLogonWindow)
public:
    enum { ID_FIELD = FXDialogBox::ID_LAST, ID_LAST };

    CLogonWindow(FXApp* app, CLogonDlg* dialog, FXint w, FXint h);

    long onPaint(FXObject*, FXSelector, void*);
    long onMotion(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onKeyPress(FXObject*, FXSelector, void*);
    long onQueryTip(FXObject*, FXSelector, void*);
    long onCmdCancel(FXObject*, FXSelector, void*);

protected:
    CLogonWindow() = default;
    CLogonDlg* m_dialog = nullptr;
};
