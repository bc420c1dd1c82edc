#include "app/ErrorBox.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/Strings.h"
#include "platform/Notice.h"
#include "radedoziraze/RPCThread.h"

int ShowErrorBox(const char* format, ...)
{
    // A call ended by a cancel: the user's end of its wait (the program is leaving) or
    // the connection's end, which the game loop tells with its reason. The call's name
    // would tell the user nothing more.
    if (RpcGetLastError() == RPC_CANCEL) {
        RpcSetLastError(RPC_OK);
        return IDCANCEL;
    }
    char text[256];
    // A call the server left unanswered is said in words the user understands, not by
    // the call's name and a result that never came; said once.
    if (RpcGetLastError() == RPC_TIMEOUT) {
        RpcSetLastError(RPC_OK);
        std::snprintf(text, sizeof text - 2, "%s", kServerDoesNotAnswerText);
    } else {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text - 2, format, args);
        va_end(args);
    }
    std::strcat(text, "\r\n");
    return MessageBoxA(nullptr, text, "Message...", MB_OK);
}

CYException::CYException(const char* text)
{
    if (text) {
        std::strncpy(m_message, text, sizeof m_message - 1);
        m_message[sizeof m_message - 1] = '\0';
    }
}

int CYException::GetErrorMessage(char* buffer, unsigned maxChars, unsigned*) const
{
    if (!buffer) return 1;
    const size_t n = std::strlen(m_message);
    if (n < maxChars) {
        std::memcpy(buffer, m_message, n + 1);
    } else {
        std::memcpy(buffer, m_message, maxChars);
    }
    return 1;
}

void ThrowYException(const char* format, ...)
{
    char text[1280];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    throw CYException(text);
}

int SetCursorVisible(bool show)
{
    int counter;
    if (show) {
        do counter = platform::ShowCursor(TRUE);
        while (counter < 0);
    } else {
        do counter = platform::ShowCursor(FALSE);
        while (counter >= 0);
    }
    return counter;
}
