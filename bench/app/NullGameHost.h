// A game-loop host with no window, no world and no messages, for measuring the
// loop's own cost.
#pragma once

#include "app/GameWindow.h"

class NullGameHost : public IGameHost {
public:
    DWORD Now() override { return 0; }
    bool PeekMessage(WindowMessage&) override { return false; }
    LRESULT DispatchMessage(const WindowMessage&) override { return 0; }
    void DrawFrame() override {}
    void UpdateGameFrame() override {}
    bool HasBridgeCommand() override { return false; }
    bool ExecuteBridgeCommands() override { return true; }
    void ShowSystemNotice(const char*) override {}
    void SwitchDisplay() override {}
    void ShowMessage(const char*) override {}
};
