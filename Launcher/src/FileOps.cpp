#include "launcher/FileOps.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "launcher/TimeOps.h"
#include "platform/FileOps.h"
#include "platform/PathResolver.h"
#include "platform/Spawn.h"

namespace {
thread_local DWORD t_lastError = 0;

std::mutex g_lock;
std::string g_baseAddress;
std::filesystem::path g_tempFolder;
// Held while this run uses its temporary folder: the next run knows it is in use.
platform::HeldFileLock g_tempLock;
std::atomic<int> g_tempCounter{0};
} // namespace

DWORD LastFileError() { return t_lastError; }
void SetLastFileError(DWORD error) { t_lastError = error; }

DWORD ErrnoToFileError(int error)
{
    switch (error) {
    case 0: return 0;
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR: return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kErrAccessDenied;
    case EBUSY:
    case ETXTBSY: return kErrSharingViolation;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP: return kErrInvalidName;
    default: return 1000u + static_cast<DWORD>(error);
    }
}

bool EnsureDeleteFile(const std::filesystem::path& path)
{
    const int first = platform::RemoveFile(path);
    if (first == 0) {
        t_lastError = 0;
        return true;
    }
    if (first == ENOENT) {
        t_lastError = kErrFileNotFound;
        return false;
    }
    platform::FileFacts facts;
    if (platform::ReadFileFacts(path, false, facts) != 0) {
        t_lastError = ErrnoToFileError(first);
        return false;
    }
    // A write-protected file (or folder entry) may still be removable once it is
    // writable again.
    platform::SetFileMode(path, facts.mode | 0200);
    const int second = platform::RemoveFile(path);
    t_lastError = second == 0 ? 0 : ErrnoToFileError(second);
    return second == 0;
}

bool CreateDirectoryChain(const std::filesystem::path& path)
{
    std::filesystem::path current;
    for (const auto& part : path) {
        current /= part;
        if (part == "/" || part.empty()) continue;
        const int error = platform::MakeFolder(current, 0755);
        if (error == 0 || error == EEXIST) {
            platform::FileFacts facts;
            if (platform::ReadFileFacts(current, true, facts) == 0 && facts.folder) continue;
            t_lastError = kErrPathNotFound;
            return false;
        }
        errno = error;
        t_lastError = ErrnoToFileError(error);
        return false;
    }
    return true;
}

std::string GetFolderOfPath(std::string_view path)
{
    const size_t at = path.find_last_of("\\/");
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

bool SetFileLastWriteTime(const std::filesystem::path& path, const SYSTEMTIME& utc)
{
    int64_t seconds = 0;
    if (!SystemTimeToUnix(utc, &seconds)) {
        t_lastError = 87;
        return false;
    }
    const int error = platform::SetModifiedTime(path, seconds, static_cast<long>(utc.wMilliseconds) * 1000000L);
    if (error != 0) t_lastError = ErrnoToFileError(error);
    return error == 0;
}

namespace {

// No control characters: a name is shown and logged as it is.
bool PrintableName(std::string_view name)
{
    if (name.empty()) return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// Whether the nearest existing folder at or above parent lies inside the real root
// once every link on the way is followed.
bool InsideRoot(const std::filesystem::path& realRoot, std::filesystem::path parent)
{
    std::error_code ec;
    while (!parent.empty() && !std::filesystem::exists(parent, ec)) parent = parent.parent_path();
    const auto realParent = std::filesystem::canonical(parent, ec);
    if (ec) return false;
    const auto rel = realParent.lexically_relative(realRoot);
    return !rel.empty() && *rel.begin() != "..";
}

} // namespace

std::optional<std::filesystem::path> ResolveUpdateName(const std::filesystem::path& root, std::string_view name)
{
    if (!PrintableName(name)) return std::nullopt;
    auto resolved = platform::ResolveInstallPath(root, name);
    if (!resolved || *resolved == root) return std::nullopt;
    std::error_code ec;
    const auto realRoot = std::filesystem::canonical(root, ec);
    if (ec || !InsideRoot(realRoot, resolved->parent_path())) return std::nullopt;
    // The file itself may not be a link either: it would be written through.
    if (std::filesystem::is_symlink(*resolved, ec)) return std::nullopt;
    return resolved;
}

CUpdateNameResolver::CUpdateNameResolver(std::filesystem::path root) : m_root(std::move(root)), m_paths(m_root)
{
    std::error_code ec;
    auto real = std::filesystem::canonical(m_root, ec);
    if (!ec) m_realRoot = std::move(real);
}

std::optional<CUpdateNameResolver::Found> CUpdateNameResolver::Resolve(std::string_view name)
{
    if (!m_realRoot || !PrintableName(name)) return std::nullopt;
    auto found = m_paths.Resolve(name);
    if (!found || found->path == m_root || found->link) return std::nullopt;
    const std::string parent = found->path.parent_path().string();
    auto inside = m_inside.find(parent);
    if (inside == m_inside.end())
        inside = m_inside.emplace(parent, InsideRoot(*m_realRoot, found->path.parent_path())).first;
    if (!inside->second) return std::nullopt;
    return Found{std::move(found->path), found->exists};
}

std::filesystem::path DownloadTempFolder()
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_tempFolder.empty()) return g_tempFolder;
    g_tempFolder = platform::MakeTempFolder("rhm-update-");
    if (!g_tempFolder.empty()) g_tempLock.Create(g_tempFolder / kTempLockName);
    return g_tempFolder;
}

void RemoveDownloadTempFolder()
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_tempFolder.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(g_tempFolder, ec);
    g_tempFolder.clear();
    g_tempLock.Release();
}

namespace {

// A temporary folder of an earlier run: this user's own folder (never a link) whose
// lock no live run holds. A folder without its lock file is taken once it is old
// enough that no run can still be about to make it.
bool AbandonedTempFolder(const std::filesystem::path& folder)
{
    platform::FileFacts facts;
    if (platform::ReadFileFacts(folder, false, facts) != 0 || !facts.folder || !facts.ownedByUser) return false;
    switch (platform::ProbeFileLock(folder / kTempLockName)) {
    case platform::FileLockState::Free: return true;
    case platform::FileLockState::Missing: return std::time(nullptr) - facts.modified > 600;
    case platform::FileLockState::Held:
    case platform::FileLockState::Unreadable: return false;
    }
    return false;
}

// ".rhm-unpack-<pid>-<n>": a file an unpack was writing when its process ended.
bool AbandonedUnpackFile(const std::filesystem::directory_entry& e)
{
    const std::string name = e.path().filename().string();
    static constexpr char kPrefix[] = ".rhm-unpack-";
    if (name.compare(0, sizeof kPrefix - 1, kPrefix) != 0) return false;
    std::error_code ec;
    if (!e.is_regular_file(ec) || e.is_symlink(ec)) return false;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + sizeof kPrefix - 1, &end, 10);
    if (pid <= 0 || !end || *end != '-') return false;
    return platform::ProcessHasEnded(pid);
}

} // namespace

int RemoveLeftoversOfEndedRuns(const std::filesystem::path& root)
{
    int removed = 0;
    std::error_code ec;
    const std::filesystem::path temp = platform::TempFolder();
    for (std::filesystem::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != 17 || name.compare(0, 11, "rhm-update-") != 0 || it->path() == g_tempFolder) continue;
        if (!AbandonedTempFolder(it->path())) continue;
        std::error_code rm;
        std::filesystem::remove_all(it->path(), rm);
        if (!rm) ++removed;
    }
    // The unpacked lists are a run's alone (one launcher runs at a time): any found at
    // the start were left by a run that was killed while it read them.
    for (const char* list : {"list.pat", "_ad.pat"})
        if (EnsureDeleteFile(root / list)) ++removed;
    // Links inside the installation are not followed: only its own folders are looked at.
    std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::none, ec), end;
    for (int seen = 0; !ec && it != end && seen < kMaxLeftoverScan; it.increment(ec), ++seen) {
        if (!AbandonedUnpackFile(*it)) continue;
        std::error_code rm;
        if (std::filesystem::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

std::filesystem::path MakeDownloadTempName()
{
    const auto folder = DownloadTempFolder();
    if (folder.empty()) return {};
    char name[64];
    std::snprintf(name, sizeof name, "rhm_autoupdate_downloaded_%d.eln", ++g_tempCounter);
    return folder / name;
}

void SetUpdateBaseAddress(const std::string& base)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_baseAddress = base;
}

std::string UpdateBaseAddress()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_baseAddress;
}

std::string MakeUpdateUrl(const std::string& name)
{
    std::string url = UpdateBaseAddress();
    if (url.empty() || url.back() != '/') url.push_back('/');
    return url + name;
}
