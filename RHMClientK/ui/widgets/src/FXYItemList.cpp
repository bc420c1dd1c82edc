// The item list: geometry (grid, flow lines, detail rows), painting with the empty
// slot boxes, the hit test, and the pointer with the program's drag and drop.
#include "widgets/FXYItemList.h"

#include <algorithm>
#include <functional>

#include "objects/BaseObject.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "widgets/ItemListHooks.h"
#include "widgets/UDNDManager.h"

namespace {
// Keeping the hook inside a function builds it on the first call, so code that runs during static
// initialisation can already set it. Both functions below reach the one copy through the returned
// reference.
std::function<void()>& TradeDescriptionHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

// Passing an empty function removes the hook, after which ClearTradeDescription does nothing.
void SetTradeDescriptionClearHook(std::function<void()> hook) { TradeDescriptionHook() = std::move(hook); }

void ClearTradeDescription()
{
    // Calling an empty std::function throws, so the hook is tested before it is called.
    if (TradeDescriptionHook()) TradeDescriptionHook()();
}

static const FXMapEntry FXYItemListMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXYItemList::onPaint),
    TFX_MAPFUNC(SEL_MOTION, 0, FXYItemList::onMotion),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXYItemList::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXYItemList::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_RIGHTBUTTONRELEASE, 0, FXYItemList::onRightBtnRelease),
    TFX_MAPFUNC(SEL_QUERY_TIP, 0, FXYItemList::onQueryTip),
    // The toolkit's own drag and drop never acts on the list.
    TFX_MAPFUNC(SEL_BEGINDRAG, 0, FXYItemList::onAnswerOne),
    TFX_MAPFUNC(SEL_ENDDRAG, 0, FXYItemList::onAnswerOne),
    TFX_MAPFUNC(SEL_DRAGGED, 0, FXYItemList::onAnswerOne),
    TFX_MAPFUNC(SEL_DND_ENTER, 0, FXYItemList::onAnswerOne),
    TFX_MAPFUNC(SEL_DND_LEAVE, 0, FXYItemList::onAnswerOne),
    TFX_MAPFUNC(SEL_DND_MOTION, 0, FXYItemList::onAnswerOne),
    TFX_MAPFUNC(SEL_DND_DROP, 0, FXYItemList::onAnswerZero),
    TFX_MAPFUNC(SEL_DND_REQUEST, 0, FXYItemList::onAnswerZero),
};
TFX_IMPLEMENT(FXYItemList, FXIconList, FXYItemListMap, TFX_COUNT(FXYItemListMap))

FXYItemList::FXYItemList(FXComposite* parent, FXObject* target, FXSelector sel, FXuint options, FXint x, FXint y,
                         FXint w, FXint h, FXint emptySlotsPerRow, FXint emptySlotRows, FXint emptySlotHeight,
                         FXint emptySlotWidth)
    : FXIconList(parent, target, sel, options, x, y, w, h), m_slotsPerRow(std::max(0, emptySlotsPerRow)),
      m_slotRows(std::max(0, emptySlotRows)), m_slotHeight(emptySlotHeight), m_slotWidth(emptySlotWidth)
{
    // The list owns its holder and deletes it in the destructor. The holder points back through
    // its list member, and that pointer lets its row operations reach this list.
    m_holder = new CYItemInterfaceBaseObject(parent ? parent->getClassName() : "");
    m_holder->list = this;
    // With no application object the colours keep the values they had before this block.
    if (m_app) {
        m_fillColour = m_emptySlotColour = m_app->getBaseColor();
        m_bottomRightColour = m_app->getShadowColor();
        m_topLeftColour = m_app->getHiliteColor();
    }
    // A negative drag type means no place kind: BeginDrag refuses such a window and UpdateTarget
    // climbs past it to a parent. The holder's SetDragKind gives the list its real kind later.
    SetDragType(-1);
}

FXYItemList::~FXYItemList()
{
    // The manager keeps plain pointers to the source and target windows, so it has to hear of the
    // list's end while the list still exists.
    DndManager().Forget(this);
    // The items belong to whoever made them: the holder lets them go before it goes.
    for (FXint i = 0; i < getNumItems(); ++i) {
        CYItemObject* item = FXYItem::ItemOf(getItem(i));
        // Only items still parented to this holder are unlinked, so one that has since moved to
        // another holder keeps its links there. The comma makes both actions depend on the test.
        if (item && item->parent == m_holder) m_holder->UnlinkDescendant(item), item->parent = nullptr;
    }
    // The chain head is cleared before the delete, so the holder goes with no child attached.
    m_holder->firstChild = nullptr;
    delete m_holder;
}

FXuint FXYItemList::getListStyle() const { return m_options & YLIST_STYLE_MASK; }

// Bits outside YLIST_STYLE_MASK are ignored in the argument and kept in the options. When the
// style really changes, sizes are measured before the layout is marked stale, because cell width
// and grid both depend on the style bits.
void FXYItemList::setListStyle(FXuint style)
{
    const FXuint old = m_options;
    m_options = (m_options & ~YLIST_STYLE_MASK) | (style & YLIST_STYLE_MASK);
    if (old != m_options) {
        recalcItemSizes();
        recalc();
    }
}

// The four colours are only stored here and are read at the next paint. paintDetailFrame uses them
// when band, bottomRight and topLeft are all non-zero, so a zero in one of those three turns the
// whole set off.
void FXYItemList::setSelectedRowColors(FXColor band, FXColor fill, FXColor bottomRight, FXColor topLeft)
{
    m_selBand = band;
    m_selFill = fill;
    m_selBottomRight = bottomRight;
    m_selTopLeft = topLeft;
}

// In flow mode rows are packed side by side by their own widths instead of sitting in equal cells.
// The mode needs icon mode and both option bits, and m_lineStarts is filled in this mode alone.
bool FXYItemList::flowMode() const
{
    return iconMode() && (m_options & YLIST_COLUMNS) && (m_options & YLIST_FLOW_ROWS);
}

// Takes off the scroll bar only while it is shown, then 4 pixels more: a width of 200 with a bar
// of 15 gives 181.
FXint FXYItemList::detailWidth() const
{
    const FXint bar = m_vbar && m_vbar->shown() ? m_vbar->getWidth() : 0;
    return m_width - bar - 4;
}

void FXYItemList::recalcItemSizes()
{
    // Both sizes start at 1, so an empty list still leaves non-zero divisors for the grid
    // arithmetic.
    m_itemWidth = 1;
    m_itemHeight = 1;
    for (const FXIconItem* it : m_items) {
        m_itemWidth = std::max(m_itemWidth, it->getWidth(this));
        m_itemHeight = std::max(m_itemHeight, it->getHeight(this));
    }
    // The cell is derived from the widest item before the detail mode below replaces m_itemWidth
    // with the header's width.
    m_cellWidth = (m_options & YLIST_TEXT_BELOW) ? m_itemWidth + 13 : m_itemWidth + m_extraWidth;
    // A negative m_extraWidth could bring the cell to zero or less, and computeGrid divides by it.
    if (m_cellWidth < 1) m_cellWidth = 1;
    if (!iconMode()) m_itemWidth = std::max(1, m_header->getDefaultWidth());
    // Stays false while both sizes are at their starting value of 1. paintEmptySlots then ignores
    // the grid and draws its boxes from the top.
    m_measured = m_itemWidth > 1 || m_itemHeight > 1;
    computeGrid(m_width, m_height);
}

// Sets m_nrows, m_ncols and, in flow mode, m_lineStarts for a given client size. It relies on
// m_cellWidth and m_itemHeight, so recalcItemSizes has to have run since the items last changed.
void FXYItemList::computeGrid(FXint w, FXint h)
{
    const FXint n = getNumItems();
    const FXint barW = m_vbar ? m_vbar->getDefaultWidth() : 0;
    const FXint barH = m_hbar ? m_hbar->getDefaultHeight() : 0;
    // Cleared for every mode, so line starts from an earlier flow layout cannot outlive a change
    // of style.
    m_lineStarts.clear();
    if (!iconMode()) {
        m_nrows = n;
        m_ncols = 1;
        return;
    }
    if (flowMode()) {
        m_ncols = std::max(1, w / m_cellWidth);
        // Room for the vertical bar is kept free from the start unless one of the two never-scroll
        // options is set. The limit is at least one cell, however narrow the list is.
        const FXint limit = (m_options & (HSCROLLER_NEVER | VSCROLLER_NEVER)) ? std::max(m_cellWidth, w)
                                                                              : std::max(m_cellWidth, w - barW);
        FXint used = 0;
        for (FXint i = 0; i < n; ++i) {
            const FXint rw = m_items[static_cast<std::size_t>(i)]->getWidth(this);
            // A new line starts when the next row would cross the limit. With a limit of 100 and
            // widths 40, 40 and 30, the third would reach 110, so m_lineStarts becomes 0, 2. The
            // empty test opens the first line even for a row wider than the limit.
            if (m_lineStarts.empty() || used + rw > limit) {
                m_lineStarts.push_back(i);
                used = 0;
            }
            used += rw;
        }
        m_nrows = static_cast<FXint>(m_lineStarts.size());
        return;
    }
    if (m_options & YLIST_COLUMNS) {
        m_ncols = std::max(1, w / m_cellWidth);
        // Division rounded up, so a partly filled last line counts as a line.
        m_nrows = (n + m_ncols - 1) / m_ncols;
        // If the lines are too tall, a vertical bar will take width and the columns are counted
        // again. Ten items in cells of 30 by 20 and a client of 100 by 60 give 3 columns and 4
        // lines, 80 high; with a bar of 15 that becomes 2 columns and 5 lines.
        if (m_nrows * m_itemHeight > h) {
            m_ncols = std::max(1, (w - barW) / m_cellWidth);
            m_nrows = (n + m_ncols - 1) / m_ncols;
        }
        return;
    }
    const bool below = (m_options & YLIST_TEXT_BELOW) != 0;
    // Without YLIST_COLUMNS items run down first, so the line count comes from the height and the
    // columns follow from it. Text below the icon forces a single line.
    m_nrows = below ? 1 : std::max(1, h / m_itemHeight);
    m_ncols = (n + m_nrows - 1) / m_nrows;
    // Columns wider than the client need a horizontal bar, which costs height. With 7 items 30
    // high in a height of 100 there are 3 lines; a bar of 15 leaves 85, so 2 lines and 4 columns.
    if (m_ncols * m_cellWidth > w) {
        m_nrows = below ? 1 : std::max(1, (h - barH) / m_itemHeight);
        m_ncols = (n + m_nrows - 1) / m_nrows;
    }
}

void FXYItemList::position(FXint x, FXint y, FXint w, FXint h)
{
    // The new size goes in as arguments because m_width and m_height still hold the old one at
    // this point.
    if (w != m_width || h != m_height) computeGrid(w, h);
    FXScrollArea::position(x, y, w, h);
}

FXint FXYItemList::getContentWidth()
{
    if (!iconMode()) return m_header->getDefaultWidth();
    // A spacing of -1 selects the default margin of 2 pixels.
    const FXint w = m_cellWidth * m_ncols + (m_ySpacing == -1 ? 2 : m_ySpacing);
    if (!(m_options & YLIST_COLUMNS)) return w;
    // Columns never scroll sideways: they were counted to fit the width.
    const bool tall = getContentHeight() > m_height;
    // The margin alone can exceed the client: three cells of 30 make 92 in a width of 91, and the
    // cap brings that back to 91.
    return std::min(w, m_width - (tall && m_vbar ? m_vbar->getDefaultWidth() : 0));
}

// Five rows of 20 give 102, or 98 with YLIST_TALL_ROWS. makeItemVisible trims the same 2 pixels
// from a detail row, so the last row ends exactly at the content's end.
FXint FXYItemList::getContentHeight() { return m_itemHeight * m_nrows + ((m_options & YLIST_TALL_ROWS) ? -2 : 2); }

void FXYItemList::layout()
{
    // Sizes come first because the content width and height are calculated from them.
    recalcItemSizes();
    m_header->hide();
    FXScrollArea::layout();
    computeGrid(m_width, m_height);
    // One scroll step moves by exactly one row.
    m_vbar->setLine(m_itemHeight);
    m_hbar->setLine(1);
    // The range is 11 pixels shorter than the content in this style, and the floor of zero keeps a
    // very small content from giving a negative range.
    if (m_options & YLIST_TEXT_BELOW) m_hbar->setRange(std::max(0, getContentWidth() - 11));
    update();
}

// Finds the first line that starts after the index and steps back one. With starts 0, 2, 5 and
// index 3 the search stops at the 5, position 2, so the line is 1. It needs flow mode and a valid
// index.
FXint FXYItemList::lineOf(FXint index) const
{
    const auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), index);
    return static_cast<FXint>(it - m_lineStarts.begin()) - 1;
}

// Adds up the widths of the rows before this one on its own line, so the cost grows with the
// length of the line. The index must be valid, since lineOf's answer is used as a subscript
// unchecked.
FXint FXYItemList::flowRowX(FXint index) const
{
    const FXint line = lineOf(index);
    FXint x = 0;
    for (FXint i = m_lineStarts[static_cast<std::size_t>(line)]; i < index; ++i)
        x += m_items[static_cast<std::size_t>(i)]->getWidth(this);
    return x;
}

// The rectangle is in content coordinates, without the scroll offset: painting adds m_posX and
// m_posY, while getItemAt subtracts them from the pointer first. An index out of range gives an
// empty rectangle.
FXRectangle FXYItemList::itemRect(FXint index) const
{
    if (index < 0 || index >= getNumItems()) return {};
    if (!iconMode()) return FXRectangle{0, index * m_itemHeight, std::max(detailWidth(), 1), m_itemHeight};
    if (flowMode()) {
        const FXint w = m_items[static_cast<std::size_t>(index)]->getWidth(this);
        return FXRectangle{flowRowX(index), lineOf(index) * m_itemHeight, w, m_itemHeight};
    }
    const FXGridCell cell = GridCellOf(index, (m_options & YLIST_COLUMNS) != 0, m_ncols, m_nrows);
    return FXRectangle{cell.col * m_cellWidth, cell.row * m_itemHeight, m_cellWidth, m_itemHeight};
}

// Works from window coordinates to a candidate index by arithmetic, then lets the item itself
// decide whether the point inside its rectangle counts. The answer is -1 for a miss at either
// stage.
FXint FXYItemList::getItemAt(FXint x, FXint y) const
{
    x -= m_posX;
    y -= m_posY;
    FXint index = -1;
    if (!iconMode()) {
        // Integer division rounds toward zero, so without this test a point 5 pixels above the
        // first row would be taken for row 0.
        if (y < 0) return -1;
        index = y / std::max(1, m_itemHeight);
    } else {
        if (y < 0 || x < 0) return -1;
        const FXint line = y / std::max(1, m_itemHeight);
        if (line >= m_nrows) return -1;
        if (flowMode()) {
            // The next line's start ends this one, and the last line ends with the list. A point
            // to the right of the final row leaves the index at -1.
            const FXint first = m_lineStarts[static_cast<std::size_t>(line)];
            const FXint end = line + 1 < m_nrows ? m_lineStarts[static_cast<std::size_t>(line) + 1] : getNumItems();
            FXint left = 0;
            for (FXint i = first; i < end; ++i) {
                const FXint w = m_items[static_cast<std::size_t>(i)]->getWidth(this);
                if (x < left + w) {
                    index = i;
                    break;
                }
                left += w;
            }
        } else {
            const FXint col = x / m_cellWidth;
            if (col >= m_ncols) return -1;
            index = GridIndexOf(line, col, (m_options & YLIST_COLUMNS) != 0, m_ncols, m_nrows);
        }
    }
    // A partly filled grid has cells without an item, and in detail mode the pointer can be below
    // the last row; both give an index past the end.
    if (index < 0 || index >= getNumItems()) return -1;
    const FXRectangle r = itemRect(index);
    return m_items[static_cast<std::size_t>(index)]->hitItem(this, x - r.x, y - r.y) ? index : -1;
}

// The result tells only whether the list window has been created, not whether anything scrolled;
// an index out of range gives the same answer without scrolling.
bool FXYItemList::makeItemVisible(FXint index)
{
    if (index < 0 || index >= getNumItems()) return m_created;
    // itemRect reads the grid, so a pending layout has to be done first or the scroll would aim at
    // the old place.
    if (needsLayout()) layout();
    FXRectangle r = itemRect(index);
    if (!iconMode() && (m_options & YLIST_TALL_ROWS)) r.h -= 2;
    makeVisible(r.x, r.y, r.w, r.h);
    return m_created;
}

// Returns the index the row had before removal, which the holder's RemoveItem compares with the
// current row it read beforehand. An item not in the list gives a warning and -1.
FXint FXYItemList::removeItemByData(const CYItemObject* item)
{
    const FXint index = findItemByData(item);
    if (index < 0) {
        fxwarning("FXYItemList::removeItemByData ..not found such a item..");
        return -1;
    }
    removeItem(index);
    return index;
}

// ---- painting ----

void FXYItemList::paintEmptySlots(FXDCWindow& dc, FXint firstLine, FXint lastLine)
{
    dc.setForeground(m_emptySlotColour);
    // Without items there are no lines to fill up, so the list is then treated like one never
    // measured.
    const bool measured = m_measured && getNumItems() > 0;
    // The free places on each line of rows.
    if (measured) {
        for (FXint line = firstLine; line <= lastLine && line < m_nrows; ++line) {
            // Boxes stand at the foot of the line, as the rows do. With lines of 40 and boxes of
            // 32 the first box starts at 7 and ends at 39.
            const FXint top = m_posY + line * m_itemHeight + 1 + m_itemHeight - m_slotHeight - 2;
            FXint onLine = 0, left = 0;
            if (flowMode()) {
                const FXint first = m_lineStarts[static_cast<std::size_t>(line)];
                const FXint end = line + 1 < m_nrows ? m_lineStarts[static_cast<std::size_t>(line) + 1] : getNumItems();
                onLine = end - first;
                for (FXint i = first; i < end; ++i) left += m_items[static_cast<std::size_t>(i)]->getWidth(this);
                left += 2;
                // Free boxes follow the real rows at cell-width steps, although the rows have
                // widths of their own. A line already holding m_slotsPerRow rows or more gets
                // none.
                for (FXint k = 0; k < m_slotsPerRow - onLine; ++k)
                    dc.fillRectangle(m_posX + left + k * m_cellWidth, top, m_slotWidth, m_slotHeight);
            } else if (m_options & YLIST_COLUMNS) {
                onLine = std::min(m_ncols, getNumItems() - line * m_ncols);
                for (FXint k = onLine; k < m_slotsPerRow; ++k)
                    dc.fillRectangle(m_posX + k * m_cellWidth + (m_cellWidth - m_slotWidth) / 2 + 1, top, m_slotWidth,
                                     m_slotHeight);
            }
        }
    }
    // Then the empty lines below the rows; a list never measured starts them at its top.
    const FXint lines = measured ? m_nrows : 0;
    // The first line of rows is not counted against the slot rows: with m_slotRows at 4 and 3
    // lines of rows, 2 empty lines follow. Many lines make this negative and the loop draws
    // nothing.
    const FXint extra = m_slotRows - std::max(0, lines - 1);
    const FXint step = m_slotHeight + 2 + (m_rowMode == 2 ? 2 : 0);
    FXint y = m_posY + (measured ? lines * m_itemHeight + 1 : 1);
    for (FXint l = 0; l < extra; ++l, y += step)
        for (FXint k = 0; k < m_slotsPerRow; ++k)
            dc.fillRectangle(m_posX + 2 + k * (m_slotWidth + 4), y, m_slotWidth, m_slotHeight);
}

// Draws only the background of one detail row; onPaint draws the row's own content over it
// afterwards. Here x and y are window coordinates with the scroll offset already added.
void FXYItemList::paintDetailFrame(FXDCWindow& dc, FXint index, FXint x, FXint y)
{
    const FXIconItem* row = m_items[static_cast<std::size_t>(index)];
    // The row's width serves as the side of the square icon box.
    const FXint d = row->getWidth(this);
    const FXint cw = m_width - (m_vbar && m_vbar->shown() ? m_vbar->getWidth() : 0);
    // Anchor for the two column dividers below: a cw of 205 and a d of 32 give 127, so the light
    // divider lines stand at x + 79 and x + 160, each with a dark line one pixel to its right.
    const FXint D = ((cw - 5) >> 1) + d - 5;
    FXColor br = m_bottomRightColour, tl = m_topLeftColour, band = m_backColor;
    // The selection colours apply only when all three are set; otherwise a selected row gets the
    // same frame as the others. The fill goes down first because the band is painted over its
    // upper half later.
    if (row->isSelected() && m_selBand && m_selBottomRight && m_selTopLeft) {
        dc.setForeground(m_selFill);
        dc.fillRectangle(x + d + 3, y + 1, cw - d - 7, d + 1);
        band = m_selBand;
        br = m_selBottomRight;
        tl = m_selTopLeft;
    }
    // The light line drawn here and the dark one just above it form the groove between the two
    // halves of the panel.
    const FXint mid = y + m_itemHeight / 2;
    // The icon box.
    dc.setForeground(tl);
    dc.drawLine(x, y, x + d + 1, y);
    dc.drawLine(x, y, x, y + d + 1);
    dc.setForeground(br);
    dc.drawLine(x, y + d + 1, x + d + 1, y + d + 1);
    dc.drawLine(x + d + 1, y, x + d + 1, y + d + 1);
    dc.setForeground(m_fillColour);
    dc.fillRectangle(x + 1, y + 1, d, d);
    // The text panel: name and level above, life and price in two columns below.
    const FXint left = x + d + 3, right = x + cw - 4;
    dc.setForeground(band);
    dc.fillRectangle(left, y, right - left, m_itemHeight / 2 - 2);
    dc.setForeground(tl);
    dc.drawLine(left, y, right, y);
    dc.drawLine(left, y, left, y + d + 1);
    dc.drawLine(left, mid, right, mid);
    dc.drawLine(x + D - 48, mid, x + D - 48, y + d);
    dc.drawLine(x + D + 33, mid, x + D + 33, y + d);
    dc.setForeground(br);
    dc.drawLine(left, y + d + 1, right, y + d + 1);
    dc.drawLine(right, y, right, y + d + 1);
    dc.drawLine(left, mid - 1, right, mid - 1);
    dc.drawLine(x + D - 47, mid, x + D - 47, y + d);
    dc.drawLine(x + D + 34, mid, x + D + 34, y + d);
}

long FXYItemList::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    m_header->hide();
    m_header->resize(0, 0);
    if (m_hbar) m_hbar->setLine(m_cellWidth);
    // A fill colour whose top byte is zero leaves the background unpainted.
    if (m_fillColour >> 24) {
        dc.setForeground(m_fillColour);
        dc.fillRectangle(0, 0, m_width, m_height);
    }
    const FXint viewH = m_viewH > 0 ? m_viewH : m_height;
    const FXint ih = std::max(1, m_itemHeight);
    // m_posY goes negative as the list scrolls down. At -50 with rows of 20 and a view of 100, the
    // lines run from 2 to 7, the last one capped by the number of lines.
    const FXint firstLine = std::max(0, -m_posY / ih);
    const FXint lastLine = std::min(m_nrows - 1, (viewH - m_posY) / ih);
    const FXuint style = getListStyle();
    if (style & YLIST_BIG_ICONS) {
        const bool below = (style & YLIST_TEXT_BELOW) != 0;
        for (FXint line = firstLine; line <= lastLine; ++line) {
            const FXint lineTop = m_posY + line * m_itemHeight;
            if (flowMode()) {
                const FXint first = m_lineStarts[static_cast<std::size_t>(line)];
                const FXint end = line + 1 < m_nrows ? m_lineStarts[static_cast<std::size_t>(line) + 1] : getNumItems();
                FXint x = m_posX;
                for (FXint i = first; i < end; ++i) {
                    const FXIconItem* row = m_items[static_cast<std::size_t>(i)];
                    const FXint rw = row->getWidth(this);
                    // Shorter rows are moved down by the height they lack, so the rows on a line
                    // share a bottom edge.
                    row->draw(this, dc, x, lineTop + 1 + m_itemHeight - row->getHeight(this), rw, m_itemHeight);
                    x += rw;
                }
                continue;
            }
            for (FXint col = 0; col < m_ncols; ++col) {
                const FXint index = (m_options & YLIST_COLUMNS) ? col + line * m_ncols : line + m_nrows * col;
                // In both fill orders the index grows with the column, so the first one past the
                // end finishes the line.
                if (index >= getNumItems()) break;
                const FXIconItem* row = m_items[static_cast<std::size_t>(index)];
                const FXint colStart = m_posX + col * m_cellWidth;
                const FXint rw = row->getWidth(this);
                if (below) row->draw(this, dc, colStart + 2, lineTop + 1, rw, m_itemHeight);
                else
                    row->draw(this, dc, colStart + (m_cellWidth - rw) / 2 + 1,
                              lineTop + 1 + m_itemHeight - row->getHeight(this), rw, m_itemHeight);
            }
        }
        if (m_options & YLIST_EMPTY_SLOTS) paintEmptySlots(dc, firstLine, lastLine);
    } else if (style & YLIST_MINI_ICONS) {
        // This style draws every row on each paint, without the range of visible lines used by the
        // other two.
        for (FXint i = 0; i < getNumItems(); ++i) {
            const FXRectangle r = itemRect(i);
            const FXIconItem* row = m_items[static_cast<std::size_t>(i)];
            row->draw(this, dc, m_posX + r.x, m_posY + r.y + (m_itemHeight - row->getHeight(this)) / 2, r.w,
                      m_itemHeight);
        }
    } else {
        for (FXint line = firstLine; line <= lastLine && line < getNumItems(); ++line) {
            const FXint y = m_posY + line * m_itemHeight;
            // The frame has to come first, since it fills the area the row is then drawn on.
            paintDetailFrame(dc, line, m_posX, y);
            m_items[static_cast<std::size_t>(line)]->draw(this, dc, m_posX + m_extraWidth / 2, y + 1, m_itemWidth,
                                                          m_itemHeight);
        }
        if (m_options & YLIST_EMPTY_SLOTS) paintEmptySlots(dc, firstLine, lastLine);
    }
    if (m_lasso) {
        dc.setForeground(m_textColor);
        // The lasso corners are kept in content coordinates. Taking the smaller corner and the
        // absolute size lets it be pulled in any direction.
        const FXint lx = std::min(m_lassoX0, m_lassoX1) + m_posX, ly = std::min(m_lassoY0, m_lassoY1) + m_posY;
        dc.drawFocusRectangle(lx, ly, std::abs(m_lassoX1 - m_lassoX0), std::abs(m_lassoY1 - m_lassoY0));
    }
    return 1;
}

// ---- pointer ----

long FXYItemList::onLeftBtnPress(FXObject* sender, FXSelector sel, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    m_flags &= ~FLAG_TIP;
    if (!isEnabled() || !ev) return 0;
    const FXint index = getItemAt(ev->win_x, ev->win_y);
    FXIconList::onLeftBtnPress(sender, sel, ptr);
    const FXIconItem* row = getItem(index);
    // A press that has put the list into lasso mode must not arm a drag as well.
    if (row && row->isDraggable() && !m_lasso) {
        m_armed = true;
        m_pressX = ev->win_x;
        m_pressY = ev->win_y;
    }
    return 1;
}

// Handles three states in turn: a running drag feeds the manager, an armed press tries to begin
// one, and the rest goes to the base class.
long FXYItemList::onMotion(FXObject* sender, FXSelector sel, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev) return 0;
    if (m_dragging) {
        DndManager().OnDragMotion(ev);
        return 1;
    }
    if (m_armed && (ev->win_x != m_pressX || ev->win_y != m_pressY)) {
        // Disarmed before the attempt, so a refused drag is not tried again on each motion; a new
        // press is needed.
        m_armed = false;
        if (DndManager().BeginDrag(this, ev) == 1) m_dragging = true;
        return 1;
    }
    return FXIconList::onMotion(sender, sel, ptr);
}

long FXYItemList::onLeftBtnRelease(FXObject* sender, FXSelector sel, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled()) return 0;
    m_armed = false;
    if (m_dragging) {
        ungrab();
        // The flag falls before EndDrag runs the drop handlers, so a handler that comes back to
        // this list finds no drag in progress.
        m_dragging = false;
        DndManager().EndDrag(ev);
        // The drop may have removed rows, and makeItemVisible ignores an index past the end.
        if (m_current >= 0) makeItemVisible(m_current);
        // This path skips the base handler, so the list sends itself the deactivate message and
        // clears the pressed item on its own.
        handle(this, FXSEL(SEL_DEACTIVATE, 0), ptr);
        m_pressedItem = -1;
        return 1;
    }
    return FXIconList::onLeftBtnRelease(sender, sel, ptr);
}

// The right button cancels a running drag and the event stops here. The later left release finds
// m_dragging false and takes the ordinary path.
long FXYItemList::onRightBtnRelease(FXObject* sender, FXSelector sel, void* ptr)
{
    if (m_dragging) {
        DndManager().CancelDrag();
        m_dragging = false;
        return 1;
    }
    return FXIconList::onRightBtnRelease(sender, sel, ptr);
}

long FXYItemList::onQueryTip(FXObject* sender, FXSelector sel, void* ptr)
{
    // Tips are held back during a drag from any window, since the question goes to the shared
    // manager.
    if ((m_options & YLIST_NO_TIPS) || DndManager().IsDragging()) return 0;
    return FXIconList::onQueryTip(sender, sel, ptr);
}

long FXYItemList::onAnswerOne(FXObject*, FXSelector, void*) { return 1; }
long FXYItemList::onAnswerZero(FXObject*, FXSelector, void*) { return 0; }
