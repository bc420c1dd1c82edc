/*
 * Draws a friend tree with its own row height and moves friends between groups by drag and drop.
 * Layout, painting and hit testing take the height from one method, so the three agree on where a
 * row stands. Top-level rows stand for groups and keep an integer id in their data slot; rows
 * below them keep a pointer to an account name there. A drop looks for the group under the
 * pointer, asks the installed move calls, and replaces the row only once they agree.
 */
#include "chat/FXFriendTreeList.h"

#include <algorithm>

#include "platform/Seam.h"
#include "platform/Trace.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"

static const FXMapEntry FXFriendTreeListMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXFriendTreeList::onPaint),
};
TFX_IMPLEMENT(FXFriendTreeList, FXTreeList, FXFriendTreeListMap, TFX_COUNT(FXFriendTreeListMap))

FXFriendTreeList::FXFriendTreeList(FXComposite* parent, FXObject* target, FXSelector id, FXuint options, FXint x,
                                   FXint y, FXint w, FXint h)
    : FXTreeList(parent, target, id, options, x, y, w, h)
{
}

FXint FXFriendTreeList::friendRowHeight() const
{
    const FXint font = (m_font ? m_font->getFontHeight() : 12) + 1;
    // Gives an even height above the larger of the two values: 13 becomes 14, and 16 becomes 18.
    return (std::max(font, m_minRowHeight) + 2) & ~1;
}

// Rows of the friend list's own height; a row without text does not widen the list.
void FXFriendTreeList::layout() { layoutRows(friendRowHeight(), true); }

long FXFriendTreeList::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    paintRows(dc, friendRowHeight());
    return 1;
}

// A row's text stands 6 pixels after its icon. A selected row keeps the list's back
// behind its text: a rounded frame in the selection colour marks it, from just before
// the text to a little short of the scroll bar.
void FXFriendTreeList::drawRow(FXDCWindow& dc, const FXTreeItem* item, FXint x, FXint y, FXint rowH) const
{
    const FXIcon* icon = item->isExpanded() ? item->getOpenIcon() : item->getClosedIcon();
    FXint tx = x + 6;
    if (icon) {
        dc.drawIcon(icon, x + 2, y + (rowH - icon->getHeight()) / 2);
        tx += icon->getWidth();
    }
    if (!m_font) return;
    const FXint textH = m_font->getFontHeight();
    const FXint ty = y + (rowH - textH) / 2;
    if (item->isSelected()) {
        dc.setForeground(m_selBackColor);
        dc.drawRoundRectangle(tx - 2, ty - 2, std::max(1, m_viewW - 5 - (tx - 2)), textH + 3, 4);
    }
    dc.setFont(m_font);
    // A colour set on the row itself wins over the selection's text colour.
    dc.setForeground(item->hasTextColor() ? item->getTextColor() : item->isSelected() ? m_selTextColor : m_textColor);
    dc.drawText(tx, ty, item->getText());
}

FXTreeItem* FXFriendTreeList::getItemAt(FXint x, FXint y) const
{
    x -= m_posX;
    y -= m_posY;
    const FXint rowH = friendRowHeight();
    for (FXTreeItem* it = m_first; it; it = it->getBelow()) {
        if (!isItemVisibleRow(it)) continue;
        // Once y falls inside a row the search ends, so a point more than one indent to the left
        // of that row hits nothing.
        if (y >= it->getY() && y < it->getY() + rowH) return x >= it->getX() - m_indent ? it : nullptr;
    }
    return nullptr;
}

int FXFriendTreeList::GroupIdOf(const FXTreeItem* row)
{
    return row ? static_cast<int>(reinterpret_cast<std::intptr_t>(row->getData())) : 0;
}

void FXFriendTreeList::SetGroupId(FXTreeItem* row, int id)
{
    row->setData(reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
}

const std::string* FXFriendTreeList::AccountOf(const FXTreeItem* row)
{
    // Only a row with a parent holds a string pointer; a group's data is a number and must not be
    // read as one.
    return row && row->getParent() ? static_cast<const std::string*>(row->getData()) : nullptr;
}

bool FXFriendTreeList::DropFriend(FXTreeItem* dragged, FXint x, FXint y)
{
    FXTreeItem* target = getItemAt(x, y);
    // A drop on a friend's row counts as a drop on the group that holds it.
    if (target && !target->isDropAllowed()) target = target->getParent();
    if (!target || !target->isDropAllowed()) return false;
    if (target == getCurrentItem()) {
        platform::Trace("Same Tree Item onDndRequest \n");
        return true;
    }
    const std::string* account = AccountOf(dragged);
    if (!dragged || !account) return false;
    m_dropTarget = target;
    m_dragged = dragged;
    setCurrentItem(dragged);
    // Starts at 1 so that a call which leaves the result untouched counts as a refusal and the
    // tree stays as it was.
    DWORD result = 1;
    chat::IFriendMoveCalls& calls = platform::InstalledSeam(m_calls, "the friend tree's move calls (setMoveCalls)");
    if (!calls.MoveFriendToGroup(GroupIdOf(target), *account, result) || result != 0) return true;
    FXTreeItem* moved = appendItem(target, dragged->getText());
    // The new row carries the same data pointer, so the account name must outlive both rows.
    moved->setData(dragged->getData());
    removeItem(dragged);
    moved->setDraggable(true);
    m_dragged = moved;
    return true;
}
