#include "core/ClientServices.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Notice.h"
#include "platform/ShellOpen.h"
#include "platform/Trace.h"

namespace rhmnet {

void CClientNeighbours::ShowChatNotice(const char* text) { MessageBoxA(nullptr, text, "", MB_OK); }

void CClientNeighbours::ShowSystemNotice(const char* text) { MessageBoxA(nullptr, text, "", MB_OK); }

void CClientNeighbours::SetServerAddress(const CString& host, unsigned port)
{
    serverAddress = host;
    serverPort = port;
}

bool CClientNeighbours::OpenWebPage(const char* url) { return platform::OpenWebAddress(url); }
bool CClientNeighbours::WebPagePending() { return platform::WebOpenerRunning(); }

void CClientNeighbours::Trace(const char* text)
{
    // The debug monitor is a developer's tool: its lines are traces.
    platform::Trace("[Client Logon] %s\n", text);
}

} // namespace rhmnet
