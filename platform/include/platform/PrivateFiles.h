// Folders and files that hold one user's own data: folders mode 0700, files 0600,
// and never reached through a symbolic link someone else could have planted.
#pragma once

#include <cstdio>
#include <filesystem>

namespace platform {

// Creates one folder level with mode 0700 when missing and makes an existing one
// 0700. False when the path is not a real folder owned by this user (a link, a file,
// someone else's folder) or cannot be made.
bool EnsurePrivateFolder(const std::filesystem::path& folder);

// Opens path for binary reading and writing, creating it with mode 0600 when
// missing; an existing file is made 0600 and, with truncate, emptied. A symbolic link
// or anything but a plain file is refused. nullptr on failure; the caller fcloses.
std::FILE* OpenPrivateFile(const std::filesystem::path& path, bool truncate);

} // namespace platform
