/*
 * Creates, opens and reads files and folders meant for the current user alone. The checks on files
 * run on the open descriptor, so they concern the very file that is then used.
 */
#include "platform/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileRead.h"

namespace platform {

bool EnsurePrivateFolder(const std::filesystem::path& folder)
{
    if (folder.empty()) return false;
    ::mkdir(folder.c_str(), 0700);
    // The result of mkdir does not matter, since the folder may exist already; lstat decides, and
    // it does not follow a link put in its place.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    return (st.st_mode & 07777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

std::FILE* OpenPrivateFile(const std::filesystem::path& path, bool truncate)
{
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (truncate ? O_TRUNC : 0);
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) return nullptr;
    struct stat st {};
    // The mode given to open applies only to new files, so an older file is tightened here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ((st.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0)) {
        ::close(fd);
        return nullptr;
    }
    // From here the stream owns the descriptor, and "r+b" does not truncate.
    std::FILE* file = ::fdopen(fd, "r+b");
    if (!file) ::close(fd);
    return file;
}

bool MakeFilePrivate(const std::filesystem::path& path, bool create)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0), 0600);
    // Without create, a missing file counts as success.
    if (fd < 0) return !create && errno == ENOENT;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
                    ((st.st_mode & 07777) == 0600 || ::fchmod(fd, 0600) == 0);
    ::close(fd);
    return ok;
}

bool ReadOwnFile(const std::filesystem::path& path, std::string& out, size_t maxBytes)
{
    // Not through a link, and not a FIFO someone could leave hanging the reader.
    return ReadWholeFileIf(path, out, maxBytes, O_NOFOLLOW | O_NONBLOCK,
                           [](const struct stat& st) { return st.st_uid == ::getuid() && (st.st_mode & 022) == 0; });
}

} // namespace platform
