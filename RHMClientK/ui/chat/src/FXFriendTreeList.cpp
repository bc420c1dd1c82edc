#include "chat/FXFriendTreeList.h"

#include <algorithm>

#include "platform/Seam.h"
#include "platform/Trace.h"
#include "tarvofox/FXFont.h"

TFX_IMPLEMENT(FXFriendTreeList, FXTreeList, nullptr, 0)

FXFriendTreeList::FXFriendTreeList(FXComposite* parent, FXObject* target, FXSelector id, FXuint options, FXint x,
                                   FXint y, FXint w, FXint h)
    : FXTreeList(parent, target, id, options, x, y, w, h)
{
}

FXint FXFriendTreeList::friendRowHeight() const
{
    const FXint font = (m_font ? m_font->getFontHeight() : 12) + 1;
    return (std::max(font, m_minRowHeight) + 2) & ~1;
}

// Rows of the friend list's own height; a row without text does not widen the list.
void FXFriendTreeList::layout() { layoutRows(friendRowHeight(), true); }

FXTreeItem* FXFriendTreeList::getItemAt(FXint x, FXint y) const
{
    x -= m_posX;
    y -= m_posY;
    const FXint rowH = friendRowHeight();
    for (FXTreeItem* it = m_first; it; it = it->getBelow()) {
        if (!isItemVisibleRow(it)) continue;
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
    return row && row->getParent() ? static_cast<const std::string*>(row->getData()) : nullptr;
}

bool FXFriendTreeList::DropFriend(FXTreeItem* dragged, FXint x, FXint y)
{
    FXTreeItem* target = getItemAt(x, y);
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
    DWORD result = 1;
    chat::IFriendMoveCalls& calls = platform::InstalledSeam(m_calls, "the friend tree's move calls (setMoveCalls)");
    if (!calls.MoveFriendToGroup(GroupIdOf(target), *account, result) || result != 0) return true;
    FXTreeItem* moved = appendItem(target, dragged->getText());
    moved->setData(dragged->getData());
    removeItem(dragged);
    moved->setDraggable(true);
    m_dragged = moved;
    return true;
}
