// How the shop menu sorts its goods: the tab a good goes to, the row mark its shop code
// gives, the body-kind text, and the ten sort keys of the sort box.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"
#include "tarvofox/fxdefs.h"

class CYItemObject;

// The tab of a good from the shop: 1 dress of slots 7 to 10, else 0; 3 for a code whose
// first letter is not G or g; 2 for a set piece whatever its code. An empty code
// leaves the first two.
int ShopTabOf(const CYItemObject& good, const std::string& code);
// The row mark of a code's first letter: N the first, L the second, S the third (any
// case); none (0) otherwise.
FXuint ShopMarkOf(const std::string& code);
// The body-kind text's language string: 156 for dress of the first body kind (and the
// four wedding dresses 393961..393964), 155 for other dress (and 393929..393932), 153
// for a good that is no dress.
int BodyKindTextOf(const CYItemObject& good);

// The sort box's keys.
enum class ShopSortKey { Name, BodyKind, Price, Durability, Level, Group0, Group1, Group2, Group3, Group4 };
inline constexpr int kShopSortKeys = 10;
// Sorts the goods by the key in place. Keys by value are an insertion sort from the
// front that moves a good ahead of earlier ones while its key is greater than or equal
// to theirs: descending, equal keys in reverse order of arrival (so they swap each
// time). The group keys order by a list of dress slots and keep the order inside a
// group; goods that are no dress come last.
void SortGoods(std::vector<CYItemObject*>& goods, ShopSortKey key);
