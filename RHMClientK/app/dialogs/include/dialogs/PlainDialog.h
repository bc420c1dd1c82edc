// The small framework dialogs of the start-up: a window of their own with a text and
// at most a few push buttons, drawn with the renderer's 2D calls. A modeless one is
// created, shown with its text and destroyed again without a message loop; a modal
// one runs its own loop until a button, Enter or Escape ends it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs/DialogCanvas.h"
#include "platform/CString.h"
#include "platform/Notice.h"

// Breaks text into lines that fit width pixels in the dialogs' font, at blanks where
// it can, never inside a character.
std::vector<std::string> WrapDialogText(const char* text, int width);
// The width of text in the dialogs' font.
int DialogTextWidth(const char* text, std::size_t length);
// The height of one line of the dialogs' text, with the gap between lines.
int DialogLineStep();

class CPlainDialog {
public:
    struct Button {
        std::string label;
        int result = IDCANCEL;
        LONG x = 0, y = 0, w = 0, h = 0;
        bool hovered = false;
        bool Contains(LONG px, LONG py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    };

    // title names the window (UTF-8, for the desktop); a caption (code-page bytes) is
    // drawn in a caption strip across the top when there is one.
    CPlainDialog(std::string title, int width, int height, std::string caption = {});
    virtual ~CPlainDialog();
    CPlainDialog(const CPlainDialog&) = delete;
    CPlainDialog& operator=(const CPlainDialog&) = delete;

    // Modeless: opens the window and shows the dialog at once. False without a window.
    bool Create();
    void DestroyWindow();
    bool IsWindow() const { return m_surface != nullptr; }
    // Sets the text and shows it at once.
    void SetText(const char* text);
    const CString& GetText() const { return m_text; }
    // Handles the input that waits (a caller with a loop of its own calls it);
    // false once the window is gone.
    bool PumpInput();

    // Modal: runs until the dialog ends; the button's result, IDCANCEL for Escape or
    // a closed window, -1 when no window could be opened.
    int DoModal();
    void EndDialog(int result);

    const std::string& Title() const { return m_title; }
    const std::string& Caption() const { return m_caption; }
    const std::vector<Button>& Buttons() const { return m_buttons; }
    const CDialogCanvas& Canvas() const { return m_canvas; }

protected:
    // Enter (the default button) and Escape. A modal dialog ends with IDOK / IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnButton(const Button& button) { EndDialog(button.result); }
    void AddButton(const std::string& label, int result, LONG x, LONG y, LONG w, LONG h);
    void SetDefaultButton(int index) { m_default = index; }
    bool IsModal() const { return m_modal; }

    bool m_centred = true; // one centred line; otherwise wrapped from the top left
    std::vector<Button> m_buttons;
    int m_default = -1;

private:
    void Handle(const platform::input::InputEvent& ev);
    void Paint();

    std::string m_title;
    std::string m_caption;
    CString m_text;
    CDialogCanvas m_canvas;
    std::unique_ptr<platform::video::DialogSurface> m_surface;
    bool m_modal = false;
    bool m_ended = false;
    int m_result = IDCANCEL;
};

// A one-line status window (no caption): Enter and Escape destroy it, as a modeless
// dialog must.
class CStatusDlg : public CPlainDialog {
public:
    explicit CStatusDlg(void* parent = nullptr);

protected:
    void OnOK() override { DestroyWindow(); }
    void OnCancel() override { DestroyWindow(); }
};

// The log-on progress window: Enter and Escape cannot close it.
class CLogonStatusDlg : public CPlainDialog {
public:
    explicit CLogonStatusDlg(void* parent = nullptr);

protected:
    void OnOK() override {}
    void OnCancel() override {}
};

// A status window shown by one call and taken down by another (the client core's
// shut-down wait): Show opens it or changes its text, Hide destroys it.
class CStatusWindow {
public:
    void Show(const char* text)
    {
        if (!m_dlg) {
            m_dlg = std::make_unique<CStatusDlg>();
            m_dlg->Create();
        }
        m_dlg->SetText(text);
    }
    void Hide() { m_dlg.reset(); }
    bool Shown() const { return m_dlg && m_dlg->IsWindow(); }

private:
    std::unique_ptr<CStatusDlg> m_dlg;
};

// The three steps every status window is used in: create it showing the text, run
// the waited-for work, destroy it.
template <typename Work>
void ShowStatusWhile(const char* text, Work&& work)
{
    CStatusDlg dlg;
    dlg.Create();
    dlg.SetText(text);
    work();
    dlg.DestroyWindow();
}
