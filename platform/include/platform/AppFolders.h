// The program's own folders under the user's XDG base folders. Each is created on
// first use with mode 0700. Where the environment names no folder for one (no
// XDG_RUNTIME_DIR; neither the XDG variable nor HOME for the others), it lies in
// <temporary folder>/rhm-<uid>, which is used only when it is a folder of this
// user's; otherwise the path is empty and nothing is written.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// $XDG_CONFIG_HOME/rhm (default ~/.config/rhm, without HOME rhm-<uid>/config in the
// temporary folder): settings the user keeps.
std::filesystem::path ConfigFolder();
// $XDG_DATA_HOME/rhm (default ~/.local/share/rhm, without HOME rhm-<uid>/data in
// the temporary folder): files the program writes.
std::filesystem::path DataFolder();
// $XDG_RUNTIME_DIR/rhm, or a private folder under the temporary folder: lock files,
// volatile settings and anything that must not outlive the login session.
std::filesystem::path RuntimeFolder();
// Why RuntimeFolder() gave nothing, for the user: the folder that was refused and
// what to set instead; empty when the runtime folder is there.
std::string RuntimeFolderTrouble();

// The user's documents folder (not the program's own): $XDG_DOCUMENTS_DIR, else
// ~/Documents, else "documents" in the private temporary folder. Not created.
std::filesystem::path DocumentsFolder();

// Tests point every folder below one root of their own; an empty path restores the
// XDG folders.
void SetAppFoldersRoot(const std::filesystem::path& root);

// Writes bytes to path through a private temporary file and a rename, so readers see
// the old or the new content, never a part; the file gets the given mode.
bool WriteFileAtomically(const std::filesystem::path& path, const void* bytes, size_t size, unsigned mode);

// Reads a whole plain file of at most maxBytes into out. False (out empty) when it
// is missing, unreadable, not a plain file (a folder) or larger: never throws.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out, size_t maxBytes = size_t{64} << 20);

} // namespace platform
