// A window whose target paints it (the program's preview views).
#pragma once

#include "tarvofox/FXWindow.h"

class FXCanvas : public FXWindow {
    TFX_DECLARE(FXCanvas)
public:
    FXCanvas(FXComposite* p, FXObject* tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
             FXint w = 0, FXint h = 0);
    bool canFocus() const override { return true; }
    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXCanvas() = default;
};
