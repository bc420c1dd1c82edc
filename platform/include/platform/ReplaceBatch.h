// Replacing many files so that, whenever the machine stops, each name holds its whole
// old file or its whole new one, for about the price of two syncs however many files
// there are.
//
// The caller writes every new file beside the one it replaces (same folder, so on the
// same file system) and adds the pair. Commit then makes all the new bytes durable
// together (each file's own sync, issued side by side), renames each new file over its
// old name in the order they were added, and makes the renames durable (each folder
// once). A rename never points a name at bytes that are not yet on disk, and a crash
// before it leaves the old file. Syncing each new file just before its own rename gives
// the same guarantee at one journal commit per file, milliseconds each: most of an
// update of many small files. Syncing the whole file system instead would also wait for
// whatever any other program left unwritten on the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class ReplaceBatch {
public:
    // Where a commit has got to, for tests that stop a process there.
    enum class Step {
        synced,  // every new file is on disk, nothing renamed yet
        renamed, // one more rename made (the count says how many)
        done,    // the renames are on disk
    };
    using StepObserver = std::function<void(Step step, std::size_t renamed)>;

    // A new file that could not be put in place: its written copy is removed and the
    // old file is left as it was. error is the errno of the step that failed.
    struct Failure {
        std::filesystem::path written;
        std::filesystem::path target;
        int error = 0;
    };

    ReplaceBatch() = default;
    // New files never committed are removed; their old files stay.
    ~ReplaceBatch();
    ReplaceBatch(const ReplaceBatch&) = delete;
    ReplaceBatch& operator=(const ReplaceBatch&) = delete;

    // Any thread. written lies in target's folder; bytes is its length (PendingBytes).
    void Add(std::filesystem::path written, std::filesystem::path target, std::uint64_t bytes);
    std::uint64_t PendingBytes() const;
    std::size_t Pending() const;

    // Any thread; commits run one after another, each of what was added before it.
    std::vector<Failure> Commit();

    void SetStepObserver(StepObserver observer) { m_observer = std::move(observer); }

    // One file on its own: synced, renamed over target, its folder synced. 0 or an errno.
    static int ReplaceNow(const std::filesystem::path& written, const std::filesystem::path& target);

private:
    struct Entry {
        std::filesystem::path written;
        std::filesystem::path target;
        std::uint64_t bytes = 0;
    };

    mutable std::mutex m_lock; // m_pending, m_pendingBytes
    std::vector<Entry> m_pending;
    std::uint64_t m_pendingBytes = 0;
    std::mutex m_commitLock;
    StepObserver m_observer;
};

} // namespace platform
