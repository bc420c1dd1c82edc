/*
 * Paints two kinds of fixed-place decoration straight from their fields: edge strips shaded with
 * one table colour per line, and a row of narrow cells filled up to a value. Each class routes
 * SEL_PAINT through its message map to an onPaint that draws through a window context living only
 * for that call. A strip's kind and colours are given at construction, while a cell row changes
 * through setValue, which asks for the repaint that shows the new value.
 */
#include "tarvofox/FXWoodLike.h"

#include "tarvofox/FXDC.h"

static const FXMapEntry FXWoodLikeMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXWoodLike::onPaint),
};
TFX_IMPLEMENT(FXWoodLike, FXPacker, FXWoodLikeMap, TFX_COUNT(FXWoodLikeMap))

FXWoodLike::FXWoodLike(FXComposite* p, FXint x, FXint y, FXint w, FXint h, std::span<const FXColor> colours,
                       FXuchar kind)
    : FXPacker(p, LAYOUT_EXPLICIT, x, y, w, h, 0, 0, 0, 0, 0, 0), m_kind(kind),
      m_colours(colours.begin(), colours.end())
{
}

FXColor FXWoodLike::lineColour(FXint i) const
{
    // Lines beyond the table keep its last colour instead of reading past it.
    const size_t at = static_cast<size_t>(i);
    return at < m_colours.size() ? m_colours[at] : m_colours.back();
}

long FXWoodLike::onPaint(FXObject*, FXSelector, void*)
{
    if (m_colours.empty()) return 1;
    FXDCWindow dc(this);
    const FXint w = m_width, h = m_height;
    switch (m_kind) {
    case LEFT_EDGE:
        for (FXint i = 0; i < w; ++i) {
            dc.setForeground(lineColour(i));
            dc.drawLine(i, 0, i, h - 1);
        }
        break;
    case RIGHT_EDGE:
        // The mirror image: the outermost line is the rightmost one.
        for (FXint i = 0; i < w; ++i) {
            // With w = 4, column 0 takes line colour 3 and column 3 takes line colour 0.
            dc.setForeground(lineColour(w - 1 - i));
            dc.drawLine(i, 0, i, h - 1);
        }
        break;
    case BOTTOM_EDGE:
        // Nested bevels: each line is a pair of columns and the row joining them.
        for (FXint i = 0; i < h; ++i) {
            dc.setForeground(lineColour(i));
            dc.drawLine(i, 0, i, h - i - 1);
            dc.drawLine(w - i - 1, 0, w - i - 1, h - i - 1);
            dc.drawLine(i + 1, h - i - 1, w - i - 2, h - i - 1);
        }
        break;
    default: break;
    }
    return 1;
}

static const FXMapEntry FXParameterFrameMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXParameterFrame::onPaint),
};
TFX_IMPLEMENT(FXParameterFrame, FXPacker, FXParameterFrameMap, TFX_COUNT(FXParameterFrameMap))

FXParameterFrame::FXParameterFrame(FXComposite* p, FXint x, FXint y, FXint h, FXColor outline, FXColor filled,
                                   FXColor empty, FXint cells)
    : FXPacker(p, LAYOUT_EXPLICIT, x, y, kWidth, h, 0, 0, 0, 0, 0, 0), m_filled(filled), m_empty(empty),
      m_outline(outline), m_cells(cells)
{
}

void FXParameterFrame::setValue(FXint value)
{
    // An unchanged value costs no repaint.
    if (value == m_value) return;
    m_value = value;
    update();
}

long FXParameterFrame::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    const FXint h = m_height;
    for (FXint j = 0; j < m_cells; ++j) {
        const FXint x0 = kCellPitch * j;
        dc.setForeground(m_outline);
        dc.drawLine(x0, 0, x0, h - 1);
        dc.drawLine(x0 + 1, 0, x0 + 2, 0);
        // Cells below the value are filled: with 5 cells and a value of 2, cells 0 and 1. A value
        // of 0 or less fills none, and one above m_cells fills them all.
        dc.setForeground(j < m_value ? m_filled : m_empty);
        // Starts one pixel in and one down, so the outline's left column and top row stay visible.
        dc.fillRectangle(x0 + 1, 1, 2, h - 1);
    }
    return 1;
}
