/*
 * Runs one blocking curl transfer per Fetch call, streams the body into a local file and turns the
 * result into a DownloadOutcome. Fetch opens the file, keeps a Transfer on its stack and gives its
 * address to both callbacks: WriteBody stores and counts the data, OnTransferInfo relays progress
 * and can stop the transfer. Fetch then reads the flags left there to tell a size limit or a
 * failed write from curl's own errors. The curl handle is kept between calls, so one downloader
 * must not run two fetches at once.
 */
#include "platform/Download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace platform {
namespace {

void InitCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    int fd = -1;
    bool writeFailed = false;
    uint64_t written = 0;
    uint64_t maxBytes = 0; // 0: no limit
    bool tooLarge = false;
    const DownloadProgressFn* progress = nullptr;
    // Starts at -1 so that a first report of 0 bytes with a known total already counts as data.
    curl_off_t lastNow = -1;
    curl_off_t lastTotal = 0;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // written never passes maxBytes, so this subtraction cannot wrap, while a sum could. With a
    // limit of 100 and 90 written, a chunk of 11 is refused whole and the file stays at 90 bytes.
    if (t->maxBytes && bytes > t->maxBytes - t->written) {
        t->tooLarge = true;
        return 0; // ends the transfer
    }
    t->written += bytes;
    size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::write(t->fd, data + done, bytes - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            t->writeFailed = true;
            return 0;
        }
        done += static_cast<size_t>(n);
    }
    return bytes;
}

int OnTransferInfo(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    if (!t->progress || !*t->progress) return 0;
    int phase = kProgressTick;
    // The first report of data (also of a transfer restarted by a redirect, which
    // starts again from 0) and every change of the byte count are data reports.
    if (dlNow != t->lastNow && (dlNow > 0 || dlTotal > 0 || t->lastNow > 0)) phase = kProgressData;
    if (phase == kProgressData) t->lastNow = dlNow;
    t->lastTotal = dlTotal;
    const bool go = (*t->progress)(static_cast<uint64_t>(dlNow < 0 ? 0 : dlNow),
                                   static_cast<uint64_t>(dlTotal < 0 ? 0 : dlTotal), phase);
    return go ? 0 : 1;
}

} // namespace

HttpDownloader::HttpDownloader(DownloadPace pace) : m_pace(pace)
{
    InitCurl();
    m_handle = curl_easy_init();
}

HttpDownloader::~HttpDownloader()
{
    if (m_handle) curl_easy_cleanup(static_cast<CURL*>(m_handle));
}

DownloadOutcome HttpDownloader::Fetch(const std::string& url, const std::filesystem::path& file,
                                      const DownloadProgressFn& progress, uint64_t maxBytes)
{
    DownloadOutcome out;
    CURL* curl = static_cast<CURL*>(m_handle);
    if (!curl) {
        out.error = "no transfer handle";
        return out;
    }
    Transfer t;
    t.progress = &progress;
    t.maxBytes = maxBytes;
    // A symbolic link as the last path component makes the open fail. After a later failure the
    // file stays behind, empty or partly filled.
    t.fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (t.fd < 0) {
        out.error = "cannot write the local file";
        return out;
    }
    // Clears the previous fetch's options, among them a CA file that has since been unset, but
    // keeps live connections for reuse.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, m_caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A stalled or trickling server ends the transfer instead of holding the worker:
    // too slow over the window, or not done by the time its size allows.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(std::max<uint32_t>(m_pace.minBytesPerSecond, 1)));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max<uint32_t>(m_pace.windowSeconds, 1)));
    const uint64_t rate = std::max<uint32_t>(m_pace.minBytesPerSecond, 1);
    // With the standard pace, a limit of 4 MiB gives 60000 + 1024000 = 1084000 ms. The cap of 2^40
    // bytes keeps the multiplication by 1000 inside 64 bits.
    const uint64_t deadlineMs = m_pace.graceMs + std::min<uint64_t>(maxBytes, uint64_t{1} << 40) * 1000 / rate;
    // At least 1, because curl takes 0 as no time limit.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<uint64_t>(deadlineMs, 1)));
    // A stated length over the limit is refused before any body arrives.
    if (maxBytes) curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

    const CURLcode code = curl_easy_perform(curl);
    long http = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &http);
    // Closed before any return below, and its result kept, since a write error may only show up at
    // close.
    const int closed = ::close(t.fd);
    out.httpCode = http;
    out.transferCode = static_cast<int>(code);
    // Tested before the general failure: when WriteBody refuses a chunk, curl itself only reports
    // a write error.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        out.tooLarge = true;
        out.error = "larger than allowed";
        return out;
    }
    if (code == CURLE_OPERATION_TIMEDOUT) {
        out.tooSlow = true;
        out.error = "too slow";
        return out;
    }
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        out.status = DownloadStatus::Aborted;
        out.error = "aborted";
        return out;
    }
    if (code != CURLE_OK || t.writeFailed || closed != 0) {
        out.error = t.writeFailed || closed != 0 ? "cannot write the local file" : curl_easy_strerror(code);
        return out;
    }
    // curl counts an HTTP error answer as a completed transfer, so the status is checked here; the
    // error page's body is already in the file.
    if (http == 404) {
        out.status = DownloadStatus::NotFound;
        out.error = "404";
        return out;
    }
    if (http >= 400 || (http != 0 && http < 200)) {
        out.error = "HTTP " + std::to_string(http);
        return out;
    }
    if (progress) {
        curl_off_t size = 0;
        curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &size);
        // The callback can still turn a finished download into Aborted here.
        if (!progress(static_cast<uint64_t>(size), static_cast<uint64_t>(t.lastTotal < 0 ? 0 : t.lastTotal),
                      kProgressDone)) {
            out.status = DownloadStatus::Aborted;
            out.error = "aborted";
            return out;
        }
    }
    out.status = DownloadStatus::Ok;
    return out;
}

} // namespace platform
