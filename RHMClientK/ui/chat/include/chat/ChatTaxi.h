// The taxi word's travel map: the travel box in taxi mode on the current town's page.
#pragma once

#include <functional>
#include <string>

namespace chat {

// Shows the travel box on `page` with `subPage` as its zone. The program's travel
// box has one owner; the chat reaches it only through this.
using ShowTravelPage = std::function<void(const std::string& page, int subPage)>;

// Taxi flag 1, bus (portal) flag 0, opened in the world; the warp starts from the
// area's room code; then the travel box shows page `page` with `subPage` as its zone.
void OpenTaxiTravelMap(const ShowTravelPage& show, const std::string& page, int subPage, int roomCode);

} // namespace chat
