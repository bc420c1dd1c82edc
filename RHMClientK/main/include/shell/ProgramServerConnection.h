// The main window's connection to the game server: the program's one client, for the
// whole run (ui/ServerConnection.h).
#pragma once

#include "ui/ServerConnection.h"

class CProgramServerConnection final : public IServerConnection {
public:
    explicit CProgramServerConnection(CRHMClient& client) : m_client(client) {}
    CRHMClient& Client() override { return m_client; }

private:
    CRHMClient& m_client;
};
