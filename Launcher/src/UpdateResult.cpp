/*
 * Holds how an update run ended and turns it into a message box. The code decides which other
 * field is read, so whoever sets a code must also fill the field its text uses.
 */
#include "launcher/UpdateResult.h"

#include <cstdio>

#include "launcher/LauncherStrings.h"
#include "platform/Notice.h"

std::string CUpdateResult::GetText() const
{
    char buffer[1200];
    switch (code) {
    case kUpdateSuccess: return "Success";
    case kUpdateException: {
        // The cut to 500 characters keeps prefix and text well within the buffer; an unset
        // exception gives an empty text.
        const std::string text = exception.value_or("").substr(0, 500);
        std::snprintf(buffer, sizeof buffer, "C++ exception: %s", text.c_str());
        return buffer;
    }
    case kUpdateUnexpected:
        std::snprintf(buffer, sizeof buffer, "Somewhat unexpected at %s(%d)", sourceFile ? sourceFile : "", sourceLine);
        return buffer;
    case kUpdateRefused: return message;
    case kUpdateCancelled: return LauncherString(25);
    case kUpdateCannotOpen: return "Cannot open file: " + file;
    case kUpdateCannotDownload: return "Cannot download URL: " + address;
    case kUpdateNotFound: return "File not found: " + address;
    case kUpdateInUse: return "File is in use: " + file;
    case kUpdateInvalidFile: return "Invalid file: " + file;
    case kUpdateSystemError: return "Win32 Error code: " + std::to_string(systemError);
    case kUpdateUnpackError: return detail;
    default: return "Somewhat unexpected at ?(0)";
    }
}

UINT CUpdateResult::GetIcon() const
{
    // A refusal or a cancel is not shown as an error, so it gets no stop icon.
    return code == kUpdateSuccess || code == kUpdateRefused || code == kUpdateCancelled ? 0 : MB_ICONSTOP;
}

void CUpdateResult::ShowMessage() const
{
    const std::string text = GetText();
    MessageBoxA(nullptr, text.c_str(), LauncherString(30).c_str(), MB_OK | GetIcon());
}

void CUpdateResult::SetException(const std::string& text)
{
    code = kUpdateException;
    exception = text;
}

void CUpdateResult::SetUnexpected(const char* fileName, int line)
{
    code = kUpdateUnexpected;
    // Only the pointer is kept, so the name must outlive this record, as a __FILE__ literal does.
    sourceFile = fileName;
    sourceLine = line;
}
