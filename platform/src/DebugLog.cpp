/*
 * Sends diagnostic text to the system log, to a datagram socket in the user's runtime folder, or
 * to a file. The socket functions share DebugMonitorPath, whose empty result makes them answer
 * false.
 */
#include "platform/DebugLog.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

namespace platform {

void ReportEvent(const char* source, WORD type, const char* text)
{
    int priority = LOG_INFO;
    // The error bit is tested first, so it wins when both bits are set.
    if (type & EVENTLOG_ERROR_TYPE) priority = LOG_ERR;
    else if (type & EVENTLOG_WARNING_TYPE) priority = LOG_WARNING;
    openlog(source, LOG_PID, LOG_USER);
    // The text goes in as an argument, so percent signs in it are not read as formats.
    syslog(priority, "%s", text ? text : "");
    closelog();
}

std::string DebugMonitorPath()
{
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || !*dir) return std::string();
    return std::string(dir) + "/Debug messages";
}

bool DebugMonitorPresent()
{
    const std::string path = DebugMonitorPath();
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool SendToDebugMonitor(const void* data, size_t n)
{
    const std::string path = DebugMonitorPath();
    sockaddr_un a{};
    // The path must leave room for its terminating zero, which the memcpy copies too.
    if (path.empty() || path.size() >= sizeof a.sun_path) return false;
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    const ssize_t sent =
        ::sendto(s, data, n, MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    ::close(s);
    return sent == static_cast<ssize_t>(n);
}

bool AppendToLogFile(const char* path, const char* text, size_t n)
{
    // O_APPEND puts each write at the current end of the file; the flock keeps other writers that
    // also lock it from interleaving.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::flock(fd, LOCK_EX);
    const ssize_t written = ::write(fd, text, n);
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return written >= 0;
}

} // namespace platform
