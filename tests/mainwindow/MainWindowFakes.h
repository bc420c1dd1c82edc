// Recording fakes of the main window and the game services (the option calls' is
// tests/support's).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "RecordingOptionCalls.h"
#include "rpc/Records.h"
#include "tarvofox/FXWindow.h"
#include "ui/MainWindowHost.h"

class FakeHost : public IMainWindowHost {
public:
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

class FakeServices : public IGameServices {
public:
    FakeServices() { SetGameServices(this); }
    ~FakeServices() override { SetGameServices(nullptr); }
    void StepCameraHeight(bool up, bool wrap) override { Put(std::string("height ") + (up ? "up" : "down") + (wrap ? " wrap" : "")); }
    void RotateCameraStep(int d) override { Put("rotate " + std::to_string(d)); }
    void ResetCameraView(int a, int b) override { Put("reset " + std::to_string(a) + " " + std::to_string(b)); }
    void SetCameraZoom(int level) override { Put("zoom " + std::to_string(level)); }
    void CaptureScreenPhoto() override { Put("photo"); }
    void RequestDisplaySwitch() override { Put("display"); }
    int DisplayMode() override { return 0; }
    void PlayEffect(int id, float f) override { Put("effect " + std::to_string(id) + " " + std::to_string(f).substr(0, 3)); }
    void PlayRequestSound(int id) override { Put("request " + std::to_string(id)); }
    void StopSound(int id) override { Put("stop " + std::to_string(id)); }
    void MuteMusic() override { Put("mute"); }
    void UnmuteMusic() override { Put("unmute"); }
    void SetMusicVolume(float v) override { Put("music " + std::to_string(v).substr(0, 4)); }
    int LocalSex() override { return sex; }
    void ErrorBox(const std::string& text) override { Put("error " + text); }
    void WindowSize(int& w, int& h) override
    {
        w = 800;
        h = 600;
    }
    void Put(const std::string& s) { log.push_back(s); }
    std::vector<std::string> log;
    int sex = 0;
};
