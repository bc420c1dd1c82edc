// User notices (message boxes). Everything above the platform calls MessageBoxA; the
// program installs a sink that shows a real box, tests install a recording fake, and
// without either the notice goes to standard error and is answered with its default.
#pragma once

#include "platform/Types.h"

// Button sets and answers, with the values the callers expect.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_ICONSTOP = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

namespace platform {

class INoticeSink {
public:
    virtual ~INoticeSink() = default;
    // Text and caption are in the installation's code page. Returns the answer.
    virtual int Show(const char* text, const char* caption, UINT style) = 0;
};

// nullptr restores the standard-error sink. Not for use while notices are shown.
void SetNoticeSink(INoticeSink* sink);
INoticeSink& NoticeSink();
// The sink that writes to stderr (the one in force unless another is installed).
INoticeSink& StderrNotices();

// The first button of the style: what a box answers when nobody can press anything.
int DefaultAnswer(UINT style);

// The pointer's display counter: visible while it is 0 or more. The window layer
// installs the hook that really shows or hides the pointer.
int ShowCursor(BOOL show);
void SetCursorHook(void (*hook)(bool visible));

} // namespace platform

int MessageBoxA(void* owner, const char* text, const char* caption, UINT style);
