// Placement of children inside a composite by their layout hints.
#pragma once

#include "tarvofox/fxdefs.h"

class FXComposite;

// Packs the shown children of c inside its padding: fixed-position children keep
// their place; the others are stacked from the side their hints name.
void fxPackChildren(FXComposite* c, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs);
FXint fxPackDefaultWidth(FXComposite* c, FXint padH, FXint hs, FXint vs);
FXint fxPackDefaultHeight(FXComposite* c, FXint padV, FXint hs, FXint vs);
