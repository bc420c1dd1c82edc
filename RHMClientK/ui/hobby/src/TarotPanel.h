// What the tarot deck and receive boxes share: the frame below the title with the
// skin's edges, the card name and reading text in the reading colours, and the
// blue panel painted behind them. The two boxes place the reading at different
// heights; everything else about it is the same.
#pragma once

#include "tarvofox/FXDC.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXSkinDialog.h"
#include "tarvofox/FXText.h"

namespace tarot {

// The background of the card name and the reading text, and their ink.
inline constexpr FXColor kPanel = 0xffcdecf6, kInk = 0xff15344c;

// The frame below the box's title, with the skin's left, right and bottom edges.
FXVerticalFrame* BoxFrame(FXSkinDialog& box, FXint width, FXint height, FXint titleHeight);

// The card name at `nameTop` inside the frame; the reading text runs from under it
// to the bottom the two boxes share.
FXLabel* CardNameLabel(FXComposite* frame, FXint nameTop);
FXText* ReadingView(FXComposite* frame, FXObject* target, FXSelector id, FXint nameTop);

// The blue panel behind the card and the reading.
void PaintPanel(FXDCWindow& dc);
// The rule under the title, from the left edge to `ruleRight`, and the sunken
// frames around the card name at `nameTop` (frame coordinates, as given above) and
// the reading text.
void PaintReadingFrames(FXDCWindow& dc, FXint ruleRight, FXint nameTop);

} // namespace tarot
