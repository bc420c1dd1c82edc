// The pre-launcher: one instance at a time, its own folder as the current one, the
// files staged by the last update moved over the files they replace, then the
// launcher started with the same command line (waiting first for the launcher
// that restarted it to end).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "launcher/LaunchOptions.h"
#include "platform/InstanceLock.h"
#include "platform/Types.h"

inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr int IDRETRY = 4;

class CKickoffApp {
public:
    // Lines of the staging list longer than this are refused.
    static constexpr size_t kMaxLine = 259;
    // How often the user may choose Retry for one locked file.
    static constexpr int kMaxRetrySeries = 10;

    // The whole run for the program file at programPath; the exit status.
    int InitInstance(const std::filesystem::path& programPath, const std::vector<std::string>& args);
    // Applies "silent.tmp" of the current installation and deletes it.
    void ApplyStagingList(const std::filesystem::path& root);
    // Starts the launcher; false when it was not started.
    bool StartLauncher(const std::filesystem::path& root, const std::vector<std::string>& args);

    // Moving a staged file over its target: 0 or an errno value. Tests make it fail.
    using RenameFn = std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)>;
    void SetRename(RenameFn rename) { m_rename = std::move(rename); }

private:
    enum class LineOutcome { Next, StopQuietly, Abandon };
    LineOutcome ApplyLine(const std::filesystem::path& root, const std::string& line);

    LaunchOptions m_options;
    platform::InstanceLock m_lock;
    RenameFn m_rename;
};

// A message box with the stop icon and the pre-launcher's caption.
void KickoffErrorBox(const char* format, ...) RHM_PRINTF(1, 2);
