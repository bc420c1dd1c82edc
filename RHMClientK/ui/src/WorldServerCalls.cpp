#include "ui/WorldServerCalls.h"

#include "core/RHMClient.h"
#include "core/WorldCalls.h"

CString CClientWorldCalls::UserName() { return m_client.m_userName; }

bool CClientWorldCalls::GetPlayerPrivilege(const CString& user, DWORD& result, bool& placeAnywhere)
{
    result = 0;
    return rhmnet::CallGetPlayerPrivilege(m_client, user, result, placeAnywhere);
}

bool CClientWorldCalls::PlaceObject(DWORD id, const Vec3& position, float angle, DWORD& result)
{
    result = 0;
    return rhmnet::CallPlaceObject(m_client, id, position, angle, result);
}

bool CClientWorldCalls::MoveItemIntoInventory(DWORD id, const CString& user, DWORD& result)
{
    result = 0;
    return rhmnet::CallMoveItemIntoInventory(m_client, id, user, result);
}
