/*
 * Finds the program's folders for settings, data, documents and runtime files, and reads and
 * writes whole files. Each folder function tries the test root first, then the environment, then a
 * private folder in the temporary folder; an empty path means that even this one was refused. Only
 * the test root is stored, under g_lock; the environment is read again on each call.
 */
#include "platform/AppFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

#include "FileRead.h"

namespace platform {
namespace {

constexpr const char* kAppName = "rhm";

std::mutex g_lock;
std::filesystem::path g_testRoot;

// The folder in the shared temporary folder that stands in for the user's own
// folders when the environment names none: made private, and refused (empty) when
// it is not a folder of this user's (someone else made it first, or planted a link).
std::filesystem::path PrivateTempFolderPath()
{
    std::error_code ec;
    const auto temp = std::filesystem::temp_directory_path(ec);
    // The user id keeps users apart in the shared folder: /tmp/rhm-1000 for user 1000.
    return (ec ? std::filesystem::path("/tmp") : temp) / (std::string(kAppName) + "-" + std::to_string(::getuid()));
}

std::filesystem::path PrivateTempFolder()
{
    const auto folder = PrivateTempFolderPath();
    ::mkdir(folder.c_str(), 0700);
    struct stat st {};
    // The result of mkdir is not looked at, since the folder normally exists after the first run;
    // this check decides. lstat does not follow links, so a link fails S_ISDIR even when it points
    // to a folder.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
    ::chmod(folder.c_str(), 0700);
    return folder;
}

// $<xdgName>/rhm, else $HOME/<homeRelative>/rhm; without either, <part> inside the
// private temporary folder (empty when that is refused).
std::filesystem::path UserFolder(const char* xdgName, const char* homeRelative, const char* part)
{
    // XDG: relative values are invalid and ignored.
    if (const char* value = std::getenv(xdgName); value && *value == '/')
        return std::filesystem::path(value) / kAppName;
    // With HOME=/home/u and ".config" this gives /home/u/.config/rhm.
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / homeRelative / kAppName;
    const auto priv = PrivateTempFolder();
    return priv.empty() ? priv : priv / part;
}

// Makes each missing level private (0700) whatever the umask, as the XDG folders
// above ours (~/.local, ~/.local/share) are meant to be; levels that exist stay as
// they are, the program's own folder is made 0700.
std::filesystem::path Ensure(const std::filesystem::path& folder)
{
    // Hands a refusal on unchanged, so the caller sees the empty path.
    if (folder.empty()) return folder;
    std::filesystem::path level;
    for (const auto& part : folder) {
        level /= part;
        // The umask can strip bits from mkdir's mode, so the mode is set again, but only on a
        // level made just now: for "/" or "/home" mkdir fails and they keep theirs. Failures are
        // not reported, so the returned path does not prove that the folder exists.
        if (::mkdir(level.c_str(), 0700) == 0) ::chmod(level.c_str(), 0700);
    }
    ::chmod(folder.c_str(), 0700);
    return folder;
}

std::filesystem::path TestRoot()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_testRoot;
}

} // namespace

// An empty root switches back to the folders from the environment.
void SetAppFoldersRoot(const std::filesystem::path& root)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_testRoot = root;
}

std::filesystem::path ConfigFolder()
{
    if (auto root = TestRoot(); !root.empty()) return Ensure(root / "config");
    return Ensure(UserFolder("XDG_CONFIG_HOME", ".config", "config"));
}

std::filesystem::path DataFolder()
{
    if (auto root = TestRoot(); !root.empty()) return Ensure(root / "data");
    return Ensure(UserFolder("XDG_DATA_HOME", ".local/share", "data"));
}

// Unlike the other folders, this one belongs to the user: it gets no subfolder of the program's
// name and is returned without being created.
std::filesystem::path DocumentsFolder()
{
    if (auto root = TestRoot(); !root.empty()) return root / "documents";
    if (const char* value = std::getenv("XDG_DOCUMENTS_DIR"); value && *value == '/') return value;
    if (const char* home = std::getenv("HOME"); home && *home == '/') return std::filesystem::path(home) / "Documents";
    const auto priv = PrivateTempFolder();
    return priv.empty() ? priv : priv / "documents";
}

std::filesystem::path RuntimeFolder()
{
    if (auto root = TestRoot(); !root.empty()) return Ensure(root / "runtime");
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return Ensure(std::filesystem::path(runtime) / kAppName);
    // No runtime folder: the private one in the temporary folder.
    return PrivateTempFolder();
}

// Empty when there is no trouble. With XDG_RUNTIME_DIR set it only looks and creates nothing, so
// call RuntimeFolder first; otherwise a folder not made yet is reported as trouble.
std::string RuntimeFolderTrouble()
{
    if (!TestRoot().empty()) return {};
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        const auto folder = std::filesystem::path(runtime) / kAppName;
        struct stat st {};
        if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) return {};
        return "the runtime folder " + folder.string() + " is not a folder of this user's (check XDG_RUNTIME_DIR)";
    }
    if (!PrivateTempFolder().empty()) return {};
    return "the runtime folder " + PrivateTempFolderPath().string() +
           " belongs to another user or is not a folder; set XDG_RUNTIME_DIR to a private folder of your own";
}

bool WriteFileAtomically(const std::filesystem::path& path, const void* bytes, size_t size, unsigned mode)
{
    // The temporary file sits beside the target because rename cannot cross file systems: /a/b.cfg
    // is first written as /a/.b.cfg.XXXXXX, with the X's replaced by mkstemp.
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp creates the file for its owner only; fchmod sets the wanted mode regardless of the
    // umask.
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
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    // Replaces an old file in one step, so readers see either the old content or the new. On any
    // earlier failure the old file stays untouched.
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out, size_t maxBytes)
{
    return ReadWholeFileIf(path, out, maxBytes, 0, nullptr);
}

bool ReadWholeFileIf(const std::filesystem::path& path, std::string& out, size_t maxBytes, int openFlags,
                     bool (*accept)(const struct stat&))
{
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | openFlags);
    if (fd < 0) return false;
    struct stat st {};
    // Checks the opened file and not the path, so what is checked is what gets read, even if the
    // path is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (!accept || accept(st)) &&
              static_cast<unsigned long long>(st.st_size) <= maxBytes;
    if (ok) out.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // The file may grow after the size check, so the limit is tested again: with a limit of
        // 10, 8 bytes held and 4 more read make 12, and the read fails.
        if (n < 0 || out.size() + static_cast<size_t>(n > 0 ? n : 0) > maxBytes) ok = false;
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

} // namespace platform
