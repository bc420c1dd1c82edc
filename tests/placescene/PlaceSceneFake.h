// A place scene for tests: a local character that stands where the test puts it, a
// screen projection the test chooses, and a record of what was asked of the main
// window, the game window and the client.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "objects/PlaceScene.h"

class FakePlaceScene : public IPlaceScene {
public:
    FakePlaceScene() { SetPlaceScene(this); }
    ~FakePlaceScene() override { SetPlaceScene(nullptr); }
    FakePlaceScene(const FakePlaceScene&) = delete;
    FakePlaceScene& operator=(const FakePlaceScene&) = delete;

    bool HasLocalCharacter() const override { return hasCharacter; }
    Vec3 LocalPosition() const override { return position; }
    float LocalAzimuth() const override { return azimuth; }
    DWORD LocalFlags() const override { return flags; }
    void ResetLocalIdleTimer() override { calls.push_back("idle reset"); }
    bool HasMainWindow() const override { return hasMainWindow; }
    void ShowConnectionErrorBox(const char* text) override { calls.push_back(std::string("connection box: ") + text); }
    void ShowInfoNotice(const char* text) override { calls.push_back(std::string("notice box: ") + text); }
    void SetBusyCursor(bool busy) override { calls.push_back(busy ? "busy cursor" : "normal cursor"); }
    bool QuitDialogShown() const override { return quitShown; }
    void RunQuitDialog() override { calls.push_back("quit dialog"); }
    int CameraBoxZoomLevel() const override { return boxZoom; }
    bool ProjectToScreen(const Vec3& p, int& x, int& y) const override
    {
        if (!project) return false;
        return project(p, x, y);
    }
    bool FrameCallbackSet() const override { return frameCallback; }
    void DestroyGameWindow() override { calls.push_back("window destroyed"); }
    void StopClient() override { calls.push_back("client stopped"); }

    bool hasCharacter = true;
    Vec3 position{1000, -1000, 0};
    float azimuth = 0;
    DWORD flags = 0;
    bool hasMainWindow = true;
    bool quitShown = false;
    bool frameCallback = true;
    int boxZoom = 3;
    std::function<bool(const Vec3&, int&, int&)> project;
    std::vector<std::string> calls;
};
