// The objects users put down in places: an item of the user's, placed at a position
// with a heading in the place the user is in, until it is taken back into the
// inventory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "GameState.h"

namespace gameserver {

struct Placement {
    std::int64_t item = 0;
    std::string place;
    double x = 0, y = 0, z = 0;
    double azimuth = 0;
};

// Puts the account's item down (again: a second placement moves it). False when the
// account holds no such item.
bool PlaceItem(GameState& state, const std::string& account, const Placement& placement);
// Takes the account's item back into its inventory (a no-op for an item lying in
// none). False when the account holds no such item.
bool TakeItemBack(GameState& state, const std::string& account, std::int64_t item);
std::optional<Placement> PlacementOf(GameState& state, std::int64_t item);
// Puts the account's item into another item of the account's (it leaves the place it
// lay in). False for an item or container the account does not hold, or the item
// itself as its container.
bool MoveIntoContainer(GameState& state, const std::string& account, std::int64_t item, std::int64_t container);

} // namespace gameserver
