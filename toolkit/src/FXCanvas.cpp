/*
 * A window that draws nothing itself: its paint message is passed on through notify, with the data
 * unchanged, under the target given at construction.
 */
#include "tarvofox/FXCanvas.h"

static const FXMapEntry FXCanvasMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXCanvas::onPaint),
};
TFX_IMPLEMENT(FXCanvas, FXWindow, FXCanvasMap, TFX_COUNT(FXCanvasMap))

FXCanvas::FXCanvas(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXWindow(p, opts, x, y, w, h)
{
    m_target = tgt;
    m_message = sel;
}

long FXCanvas::onPaint(FXObject*, FXSelector, void* ptr) { return notify(SEL_PAINT, ptr); }
