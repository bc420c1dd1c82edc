/*
 * Draws small dialogs of text, buttons and an optional caption bar straight into a canvas, without
 * the toolkit. A modal one runs in DoModal until EndDialog is called; a modeless one is opened by
 * Create and kept going by calls to PumpInput. In both cases Handle changes the state, and Paint
 * then redraws and presents the whole canvas. The wrapping and measuring functions use the font
 * that Paint uses, so a caller can size a dialog before it exists.
 */
#include "dialogs/PlainDialog.h"

#include <platform/QuitSignals.h>
#include <platform/font/FontService.h>
#include <tarvofl/tarvofl.h>

#include <cstring>

using platform::input::EventType;
using platform::input::InputEvent;
namespace key = platform::input::key;

namespace {

// A COLORREF has red in its low byte: Rgb(212, 208, 200) is 0x00C8D0D4.
constexpr COLORREF Rgb(int r, int g, int b) { return static_cast<COLORREF>(r | (g << 8) | (b << 16)); }
constexpr COLORREF kFace = Rgb(212, 208, 200);
constexpr COLORREF kPlainEdge = Rgb(64, 64, 64);
constexpr COLORREF kText = Rgb(0, 0, 0);
constexpr COLORREF kPlainButton = Rgb(232, 230, 226);
constexpr COLORREF kPlainButtonHover = Rgb(250, 246, 205);
constexpr COLORREF kCaption = Rgb(10, 36, 106);
constexpr COLORREF kCaptionText = Rgb(255, 255, 255);
constexpr int kPlainMargin = 12;
constexpr int kPlainCaptionHeight = 18;

platform::font::Font* TextFont() { return platform::font::FontService::Instance().DefaultFont(); }

int TextWidth(const char* text, std::size_t length)
{
    return platform::font::FontService::Instance().MeasureText(TextFont(), text, length).width;
}

int LineHeight() { return platform::font::FontService::Instance().GetMetrics(TextFont()).height; }

void DrawText(int x, int y, const char* text, std::size_t length, COLORREF colour = kText)
{
    flsetTextFont(TextFont());
    flsetForeground(colour);
    fldrawText(x, y, text, static_cast<int>(length));
}

} // namespace

std::vector<std::string> WrapDialogText(const char* text, int width)
{
    std::vector<std::string> lines;
    auto& fonts = platform::font::FontService::Instance();
    std::size_t n = text ? std::strlen(text) : 0;
    while (n > 0) {
        // A line break in the text ends its line.
        const char* newline = static_cast<const char*>(std::memchr(text, '\n', n));
        const std::size_t paragraph = newline ? static_cast<std::size_t>(newline - text) : n;
        std::size_t fit = fonts.FitText(TextFont(), text, paragraph, width);
        // When not even one character fits, one is taken all the same, or the loop would never
        // end. CharLength keeps a multi-byte character whole.
        if (fit == 0 && paragraph > 0) fit = fonts.CharLength(text, paragraph) ? fonts.CharLength(text, paragraph) : 1;
        if (fit < paragraph) {
            // Goes back to the last blank so that words stay whole: with 7 bytes of "Open the
            // file" fitting, the line is "Open" and "the file" remains. A word with no blank
            // before the limit is cut there; a blank at the very start does not count, since it
            // would give an empty line.
            std::size_t blank = fit;
            while (blank > 0 && text[blank] != ' ') --blank;
            if (blank > 0) fit = blank;
        }
        std::string line(text, fit);
        // Text with CR LF line ends would otherwise show the CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        text += fit;
        n -= fit;
        // The line break itself is consumed, and blanks that start the next line are kept as
        // indentation. "A\n\nB" gives three lines, the middle one empty; a break at the very end
        // adds none.
        if (fit == paragraph && newline) {
            ++text;
            --n;
            continue;
        }
        // After a wrap the blanks at the break are dropped, so the next line starts with its word.
        while (n > 0 && *text == ' ') {
            ++text;
            --n;
        }
    }
    return lines;
}

int DialogTextWidth(const char* text, std::size_t length) { return TextWidth(text, length); }
int DialogLineStep() { return LineHeight() + 2; }

CPlainDialog::CPlainDialog(std::string title, int width, int height, std::string caption)
    : m_title(std::move(title)), m_caption(std::move(caption)), m_canvas(width, height)
{
}

CPlainDialog::~CPlainDialog() { DestroyWindow(); }

// On a dialog that is already open this only paints again.
bool CPlainDialog::Create()
{
    if (!m_surface) m_surface = OpenDialogSurface(m_title, m_canvas.Width(), m_canvas.Height());
    if (!m_surface) return false;
    Paint();
    return true;
}

void CPlainDialog::DestroyWindow() { m_surface.reset(); }

void CPlainDialog::SetText(const char* text)
{
    // A null text counts as empty. A dialog on screen shows the new text at once, without waiting
    // for an event.
    m_text = text ? text : "";
    if (m_surface) Paint();
}

bool CPlainDialog::PumpInput()
{
    InputEvent ev;
    bool any = false;
    // The surface is tested each time round, since a handler may destroy the window while the
    // queue is being read.
    while (m_surface && !m_ended && m_surface->Poll(ev)) {
        Handle(ev);
        any = true;
    }
    // One repaint serves the whole batch of events. The return value says whether the window is
    // still there.
    if (any && m_surface) Paint();
    return m_surface != nullptr;
}

int CPlainDialog::DoModal()
{
    if (!Create()) return -1;
    m_modal = true;
    // Cleared on each run, so the same dialog can be shown again.
    m_ended = false;
    m_result = IDCANCEL;
    while (!m_ended && m_surface) {
        if (platform::QuitRequested()) EndDialog(IDCANCEL);
        InputEvent ev;
        bool any = false;
        while (!m_ended && m_surface && m_surface->Poll(ev)) {
            Handle(ev);
            any = true;
        }
        // Tested again after the handlers, which may have ended the dialog or taken its window
        // away.
        if (m_ended || !m_surface) break;
        if (any) Paint();
        else m_surface->Wait(50);
    }
    m_modal = false;
    DestroyWindow();
    return m_result;
}

void CPlainDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
}

// Enter presses the default button through OnButton, as a click does; with no valid default the
// dialog ends with IDOK.
void CPlainDialog::OnOK()
{
    if (m_default >= 0 && m_default < static_cast<int>(m_buttons.size()))
        OnButton(m_buttons[static_cast<std::size_t>(m_default)]);
    else EndDialog(IDOK);
}

void CPlainDialog::OnCancel() { EndDialog(IDCANCEL); }

void CPlainDialog::AddButton(const std::string& label, int result, LONG x, LONG y, LONG w, LONG h)
{
    Button b;
    b.label = label;
    b.result = result;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    m_buttons.push_back(b);
}

void CPlainDialog::Handle(const InputEvent& ev)
{
    switch (ev.type) {
    case EventType::KeyPress:
        if (ev.keysym == key::Return || ev.keysym == key::KP_Enter) OnOK();
        else if (ev.keysym == key::Escape) OnCancel();
        break;
    case EventType::Motion:
        for (Button& b : m_buttons) b.hovered = b.Contains(ev.x, ev.y);
        break;
    case EventType::ButtonPress:
        if (ev.button != platform::input::LEFTBUTTON) break;
        for (Button& b : m_buttons) {
            if (b.Contains(ev.x, ev.y)) {
                // A copy is passed and the loop left at once, so OnButton may change the button
                // list without leaving a dangling reference.
                const Button pressed = b;
                OnButton(pressed);
                return;
            }
        }
        // A press beside the buttons drags the window.
        if (m_surface) m_surface->BeginMove();
        break;
    case EventType::Quit:
        // The window's close box: Escape's answer, whatever the dialog makes of Escape
        // (a modeless one does with it what it does with Escape).
        if (m_modal) EndDialog(IDCANCEL);
        else OnCancel();
        break;
    default: break;
    }
}

void CPlainDialog::Paint()
{
    if (!m_surface) return;
    {
        // The block ends the Scope before Present, so the rendering is complete when the pixels
        // are copied out.
        CDialogCanvas::Scope scope(m_canvas);
        const int w = m_canvas.Width(), h = m_canvas.Height();
        flsetForeground(kFace);
        flfillRectangle(0, 0, w, h);
        int top = 0;
        if (!m_caption.empty()) {
            flsetForeground(kCaption);
            flfillRectangle(0, 0, w, kPlainCaptionHeight);
            DrawText(6, (kPlainCaptionHeight - LineHeight()) / 2, m_caption.data(), m_caption.size(), kCaptionText);
            top = kPlainCaptionHeight;
        }
        flsetForeground(kPlainEdge);
        fldrawRectangle(0, 0, w, h);
        // A centred text wraps as a centred static text does: each line centred, the
        // block in the middle; otherwise the lines run from the top left.
        const std::vector<std::string> lines = WrapDialogText(m_text, w - 2 * kPlainMargin);
        const int step = DialogLineStep();
        // The 2 takes back the gap below the last line. With a height of 86, a caption of 18 and
        // one line of step 16, y is 18 + (86 - 18 - 16 + 2) / 2 = 45.
        int y = m_centred ? top + (h - top - static_cast<int>(lines.size()) * step + 2) / 2 : top + kPlainMargin;
        for (const std::string& line : lines) {
            const int x = m_centred ? (w - TextWidth(line.data(), line.size())) / 2 : kPlainMargin;
            DrawText(x, y, line.data(), line.size());
            y += step;
        }
        for (std::size_t i = 0; i < m_buttons.size(); ++i) {
            const Button& b = m_buttons[i];
            flsetForeground(b.hovered ? kPlainButtonHover : kPlainButton);
            flfillRectangle(b.x, b.y, b.w, b.h);
            flsetForeground(kPlainEdge);
            fldrawRectangle(b.x, b.y, b.w, b.h);
            // The default button is marked by a second frame one pixel inside the first.
            if (static_cast<int>(i) == m_default) fldrawRectangle(b.x + 1, b.y + 1, b.w - 2, b.h - 2);
            const int tw = TextWidth(b.label.data(), b.label.size());
            DrawText(b.x + (b.w - tw) / 2, b.y + (b.h - LineHeight()) / 2, b.label.data(), b.label.size());
        }
    }
    m_canvas.Present(*m_surface);
}

// The two status windows.

CStatusDlg::CStatusDlg(void*) : CPlainDialog("", 296, 70) {}

// The caption is the same text as the window's title, in the Japanese code page.
CLogonStatusDlg::CLogonStatusDlg(void*)
    : CPlainDialog("QV ログイン進行中..", 446, 86,
                   "QV \x83\x8D\x83O\x83"
                   "C\x83\x93\x90i\x8Ds\x92\x86..")
{
}
