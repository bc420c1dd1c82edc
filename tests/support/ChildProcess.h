// A program a test starts, which ends with the test however the test ends: the owner
// ends it when it goes (SIGTERM, a grace, then SIGKILL) and reaps it, and should the
// test process itself be killed (CTest's time limit, say) the system sends the child
// SIGKILL (its parent-death signal). Start it from the thread that lives as long as
// the test (the main thread): the parent-death signal follows that thread.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace rhmtest {

// Reads one line from fd, waiting at most ms in all; false when none came in time or
// the writer closed first.
inline bool ReadLineWithin(int fd, int ms, std::string& line)
{
    line.clear();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char c = 0;
        if (::read(fd, &c, 1) != 1) return false;
        if (c == '\n') return true;
        line += c;
    }
}

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (a path, or a name looked up in PATH) with argv in cwd (empty: the
    // test's). Its output and
    // errors go to the file log, appended (empty: they stay the test's own); with
    // outPipe, its standard output goes to a pipe whose reading end *outPipe gets
    // (the caller closes it). False when it could not be started.
    bool Start(const std::vector<std::string>& argv, const std::string& cwd = {}, const std::string& log = {},
               int* outPipe = nullptr)
    {
        Stop();
        std::vector<std::string> copy = argv;
        std::vector<char*> args;
        for (auto& a : copy) args.push_back(a.data());
        args.push_back(nullptr);
        int logFd = -1;
        if (!log.empty() && (logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) < 0)
            return false;
        int pipeFds[2] = {-1, -1};
        if (outPipe && ::pipe2(pipeFds, O_CLOEXEC) != 0) {
            if (logFd >= 0) ::close(logFd);
            return false;
        }
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only calls that are safe between fork and exec in a threaded process.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(126);
            if (logFd >= 0) ::dup2(logFd, 1), ::dup2(logFd, 2);
            if (pipeFds[1] >= 0) ::dup2(pipeFds[1], 1);
            if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        if (logFd >= 0) ::close(logFd);
        if (pipeFds[1] >= 0) ::close(pipeFds[1]);
        if (m_pid < 0) {
            if (pipeFds[0] >= 0) ::close(pipeFds[0]);
            return false;
        }
        if (outPipe) *outPipe = pipeFds[0];
        m_status = -1;
        return true;
    }

    // Whether it has ended (reaped without waiting); its wait status in *status.
    bool Exited(int* status = nullptr)
    {
        if (m_pid <= 0) {
            if (status) *status = m_status;
            return true;
        }
        int s = 0;
        if (::waitpid(m_pid, &s, WNOHANG) != m_pid) return false;
        m_pid = -1;
        m_status = s;
        if (status) *status = s;
        return true;
    }

    void Signal(int sig)
    {
        if (m_pid > 0) ::kill(m_pid, sig);
    }

    // Ends it with SIGTERM, and SIGKILL when it is still there after graceMs; its exit
    // code, or -1 when it did not exit by itself (a signal) or never ran.
    int Stop(int graceMs = 5000)
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
            while (!Exited() && std::chrono::steady_clock::now() < end) ::usleep(10000);
            if (m_pid > 0) {
                ::kill(m_pid, SIGKILL);
                int s = 0;
                ::waitpid(m_pid, &s, 0);
                m_pid = -1;
                m_status = s;
            }
        }
        return m_status >= 0 && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
    }

    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

} // namespace rhmtest
