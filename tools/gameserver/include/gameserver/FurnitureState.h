// The furniture standing in places from the start (class 1003 objects with their
// template, position, heading, owner and state) and the accounts whose avatars stand
// in a place without a connection. Changes made while the server runs are kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameState.h"

namespace gameserver {

struct FurnitureRecord {
    std::int64_t id = 0; // its object's row
    DWORD type = 0;
    float x = 0, y = 0, z = 0, az = 0;
    std::string owner;
    std::vector<WORD> appearance;
    DWORD type2 = 0;
    std::string link;
    float durability = 100;
    DWORD existIn = 1;
};

// The furniture in a place, in the order it was set up.
std::vector<FurnitureRecord> FurnitureIn(GameState& state, const std::string& place);
// The select of a furniture's record up to its conditions (the object as `o`, its
// furnishing as `f`), and the record from a row of it.
extern const char* const kFurnitureRecordSelect;
FurnitureRecord FurnitureRecordOf(Statement& row);
// Writes a furniture's position, heading, switch and appearance back; false for a
// row that is not a furniture.
bool StoreFurniture(GameState& state, const FurnitureRecord& furniture);
// Writes a furniture's owner and durability back; false for a row that is not a furniture.
bool StoreFurnitureHolder(GameState& state, std::int64_t id, const std::string& owner, float durability);
// The furniture leaves its place (moved out of the room, kept) or goes for good.
bool MoveFurnitureOut(GameState& state, std::int64_t id);
bool DestroyFurniture(GameState& state, std::int64_t id);
// The accounts standing in a place without a connection.
std::vector<std::string> ResidentsOf(GameState& state, const std::string& place);

} // namespace gameserver
