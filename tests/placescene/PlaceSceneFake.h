// The recording place scene as this folder's tests use it: installed while it lives,
// with a local character that stands where the test puts it, a main window and a
// started frame.
#pragma once

#include "RecordingPlaceScene.h"

class FakePlaceScene : public RecordingPlaceScene {
public:
    FakePlaceScene()
    {
        hasMainWindow = true;
        frameCallback = true;
        hasCharacter = true;
        localPosition = {1000, -1000, 0};
        SetPlaceScene(this);
    }
    ~FakePlaceScene() override { SetPlaceScene(nullptr); }
    FakePlaceScene(const FakePlaceScene&) = delete;
    FakePlaceScene& operator=(const FakePlaceScene&) = delete;
};
