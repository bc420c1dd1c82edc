/*
 * Shows rows of text and icons as a big-icon grid, a mini-icon grid or detail rows under a column
 * header. A row's label holds its columns separated by tabs; the first one serves as the text in
 * the grid layouts. recompute() derives the cell size and grid shape from the rows and the view,
 * and itemRect(), getItemAt() and painting rely on those numbers, so they must be refreshed after
 * a change to rows or size. Mouse and key handlers offer the event to the target, move the current
 * row, then send the list SEL_ACTIVATE, where the selection mode is applied.
 */
#include "tarvofox/FXIconList.h"

#include <algorithm>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"

namespace {
constexpr FXint kSideSpacing = 4;
constexpr FXint kLineSpacing = 2;
constexpr FXint kIconGap = 3;

// Without a tab, find() returns npos and substr() yields the whole label.
std::string FirstColumn(const std::string& s) { return s.substr(0, s.find('\t')); }
} // namespace

// Header.

static const FXMapEntry FXHeaderMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXHeader::onPaint),
};
TFX_IMPLEMENT(FXHeader, FXWindow, FXHeaderMap, TFX_COUNT(FXHeaderMap))

FXHeader::FXHeader(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXWindow(p, opts, x, y, w, h)
{
    m_target = tgt;
    m_message = sel;
}

FXint FXHeader::getDefaultWidth() { return getTotalSize(); }

FXint FXHeader::getDefaultHeight()
{
    return (m_app && m_app->getNormalFont() ? m_app->getNormalFont()->getFontHeight() : 12) + 4;
}

FXint FXHeader::appendItem(const std::string& text, FXint width)
{
    // Negative widths become 0 here and in setItemSize(), so column offsets never run backwards.
    m_items.push_back(Item{text, std::max(width, 0)});
    recalc();
    return getNumItems() - 1;
}

void FXHeader::setItemSize(FXint i, FXint w)
{
    if (i >= 0 && i < getNumItems()) m_items[static_cast<std::size_t>(i)].width = std::max(w, 0);
}

// Sums the widths before column i. With widths 50, 30 and 20, column 2 starts at 80; an index past
// the end gives the total of 100, which getTotalSize() relies on.
FXint FXHeader::getItemOffset(FXint i) const
{
    FXint x = 0;
    for (FXint k = 0; k < i && k < getNumItems(); ++k) x += m_items[static_cast<std::size_t>(k)].width;
    return x;
}

FXint FXHeader::getTotalSize() const { return getItemOffset(getNumItems()); }

long FXHeader::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    dc.setForeground(m_backColor);
    dc.fillRectangle(0, 0, m_width, m_height);
    FXFont* f = m_app ? m_app->getNormalFont() : nullptr;
    // Columns start at m_offset, so the captions and dividers shift together when it changes.
    FXint x = m_offset;
    for (const Item& it : m_items) {
        dc.setForeground(m_app ? m_app->getShadowColor() : 0);
        // The divider takes the last pixel inside the column, so the next column still starts
        // exactly at its offset.
        dc.drawLine(x + it.width - 1, 0, x + it.width - 1, m_height - 1);
        if (f) {
            dc.setFont(f);
            dc.setForeground(m_app->getForeColor());
            dc.drawText(x + 2, 2, it.text);
        }
        x += it.width;
    }
    return 1;
}

// Items.

TFX_IMPLEMENT(FXIconItem, FXObject, nullptr, 0)

FXIconItem::FXIconItem(const std::string& text, FXIcon* bigIcon, FXIcon* miniIcon, void* data)
    : FXItemBase(text, data), m_bigIcon(bigIcon), m_miniIcon(miniIcon)
{
}

std::string FXIconItem::getTipText() const { return FirstColumn(m_label); }

FXint FXIconItem::getWidth(const FXIconList* list) const
{
    const FXuint opts = list->getListStyle();
    const FXint tw = list->getFont() ? list->getFont()->getTextWidth(FirstColumn(m_label)) : 0;
    // Big icons stand above their text, so the wider of the two decides; in the other layouts they
    // sit side by side and the widths add up.
    if (opts & ICONLIST_BIG_ICONS) return std::max(tw, m_bigIcon ? m_bigIcon->getWidth() : 0) + kSideSpacing;
    const FXint iw = m_miniIcon ? m_miniIcon->getWidth() + kIconGap : 0;
    return iw + tw + kSideSpacing;
}

FXint FXIconItem::getHeight(const FXIconList* list) const
{
    const FXuint opts = list->getListStyle();
    const FXint th = list->getFont() ? list->getFont()->getFontHeight() : 0;
    if (opts & ICONLIST_BIG_ICONS) return (m_bigIcon ? m_bigIcon->getHeight() + kLineSpacing : 0) + th + kLineSpacing;
    return std::max(th, m_miniIcon ? m_miniIcon->getHeight() : 0) + kLineSpacing;
}

// Draws into a cell that the list has already moved by the scroll position. Every cell has the
// size of the largest row, so icon and text are centred within w and h rather than placed by the
// row's own size.
void FXIconItem::draw(const FXIconList* list, FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h) const
{
    const FXuint opts = list->getListStyle();
    FXFont* font = list->getFont();
    const std::string text = FirstColumn(m_label);
    if (m_selected) {
        dc.setForeground(list->getSelBackColor());
        dc.fillRectangle(x, y, w, h);
    }
    if (opts & ICONLIST_BIG_ICONS) {
        // Half the line spacing goes above the icon, and ty then moves down past it to the text
        // line.
        FXint ty = y + kLineSpacing / 2;
        if (m_bigIcon) {
            dc.drawIcon(m_bigIcon, x + (w - m_bigIcon->getWidth()) / 2, ty);
            ty += m_bigIcon->getHeight() + kLineSpacing;
        }
        if (font && !text.empty()) {
            dc.setFont(font);
            dc.setForeground(m_selected ? list->getSelTextColor() : list->getTextColor());
            dc.drawText(x + (w - font->getTextWidth(text)) / 2, ty, text);
        }
        return;
    }
    FXint tx = x + kSideSpacing / 2;
    if (m_miniIcon) {
        dc.drawIcon(m_miniIcon, tx, y + (h - m_miniIcon->getHeight()) / 2);
        tx += m_miniIcon->getWidth() + kIconGap;
    }
    if (!font) return;
    dc.setFont(font);
    dc.setForeground(m_selected ? list->getSelTextColor() : list->getTextColor());
    const FXint ty = y + (h - font->getFontHeight()) / 2;
    if (opts & ICONLIST_MINI_ICONS) {
        dc.drawText(tx, ty, text);
        return;
    }
    // Detail rows: one column per header item.
    const FXHeader* header = list->getHeader();
    std::size_t start = 0;
    // The test is <= so that a label ending in a tab still yields its last, empty cell; find() and
    // substr() both accept a start equal to the length. For "a\tb" the starts are 0 and 2.
    for (FXint col = 0; start <= m_label.size(); ++col) {
        const std::size_t tab = m_label.find('\t', start);
        const std::string cell = m_label.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        // Column 0 follows the mini icon, while later columns line up with the header's offsets, 2
        // pixels in like the header captions.
        const FXint cx =
            col == 0 ? tx : x + (header && col < header->getNumItems() ? header->getItemOffset(col) : 0) + 2;
        // Cells beyond the header's columns have no place to go and are dropped; the first cell is
        // drawn even with no header items.
        if (col > 0 && (!header || col >= header->getNumItems())) break;
        dc.drawText(cx, ty, cell);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
}

bool FXIconItem::hitItem(const FXIconList*, FXint, FXint, FXint, FXint) const { return true; }

// List.

static const FXMapEntry FXIconListMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXIconList::onPaint),
    TFX_MAPFUNC(SEL_MOTION, 0, FXIconList::onMotion),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXIconList::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXIconList::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_RIGHTBUTTONPRESS, 0, FXIconList::onRightBtnPress),
    TFX_MAPFUNC(SEL_RIGHTBUTTONRELEASE, 0, FXIconList::onRightBtnRelease),
    TFX_MAPFUNC(SEL_ACTIVATE, 0, FXIconList::onActivate),
    TFX_MAPFUNC(SEL_DEACTIVATE, 0, FXIconList::onDeactivate),
    TFX_MAPFUNC(SEL_KEYPRESS, 0, FXIconList::onKeyPress),
    TFX_MAPFUNC(SEL_QUERY_TIP, 0, FXIconList::onQueryTip),
};
TFX_IMPLEMENT(FXIconList, FXScrollArea, FXIconListMap, TFX_COUNT(FXIconListMap))

FXIconList::FXIconList(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXIndexedList(p, tgt, sel, opts, x, y, w, h)
{
    // Created for every list whatever its style, so later code uses m_header without a null check;
    // layout() shows or hides it.
    m_header = new FXHeader(this);
}

// The list owns its rows. A row taken out with extractItem() is no longer in m_items and belongs
// to the caller.
FXIconList::~FXIconList()
{
    for (FXIconItem* it : m_items) delete it;
}

FXuint FXIconList::getListStyle() const { return m_options & ICONLIST_MASK; }

void FXIconList::setListStyle(FXuint style)
{
    const FXuint old = m_options;
    m_options = (m_options & ~ICONLIST_MASK) | (style & ICONLIST_MASK);
    if (old != m_options) recalc();
}

// Returns 0 outside detail mode, so callers can add or subtract it in every layout.
FXint FXIconList::headerHeight() const { return (detailMode() && m_header->shown()) ? m_header->getHeight() : 0; }

// Finds the common cell size first, since the row and column counts are derived from it. It
// changes numbers only; callers that need a new layout also call recalc().
void FXIconList::recompute()
{
    // Starting from 1 keeps the cell size above zero, which the divisions below and in getItemAt()
    // depend on.
    m_itemWidth = 1;
    m_itemHeight = 1;
    for (const FXIconItem* it : m_items) {
        m_itemWidth = std::max(m_itemWidth, it->getWidth(this));
        m_itemHeight = std::max(m_itemHeight, it->getHeight(this));
    }
    const FXint n = getNumItems();
    if (detailMode()) {
        m_nrows = n;
        m_ncols = 1;
        return;
    }
    // Before the view has a size, the widget's own size stands in, and at least 1 pixel is
    // assumed.
    const FXint vw = std::max(1, m_viewW > 0 ? m_viewW : m_width);
    const FXint vh = std::max(1, (m_viewH > 0 ? m_viewH : m_height));
    if (m_options & ICONLIST_COLUMNS) {
        // With ICONLIST_COLUMNS the width fixes the column count and the rows follow, rounded up:
        // 10 items in 3 columns need (10 + 2) / 3 = 4 rows.
        m_ncols = std::max(1, vw / m_itemWidth);
        m_nrows = (n + m_ncols - 1) / m_ncols;
    } else {
        // Otherwise the height fixes the row count and the columns follow: 10 items in 4 rows need
        // (10 + 3) / 4 = 3 columns.
        m_nrows = std::max(1, vh / m_itemHeight);
        m_ncols = (n + m_nrows - 1) / m_nrows;
        // Set to 0 after the division above, which needs a non-zero divisor, so that an empty list
        // reports no content height.
        if (n == 0) m_nrows = 0;
    }
}

void FXIconList::layout()
{
    // The grid is computed before the base layout because getContentWidth() and getContentHeight()
    // read it, and again afterwards because the view size it depends on may have changed.
    recompute();
    if (detailMode()) {
        m_header->show();
        // The header gets its height before the base layout, since getContentHeight() adds
        // headerHeight().
        m_header->position(m_posX, 0, std::max(m_header->getDefaultWidth(), m_width), m_header->getDefaultHeight());
    } else {
        m_header->hide();
    }
    FXScrollArea::layout();
    recompute();
    m_vbar->setLine(m_itemHeight);
    if (detailMode())
        m_header->position(0, 0, std::max(m_header->getDefaultWidth(), m_viewW), m_header->getDefaultHeight());
}

void FXIconList::resize(FXint w, FXint h) { FXScrollArea::resize(w, h); }

void FXIconList::position(FXint x, FXint y, FXint w, FXint h)
{
    const bool changed = w != m_width || h != m_height;
    FXScrollArea::position(x, y, w, h);
    // A mere move keeps the grid; only a new width or height can change how many cells fit.
    if (changed) recompute();
}

FXint FXIconList::getContentWidth()
{
    if (detailMode()) return std::max(m_header->getDefaultWidth(), m_itemWidth);
    return m_ncols * m_itemWidth;
}

FXint FXIconList::getContentHeight() { return m_nrows * m_itemHeight + headerHeight(); }

FXint FXIconList::appendItem(FXIconItem* item, bool notifyTarget)
{
    return insertItem(getNumItems(), item, notifyTarget);
}

FXint FXIconList::appendItem(const std::string& text, FXIcon* big, FXIcon* mini, void* data)
{
    return appendItem(new FXIconItem(text, big, mini, data));
}

// Takes over the row and returns the index it landed on, or -1 for a null row. Out-of-range
// indexes are clamped, so a too large one appends.
FXint FXIconList::insertItem(FXint index, FXIconItem* item, bool notifyTarget)
{
    if (!item) return -1;
    index = std::clamp(index, 0, getNumItems());
    m_items.insert(m_items.begin() + index, item);
    // The current and anchor rows keep pointing at the same items: with the current row at 2,
    // inserting at 1 or 2 moves it to 3, and inserting at 3 leaves it.
    if (m_current >= index) ++m_current;
    if (m_anchor >= index) ++m_anchor;
    recompute();
    recalc();
    if (notifyTarget) notify(SEL_INSERTED, indexData(index));
    return index;
}

// Removes a row without deleting it and hands it to the caller, or returns null for a bad index.
// removeItem() builds on this and deletes the result.
FXIconItem* FXIconList::extractItem(FXint index, bool notifyTarget)
{
    if (index < 0 || index >= getNumItems()) return nullptr;
    // Sent before the erase, while the index still refers to the row being removed.
    if (notifyTarget) notify(SEL_DELETED, indexData(index));
    FXIconItem* it = m_items[static_cast<std::size_t>(index)];
    m_items.erase(m_items.begin() + index);
    // Follows the item when an earlier row goes, and steps back when the last row goes. Removing
    // current row 2 of 3 gives 1; removing the sole row gives -1, meaning none.
    if (m_current > index || m_current >= getNumItems()) --m_current;
    if (m_anchor > index || m_anchor >= getNumItems()) --m_anchor;
    if (m_pressedItem == index) m_pressedItem = -1;
    if (m_tipItem == index) m_tipItem = -1;
    recompute();
    recalc();
    return it;
}

void FXIconList::removeItem(FXint index, bool notifyTarget) { delete extractItem(index, notifyTarget); }

// Removes from the end so that no remaining row changes its index while the target is being
// notified.
void FXIconList::clearItems(bool notifyTarget)
{
    while (!m_items.empty()) removeItem(getNumItems() - 1, notifyTarget);
    m_current = m_anchor = m_pressedItem = m_tipItem = -1;
}

// Gives the cell in content coordinates, before scrolling: onPaint() adds m_posX and m_posY, and
// getItemAt() subtracts them. Detail rows start below the header and span at least the view width.
// A bad index gives an empty rectangle.
FXRectangle FXIconList::itemRect(FXint index) const
{
    if (index < 0 || index >= getNumItems()) return {};
    if (detailMode())
        return FXRectangle{0, headerHeight() + index * m_itemHeight, std::max(m_itemWidth, m_viewW), m_itemHeight};
    const FXGridCell cell = GridCellOf(index, (m_options & ICONLIST_COLUMNS) != 0, m_ncols, m_nrows);
    return FXRectangle{cell.col * m_itemWidth, cell.row * m_itemHeight, m_itemWidth, m_itemHeight};
}

// Turns a window point into a row index, or -1. In detail mode with y = 70, m_posY = -20, a 16
// pixel header and 18 pixel rows, 70 + 20 - 16 = 74, and 74 / 18 is row 4.
FXint FXIconList::getItemAt(FXint x, FXint y) const
{
    x -= m_posX;
    y -= m_posY;
    FXint index = -1;
    if (detailMode()) {
        y -= headerHeight();
        // Tested before dividing, because integer division rounds towards zero and would turn a
        // small negative y into row 0.
        if (y < 0) return -1;
        index = y / m_itemHeight;
    } else {
        if (x < 0 || y < 0) return -1;
        const FXint col = x / m_itemWidth, row = y / m_itemHeight;
        if (col >= m_ncols || row >= m_nrows) return -1;
        index = GridIndexOf(row, col, (m_options & ICONLIST_COLUMNS) != 0, m_ncols, m_nrows);
    }
    // The last row or column of a grid may be only partly filled, so a valid cell can still lie
    // past the last item.
    if (index < 0 || index >= getNumItems()) return -1;
    const FXRectangle r = itemRect(index);
    return m_items[static_cast<std::size_t>(index)]->hitItem(this, x - r.x, y - r.y) ? index : -1;
}

// Works in content coordinates and sets every row's state anew, so rows that a shrinking lasso
// leaves behind are deselected again. Rectangles that merely touch do not overlap. Outside a lasso
// m_lassoSaved is empty and only the rectangle counts.
void FXIconList::selectInRectangle(FXint x, FXint y, FXint w, FXint h, bool notifyTarget)
{
    for (FXint i = 0; i < getNumItems(); ++i) {
        const FXRectangle r = itemRect(i);
        const bool inside = r.x < x + w && x < r.x + r.w && r.y < y + h && y < r.y + r.h;
        const bool was = i < static_cast<FXint>(m_lassoSaved.size()) && m_lassoSaved[static_cast<std::size_t>(i)];
        // Rows selected before the lasso stay; rows inside it join them.
        if (inside || was) selectItem(i, notifyTarget);
        else deselectItem(i, notifyTarget);
    }
}

void FXIconList::makeItemVisible(FXint index)
{
    if (index < 0 || index >= getNumItems()) return;
    // itemRect() needs current cell sizes, so a pending layout is done first.
    if (needsLayout()) layout();
    const FXRectangle r = itemRect(index);
    makeVisible(r.x, r.y, r.w, r.h);
}

long FXIconList::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    dc.setForeground(m_backColor);
    dc.fillRectangle(0, 0, m_width, m_height);
    const FXint top = headerHeight();
    // Keeps scrolled rows from being painted over the header area.
    dc.setClipRectangle(0, top, m_viewW, m_viewH - top);
    for (FXint i = 0; i < getNumItems(); ++i) {
        const FXRectangle r = itemRect(i);
        const FXint x = r.x + m_posX, y = r.y + m_posY;
        // Skips rows that lie wholly outside the view or under the header.
        if (x + r.w <= 0 || y + r.h <= top || x >= m_viewW || y >= m_viewH) continue;
        m_items[static_cast<std::size_t>(i)]->draw(this, dc, x, y, r.w, r.h);
    }
    if (m_lasso) {
        dc.setForeground(m_textColor);
        const FXint lx = std::min(m_lassoX0, m_lassoX1) + m_posX, ly = std::min(m_lassoY0, m_lassoY1) + m_posY;
        dc.drawFocusRectangle(lx, ly, std::abs(m_lassoX1 - m_lassoX0), std::abs(m_lassoY1 - m_lassoY0));
    }
    return 1;
}

long FXIconList::onMotion(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev) return 0;
    if (m_lasso) {
        // Lasso corners are kept in content coordinates, so the starting corner stays with the
        // rows if the view scrolls during the drag.
        m_lassoX1 = ev->win_x - m_posX;
        m_lassoY1 = ev->win_y - m_posY;
        selectInRectangle(std::min(m_lassoX0, m_lassoX1), std::min(m_lassoY0, m_lassoY1),
                          std::abs(m_lassoX1 - m_lassoX0), std::abs(m_lassoY1 - m_lassoY0), true);
        return 1;
    }
    // Remembered for onQueryTip(), which does not look up the pointer position itself.
    m_tipItem = getItemAt(ev->win_x, ev->win_y);
    return notify(SEL_MOTION, ptr);
}

// A non-zero answer from the target ends the handling here, after focus and grab are taken. A
// press on a row makes it current and activates it; a press on empty space starts a lasso in
// extended mode.
long FXIconList::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    m_flags &= ~FLAG_TIP;
    if (!isEnabled() || !ev) return 0;
    setFocus();
    grab();
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    const FXint index = getItemAt(ev->win_x, ev->win_y);
    m_pressedItem = index;
    if (index < 0) {
        if ((m_options & ICONLIST_SELECTMASK) == ICONLIST_EXTENDEDSELECT) {
            // Must run before the states are saved: a plain drag then starts from nothing, while
            // Shift or Ctrl keeps the earlier selection under the lasso.
            if (!(ev->state & (SHIFTMASK | CONTROLMASK))) killSelection(true);
            m_lassoSaved.assign(static_cast<std::size_t>(getNumItems()), false);
            for (FXint i = 0; i < getNumItems(); ++i) m_lassoSaved[static_cast<std::size_t>(i)] = isItemSelected(i);
            m_lasso = true;
            m_lassoX0 = m_lassoX1 = ev->win_x - m_posX;
            m_lassoY0 = m_lassoY1 = ev->win_y - m_posY;
        }
        return 1;
    }
    if (index != m_current) setCurrentItem(index, true);
    handle(this, FXSEL(SEL_ACTIVATE, 0), ptr);
    return 1;
}

// Ends a lasso without any click notice. Otherwise the click is reported for the row that was
// pressed, even if the pointer has since moved to another one.
long FXIconList::onLeftBtnRelease(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled()) return 0;
    ungrab();
    if (notify(SEL_LEFTBUTTONRELEASE, ptr)) return 1;
    if (m_lasso) {
        m_lasso = false;
        m_lassoSaved.clear();
        return 1;
    }
    if (m_current >= 0) makeItemVisible(m_current);
    handle(this, FXSEL(SEL_DEACTIVATE, 0), ptr);
    const FXint index = m_pressedItem;
    // Cleared before the target is told, so a handler that changes the list finds no press
    // pending.
    m_pressedItem = -1;
    if (index >= 0 && ev) notifyClicks(indexData(index), ev->click_count);
    return 1;
}

long FXIconList::onRightBtnPress(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 0;
    return notify(SEL_RIGHTBUTTONPRESS, ptr);
}

long FXIconList::onRightBtnRelease(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 0;
    return notify(SEL_RIGHTBUTTONRELEASE, ptr);
}

// Applies the selection mode to m_current, which the caller must have set beforehand. Browse mode
// falls to the default case and changes nothing here.
long FXIconList::onActivate(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    const FXuint state = ev ? ev->state : 0;
    const FXuint mode = m_options & ICONLIST_SELECTMASK;
    const FXIconItem* cur = getItem(m_current);
    if (!cur || !cur->isEnabled()) {
        // With no usable current row, an unmodified click clears the selection, except in single
        // and browse mode.
        if (mode != ICONLIST_SINGLESELECT && mode != ICONLIST_BROWSESELECT && !(state & (SHIFTMASK | CONTROLMASK)))
            killSelection(true);
        return 1;
    }
    switch (mode) {
    case ICONLIST_EXTENDEDSELECT:
        // The anchor stays put, so repeated Shift+clicks pivot around it: with anchor 2, clicking
        // 5 selects 2 to 5, and then clicking 1 selects 1 to 2.
        if ((state & SHIFTMASK) && m_anchor >= 0) {
            killSelection(true);
            for (FXint i = std::min(m_anchor, m_current); i <= std::max(m_anchor, m_current); ++i) selectItem(i, true);
        } else if (state & CONTROLMASK) {
            // Ctrl only moves the anchor here; the toggle waits for onDeactivate(), which skips it
            // if the event says the pointer moved.
            m_anchor = m_current;
        } else {
            killSelection(true);
            selectItem(m_current, true);
            m_anchor = m_current;
        }
        break;
    case ICONLIST_SINGLESELECT:
    case ICONLIST_MULTIPLESELECT:
        selectItem(m_current, true);
        m_anchor = m_current;
        break;
    default: break;
    }
    return 1;
}

long FXIconList::onDeactivate(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (ev && (ev->state & CONTROLMASK) && (m_options & ICONLIST_SELECTMASK) == ICONLIST_EXTENDEDSELECT && !ev->moved &&
        m_current >= 0) {
        // Ctrl+click toggles the row once the button comes up.
        if (isItemSelected(m_current)) deselectItem(m_current, true);
        else selectItem(m_current, true);
    }
    return 1;
}

// Steps through the rows by index, whatever the grid shape, so Up equals Left and Down equals
// Right. The event is passed on to onActivate(), which lets Shift extend the range in extended
// mode.
long FXIconList::onKeyPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled() || !ev) return 0;
    if (notify(SEL_KEYPRESS, ptr)) return 1;
    FXint index = m_current;
    switch (ev->code) {
    case KEY::Up:
    case KEY::Left: index = std::max(0, index - 1); break;
    case KEY::Down:
    case KEY::Right: index = std::min(getNumItems() - 1, index + 1); break;
    case KEY::Home: index = 0; break;
    case KEY::End: index = getNumItems() - 1; break;
    default: return 0;
    }
    // Down and End give -1 on an empty list; the key still counts as handled.
    if (index < 0) return 1;
    setCurrentItem(index, true);
    handle(this, FXSEL(SEL_ACTIVATE, 0), ptr);
    makeItemVisible(index);
    return 1;
}

long FXIconList::onQueryTip(FXObject* sender, FXSelector sel, void* ptr)
{
    // The range is checked again because rows may have been removed since the last motion event.
    if ((m_flags & FLAG_TIP) && sender && m_tipItem >= 0 && m_tipItem < getNumItems()) {
        std::string tip = m_items[static_cast<std::size_t>(m_tipItem)]->getTipText();
        if (!tip.empty()) {
            // The sender gets a pointer to a local string, valid only during this call.
            sender->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_SETSTRINGVALUE), &tip);
            return 1;
        }
    }
    return FXWindow::onQueryTip(sender, sel, ptr);
}
