/*
 * OpenWebAddress checks the address with IsWebAddress, then gives the argument vector to the hook
 * if one is set, or else to Spawn. Spawn starts the opener and leaves a detached thread waiting
 * for it. The count in g_running, which WebOpenerRunning reads, covers the time between the two.
 */
#include "platform/ShellOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/ByteText.h"

extern char** environ;

namespace platform {

namespace {

std::mutex g_hookLock;
SpawnHook g_hook;
std::atomic<int> g_running{0};

bool Spawn(const std::vector<std::string>& argv)
{
    // The pointers borrow argv's strings, which outlive the spawn call; the closing null ends the
    // list.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Reap the opener when it ends, without holding up the caller.
    g_running.fetch_add(1);
    // The count went up before this thread exists, so its decrement cannot come first.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        g_running.fetch_sub(1);
    }).detach();
    return true;
}

} // namespace

bool IsWebAddress(const char* url)
{
    if (!url) return false;
    const size_t n = std::strlen(url);
    if (n > kMaxWebAddressBytes) return false;
    size_t schemeEnd = 0;
    if (StartsWithNoCase(url, "https://")) schemeEnd = 8;
    else if (StartsWithNoCase(url, "http://")) schemeEnd = 7;
    else return false;
    if (n == schemeEnd || url[schemeEnd] == '/') return false; // no host
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c >= 0x7F) return false;
    }
    return true;
}

bool WebOpenerRunning() { return g_running.load() > 0; }

void SetSpawnHook(SpawnHook hook)
{
    std::lock_guard<std::mutex> guard(g_hookLock);
    g_hook = std::move(hook);
}

bool OpenWebAddress(const char* url)
{
    if (!IsWebAddress(url)) return false;
    const std::vector<std::string> argv{"xdg-open", url};
    {
        std::lock_guard<std::mutex> guard(g_hookLock);
        // The hook runs with g_hookLock held, so it must not call SetSpawnHook or OpenWebAddress
        // itself.
        if (g_hook) return g_hook(argv);
    }
    return Spawn(argv);
}

} // namespace platform
