/*
 * Shows message boxes as plain dialogs and answers with the button the user chose. The box's size
 * is worked out from text, caption, buttons and screen width before it is built, since the base
 * class takes it in its constructor. Once installed, the notice sink builds a box for each notice,
 * runs it modally, hands the keyboard focus back and turns the result into an answer that fits the
 * style.
 */
#include "dialogs/MessageBoxDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/QuitSignals.h"
#include "platform/Trace.h"
#include "platform/video/DialogSurface.h"

namespace {

constexpr int kMargin = 12;
constexpr int kCaptionHeight = 18;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kMinWidth = 200;
constexpr int kMaxTextWidth = 440;

struct ButtonSpec {
    const char* label;
    int result;
};

// The low four bits of the style pick the buttons, and a style not listed gets a single OK. Answer
// switches on the same cases, so a new style has to be added to both.
std::vector<ButtonSpec> ButtonsOf(UINT style)
{
    switch (style & 0xF) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"Yes", IDYES}, {"No", IDNO}};
    default: return {{"OK", IDOK}};
    }
}

// The text's width: its longest line, but no wider than the screen leaves room for.
int TextAreaWidth(const char* text, int screenWidth)
{
    int widest = 0;
    for (const char* line = text; line && *line;) {
        const char* end = std::strchr(line, '\n');
        const std::size_t length = end ? static_cast<std::size_t>(end - line) : std::strlen(line);
        widest = std::max(widest, DialogTextWidth(line, length));
        line = end ? end + 1 : nullptr;
    }
    int limit = kMaxTextWidth;
    if (screenWidth > 0) limit = std::min(limit, screenWidth - 4 * kMargin);
    // A widest line of 300 gives 301; one of 600 is held to 440, or to 320 - 48 = 272 on a screen
    // 320 wide. A screen width of 0 leaves the limit at 440.
    return std::max(1, std::min(widest + 1, limit));
}

int BoxWidth(const char* text, UINT style, int screenWidth)
{
    const int buttons = static_cast<int>(ButtonsOf(style).size());
    // Two buttons need 2 * 75 + 8 = 158, or 182 with the margins, so the minimum of 200 still
    // decides for a short text.
    const int buttonRow = buttons * kButtonWidth + (buttons - 1) * kButtonGap;
    return std::max({kMinWidth, TextAreaWidth(text, screenWidth) + 2 * kMargin, buttonRow + 2 * kMargin});
}

int BoxHeight(const char* text, const char* caption, UINT style, int screenWidth)
{
    // The lines are counted at the box's final width, which may exceed the text's own. Paint wraps
    // at the same width, so both margins must stay equal for the text to fit.
    const int textWidth = BoxWidth(text, style, screenWidth) - 2 * kMargin;
    const int lines = std::max<int>(1, static_cast<int>(WrapDialogText(text, textWidth).size()));
    const int captionHeight = caption && *caption ? kCaptionHeight : 0;
    return captionHeight + kMargin + lines * DialogLineStep() + kMargin + kButtonHeight + kMargin;
}

// The window's title for the desktop: the caption when it is plain ASCII.
std::string TitleOf(const char* caption)
{
    std::string title = caption ? caption : "";
    // One byte of 0x80 or above empties the desktop title; the caption drawn inside the box still
    // has the full text.
    for (char c : title)
        if (static_cast<unsigned char>(c) >= 0x80) return {};
    return title;
}

} // namespace

CMessageBoxDlg::CMessageBoxDlg(const char* text, const char* caption, UINT style, int screenWidth)
    : CPlainDialog(TitleOf(caption), BoxWidth(text ? text : "", style, screenWidth),
                   BoxHeight(text ? text : "", caption, style, screenWidth), caption ? caption : ""),
      m_style(style)
{
    m_centred = false;
    SetText(text);
    const std::vector<ButtonSpec> specs = ButtonsOf(style);
    const int count = static_cast<int>(specs.size());
    const int width = BoxWidth(text ? text : "", style, screenWidth);
    const int height = BoxHeight(text ? text : "", caption, style, screenWidth);
    // Centres the row: in a box 200 wide two buttons start at (200 - 158) / 2 = 21 and 21 + 83 =
    // 104.
    int x = (width - (count * kButtonWidth + (count - 1) * kButtonGap)) / 2;
    for (const ButtonSpec& b : specs) {
        AddButton(b.label, b.result, x, height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
        x += kButtonWidth + kButtonGap;
    }
    SetDefaultButton(0);
}

void CMessageBoxDlg::OnCancel() { EndDialog(Answer(m_style, IDCANCEL)); }

int CMessageBoxDlg::Answer(UINT style, int modalResult)
{
    // A close box or a quit ends DoModal with IDCANCEL without going through OnCancel, so Show
    // maps the result again. An answer already mapped comes back unchanged.
    if (modalResult != IDCANCEL) return modalResult;
    switch (style & 0xF) {
    case MB_OKCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

namespace {

class DialogNoticeSink : public platform::INoticeSink {
public:
    int Show(const char* text, const char* caption, UINT style) override
    {
        int screenWidth = 0, screenHeight = 0;
        platform::video::DesktopSize(&screenWidth, &screenHeight);
        // Read before the box opens and takes the keyboard, so that the focus can go back to the
        // same window.
        const std::uint32_t focused = platform::video::KeyboardFocusWindow();
        CMessageBoxDlg box(text, caption, style, screenWidth);
        // The scripts that play the client read which box came up.
        platform::Trace("qvld: a box shows [%s] %s\n", caption ? caption : "", text ? text : "");
        const int result = box.DoModal();
        platform::video::GiveKeyboardFocus(focused);
        // A box that could not open, or that a quit closed unanswered, leaves its text
        // in the log.
        if (result < 0 || platform::QuitRequested())
            std::fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
        if (result < 0) return platform::DefaultAnswer(style);
        return CMessageBoxDlg::Answer(style, result);
    }
};

std::unique_ptr<DialogNoticeSink> g_sink;

} // namespace

void InstallDialogNoticeBoxes()
{
    // The platform receives a bare pointer, so g_sink keeps the object alive.
    g_sink = std::make_unique<DialogNoticeSink>();
    platform::SetNoticeSink(g_sink.get());
}
