// The folders a program asks the system for: its own executable, the temporary
// folder, the per-user runtime folder and the XDG user folders (desktop and the
// like). Folder results always end in '/'; an empty string means "not known".
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Full path of the running executable; empty when it cannot be read.
std::string GetExecutablePath();

// $TMPDIR when it names an absolute path, else "/tmp/"; always with a trailing '/'.
std::string GetTempFolder();

// $XDG_RUNTIME_DIR when set and absolute, else the temporary folder.
std::string GetRuntimeFolder();

// The folder holding the system's shared libraries.
std::string GetSystemLibraryFolder();

// One XDG user folder by its key in user-dirs.dirs ("DESKTOP", "DOCUMENTS", ...):
// the value from $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), with $HOME
// expanded. Empty when the file or the key is missing or the value is not absolute.
std::string GetXdgUserDir(std::string_view key);

// Parses the text of a user-dirs.dirs file: lines of the form
//   XDG_<KEY>_DIR="$HOME/Desktop"   or   XDG_<KEY>_DIR="/abs/path"
// Returns the folder with a trailing '/', or empty when the key is absent or the
// value is neither absolute nor relative to $HOME. Comments ('#') are skipped.
std::string ParseXdgUserDirs(std::string_view fileText, std::string_view key, std::string_view home);

// Creates a new empty file named <folder><prefix>XXXXXX with a random, unique
// suffix and mode 0600 (mkstemp), and returns its path; empty on failure. The
// file is left in place so that nobody else can take the name.
std::string MakeUniqueTempFile(const std::string& folder, std::string_view prefix);

// True when a file or folder exists at path.
bool PathExists(const char* path);

} // namespace platform
