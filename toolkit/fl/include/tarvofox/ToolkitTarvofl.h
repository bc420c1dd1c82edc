// The drawing bridge filled from the software renderer, and the toolkit's fonts
// measured by the renderer's font service, so what is measured is what is drawn.
#pragma once

#include "tarvofox/FXFont.h"
#include "tarvofox/ToolkitBridge.h"

// The renderer's 2D functions in the bridge's form.
ToolkitRenderer2D ToolkitRendererFromTarvofl();
// The font service adapter (one for the process).
FXFontService* ToolkitTarvoflFontService();
// Fills the table from the renderer, installs it and the font service. (The interface
// sounds are a seam of their own: SetToolkitUiSound.)
void UseTarvoflForToolkit();
