// Picking over the 3D view and what the main window does with what it picked: the
// rules as plain functions, and the scene they act on as a narrow interface (the
// world, the characters and the render view implement it; tests use a fake).
#pragma once

#include <cstdint>
#include <string>

#include "app/Collision.h"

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
        bool usable = false; // usable in the mode the caller asks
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
    // What the hover cursor of an item depends on: its cursor index (-1 the arrow) and
    // use flags, whether the local avatar is a room master, whether the item is a
    // merchant's goods, and its distance from the local character.
    struct ItemCursor {
        int cursor = -1;
        std::uint32_t flags = 0;
        bool roomMaster = false;
        bool merchantGoods = false;
        float distance = 0;
    };
    virtual ItemCursor CursorOf(void* item) = 0;

    // ---- what the selection, the turning of furniture and the painting ask ----
    virtual bool IsKind(void* object, int kind) = 0;
    virtual bool IsLocalPlayer(void* object) = 0;
    // The local avatar's name is in the room's master list.
    virtual bool RoomMaster() = 0;
    // Another player's name belongs to a staff account.
    virtual bool IsStaff(void* avatar) = 0;
    // The item's world bounding box (false when it has none).
    virtual bool WorldBox(void* object, OrientedBox& box) = 0;
    // The own avatar's label highlight, on and off by clicks.
    virtual void ToggleLabel(void* object) = 0;
    // Furniture that may turn: not occupied, without a child, not a wall.
    virtual bool CanTurn(void* object) = 0;
    virtual int ItemId(void* object) = 0;
    virtual void RotateLeft(void* object) = 0;
    virtual void RotateRight(void* object) = 0;
    // Sends the turned furniture's place and azimuth; false when the server refused
    // or the call failed.
    virtual bool PlaceObject(void* object) = 0;
    virtual void InvalidateBackground() = 0;
    // The screen points of the box's corners the static background does not hide.
    virtual int VisibleCorners(const OrientedBox& box, int (&out)[8][2]) = 0;
    // The ray under the screen point, stretched to ten times its length, meets the box.
    virtual bool RayMeetsBox(int x, int y, const OrientedBox& box) = 0;
    virtual void ResetIdleTimer() = 0;
    // Distance from the local character (a large number without one).
    virtual float DistanceToLocal(void* object) = 0;
    // A redraw of the static scene is pending.
    virtual bool BackgroundPending() = 0;
    virtual void DrawGridBox(const OrientedBox& box, float cell, std::uint32_t colour) = 0;
    virtual void DrawOverlay(void* object) = 0;
    virtual void DrawText(int x, int y, const std::string& text) = 0;
    virtual std::string NameOf(void* object) = 0;
    // Draws the dragged item's graphic (and a vase's or flowerpot's flower raised by
    // the pot's height) at the world point in preview mode, and puts it back.
    virtual void DrawPreviewAt(void* item, const float point[3]) = 0;
    // The item has a graphic to preview.
    virtual bool HasGraphic(void* item) = 0;
    // The item has no use callback of its own, is furniture and its owner's name is in
    // the room's name list: a double click opens it in the interior box.
    virtual bool OpensInterior(void* item) = 0;
    // The fishing state shown in debug mode; false when not fishing.
    struct FishLines {
        float a[3] = {0, 0, 0};
        float b[2] = {0, 0};
        std::string fishName;
        float c = 0;
        int d = 0;
        int boxNumber = 0;
    };
    virtual bool FishState(FishLines& lines) = 0;
};

// What the main window asks of the avatar profile box on a double click.
class IAvatarProfileBox {
public:
    virtual ~IAvatarProfileBox() = default;
    virtual void SetAvatar(void* avatar) = 0;
};

// What the main window asks of the interior box when a double click opens furniture.
class IInteriorBox {
public:
    virtual ~IInteriorBox() = default;
    virtual void SetRoom(void* furniture) = 0;
    // Both of the box's lists are empty.
    virtual bool ListsEmpty() = 0;
    // The box shows this object.
    virtual bool Shows(void* object) = 0;
};
// What the main window picks and acts on over the 3D view: the program installs the
// in-game window's for its life; asked for before, it stops the program naming the seam.
IViewScene& ViewScene();
void SetViewScene(IViewScene* scene);
