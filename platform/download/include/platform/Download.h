// Downloads a web address into a file. Only http and https are spoken, redirects
// are followed a few times and only between those two, and a server certificate is
// always checked (against the system's authorities, or one CA file when given).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class DownloadStatus {
    Ok,       // the whole answer is in the file
    Aborted,  // the progress callback asked to stop
    NotFound, // the server answered 404
    Failed,   // any other failure (connection, certificate, HTTP error, local file)
};

struct DownloadOutcome {
    DownloadStatus status = DownloadStatus::Failed;
    long httpCode = 0;     // the last answer's status, 0 when none came
    int transferCode = 0;  // the transfer library's own code, 0 for none
    std::string error;     // a short reason for logs
    bool tooLarge = false; // the body passed the given limit (the transfer stopped there)
    bool tooSlow = false;  // cut for going slower than its pace allows (see DownloadPace)
};

// How slow a transfer may be before it is cut: slower than minBytesPerSecond on
// average over windowSeconds, or not done within graceMs plus the time its byte limit
// takes at that rate (graceMs alone for a transfer without a limit). A server that
// sends a byte now and then cannot hold the transfer for ever.
struct DownloadPace {
    uint32_t minBytesPerSecond = 0;
    uint32_t windowSeconds = 0;
    uint32_t graceMs = 0;
};
// The launcher's: 4 KiB/s over 30 s, and a minute more than its size takes at that.
inline constexpr DownloadPace kStandardDownloadPace{4096, 30, 60000};

// Progress of one transfer: phase 5 while data arrives (bytes so far, total or 0
// when the server sent no length), 6 once at the end, 0 for a tick without new
// data. Returning false aborts the transfer.
inline constexpr int kProgressData = 5;
inline constexpr int kProgressDone = 6;
inline constexpr int kProgressTick = 0;
using DownloadProgressFn = std::function<bool(uint64_t done, uint64_t total, int phase)>;

class HttpDownloader {
public:
    explicit HttpDownloader(DownloadPace pace);
    ~HttpDownloader();
    HttpDownloader(const HttpDownloader&) = delete;
    HttpDownloader& operator=(const HttpDownloader&) = delete;

    // A PEM file of trusted authorities in place of the system's; empty for those.
    void SetCaFile(const std::string& file) { m_caFile = file; }
    // Writes the answer's body into file (created 0600 or emptied). With maxBytes, a
    // body longer than that fails (tooLarge) as soon as it passes the limit, never
    // more than maxBytes of it written. A transfer slower than the pace is cut (tooSlow).
    DownloadOutcome Fetch(const std::string& url, const std::filesystem::path& file, const DownloadProgressFn& progress,
                          uint64_t maxBytes = 0);

private:
    void* m_handle = nullptr;
    std::string m_caFile;
    DownloadPace m_pace;
};

inline constexpr long kMaxRedirects = 5;

} // namespace platform
