// The game's own services the main window's dialogs and hot keys reach: the camera,
// the screen photo and the display switch, the sounds, the world's music, the local
// avatar's sex and the game window's size. The program installs it for the whole run
// (ProgramWiring.h); each operation asks the game's state of the moment, so that
// before a world or a main window exists it finds none.
#pragma once

#include <string>

#include "ui/MainWindowHost.h"

class CProgramGameServices final : public IGameServices {
public:
    void StepCameraHeight(bool up, bool wrap) override;
    void RotateCameraStep(int direction) override;
    void ResetCameraView(int a, int b) override;
    void SetCameraZoom(int level) override;
    void CaptureScreenPhoto() override;
    void RequestDisplaySwitch() override;
    // The start-up's windowed flag: 1 after the command line's "-w", flipped by each
    // display switch.
    int DisplayMode() override;
    void PlayEffect(int id, float factor) override;
    void PlayRequestSound(int id) override;
    void StopSound(int id) override;
    // The loaded world's music (no world: nothing plays, nothing to change).
    void MuteMusic() override;
    void UnmuteMusic() override;
    void SetMusicVolume(float volume) override;
    // The local character's body (no local character yet: 0).
    int LocalSex() override;
    void ErrorBox(const std::string& text) override;
    // The toolkit's screen over the game window (before the toolkit exists, the game
    // window's own 800 x 600).
    void WindowSize(int& width, int& height) override;
};
