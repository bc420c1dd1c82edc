// Item facts the item dialogs share.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Types.h"

class CYItemObject;

// A bound item carries the tag text of language string 33 (any case): it cannot be
// traded, combined, repaired, sold or given.
bool IsBoundItem(const CYItemObject* item);
// The dress mark of an item's template: the first value of its first id list; 0 for
// none or no item. -1 whole-body dress, -2 couple dress, -3 dress for the water.
LONG DressMark(const CYItemObject* item);
// An item's durability as the detail labels show it: language string 740 for an item
// without one (-1), else "%3.1f" days followed by language string 187.
std::string DurabilityText(const CYItemObject* item);
// A count the user typed, read as a decimal integer: leading blanks and a sign are
// taken, reading stops at the first other character, and a number past the 32-bit
// range reads as the nearest end of it (so a long row of digits cannot wrap round).
// No digits read as 0.
std::int64_t ParseTypedCount(const std::string& text);
// A good's template fits an avatar of body kind `sex` (a template of kind 2 fits both).
bool FitsBody(const CYItemObject& good, LONG sex);
