#include "platform/ReplaceBatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

namespace platform {

namespace {

// fdatasync of a file, fsync of a folder; 0 or the errno.
int SyncOne(const std::filesystem::path& path, bool folder)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : O_NOFOLLOW));
    if (fd < 0) return errno;
    const int result = (folder ? ::fsync(fd) : ::fdatasync(fd)) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

// Every file system that holds one of the folders, synced once: its new files' bytes
// and its journal. 0 or the first errno.
int SyncFileSystems(const std::set<std::filesystem::path>& folders)
{
    std::set<dev_t> synced;
    int result = 0;
    for (const auto& folder : folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            if (result == 0) result = errno;
        } else if (synced.insert(st.st_dev).second && ::syncfs(fd) != 0 && result == 0) {
            result = errno;
        }
        if (fd >= 0) ::close(fd);
    }
    return result;
}

} // namespace

ReplaceBatch::~ReplaceBatch()
{
    for (const Entry& e : m_pending) ::unlink(e.written.c_str());
}

void ReplaceBatch::Add(std::filesystem::path written, std::filesystem::path target, std::uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_pending.push_back(Entry{std::move(written), std::move(target), bytes});
    m_pendingBytes += bytes;
}

std::uint64_t ReplaceBatch::PendingBytes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pendingBytes;
}

std::size_t ReplaceBatch::Pending() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pending.size();
}

int ReplaceBatch::ReplaceNow(const std::filesystem::path& written, const std::filesystem::path& target)
{
    ReplaceBatch one;
    one.Add(written, target, 0);
    const std::vector<Failure> failures = one.Commit();
    return failures.empty() ? 0 : failures.front().error;
}

std::vector<ReplaceBatch::Failure> ReplaceBatch::Commit()
{
    std::lock_guard<std::mutex> commit(m_commitLock);
    std::vector<Entry> batch;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        batch.swap(m_pending);
        m_pendingBytes = 0;
    }
    std::vector<Failure> failures;
    auto fail = [&](const Entry& e, int error) {
        ::unlink(e.written.c_str());
        failures.push_back(Failure{e.written, e.target, error});
    };
    if (batch.empty()) return failures;
    std::set<std::filesystem::path> folders;
    for (const Entry& e : batch) folders.insert(e.target.parent_path());
    // One file is synced on its own, and its folder after the rename: syncing a whole
    // file system would also write out whatever else is waiting there, for no saving.
    const bool single = batch.size() == 1;
    // Which file a failed sync lost is unknown: none of them replaces its old one.
    if (const int error = single ? SyncOne(batch.front().written, false) : SyncFileSystems(folders)) {
        for (const Entry& e : batch) fail(e, error);
        return failures;
    }
    if (m_observer) m_observer(Step::synced, 0);
    std::size_t renamed = 0;
    for (const Entry& e : batch) {
        if (::rename(e.written.c_str(), e.target.c_str()) != 0) {
            fail(e, errno);
            continue;
        }
        ++renamed;
        if (m_observer) m_observer(Step::renamed, renamed);
    }
    // The renames last from here on; until then a crash may leave some old files, each
    // whole.
    if (renamed != 0 && single) {
        SyncOne(*folders.begin(), true);
    } else if (renamed != 0) {
        SyncFileSystems(folders);
    }
    if (m_observer) m_observer(Step::done, renamed);
    return failures;
}

} // namespace platform
