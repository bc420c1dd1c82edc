#include "chat/ChatTaxi.h"

#include "core/RHMClient.h"
#include "estate/FXWorldMoveBox.h"
#include "estate/TravelServices.h"

namespace chat {

void OpenTaxiTravelMap(FXWorldMoveBox& box, const std::string& page, int subPage, int roomCode)
{
    TaxiMode = 1;
    BusMode = 0;
    TravelOpenedInWorld = 1;
    SetWarpOriginRoomCode(roomCode);
    box.ChangePage(page, subPage);
    box.show();
}

} // namespace chat
