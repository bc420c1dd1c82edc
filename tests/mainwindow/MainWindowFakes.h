// A recording fake of the main window (the game services' and the option calls' are
// tests/support's).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "RecordingGameServices.h"
#include "RecordingOptionCalls.h"
#include "rpc/Records.h"
#include "tarvofox/FXWindow.h"
#include "ui/MainWindowHost.h"

// Stands in for the main window's surroundings: a test sets the public fields, the code under test
// reads them through the host interface, and requests that would open or change something are only
// noted by name in the call list. The chat mode is the one setting that the code under test can
// write back. Windows are held as plain pointers and never deleted here.
class FakeHost : public IMainWindowHost {
public:
    // Looks up without inserting, so asking for an unset place gives null and leaves the map
    // unchanged.
    FXWindow* DialogAt(int place) override
    {
        auto it = dialogs.find(place);
        return it == dialogs.end() ? nullptr : it->second;
    }
    FXWindow* HandPhone() override { return handPhone; }
    FXWindow* ChatIconPicker() override { return chatIcons; }
    FXWindow* FishBox() override { return nullptr; }
    bool GetChatMode(int& mode) override
    {
        mode = chatMode;
        return hasChatBar;
    }
    void SetChatMode(int mode) override { chatMode = mode; }
    bool MapButtonEnabled() override { return mapEnabled; }
    void FlipBarFix() override { calls.push_back("FlipBarFix"); }
    void AskExit() override { calls.push_back("AskExit"); }
    void ShowOwnProfile() override { calls.push_back("ShowOwnProfile"); }
    bool TradeOpen() override { return trading; }
    int AccountMode() override { return accountMode; }

    std::map<int, FXWindow*> dialogs;
    FXWindow* handPhone = nullptr;
    FXWindow* chatIcons = nullptr;
    int chatMode = 0;
    bool hasChatBar = true;
    bool mapEnabled = true;
    bool trading = false;
    int accountMode = 0;
    std::vector<std::string> calls;
};
