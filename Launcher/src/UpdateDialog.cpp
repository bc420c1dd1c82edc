// The run of the update dialog: start, the results the threads post, and the
// decision which record ends the run.
#include "launcher/AutoUpdateDlg.h"
#include "launcher/FileOps.h"
#include "platform/Spawn.h"

CAutoUpdateDlg::CAutoUpdateDlg(IUpdateView& view, UpdateSettings settings)
    : m_view(view), m_settings(std::move(settings)), m_inUse(&platform::IsThisProgram)
{
}

CAutoUpdateDlg::~CAutoUpdateDlg()
{
    m_cancel = true;
    if (m_updateThread.joinable()) m_updateThread.join();
    if (m_silent) std::fclose(m_silent);
}

UpdateResultPtr CAutoUpdateDlg::RunUpdate()
{
    m_restart = false;
    m_held.reset();
    m_final.reset();
    m_filesDone = 0;
    m_filesQueued = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.clear();
        m_rows.clear();
    }
    m_cancel = false;
    RemoveLeftoversOfEndedRuns(m_settings.root);
    m_view.RunModal(*this);
    if (m_updateThread.joinable()) {
        // The dialog was closed before the procedure reported: stop and wait.
        m_cancel = true;
        m_updateThread.join();
    }
    if (!m_final) {
        m_final = std::make_unique<CUpdateResult>();
        m_final->code = kUpdateCancelled;
    }
    return std::move(m_final);
}

void CAutoUpdateDlg::OnShown()
{
    if (m_updateThread.joinable()) return;
    m_updateThread = std::thread([this] {
        auto shared = std::make_shared<UpdateResultPtr>(UpdateProcedure());
        m_view.Post([this, shared] { OnProcedureResult(std::move(*shared)); });
    });
}

void CAutoUpdateDlg::OnWorkerResult(UpdateResultPtr w)
{
    if (!w) return;
    if (w->code == kUpdateCancelled) {
        // A worker that stopped because of the cancel mark failed at nothing: a
        // plain cancel shows no message.
        m_cancel = true;
        return;
    }
    if (w->code != kUpdateSuccess) {
        if (!m_held) m_held = std::move(w);
        m_cancel = true;
        return;
    }
    m_restart = m_restart || w->restart;
}

void CAutoUpdateDlg::OnProcedureResult(UpdateResultPtr r)
{
    if (!r) return;
    if ((r->code == kUpdateSuccess || r->code == kUpdateCancelled) && m_held) {
        // A worker's failure always wins, also when the procedure finished before
        // the failure set the cancel mark: the run must not count as done.
        m_held->ShowMessage();
        m_final = std::move(m_held);
    } else if (r->code == kUpdateSuccess) {
        r->restart = r->restart || m_restart;
        m_final = std::move(r);
    } else if (r->code == kUpdateCancelled) {
        m_final = std::move(r);
    } else {
        m_held.reset();
        r->ShowMessage();
        m_final = std::move(r);
    }
    m_cancel = true;
    if (m_updateThread.joinable()) m_updateThread.join();
    m_view.EndModal();
}

std::deque<CUpdateFileEntry> CAutoUpdateDlg::QueueCopy() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_queue;
}

void CAutoUpdateDlg::PostRows()
{
    std::vector<std::string> rows;
    rows.reserve(m_rows.size());
    for (const auto& row : m_rows) rows.push_back(row.second);
    m_view.Post([this, rows = std::move(rows)] { m_view.SetStatusRows(rows); });
}

void CAutoUpdateDlg::SetStatusText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto self = std::this_thread::get_id();
    auto it = m_rows.begin();
    while (it != m_rows.end() && it->first != self) ++it;
    if (it == m_rows.end()) {
        m_rows.emplace_back(self, "new thread..");
        it = m_rows.end() - 1;
    }
    it->second = text;
    PostRows();
}

void CAutoUpdateDlg::RemoveStatusRow()
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto self = std::this_thread::get_id();
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        if (it->first == self) {
            m_rows.erase(it);
            PostRows();
            return;
        }
    }
}

std::string FormatRemaining(DWORD seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text;
}
