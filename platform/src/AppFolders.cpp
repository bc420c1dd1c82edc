#include "platform/AppFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace platform {
namespace {

constexpr const char* kAppName = "rhm";

std::mutex g_lock;
std::filesystem::path g_testRoot;

std::filesystem::path Home()
{
    const char* home = std::getenv("HOME");
    return (home && *home == '/') ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

std::filesystem::path FromEnv(const char* name, const std::filesystem::path& fallback)
{
    const char* value = std::getenv(name);
    // XDG: relative values are invalid and ignored.
    if (value && *value == '/') return value;
    return fallback;
}

std::filesystem::path Ensure(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
    return folder;
}

std::filesystem::path TestRoot()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_testRoot;
}

} // namespace

void SetAppFoldersRoot(const std::filesystem::path& root)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_testRoot = root;
}

std::filesystem::path ConfigFolder()
{
    if (auto root = TestRoot(); !root.empty()) return Ensure(root / "config");
    return Ensure(FromEnv("XDG_CONFIG_HOME", Home() / ".config") / kAppName);
}

std::filesystem::path DataFolder()
{
    if (auto root = TestRoot(); !root.empty()) return Ensure(root / "data");
    return Ensure(FromEnv("XDG_DATA_HOME", Home() / ".local" / "share") / kAppName);
}

std::filesystem::path RuntimeFolder()
{
    if (auto root = TestRoot(); !root.empty()) return Ensure(root / "runtime");
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return Ensure(std::filesystem::path(runtime) / kAppName);
    // No runtime folder: a private one in the temporary folder, refused when someone
    // else made it first.
    const auto folder = std::filesystem::temp_directory_path() / (std::string(kAppName) + "-" + std::to_string(::getuid()));
    ::mkdir(folder.c_str(), 0700);
    struct stat st{};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
    ::chmod(folder.c_str(), 0700);
    return folder;
}

bool WriteFileAtomically(const std::filesystem::path& path, const void* bytes, size_t size, unsigned mode)
{
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    const char* p = static_cast<const char*>(bytes);
    size_t left = size;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) ok = false;
        else {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace platform
