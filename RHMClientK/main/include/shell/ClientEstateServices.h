// The estate and room dialogs' services over the client core: each a blocking call
// of the client's proxy, its transport result told apart from the call's answer.
#pragma once

#include "estate/EstateServices.h"

class CRHMClient;

class CClientEstateServices : public IEstateServices {
public:
    explicit CClientEstateServices(CRHMClient& client) : m_client(client) {}

    bool GetPortalPrice(const std::string& roomCode, DWORD& result, int& price) override;
    bool SellPrivRoom(const std::string& roomCode, DWORD& result) override;
    bool BuyPrivRoom(const std::string& building, LONG kind, DWORD& result, std::string& newRoom) override;
    bool BorrowChattel(const std::string& building, LONG kind, DWORD& result, std::string& newRoom) override;
    bool CheckPrivRoomPassword(const std::string& roomCode, const std::string& password, int& result) override;
    bool GetPrivRoomProfile(const std::string& roomCode, DWORD& result, RoomProfile& profile) override;
    bool SetPrivRoomProfile(const RoomProfile& profile, DWORD& result) override;
    bool PurgePlayer(DWORD machineId, bool& ok) override;
    bool GetPortalEnvironment(PlaceEnvironment& environment) override;
    bool SetPortalEnvironment(const PlaceEnvironment& environment, bool& ok) override;
    bool GetInteriorTotalPrice(const std::vector<InteriorChange>& changes, int& total) override;

private:
    CRHMClient& m_client;
};
