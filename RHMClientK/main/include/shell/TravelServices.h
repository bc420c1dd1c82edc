// The travel dialogs' services over the client core: the room, crowding and warp
// questions to the server, the local player's points from its replicated private
// data, and the program's message box.
#pragma once

#include "estate/TravelServices.h"

class CRHMClient;

class CClientTravelServices : public ITravelServices {
public:
    explicit CClientTravelServices(CRHMClient& client) : m_client(client) {}

    bool GetPrivRoomCodeOfPlayer(const std::string& user, DWORD& result, std::string& roomCode) override;
    bool GetPortalDensity(char zone, DWORD& result, std::vector<PortalDensityEntry>& entries) override;
    bool GetRoomInfosOfBuilding(const std::string& building, DWORD& result, std::vector<BuildingRoom>& rooms) override;
    bool CanWarpInto(int kind, const std::string& destination) override;
    void SetWarpArgument(int value) override;
    void PlayerPoints(LONG& lover, LONG& friendly) override;
    void ServerAddress(std::string& address, unsigned& port) override;
    // The place code of the world shown; 0 before one is loaded.
    int64_t CurrentWorldCode() override;
    bool InventoryGold(LONG& gold) override;
    void ShowMessage(const std::string& title, const std::string& text, bool newLayout) override;
    FXEnterBox* EntranceBox() override { return m_entranceBox; }

    // What the main window hands over once it exists.
    void SetEntranceBox(FXEnterBox* box) { m_entranceBox = box; }
    void SetInventoryGold(const LONG* gold) { m_gold = gold; }

private:
    CRHMClient& m_client;
    FXEnterBox* m_entranceBox = nullptr;
    const LONG* m_gold = nullptr;
};
