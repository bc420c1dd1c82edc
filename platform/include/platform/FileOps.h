// Plain file and folder operations for the programs that update the installation.
// Each answers 0 or the system's error number (ENOENT, EACCES, ...), which the
// callers map onto their own error tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace platform {

// What one path is: a folder, a symbolic link (only when links are not followed),
// its permission bits, whether this user owns it and when it last changed (seconds
// since the epoch and the nanoseconds past them).
struct FileFacts {
    bool folder = false;
    bool link = false;
    unsigned mode = 0;
    bool ownedByUser = false;
    std::int64_t modified = 0;
    long modifiedNanoseconds = 0;
};

// Facts of path itself (followLinks false: a link is reported as a link) or of what
// it names.
int ReadFileFacts(const std::filesystem::path& path, bool followLinks, FileFacts& out);
// Removes a file (or a link, never what it names).
int RemoveFile(const std::filesystem::path& path);
// Sets the permission bits (the lowest twelve of mode).
int SetFileMode(const std::filesystem::path& path, unsigned mode);
// Makes one folder level with the given permission bits; EEXIST when something of
// that name is there.
int MakeFolder(const std::filesystem::path& path, unsigned mode);
// Sets when path (a link itself, never what it names) last changed: seconds since the
// epoch and nanoseconds; its last reading is left as it is.
int SetModifiedTime(const std::filesystem::path& path, std::int64_t seconds, long nanoseconds);
// Puts from in to's place in one step, replacing a file there.
int RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// The folder for temporary files: $TMPDIR, or /tmp without it.
std::filesystem::path TempFolder();
// Reads up to size bytes from the start of a file, never through a link; got says how
// many came. Fails only when the file cannot be opened (a failed read gives none).
int ReadFileHead(const std::filesystem::path& path, char* buffer, std::size_t size, std::size_t& got);
// Writes what file holds through to the disk.
int FlushToDisk(std::FILE* file);
// Makes folder the process's working folder.
int ChangeWorkingFolder(const std::filesystem::path& folder);

// A new folder only this user may enter, "<prefix>XXXXXX" with a random ending, in
// TempFolder(). Empty when it cannot be made.
std::filesystem::path MakeTempFolder(const char* prefix);

// An exclusive lock on a file of its own, made anew (never through a link) with mode
// 0600 and held until Release or the process ends: others see whether a run still
// owns what the file stands for.
class HeldFileLock {
public:
    HeldFileLock() = default;
    ~HeldFileLock() { Release(); }
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;

    // Creates path and locks it; false when it exists or cannot be made.
    bool Create(const std::filesystem::path& path);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Whether a lock file of HeldFileLock is held by a live run now.
enum class FileLockState { Held, Free, Missing, Unreadable };
FileLockState ProbeFileLock(const std::filesystem::path& path);

} // namespace platform
