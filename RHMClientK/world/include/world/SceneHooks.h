// What the terrain, the models and the frame read of the scene: the current world, its
// weather, the switch of its lamps, the scene tree's drawing and the status line. The
// program installs its frame hooks over the loaded world (g_loadedWorld) before the scene is
// built; asked for before, the getter stops the program naming the seam
// (platform/Seam.h).
#pragma once

#include <functional>

#include "app/Maths.h"
#include "platform/Types.h"

class ISceneHooks {
public:
    virtual ~ISceneHooks() = default;
    // -1 no world; 0 to 9998 outdoor worlds; 9999 and above rooms.
    virtual LONG WorldNumber() const = 0;
    virtual LONG Weather() const = 0;
    // Depth-first over the world's objects, switching each lamp among them on or off;
    // switching on, the position of the node of every lamp that lights the ground
    // goes to `lit` (null: none wanted).
    virtual void SwitchLamps(bool on, const std::function<void(const Vec3&)>& lit) = 0;
    // Draws the world's static objects into the background, the moving ones into the
    // primary buffer.
    virtual void RefreshSceneTree() = 0;
    // The statistics line of the frame, at the given offset.
    virtual void DrawStatusLine(int x, int y) = 0;
    // The dialogs drawn over the frame (the main window's toolkit and overlay).
    virtual void FlushToolkitAndOverlay() = 0;
    // Asked for a frame whose drawing pass would be left out, the world being at rest
    // and no change marked since the frame the primary buffer holds: false when the
    // dialogs have work due all the same (a timer, an update, a layout), and the frame
    // is drawn; true when it is kept, after the frame's clock took its step as a drawn
    // frame's does.
    virtual bool KeepFrame() = 0;
};

// The installed hooks.
ISceneHooks& SceneHooks();
// Installs hooks (null removes them); the caller keeps them alive.
void SetSceneHooks(ISceneHooks* hooks);
