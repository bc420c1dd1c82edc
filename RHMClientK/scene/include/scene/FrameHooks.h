// The scene's hooks over the loaded world (g_loadedWorld): its number and weather (-1 and 0
// while there is none), the switch of its lamps, and its drawing with the game pass's
// moving objects (the avatars) drawn after the world's own objects in the frame pass.
// The dialogs over the frame are drawn by what the program hands in: the main window's
// toolkit flush, and whether that toolkit has work due before a frame may be kept.
#pragma once

#include "world/SceneHooks.h"

class CGameFrameHooks final : public ISceneHooks {
public:
    using FlushDialogs = void (*)();
    using DialogsDue = bool (*)();
    CGameFrameHooks(FlushDialogs flushDialogs, DialogsDue dialogsDue)
        : m_flushDialogs(flushDialogs), m_dialogsDue(dialogsDue)
    {
    }

    LONG WorldNumber() const override;
    LONG Weather() const override;
    void SwitchLamps(bool on, const std::function<void(const Vec3&)>& lit) override;
    void RefreshSceneTree() override;
    void DrawStatusLine(int, int) override;
    void FlushToolkitAndOverlay() override { m_flushDialogs(); }
    bool KeepFrame() override;

private:
    FlushDialogs m_flushDialogs;
    DialogsDue m_dialogsDue;
};
