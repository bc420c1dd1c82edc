// Folders and files that hold one user's own data: folders mode 0700, files 0600,
// and never reached through a symbolic link someone else could have planted.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

// Creates one folder level with mode 0700 when missing and makes an existing one
// 0700. False when the path is not a real folder owned by this user (a link, a file,
// someone else's folder) or cannot be made.
bool EnsurePrivateFolder(const std::filesystem::path& folder);

// Opens path for binary reading and writing, creating it with mode 0600 when
// missing; an existing file is made 0600 and, with truncate, emptied. A symbolic link
// or anything but a plain file is refused. nullptr on failure; the caller fcloses.
std::FILE* OpenPrivateFile(const std::filesystem::path& path, bool truncate);

// Makes a plain file of this user's mode 0600; with create, a missing one is created
// empty (0600) first, without, a missing one is left missing. False when the path is
// a link, not a plain file, someone else's, or cannot be made or changed.
bool MakeFilePrivate(const std::filesystem::path& path, bool create);

// Reads a whole plain file of at most maxBytes into out, only when it is this user's
// own and no one else may write it (not a link, not group- or world-writable): what
// it says can be trusted as this user's. False (out empty) otherwise.
bool ReadOwnFile(const std::filesystem::path& path, std::string& out, size_t maxBytes = size_t{1} << 20);

} // namespace platform
