// What the client core asks of the running program: its system notices go where the
// game's other system notices go (the main window's notice box once the game view has
// started), its reload of the friend list reaches the main window's hand phone, the
// warp's origin comes from the loaded world (g_loadedWorld), the shut-down status is the
// status window, and the no-response call goes to the game window's.
#pragma once

#include "dialogs/PlainDialog.h"
#include "ui/MainWindowPhone.h"

class CProgramNeighbours : public CHandPhoneNeighbours {
public:
    void ShowChatNotice(const char* text) override;
    void ShowSystemNotice(const char* text) override;
    rhmnet::WorldPlace CurrentPlace() override;
    void ClearPartyText() override;
    void DebugTrace(const char* text) override;
    void OnServerNotResponding() override;
    // The game window is active (the no-response test runs only then).
    bool IsGameActive() override;
    void ShowStatus(const char* text) override;
    void HideStatus() override;
    bool OpenWebPage(const char* url) override;
    bool WebPagePending() override;
    void Trace(const char* text) override;

private:
    CStatusWindow m_status;
};
