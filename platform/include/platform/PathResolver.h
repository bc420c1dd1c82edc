// Installation files are named the Windows way ("Data\Wall.JPG"): backslashes and
// any letter case. This maps such a name onto the installed file, one component at
// a time, and never leaves the installation root.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/ByteText.h" // EqualsNoCase: the rule installation names follow

namespace platform {

// The path under root that the name stands for. Each existing component is matched
// exactly first, then case-insensitively (ASCII letters); components that do not
// exist are kept as given, so the result can also name a file to create. Returns
// nothing for a name that is absolute, has a drive letter or climbs with "..".
std::optional<std::filesystem::path> ResolveInstallPath(const std::filesystem::path& root, std::string_view name);

// The installation folder the program's data files are read from: set by the program
// at start-up (and by tests); until then $RHM_INSTALL_DIR, or the current directory.
void SetInstallationRoot(const std::filesystem::path& root);
std::filesystem::path InstallationRoot();
// ResolveInstallPath under the installation root.
std::optional<std::filesystem::path> ResolveInstallFile(std::string_view name);

// Makes folder the process's working folder, which the files the program names
// relative to it (the warnings file, the profiler's log) follow. False when it is
// missing or cannot be entered.
bool EnterFolder(const std::filesystem::path& folder);

} // namespace platform
