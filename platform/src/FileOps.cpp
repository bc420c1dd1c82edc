/*
 * Wraps POSIX file calls, most of them returning 0 or the errno value instead of throwing, and
 * adds a lock file held through an open descriptor. HeldFileLock keeps its lock for as long as
 * m_fd stays open, and ProbeFileLock learns its state by trying the same lock from a descriptor of
 * its own.
 */
#include "platform/FileOps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform {

namespace {
int Result(int rc) { return rc == 0 ? 0 : errno; }
} // namespace

int ReadFileFacts(const std::filesystem::path& path, bool followLinks, FileFacts& out)
{
    struct stat st {};
    // Following links describes the target, so out.link can be true only when followLinks is
    // false. On failure out is left untouched.
    if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return errno;
    out.folder = S_ISDIR(st.st_mode);
    out.link = S_ISLNK(st.st_mode);
    out.mode = st.st_mode & 07777;
    out.ownedByUser = st.st_uid == ::getuid();
    out.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    out.modifiedNanoseconds = static_cast<long>(st.st_mtim.tv_nsec);
    return 0;
}

int RemoveFile(const std::filesystem::path& path) { return Result(::unlink(path.c_str())); }

int SetFileMode(const std::filesystem::path& path, unsigned mode)
{
    return Result(::chmod(path.c_str(), static_cast<mode_t>(mode & 07777)));
}

int MakeFolder(const std::filesystem::path& path, unsigned mode)
{
    return Result(::mkdir(path.c_str(), static_cast<mode_t>(mode & 07777)));
}

int SetModifiedTime(const std::filesystem::path& path, std::int64_t seconds, long nanoseconds)
{
    struct timespec times[2] = {};
    // Leaves the access time as it is; only the modified time in times[1] is set, and on a link
    // itself rather than its target.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = nanoseconds;
    return Result(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int RenameFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return Result(::rename(from.c_str(), to.c_str()));
}

int ReadFileHead(const std::filesystem::path& path, char* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno;
    ssize_t n = 0;
    // One successful read is enough, so got may be less than size, as with a shorter file.
    do n = ::read(fd, buffer, size);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n > 0) got = static_cast<std::size_t>(n);
    return 0;
}

int FlushToDisk(std::FILE* file)
{
    // The order matters: fflush hands the stdio buffer to the kernel, and only then can fsync push
    // it to the disk.
    if (!file || std::fflush(file) != 0) return file ? errno : EINVAL;
    return Result(::fsync(::fileno(file)));
}

int ChangeWorkingFolder(const std::filesystem::path& folder) { return Result(::chdir(folder.c_str())); }

std::filesystem::path TempFolder()
{
    const char* base = std::getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

std::filesystem::path MakeTempFolder(const char* prefix)
{
    // mkdtemp writes the chosen name over the six X's in place, so pattern ends up as the path of
    // the new folder.
    std::string pattern = (TempFolder() / prefix).string() + "XXXXXX";
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

bool HeldFileLock::Create(const std::filesystem::path& path)
{
    Release();
    // O_EXCL makes this fail when the file exists already, even if nobody has it locked.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void HeldFileLock::Release()
{
    // Closing drops the lock but leaves the file, so a later Create on the same path fails until
    // it is removed.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

FileLockState ProbeFileLock(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? FileLockState::Missing : FileLockState::Unreadable;
    // flock belongs to the open file, not the process, so this also sees a lock held by this very
    // process. A lock gained here goes again with the close.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free ? FileLockState::Free : FileLockState::Held;
}

} // namespace platform
