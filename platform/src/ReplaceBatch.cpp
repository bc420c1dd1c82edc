#include "platform/ReplaceBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <set>
#include <system_error>
#include <thread>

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

// Each file's bytes made durable, the syncs issued side by side: the disk takes them
// in one pass and the journal commits them together, where one after another each
// would wait for a commit of its own. Only these files: another program's unsynced
// writes on the same disk are not waited for. 0 or the first errno.
int SyncFiles(const std::vector<std::filesystem::path>& files)
{
    constexpr std::size_t kMaxSyncThreads = 16;
    std::atomic<std::size_t> next{0};
    std::atomic<int> firstError{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            if (const int error = SyncOne(files[i], false)) {
                int none = 0;
                firstError.compare_exchange_strong(none, error);
            }
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t threads = std::min(files.size(), kMaxSyncThreads);
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // fewer side by side: the ones running take the rest
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
    return firstError.load();
}

// Each folder once, for the names in it. 0 or the first errno.
int SyncFolders(const std::set<std::filesystem::path>& folders)
{
    int result = 0;
    for (const auto& folder : folders)
        if (const int error = SyncOne(folder, true); error != 0 && result == 0) result = error;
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
    std::vector<std::filesystem::path> written;
    written.reserve(batch.size());
    for (const Entry& e : batch) {
        folders.insert(e.target.parent_path());
        written.push_back(e.written);
    }
    // Which file a failed sync lost is unknown: none of them replaces its old one.
    if (const int error = SyncFiles(written)) {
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
    if (renamed != 0) SyncFolders(folders);
    if (m_observer) m_observer(Step::done, renamed);
    return failures;
}

} // namespace platform
