#include "chat/HandPhoneCalls.h"

#include "rpc/Proxy.h"

namespace chat {

bool ProxyHandPhoneCalls::GetMessages(std::vector<CPhoneMessage>& fresh, std::vector<CPhoneMessage>& old)
{
    return m_proxy->HP_GetNewMessageAndOldMessageList(m_self, m_server, fresh, old) == RPC_OK;
}

bool ProxyHandPhoneCalls::UpdateMessage(int id)
{
    return m_proxy->HP_UpdateMessage(m_self, m_server, id) == RPC_OK;
}

bool ProxyHandPhoneCalls::DeleteMessage(int id)
{
    return m_proxy->HP_DeleteMessage(m_self, m_server, id) == RPC_OK;
}

} // namespace chat
