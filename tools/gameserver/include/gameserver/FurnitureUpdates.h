// Changes a client sends to a furniture of its place: anyone in the room may switch
// it (type2) and re-dress it (appearance); every other member stays the server's.
#pragma once

#include <optional>
#include <vector>

#include "radedoziraze/SSPacket.h"
#include "replica/Furniture.h"

namespace gameserver {

// Reads the members of one update message (after its object id) into a copy, then
// applies the switch and the appearance to the furniture. The wire numbers applied,
// in ascending order; nothing when the message does not read to its end mark (the
// furniture is then unchanged). Other members are read and dropped.
std::optional<std::vector<int>> ApplyClientFurnitureUpdate(InStage_Client::Furniture& furniture, CSSPacket& in);

} // namespace gameserver
