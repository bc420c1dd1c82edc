// The program's message boxes: a framework dialog with the text wrapped to fit the
// screen and the buttons of the box's style, in place of the system's boxes (which
// grow as wide as their longest line and need a desktop's help with focus).
#pragma once

#include <string>

#include "dialogs/PlainDialog.h"
#include "platform/Notice.h"

class CMessageBoxDlg : public CPlainDialog {
public:
    // text and caption in the installation's code page; screenWidth bounds the box
    // (0: unknown).
    CMessageBoxDlg(const char* text, const char* caption, UINT style, int screenWidth = 0);

    // The answer DoModal's result stands for: closing the window or Escape answers
    // as the box's cancelling button does.
    static int Answer(UINT style, int modalResult);

protected:
    void OnCancel() override;

private:
    UINT m_style = MB_OK;
};

// Shows every notice of the program as a CMessageBoxDlg. Keyboard focus goes back to
// the window that had it when the box closes (with no window manager to do it).
// Where no box can be opened, the notice goes to standard error with its default
// answer.
void InstallDialogNoticeBoxes();
