// The log-on dialog: a small skinned dialog of its own window that asks for the user
// id and the password, offers the saved ones, and logs on through the log-on
// procedure. Only a successful log-on ends it with OK; a refused one leaves it open
// for another try. Without skin pictures its parts are drawn as plain shapes in the
// places and sizes of the skin.
#pragma once

#include <memory>
#include <string>

#include "app/LogonProcedure.h"
#include "dialogs/DialogCanvas.h"
#include "dialogs/PlainDialog.h"
#include "platform/RegistryKey.h"

class FXApp;
class FXDCWindow;
class FXFont;
class FXTextField;
class FXToolTip;
class CLogonWindow;

// One sensitive rectangle of the skin with its three flags.
struct CSkinArea {
    CRect rect;
    bool hovered = false;
    bool enabled = true;
    bool checked = false;
    // Right and bottom edges are outside, as for a window rectangle.
    bool Contains(LONG x, LONG y) const { return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom; }
};

// "Login Failure": Register (OK, the registration page follows) or Retry (Cancel,
// the default button).
class CLogonErrDlg : public CPlainDialog {
public:
    explicit CLogonErrDlg(void* parent = nullptr);
    static constexpr const char* kText =
        "You couldn't login. Please confirm your id and password. Would you push 'Register' button if you don't "
        "register QV ?";
};

class CLogonDlg {
public:
    enum : int { kCloseArea = 0, kRegisterArea, kLogonArea, kDrawerArea, kRightCheckArea, kLeftCheckArea, kAreaCount };
    static constexpr int kWidth = 197;
    static constexpr int kHeight = 122;
    static constexpr int kFieldLimit = 12;
    static constexpr std::uint32_t kBackground = 0xA0D1A0; // RGB(160, 209, 160)

    explicit CLogonDlg(ILogonLink& link, void* parent = nullptr);
    ~CLogonDlg();
    CLogonDlg(const CLogonDlg&) = delete;
    CLogonDlg& operator=(const CLogonDlg&) = delete;

    // Runs the dialog in a window of its own; IDOK once logged on, IDCANCEL when it
    // was closed or no server could be reached, -1 without a window.
    int DoModal();

    // The same in steps, for a caller's own loop and for tests: Open builds the
    // dialog in the surface (OnInitDialog) and shows it; Pump handles the waiting
    // input, runs the toolkit's time-outs and draws a frame, false once the dialog
    // has ended; Close takes the dialog down.
    bool Open(platform::video::DialogSurface& surface);
    bool Pump();
    void Close();
    bool Ended() const { return m_ended; }
    int Result() const { return m_result; }

    BOOL OnInitDialog();
    void OnOK();     // Enter
    void OnCancel(); // Escape
    void OnMouseMove(LONG x, LONG y);
    void OnLButtonDown(LONG x, LONG y);
    void DoLogon();
    void EndDialog(int result);

    const CSkinArea& Area(int index) const { return m_areas[index]; }
    // The tip shown over a point: tools 1 to 3 over areas 1 to 3, tool 4 over area 0.
    std::string ToolTipAt(LONG x, LONG y) const;
    FXTextField* UserIdBox() const { return m_idBox; }
    FXTextField* PasswordBox() const { return m_passwordBox; }
    const CString& UserIdText() const { return m_userId; }
    const CString& PasswordText() const { return m_password; }
    int ButtonRedraws() const { return m_buttonRedraws; }
    bool LampOn() const { return m_lampOn; }
    const CDialogCanvas& Canvas() const { return m_canvas; }
    CLogonProcedure& Procedure() { return m_procedure; }

    // What the window paints under its two boxes: the skin's parts.
    void PaintSkin(FXDCWindow& dc);

private:
    void ReadSavedValues();
    static bool AskRegister();

    ILogonLink& m_link;
    CLogonProcedure m_procedure;
    CSkinArea m_areas[kAreaCount];
    CString m_userId;
    CString m_password;
    CDialogCanvas m_canvas;
    platform::video::DialogSurface* m_surface = nullptr;
    FXApp* m_app = nullptr;
    CLogonWindow* m_window = nullptr;
    FXTextField* m_idBox = nullptr;
    FXTextField* m_passwordBox = nullptr;
    FXToolTip* m_tip = nullptr;
    FXFont* m_smallFont = nullptr;
    bool m_lampOn = false;
    int m_buttonRedraws = 0;
    bool m_ended = false;
    int m_result = IDCANCEL;
};

// The language strings of the four tools.
inline constexpr int kLogonToolStrings[4] = {1, 2, 3, 4};
