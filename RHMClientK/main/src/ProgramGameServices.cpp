/*
 * Passes the game services' requests on to the free functions for camera, sound, display and error
 * box, and to the loaded world for music. It keeps no state of its own, and each call reads the
 * globals as they are at that moment. Music requests made while no world is loaded are dropped,
 * not remembered for the next one.
 */
#include "ProgramGameServices.h"

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "app/GameWindow.h"
#include "app/SoundFrontEnd.h"
#include "app/Startup.h"
#include "objects/CameraControl.h"
#include "objects/GameObjects.h"
#include "objects/LocalCharacter.h"
#include "scene/World.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXWindow.h"
#include "world/ScreenPhoto.h"

namespace {

constexpr int kServicesWindowWidth = 800;
constexpr int kServicesWindowHeight = 600;

CYWorld* MusicWorld() { return g_loadedWorld; }

} // namespace

// The :: in these forwarders is needed: an unqualified call would find the member of the same name
// and recurse.
void CProgramGameServices::StepCameraHeight(bool up, bool wrap) { ::StepCameraHeight(up, wrap); }
// Only zero or non-zero counts: -1 and 1 both become true and turn the same way.
void CProgramGameServices::RotateCameraStep(int direction) { ::RotateCameraStep(direction != 0); }
void CProgramGameServices::ResetCameraView(int a, int b) { ::ResetCameraView(a != 0, b != 0); }
void CProgramGameServices::SetCameraZoom(int level) { ::SetCameraZoom(level); }
void CProgramGameServices::CaptureScreenPhoto() { ::CaptureScreenPhoto(); }
void CProgramGameServices::RequestDisplaySwitch() { ::RequestDisplaySwitch(); }
int CProgramGameServices::DisplayMode() { return static_cast<int>(StartupSettings.windowedMode); }
void CProgramGameServices::PlayEffect(int id, float factor) { PlaySoundScaled(id, factor, false, false); }
void CProgramGameServices::PlayRequestSound(int id) { PlayMusicScaled(id, false, false); }
void CProgramGameServices::StopSound(int id) { StopSoundId(id); }

void CProgramGameServices::MuteMusic()
{
    if (CYWorld* world = MusicWorld()) world->MuteMusic();
}

void CProgramGameServices::UnmuteMusic()
{
    if (CYWorld* world = MusicWorld()) world->UnmuteMusic();
}

void CProgramGameServices::SetMusicVolume(float volume)
{
    if (CYWorld* world = MusicWorld()) world->SetMusicVolume(volume);
}

// Without a local character the result is 0, which cannot be told from a body of 0.
int CProgramGameServices::LocalSex() { return g_localCharacter ? static_cast<int>(g_localCharacter->body) : 0; }

// The text goes in as an argument, not as the format, so a percent sign in it is shown as it is.
void CProgramGameServices::ErrorBox(const std::string& text) { ShowErrorBox("%s", text.c_str()); }

void CProgramGameServices::WindowSize(int& width, int& height)
{
    const CYGameContext* context = GetGameContext();
    // In FOX the root window stands for the whole screen. The 800 by 600 fallback serves until the
    // context has an application.
    const FXWindow* screen = context && context->app ? context->app->getRootWindow() : nullptr;
    width = screen ? screen->getWidth() : kServicesWindowWidth;
    height = screen ? screen->getHeight() : kServicesWindowHeight;
}
