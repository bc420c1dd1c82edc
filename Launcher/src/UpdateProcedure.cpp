// The update procedure on the update thread: the signed manifest, the two lists,
// the queue of files that differ, and the three workers.
#include <fstream>
#include <iterator>

#include "launcher/AutoUpdateDlg.h"
#include "launcher/FileOps.h"
#include "launcher/LauncherStrings.h"
#include "launcher/TimeOps.h"
#include "platform/Clock.h"
#include "platform/Download.h"
#include "platform/Signature.h"

namespace {
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxListDownload) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

bool CAutoUpdateDlg::NeedsFetch(const CUpdateFileEntry& e, const CUpdateNameResolver::Found& installed)
{
    if (!installed.exists) return true;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(installed.path, ec)) return true;
    const auto size = std::filesystem::file_size(installed.path, ec);
    if (ec || size != e.length) return true;
    const auto time = FileLastWriteTime(installed.path);
    if (!time) return true;
    return TimesDiffer(*time, e.time);
}

bool CAutoUpdateDlg::CheckDownload(const std::string& name, const std::filesystem::path& file,
                                   std::optional<DWORD> length, CUpdateResult& r)
{
    const auto listed = m_manifest ? m_manifest->Find(name) : std::nullopt;
    uint64_t size = 0;
    const auto digest = platform::Blake2b256File(file, &size);
    if (!listed || !digest || *digest != *listed || (length && size != *length)) {
        r.code = kUpdateInvalidFile;
        r.file = name;
        return false;
    }
    return true;
}

bool CAutoUpdateDlg::FetchManifest(CUpdateResult& r, platform::HttpDownloader& http)
{
    std::string bytes[2];
    const char* names[2] = {"update.sum", "update.sum.sig"};
    for (int i = 0; i < 2; ++i) {
        const auto temp = MakeDownloadTempName();
        Download(names[i], temp, false, r, http);
        if (r.code != kUpdateSuccess && r.code != kUpdateNotFound) return false;
        auto text = r.code != kUpdateSuccess || r.notFound ? std::nullopt : ReadSmallFile(temp);
        EnsureDeleteFile(temp);
        if (!text) {
            r.code = kUpdateInvalidFile;
            r.file = names[i];
            r.address.clear();
            return false;
        }
        bytes[i] = std::move(*text);
    }
    m_manifest = CUpdateManifest::Verify(bytes[0], bytes[1], m_settings.updateKeyHex);
    if (!m_manifest) {
        r.code = kUpdateInvalidFile;
        r.file = "update.sum";
        return false;
    }
    return true;
}

// Reads one unpacked list into the queue. False with the record set when the run
// ends here (*stop), or when the list could not be used.
bool CAutoUpdateDlg::ReadList(const std::string& listFile, CUpdateResult& r, bool* stop)
{
    auto list = CUpdateListReader::Open(m_settings.root / listFile, listFile);
    const DWORD version = list.ReadDword();
    const std::string message = list.ReadString();
    auto ver = CUpdateListReader::Open(m_settings.root / "ver.pat", "ver.pat");
    const DWORD installed = ver.ReadDword();
    if (installed != version) {
        r.code = kUpdateRefused;
        r.message = message;
        *stop = true;
        return false;
    }
    const DWORD count = list.ReadCount();
    // The entries' folders are listed once, not looked through again for each entry.
    CUpdateNameResolver names(m_settings.root);
    for (DWORD i = 0; i < count; ++i) {
        if (m_cancel) {
            r.code = kUpdateCancelled;
            *stop = true;
            return false;
        }
        CUpdateFileEntry e = list.ReadEntry();
        if (m_entryObserver) m_entryObserver(e);
        const auto there = names.Resolve(e.name);
        if (!there) {
            r.code = kUpdateInvalidFile;
            r.file = e.name;
            *stop = true;
            return false;
        }
        if (NeedsFetch(e, *there)) m_queue.push_back(std::move(e));
    }
    return true;
}

UpdateResultPtr CAutoUpdateDlg::UpdateProcedure()
{
    auto r = std::make_unique<CUpdateResult>();
    try {
        EnsureDeleteFile(m_settings.root / "silent.tmp");
        m_expectedTotal = 0;
        m_doneTotal = 0;
        m_manifest.reset();
        platform::HttpDownloader http(m_pace);
        http.SetCaFile(m_settings.caFile);

        // Nothing from the server is read before its manifest is proven genuine.
        if (!FetchManifest(*r, http)) return r;

        const auto t1 = MakeDownloadTempName();
        Download("list.pa_", t1, false, *r, http);
        if (r->code != kUpdateSuccess) return r;
        if (r->notFound) {
            r->code = kUpdateNotFound;
            r->address = "list.pa_";
            return r;
        }
        if (!CheckDownload("list.pa_", t1, std::nullopt, *r)) return r;
        // A list left from an earlier run must never be read in place of this one, and
        // this run's go with it however it ends: refused, with nothing to fetch, failed.
        EnsureDeleteFile(m_settings.root / "list.pat");
        EnsureDeleteFile(m_settings.root / "_ad.pat");
        struct ListsGone {
            const std::filesystem::path& root;
            ~ListsGone()
            {
                EnsureDeleteFile(root / "list.pat");
                EnsureDeleteFile(root / "_ad.pat");
            }
        } listsGone{m_settings.root};
        UnpackCabinet(t1, "list.pat", std::nullopt, false, *r);
        if (r->code != kUpdateSuccess) return r;
        EnsureDeleteFile(t1);

        bool stop = false;
        if (!ReadList("list.pat", *r, &stop)) return r;

        const auto t2 = MakeDownloadTempName();
        Download("_ad.pa_", t2, false, *r, http);
        if (r->code == kUpdateSuccess && !r->notFound) {
            // A second list that the server offers must be the signed one.
            if (!CheckDownload("_ad.pa_", t2, std::nullopt, *r)) return r;
            UnpackCabinet(t2, "_ad.pat", std::nullopt, false, *r);
            if (r->code == kUpdateSuccess) {
                EnsureDeleteFile(t2);
                if (!ReadList("_ad.pat", *r, &stop)) return r;
            }
        }
        // The second list is optional: whatever went wrong with it, go on.
        r->code = kUpdateSuccess;
        r->notFound = false;
        r->file.clear();
        r->address.clear();
        RemoveStatusRow();

        m_filesQueued = static_cast<int>(m_queue.size());
        if (m_queue.empty()) return r;

        uint64_t expected = 0;
        for (const auto& e : m_queue) expected += e.compressedLength;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_expectedTotal = static_cast<DWORD>(expected > 0xFFFFFFFFull ? 0xFFFFFFFFull : expected);
            m_doneTotal = 0;
            m_startTime = GetTickCount();
        }
        m_view.Post([this, text = LauncherString(26)] { m_view.SetStatusLine(text); });

        m_batching = true;
        std::thread workers[kWorkers];
        for (auto& w : workers) w = std::thread([this] { DownloadWorker(); });
        for (auto& w : workers) w.join();
        m_batching = false;
        // Whatever the workers finished goes in place, also after a cancel or a failure,
        // as each file did when it was replaced on its own.
        const bool placed = CommitReplacements(*r);
        {
            std::lock_guard<std::mutex> lock(m_stagingLock);
            if (m_silent) {
                std::fclose(m_silent);
                m_silent = nullptr;
            }
        }
        if (placed) r->code = m_cancel ? kUpdateCancelled : kUpdateSuccess;
        return r;
    } catch (const std::exception& e) {
        r->SetException(e.what());
        return r;
    }
}
