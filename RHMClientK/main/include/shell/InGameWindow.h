// The in-game main window on top of the game window: the toolkit application with
// its main window, the server calls it answers, and the frame's toolkit work.
#pragma once

#include <functional>

#include "platform/Types.h"
#include "platform/input/InputEvent.h"

namespace platform::video {
class Presenter;
}

// Builds the application and the main window once the game window is up.
// endGame ends the game loop (the exit question's Yes); presenter: the game window
// (none: it always shows).
void StartInGameWindow(std::function<void()> endGame, platform::video::Presenter* presenter = nullptr);
void StopInGameWindow();
// One input event of the game window for the toolkit.
void InGameWindowInput(const platform::input::InputEvent& ev);
// The toolkit's part of a frame, before it is shown.
void FlushInGameWindow();
// Whether the toolkit has work due at its next flush (a time-out, an update pass, a
// layout), so that a frame at rest is drawn all the same.
bool InGameWindowDue();
// Milliseconds until the toolkit has work due (0: now), `none` when nothing is set to
// come due by itself: how long a frame at rest may wait for other news.
DWORD InGameWindowMsUntilDue(DWORD none);
// The game's own state moved on (a game pass, a server call, a window message): the
// windows' update handlers look at it again at the next flush.
void RefreshInGameWindow();
