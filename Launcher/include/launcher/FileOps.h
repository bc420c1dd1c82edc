// File routines of the launchers. Failures leave a system error number of the
// Windows family in the calling thread's last error (LastFileError), because the
// launchers' messages and retry rules are written in those numbers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "launcher/UpdateList.h"
#include "platform/PathResolver.h"
#include "platform/Types.h"

inline constexpr DWORD kErrFileNotFound = 2;
inline constexpr DWORD kErrPathNotFound = 3;
inline constexpr DWORD kErrAccessDenied = 5;
inline constexpr DWORD kErrSharingViolation = 32;
inline constexpr DWORD kErrInvalidName = 123;
inline constexpr DWORD kErrBadPathName = 161;

DWORD LastFileError();
void SetLastFileError(DWORD error);
DWORD ErrnoToFileError(int error);

// True when the file was deleted. A missing file answers false with error 2.
bool EnsureDeleteFile(const std::filesystem::path& path);
// Creates every folder of the path in turn; false at the first that cannot be made.
bool CreateDirectoryChain(const std::filesystem::path& path);
// The text up to and with its last backslash (or slash); empty when it has none.
std::string GetFolderOfPath(std::string_view path);
// Sets only the last-write time (UTC); false when the file is missing or refuses.
bool SetFileLastWriteTime(const std::filesystem::path& path, const SYSTEMTIME& utc);

// The installation file a name from the update server or the staging list stands
// for: relative, without "..", drive, control characters, and never through a
// linked folder that leads out of the root. Nothing when the name is not such.
std::optional<std::filesystem::path> ResolveUpdateName(const std::filesystem::path& root, std::string_view name);

// ResolveUpdateName for the entries of one list, by the same rules: the real root, each
// folder's listing and each folder's place inside the root are worked out once, so a
// list is read in time proportional to its entries. For one list read at a time, over
// folders nothing else changes meanwhile.
class CUpdateNameResolver {
public:
    explicit CUpdateNameResolver(std::filesystem::path root);
    struct Found {
        std::filesystem::path path;
        bool exists = false; // a file or folder of that name is installed
    };
    std::optional<Found> Resolve(std::string_view name);

private:
    std::filesystem::path m_root;
    std::optional<std::filesystem::path> m_realRoot;
    platform::InstallPathResolver m_paths;
    std::unordered_map<std::string, bool> m_inside; // by parent folder: inside the root
};

// Temporary download names "rhm_autoupdate_downloaded_%d.eln" (the first is 1) in
// a folder of this process's own (mode 0700, made on first use). Empty when that
// folder cannot be made.
std::filesystem::path MakeDownloadTempName();
// The private folder, made when needed; RemoveDownloadTempFolder deletes it with
// what is left in it (the launcher does so when its run ends).
std::filesystem::path DownloadTempFolder();
void RemoveDownloadTempFolder();
// The lock file a run holds in its temporary folder while it runs.
inline constexpr const char* kTempLockName = ".lock";
// At most this many entries of the installation are looked at for leftovers.
inline constexpr int kMaxLeftoverScan = 200000;
// What a run that was killed left behind: its temporary folders ("rhm-update-*" in
// the temporary folder, this user's, no run holding them) and the half-written
// ".rhm-unpack-<pid>-<n>" files of ended processes in the installation, and the
// unpacked lists (list.pat, _ad.pat) in its root. The count removed.
int RemoveLeftoversOfEndedRuns(const std::filesystem::path& root);

// The update base address ("HTTPAddr2") and the address of a name on the server:
// the base, a "/" when it does not end with one, and the name unchanged.
void SetUpdateBaseAddress(const std::string& base);
std::string UpdateBaseAddress();
std::string MakeUpdateUrl(const std::string& name);
