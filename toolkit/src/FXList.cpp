/*
 * Keeps a column of equally tall rows, draws those in view and turns mouse and key input into a
 * current row and a selection. Painting, hit testing, paging and the content size all go by
 * getItemHeight, so the height cached in m_rowHeight has to follow changes to the items. A press
 * moves the current row, lets clickSelect apply the selection mode and is remembered in m_pressed;
 * the release then reports the click. The list owns its items and deletes them.
 */
#include "tarvofox/FXList.h"

#include <algorithm>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"

namespace {
constexpr FXint kRowPad = 1;
constexpr FXint kSideMargin = 2;
constexpr FXint kListIconGap = 3;
} // namespace

TFX_IMPLEMENT(FXListItem, FXObject, nullptr, 0)

FXint FXListItem::getWidth(const FXList* list) const
{
    // The sum mirrors the steps of tx in draw; change both together, or the content width no
    // longer fits what is drawn. A 16-pixel icon with a 40-pixel label gives 4 + 19 + 40 = 63.
    FXint w = kSideMargin * 2;
    if (m_icon) w += m_icon->getWidth() + kListIconGap;
    if (list->getFont() && !m_label.empty()) w += list->getFont()->getTextWidth(m_label);
    return w;
}

FXint FXListItem::getHeight(const FXList* list) const
{
    const FXint th = list->getFont() ? list->getFont()->getFontHeight() : 0;
    const FXint ih = m_icon ? m_icon->getHeight() : 0;
    return std::max(th, ih) + 2 * kRowPad;
}

void FXListItem::draw(const FXList* list, FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h) const
{
    if (m_selected) {
        dc.setForeground(list->getSelBackColor());
        dc.fillRectangle(x, y, w, h);
    }
    FXint tx = x + kSideMargin;
    if (m_icon) {
        dc.drawIcon(m_icon, tx, y + (h - m_icon->getHeight()) / 2);
        tx += m_icon->getWidth() + kListIconGap;
    }
    if (!m_label.empty() && list->getFont()) {
        dc.setFont(list->getFont());
        dc.setForeground(m_selected ? list->getSelTextColor() : list->getTextColor());
        dc.drawText(tx, y + (h - list->getFont()->getFontHeight()) / 2, m_label);
    }
}

static const FXMapEntry FXListMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXList::onPaint),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXList::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXList::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_KEYPRESS, 0, FXList::onKeyPress),
    TFX_MAPFUNC(SEL_QUERY_TIP, 0, FXList::onQueryTip),
};
TFX_IMPLEMENT(FXList, FXScrollArea, FXListMap, TFX_COUNT(FXListMap))

FXList::FXList(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXIndexedList(p, tgt, sel, opts, x, y, w, h)
{
}

FXList::~FXList() { clearItems(); }

FXint FXList::getItemHeight() const
{
    // The font height is checked as well as the pointer, so a font that changes size in place
    // still makes the cached height stale.
    const FXint th = m_font ? m_font->getFontHeight() : 0;
    // Rows that wrap are as tall as the width makes them.
    if (m_rowHeight.rows < 0 || m_rowHeight.font != m_font || m_rowHeight.fontHeight != th ||
        m_rowHeight.width != m_width) {
        FXint h = th + 2 * kRowPad;
        for (const FXListItem* it : m_items) h = std::max(h, it->getHeight(this));
        // At least 1, because getItemAt, onPaint and onKeyPress divide by this value.
        m_rowHeight = RowHeight{std::max(h, 1), m_font, th, m_width};
    }
    return m_rowHeight.rows;
}

FXint FXList::getContentWidth()
{
    FXint w = 1;
    for (const FXListItem* it : m_items) w = std::max(w, it->getWidth(this));
    return w;
}

FXint FXList::getContentHeight() { return getItemHeight() * getNumItems(); }
FXint FXList::getDefaultWidth() { return FXScrollArea::getDefaultWidth(); }
FXint FXList::getDefaultHeight()
{
    // Without a row count, room for up to five rows is asked for: eight rows of 18 pixels give 5 *
    // 18 + 2 = 92, an empty list gives 2.
    return getItemHeight() * (m_numVisible > 0 ? m_numVisible : std::min(getNumItems(), 5)) + 2;
}

void FXList::setNumVisible(FXint rows)
{
    rows = std::max(rows, 0);
    if (rows == m_numVisible) return;
    m_numVisible = rows;
    recalc();
}

void FXList::layout()
{
    FXScrollArea::layout();
    m_vbar->setLine(getItemHeight());
}

FXint FXList::appendItem(FXListItem* item) { return insertItem(getNumItems(), item); }

FXint FXList::appendItem(const std::string& text, FXIcon* icon, void* data)
{
    return appendItem(new FXListItem(text, icon, data));
}

FXint FXList::insertItem(FXint index, FXListItem* item)
{
    if (!item) return -1;
    index = std::clamp(index, 0, getNumItems());
    m_items.insert(m_items.begin() + index, item);
    // A new item can only raise the shared height, so one comparison keeps a valid cache right
    // without a scan. A stale -1 stays and is worked out at the next getItemHeight.
    if (m_rowHeight.rows >= 0) m_rowHeight.rows = std::max(m_rowHeight.rows, item->getHeight(this));
    // Current row and anchor stay with their items: current 2 becomes 3 when an item goes in at 1.
    // An unset -1 is below the clamped index and is left alone.
    if (m_current >= index) ++m_current;
    if (m_anchor >= index) ++m_anchor;
    if (m_current < 0 && (m_options & LIST_SELECTMASK) == LIST_BROWSESELECT) {
        m_current = index;
        item->setSelected(true);
    }
    recalc();
    return index;
}

void FXList::removeItem(FXint index)
{
    if (index < 0 || index >= getNumItems()) return;
    // Only the tallest row going changes the height rows share.
    if (m_rowHeight.rows >= 0 && m_items[static_cast<std::size_t>(index)]->getHeight(this) >= m_rowHeight.rows)
        m_rowHeight.rows = -1;
    delete m_items[static_cast<std::size_t>(index)];
    m_items.erase(m_items.begin() + index);
    // The count is already one lower here. With three rows and current 2, removing row 0 or row 2
    // gives 1; removing the only row gives -1.
    if (m_current > index || m_current >= getNumItems()) --m_current;
    if (m_anchor > index || m_anchor >= getNumItems()) --m_anchor;
    // The release that follows then finds -1 and reports no click for a row that is gone.
    if (m_pressed == index) m_pressed = -1;
    recalc();
}

void FXList::clearItems()
{
    for (FXListItem* it : m_items) delete it;
    m_items.clear();
    m_rowHeight.rows = -1;
    m_current = m_anchor = m_pressed = -1;
    recalc();
}

FXint FXList::findItem(const std::string& text) const
{
    for (FXint i = 0; i < getNumItems(); ++i)
        if (m_items[static_cast<std::size_t>(i)]->getText() == text) return i;
    return -1;
}

const std::string& FXList::getItemText(FXint index) const
{
    // The result is a reference, so a missing item is answered with m_empty, which outlives the
    // call as a temporary would not.
    const FXListItem* it = getItem(index);
    return it ? it->getText() : m_empty;
}

void* FXList::getItemData(FXint index) const
{
    const FXListItem* it = getItem(index);
    return it ? it->getData() : nullptr;
}

void FXList::setListStyle(FXuint style)
{
    // Only the selection mode and auto-select bits are replaced; other bits in style are ignored,
    // and rows already selected stay so.
    const FXuint mask = LIST_SELECTMASK | LIST_AUTOSELECT;
    m_options = (m_options & ~mask) | (style & mask);
}

void FXList::makeItemVisible(FXint index)
{
    if (index < 0 || index >= getNumItems()) return;
    // A pending layout comes first, so that the scroll is worked out from up-to-date sizes.
    if (needsLayout()) layout();
    const FXint h = getItemHeight();
    makeVisible(0, index * h, 1, h);
}

FXint FXList::getItemAt(FXint x, FXint y) const
{
    if (x < 0 || y < 0 || x >= m_viewW || y >= m_viewH) return -1;
    // Scrolling down makes m_posY negative, so subtracting it turns a view position into a content
    // position: y 25 with m_posY -40 and rows of 20 gives 65 / 20, row 3.
    const FXint index = (y - m_posY) / getItemHeight();
    return (index >= 0 && index < getNumItems()) ? index : -1;
}

long FXList::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    dc.setForeground(m_backColor);
    dc.fillRectangle(0, 0, m_width, m_height);
    dc.setClipRectangle(0, 0, m_viewW, m_viewH);
    const FXint h = getItemHeight();
    // Rows outside the view are skipped. With rows of 20, m_posY -30 and a view height of 100,
    // rows 1 to 6 are drawn, and the clip rectangle cuts the first and last.
    const FXint first = std::max(0, -m_posY / h);
    const FXint last = std::min(getNumItems() - 1, (m_viewH - m_posY) / h);
    for (FXint i = first; i <= last; ++i) {
        m_items[static_cast<std::size_t>(i)]->draw(this, dc, m_posX, m_posY + i * h,
                                                   std::max(m_viewW, getContentWidth()), h);
        if (i == m_current && hasFocus()) dc.drawFocusRectangle(m_posX + 1, m_posY + i * h + 1, m_viewW - 2, h - 2);
    }
    return 1;
}

void FXList::clickSelect(FXint index, FXuint state)
{
    switch (m_options & LIST_SELECTMASK) {
    case LIST_SINGLESELECT:
        if (isItemSelected(index)) deselectItem(index, true);
        else selectItem(index, true);
        break;
    case LIST_MULTIPLESELECT:
        if (isItemSelected(index)) deselectItem(index, true);
        else selectItem(index, true);
        m_anchor = index;
        break;
    case LIST_EXTENDEDSELECT:
        // A Shift range leaves the anchor where it is, so the next one starts from the same row:
        // with anchor 5, row 2 selects 2 to 5, and row 7 after that selects 5 to 7.
        if (state & SHIFTMASK && m_anchor >= 0) {
            killSelection(true);
            for (FXint i = std::min(m_anchor, index); i <= std::max(m_anchor, index); ++i) selectItem(i, true);
        } else if (state & CONTROLMASK) {
            if (isItemSelected(index)) deselectItem(index, true);
            else selectItem(index, true);
            m_anchor = index;
        } else {
            killSelection(true);
            selectItem(index, true);
            m_anchor = index;
        }
        break;
    default: // browse: the current row is the selection
        break;
    }
}

long FXList::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    m_flags &= ~FLAG_TIP;
    if (!isEnabled() || !ev) return 0;
    setFocus();
    // A non-zero answer ends the press here, before the pressed row, the selection or the grab
    // changes.
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    const FXint index = getItemAt(ev->win_x, ev->win_y);
    // Stored even when it is -1, so that the release after a press on empty space reports no
    // click.
    m_pressed = index;
    if (index < 0) {
        if ((m_options & LIST_SELECTMASK) == LIST_EXTENDEDSELECT && !(ev->state & (SHIFTMASK | CONTROLMASK)))
            killSelection(true);
        return 1;
    }
    if (!m_items[static_cast<std::size_t>(index)]->isEnabled()) return 1;
    setCurrentItem(index, true);
    clickSelect(index, ev->state);
    grab();
    return 1;
}

long FXList::onLeftBtnRelease(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    // Comes before the early returns, so that a list disabled while the button was down still lets
    // go of the mouse.
    ungrab();
    if (!isEnabled() || !ev) return 0;
    if (notify(SEL_LEFTBUTTONRELEASE, ptr)) return 1;
    // The click belongs to the row that was pressed, wherever the pointer is when the button comes
    // up.
    const FXint index = m_pressed;
    m_pressed = -1;
    if (index < 0) return 1;
    makeItemVisible(index);
    notifyClicks(indexData(index), ev->click_count);
    return 1;
}

long FXList::onKeyPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled() || !ev) return 0;
    if (notify(SEL_KEYPRESS, ptr)) return 1;
    FXint index = m_current;
    // A view lower than one row still pages by one row, so the page keys do not stall.
    const FXint page = std::max(1, m_viewH / getItemHeight());
    switch (ev->code) {
    case KEY::Up:
    case KEY::KP_Up: index = std::max(0, index - 1); break;
    case KEY::Down:
    case KEY::KP_Down: index = std::min(getNumItems() - 1, index + 1); break;
    case KEY::Home:
    case KEY::KP_Home: index = 0; break;
    case KEY::End:
    case KEY::KP_End: index = getNumItems() - 1; break;
    case KEY::Page_Up: index = std::max(0, index - page); break;
    case KEY::Page_Down: index = std::min(getNumItems() - 1, index + page); break;
    case KEY::space:
        if (m_current >= 0) clickSelect(m_current, ev->state);
        return 1;
    case KEY::Return:
    case KEY::KP_Enter:
        if (m_current >= 0) notify(SEL_COMMAND, indexData(m_current));
        return 1;
    default: return 0;
    }
    // Both tests are needed: in an empty list Down and End give -1, but Up and Home give 0.
    if (index < 0 || getNumItems() == 0) return 1;
    setCurrentItem(index, true);
    // Only Shift is passed on. A move with Control therefore replaces the selection and moves the
    // anchor like a plain one, instead of toggling the row.
    if ((m_options & LIST_SELECTMASK) == LIST_EXTENDEDSELECT) clickSelect(index, ev->state & SHIFTMASK);
    makeItemVisible(index);
    return 1;
}

long FXList::onQueryTip(FXObject* sender, FXSelector sel, void* ptr) { return FXWindow::onQueryTip(sender, sel, ptr); }
