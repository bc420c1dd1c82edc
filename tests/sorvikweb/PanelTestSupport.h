// Shared pieces of the panel's window and end-to-end tests: the board servers as
// child processes, their request logs, and pumping the GTK loop until something holds.
#pragma once

#include <glib.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

// The interpreter by its own path, where the build found one (cmake/Project.cmake).
#ifndef RHM_PYTHON3
#define RHM_PYTHON3 "python3"
#endif

namespace paneltest {

// Runs the main loop until done() holds or the deadline passes (the deadline only
// catches a hang; the checks are met in milliseconds).
inline bool PumpUntil(const std::function<bool()>& done, int deadlineMs = 45000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Keeps the loop running for a moment, to show that something does NOT happen.
inline void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}

// One board server (tests/sorvikweb/board_server.py) on a free port, logging to a file;
// it ends with its owner (ChildProcess.h).
class BoardServer {
public:
    BoardServer(const std::string& script, const std::string& name, const std::string& log,
                const std::string& root = "")
        : m_log(log)
    {
        std::vector<std::string> args = {RHM_PYTHON3, script, "--port", "0", "--name", name, "--log", log};
        if (!root.empty()) args.insert(args.end(), {"--root", root});
        int out = -1;
        if (!m_process.Start(args, {}, {}, &out)) return;
        std::string line;
        if (rhmtest::ReadLineWithin(out, kStartMs, line) && line.rfind("PORT ", 0) == 0)
            m_port = std::stoi(line.substr(5));
        close(out);
    }
    // 0 when the server printed no "PORT" line within kStartMs.
    int Port() const { return m_port; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // The logged requests, one JSON line each.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    bool WaitForRequests(std::size_t count, int deadlineMs = 45000) const
    {
        return PumpUntil([&] { return Requests().size() >= count; }, deadlineMs);
    }

    static constexpr int kStartMs = 30000;

private:
    std::string m_log;
    rhmtest::ChildProcess m_process;
    int m_port = 0;
};

inline bool Has(const std::string& json, const std::string& key, const std::string& value)
{
    return json.find("\"" + key + "\": \"" + value + "\"") != std::string::npos;
}
inline bool HasKey(const std::string& json, const std::string& key)
{
    return json.find("\"" + key + "\": ") != std::string::npos;
}

} // namespace paneltest
