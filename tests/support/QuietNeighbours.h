// The client core's neighbours for tests and benchmarks that run a core without the
// game's windows: no world, no party or phone dialog, no status window, the game
// counted active; notices are the platform's boxes (which RecordingNotices reads),
// web pages go to the platform's opener and the debug monitor's lines are traces.
#pragma once

#include "core/ClientServices.h"
#include "platform/Notice.h"
#include "platform/ShellOpen.h"
#include "platform/Trace.h"

class QuietNeighbours final : public rhmnet::CClientNeighbours {
public:
    void ShowChatNotice(const char* text) override { MessageBoxA(nullptr, text, "", MB_OK); }
    void ShowSystemNotice(const char* text) override { MessageBoxA(nullptr, text, "", MB_OK); }
    rhmnet::WorldPlace CurrentPlace() override { return {}; }
    void ClearPartyText() override {}
    void ReloadHandPhone() override {}
    void DebugTrace(const char*) override {}
    void OnServerNotResponding() override {}
    bool IsGameActive() override { return true; }
    bool OpenWebPage(const char* url) override { return platform::OpenWebAddress(url); }
    bool WebPagePending() override { return platform::WebOpenerRunning(); }
    void Trace(const char* text) override { platform::Trace("[Client Logon] %s\n", text); }
    void ShowStatus(const char*) override {}
    void HideStatus() override {}
};
