// The room environment box's effects on the picture and the world, recording each
// call ("light N" with the factor in 255ths, "terrain", the saturation as the renderer
// call it makes, "special 0/1", "background", "music N"); the place code, the world
// number and the music playing are kept and answered.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "estate/FXEnvironmentInformationBox.h"

struct RecordingEnvironmentEffects : IEnvironmentEffects {
    void SetLightFactor(float f) override { calls.push_back("light " + std::to_string(std::lround(f * 255))); }
    void RebuildTerrainLight() override { calls.push_back("terrain"); }
    void SetSaturation(int r, int g, int b, int mix) override
    {
        calls.push_back("flSetSaturation(0," + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) +
                        "," + std::to_string(mix) + ")");
    }
    void SetSpecialEffect(bool on) override { calls.push_back(on ? "special 1" : "special 0"); }
    void InvalidateBackground() override { calls.push_back("background"); }
    std::string PlaceCode() override { return place; }
    void SetPlaceCode(const std::string& code) override { place = code; }
    LONG WorldNumber() override { return world; }
    LONG CurrentMusic() override { return music; }
    void RestartMusic(LONG track) override { calls.push_back("music " + std::to_string(track)); }

    std::vector<std::string> calls;
    std::string place = "1010110001";
    LONG world = 10001;
    LONG music = 0;
};
