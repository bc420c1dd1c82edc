// The update dialog's run: the state that the update procedure and the three
// download workers share, the status rows, the progress of the transfers, the
// cancel mark, and which result record ends the run. The window itself is an
// IUpdateView (GTK in the program, a recording fake in tests): the threads never
// touch it, they post their texts and results to the interface thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "launcher/FileOps.h"
#include "launcher/Manifest.h"
#include "launcher/UpdateList.h"
#include "launcher/UpdateResult.h"
#include "platform/Download.h"
#include "platform/ReplaceBatch.h"
#include "platform/Types.h"

// The largest manifest, signature or update list the launcher reads.
inline constexpr uint64_t kMaxListDownload = 16u << 20;

class CAutoUpdateDlg;

class IUpdateView {
public:
    virtual ~IUpdateView() = default;
    // Any thread: runs the task on the interface thread later; never waits for it.
    virtual void Post(std::function<void()> task) = 0;
    // Interface thread: shows the dialog, calls dlg.OnShown() once it is on the
    // screen, runs the dialog's loop and returns after EndModal.
    virtual void RunModal(CAutoUpdateDlg& dlg) = 0;
    virtual void EndModal() = 0;
    virtual void SetStatusLine(const std::string& text) = 0;
    virtual void SetRemainingLine(const std::string& text) = 0;
    virtual void SetProgress(bool shown, DWORD range, DWORD position) = 0;
    virtual void SetStatusRows(const std::vector<std::string>& rows) = 0;
};

struct UpdateSettings {
    std::filesystem::path root; // the installation folder
    std::string caFile;         // trusted authorities for https; empty: the system's
    std::string updateKeyHex;   // "UpdateKey2"
};

class CAutoUpdateDlg {
public:
    static constexpr int kWorkers = 3;
    // Opening a downloaded file is retried this often, 100 ms apart, while the
    // system says it is busy.
    static constexpr int kOpenAttempts = 50;
    // The workers' new files wait beside their old ones and replace them together, one
    // sync for all (platform::ReplaceBatch); once this much waits, the worker that
    // passes it puts them in place, so an update never holds much more than this twice.
    static constexpr std::uint64_t kReplaceBatchBytes = 64u << 20;

    CAutoUpdateDlg(IUpdateView& view, UpdateSettings settings);
    ~CAutoUpdateDlg();
    CAutoUpdateDlg(const CAutoUpdateDlg&) = delete;
    CAutoUpdateDlg& operator=(const CAutoUpdateDlg&) = delete;

    // The whole run; the final record (never null).
    UpdateResultPtr RunUpdate();

    // Interface thread: the dialog is on the screen (starts the update thread),
    // Cancel or Escape, and the two kinds of result the threads post.
    void OnShown();
    void OnCancel() { m_cancel = true; }
    void OnProcedureResult(UpdateResultPtr r);
    void OnWorkerResult(UpdateResultPtr w);

    // The steps, public for tests.
    UpdateResultPtr UpdateProcedure();
    // Stops (invalid file) once the body passes maxBytes: the lists and the manifest
    // at kMaxListDownload, each file's cabinet at its listed length.
    void Download(const std::string& name, const std::filesystem::path& local, bool viaCache, CUpdateResult& r,
                  platform::HttpDownloader& http, uint64_t maxBytes = kMaxListDownload);
    // While the workers run, the new file waits beside its target for the batch (staged
    // ones excepted: the staging list names them next); otherwise it replaces the target
    // at once. *written (when given) is where its bytes are now. A file whose unpacked
    // length is not the listed one (a list itself, which no list gives a length:
    // longer than kMaxListDownload) is refused as an invalid file before a byte of it
    // is written.
    void UnpackCabinet(const std::filesystem::path& cabinet, const std::string& expected,
                       std::optional<DWORD> listedLength, bool stagingAllowed, CUpdateResult& r,
                       std::filesystem::path* written = nullptr);
    void DownloadWorker();
    // One progress report of a transfer (Part of the download callback); false aborts.
    struct Transfer {
        std::string name;
        CUpdateResult* record = nullptr;
        uint64_t lastProgress = 0;
    };
    bool OnProgress(Transfer& t, uint64_t progress, uint64_t maximum, int status);
    void SetStatusText(const std::string& text);
    void RemoveStatusRow();
    // Whether an entry is to be fetched over what is installed at its resolved path.
    static bool NeedsFetch(const CUpdateFileEntry& e, const CUpdateNameResolver::Found& installed);

    // A target that cannot be replaced now: the running program's own file, or what
    // a test names.
    using InUseTest = std::function<bool(const std::filesystem::path&)>;
    void SetInUseTest(InUseTest test) { m_inUse = std::move(test); }
    // How slow a download may be before it is cut and refused (tests choose short ones).
    void SetDownloadPace(platform::DownloadPace pace) { m_pace = pace; }
    // Sees every list entry as it is read (tests cancel in the middle of a list).
    using EntryObserver = std::function<void(const CUpdateFileEntry&)>;
    void SetEntryObserver(EntryObserver observer) { m_entryObserver = std::move(observer); }
    // Sees the batch of new files on its way into place (tests stop the process there).
    void SetReplaceObserver(platform::ReplaceBatch::StepObserver observer)
    {
        m_replacements.SetStepObserver(std::move(observer));
    }

    // Run state, read by tests and the list dialog.
    std::deque<CUpdateFileEntry> QueueCopy() const;
    bool CancelMarked() const { return m_cancel; }
    int FilesDone() const { return m_filesDone; }
    int FilesQueued() const { return m_filesQueued; }

private:
    bool CheckDownload(const std::string& name, const std::filesystem::path& file, std::optional<DWORD> length,
                       CUpdateResult& r);
    bool FetchManifest(CUpdateResult& r, platform::HttpDownloader& http);
    bool ReadList(const std::string& listFile, CUpdateResult& r, bool* stop);
    void PostRows();
    void WriteStagedLine(const std::string& name, CUpdateResult& w);
    // Puts the waiting new files in place; false with code 11 in r when one of them
    // could not be (its old file stays).
    bool CommitReplacements(CUpdateResult& r);

    IUpdateView& m_view;
    UpdateSettings m_settings;
    InUseTest m_inUse;
    EntryObserver m_entryObserver;
    platform::DownloadPace m_pace = platform::kStandardDownloadPace;

    mutable std::mutex m_lock; // the dialog lock: queue, totals, rows
    std::mutex m_stagingLock;  // the staging list's writer
    std::deque<CUpdateFileEntry> m_queue;
    std::vector<std::pair<std::thread::id, std::string>> m_rows;
    std::FILE* m_silent = nullptr;
    platform::ReplaceBatch m_replacements;
    std::atomic<bool> m_batching{false}; // set while the workers run
    std::atomic<bool> m_cancel{false};
    bool m_restart = false;
    UpdateResultPtr m_held;
    UpdateResultPtr m_final;
    std::thread m_updateThread;
    int m_filesDone = 0;
    int m_filesQueued = 0;
    DWORD m_expectedTotal = 0;
    DWORD m_doneTotal = 0;
    DWORD m_startTime = 0;
    std::optional<CUpdateManifest> m_manifest;
};

// The remaining-time span as "%H:%M:%S" (hours of the day).
std::string FormatRemaining(DWORD seconds);
