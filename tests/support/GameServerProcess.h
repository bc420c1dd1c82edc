// The stand-in game server as a separate program, the way the demo runs it: started
// with the caller's arguments on a free port of its own, its address read from the
// "listening on" line it prints, ended with SIGTERM.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace nettest {

class GameServerProcess {
public:
    GameServerProcess() = default;
    ~GameServerProcess() { Stop(); }
    GameServerProcess(const GameServerProcess&) = delete;
    GameServerProcess& operator=(const GameServerProcess&) = delete;

    // Starts `program` with `args` and "--port 0"; false when it does not come up
    // (a refused configuration ends it before it listens).
    bool Start(const std::string& program, const std::vector<std::string>& args)
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"--port", "0"});
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int r = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (r != 0) {
            ::close(out[0]);
            m_pid = -1;
            return false;
        }
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        unsigned a = 0, b = 0, d = 0, e = 0;
        return std::sscanf(line.c_str(), "listening on %u.%u.%u.%u:%u", &a, &b, &d, &e, &m_port) == 5;
    }
    // SIGTERM and the exit status; -1 when it did not end cleanly or never ran.
    int Stop()
    {
        if (m_pid <= 0) return -1;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    unsigned Port() const { return m_port; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    unsigned m_port = 0;
};

} // namespace nettest
