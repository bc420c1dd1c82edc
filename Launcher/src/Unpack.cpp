// Unpacking a downloaded cabinet into the installation: exactly the expected file,
// written beside its target and renamed over it once it is on disk, or staged as
// ".silent" when the target is in use.
#include <atomic>
#include <cerrno>
#include <cstring>

#include "launcher/AutoUpdateDlg.h"
#include "launcher/FileOps.h"
#include "platform/Cabinet.h"
#include "platform/FileOps.h"
#include "platform/Notice.h"
#include "platform/Spawn.h"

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
    std::snprintf(name, sizeof name, ".rhm-unpack-%ld-%u", platform::CurrentProcessId(), ++serial);
    return folder / name;
}

std::string UnpackErrorDetail(const std::string& what, const std::string& from, const std::string& to, int error)
{
    char detail[1600];
    std::snprintf(detail, sizeof detail, "Unpack error %s (%s to %s),Win32 Error code=%d", what.c_str(), from.c_str(),
                  to.c_str(), static_cast<int>(ErrnoToFileError(error)));
    return detail;
}

} // namespace

void CAutoUpdateDlg::UnpackCabinet(const std::filesystem::path& cabinet, const std::string& expected,
                                   std::optional<DWORD> listedLength, bool stagingAllowed, CUpdateResult& r,
                                   std::filesystem::path* written)
{
    r.target.clear();
    r.staged.clear();
    const auto& root = m_settings.root;
    const auto wanted = ResolveUpdateName(root, expected);
    const std::string prefix = FolderWithoutDrive(root);
    int seen = 0;
    int error = 0;
    std::filesystem::path final;
    unsigned mode = 0644;

    auto target = [&](const platform::CabinetFile& file) -> std::optional<std::filesystem::path> {
        std::string name = file.name;
        if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
        const auto resolved = ResolveUpdateName(root, name);
        if (++seen > 1 || !wanted || !resolved || *resolved != *wanted) {
            r.code = kUpdateInvalidFile;
            r.file = file.name;
            return std::nullopt;
        }
        // The cabinet writes exactly the length it states, so a file that would unpack
        // to more (or less) than its list says is refused before it is written at all.
        if (listedLength ? file.length != *listedLength : file.length > kMaxListDownload) {
            r.code = kUpdateInvalidFile;
            r.file = expected;
            return std::nullopt;
        }
        if (!CreateDirectoryChain(resolved->parent_path())) {
            r.code = kUpdateUnexpected;
            error = errno;
            return std::nullopt;
        }
        final = *resolved;
        r.target = final.string();
        platform::FileFacts facts;
        if (platform::ReadFileFacts(*resolved, true, facts) == 0) mode = facts.mode;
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
    auto extracted = [&](const platform::CabinetFile& file, const std::filesystem::path& temp) -> bool {
        if (const int failed = platform::SetFileMode(temp, mode); failed != 0) {
            error = failed;
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
        // The old file stays whole until the new one is whole on disk. The workers' files
        // wait and go in together; a staged file goes now, before the staging list names
        // it, and so do the lists, which are read at once.
        if (m_batching && r.staged.empty()) {
            m_replacements.Add(temp, final, file.length);
            if (written != nullptr) *written = temp;
        } else if ((error = platform::ReplaceBatch::ReplaceNow(temp, final)) != 0) {
            return false;
        } else if (written != nullptr) {
            *written = final;
        }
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
    r.code = kUpdateUnpackError;
    r.detail = UnpackErrorDetail(outcome.message, cabinet.string(), r.target, error ? error : outcome.errorNumber);
}

bool CAutoUpdateDlg::CommitReplacements(CUpdateResult& r)
{
    const auto failures = m_replacements.Commit();
    if (failures.empty()) return true;
    // The first one is reported; each that failed kept its old file.
    r.code = kUpdateUnpackError;
    r.target = failures.front().target.string();
    r.detail = UnpackErrorDetail("cannot put the new file in place", failures.front().written.string(), r.target,
                                 failures.front().error);
    return false;
}
