/*
 * Marks the coming trip as a taxi ride, then lets the caller's callback, if set, show the page.
 */
#include "chat/ChatTaxi.h"

#include "core/RHMClient.h"
#include "estate/TravelServices.h"

namespace chat {

void OpenTaxiTravelMap(const ShowTravelPage& show, const std::string& page, int subPage, int roomCode)
{
    TaxiMode = 1;
    BusMode = 0;
    TravelOpenedInWorld = 1;
    SetWarpOriginRoomCode(roomCode);
    if (show) show(page, subPage);
}

} // namespace chat
