/*
 * Builds the exceptions that carry their message in a fixed array inside the object, and the
 * printf-style helpers that throw, warn or log. Each helper formats into its own stack buffer and
 * then hands the text on: to a CKWException, to the replaceable sink in gKWProcessWarning, or to
 * the end of a file. The socket class's two throw functions choose the message before they build
 * the exception.
 */
#include "radedoziraze/KWException.h"

#include <cstdarg>
#include <cstdio>

#include "platform/ByteText.h"
#include "radedoziraze/KWSocket.h"

namespace {

// Formatted text is cut at 1279 characters, since vsnprintf keeps one byte for the terminator.
constexpr size_t kFormatBytes = 1280;

} // namespace

CKWException::CKWException() { platform::CopyText(m_text, sizeof m_text, "<<UNDEFINED>>"); }

CKWException::CKWException(const char* text)
{
    platform::CopyText(m_text, sizeof m_text, text ? text : "<<UNDEFINED>>");
}

CKWSocketException::CKWSocketException() { platform::CopyText(m_text, sizeof m_text, "CKWSocketException"); }

CKWSocketException::CKWSocketException(ERRCODE code, const char* text, DWORD socketError)
    : m_code(code), m_socketError(socketError)
{
    platform::CopyText(m_text, sizeof m_text, text);
}

void KWThrowException(const char* format, ...)
{
    char buffer[kFormatBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // The constructor copies the text into m_text, so the exception outlives this stack buffer.
    throw CKWException(buffer);
}

KWWarningProc gKWProcessWarning = &KWDefaultWarningWriter;

void KWWarning(const char* format, ...)
{
    char buffer[kFormatBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Read once into a local, so that the null test and the call use the same pointer. A null sink
    // drops the warning.
    if (KWWarningProc sink = gKWProcessWarning) sink(buffer);
}

void KWFileTrace(const char* path, const char* format, ...)
{
    char buffer[kFormatBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    FILE* f = std::fopen(path, "a+");
    // Tracing is best effort: if the file can't be opened, the line is dropped without notice.
    if (!f) return;
    std::fprintf(f, "%s\n", buffer);
    std::fclose(f);
}

void CKWSocket::ThrowException(CKWSocketException::ERRCODE code)
{
    // Stays in use for a code outside the three cases below.
    const char* text = "CKWSocketException";
    switch (code) {
    case CKWSocketException::generic: text = "CKWSocketException(Error Code=generic)"; break;
    case CKWSocketException::bufferfull: text = "CKWSocketException(Error Code=bufferfull)"; break;
    case CKWSocketException::eof: text = "CKWSocketException(Error Code=eof)"; break;
    }
    throw CKWSocketException(code, text);
}

void CKWSocket::ThrowException(DWORD error, const char* text)
{
    if (text) throw CKWSocketException(CKWSocketException::generic, text, error);
    CString message = GetErrorString(error);
    throw CKWSocketException(CKWSocketException::generic, message, error);
}
