/*
 * Starts other programs through posix_spawn, or through a hook when one is set, and answers
 * questions about this process and others by file or pid.
 */
#include "platform/Spawn.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>

extern char** environ;

namespace platform {
namespace {
std::mutex g_hookLock;
ProgramSpawnHook g_hook;
} // namespace

void SetProgramSpawnHook(ProgramSpawnHook hook)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    g_hook = std::move(hook);
}

bool SpawnProgram(const std::filesystem::path& program, const std::vector<std::string>& args)
{
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        if (g_hook) return g_hook(program, args);
    }
    std::string path = program.string();
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(path.data());
    // posix_spawn takes writable char pointers, so argv points into these copies, which must
    // outlive the call.
    std::vector<std::string> copies(args);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

bool IsThisProgram(const std::filesystem::path& file)
{
    std::error_code ec;
    return std::filesystem::equivalent("/proc/self/exe", file, ec) && !ec;
}

long CurrentProcessId() { return static_cast<long>(::getpid()); }

bool ProcessHasEnded(long pid)
{
    // kill reads 0 and negative pids as process groups, so they are refused here.
    if (pid <= 0 || pid == CurrentProcessId()) return false;
    // Signal 0 delivers nothing and only tests the pid; a failure with EPERM means the process
    // exists, so just ESRCH counts as ended.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace platform
