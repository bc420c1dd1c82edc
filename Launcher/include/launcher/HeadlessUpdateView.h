// The update dialog without a window: the posted tasks run on the thread that
// called RunModal, in order, until the run ends. The launcher uses it when there
// is no display; tests derive from it to record what a window would show.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "launcher/AutoUpdateDlg.h"

class CHeadlessUpdateView : public IUpdateView {
public:
    void Post(std::function<void()> task) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_tasks.push_back(std::move(task));
        m_wake.notify_one();
    }
    void RunModal(CAutoUpdateDlg& dlg) override
    {
        m_ended = false;
        dlg.OnShown();
        while (!m_ended) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(m_lock);
                m_wake.wait(lock, [this] { return !m_tasks.empty(); });
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
            AfterTask(dlg);
        }
    }
    void EndModal() override { m_ended = true; }
    void SetStatusLine(const std::string&) override {}
    void SetRemainingLine(const std::string&) override {}
    void SetProgress(bool, DWORD, DWORD) override {}
    void SetStatusRows(const std::vector<std::string>&) override {}

protected:
    // Runs after each task on the loop's thread.
    virtual void AfterTask(CAutoUpdateDlg&) {}

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_ended = false;
};
