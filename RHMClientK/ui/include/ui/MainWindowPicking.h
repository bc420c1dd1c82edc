// Picking over the 3D view and what the main window does with what it picked: the
// rules as plain functions, and the scene they act on as a narrow interface (the
// world, the characters and the render view implement it; tests use a fake).
#pragma once

#include <cstdint>

// The ray from the near point p to the far point q ends where its line crosses height
// 0 (q is moved there). A ray parallel to the ground keeps its end.
void CutRayAtGround(const float p[3], float q[3]);

// Turning the selected furniture with the pointer: one step per 30 pixels of the
// pointer's way from the press, toward zero.
int RotationSteps(int pressX, int pointerX);
// The turns from the steps done so far to the new count: left turns when it grew,
// right turns when it shrank.
struct TurnPlan {
    int left = 0;
    int right = 0;
};
TurnPlan PlanTurn(int done, int steps);

// The hover cursor of an item from its cursor index and use flags: the index, or -1
// for the arrow. Flags 1 or 2 show it at once; 4 (room masters only) and 8 (merchant
// goods only) clear each other when met, 0x10 (near only) within 400 units.
int HoverCursorIndex(int cursor, std::uint32_t flags, bool roomMaster, bool merchantGoods, float distance);

// What a right click on a picked thing does.
enum class RightClick { Nothing, WalkToPoint, WalkToAvatar, GoThenAct, Interact };
// kind: the picked object's class (objects/ObjectKinds.h); usable: usable in mode 8;
// pointerMode: the window's pointer mode (0 normal).
RightClick RightClickFor(int kind, bool isOtherPlayer, bool usable, int pointerMode);
// Walking is allowed without a fishing rod in hand and while neither instrument is shown.
bool WalkAllowed(bool holdingRod, bool pianoShown, bool organShown);

// The scene the main window picks in and acts on.
class IViewScene {
public:
    virtual ~IViewScene() = default;
    struct Hit {
        void* object = nullptr; // null: nothing hit
        int kind = 0;           // the object's class
        bool otherPlayer = false;
        bool usable = false;    // usable in the mode the caller asks
        float point[3] = {0, 0, 0};
    };
    // The object under the screen point (usable as asked for mode).
    virtual Hit Pick(int x, int y, int mode) = 0;
    virtual void Select(void* object) = 0; // highlight
    virtual void Deselect(void* object) = 0;
    virtual void Use(void* object) = 0;
    virtual void WalkTo(const float point[3], bool run) = 0;
    virtual void WalkToAvatar(void* avatar, bool run) = 0;
    virtual void GoThenAct(void* object, const float point[3], bool run) = 0;
    virtual void Interact(void* object) = 0;
    virtual bool HoldingFishRod() = 0;
};
IViewScene* ViewScene();
void SetViewScene(IViewScene* scene);
