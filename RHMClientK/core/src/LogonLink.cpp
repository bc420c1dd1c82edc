/*
 * Carries the log-on dialog's steps out on the client connection.
 */
#include "core/LogonLink.h"

#include <random>

int CClientLogonLink::Connect(const char* address, LONG port)
{
    // Tested before the cast, which would turn -1 into a huge unsigned port; 65535 still passes.
    if (port < 0 || port > 0xFFFF) return SS_CONNECT_FAILED;
    const SSRESULT r = m_client.ConnectToServer(address, static_cast<unsigned>(port));
    if (r == SS_OK) m_client.SetServerAddressFromPeer();
    return static_cast<int>(r);
}

RPCRESULT CClientLogonLink::Logon(LOGONRECORD& record, DWORD& result)
{
    // The reply is written into record, so the request is sent from a separate copy.
    const LOGONRECORD request = record;
    return CRHMClient::Guarded(
        [&] { return m_client.Logon(SSMACHINEID::None, SSMACHINEID::None, request, record, result); });
}

unsigned CClientLogonLink::Random()
{
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<unsigned>(generator());
}
