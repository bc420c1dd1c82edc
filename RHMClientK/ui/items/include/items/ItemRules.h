// Item facts the item dialogs share.
#pragma once

#include "platform/Types.h"

class CYItemObject;

// A bound item carries the tag text of language string 33 (any case): it cannot be
// traded, combined, repaired, sold or given.
bool IsBoundItem(const CYItemObject* item);
// The dress mark of an item's template: the first value of its first id list; 0 for
// none or no item. -1 whole-body dress, -2 couple dress, -3 dress for the water.
LONG DressMark(const CYItemObject* item);
