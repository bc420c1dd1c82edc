// The engine's exceptions, its warning channel and its append-to-file trace.
#pragma once

#include "platform/CString.h"
#include "platform/Exception.h"
#include "platform/Types.h"

// A general engine failure with a text of at most 100 bytes.
class CKWException : public CException {
public:
    static constexpr size_t kTextBytes = 100;

    CKWException();
    explicit CKWException(const char* text);
    const char* what() const noexcept override { return m_text; }

private:
    char m_text[kTextBytes + 1] = {};
};

// A transport failure: a code, a text of at most 300 bytes and the socket error
// number (0 unless the failure came from the socket layer).
class CKWSocketException : public CException {
public:
    enum ERRCODE : LONG { generic = 0, bufferfull = 1, eof = 2 };
    static constexpr size_t kTextBytes = 300;

    CKWSocketException();
    CKWSocketException(ERRCODE code, const char* text, DWORD socketError = 0);
    const char* what() const noexcept override { return m_text; }

    ERRCODE m_code = generic;
    DWORD m_socketError = 0;

private:
    char m_text[kTextBytes + 1] = {};
};

// Formats the message (cut to 1280 bytes) and throws it as a CKWException.
[[noreturn]] void KWThrowException(const char* format, ...) RHM_PRINTF(1, 2);

// The warning sink. A program may point it at its own writer once at start-up,
// before other threads warn; the default appends a line to "warnings.txt" in the
// directory current at the first warning and drops the warning when the file cannot
// be opened. The file stays open; a text repeated line after line is written once
// and its repeats counted; at most 20 lines a second are written and the rest
// counted (both counts are written as a summary line before the next line written);
// past 1 MiB the file becomes "warnings.txt.1", replacing the older one.
using KWWarningProc = void (*)(const char* text);
extern KWWarningProc gKWProcessWarning;
void KWDefaultWarningWriter(const char* text);
// Writes the pending summaries and closes the file; the next warning opens it anew
// in the current directory.
void KWCloseWarningFile();
// The size bound in bytes and the lines a second; 0 restores the default.
void KWSetWarningFileLimits(size_t maxBytes, int linesPerSecond);

// Formats the message (cut to 1280 bytes) and hands it to the warning sink.
void KWWarning(const char* format, ...) RHM_PRINTF(1, 2);

// Formats the message (cut to 1280 bytes) and appends it with a line feed to the
// file at path; does nothing when the file cannot be opened.
void KWFileTrace(const char* path, const char* format, ...) RHM_PRINTF(2, 3);
