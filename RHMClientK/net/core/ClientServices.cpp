#include "core/ClientServices.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Notice.h"
#include "platform/ShellOpen.h"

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

bool ClientTraceOn()
{
    static const bool on = std::getenv("RHM_CLIENT_TRACE") != nullptr;
    return on;
}

void CClientNeighbours::Trace(const char* text)
{
    // The debug monitor is a developer's tool: its lines go to standard error only
    // when asked for.
    if (ClientTraceOn()) std::fprintf(stderr, "[Client Logon] %s\n", text);
}

} // namespace rhmnet
