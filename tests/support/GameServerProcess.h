// The stand-in game server as a separate program, the way the demo runs it: started
// with the caller's arguments on a free port of its own, its address read from the
// "listening on" line it prints, ended with SIGTERM (and with the test, however that
// ends: ChildProcess.h).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace nettest {

class GameServerProcess {
public:
    // Starts `program` with `args` and "--port 0"; false when it does not come up
    // within waitMs (a refused configuration ends it before it listens), and then
    // Failure() says what did not come. Its standard error goes to the file errorLog
    // when one is named.
    bool Start(const std::string& program, const std::vector<std::string>& args, int waitMs = 30000,
               const std::string& errorLog = {})
    {
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"--port", "0"});
        int out = -1;
        if (!m_process.Start(all, {}, errorLog, &out)) {
            m_failure = "the stand-in server " + program + " could not be started";
            return false;
        }
        std::string line;
        const bool read = rhmtest::ReadLineWithin(out, waitMs, line);
        ::close(out);
        unsigned a = 0, b = 0, d = 0, e = 0;
        if (read && std::sscanf(line.c_str(), "listening on %u.%u.%u.%u:%u", &a, &b, &d, &e, &m_port) == 5) return true;
        m_failure = read ? "the stand-in server printed '" + line + "' where it says where it listens"
                         : "the stand-in server printed no 'listening on' line within " +
                               std::to_string(waitMs / 1000) + " s (or ended first)";
        return false;
    }
    // SIGTERM and the exit status; -1 when it did not end cleanly or never ran.
    int Stop() { return m_process.Stop(); }
    unsigned Port() const { return m_port; }
    pid_t Pid() const { return m_process.Pid(); }
    const std::string& Failure() const { return m_failure; }

private:
    rhmtest::ChildProcess m_process;
    unsigned m_port = 0;
    std::string m_failure;
};

} // namespace nettest
