// The recording place scene as this folder's tests use it: installed while it lives,
// with a local character that stands where the test puts it, a main window, a started
// frame and a screen projection the test chooses.
#pragma once

#include <functional>

#include "RecordingPlaceScene.h"

class FakePlaceScene : public RecordingPlaceScene {
public:
    FakePlaceScene()
    {
        hasMainWindow = true;
        frameCallback = true;
        SetPlaceScene(this);
    }
    ~FakePlaceScene() override { SetPlaceScene(nullptr); }
    FakePlaceScene(const FakePlaceScene&) = delete;
    FakePlaceScene& operator=(const FakePlaceScene&) = delete;

    bool HasLocalCharacter() const override { return hasCharacter; }
    Vec3 LocalPosition() const override { return position; }
    float LocalAzimuth() const override { return azimuth; }
    DWORD LocalFlags() const override { return flags; }
    void ResetLocalIdleTimer() override { calls.push_back("idle reset"); }
    bool ProjectToScreen(const Vec3& p, int& x, int& y) const override
    {
        if (!project) return false;
        return project(p, x, y);
    }

    bool hasCharacter = true;
    Vec3 position{1000, -1000, 0};
    float azimuth = 0;
    DWORD flags = 0;
    std::function<bool(const Vec3&, int&, int&)> project;
};
