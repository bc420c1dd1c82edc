/*
 * Runs the log-on dialog as a toolkit window that is drawn into a canvas and shown on a platform
 * surface. DoModal opens it, pumps until it has ended and closes it; each Pump feeds the surface's
 * events to the toolkit and then presents the repainted canvas. Pointer moves set hover flags on
 * the skin's areas, and a press acts on those flags, not on its own coordinates. The log-on itself
 * runs in m_procedure, whose outcome ends the dialog or leaves it up for another try.
 */
#include "dialogs/LogonDlg.h"

#include <algorithm>
#include <vector>

#include "LogonWindow.h"
#include "app/Strings.h"
#include "platform/Protect.h"
#include "platform/QuitSignals.h"
#include "platform/Registry.h"
#include "platform/Seam.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXTextField.h"
#include "tarvofox/FXToolTip.h"
#include "tarvofox/ToolkitTarvofl.h"

using platform::input::EventType;
using platform::input::InputEvent;

namespace {

constexpr CRect kRegisterRect{8, 100, 58, 116};
constexpr CRect kLogonRect{139, 100, 189, 116};
constexpr CRect kCloseRect{180, 0, 197, 17};
constexpr CRect kRightCheckRect{117, 121, 211, 133};
constexpr CRect kLeftCheckRect{11, 121, 88, 133};
// PaintSkin draws the two labels at the same y values, so moving a box moves its label too.
constexpr FXint kIdBoxX = 72, kIdBoxY = 39, kPasswordBoxY = 68, kBoxW = 113, kBoxH = 15;
// The order the pointer is tested against the areas, and the order a press acts on.
constexpr int kHoverOrder[] = {1, 2, 0, 3, 4, 5};
// A saved value larger than this is not a password of ours.
constexpr DWORD kMaxSavedPasswordBytes = 4096;

constexpr FXColor kBack = FXRGB(160, 209, 160);
constexpr FXColor kInk = FXRGB(0, 0, 0);
constexpr FXColor kEdge = FXRGB(40, 90, 40);
constexpr FXColor kButton = FXRGB(226, 240, 226);
constexpr FXColor kButtonHover = FXRGB(255, 248, 190);
constexpr FXColor kClose = FXRGB(120, 166, 120);
constexpr FXColor kCloseHover = FXRGB(200, 80, 80);
constexpr FXColor kLampOff = FXRGB(64, 84, 64);
constexpr FXColor kLampOn = FXRGB(140, 255, 120);

// Right and bottom lie just outside an area: kLogonRect is 189 - 139 = 50 wide and 116 - 100 = 16
// high.
FXint Width(const CRect& r) { return static_cast<FXint>(r.right - r.left); }
FXint Height(const CRect& r) { return static_cast<FXint>(r.bottom - r.top); }

// A text 30 pixels wide in an area of 50 starts 10 pixels in. Without a font the size counts as 0
// and the text starts at the area's middle.
void CentredText(FXDCWindow& dc, FXFont* font, const CRect& r, const char* text)
{
    const FXint n = static_cast<FXint>(std::char_traits<char>::length(text));
    const FXint tw = font ? font->getTextWidth(text, n) : 0;
    const FXint th = font ? font->getFontHeight() : 0;
    dc.drawText(static_cast<FXint>(r.left) + (Width(r) - tw) / 2, static_cast<FXint>(r.top) + (Height(r) - th) / 2,
                text, n);
}

} // namespace

// The failure dialog.

CLogonErrDlg::CLogonErrDlg(void*) : CPlainDialog("Login Failure", 300, 138, "Login Failure")
{
    m_centred = false;
    // AskRegister relies on these results: only Register gives IDOK, so Escape and the close box
    // count as Retry.
    AddButton("Register", IDOK, 50, 104, 90, 22);
    AddButton("Retry", IDCANCEL, 160, 104, 90, 22);
    // Buttons are numbered in the order they were added, so Enter means Retry.
    SetDefaultButton(1);
    SetText(kText);
}

// The log-on dialog.

CLogonDlg::CLogonDlg(ILogonLink& link, void*) : m_link(link), m_procedure(link), m_canvas(kWidth, kHeight)
{
    m_areas[kRegisterArea].rect = kRegisterRect;
    m_areas[kLogonArea].rect = kLogonRect;
    m_areas[kRightCheckArea].rect = kRightCheckRect;
    m_areas[kLeftCheckArea].rect = kLeftCheckRect;
    // The drawer toggle keeps its empty rectangle: the drawer never opens.
}

// Covers a caller that used Open and Pump itself and did not call Close.
CLogonDlg::~CLogonDlg() { Close(); }

// Returns IDOK after a log-on, IDCANCEL when the user leaves, and -1 when the dialog could not be
// opened. The surface is local, so Close has to drop m_surface before this returns.
int CLogonDlg::DoModal()
{
    std::unique_ptr<platform::video::DialogSurface> surface = OpenDialogSurface("Login", kWidth, kHeight);
    if (!surface || !Open(*surface)) return -1;
    while (Pump()) surface->Wait(30);
    Close();
    return m_result;
}

bool CLogonDlg::Open(platform::video::DialogSurface& surface)
{
    // One toolkit application at a time: the dialog runs before the game's exists.
    if (m_app || FXApp::instance()) return false;
    // The toolkit draws through the renderer the program installed for it.
    if (!fxFontService()) platform::StopOnMissingSeam("the toolkit's renderer (InstallToolkitRenderer)");
    m_surface = &surface;
    // The state of an earlier run is cleared, so the dialog can be opened again; the result stays
    // IDCANCEL unless something else ends it.
    m_ended = false;
    m_result = IDCANCEL;
    m_app = new FXApp("", "Default");
    m_app->setScreenSize(kWidth, kHeight);
    m_app->init(0);
    m_smallFont = new FXFont(m_app, "sans", 10);
    m_window = new CLogonWindow(m_app, this, kWidth, kHeight);
    m_window->setBackColor(kBack);
    auto makeBox = [this](FXint y, FXuint extra) {
        auto* box = new FXTextField(m_window, kFieldLimit, m_window, CLogonWindow::ID_FIELD,
                                    FRAME_SUNKEN | LAYOUT_EXPLICIT | extra, kIdBoxX, y, kBoxW, kBoxH, 2, 2, 0, 0);
        box->setMaxLength(kFieldLimit);
        box->setFont(m_smallFont);
        // The dialog colours its controls as itself: black text on its green.
        box->setBackColor(kBack);
        box->setTextColor(kInk);
        return box;
    };
    m_idBox = makeBox(kIdBoxY, 0);
    m_passwordBox = makeBox(kPasswordBoxY, TEXTFIELD_PASSWD);
    m_tip = new FXToolTip(m_app);
    m_app->setToolTip(m_tip);
    // The boxes must exist by now, since this puts the saved values into them; the first Pump
    // below then shows them filled.
    OnInitDialog();
    m_app->create();
    m_window->show();
    m_app->runModalFor(m_window);
    m_idBox->setFocus();
    // Paints the dialog once before the caller's loop starts. If a quit is already waiting it ends
    // the dialog here; Open still returns true, and the next Pump returns false.
    Pump();
    return true;
}

bool CLogonDlg::Pump()
{
    // False before Open and after Close, so a loop on Pump stops by itself.
    if (!m_app || !m_surface) return false;
    // SIGINT or SIGTERM closes the dialog as its close button would.
    if (!m_ended && platform::QuitSignalled()) OnCancel();
    InputEvent ev;
    // The end flag is tested before each event, since a handler can end the dialog in the middle
    // of the queue; the events behind it stay unread.
    while (!m_ended && m_surface->Poll(ev)) {
        if (ev.type == EventType::Quit) OnCancel();
        else m_app->EventProc(ev);
    }
    if (!m_ended) {
        // The toolkit's pending repaints go into the canvas. The Scope has to end before Present,
        // because its destructor finishes the rendering.
        CDialogCanvas::Scope scope(m_canvas);
        m_app->flush();
    }
    if (!m_ended) m_canvas.Present(*m_surface);
    return !m_ended;
}

void CLogonDlg::Close()
{
    // m_app doubles as the open flag, which makes a second Close do nothing.
    if (!m_app) return;
    m_procedure.askRegister = nullptr;
    delete m_app; // the root takes the window, its boxes and the tip with it
    // The font goes after the application, whose boxes and window still refer to it until they are
    // deleted.
    delete m_smallFont;
    m_app = nullptr;
    m_smallFont = nullptr;
    m_window = nullptr;
    m_idBox = nullptr;
    m_passwordBox = nullptr;
    m_tip = nullptr;
    m_surface = nullptr;
    // The drawing bridge must not keep a font of the application just deleted.
    ToolkitSetTextFont(nullptr);
}

BOOL CLogonDlg::OnInitDialog()
{
    m_window->setTitle("Login");
    m_areas[kCloseArea].rect = kCloseRect;
    ReadSavedValues();
    m_idBox->setText(m_userId.str());
    m_passwordBox->setText(m_password.str());
    return TRUE;
}

void CLogonDlg::ReadSavedValues()
{
    const CString path = LoadResString(IDS_REGISTRY_KEY);
    CRegistry reg(HKEY_CURRENT_USER);
    // When the key cannot be opened it is created for later use, and the members keep the values
    // they have.
    if (!reg.OpenKey(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS)) {
        reg.CreateKey(HKEY_CURRENT_USER, path);
        return;
    }
    CString id;
    if (reg.ReadString("LogonID", id)) m_userId = id;

    // The saved password is the sealed blob as it is; one this user's key does not
    // open (another user's, a damaged one, the old 39-byte form) leaves the box empty.
    DWORD type = 0, size = 0;
    // The first query passes no buffer and only asks for type and size. A value that is not
    // binary, is empty or is over the limit is ignored before anything is allocated.
    if (RegQueryValueExA(reg.key, "LogonPassword", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_BINARY && size > 0 && size <= kMaxSavedPasswordBytes) {
        std::vector<BYTE> blob(size, 0);
        if (RegQueryValueExA(reg.key, "LogonPassword", nullptr, &type, blob.data(), &size) == ERROR_SUCCESS) {
            // The second query writes size again, so it is held to the buffer's length before the
            // blob is opened.
            if (auto plain = platform::UnprotectData(blob.data(), std::min<std::size_t>(size, blob.size()))) {
                // The password ends at the first zero byte, or at the end of the data if there is
                // none: the bytes a, b, 0, x give "ab".
                const auto end = std::find(plain->begin(), plain->end(), BYTE{0});
                m_password =
                    CString(reinterpret_cast<const char*>(plain->data()), static_cast<int>(end - plain->begin()));
            }
        }
    }

    DWORD save = 0;
    if (reg.ReadDword("LogonSave", save)) m_areas[kLeftCheckArea].checked = save != 0;
}

void CLogonDlg::OnOK() { DoLogon(); }

void CLogonDlg::OnCancel() { EndDialog(IDCANCEL); }

// Only records the end; nothing is deleted here, so toolkit handlers can call it while the window
// is still on the call stack. Pump then returns false, and Close does the freeing.
void CLogonDlg::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (m_app && m_window) m_app->stopModal(m_window, result);
}

void CLogonDlg::OnMouseMove(LONG x, LONG y)
{
    const bool register0 = m_areas[kRegisterArea].hovered, logon0 = m_areas[kLogonArea].hovered;
    for (int index : kHoverOrder) {
        CSkinArea& area = m_areas[index];
        area.hovered = false;
        if (area.Contains(x, y)) {
            area.hovered = true;
            break;
        }
    }
    // A repaint is asked for only when the Register or Login button's flag changes, so moving
    // about inside one button costs none.
    if (register0 != m_areas[kRegisterArea].hovered || logon0 != m_areas[kLogonArea].hovered) {
        ++m_buttonRedraws;
        if (m_window) m_window->update();
    }
}

// The position is not used: the flags left by the last OnMouseMove decide, so that call must come
// first with the press's own position, as CLogonWindow::onLeftBtnPress does.
void CLogonDlg::OnLButtonDown(LONG, LONG)
{
    if (m_areas[kRegisterArea].hovered) {
        m_link.OpenWebPage(ServiceWebPage(LoadResString(IDS_REGISTER_PAGE)));
    } else if (m_areas[kLogonArea].hovered) {
        DoLogon();
    } else if (m_areas[kCloseArea].hovered) {
        EndDialog(IDCANCEL);
    } else if (m_areas[kDrawerArea].hovered) {
        // The drawer has no room to open into: nothing to do.
    } else if (m_areas[kRightCheckArea].hovered && m_areas[kRightCheckArea].enabled) {
        m_areas[kRightCheckArea].checked = !m_areas[kRightCheckArea].checked;
    } else if (m_areas[kLeftCheckArea].hovered && m_areas[kLeftCheckArea].enabled) {
        m_areas[kLeftCheckArea].checked = !m_areas[kLeftCheckArea].checked;
    } else if (m_surface) {
        // A press on no area drags the window. A disabled check box fails its test above and so
        // ends up here as well.
        m_surface->BeginMove();
    }
}

bool CLogonDlg::AskRegister()
{
    CLogonErrDlg dlg;
    // A failure box that could not open returns -1, which counts as a retry like IDCANCEL.
    return dlg.DoModal() == IDOK;
}

void CLogonDlg::DoLogon()
{
    // The boxes hold what the user typed; without them (the dialog is not open) the values already
    // in the members are used.
    m_userId = m_idBox ? CString(m_idBox->getText().c_str()) : m_userId;
    m_password = m_passwordBox ? CString(m_passwordBox->getText().c_str()) : m_password;
    m_procedure.askRegister = &CLogonDlg::AskRegister;
    LOGONRECORD record{};
    switch (m_procedure.DoLogon(m_userId, m_password, record)) {
    case LogonOutcome::loggedOn:
        // The shared record is written only after a success, so a refused try leaves the former
        // one alone.
        g_logonRecord = record;
        EndDialog(IDOK);
        break;
    case LogonOutcome::cancelled: EndDialog(IDCANCEL); break;
    case LogonOutcome::refused:
    // The dialog stays up with its text, ready for another try.
    case LogonOutcome::ignored: break;
    }
}

// The point is in window coordinates, and the first tool that contains it wins: (150, 105) lies in
// the Login button, so tool index 1 gives the text. An empty string tells onQueryTip to show no
// tip.
std::string CLogonDlg::ToolTipAt(LONG x, LONG y) const
{
    // Tools 1 to 3 lie over areas 1 to 3, tool 4 over the close area.
    static constexpr int kToolArea[4] = {kRegisterArea, kLogonArea, kDrawerArea, kCloseArea};
    for (int tool = 0; tool < 4; ++tool)
        if (m_areas[kToolArea[tool]].Contains(x, y)) return GetUiString(kLogonToolStrings[tool]);
    return {};
}

// Paints from back to front, so the green ground must come first or it would cover the rest. The
// text boxes are windows of their own and are not drawn here.
void CLogonDlg::PaintSkin(FXDCWindow& dc)
{
    dc.setForeground(kBack);
    dc.fillRectangle(0, 0, kWidth, kHeight);

    // The lamp in its still picture, and the title beside it.
    dc.setForeground(kEdge);
    // The edge is 23 by 10 and the lamp on it 21 by 8, set in by one, which leaves a one-pixel
    // frame.
    dc.fillRectangle(2, 3, 23, 10);
    dc.setForeground(m_lampOn ? kLampOn : kLampOff);
    dc.fillRectangle(3, 4, 21, 8);
    dc.setFont(m_smallFont);
    dc.setForeground(kInk);
    dc.drawText(32, 2, "Login");

    // The close area: a box with a cross.
    const CRect& close = m_areas[kCloseArea].rect;
    dc.setForeground(m_areas[kCloseArea].hovered ? kCloseHover : kClose);
    dc.fillRectangle(close.left, close.top, Width(close), Height(close));
    dc.setForeground(FXRGB(255, 255, 255));
    // The cross keeps 5 pixels clear on each side: from x 185 to 191 in an area whose columns run
    // from 180 to 196.
    dc.drawLine(close.left + 5, close.top + 5, close.right - 6, close.bottom - 6);
    dc.drawLine(close.left + 5, close.bottom - 6, close.right - 6, close.top + 5);

    dc.setForeground(kInk);
    dc.drawText(10, kIdBoxY, "User ID");
    dc.drawText(10, kPasswordBoxY, "Password");

    struct ButtonPart {
        int area;
        const char* label;
    };
    for (const ButtonPart& b : {ButtonPart{kRegisterArea, "Register"}, ButtonPart{kLogonArea, "Login"}}) {
        const CSkinArea& a = m_areas[b.area];
        dc.setForeground(a.hovered ? kButtonHover : kButton);
        dc.fillRectangle(a.rect.left, a.rect.top, Width(a.rect), Height(a.rect));
        dc.setForeground(kEdge);
        // The minus 1 puts the far edge on the area's last column: 139 + 49 = 188 for Login.
        dc.drawRectangle(a.rect.left, a.rect.top, Width(a.rect) - 1, Height(a.rect) - 1);
        dc.setForeground(kInk);
        CentredText(dc, m_smallFont, a.rect, b.label);
    }
}
