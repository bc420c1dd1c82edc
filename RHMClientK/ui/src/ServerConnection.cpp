#include "ui/ServerConnection.h"

#include "platform/Seam.h"

namespace {

IServerConnection* g_serverConnection = nullptr;

} // namespace

CRHMClient& ServerClient()
{
    return platform::InstalledSeam(g_serverConnection, "the server connection (SetServerConnection)").Client();
}

void SetServerConnection(IServerConnection* connection) { g_serverConnection = connection; }
