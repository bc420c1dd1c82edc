// The item holder's row operations on its list.
#include "widgets/ItemInterfaceBaseObject.h"

#include "objects/ItemObject.h"
#include "tarvofox/FXIcon.h"
#include "widgets/FXYItemList.h"
#include "widgets/ItemListHooks.h"
#include "widgets/UDNDManager.h"

namespace {
// The first attached icon fills both icon arguments, and an item with no icons gets null for both.
FXYItem* MakeRow(CYItemObject* item, FXuint state)
{
    const std::string name = item->name.c_str();
    const auto& icons = item->AttachInfo().icons;
    FXIcon* icon = icons.empty() ? nullptr : icons.front();
    FXYItem* row = FXYItem::ForItem(name + "\t" + name, icon, icon, item);
    row->setState(state);
    return row;
}
} // namespace

// Detaches the item from this holder without deleting it. Null is accepted, so rows that carry no
// item can be passed straight through.
void CYItemInterfaceBaseObject::LetGo(CYItemObject* item)
{
    if (!item) return;
    item->Detach();
    UnlinkDescendant(item);
    item->parent = nullptr;
}

BYTE CYItemInterfaceBaseObject::AppendItem(CYItemObject* item, bool markNew, bool markLimit, bool markSale)
{
    if (!item || !list) return 0;
    // Appended rows always show durability and can be dragged; InsertItem sets only the drag
    // state.
    FXuint state = ITEM_MARK_DURABILITY | ITEM_DRAGGABLE;
    if (markNew) state |= ITEM_MARK_NEW;
    if (markLimit) state |= ITEM_MARK_LIMIT;
    if (markSale) state |= ITEM_MARK_SALE;
    list->appendItem(MakeRow(item, state));
    AttachChild(item);
    return 1;
}

BYTE CYItemInterfaceBaseObject::InsertItem(LONG index, CYItemObject* item)
{
    if (!item || !list) return 0;
    list->insertItem(index, MakeRow(item, ITEM_DRAGGABLE));
    AttachChild(item);
    return 1;
}

BYTE CYItemInterfaceBaseObject::RemoveItemAt(LONG index)
{
    if (!list) return 0;
    const FXIconItem* row = list->getItem(index);
    // A row that does not exist counts as already removed, hence 1.
    if (!row) return 1;
    LetGo(FXYItem::ItemOf(row));
    // Compared before the removal, while the index and the current row still refer to the same
    // list.
    if (listKind == 14 && index == list->getCurrentItem()) ClearTradeDescription();
    list->removeItem(index);
    return 1;
}

BYTE CYItemInterfaceBaseObject::RemoveItem(CYItemObject* item)
{
    if (!list) return 0;
    LetGo(item);
    // Read before the removal, which can change the current row.
    const FXint current = list->getCurrentItem();
    const FXint index = list->removeItemByData(item);
    if (listKind == 14 && index >= 0 && index == current) ClearTradeDescription();
    return 1;
}

// The items survive this call; only the rows go. DeleteAllItems is the variant that frees them.
BYTE CYItemInterfaceBaseObject::ClearItems()
{
    if (!list) return 0;
    for (FXint i = 0; i < list->getNumItems(); ++i) LetGo(FXYItem::ItemOf(list->getItem(i)));
    list->clearItems();
    return 1;
}

BYTE CYItemInterfaceBaseObject::DeleteAllItems()
{
    if (!list) return 0;
    for (FXint i = 0; i < list->getNumItems(); ++i) {
        CYItemObject* item = FXYItem::ItemOf(list->getItem(i));
        if (!item) continue;
        // The item leaves the holder's chain before it is freed, so no link to it remains.
        LetGo(item);
        delete item;
        // The row outlives its item until clearItems, so its pointer is emptied here.
        list->getItem(i)->setData(nullptr);
    }
    list->clearItems();
    return 1;
}

// Returns the first match in list order, or null.
FXYItem* CYItemInterfaceBaseObject::FindItemByKind(LONG kind) const
{
    if (!list) return nullptr;
    for (FXint i = 0; i < list->getNumItems(); ++i) {
        auto* row = dynamic_cast<FXYItem*>(list->getItem(i));
        if (row && row->getItemObject() && row->getItemObject()->IsKindOf(kind)) return row;
    }
    return nullptr;
}

// A type id with no place kind gives -1, which leaves the list unable to start or receive a drag.
BYTE CYItemInterfaceBaseObject::SetDragKind(LONG typeId)
{
    listKind = typeId;
    if (list) list->SetDragType(UDNDManager::KindOfWidget(true, typeId));
    return 1;
}
