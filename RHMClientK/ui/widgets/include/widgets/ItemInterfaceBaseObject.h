// The holder of an item list's items: an interface object (a kind of
// CLASS_INTERFACEOBJECT whose own code stays 0) that holds the items the list's rows
// show and runs the row operations on the list.
#pragma once

#include "objects/BaseObject.h"

class CYItemObject;
class FXYItemList;
class FXYItem;

class CYItemInterfaceBaseObject : public CYObject {
public:
    using CYObject::CYObject;
    bool IsKindOf(LONG code) const override { return code == CLASS_INTERFACEOBJECT || CYObject::IsKindOf(code); }
    // Items held for a list are never drawn in the scene.
    bool DrawSelf(IObjectView&) override { return false; }

    // Rows: appended with the durability mark and the marks asked for, inserted
    // without marks; both draggable and holding the item.
    BYTE AppendItem(CYItemObject* item, bool markNew = false, bool markLimit = false, bool markSale = false);
    BYTE InsertItem(LONG index, CYItemObject* item);
    // The item is let go (not deleted) and its row removed.
    BYTE RemoveItemAt(LONG index);
    BYTE RemoveItem(CYItemObject* item);
    // Every row goes; ClearItems lets the items go, DeleteAllItems deletes them.
    BYTE ClearItems();
    BYTE DeleteAllItems();
    FXYItem* FindItemByKind(LONG kind) const;
    // The list's type id; its drag kind follows from it.
    BYTE SetDragKind(LONG typeId);

    FXYItemList* list = nullptr;
    LONG listKind = 0;

private:
    void LetGo(CYItemObject* item);
};
