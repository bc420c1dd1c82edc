// Changes a client sends to a furniture of its place: anyone in the room may switch
// it (type2: the lamp, the bed's places); only those with a right to it re-dress it
// (appearance); every other member stays the server's.
#pragma once

#include <optional>
#include <vector>

#include "radedoziraze/SSPacket.h"
#include "replica/Furniture.h"

namespace gameserver {

struct ClientFurnitureUpdate {
    // The wire numbers applied, in ascending order.
    std::vector<int> applied;
    // A re-dress came from someone without the right to it; the appearance is unchanged.
    bool redressRefused = false;
};

// Reads the members of one update message (after its object id) into a copy, then
// applies the switch, and the appearance when `mayRedress`, to the furniture. Nothing
// when the message does not read to its end mark (the furniture is then unchanged).
// Other members are read and dropped.
std::optional<ClientFurnitureUpdate> ApplyClientFurnitureUpdate(in_stage_client::Furniture& furniture, CSSPacket& in,
                                                                bool mayRedress);

} // namespace gameserver
