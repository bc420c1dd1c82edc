// Whether anything the game window's frame shows may have changed since the last frame.
// A world at rest is not drawn again: its frame is kept until something marks a change
// here (the game's ticks, the window's messages, the server's calls, the bridge
// commands) or the frame itself sees one (the camera's view, the background, what the
// dialogs have due). Marking too often costs a frame pass; missing a mark would leave a
// change unseen, so whatever may change the picture marks.
#pragma once

// Something the frame shows may have changed: the next frame runs its drawing pass.
void MarkFrameChanged();
// Whether a change was marked since the last call; clears the mark. The first call of
// a run answers true.
bool TakeFrameChanged();
