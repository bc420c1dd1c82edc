// Diagnostics besides exceptions and warnings: traces to the outside debug
// monitor, a stopwatch that appends timings to "profiler.log", event-log entries,
// texts for the last system error, and two cached system queries.
#pragma once

#include <mutex>

#include "platform/CString.h"
#include "platform/DebugLog.h"
#include "platform/Exception.h"
#include "platform/Types.h"

class CDebug {
public:
    static constexpr int kBufferBytes = 4096;
    static constexpr int kTextLimit = 1024; // formatted text, terminator included

    CDebug();
    // 1 when a monitor took the message, 0 otherwise (nothing is formatted then).
    // The message is the source name, a NUL, the text, a NUL.
    int Printf(const char* source, const char* format, ...) RHM_PRINTF(3, 4);
    // The bytes of the last message built (for tests).
    int GetLastLength() const { return m_length; }
    const char* GetBuffer() const { return m_buffer; }

private:
    int GetDebugWindowHandle();
    int SendData();

    char m_buffer[kBufferBytes] = {};
    int m_length = 0;
    DWORD m_dataWord = 0;
    bool m_monitor = false;
    std::mutex m_lock;
};

extern CDebug dbgMon;

class CProfiler {
public:
    enum ELogOptions : int { LogNone = 0, LogFile = 1 };
    static CString LogFileName;

    CProfiler() = default;
    explicit CProfiler(ELogOptions option) : m_logOption(option) {}
    CProfiler(const CProfiler&) = default;
    CProfiler& operator=(const CProfiler&) = default;
    virtual ~CProfiler() = default;

    void Start(const char* name);
    // Elapsed milliseconds; 0 when the log file was wanted and could not be opened.
    DWORD Stop();
    void Enable(bool on) { m_enabled = on ? 1 : 0; }

private:
    BOOL m_enabled = 1;
    float m_start = 0.0f;
    char m_name[100] = {};
    ELogOptions m_logOption = LogNone;
};

void OutputLogEvent(WORD type, const char* text);
void LogEvent(const char* format, ...) RHM_PRINTF(1, 2);
void LogEventEx(WORD type, const char* format, ...) RHM_PRINTF(2, 3);
void WarningEvent(const char* file, int line);

// "(%d):" and the system's text for the calling thread's last error code.
CString GetSystemErrorMessage();
CString GetExceptionMessage(const CException& e);
CString GetInputFromDialog(const char* title, const char* prompt);
bool IsIOCPSupported();
DWORD GetNoofProcessors();
