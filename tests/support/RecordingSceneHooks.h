// The one recording fake of the frame's scene hooks: the world number, the weather and
// the objects whose lamps switch are public fields the test sets; the drawing hooks are recorded
// as lines in `calls` ("refresh", "status", "dialogs", "keep"). A test that draws something of
// its own derives and overrides only that hook.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "objects/BaseObject.h"
#include "objects/FurnitureObject.h"
#include "world/SceneHooks.h"

class RecordingSceneHooks : public ISceneHooks {
public:
    LONG WorldNumber() const override { return world; }
    LONG Weather() const override { return weather; }
    void SwitchLamps(bool on, const std::function<void(const Vec3&)>& lit) override
    {
        for (auto& [object, position] : objects)
            if (SwitchLamp(*object, on) && lit) lit(position);
    }
    void RefreshSceneTree() override { calls.emplace_back("refresh"); }
    void DrawStatusLine(int, int) override { calls.emplace_back("status"); }
    void FlushToolkitAndOverlay() override { calls.emplace_back("dialogs"); }
    bool KeepFrame() override
    {
        calls.emplace_back("keep");
        return !dialogsDue;
    }

    LONG world = 0;
    LONG weather = 0;
    // The dialogs have work due: a frame is never kept.
    bool dialogsDue = false;
    // Walked in this order; the fake owns them.
    std::vector<std::pair<std::unique_ptr<CYBaseObject>, Vec3>> objects;
    std::vector<std::string> calls;
};
