#include "ui/WorldServerCalls.h"

#include "core/RHMClient.h"
#include "core/WorldCalls.h"

CRHMClient* CClientWorldCalls::Client() const { return m_client ? m_client : g_client; }

CString CClientWorldCalls::UserName()
{
    const CRHMClient* c = Client();
    return c ? c->m_userName : CString();
}

bool CClientWorldCalls::GetPlayerPrivilege(const CString& user, DWORD& result, bool& placeAnywhere)
{
    result = 0;
    CRHMClient* c = Client();
    return c && rhmnet::CallGetPlayerPrivilege(*c, user, result, placeAnywhere);
}

bool CClientWorldCalls::PlaceObject(DWORD id, const Vec3& position, float angle, DWORD& result)
{
    result = 0;
    CRHMClient* c = Client();
    return c && rhmnet::CallPlaceObject(*c, id, position, angle, result);
}

bool CClientWorldCalls::MoveItemIntoInventory(DWORD id, const CString& user, DWORD& result)
{
    result = 0;
    CRHMClient* c = Client();
    return c && rhmnet::CallMoveItemIntoInventory(*c, id, user, result);
}
