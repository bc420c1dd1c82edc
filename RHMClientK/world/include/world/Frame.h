// The two-layer frame: static scenery and the terrain are drawn into the background
// buffer only after an invalidation; every frame copies the background into the
// primary buffer and draws the moving things, the dialogs and the status line on top.
#pragma once

#include "platform/Types.h"

// 1 while the background must be redrawn before the next frame.
extern BYTE backgroundInvalid;
// Terrain blocks and cells are tested against the view (0 draws every one).
extern BYTE terrainCulling;
extern LONG frameCount;
extern LONG lastInvalidationFrame;
// Pass the finished background through the renderer's soft-focus filter.
extern BYTE softFocusBackground;
// Skip the status line, the moving objects and the dialogs (nothing sets it).
extern BYTE overlayOff;

// Marks the background for a redraw before the next frame.
void InvalidateBackground();
// The camera published its view: the background is redrawn before the next frame
// only when the view differs from the one it was last drawn with.
void InvalidateBackgroundView();
// The frame callback: redraws the background when it was invalidated, or when the
// camera published a view other than the one it was drawn with (an invalidation
// raised while drawing is dropped), copies it into the primary buffer and draws the
// status line, the moving objects and the dialogs on top. A world at rest keeps the
// frame the primary buffer holds without drawing or hashing it again until a change is
// marked (MarkFrameChanged), the view or the background changes, or the dialogs have
// work due. Returns the new frameCount.
LONG PresentFrame();
// Where no world is drawn: fog off, the primary buffer, the dialogs.
void PresentFrameNoBackground();
// Moves on with every frame whose picture was drawn anew; stays while the frames shown
// are the one kept. What is read off the picture (where a thing shows on the screen)
// need not be worked out again while it stays.
LONG FramesDrawn();
// Draws the terrain and the static objects into the background buffer.
void RedrawBackground();
