// Changes of the game state the configuration plays: after the server answered a call
// of an account's connection, a present arrives at a furniture of the account's place
// (PresentArrived to every client), an item of the account wears or is mended, its
// purse grows or shrinks, or a furniture of its place changes owner or durability. The
// store keeps each change and the clients concerned are brought in line by
// replication.
#pragma once

#include <string>
#include <vector>

#include "gameserver/GameServer.h"

namespace gameserver {

// Plays one change now; false when it finds nothing to change (no such account place,
// furniture or item).
bool RunChange(GameServer& server, const ChangeSeed& change);
// Plays the configuration's changes of the user that wait for this answered call.
void RunChangesAfter(GameServer& server, const std::vector<ChangeSeed>& changes, const std::string& user,
                     DWORD answeredCall);

} // namespace gameserver
