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
    CYWorld* world = World();
    if (!world || !g_renderView) return;
    world->RefreshSceneTree();
    RenderViewObjectView view(*g_renderView);
    // The avatars move every frame: they belong to the frame pass, never the background.
    if (view.IsDrawingPrimary()) DrawDynamicObjects(view);
}

// Nothing here: the statistics line (and the frame rate it stores) is drawn at the end
// of DrawDynamicObjects, over the avatars, in RefreshSceneTree's frame pass.
void CGameFrameHooks::DrawStatusLine(int, int) {}

bool CGameFrameHooks::KeepFrame()
{
    if (m_dialogsDue()) return false;
    // The game's update reads the draw time: a kept frame moves it on as a drawn one.
    StepFrameClock();
    return true;
}
