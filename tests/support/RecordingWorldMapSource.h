// What the world map asks of the game: the world, the local avatar's place and the
// application window, each a value the test sets; every question is recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "estate/FXMapDialog.h"

class RecordingWorldMapSource : public IWorldMapSource {
public:
    int64_t WorldCode() override
    {
        calls.push_back("code");
        return code;
    }
    int WorldNumber() override
    {
        calls.push_back("world");
        return world;
    }
    bool AvatarPlace(float& x, float& ground, float& facing) override
    {
        calls.push_back("avatar");
        x = avatar[0];
        ground = avatar[1];
        facing = avatar[2];
        return hasAvatar;
    }
    const PortalList& Portals() override
    {
        calls.push_back("portals");
        return StartupPortalList;
    }
    void AppWindow(FXint& left, FXint& top, FXint& right, FXint& bottom) override
    {
        calls.push_back("window");
        left = window[0];
        top = window[1];
        right = window[2];
        bottom = window[3];
    }

    int64_t code = 1020300001; // zone 1, town 2
    int world = 2;
    float avatar[3] = {0, 0, 0};
    bool hasAvatar = true;
    FXint window[4] = {0, 0, 800, 600};
    std::vector<std::string> calls;
};
