// Installation files are named the Windows way ("Data\Wall.JPG"): backslashes and
// any letter case. This maps such a name onto the installed file, one component at
// a time, and never leaves the installation root.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ByteText.h" // EqualsNoCase: the rule installation names follow

namespace platform {

// The path under root that the name stands for. Each existing component is matched
// exactly first, then case-insensitively (ASCII letters); components that do not
// exist are kept as given, so the result can also name a file to create. Returns
// nothing for a name that is absolute, has a drive letter or climbs with "..".
std::optional<std::filesystem::path> ResolveInstallPath(const std::filesystem::path& root, std::string_view name);

// ResolveInstallPath for many names under one root (an update list's): each folder is
// listed once, when a name first needs it, and each folder part of a name resolved
// once, so that a name costs no system call of its own. For one batch of names over
// folders that do not change meanwhile.
class InstallPathResolver {
public:
    explicit InstallPathResolver(std::filesystem::path root) : m_root(std::move(root)) {}
    struct Found {
        std::filesystem::path path;
        bool exists = false; // the file (or folder) is there
        bool link = false;   // and is a symbolic link
    };
    // As ResolveInstallPath, with what the folder's listing says of the last component.
    std::optional<Found> Resolve(std::string_view name);

private:
    struct Listing {
        bool listed = false;                                 // false: the folder could not be read
        std::unordered_map<std::string, bool> exact;         // name -> is a link
        std::unordered_map<std::string, std::string> folded; // lower-case name -> the first such
    };
    const Listing& ListingOf(const std::filesystem::path& folder);
    // The component in the folder: its path, and whether it exists and is a link.
    Found Lookup(const std::filesystem::path& folder, std::string_view part);

    std::filesystem::path m_root;
    std::unordered_map<std::string, Listing> m_listings;
    std::unordered_map<std::string, Found> m_folders; // by the folder part as given
};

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
