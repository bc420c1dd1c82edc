// The travel dialogs' part of the game state: the private room each account owns,
// the rooms and shops of the buildings, and how full the places of each zone are.
#pragma once

#include <string>
#include <vector>

#include "GameState.h"
#include "rpc/Records.h"

namespace gameserver {

// The answers' success result.
inline constexpr DWORD kTravelOk = 2;
// No such account.
inline constexpr DWORD kTravelNoAccount = 4;

// The account's room code ("" without one); kTravelNoAccount for an unknown account.
DWORD PrivRoomCodeOf(GameState& state, const std::string& account, std::string& code);
// The building's rooms in room id order (none for an unknown building).
DWORD RoomsOfBuilding(GameState& state, const std::string& building, std::vector<CRoomInfoRec>& rooms);
// The crowding entries of a zone, in place order.
DWORD CrowdingOfZone(GameState& state, char zone, std::vector<CPortalDensityRec>& places);

} // namespace gameserver
