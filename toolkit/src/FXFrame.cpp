/*
 * Lays out child windows and draws the borders round them: plain frames, a packer, rows and
 * columns, a grid, a switcher showing one child at a time, and a separator. Default sizes are
 * worked out from the children, and layout() then gives each child its place; the two must count
 * padding, border and spacing alike, or a container at its default size would not fit its
 * contents. Each layout ends by clearing FLAG_DIRTY, and a change of style or of the current child
 * calls recalc(). Rows and columns share one routine with the axis as a parameter.
 */
#include "tarvofox/FXFrame.h"

#include <algorithm>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXLayout.h"

#include "LayoutAxis.h"

using namespace tfx_layout;

// FRAME_THICK counts only together with sunken or raised; alone it gives a width of 0, just as
// fxDrawFrame then draws nothing.
FXint fxFrameBorderWidth(FXuint options)
{
    if (options & (FRAME_SUNKEN | FRAME_RAISED)) return (options & FRAME_THICK) ? 2 : 1;
    return 0;
}

void fxDrawFrame(FXDCWindow& dc, FXuint options, FXint x, FXint y, FXint w, FXint h, FXColor hilite, FXColor shadow,
                 FXColor border, FXColor base)
{
    if (w <= 0 || h <= 0) return;
    const FXuint style = options & (FRAME_SUNKEN | FRAME_RAISED | FRAME_THICK);
    const bool sunken = (style & FRAME_SUNKEN) != 0, raised = (style & FRAME_RAISED) != 0;
    if (!sunken && !raised) return;
    if (sunken && raised) { // a line in the border colour
        dc.setForeground(border);
        dc.drawRectangle(x, y, w, h);
        return;
    }
    // A raised frame is light at the top and left and dark at the bottom and right; a sunken one
    // swaps the two. The second pair of lines is drawn later, so its colour wins in the corners
    // where both meet.
    const FXColor tl = raised ? hilite : shadow;
    const FXColor br = raised ? shadow : hilite;
    dc.setForeground(tl);
    dc.drawLine(x, y, x + w - 1, y);
    dc.drawLine(x, y, x, y + h - 1);
    dc.setForeground(br);
    dc.drawLine(x, y + h - 1, x + w - 1, y + h - 1);
    dc.drawLine(x + w - 1, y, x + w - 1, y + h - 1);
    // A second ring, one pixel further in: for a width of 10 the outer uprights stand at x and x +
    // 9, the inner ones at x + 1 and x + 8. This matches the 2 pixels fxFrameBorderWidth reports.
    if (style & FRAME_THICK) {
        dc.setForeground(raised ? base : border);
        dc.drawLine(x + 1, y + 1, x + w - 2, y + 1);
        dc.drawLine(x + 1, y + 1, x + 1, y + h - 2);
        dc.setForeground(raised ? border : base);
        dc.drawLine(x + 1, y + h - 2, x + w - 2, y + h - 2);
        dc.drawLine(x + w - 2, y + 1, x + w - 2, y + h - 2);
    }
}

static const FXMapEntry FXFrameMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXFrame::onPaint),
};
TFX_IMPLEMENT(FXFrame, FXWindow, FXFrameMap, TFX_COUNT(FXFrameMap))

FXFrame::FXFrame(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt,
                 FXint pb)
    : FXWindow(p, opts, x, y, w, h), m_padLeft(pl), m_padRight(pr), m_padTop(pt), m_padBottom(pb)
{
    // The colours are copied once, so a later change in the app does not reach this frame. Without
    // an app they are 0.
    m_baseColor = m_app ? m_app->getBaseColor() : 0;
    m_hiliteColor = m_app ? m_app->getHiliteColor() : 0;
    m_shadowColor = m_app ? m_app->getShadowColor() : 0;
    m_borderColor = m_app ? m_app->getBorderColor() : 0;
    m_border = fxFrameBorderWidth(opts);
}

void FXFrame::setFrameStyle(FXuint style)
{
    // Only the three frame bits are exchanged; the layout hints and other options in the same word
    // stay. m_border is derived from these bits and has to be renewed with them.
    m_options = (m_options & ~(FRAME_SUNKEN | FRAME_RAISED | FRAME_THICK)) |
                (style & (FRAME_SUNKEN | FRAME_RAISED | FRAME_THICK));
    m_border = fxFrameBorderWidth(m_options);
    recalc();
}

// A plain frame has no contents to measure: padding 3 and 3 with a border of 2 gives 10. The
// border counts twice, once for each side.
FXint FXFrame::getDefaultWidth() { return m_padLeft + m_padRight + 2 * m_border; }
FXint FXFrame::getDefaultHeight() { return m_padTop + m_padBottom + 2 * m_border; }

void FXFrame::drawFrame(FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h)
{
    fxDrawFrame(dc, m_options, x, y, w, h, m_hiliteColor, m_shadowColor, m_borderColor, m_baseColor);
}

long FXFrame::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    fillBackground(dc);
    drawFrame(dc, 0, 0, m_width, m_height);
    return 1;
}

// Packer.

static const FXMapEntry FXPackerMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXPacker::onPaint),
};
TFX_IMPLEMENT(FXPacker, FXComposite, FXPackerMap, TFX_COUNT(FXPackerMap))

FXPacker::FXPacker(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt,
                   FXint pb, FXint hs, FXint vs)
    : FXComposite(p, opts, x, y, w, h), m_padLeft(pl), m_padRight(pr), m_padTop(pt), m_padBottom(pb), m_hSpacing(hs),
      m_vSpacing(vs)
{
    m_hiliteColor = m_app ? m_app->getHiliteColor() : 0;
    m_shadowColor = m_app ? m_app->getShadowColor() : 0;
    m_borderColor = m_app ? m_app->getBorderColor() : 0;
}

void FXPacker::setFrameStyle(FXuint style)
{
    m_options = (m_options & ~(FRAME_SUNKEN | FRAME_RAISED | FRAME_THICK)) |
                (style & (FRAME_SUNKEN | FRAME_RAISED | FRAME_THICK));
    recalc();
}

void FXPacker::layout()
{
    const FXint b = getBorderWidth();
    // The border is added to every padding, so that children do not cover the frame drawn by
    // onPaint.
    fxPackChildren(this, b + m_padLeft, b + m_padRight, b + m_padTop, b + m_padBottom, m_hSpacing, m_vSpacing);
    m_flags &= ~FLAG_DIRTY;
}

FXint FXPacker::getDefaultWidth()
{
    return fxPackDefaultWidth(this, 2 * getBorderWidth() + m_padLeft + m_padRight, m_hSpacing, m_vSpacing);
}

FXint FXPacker::getDefaultHeight()
{
    return fxPackDefaultHeight(this, 2 * getBorderWidth() + m_padTop + m_padBottom, m_hSpacing, m_vSpacing);
}

long FXPacker::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    fillBackground(dc);
    // A packer passes its background where FXFrame passes its base colour, so the inner light
    // lines of a thick frame blend into the fill.
    fxDrawFrame(dc, m_options, 0, 0, m_width, m_height, m_hiliteColor, m_shadowColor, m_borderColor, m_backColor);
    return 1;
}

// Horizontal and vertical frames: one row or one column; FILL children share what is
// left over.

void FXPacker::layoutLine(int axis)
{
    // m is the axis along the line and k the one across it; the arrays are indexed by axis, so one
    // body serves rows and columns.
    const int m = axis, k = 1 - axis;
    const FXint b = getBorderWidth();
    const FXint start[2] = {b + m_padLeft, b + m_padTop};
    const FXint avail[2] = {m_width - start[kX] - b - m_padRight, m_height - start[kY] - b - m_padBottom};
    const FXint spacing = m == kX ? m_hSpacing : m_vSpacing;
    FXint fixed = 0, fills = 0, n = 0;
    // First pass: adds up what the line needs. Hidden children, and those fixed along the axis,
    // take no room and no spacing.
    for (FXWindow* c = m_first; c; c = c->getNext()) {
        if (!c->shown() || Fixed(m, c->getLayoutHints())) continue;
        ++n;
        if (Fills(m, c->getLayoutHints())) ++fills;
        else fixed += Size(m, c);
    }
    // What is left for the filling children. With 200 available, one child of 50, two that fill
    // and a spacing of 5, it is 200 - 50 - 10 = 140, or 70 each. When the others need more than
    // there is, it is 0: filling children shrink to nothing and the rest run past the edge.
    const FXint spare = std::max(0, avail[m] - fixed - std::max(0, n - 1) * spacing);
    FXint at = start[m], fillIndex = 0;
    for (FXWindow* c = m_first; c; c = c->getNext()) {
        if (!c->shown()) continue;
        const FXuint hints = c->getLayoutHints();
        FXint size[2] = {Size(kX, c), Size(kY, c)};
        // Across the line there is nothing to share, so each filling child gets the full room,
        // held at 0 when padding and border exceed the window.
        if (Fills(k, hints)) size[k] = std::max(0, avail[k]);
        FXint pos[2] = {0, 0};
        pos[k] = Align(k, c, hints, start[k], avail[k], size[k]);
        // A fixed child goes to its own place along the line and does not move `at`, so its
        // neighbours close up as if it were not there.
        if (Fixed(m, hints)) {
            pos[m] = Place(m, c);
            c->position(pos[kX], pos[kY], size[kX], size[kY]);
            continue;
        }
        if (Fills(m, hints)) {
            // The first children take the pixels left by the division, so the shares add up
            // exactly: 11 among 3 gives 4, 4 and 3. fills cannot be 0 here, since the first pass
            // counted this very child by the same tests.
            size[m] = spare / fills + (fillIndex < spare % fills ? 1 : 0);
            ++fillIndex;
        }
        pos[m] = at;
        c->position(pos[kX], pos[kY], size[kX], size[kY]);
        at += size[m] + spacing;
    }
    m_flags &= ~FLAG_DIRTY;
}

// Follows the first pass of layoutLine, with the same children left out and one gap fewer than
// children. Sizes of 20, 30 and 40 with a spacing of 5 and padding of 4 in all give 90 + 10 + 4 =
// 104. Filling children count with their own size here.
FXint FXPacker::lineLength(int axis)
{
    FXint total = 0, n = 0;
    for (FXWindow* c = m_first; c; c = c->getNext()) {
        if (!c->shown() || Fixed(axis, c->getLayoutHints())) continue;
        total += Size(axis, c);
        ++n;
    }
    const FXint spacing = axis == kX ? m_hSpacing : m_vSpacing;
    return total + std::max(0, n - 1) * spacing + padding(axis);
}

FXint FXPacker::lineThickness(int axis)
{
    FXint most = 0;
    // Unlike lineLength, this also counts children fixed along the line, though by size only and
    // not by where they stand.
    for (FXWindow* c = m_first; c; c = c->getNext())
        if (c->shown()) most = std::max(most, Size(axis, c));
    return most + padding(axis);
}

FXint FXPacker::padding(int axis) const
{
    // Both sides together, hence the doubled border.
    return (axis == kX ? m_padLeft + m_padRight : m_padTop + m_padBottom) + 2 * getBorderWidth();
}

TFX_IMPLEMENT(FXHorizontalFrame, FXPacker, nullptr, 0)

FXHorizontalFrame::FXHorizontalFrame(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl,
                                     FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXPacker(p, opts, x, y, w, h, pl, pr, pt, pb, hs, vs)
{
}

void FXHorizontalFrame::layout() { layoutLine(kX); }
FXint FXHorizontalFrame::getDefaultWidth() { return lineLength(kX); }
FXint FXHorizontalFrame::getDefaultHeight() { return lineThickness(kY); }

TFX_IMPLEMENT(FXVerticalFrame, FXPacker, nullptr, 0)

FXVerticalFrame::FXVerticalFrame(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr,
                                 FXint pt, FXint pb, FXint hs, FXint vs)
    : FXPacker(p, opts, x, y, w, h, pl, pr, pt, pb, hs, vs)
{
}

void FXVerticalFrame::layout() { layoutLine(kY); }
FXint FXVerticalFrame::getDefaultWidth() { return lineThickness(kX); }
FXint FXVerticalFrame::getDefaultHeight() { return lineLength(kY); }

// Matrix: children fill the cells row by row (a fixed number of columns) or column
// by column (a fixed number of rows); each column is as wide as its widest child.

TFX_IMPLEMENT(FXMatrix, FXPacker, nullptr, 0)

FXMatrix::FXMatrix(FXComposite* p, FXint n, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr,
                   FXint pt, FXint pb, FXint hs, FXint vs)
    : FXPacker(p, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), m_num(n > 0 ? n : 1)
{
}

namespace {

// Where each of a row of cells starts, one after another with the spacing between them.
std::vector<FXint> CellStarts(const std::vector<FXint>& sizes, FXint start, FXint spacing)
{
    std::vector<FXint> starts(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        starts[i] = start;
        start += sizes[i] + spacing;
    }
    return starts;
}

// The length of a row of cells with the spacing between them.
FXint CellsLength(const std::vector<FXint>& sizes, FXint spacing)
{
    FXint total = 0;
    for (FXint v : sizes) total += v;
    // The max keeps an empty grid from coming out shorter than nothing. Cells of 10, 20 and 30
    // with a spacing of 4 give 60 + 8 = 68.
    return total + std::max<FXint>(0, static_cast<FXint>(sizes.size()) - 1) * spacing;
}

} // namespace

// With MATRIX_BY_COLUMNS m_num is the number of columns, otherwise the number of rows. For m_num
// 3, child 5 is in row 1, column 2 in the first case and in row 2, column 1 in the second. The
// divisions rely on the constructor having raised m_num to at least 1.
void FXMatrix::cellOf(FXint index, FXint& row, FXint& col) const
{
    if (m_options & MATRIX_BY_COLUMNS) {
        row = index / m_num;
        col = index % m_num;
    } else {
        col = index / m_num;
        row = index % m_num;
    }
}

// Seven children with m_num 3 by columns make 3 columns and, rounded up, (7 + 2) / 3 = 3 rows.
// Fewer children than m_num make only as many columns as there are children. getNumRows is the
// mirror image.
FXint FXMatrix::getNumColumns() const
{
    FXint n = numChildren();
    if (m_options & MATRIX_BY_COLUMNS) return std::min(n, m_num);
    return (n + m_num - 1) / m_num;
}

FXint FXMatrix::getNumRows() const
{
    FXint n = numChildren();
    if (m_options & MATRIX_BY_COLUMNS) return (n + m_num - 1) / m_num;
    return std::min(n, m_num);
}

// Finds the widest child of each column and the tallest of each row. cellOf must stay within the
// two counts that size the vectors, as the indexing is unchecked.
void FXMatrix::measure(std::vector<FXint>& colW, std::vector<FXint>& rowH)
{
    colW.assign(static_cast<std::size_t>(std::max(0, getNumColumns())), 0);
    rowH.assign(static_cast<std::size_t>(std::max(0, getNumRows())), 0);
    FXint i = 0;
    for (FXWindow* c = m_first; c; c = c->getNext(), ++i) {
        // A hidden child adds no size but keeps its cell, because the index still moves on; the
        // children after it do not shift. layout() counts the same way, and the two must agree.
        if (!c->shown()) continue;
        FXint r = 0, k = 0;
        cellOf(i, r, k);
        auto& cw = colW[static_cast<std::size_t>(k)];
        auto& rh = rowH[static_cast<std::size_t>(r)];
        cw = std::max(cw, Size(kX, c));
        rh = std::max(rh, Size(kY, c));
    }
}

// Cells have their measured sizes, and the matrix's own width and height play no part: any room
// beyond the cells stays empty at the right and bottom.
void FXMatrix::layout()
{
    std::vector<FXint> colW, rowH;
    measure(colW, rowH);
    const FXint b = getBorderWidth();
    const std::vector<FXint> colX = CellStarts(colW, b + m_padLeft, m_hSpacing);
    const std::vector<FXint> rowY = CellStarts(rowH, b + m_padTop, m_vSpacing);
    FXint i = 0;
    for (FXWindow* c = m_first; c; c = c->getNext(), ++i) {
        if (!c->shown()) continue;
        FXint r = 0, k = 0;
        cellOf(i, r, k);
        const FXuint hints = c->getLayoutHints();
        const auto ks = static_cast<std::size_t>(k), rs = static_cast<std::size_t>(r);
        // A filling child stretches to its cell only, that is to the widest child of its column or
        // the tallest of its row.
        const FXint w = Fills(kX, hints) ? colW[ks] : Size(kX, c);
        const FXint h = Fills(kY, hints) ? rowH[rs] : Size(kY, c);
        FXint cx = colX[ks], cy = rowY[rs];
        // Centring wins when both hints are set. In a column 50 wide, a child of 20 is moved by 15
        // when centred and by 30 when set to the right.
        if (hints & LAYOUT_CENTER_X) cx += (colW[ks] - w) / 2;
        else if (hints & LAYOUT_RIGHT) cx += colW[ks] - w;
        if (hints & LAYOUT_CENTER_Y) cy += (rowH[rs] - h) / 2;
        else if (hints & LAYOUT_BOTTOM) cy += rowH[rs] - h;
        c->position(cx, cy, w, h);
    }
    m_flags &= ~FLAG_DIRTY;
}

FXint FXMatrix::getDefaultWidth()
{
    std::vector<FXint> colW, rowH;
    measure(colW, rowH);
    return CellsLength(colW, m_hSpacing) + padding(kX);
}

FXint FXMatrix::getDefaultHeight()
{
    std::vector<FXint> colW, rowH;
    measure(colW, rowH);
    return CellsLength(rowH, m_vSpacing) + padding(kY);
}

// Switcher.

static const FXMapEntry FXSwitcherMap[] = {
    TFX_MAPFUNCS(SEL_COMMAND, FXSwitcher::ID_SETCURRENT_0, FXSwitcher::ID_SETCURRENT_LAST, FXSwitcher::onCmdSetCurrent),
};
TFX_IMPLEMENT(FXSwitcher, FXPacker, FXSwitcherMap, TFX_COUNT(FXSwitcherMap))

FXSwitcher::FXSwitcher(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXPacker(p, opts, x, y, w, h, 0, 0, 0, 0, 0, 0)
{
}

// Every child gets the whole area, the hidden ones too, and only the one at m_current is shown.
// Showing and hiding happen here, so a new choice takes effect with the next layout and not inside
// setCurrent.
void FXSwitcher::layout()
{
    FXint i = 0;
    for (FXWindow* c = m_first; c; c = c->getNext(), ++i) {
        c->position(0, 0, m_width, m_height);
        if (i == m_current) c->show();
        else c->hide();
    }
    m_flags &= ~FLAG_DIRTY;
}

void FXSwitcher::setCurrent(FXint index)
{
    // An index outside the children is ignored and the current child stays. onCmdSetCurrent relies
    // on this and passes its number on untested.
    if (index < 0 || index >= numChildren()) return;
    m_current = index;
    recalc();
}

long FXSwitcher::onCmdSetCurrent(FXObject*, FXSelector sel, void*)
{
    // The choice is carried in the message id: ID_SETCURRENT_0 + 2 picks child 2.
    setCurrent(static_cast<FXint>(FXSELID(sel)) - ID_SETCURRENT_0);
    return 1;
}

// Separator.

static const FXMapEntry FXSeparatorMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXSeparator::onPaint),
};
TFX_IMPLEMENT(FXSeparator, FXFrame, FXSeparatorMap, TFX_COUNT(FXSeparatorMap))

FXSeparator::FXSeparator(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXFrame(p, opts, x, y, w, h, 0, 0, 0, 0)
{
}

long FXSeparator::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    // The longer side gives the direction; a square counts as horizontal.
    const bool horizontal = m_width >= m_height;
    // The single line is tested first, so SEPARATOR_RIDGE has no effect next to SEPARATOR_LINE.
    if (m_options & SEPARATOR_LINE) {
        dc.setForeground(m_borderColor);
        if (horizontal) dc.drawLine(0, m_height / 2, m_width - 1, m_height / 2);
        else dc.drawLine(m_width / 2, 0, m_width / 2, m_height - 1);
        return 1;
    }
    const bool ridge = (m_options & SEPARATOR_RIDGE) != 0;
    // Two lines side by side give the relief: light before dark for a ridge, dark before light
    // otherwise. With a height of 10 they lie at y 4 and y 5.
    dc.setForeground(ridge ? m_hiliteColor : m_shadowColor);
    if (horizontal) dc.drawLine(0, m_height / 2 - 1, m_width - 1, m_height / 2 - 1);
    else dc.drawLine(m_width / 2 - 1, 0, m_width / 2 - 1, m_height - 1);
    dc.setForeground(ridge ? m_shadowColor : m_hiliteColor);
    if (horizontal) dc.drawLine(0, m_height / 2, m_width - 1, m_height / 2);
    else dc.drawLine(m_width / 2, 0, m_width / 2, m_height - 1);
    return 1;
}
