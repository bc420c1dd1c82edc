// Unpacking a downloaded cabinet into the installation: exactly the expected file,
// written beside its target and renamed over it, or staged as ".silent" when the
// target is in use.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "launcher/AutoUpdateDlg.h"
#include "launcher/FileOps.h"
#include "platform/Cabinet.h"
#include "platform/Notice.h"

namespace {

// The installation folder as the server's names may spell it: without the root
// "drive" and with backslashes, ending in one ("srv/Game" -> "srv\Game\").
std::string FolderWithoutDrive(const std::filesystem::path& root)
{
    std::string text = root.string();
    while (!text.empty() && text.front() == '/') text.erase(text.begin());
    while (!text.empty() && text.back() == '/') text.pop_back();
    for (char& c : text)
        if (c == '/') c = '\\';
    return text + "\\";
}

std::filesystem::path UnpackTempName(const std::filesystem::path& folder)
{
    static std::atomic<unsigned> serial{0};
    char name[64];
    std::snprintf(name, sizeof name, ".rhm-unpack-%d-%u", static_cast<int>(::getpid()), ++serial);
    return folder / name;
}

void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void CAutoUpdateDlg::UnpackCabinet(const std::filesystem::path& cabinet, const std::string& expected,
                                   bool stagingAllowed, CUpdateResult& r)
{
    r.target.clear();
    r.staged.clear();
    const auto& root = m_settings.root;
    const auto wanted = ResolveUpdateName(root, expected);
    const std::string prefix = FolderWithoutDrive(root);
    int seen = 0;
    int error = 0;
    std::filesystem::path final;
    mode_t mode = 0644;

    auto target = [&](const platform::CabinetFile& file) -> std::optional<std::filesystem::path> {
        std::string name = file.name;
        if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
        const auto resolved = ResolveUpdateName(root, name);
        if (++seen > 1 || !wanted || !resolved || *resolved != *wanted) {
            r.code = kUpdateInvalidFile;
            r.file = file.name;
            return std::nullopt;
        }
        if (!CreateDirectoryChain(resolved->parent_path())) {
            r.code = kUpdateUnexpected;
            error = errno;
            return std::nullopt;
        }
        final = *resolved;
        r.target = final.string();
        struct stat st {};
        if (::stat(resolved->c_str(), &st) == 0) mode = st.st_mode & 07777;
        if (m_inUse && m_inUse(*resolved)) {
            if (!stagingAllowed) {
                r.code = kUpdateInUse;
                r.file = resolved->string();
                return std::nullopt;
            }
            final += ".silent";
            EnsureDeleteFile(final);
            r.staged = r.target = final.string();
        }
        return UnpackTempName(resolved->parent_path());
    };
    auto extracted = [&](const platform::CabinetFile&, const std::filesystem::path& temp) -> bool {
        // The old file stays whole until the new one is complete on disk.
        if (::chmod(temp.c_str(), mode) != 0 || ::rename(temp.c_str(), final.c_str()) != 0) {
            error = errno;
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
        // The new file's bytes are on disk before the rename, so after a crash the name
        // holds either the old file or the whole new one; syncing the folder only makes
        // the rename itself last. The workers' many renames share one sync per folder at
        // their end; a staged file is synced at once, before the staging list names it.
        {
            std::lock_guard<std::mutex> lock(m_folderLock);
            if (m_deferFolderSync && r.staged.empty()) {
                m_renamedFolders.insert(final.parent_path());
                r.code = kUpdateSuccess;
                return true;
            }
        }
        SyncFolder(final.parent_path());
        r.code = kUpdateSuccess;
        return true;
    };

    // Exactly one file: a second one is refused before anything is written.
    std::vector<platform::CabinetFile> listed;
    if (platform::ListCabinet(cabinet, &listed).failure == platform::CabinetFailure::None && listed.size() != 1) {
        r.code = kUpdateInvalidFile;
        r.file = listed.size() > 1 ? listed[1].name : expected;
        return;
    }
    const auto outcome = platform::ExtractCabinet(cabinet, target, extracted);
    if (outcome.failure == platform::CabinetFailure::None) {
        if (outcome.files != 1) {
            // A cabinet that yields nothing must not pass for an update.
            r.code = kUpdateInvalidFile;
            r.file = expected;
        }
        return;
    }
    if (r.code == kUpdateInUse || r.code == kUpdateInvalidFile) return;
    const int number = error ? error : outcome.errorNumber;
    char detail[1600];
    std::snprintf(detail, sizeof detail, "Unpack error %s (%s to %s),Win32 Error code=%d", outcome.message.c_str(),
                  cabinet.c_str(), r.target.c_str(), static_cast<int>(ErrnoToFileError(number)));
    r.code = kUpdateUnpackError;
    r.detail = detail;
}

void CAutoUpdateDlg::SyncRenamedFolders()
{
    std::set<std::filesystem::path> folders;
    {
        std::lock_guard<std::mutex> lock(m_folderLock);
        m_deferFolderSync = false;
        folders.swap(m_renamedFolders);
    }
    for (const auto& folder : folders) SyncFolder(folder);
}
