// Where the engine's diagnostics leave the process: the system log (event-log
// entries with a source name) and the debug monitor, a local datagram socket
// "Debug messages" in the user's runtime folder that a monitor program binds.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Types.h"

inline constexpr WORD EVENTLOG_ERROR_TYPE = 0x0001;
inline constexpr WORD EVENTLOG_WARNING_TYPE = 0x0002;
inline constexpr WORD EVENTLOG_INFORMATION_TYPE = 0x0004;

namespace platform {

// One entry in the system log under the source name, at the priority of the type.
void ReportEvent(const char* source, WORD type, const char* text);

// The monitor's socket path ("$XDG_RUNTIME_DIR/Debug messages"); empty when the
// user has no runtime folder, and then there is no monitor.
std::string DebugMonitorPath();
// True when a monitor is listening (its socket exists).
bool DebugMonitorPresent();
// Sends one message to the monitor without blocking; true when it was taken.
bool SendToDebugMonitor(const void* data, size_t n);

// Appends n bytes to the log file at path, made (mode 0644) when missing. Others may
// read the log meanwhile, but an exclusive lock keeps another writer's lines from
// mixing into these. False when the file cannot be opened or written.
bool AppendToLogFile(const char* path, const char* text, size_t n);

} // namespace platform
