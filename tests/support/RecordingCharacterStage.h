// The one recording character-editor stage of the tests: the stage's steps and the
// slots' preview operations as lines in `log`, the light factors, the frame times and
// the angles each preview was drawn at in their own lists. MakePreview answers `makes`.
#pragma once

#include <string>
#include <vector>

#include "social/FXCharacterEditDialog.h"

class RecordingCharacterStage : public ICharacterStage {
public:
    void SetLightFactor(float f) override { light.push_back(f); }
    void SetFrameTime(float seconds) override { times.push_back(seconds); }
    void BeginStage() override { log.push_back("begin"); }
    bool MakePreview(int slot, int model, int skin, const std::array<DWORD, 6>&, int size) override
    {
        log.push_back("make " + std::to_string(slot) + " " + std::to_string(model) + " " + std::to_string(skin) + " " +
                      std::to_string(size));
        return makes;
    }
    void ReleasePreview(int slot) override { log.push_back("release " + std::to_string(slot)); }
    void SetPreviewSkin(int slot, int skin) override
    {
        log.push_back("skin " + std::to_string(slot) + " " + std::to_string(skin));
    }
    void SetPreviewBodySize(int slot, int size) override
    {
        log.push_back("size " + std::to_string(slot) + " " + std::to_string(size));
    }
    void DrawPreview(int slot, float, float, float angle) override
    {
        log.push_back("draw " + std::to_string(slot));
        angles.push_back(angle);
    }
    void EndStage() override { log.push_back("end"); }

    bool makes = true;
    std::vector<std::string> log;
    std::vector<float> light, times, angles;
};
