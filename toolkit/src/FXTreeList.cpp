/*
 * Keeps a tree of linked items and shows it as a scrolling list of rows of equal height.
 * getBelow() turns the links into a top-to-bottom walk that layout, painting, hit testing and key
 * handling share. Changes to structure or expansion call recalc(); layoutRows() then stores
 * content positions in the items, which painting and getItemAt() read, so those are out of date
 * until the next layout. The handlers update the current item and selection and report through
 * notify(). A press on a draggable row arms a drag, motion starts it and release ends it.
 */
#include "tarvofox/FXTreeList.h"

#include <algorithm>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"

namespace {
// An odd size leaves one middle pixel for the sign, with kBoxSize / 2 = 4 pixels on either side of
// it.
constexpr FXint kBoxSize = 9;
constexpr FXint kTreeIconGap = 4;
} // namespace

TFX_IMPLEMENT(FXTreeItem, FXObject, nullptr, 0)

FXTreeItem::FXTreeItem(const std::string& text, FXIcon* openIcon, FXIcon* closedIcon, void* data)
    : FXItemBase(text, data), m_openIcon(openIcon), m_closedIcon(closedIcon)
{
}

FXTreeItem::~FXTreeItem() = default;

FXint FXTreeItem::getNumChildren() const
{
    FXint n = 0;
    for (FXTreeItem* c = m_first; c; c = c->m_next) ++n;
    return n;
}

FXint FXTreeItem::depth() const
{
    FXint d = 0;
    for (const FXTreeItem* p = m_parent; p; p = p->m_parent) ++d;
    return d;
}

// Next item in top-to-bottom order, or null after the last. An open item leads to its first child;
// otherwise the walk climbs from the item itself until it finds a next sibling. Take A with
// children B and C, followed by D: A open gives B, C gives D by way of A, and A closed gives D.
// With all set, closed branches are entered too.
FXTreeItem* FXTreeItem::getBelow(bool all) const
{
    if (m_first && (m_expanded || all)) return m_first;
    for (const FXTreeItem* i = this; i; i = i->m_parent)
        if (i->m_next) return i->m_next;
    return nullptr;
}

// Follows the spacing in draw(), so change both together. A 16 pixel icon and a 40 pixel label
// give 16 + 4 + 40 + 4 = 64.
FXint FXTreeItem::getWidth(const FXTreeList* list) const
{
    FXIcon* icon = m_expanded ? m_openIcon : m_closedIcon;
    FXint w = icon ? icon->getWidth() + kTreeIconGap : 0;
    if (list->getFont() && !m_label.empty()) w += list->getFont()->getTextWidth(m_label);
    return w + 4;
}

FXint FXTreeItem::getHeight(const FXTreeList* list) const { return list->getRowHeight(); }

void FXTreeItem::draw(const FXTreeList* list, FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h) const
{
    FXIcon* icon = m_expanded ? m_openIcon : m_closedIcon;
    FXint tx = x + 2;
    if (icon) {
        dc.drawIcon(icon, tx, y + (h - icon->getHeight()) / 2);
        tx += icon->getWidth() + kTreeIconGap;
    }
    FXFont* font = list->getFont();
    if (!font) return;
    const FXint tw = font->getTextWidth(m_label);
    if (m_selected) {
        dc.setForeground(list->getSelBackColor());
        dc.fillRectangle(tx - 1, y, std::min(tw + 2, w), h);
    }
    dc.setFont(font);
    dc.setForeground(m_hasColor ? m_color : (m_selected ? list->getSelTextColor() : list->getTextColor()));
    dc.drawText(tx, y + (h - font->getFontHeight()) / 2, m_label);
}

static const FXMapEntry FXTreeListMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXTreeList::onPaint),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXTreeList::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXTreeList::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_MOTION, 0, FXTreeList::onMotion),
    TFX_MAPFUNC(SEL_DRAGGED, 0, FXTreeList::onDragged),
    TFX_MAPFUNC(SEL_KEYPRESS, 0, FXTreeList::onKeyPress),
};
TFX_IMPLEMENT(FXTreeList, FXScrollArea, FXTreeListMap, TFX_COUNT(FXTreeListMap))

FXTreeList::FXTreeList(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXItemListBase(p, tgt, sel, opts, x, y, w, h)
{
    m_lineColor = m_app ? m_app->getShadowColor() : 0;
    m_dragTypeId = registerDragType("tree-row");
}

FXTreeList::~FXTreeList()
{
    // The app's drag state still names this list as its source, so the drag ends, without a drop,
    // before the items go.
    if (isDragging()) endDrag(false);
    clearItems();
}

FXint FXTreeList::getRowHeight() const { return (m_font ? m_font->getFontHeight() : 12) + 2; }

bool FXTreeList::isItemVisibleRow(const FXTreeItem* item) const
{
    return !((m_options & TREELIST_HIDE_MARKED) && item->isHiddenMarked());
}

void FXTreeList::layout() { layoutRows(getRowHeight(), false); }

// Gives the shown rows their content positions and works out the content size. With root boxes and
// an indent of 16, a top-level row starts at x = 16 and its children at 32; without root boxes, at
// 0 and 16. With textRowsOnly set, rows with an empty label take up height but don't widen the
// content.
void FXTreeList::layoutRows(FXint rowH, bool textRowsOnly)
{
    const FXint base = (m_options & TREELIST_ROOT_BOXES) ? m_indent : 0;
    FXint y = 0, w = 1;
    for (FXTreeItem* it = m_first; it; it = it->getBelow()) {
        const FXint x = base + it->depth() * m_indent;
        if (!isItemVisibleRow(it)) {
            it->setPosition(x, 0);
            continue;
        }
        it->setPosition(x, y);
        y += rowH;
        if (!textRowsOnly || !it->getText().empty()) w = std::max(w, x + it->getWidth(this) + 8);
    }
    m_contentW = w;
    m_contentH = y;
    FXScrollArea::layout();
    m_vbar->setLine(rowH);
}

FXint FXTreeList::getContentWidth() { return m_contentW; }
FXint FXTreeList::getContentHeight() { return m_contentH; }

// The item must not be linked into a tree yet, as its old links are overwritten unread. From here
// on the tree owns it and deleteTree() frees it.
FXTreeItem* FXTreeList::appendItem(FXTreeItem* parent, FXTreeItem* item)
{
    if (!item) return nullptr;
    item->m_parent = parent;
    FXTreeItem*& first = parent ? parent->m_first : m_first;
    FXTreeItem*& last = parent ? parent->m_last : m_last;
    item->m_prev = last;
    item->m_next = nullptr;
    if (last) last->m_next = item;
    else first = item;
    last = item;
    recalc();
    return item;
}

FXTreeItem* FXTreeList::appendItem(FXTreeItem* parent, const std::string& text, FXIcon* openIcon, FXIcon* closedIcon,
                                   void* data)
{
    return appendItem(parent, new FXTreeItem(text, openIcon, closedIcon, data));
}

// Frees an item and its branch, children first, and clears the list's pointers to them so that
// later events don't use a freed item. It doesn't unlink the item from its siblings or parent;
// removeItem() must do that first.
void FXTreeList::deleteTree(FXTreeItem* item)
{
    while (item->m_first) {
        FXTreeItem* c = item->m_first;
        item->m_first = c->m_next;
        deleteTree(c);
    }
    if (m_current == item) m_current = nullptr;
    if (m_anchor == item) m_anchor = nullptr;
    if (m_pressed == item) m_pressed = nullptr;
    if (m_dragItem == item) m_dragItem = nullptr;
    delete item;
}

void FXTreeList::removeItem(FXTreeItem* item)
{
    if (!item) return;
    FXTreeItem*& first = item->m_parent ? item->m_parent->m_first : m_first;
    FXTreeItem*& last = item->m_parent ? item->m_parent->m_last : m_last;
    if (item->m_prev) item->m_prev->m_next = item->m_next;
    else first = item->m_next;
    if (item->m_next) item->m_next->m_prev = item->m_prev;
    else last = item->m_prev;
    deleteTree(item);
    recalc();
}

void FXTreeList::clearItems()
{
    while (m_first) removeItem(m_first);
    m_current = m_anchor = m_pressed = m_dragItem = nullptr;
}

FXint FXTreeList::getNumItems() const
{
    FXint n = 0;
    for (FXTreeItem* it = m_first; it; it = it->getBelow(true)) ++n;
    return n;
}

FXTreeItem* FXTreeList::findItemByData(const void* data) const
{
    for (FXTreeItem* it = m_first; it; it = it->getBelow(true))
        if (it->getData() == data) return it;
    return nullptr;
}

// Does nothing when the item is already current, so SEL_CHANGED isn't repeated. In browse mode the
// selection follows, and its messages go out before SEL_CHANGED. A null item clears the current
// row but leaves the selection alone.
void FXTreeList::setCurrentItem(FXTreeItem* item, bool notifyTarget)
{
    if (item == m_current) return;
    m_current = item;
    if ((m_options & TREELIST_SELECTMASK) == TREELIST_BROWSESELECT && item) {
        killSelection(notifyTarget);
        selectItem(item, notifyTarget);
    }
    if (notifyTarget) notify(SEL_CHANGED, item);
}

bool FXTreeList::selectItem(FXTreeItem* item, bool notifyTarget)
{
    if (!item || item->isSelected()) return false;
    const FXuint mode = m_options & TREELIST_SELECTMASK;
    if (mode == TREELIST_SINGLESELECT || mode == TREELIST_BROWSESELECT) killSelection(notifyTarget);
    item->setSelected(true);
    if (notifyTarget) notify(SEL_SELECTED, item);
    return true;
}

bool FXTreeList::deselectItem(FXTreeItem* item, bool notifyTarget)
{
    if (!item || !item->isSelected()) return false;
    item->setSelected(false);
    if (notifyTarget) notify(SEL_DESELECTED, item);
    return true;
}

bool FXTreeList::killSelection(bool notifyTarget)
{
    bool changed = false;
    // The |= keeps the loop going after the first change, and getBelow(true) reaches selected
    // items inside closed branches.
    for (FXTreeItem* it = m_first; it; it = it->getBelow(true)) changed |= deselectItem(it, notifyTarget);
    return changed;
}

bool FXTreeList::expandTree(FXTreeItem* item, bool notifyTarget)
{
    if (!item || item->isExpanded()) return false;
    item->setExpanded(true);
    recalc();
    if (notifyTarget) notify(SEL_EXPANDED, item);
    return true;
}

bool FXTreeList::collapseTree(FXTreeItem* item, bool notifyTarget)
{
    if (!item || !item->isExpanded()) return false;
    item->setExpanded(false);
    // A current row inside the collapsed branch moves up to it.
    for (FXTreeItem* p = m_current ? m_current->getParent() : nullptr; p; p = p->getParent())
        if (p == item) setCurrentItem(item, notifyTarget);
    recalc();
    if (notifyTarget) notify(SEL_COLLAPSED, item);
    return true;
}

void FXTreeList::makeItemVisible(FXTreeItem* item)
{
    if (!item) return;
    for (FXTreeItem* p = item->getParent(); p; p = p->getParent()) expandTree(p);
    // recalc() just marks the list dirty, while getX() and getY() below need positions that count
    // the rows opened above.
    layout();
    makeVisible(item->getX(), item->getY(), 1, getRowHeight());
}

// Finds a row by y alone, so a point beside the label counts too. With rows of 16 pixels, content
// y 15 is in the first row and 16 in the second.
FXTreeItem* FXTreeList::getItemAt(FXint, FXint y) const
{
    y -= m_posY;
    const FXint rowH = getRowHeight();
    for (FXTreeItem* it = m_first; it; it = it->getBelow()) {
        // layoutRows() gives hidden rows a y of 0, so without this test they would take hits meant
        // for the first shown row.
        if (!isItemVisibleRow(it)) continue;
        if (y >= it->getY() && y < it->getY() + rowH) return it;
    }
    return nullptr;
}

// The y is unused because the caller's item comes from getItemAt(), which has matched the row. The
// conditions mirror boxed in paintRows(), so that clicks work where a box is drawn; keep the two
// alike.
bool FXTreeList::isOnBox(FXTreeItem* item, FXint x, FXint) const
{
    if (!item || !item->getFirst() || !(m_options & TREELIST_SHOWS_BOXES)) return false;
    if (!item->getParent() && !(m_options & TREELIST_ROOT_BOXES)) return false;
    const FXint bx = item->getX() - m_indent / 2 + m_posX;
    return x >= bx - kBoxSize / 2 && x <= bx + kBoxSize / 2;
}

long FXTreeList::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    paintRows(dc, getRowHeight());
    return 1;
}

void FXTreeList::paintRows(FXDCWindow& dc, FXint rowH)
{
    dc.setForeground(m_backColor);
    dc.fillRectangle(0, 0, m_width, m_height);
    dc.setClipRectangle(0, 0, m_viewW, m_viewH);
    for (FXTreeItem* it = m_first; it; it = it->getBelow()) {
        if (!isItemVisibleRow(it)) continue;
        const FXint y = it->getY() + m_posY;
        // Skips rows with no pixel in view: at 16 pixels high, y = -16 is out, while y = -15 still
        // shows one line.
        if (y + rowH <= 0 || y >= m_viewH) continue;
        const FXint x = it->getX() + m_posX;
        const bool boxed = it->getFirst() && (m_options & TREELIST_SHOWS_BOXES) &&
                           (it->getParent() || (m_options & TREELIST_ROOT_BOXES));
        // Without root boxes a top-level row starts at content x 0, which leaves no room on its
        // left for a line or box.
        if ((m_options & TREELIST_SHOWS_LINES) && (it->getParent() || (m_options & TREELIST_ROOT_BOXES))) {
            dc.setForeground(m_lineColor);
            dc.setLineStyle(1);
            dc.drawLine(x - m_indent / 2, y + rowH / 2, x - 1, y + rowH / 2);
            dc.setLineStyle(0);
        }
        if (boxed) {
            const FXint bx = x - m_indent / 2 - kBoxSize / 2, by = y + (rowH - kBoxSize) / 2;
            dc.setForeground(m_backColor);
            dc.fillRectangle(bx, by, kBoxSize, kBoxSize);
            dc.setForeground(m_lineColor);
            dc.drawRectangle(bx, by, kBoxSize, kBoxSize);
            dc.setForeground(m_textColor);
            dc.drawLine(bx + 2, by + kBoxSize / 2, bx + kBoxSize - 3, by + kBoxSize / 2);
            if (!it->isExpanded()) dc.drawLine(bx + kBoxSize / 2, by + 2, bx + kBoxSize / 2, by + kBoxSize - 3);
        }
        drawRow(dc, it, x, y, rowH);
    }
}

void FXTreeList::drawRow(FXDCWindow& dc, const FXTreeItem* item, FXint x, FXint y, FXint rowH) const
{
    item->draw(this, dc, x, y, m_viewW - x, rowH);
}

long FXTreeList::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    m_flags &= ~FLAG_TIP;
    if (!isEnabled() || !ev) return 0;
    setFocus();
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    FXTreeItem* item = getItemAt(ev->win_x, ev->win_y);
    m_pressed = item;
    if (!item) {
        if ((m_options & TREELIST_SELECTMASK) == TREELIST_EXTENDEDSELECT) killSelection(true);
        return 1;
    }
    if (isOnBox(item, ev->win_x, ev->win_y)) {
        if (item->isExpanded()) collapseTree(item, true);
        else expandTree(item, true);
        // Forgetting the item keeps the release from sending a click or command for a press on a
        // box.
        m_pressed = nullptr;
        return 1;
    }
    if (!item->isEnabled()) return 1;
    setCurrentItem(item, true);
    const FXuint mode = m_options & TREELIST_SELECTMASK;
    // A plain click in extended mode starts a new selection, while Ctrl keeps the other rows and
    // toggles this one, as clicks do in multiple mode.
    if (mode == TREELIST_EXTENDEDSELECT && !(ev->state & CONTROLMASK)) killSelection(true);
    if (mode == TREELIST_MULTIPLESELECT || (mode == TREELIST_EXTENDEDSELECT && (ev->state & CONTROLMASK))) {
        if (item->isSelected()) deselectItem(item, true);
        else selectItem(item, true);
    } else {
        selectItem(item, true);
    }
    m_armed = item->isDraggable();
    grab();
    return 1;
}

long FXTreeList::onMotion(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev) return 0;
    if (isDragging()) {
        handle(this, FXSEL(SEL_DRAGGED, 0), ptr);
        return 1;
    }
    if (m_armed && ev->moved && m_pressed) {
        // Disarmed before the attempt, so one press tries to start a drag once, even if
        // beginDrag() refuses.
        m_armed = false;
        if (beginDrag({m_dragTypeId})) {
            m_dragItem = m_pressed;
            notify(SEL_BEGINDRAG, m_dragItem);
            handle(this, FXSEL(SEL_DRAGGED, 0), ptr);
        }
        return 1;
    }
    return notify(SEL_MOTION, ptr);
}

long FXTreeList::onDragged(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev || !isDragging()) return 0;
    // Must come before didAccept(): it sends the motion to the window under the pointer, whose
    // answer picks the cursor.
    handleDrag(ev->root_x, ev->root_y);
    if (m_app) setDragCursor(m_app->getDefaultCursor(didAccept() ? DEF_DNDMOVE_CURSOR : DEF_DNDSTOP_CURSOR));
    notify(SEL_DRAGGED, ptr);
    return 1;
}

long FXTreeList::onLeftBtnRelease(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    ungrab();
    m_armed = false;
    if (!isEnabled()) return 0;
    if (isDragging()) {
        endDrag(didAccept());
        setDragCursor(nullptr);
        // If the drop removed the dragged item, deleteTree() has set m_dragItem to null, and the
        // target gets that null here.
        notify(SEL_ENDDRAG, m_dragItem);
        m_dragItem = nullptr;
        m_pressed = nullptr;
        return 1;
    }
    if (notify(SEL_LEFTBUTTONRELEASE, ptr)) return 1;
    FXTreeItem* item = m_pressed;
    m_pressed = nullptr;
    if (!item || !ev) return 1;
    if (ev->click_count == 1) notify(SEL_CLICKED, item);
    else if (ev->click_count == 2) {
        notify(SEL_DOUBLECLICKED, item);
        if (item->isExpanded()) collapseTree(item, true);
        else expandTree(item, true);
    }
    notify(SEL_COMMAND, item);
    return 1;
}

long FXTreeList::onKeyPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled() || !ev) return 0;
    if (notify(SEL_KEYPRESS, ptr)) return 1;
    FXTreeItem* cur = m_current;
    switch (ev->code) {
    case KEY::Down:
        if (!cur) cur = m_first;
        else if (cur->getBelow()) cur = cur->getBelow();
        break;
    case KEY::Up:
        if (cur) {
            FXTreeItem* prev = nullptr;
            // Items have no link to the row above, so the walk from the top remembers the last row
            // before cur. On the first row prev stays null and cur doesn't move.
            for (FXTreeItem* it = m_first; it && it != cur; it = it->getBelow()) prev = it;
            if (prev) cur = prev;
        }
        break;
    case KEY::Right:
        if (cur) expandTree(cur, true);
        return 1;
    case KEY::Left:
        // On an open row the first press closes it and keeps it current; the next one moves to its
        // parent.
        if (cur && cur->isExpanded()) collapseTree(cur, true);
        else if (cur && cur->getParent()) cur = cur->getParent();
        break;
    default: return 0;
    }
    if (cur) {
        setCurrentItem(cur, true);
        if ((m_options & TREELIST_SELECTMASK) != TREELIST_BROWSESELECT) {
            killSelection(true);
            selectItem(cur, true);
        }
        makeItemVisible(cur);
    }
    return 1;
}
