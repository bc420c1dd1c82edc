// What the scene control asks of the parts of the client that live elsewhere: the
// local character, the main window and its boxes, the game window and the client
// core. The running client installs an adapter over the real ones; until one is
// installed the neutral answers below hold (no character, no main window).
#pragma once

#include "app/Maths.h"
#include "platform/Types.h"

class IPlaceScene {
public:
    virtual ~IPlaceScene() = default;

    // ---- the local character ----
    virtual bool HasLocalCharacter() const { return false; }
    virtual Vec3 LocalPosition() const { return {}; }
    virtual float LocalAzimuth() const { return 0; }
    virtual DWORD LocalFlags() const { return 0; }
    virtual void ResetLocalIdleTimer() {}

    // ---- the main window ----
    virtual bool HasMainWindow() const { return false; }
    // The connection-error box (run modally unless it shows already) and the plain
    // notice box of the main window.
    virtual void ShowConnectionErrorBox(const char*) {}
    virtual void ShowInfoNotice(const char*) {}
    virtual void SetBusyCursor(bool) {}
    virtual bool QuitDialogShown() const { return false; }
    virtual void RunQuitDialog() {}
    // The camera box's zoom level.
    virtual int CameraBoxZoomLevel() const { return 3; }

    // ---- the screen ----
    // The screen position of a world point (the render view's projection); false when
    // it does not project.
    virtual bool ProjectToScreen(const Vec3& p, int& x, int& y) const;

    // ---- the frame, the game window and the client core ----
    // True once the game view has been started (a frame callback is set).
    virtual bool FrameCallbackSet() const { return false; }
    virtual void DestroyGameWindow() {}
    virtual void StopClient() {}
};

// The installed scene, or the neutral one.
IPlaceScene& PlaceScene();
// Installs a scene (null restores the neutral one); the caller keeps it alive.
void SetPlaceScene(IPlaceScene* scene);
