// What the terrain and the frame read of the scene: the current world, its weather,
// the walk of its objects, the scene tree's drawing and the status line. The scene
// installs its own hooks; until then the neutral defaults answer (no world, no
// weather, no objects, nothing drawn).
#pragma once

#include <functional>

#include "app/Maths.h"
#include "platform/Types.h"

class CYBaseObject;

class ISceneHooks {
public:
    virtual ~ISceneHooks() = default;
    // -1 no world; 0 to 9998 outdoor worlds; 9999 and above rooms.
    virtual LONG WorldNumber() const { return -1; }
    virtual LONG Weather() const { return 0; }
    // Depth-first over the world's objects, each with the position of its node.
    virtual void WalkWorldObjects(const std::function<void(CYBaseObject&, const Vec3&)>&) {}
    // Draws the world's static objects into the background, the moving ones into the
    // primary buffer.
    virtual void RefreshSceneTree() {}
    virtual void DrawStatusLine(int, int) {}
    // The dialogs drawn over the frame (the main window's toolkit and overlay).
    virtual void FlushToolkitAndOverlay() {}
};

// The installed hooks, or the neutral ones.
ISceneHooks& SceneHooks();
// Installs hooks (null restores the neutral ones); the caller keeps them alive.
void SetSceneHooks(ISceneHooks* hooks);
