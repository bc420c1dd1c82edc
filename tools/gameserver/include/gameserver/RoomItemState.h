// A user's own furniture in the rooms: moved by its owner's hand, taken back into the
// owner's inventory (it leaves the room and is carried from then on, across log-ons).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FurnitureState.h"
#include "GameState.h"

namespace gameserver {

// The furniture of that row standing in the place and owned by the account; none for
// another place, another owner or a row that is no furniture.
std::optional<FurnitureRecord> OwnFurnitureIn(GameState& state, const std::string& account, const std::string& place,
                                              std::int64_t row);
// The account's furniture that stands in no place: carried in its inventory.
std::vector<FurnitureRecord> CarriedFurnitureOf(GameState& state, const std::string& account);
// The account's carried furniture of that row is set down in the place at the
// position and heading (it leaves the inventory); the record as it now stands, or none
// when the account carries no such furniture.
std::optional<FurnitureRecord> SetDownCarriedFurniture(GameState& state, const std::string& account,
                                                       const std::string& place, std::int64_t row, float x, float y,
                                                       float z, float az);

} // namespace gameserver
