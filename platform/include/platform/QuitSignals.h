// SIGINT and SIGTERM as the user's way out. The handler only records the signal and
// wakes a watcher thread through an eventfd; the watcher runs the program's quit
// action outside signal context (ending the game loop, cancelling every blocked
// remote call) and runs it again every few hundred milliseconds, so a call begun
// after the first cancel cannot block the way out either. The first signal restores
// the default action of both signals: a second one ends the process at once.
#pragma once

#include <functional>
#include <thread>

#include "platform/Types.h"

namespace platform {

class QuitSignalWatcher {
public:
    static constexpr DWORD kRepeatMs = 250;

    // Installs the handlers; one watcher per process (a second one installs nothing).
    explicit QuitSignalWatcher(std::function<void()> onQuit, DWORD repeatMs = kRepeatMs);
    // Stops the watcher thread; the handlers stay as they are.
    ~QuitSignalWatcher();
    QuitSignalWatcher(const QuitSignalWatcher&) = delete;
    QuitSignalWatcher& operator=(const QuitSignalWatcher&) = delete;

    bool Installed() const { return m_installed; }

private:
    void Run();

    std::function<void()> m_onQuit;
    DWORD m_repeatMs = kRepeatMs;
    bool m_installed = false;
    std::thread m_thread;
};

// True once SIGINT or SIGTERM arrived while a watcher was installed, or after
// CatchQuitSignalsEarly.
bool QuitSignalled();

// For a program's first moments, before its watcher exists: a quit signal is only
// recorded (and the default action restored for a second one), and the watcher acts
// on it as soon as it starts, instead of the first signal ending the process.
void CatchQuitSignalsEarly();

// The program's own reasons to end (its quit request, a run time that is up), asked
// beside the signals by every loop that waits for the user, such as a modal box's:
// nothing may hold the way out waiting for an answer. nullptr: signals only.
void SetQuitCheck(bool (*check)());
// True once a quit signal arrived or the program's check says so.
bool QuitRequested();

} // namespace platform
