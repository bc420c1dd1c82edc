// The log-on dialog's link to the game server over the client core: connect, the
// log-on call, disconnect, and the pauses on the client core's clock.
#pragma once

#include "app/LogonProcedure.h"
#include "core/RHMClient.h"

class CClientLogonLink : public ILogonLink {
public:
    explicit CClientLogonLink(CRHMClient& client) : m_client(client) {}

    // 0 when connected, else the connection's SSRESULT.
    int Connect(const char* address, LONG port) override;
    RPCRESULT Logon(LOGONRECORD& record, DWORD& result) override;
    void Disconnect() override { m_client.Disconnect(); }
    void Sleep(DWORD ms) override { m_client.ClientClock().SleepMs(ms); }
    unsigned Random() override;
    void OpenWebPage(const char* address) override { m_client.Neighbours().OpenWebPage(address); }

private:
    CRHMClient& m_client;
};
