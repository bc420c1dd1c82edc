// The one recording fake of the game services: every command as a line in `log`,
// with the display mode, the local avatar's sex and the window size from public
// fields. It installs itself while it lives.
#pragma once

#include <string>
#include <vector>

#include "ui/MainWindowHost.h"

// Takes the place of the game services for the code under test, registering itself on construction
// and clearing the registration on destruction, so two must not overlap. Commands are put into
// `log` through Put in call order, and queries read the public fields, which the commands never
// change.
class RecordingGameServices : public IGameServices {
public:
    RecordingGameServices() { SetGameServices(this); }
    ~RecordingGameServices() override { SetGameServices(nullptr); }
    RecordingGameServices(const RecordingGameServices&) = delete;
    RecordingGameServices& operator=(const RecordingGameServices&) = delete;

    void StepCameraHeight(bool up, bool wrap) override
    {
        Put(std::string("height ") + (up ? "up" : "down") + (wrap ? " wrap" : ""));
    }
    void RotateCameraStep(int d) override { Put("rotate " + std::to_string(d)); }
    void ResetCameraView(int a, int b) override { Put("reset " + std::to_string(a) + " " + std::to_string(b)); }
    void SetCameraZoom(int level) override { Put("zoom " + std::to_string(level)); }
    void CaptureScreenPhoto() override { Put("photo"); }
    void RequestDisplaySwitch() override { Put("display"); }
    int DisplayMode() override { return displayMode; }
    void PlayEffect(int id, float f) override
    {
        // std::to_string writes six decimals and the cut keeps three characters, so 0.75 becomes
        // "0.750000" and then "0.7": cut off, not rounded.
        Put("effect " + std::to_string(id) + " " + std::to_string(f).substr(0, 3));
    }
    void PlayRequestSound(int id) override { Put("request " + std::to_string(id)); }
    void StopSound(int id) override { Put("stop " + std::to_string(id)); }
    void MuteMusic() override { Put("mute"); }
    void UnmuteMusic() override { Put("unmute"); }
    // Four characters here keep two decimals for volumes below 10, so 0.5 is logged as "0.50".
    void SetMusicVolume(float v) override { Put("music " + std::to_string(v).substr(0, 4)); }
    int LocalSex() override { return sex; }
    void ErrorBox(const std::string& text) override { Put("error " + text); }
    void WindowSize(int& w, int& h) override
    {
        w = width;
        h = height;
    }
    void Put(const std::string& s) { log.push_back(s); }

    std::vector<std::string> log;
    int displayMode = 0;
    int sex = 0;
    int width = 800;
    int height = 600;
};
