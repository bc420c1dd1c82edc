// The one recording fake of what the messenger's copy-data codes act on: the local
// character and the main window exist as the public fields say, and each act is a line
// in `events` ("rod?", "action 0 0", "notify 104 xyz", "hook A").
#pragma once

#include <string>
#include <vector>

#include "app/SharedChannels.h"

class RecordingMessengerTargets : public IMessengerTargets {
public:
    bool HasLocalCharacter() override { return character; }
    bool LocalCharacterHoldsFishingRod() override
    {
        events.push_back("rod?");
        return rod;
    }
    void LocalCharacterChangeAction(int action, int argument) override
    {
        events.push_back("action " + std::to_string(action) + " " + std::to_string(argument));
    }
    bool HasMainWindow() override { return mainWindow; }
    // The record's first three bytes stand for its data.
    void MainWindowMessengerNotify(DWORD code, void* data) override
    {
        events.push_back("notify " + std::to_string(code) +
                         (data ? " " + std::string(static_cast<const char*>(data), 3) : ""));
    }
    void MainWindowRefreshHookA() override { events.push_back("hook A"); }
    void MainWindowRefreshHookB() override { events.push_back("hook B"); }
    void MainWindowRefreshHookC() override { events.push_back("hook C"); }

    bool character = true, rod = false, mainWindow = true;
    std::vector<std::string> events;
};
