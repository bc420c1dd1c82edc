/*
 * Sends formatted text to a debug monitor, times operations and writes event log entries, leaving
 * delivery to the platform layer. CDebug formats into one shared buffer under its lock, and
 * formats nothing while no monitor is present. CProfiler needs Start before Stop, and the event
 * helpers format into local buffers and end in OutputLogEvent. The rest are small queries about
 * errors and the machine.
 */
#include "radedoziraze/KWDebug.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/Clock.h"
#include "platform/DebugLog.h"

CDebug dbgMon;
CString CProfiler::LogFileName("profiler.log");

namespace {
constexpr const char* kEventSource = "RADedoZiraze";
}

CDebug::CDebug() = default;

int CDebug::GetDebugWindowHandle()
{
    m_monitor = platform::DebugMonitorPresent();
    return m_monitor ? 1 : 0;
}

// Sends the shared buffer as it stands, so the caller must hold m_lock, as Printf does.
int CDebug::SendData() { return platform::SendToDebugMonitor(m_buffer, static_cast<size_t>(m_length)) ? 1 : 0; }

int CDebug::Printf(const char* source, const char* format, ...)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!GetDebugWindowHandle()) return 0;
    if (!source) source = "";
    // The source is cut so that the text and both terminators always fit.
    const size_t sourceMax = kBufferBytes - kTextLimit - 1;
    const size_t sourceLength = std::min(std::strlen(source), sourceMax);
    std::memcpy(m_buffer, source, sourceLength);
    m_buffer[sourceLength] = '\0';
    char* text = m_buffer + sourceLength + 1;
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(text, kTextLimit, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would need, or a negative value on failure, so
    // the result is limited to what fits before the terminator.
    const size_t textLength = wanted < 0 ? 0 : std::min<size_t>(static_cast<size_t>(wanted), kTextLimit - 1);
    text[textLength] = '\0';
    // Both terminators are sent: source ab with text xyz makes 2 + 1 + 3 + 1 = 7 bytes.
    m_length = static_cast<int>(sourceLength + 1 + textLength + 1);
    m_dataWord = 0;
    return SendData();
}

void CProfiler::Start(const char* name)
{
    m_start = static_cast<float>(GetTickCount());
    std::snprintf(m_name, sizeof m_name, "%s", name ? name : "The operation");
}

// Returns the elapsed milliseconds and logs 2500 of them as 2.50 seconds. A failed log write turns
// the result into 0.
DWORD CProfiler::Stop()
{
    const DWORD elapsed = static_cast<DWORD>(static_cast<float>(GetTickCount()) - m_start);
    if (m_enabled && m_logOption != LogNone) {
        char line[200];
        const int n = std::snprintf(line, sizeof line, "%s took %.2f seconds.\r\n", m_name, elapsed * 0.001);
        if (!platform::AppendToLogFile(LogFileName.c_str(), line,
                                       static_cast<size_t>(std::min<int>(n, sizeof line - 1))))
            return 0;
    }
    return elapsed;
}

void OutputLogEvent(WORD type, const char* text) { platform::ReportEvent(kEventSource, type, text); }

void LogEvent(const char* format, ...)
{
    char text[1280];
    va_list args;
    va_start(args, format);
    // Text beyond 1279 characters is cut.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    OutputLogEvent(EVENTLOG_INFORMATION_TYPE, text);
}

void LogEventEx(WORD type, const char* format, ...)
{
    char text[1280];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    OutputLogEvent(type, text);
}

void WarningEvent(const char* file, int line)
{
    LogEventEx(EVENTLOG_WARNING_TYPE, "RADedoZiraze Warning!!.. %s:%d", file, line);
}

CString GetSystemErrorMessage()
{
    // Saved first, as later library calls may change errno.
    const int code = errno;
    char text[201] = {};
    // This form of strerror_r may return a string of its own and leave the buffer unused, so only
    // the returned pointer is read.
    const char* message = strerror_r(code, text, sizeof text);
    CString out;
    out.Format("(%d):%.200s", code, message ? message : "");
    return out;
}

CString GetExceptionMessage(const CException& e)
{
    char text[501] = {};
    if (!e.GetErrorMessage(text, sizeof text)) return CString();
    return CString(text);
}

CString GetInputFromDialog(const char*, const char*) { return CString(); }

bool IsIOCPSupported() { return true; }

DWORD GetNoofProcessors()
{
    // Counted once, at the first call, and then kept; a failed query counts as one processor.
    static const DWORD count = [] {
        const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
        return n > 0 ? static_cast<DWORD>(n) : 1u;
    }();
    return count;
}
