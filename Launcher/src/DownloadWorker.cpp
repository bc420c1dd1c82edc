// Downloads, their progress, and the worker loop the three download threads run.
#include <cerrno>
#include <cstring>

#include "launcher/AutoUpdateDlg.h"
#include "launcher/FileOps.h"
#include "launcher/LauncherStrings.h"
#include "platform/ByteText.h"
#include "platform/Clock.h"
#include "platform/Download.h"
#include "platform/FileOps.h"
#include "platform/Notice.h"
#include "radedoziraze/KWDebug.h"

namespace {
// The status row while a transfer runs (texts 11 and 12 of the string table).
std::string TransferRow(const std::string& name, uint64_t progress, uint64_t maximum)
{
    char text[600];
    // A maximum of 0 stands for a total the server did not give. With 512 of 2048 bytes the row
    // reads "name(512 bytes/2048 bytes)"; with a maximum of 0 it ends in "total unknown".
    if (maximum)
        std::snprintf(text, sizeof text, "%s(%d bytes/%d bytes)", name.c_str(), static_cast<int>(progress),
                      static_cast<int>(maximum));
    else std::snprintf(text, sizeof text, "%s(%d bytes,total unknown)", name.c_str(), static_cast<int>(progress));
    return text;
}
} // namespace

// Leaves its outcome in r.code. Success still needs a look at r.notFound, because a web page may
// have arrived in place of the cabinet. Exceptions end up in the record too, so the caller reads r
// and catches nothing from the transfer.
void CAutoUpdateDlg::Download(const std::string& name, const std::filesystem::path& local, bool /*viaCache*/,
                              CUpdateResult& r, platform::HttpDownloader& http, uint64_t maxBytes)
{
    // The worker passes the same record for file after file, so the mark of the previous one has
    // to go first.
    r.notFound = false;
    char text[600];
    std::snprintf(text, sizeof text, "About to download %s..", name.c_str()); // text 27
    SetStatusText(text);
    try {
        Transfer t;
        t.name = name;
        t.record = &r;
        // There is no URL cache here: both ways download into the local file.
        if (local.empty()) {
            r.code = kUpdateCannotOpen;
            r.file = "(temporary folder)";
            SetStatusText("");
            return;
        }
        // A missing file is the normal case and answers false with error 2, so it is passed over.
        // Other errors show a box, and the download is tried all the same.
        if (!EnsureDeleteFile(local) && LastFileError() != kErrFileNotFound) {
            char box[1200];
            std::snprintf(box, sizeof box, "EnsureDeleteFile(%s) returned error %d", local.c_str(),
                          static_cast<int>(LastFileError()));
            MessageBoxA(nullptr, box, LauncherString(30).c_str(), MB_OK | MB_ICONSTOP);
        }
        const std::string url = MakeUpdateUrl(name);
        // The callback holds t by reference and hands on OnProgress's answer, where false asks for
        // the transfer to stop.
        const auto outcome = http.Fetch(
            url, local,
            [this, &t](uint64_t done, uint64_t total, int phase) { return OnProgress(t, done, total, phase); },
            maxBytes);
        // After a cancel this branch is skipped, so that the switch below can report the cancel
        // instead of a slow server.
        if (outcome.tooSlow && !m_cancel) {
            // Held up by a server that sends next to nothing: cut, and nothing of it kept.
            dbgMon.Printf("AutoUpdate", "Failure at %s:%d, too slow", "dialogs", __LINE__);
            EnsureDeleteFile(local);
            r.code = kUpdateCannotDownload;
            r.address = url;
            SetStatusText("");
            return;
        }
        if (outcome.tooLarge && !m_cancel) {
            // Longer than listed: not what was signed, and nothing more of it is kept.
            EnsureDeleteFile(local);
            r.code = kUpdateInvalidFile;
            r.file = name;
            SetStatusText("");
            return;
        }
        switch (outcome.status) {
        case platform::DownloadStatus::NotFound:
            r.code = kUpdateNotFound;
            // Here the address is the bare name, while a failed transfer stores the whole URL.
            r.address = name;
            break;
        case platform::DownloadStatus::Aborted:
        case platform::DownloadStatus::Failed:
            if (m_cancel) {
                r.code = kUpdateCancelled;
            } else {
                dbgMon.Printf("AutoUpdate", "Failure at %s:%d, hr=%d", "dialogs", __LINE__, outcome.transferCode);
                r.code = kUpdateCannotDownload;
                r.address = url;
            }
            break;
        case platform::DownloadStatus::Ok: {
            char head[30];
            size_t n = 0;
            int error = 0;
            // Tries again, 100 ms apart, while the error says that something else may be holding
            // the file. Another error, success or a cancel ends the loop at once.
            for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
                error = platform::ReadFileHead(local, head, sizeof head, n);
                if (error == 0 || (error != EACCES && error != EBUSY && error != ETXTBSY) || m_cancel) break;
                Sleep(100);
            }
            if (error != 0) {
                dbgMon.Printf("AutoUpdate", "Failure at %s:%d, fe.m_cause=%d", "dialogs", __LINE__, error);
                r.code = m_cancel ? kUpdateCancelled : kUpdateCannotOpen;
                r.file = local.string();
                break;
            }
            // Some servers answer a missing file with a page and a good status. The code stays at
            // success here; DownloadWorker turns the mark into kUpdateNotFound.
            r.notFound = platform::StartsWithNoCase(std::string_view(head, n), "<html>");
            r.code = kUpdateSuccess;
            break;
        }
        }
    } catch (const std::exception& e) {
        r.SetException(e.what());
    }
    SetStatusText("");
}

// Runs on the download threads, as Fetch's callback. The totals and rows are shared between them
// and change under m_lock; the window is reached through posted tasks.
bool CAutoUpdateDlg::OnProgress(Transfer& t, uint64_t progress, uint64_t maximum, int status)
{
    if (status == platform::kProgressData || status == platform::kProgressDone) {
        std::lock_guard<std::mutex> lock(m_lock);
        std::string line;
        bool shown = false;
        // Unsigned subtraction keeps the elapsed time right when the tick counter wraps.
        const DWORD elapsed = GetTickCount() - m_startTime;
        if (m_expectedTotal != 0 && elapsed != 0) {
            shown = true;
            // Bytes per millisecond. With 2,000,000 of 3,000,000 bytes done in 4000 ms the rate is
            // 500, and the 1,000,000 left take 2000 ms, shown as 2 seconds.
            const float rate = static_cast<float>(m_doneTotal) / static_cast<float>(elapsed);
            if (rate != 0.0f) {
                const DWORD left = m_expectedTotal - m_doneTotal;
                const float seconds = static_cast<float>(left) / rate / 1000.0f;
                // Converting a float too large for a DWORD is undefined, so a very slow start is
                // capped at the largest value.
                const DWORD whole = seconds >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<DWORD>(seconds);
                line = "Remaining time = " + FormatRemaining(whole); // text 23
            }
        } else {
            line = LauncherString(28);
        }
        const DWORD range = m_expectedTotal, position = m_doneTotal;
        // The task runs later on another thread, so it takes copies of the figures, not the
        // members that m_lock guards.
        m_view.Post([this, line, shown, range, position] {
            m_view.SetRemainingLine(line);
            m_view.SetProgress(shown, range, position);
        });
        if (progress == 0) t.lastProgress = 0;
        // progress counts from the start of this transfer, so just the growth is added: calls with
        // 1000 and then 2500 add 1000 and 1500. A progress of 0 starts the count afresh.
        m_doneTotal += static_cast<DWORD>(progress - t.lastProgress);
        t.lastProgress = progress;
        const auto self = std::this_thread::get_id();
        auto it = m_rows.begin();
        while (it != m_rows.end() && it->first != self) ++it;
        if (it == m_rows.end()) {
            m_rows.emplace_back(self, "");
            // Adding a row can invalidate the iterator, so it is taken anew.
            it = m_rows.end() - 1;
        }
        it->second = TransferRow(t.name, progress, maximum);
        PostRows();
    }
    if (m_cancel) {
        if (t.record) t.record->code = kUpdateCancelled;
        return false;
    }
    return true;
}

// The caller holds m_stagingLock, which guards m_silent. The first staged file of the run creates
// the list, emptying an older one; later names are appended to the open file.
void CAutoUpdateDlg::WriteStagedLine(const std::string& name, CUpdateResult& w)
{
    if (!m_silent) m_silent = std::fopen((m_settings.root / "silent.tmp").c_str(), "wb");
    if (!m_silent) {
        w.code = kUpdateCannotOpen;
        w.file = "silent.tmp";
        return;
    }
    const std::string line = name + "\r\n";
    std::fwrite(line.data(), 1, line.size(), m_silent);
    // Flushed per line, so the names staged so far are on disk even if the run ends abruptly.
    platform::FlushToDisk(m_silent);
    w.restart = true;
}

// Takes entries off the shared queue until it is empty, a step fails or the user cancels. One
// record serves the whole loop and is posted once at the end.
void CAutoUpdateDlg::DownloadWorker()
{
    auto w = std::make_unique<CUpdateResult>();
    try {
        platform::HttpDownloader http(m_pace);
        http.SetCaFile(m_settings.caFile);
        // One name serves all files of this worker. It is empty when the private folder cannot be
        // made, which Download reports as kUpdateCannotOpen.
        const auto tw = MakeDownloadTempName();
        for (;;) {
            CUpdateFileEntry e;
            {
                // Held just for taking an entry, so the transfers themselves run side by side.
                std::lock_guard<std::mutex> lock(m_lock);
                if (m_queue.empty()) {
                    w->code = kUpdateSuccess;
                    break;
                }
                e = m_queue.front();
                m_queue.pop_front();
            }
            if (m_cancel) {
                w->code = kUpdateCancelled;
                break;
            }
            // The listed compressed length is the most that may arrive; a listed 0 is passed as 1.
            Download(e.name, tw, false, *w, http, e.compressedLength ? e.compressedLength : 1);
            if (w->code != kUpdateSuccess) break;
            if (w->notFound) {
                w->code = kUpdateNotFound;
                w->address = e.name;
                break;
            }
            if (m_cancel) {
                w->code = kUpdateCancelled;
                break;
            }
            // Checked before unpacking, so a cabinet that is turned down never reaches
            // UnpackCabinet.
            if (!CheckDownload(e.name, tw, e.compressedLength, *w)) break;
            char text[600];
            std::snprintf(text, sizeof text, "Unpacking %s..", e.name.c_str()); // text 19
            SetStatusText(text);
            std::filesystem::path written;
            UnpackCabinet(tw, e.name, e.length, true, *w, &written);
            if (w->code != kUpdateSuccess) {
                EnsureDeleteFile(tw);
                break;
            }
            EnsureDeleteFile(tw);
            // Set where the bytes are now: a rename into place keeps the time.
            if (!SetFileLastWriteTime(written, e.time)) {
                char detail[1200];
                std::snprintf(detail, sizeof detail,
                              "Warning. SetFileLastWriteTime(%s,%04d-%02d-%02d %02d:%02d:%02d) returned error %d",
                              w->target.c_str(), e.time.wYear, e.time.wMonth, e.time.wDay, e.time.wHour, e.time.wMinute,
                              e.time.wSecond, static_cast<int>(LastFileError()));
                w->code = kUpdateUnpackError;
                w->detail = detail;
            }
            {
                // The order is m_stagingLock, then m_lock; taking them the other way round
                // elsewhere could deadlock. The list is written before m_lock is taken, so its
                // disk flush does not hold up the other workers' progress.
                std::lock_guard<std::mutex> staging(m_stagingLock);
                if (!w->staged.empty()) WriteStagedLine(e.name, *w);
                std::lock_guard<std::mutex> lock(m_lock);
                ++m_filesDone;
            }
            if (w->code == kUpdateCannotOpen) break;
            // Replacements gather until their pending bytes reach the batch size; a commit that
            // fails ends this worker.
            if (m_replacements.PendingBytes() >= kReplaceBatchBytes && !CommitReplacements(*w)) break;
        }
    } catch (const std::exception& e) {
        w->SetException(e.what());
    }
    RemoveStatusRow();
    // std::function needs a copyable callable and a unique_ptr is not one, so a shared_ptr carries
    // it until OnWorkerResult takes the record over.
    auto shared = std::make_shared<UpdateResultPtr>(std::move(w));
    m_view.Post([this, shared] { OnWorkerResult(std::move(*shared)); });
}
