// The game-side services the interface, the shell and the scene control call to steer
// the camera round the local character and to talk to the user outside the game view:
// the camera presets (zoom, height, 45-degree turns, reset), the follow of every game
// pass, the cursor switches, the notice boxes, the quit dialog, the idle-timer reset,
// the lost connection and the saving of a camera preset for the character editor.
// They work on the game's camera, g_camera (nothing happens without one), and read the local
// character through the place scene.
#pragma once

#include <filesystem>

#include "platform/Types.h"

extern int g_cameraHeightLevel;  // 0..4: pitch (level + 5) x 5 degrees
extern int g_cameraZoomLevel;    // eye distance (19 - level) x 50
extern int g_cameraRotationStep; // kept for the rotation-step setter nothing calls

// Character flags the follow reads.
inline constexpr DWORD kWalkingToClick = 0x8000;
inline constexpr DWORD kRunningToClick = 0x10000000;
inline constexpr DWORD kPassesDepthTest = 0x4000;

void ShowConnectionNotice(const char* text);
void ShowSystemNotice(const char* text);
void ResetCameraView(bool turnBack, bool keepLevel);
void SetCameraZoom(int level);
void RotateCameraStep(bool positive);
// level -1 re-applies the stored level.
void ApplyCameraHeight(int level);
void StepCameraHeight(bool up, bool wrap);
void FollowLocalCharacter();
void SetDefaultCursor();
void SetWaitCursor();
void ShowQuitDialog();
void ResetLocalCharacterIdleTimer();
// The box, the window closed, the client stopped; then CKWException is thrown.
[[noreturn]] void LostConnection();
// Writes "env\character_edit<index>.ini" in the installation: the character's
// position and the camera's eye, target and up, one "%f %f %f" line each. 0 when the
// file cannot be made, else the result of closing it.
int SaveCharacterEditCamera(int index);
