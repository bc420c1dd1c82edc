// The two-layer frame: static scenery and the terrain are drawn into the background
// buffer only after an invalidation; every frame copies the background into the
// primary buffer and draws the moving things, the dialogs and the status line on top.
#pragma once

#include "platform/Types.h"

// 1 while the background must be redrawn before the next frame.
extern BYTE backgroundInvalid;
void InvalidateBackground();
