/*
 * Asks the server for the portal's owner; owner is written only when the call succeeds and answers
 * yes.
 */
#include "ShellStage.h"

#include "core/RHMClient.h"

bool CShellStageInterface::GetPortalOwner(std::string& owner)
{
    bool ok = false;
    CString name;
    const RPCRESULT r = CRHMClient::Guarded([&] { return m_client.GetPortalOwner(SSMACHINEID::None, SSMACHINEID::None, ok, name); });
    if (r != RPC_OK || !ok) return false;
    owner = name.str();
    return true;
}
