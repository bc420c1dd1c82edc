// The program's own folders under the user's XDG base folders. Each is created on
// first use with mode 0700; the runtime folder is also checked to belong to the user.
#pragma once

#include <filesystem>

namespace platform {

// $XDG_CONFIG_HOME/rhm (default ~/.config/rhm): settings the user keeps.
std::filesystem::path ConfigFolder();
// $XDG_DATA_HOME/rhm (default ~/.local/share/rhm): files the program writes.
std::filesystem::path DataFolder();
// $XDG_RUNTIME_DIR/rhm, or a private folder under the temporary folder: lock files,
// volatile settings and anything that must not outlive the login session.
std::filesystem::path RuntimeFolder();

// Tests point every folder below one root of their own; an empty path restores the
// XDG folders.
void SetAppFoldersRoot(const std::filesystem::path& root);

// Writes bytes to path through a private temporary file and a rename, so readers see
// the old or the new content, never a part; the file gets the given mode.
bool WriteFileAtomically(const std::filesystem::path& path, const void* bytes, size_t size, unsigned mode);

} // namespace platform
