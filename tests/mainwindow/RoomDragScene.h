// The 3D view of a room for dragging furniture over the main window: the chair picked
// within 10 units of where it stands, the floor (the world) everywhere else.
#pragma once

#include <cmath>

#include "RecordingViewScene.h"
#include "objects/BaseObject.h"
#include "scene/World.h"

// The 3D view: the chair where it stands, another table, the floor elsewhere.
class RoomScene : public RecordingViewScene {
public:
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
    CYBaseObject* chair = nullptr;
    CYWorld* world = nullptr;
};
