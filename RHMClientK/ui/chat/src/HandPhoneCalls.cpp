/*
 * Forwards the hand phone's message calls and the fetch of an official article to the RPC proxy,
 * and folds the outcome of each into one bool.
 */
#include "chat/HandPhoneCalls.h"

#include "chat/FXOfficialBBDialog.h"
#include "rpc/Proxy.h"

namespace chat {

bool ProxyHandPhoneCalls::GetMessages(std::vector<CPhoneMessage>& fresh, std::vector<CPhoneMessage>& old)
{
    return m_proxy->HP_GetNewMessageAndOldMessageList(m_self, m_server, fresh, old) == RPC_OK;
}

bool ProxyHandPhoneCalls::UpdateMessage(int id) { return m_proxy->HP_UpdateMessage(m_self, m_server, id) == RPC_OK; }

bool ProxyHandPhoneCalls::DeleteMessage(int id) { return m_proxy->HP_DeleteMessage(m_self, m_server, id) == RPC_OK; }

bool ProxyGetOfficialArticle(CRHMRpcClientToServer_Proxy& proxy, int number, OfficialArticle& out)
{
    bool found = false;
    CString title, body;
    char first = 0, second = 0;
    // The call can go through and still find no article, so RPC_OK and found are both needed. On
    // false, title and body of out stay untouched, but date was handed to the call directly and
    // must not be relied on.
    if (proxy.GetOfficialBBArticle(SSMACHINEID::None, SSMACHINEID::None, number, out.date, title, body, first, second,
                                   found) != RPC_OK ||
        !found)
        return false;
    out.title = title.str();
    out.body = body.str();
    return true;
}

} // namespace chat
