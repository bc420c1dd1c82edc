// The taxi word's travel map: the travel box in taxi mode on the current town's page.
#pragma once

#include <string>

class FXWorldMoveBox;

namespace chat {

// Taxi flag 1, bus (portal) flag 0, opened in the world; the warp starts from the
// area's room code; the box shows page `page` with `subPage` as its zone.
void OpenTaxiTravelMap(FXWorldMoveBox& box, const std::string& page, int subPage, int roomCode);

} // namespace chat
