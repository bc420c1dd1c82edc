/*
 * Shows notices as SDL message boxes, taking Win32-style flags and answering with Win32 button
 * ids. InstallNoticeBoxes creates the sink with a code page and registers it; each Show then
 * converts text and caption to UTF-8, picks buttons and icon from the style, and blocks until SDL
 * returns.
 */
#include "platform/winmsg/NoticeBox.h"

#include <SDL.h>
#include <iconv.h>

#include <cstdio>

#include <memory>

#include "platform/Notice.h"

namespace platform::winmsg {
namespace {

std::string ToUtf8(const std::string& codePage, const char* text)
{
    std::string in = text ? text : "";
    iconv_t cd = iconv_open("UTF-8", codePage.c_str());
    // With no converter for the code page, the bytes go through unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    // A UTF-8 character takes at most 4 bytes, so 3 input bytes get a 16-byte buffer.
    std::string out(in.size() * 4 + 4, '\0');
    char* src = in.data();
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0 && iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
        // A byte the code page does not know is skipped.
        ++src;
        --srcLeft;
    }
    iconv_close(cd);
    // Cuts the unused tail: 3 ASCII letters leave 13 of 16 bytes, giving length 3.
    out.resize(out.size() - dstLeft);
    return out;
}

class BoxSink : public INoticeSink {
public:
    explicit BoxSink(std::string codePage) : m_codePage(std::move(codePage)) {}

    int Show(const char* text, const char* caption, UINT style) override
    {
        const std::string body = ToUtf8(m_codePage, text), title = ToUtf8(m_codePage, caption);
        SDL_MessageBoxButtonData buttons[2]{};
        int count = 1;
        // The low four bits select the buttons and the next four the icon, so 0x14 is Yes/No with
        // the stop icon.
        if ((style & 0xF) == MB_YESNO) {
            buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
            buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
            count = 2;
        } else if ((style & 0xF) == MB_OKCANCEL) {
            buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
            buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
            count = 2;
        } else {
            buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
        }
        SDL_MessageBoxData data{};
        data.flags = (style & 0xF0) == MB_ICONSTOP ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        data.title = title.c_str();
        data.message = body.c_str();
        data.numbuttons = count;
        data.buttons = buttons;
        int answer = DefaultAnswer(style);
        if (SDL_ShowMessageBox(&data, &answer) != 0) {
            std::fprintf(stderr, "[%s] %s\n", title.c_str(), body.c_str());
            return DefaultAnswer(style);
        }
        // SDL reports -1 when the box is closed without a button, which becomes the negative
        // answer.
        return answer < 0 ? ((style & 0xF) == MB_YESNO ? IDNO : IDCANCEL) : answer;
    }

private:
    std::string m_codePage;
};

// Keeps the sink alive after InstallNoticeBoxes returns, as SetNoticeSink gets only a raw pointer.
std::unique_ptr<BoxSink> g_sink;

} // namespace

void InstallNoticeBoxes(const std::string& codePage)
{
    g_sink = std::make_unique<BoxSink>(codePage);
    SetNoticeSink(g_sink.get());
}

} // namespace platform::winmsg
