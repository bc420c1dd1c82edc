/*
 * Works out what pointer input means in the 3D view: where a ray meets the ground, how far a drag
 * turns, which cursor shows and what a right click does. Apart from the installed scene pointer,
 * the functions keep no state and decide from their arguments alone.
 */
#include "ui/MainWindowPicking.h"

#include "objects/ObjectKinds.h"
#include "platform/Seam.h"

namespace {
IViewScene* g_scene = nullptr;
constexpr int kRotationPixels = 30;
constexpr float kNearDistance = 400.0f;
} // namespace

IViewScene& ViewScene() { return platform::InstalledSeam(g_scene, "the main window's view scene (SetViewScene)"); }
void SetViewScene(IViewScene* scene) { g_scene = scene; }

void CutRayAtGround(const float p[3], float q[3])
{
    const float dz = q[2] - p[2];
    if (dz == 0.0f) return;
    // Both dz and t are fixed before q is overwritten. From height 10 to 5, dz is -5 and t is 2,
    // so q moves to twice the distance, at height 0. A level ray leaves q alone.
    const float t = -p[2] / dz;
    for (int i = 0; i < 3; ++i) q[i] = p[i] + t * (q[i] - p[i]);
}

int RotationSteps(int pressX, int pointerX)
{
    const long long way = static_cast<long long>(pointerX) - pressX;
    // Division drops the remainder toward zero: 29 pixels give 0 steps, -45 give -1.
    return static_cast<int>(way / kRotationPixels);
}

TurnPlan PlanTurn(int done, int steps)
{
    TurnPlan plan;
    if (steps > done) plan.left = steps - done;
    else plan.right = done - steps;
    return plan;
}

int HoverCursorIndex(int cursor, std::uint32_t flags, bool roomMaster, bool merchantGoods, float distance)
{
    if (flags & 0x3) return cursor;
    // Either exemption clears both 0x4 and 0x8. With flags 0x14, a room master at distance 250
    // ends with 0 and keeps the cursor; at 400, 0x10 remains and the result is -1.
    if ((flags & 0x4) && roomMaster) flags &= ~0xCu;
    if ((flags & 0x8) && merchantGoods) flags &= ~0xCu;
    if ((flags & 0x10) && distance < kNearDistance) flags &= ~0x10u;
    return flags ? -1 : cursor;
}

RightClick RightClickFor(int kind, bool isOtherPlayer, bool usable, int pointerMode)
{
    // Surfaces come first, so they are walked to whatever the pointer mode.
    switch (kind) {
    case CLASS_BLOCK:
    case CLASS_WORLD:
    case CLASS_WALL:
    case CLASS_PRESENTBOX:
    case CLASS_ZMESHITEM: return RightClick::WalkToPoint;
    default: break;
    }
    if (isOtherPlayer) return RightClick::WalkToAvatar;
    if (pointerMode != 0 || !usable) return RightClick::Nothing;
    switch (kind) {
    case CLASS_CHAIR:
    case CLASS_BED:
    case CLASS_PORTAL:
    case CLASS_INSTRUMENT: return RightClick::GoThenAct;
    default: return RightClick::Interact;
    }
}

bool WalkAllowed(bool holdingRod, bool pianoShown, bool organShown)
{
    return !holdingRod && !pianoShown && !organShown;
}
