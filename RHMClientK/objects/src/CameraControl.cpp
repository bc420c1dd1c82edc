/*
 * Drives the global camera around the local character and offers small services for notices,
 * cursor and a lost connection. A camera operation aims at the character, turns, tilts or pans,
 * and then looks for a view free of obstacles. Height and zoom levels are globals that outlive a
 * call, so following can apply the chosen height again. The place scene supplies the character's
 * state and must be installed first.
 */
#include "objects/CameraControl.h"

#include <cmath>
#include <cstdio>

#include "app/GameContext.h"
#include "app/GameWindow.h"
#include "objects/Camera.h"
#include "objects/PlaceScene.h"
#include "platform/Notice.h"
#include "platform/PathResolver.h"
#include "platform/Seam.h"
#include "radedoziraze/KWException.h"

int g_cameraHeightLevel = 1;
int g_cameraZoomLevel = 3;
int g_cameraRotationStep = 1;

namespace {

IPlaceScene* g_placeScene = nullptr;

constexpr float kQuarterTurn = 0.7853982f; // 45 degrees
constexpr float kHalfPi = 1.5707963f;

CYCamera* Camera() { return g_camera; }

// The character's screen position; (-1, -1) when it does not project.
void ProjectCharacter(const Vec3& p, int& x, int& y)
{
    if (!PlaceScene().ProjectToScreen(p, x, y)) x = y = -1;
}

// Every camera operation ends by turning the camera until nothing stands between it
// and the character.
void AvoidObstacles(CYCamera& camera)
{
    IPlaceScene& scene = PlaceScene();
    if (scene.HasLocalCharacter()) camera.AvoidObstacles(scene.LocalPosition(), scene.LocalAzimuth());
}

// The in-game boxes need both the main window and the frame callback. Without them the text goes
// to the platform's sink, where the two kinds of notice look alike.
void ShowNotice(const char* text, bool connection)
{
    IPlaceScene& scene = PlaceScene();
    if (scene.HasMainWindow() && scene.FrameCallbackSet()) {
        if (connection) scene.ShowConnectionErrorBox(text);
        else scene.ShowInfoNotice(text);
        return;
    }
    platform::NoticeSink().Show(text, "", MB_OK);
}

} // namespace

IPlaceScene& PlaceScene() { return platform::InstalledSeam(g_placeScene, "the place scene (SetPlaceScene)"); }
void SetPlaceScene(IPlaceScene* scene) { g_placeScene = scene; }

void ShowConnectionNotice(const char* text) { ShowNotice(text, true); }
void ShowSystemNotice(const char* text) { ShowNotice(text, false); }

// The value -1 applies the stored level again; others are clamped to 0 to 4 and stored, even with
// no camera. Each level adds 5 degrees: level 0 gives 25, level 1 gives 30 and level 4 gives 45.
void ApplyCameraHeight(int level)
{
    if (level != -1) g_cameraHeightLevel = level >= 4 ? 4 : level <= 0 ? 0 : level;
    if (CYCamera* camera = Camera()) {
        camera->SetPitch(static_cast<float>(g_cameraHeightLevel + 5) * kHalfPi / 18.0f);
        AvoidObstacles(*camera);
    }
}

void StepCameraHeight(bool up, bool wrap)
{
    int level = g_cameraHeightLevel + (up ? 1 : -1);
    // With wrap, a step up from 4 lands on 0 and a step down from 0 on 4; without it the level
    // stays at the end. Either way -1 never reaches ApplyCameraHeight, where it has another
    // meaning.
    if (wrap) {
        if (level > 4) level = 0;
        if (level < 0) level = 4;
    } else {
        if (level > 3) level = 4;
        if (level <= 0) level = 0;
    }
    g_cameraHeightLevel = level;
    ApplyCameraHeight(level);
}

void SetCameraZoom(int level)
{
    // A negative level selects 3, which gives a distance of (19 - 3) * 50 = 800 and a pan of 20 -
    // 60 = -40.
    g_cameraZoomLevel = level < 0 ? 3 : level;
    CYCamera* camera = Camera();
    IPlaceScene& scene = PlaceScene();
    if (!camera || !scene.HasLocalCharacter()) return;
    const Vec3 p = scene.LocalPosition();
    // The target is set first because the distance is measured from it, and the pan comes last
    // because its size depends on that distance.
    camera->MoveTargetTo(p);
    camera->SetDistance(static_cast<float>((19 - g_cameraZoomLevel) * 50));
    camera->PanGround(0, static_cast<float>(20 - 20 * g_cameraZoomLevel));
    AvoidObstacles(*camera);
}

void ResetCameraView(bool turnBack, bool keepLevel)
{
    CYCamera* camera = Camera();
    IPlaceScene& scene = PlaceScene();
    if (!camera || !scene.HasLocalCharacter()) return;
    int zoom = scene.CameraBoxZoomLevel();
    // With keepLevel the height returns to level 1, and the -1 makes SetCameraZoom pick 3.
    // Otherwise the stored height and the scene's zoom level are used.
    if (keepLevel) {
        g_cameraHeightLevel = 1;
        zoom = -1;
    }
    camera->MoveTargetTo(scene.LocalPosition());
    // A yaw equal to the character's heading puts the eye behind it; turnBack puts the eye in
    // front.
    camera->SetYaw(scene.LocalAzimuth() + (turnBack ? 3.1415927f : 0.0f));
    ApplyCameraHeight(g_cameraHeightLevel);
    SetCameraZoom(zoom);
}

void RotateCameraStep(bool positive)
{
    CYCamera* camera = Camera();
    IPlaceScene& scene = PlaceScene();
    if (!camera || !scene.HasLocalCharacter()) return;
    const Vec3 p = scene.LocalPosition();
    int x = 0, y = 0;
    // Measured before the camera moves, since MoveTargetTo would centre the character. From (500,
    // 300) the later pan gets dx -100 and dy 0.
    ProjectCharacter(p, x, y);
    camera->MoveTargetTo(p);
    camera->SetYaw(camera->GetYaw() + (positive ? kQuarterTurn : -kQuarterTurn));
    // Brings the character back to where it was on the screen.
    camera->PanGround(static_cast<float>(400 - x), static_cast<float>(300 - y));
    AvoidObstacles(*camera);
}

// Leaves the camera alone while the character is well inside the screen, corrects it near an edge,
// and recentres fully when the character is off screen or carries kPassesDepthTest.
void FollowLocalCharacter()
{
    CYCamera* camera = Camera();
    IPlaceScene& scene = PlaceScene();
    if (!camera || !scene.HasLocalCharacter()) return;
    if (!g_gameWindow.gameActive && !g_gameWindow.viewHasKeyboard) return;
    const Vec3 p = scene.LocalPosition();
    const float az = scene.LocalAzimuth();
    const DWORD flags = scene.LocalFlags();
    int x = 0, y = 0;
    ProjectCharacter(p, x, y);
    // A failed projection yields (-1, -1) and so counts as off screen.
    const bool offScreen = x < 0 || x > 800 || y < 10 || y > 590;
    if (!offScreen) {
        const bool toClick = (flags & (kWalkingToClick | kRunningToClick)) != 0;
        // A character walking to a clicked point is caught earlier, before it nears
        // the edge it walks to.
        if (toClick && (x < 80 || x > 720)) ResetCameraView(false, false);
        if (x < 30 || x > 770) ResetCameraView(false, false);
        if (y < 110 || y > 570) {
            camera->MoveTargetTo(p);
            ApplyCameraHeight(-1);
            camera->PanGround(0, y < 110 ? -240.0f : 150.0f);
            camera->AvoidObstacles(p, az);
        }
        if (!(flags & kPassesDepthTest)) return;
    }
    camera->MoveTargetTo(p);
    // Off screen the camera keeps its present yaw; only the on-screen case turns it to the
    // character's heading.
    if (!offScreen) camera->SetYaw(az);
    ApplyCameraHeight(-1);
    camera->AvoidObstacles(p, az);
}

void SetDefaultCursor() { PlaceScene().SetBusyCursor(false); }

void SetWaitCursor()
{
    if (PlaceScene().HasMainWindow()) PlaceScene().SetBusyCursor(true);
}

void ShowQuitDialog()
{
    IPlaceScene& scene = PlaceScene();
    // The check keeps a second quit dialog from opening over the first.
    if (scene.HasMainWindow() && !scene.QuitDialogShown()) scene.RunQuitDialog();
}

void ResetLocalCharacterIdleTimer()
{
    if (PlaceScene().HasLocalCharacter()) PlaceScene().ResetLocalIdleTimer();
}

// Does not return: after the notice, the window and the client are shut down, and then the
// exception leaves through the caller.
void LostConnection()
{
    IPlaceScene& scene = PlaceScene();
    platform::NoticeSink().Show("There is some problem with server connection..", "", MB_OK);
    if (GetGameContext()->hwnd) scene.DestroyGameWindow();
    scene.StopClient();
    throw CKWException("Server Connection Error !!! ");
}

int SaveCharacterEditCamera(int index)
{
    CYCamera* camera = Camera();
    char name[64];
    std::snprintf(name, sizeof name, "env\\character_edit%d.ini", index);
    const std::optional<std::filesystem::path> file = platform::ResolveInstallFile(name);
    if (!file || !camera) return 0;
    std::FILE* f = std::fopen(file->string().c_str(), "w");
    if (!f) return 0;
    const Vec3 p = PlaceScene().LocalPosition();
    // Four lines of three numbers each: character position, eye, target, up.
    for (const Vec3& v : {p, camera->eye, camera->target, camera->up}) std::fprintf(f, "%f %f %f\n", v.x, v.y, v.z);
    return std::fclose(f);
}
