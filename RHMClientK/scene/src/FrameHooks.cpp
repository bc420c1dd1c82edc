#include "scene/FrameHooks.h"

#include "app/GameContext.h"
#include "objects/RenderViewObjectView.h"
#include "scene/GamePass.h"
#include "scene/World.h"
#include "world/RenderView.h"

namespace {
CYWorld* World() { return g_loadedWorld; }
} // namespace

LONG CGameFrameHooks::WorldNumber() const { return World() ? World()->WorldNumber() : kNoWorld; }
LONG CGameFrameHooks::Weather() const { return World() ? World()->Weather() : 0; }

void CGameFrameHooks::SwitchLamps(bool on, const std::function<void(const Vec3&)>& lit)
{
    if (CYWorld* world = World()) world->SwitchLamps(on, lit);
}

void CGameFrameHooks::RefreshSceneTree()
{
    if (CYWorld* world = World()) world->RefreshSceneTree();
}

// The frame pass's first step: the local avatar, the merchants and the other players
// (they move every frame, so never into the background), with the statistics line when
// debugging. The world's moving objects follow, so that what rises from the world over
// an avatar (a present's or a flower's balloon) is drawn over it, never under it.
void CGameFrameHooks::DrawStatusLine(int, int)
{
    if (!World() || !g_renderView) return;
    RenderViewObjectView view(*g_renderView);
    if (view.IsDrawingPrimary()) DrawDynamicObjects(view);
}

bool CGameFrameHooks::KeepFrame()
{
    if (m_dialogsDue()) return false;
    // The game's update reads the draw time: a kept frame moves it on as a drawn one.
    StepFrameClock();
    return true;
}
