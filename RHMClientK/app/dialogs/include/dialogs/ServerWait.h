// The user's side of a wait for the server: while a blocking call of the window's
// thread (the connect's start-up call, the log-on, a dialog's call) has no answer, a
// status window says what is waited for, the game window is shown again, and the
// user can end the wait, and with it the program, by Escape or a close.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dialogs/PlainDialog.h"
#include "radedoziraze/RPCRuntime.h"

class CServerWait final : public IRpcCallWait {
public:
    // A wait shorter than this shows nothing: a server that answers at once must not
    // make a window blink.
    static constexpr DWORD kShowAfterMs = 400;

    // withWindow: a status window can be shown (false without a display: the wait
    // then ends only by a quit request). refresh: shows the window the user looks at
    // again (the game window's last frame; before there is one, a step that says it has
    // nothing to show); whole once the status window has gone, since the display lost
    // what stood under it. endProgram: what the user's end of a wait asks for (the
    // program's orderly quit).
    CServerWait(bool withWindow, std::function<void(bool whole)> refresh, std::function<void()> endProgram);
    ~CServerWait() override;

    // What the status window says while a wait lasts (code-page bytes).
    void SetText(const char* text);
    const std::string& Text() const { return m_text; }

    bool KeepWaiting(DWORD waitedMs) override;
    void WaitOver(RPCRESULT outcome) override;

    // The user ended a wait (the program is quitting).
    bool UserEnded() const { return m_userEnded; }
    // The status window while it shows; null otherwise.
    const CPlainDialog* Window() const { return m_window.get(); }

private:
    std::function<void(bool)> m_refresh;
    std::function<void()> m_endProgram;
    std::string m_text;
    std::unique_ptr<CPlainDialog> m_window;
    bool m_withWindow;
    // No window could be opened: this wait goes on without one.
    bool m_windowless = false;
    bool m_userEnded = false;
};
