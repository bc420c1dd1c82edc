// The renderer on a headless presenter as the game's view sets it up: back faces
// culled, depth tested, the whole 800 x 600 screen with the game's projection, drawn
// into the primary frame.
#pragma once

#include <platform/video/Display.h>
#include <tarvofl/tarvofl.h>

inline void StartGameView(platform::video::HeadlessPresenter& presenter)
{
    flInit(&presenter, nullptr);
    flEnable(GL_CULL_FACE);
    flEnable(GL_DEPTH_TEST);
    flViewport(0, 0, 800, 600);
    fluPerspective(45, 1.3333334f, -20, -3000);
    flRenderPrimary();
}
