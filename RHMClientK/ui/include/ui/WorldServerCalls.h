// The world's calls to the game server over a client connection: the log-on name, the
// outdoor-placement privilege, putting an object down and taking it back into the
// inventory. The running client binds one to the world's host; tests make one over
// their own connection.
#pragma once

#include "scene/World.h"

class CRHMClient;

class CClientWorldCalls : public IWorldServerCalls {
public:
    explicit CClientWorldCalls(CRHMClient& client) : m_client(client) {}
    CString UserName() override;
    bool GetPlayerPrivilege(const CString& user, DWORD& result, bool& placeAnywhere) override;
    bool PlaceObject(DWORD id, const Vec3& position, float angle, DWORD& result) override;
    bool MoveItemIntoInventory(DWORD id, const CString& user, DWORD& result) override;

private:
    CRHMClient& m_client;
};
