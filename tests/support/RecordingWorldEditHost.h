// Records what the world and item editor asks of the game, with a world list and a
// selected object the test sets.
#pragma once

#include <string>
#include <vector>

#include "ui/WorldEditBoxes.h"
#include "world/WorldFiles.h"

class RecordingWorldEditHost : public IWorldEditHost {
public:
    CYBaseObject* SelectedObject() override { return selected; }
    void InvalidateBackground() override { calls.push_back("invalidate"); }
    const WorldList& Worlds() override { return worlds; }
    void ChangeWorld(LONG worldNumber) override { calls.push_back("world " + std::to_string(worldNumber)); }
    void SetLighting(int value) override { calls.push_back("light " + std::to_string(value)); }

    CYBaseObject* selected = nullptr;
    WorldList worlds;
    std::vector<std::string> calls;
};
