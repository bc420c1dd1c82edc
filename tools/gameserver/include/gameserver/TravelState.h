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
// Where an account left the world.
struct StoredPlace {
    std::string code;
    float x = 0, y = 0, z = 0, angle = 0;
};
// False when the account has no stored place.
bool StoredPlaceOf(GameState& state, const std::string& account, StoredPlace& place);
// The building's rooms in room id order (none for an unknown building).
DWORD RoomsOfBuilding(GameState& state, const std::string& building, std::vector<CRoomInfoRec>& rooms);
// The crowding entries of a zone, in place order.
DWORD CrowdingOfZone(GameState& state, char zone, std::vector<CPortalDensityRec>& places);

} // namespace gameserver
