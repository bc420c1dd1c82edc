// The 3D view of a room for dragging furniture over the main window: the chair picked
// within 10 units of where it stands, the floor (the world) everywhere else.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "objects/BaseObject.h"
#include "ui/MainWindowPicking.h"
#include "world/World.h"

// The 3D view: the chair where it stands, another table, the floor elsewhere.
class RoomScene : public IViewScene {
public:
    RoomScene() { SetViewScene(this); }
    ~RoomScene() override { SetViewScene(nullptr); }
    Hit Pick(int x, int y, int) override
    {
        Hit h;
        h.point[0] = static_cast<float>(x);
        h.point[1] = static_cast<float>(y);
        const Vec3 at = chair ? chair->entity->origin : Vec3{};
        if (chair && chair->parent && std::abs(at.x - x) < 10 && std::abs(at.y - y) < 10) {
            h.object = chair;
            h.kind = CLASS_CHAIR;
        } else {
            h.object = world;
            h.kind = CLASS_WORLD;
        }
        return h;
    }
    void Select(void*) override { log.push_back("select"); }
    void Deselect(void*) override {}
    void Use(void*) override {}
    void WalkTo(const float*, bool) override {}
    void WalkToAvatar(void*, bool) override {}
    void GoThenAct(void*, const float*, bool) override {}
    void Interact(void*) override {}
    bool HoldingFishRod() override { return false; }
    ItemCursor CursorOf(void*) override { return {}; }
    CYBaseObject* chair = nullptr;
    CYWorld* world = nullptr;
    std::vector<std::string> log;
};

