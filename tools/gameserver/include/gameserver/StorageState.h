// What storage furniture holds: items of the furniture's owner put into a wardrobe or
// chest of the owner's room, in the order they went in, up to the furniture's
// capacity. A stored item stays the owner's (its object stays with the owner's client)
// but is out of the inventory until it is taken back or sold.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameState.h"

namespace gameserver {

// Ten items a size class; storage furniture is of the first.
inline constexpr int kStorageCapacity = 10;

// The answers of opening a container, as the client reads them.
enum : DWORD { kContainerOpened = 0, kNoContainer = 1, kNotYourContainer = 3 };

enum class StoreResult { stored, refused, full };
// The account's own item (not worn, no money or furniture) into the furniture, which
// must be the account's too; refused for anything else, full at the capacity.
StoreResult StoreItem(GameState& state, const std::string& account, std::int64_t item, std::int64_t furniture,
                      int capacity = kStorageCapacity);
// The items in the furniture, in the order they went in.
std::vector<std::int64_t> StoredIn(GameState& state, std::int64_t furniture);
// The furniture holding the item; none when it is in none.
std::optional<std::int64_t> StorageOf(GameState& state, std::int64_t item);
// The item leaves its furniture (back into the inventory); false when it was in none
// or is not the account's.
bool TakeOutOfStorage(GameState& state, const std::string& account, std::int64_t item);
// The account's items lying in furniture.
std::set<std::int64_t> StoredItemsOf(GameState& state, const std::string& account);

} // namespace gameserver
