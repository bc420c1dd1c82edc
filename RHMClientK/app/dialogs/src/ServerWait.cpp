#include "dialogs/ServerWait.h"

#include "app/Strings.h"
#include "platform/QuitSignals.h"
#include "platform/Trace.h"

namespace {

// The status window of a wait: Escape and a close end the wait; Enter, which a plain
// status window also takes as its end, is no answer here: a stray Enter must not end
// the program.
class CServerWaitDlg final : public CStatusDlg {
protected:
    void OnOK() override {}
};

} // namespace

CServerWait::CServerWait(bool withWindow, std::function<void(bool)> refresh, std::function<void()> endProgram)
    : m_refresh(std::move(refresh)), m_endProgram(std::move(endProgram)), m_text(kWaitingForServerText),
      m_withWindow(withWindow)
{
}

CServerWait::~CServerWait() = default;

void CServerWait::SetText(const char* text)
{
    m_text = text ? text : "";
    if (m_window) m_window->SetText(m_text.c_str());
}

bool CServerWait::KeepWaiting(DWORD waitedMs)
{
    // A quit asked for elsewhere (a signal, the quit timer) ends the wait as well.
    if (m_userEnded || platform::QuitRequested()) return false;
    if (waitedMs < kShowAfterMs) return true;
    if (m_withWindow && !m_window && !m_windowless) {
        m_window = std::make_unique<CServerWaitDlg>();
        if (m_window->Create()) {
            m_window->SetText(m_text.c_str());
            platform::Trace("qvld: waiting for the server: %s\n", m_text.c_str());
        } else {
            m_window.reset();
            m_windowless = true;
        }
    }
    m_refresh(false);
    // Escape, Enter or a close takes the status window down: the user does not wait.
    if (m_window && !m_window->PumpInput()) {
        m_window.reset();
        m_userEnded = true;
        platform::Trace("qvld: the user ended the wait for the server\n");
        m_endProgram();
        return false;
    }
    return true;
}

void CServerWait::WaitOver(RPCRESULT)
{
    m_windowless = false;
    if (!m_window) return;
    m_window.reset();
    m_refresh(true);
}
