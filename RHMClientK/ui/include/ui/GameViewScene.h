// The scene the main window picks in and acts on in the running game: the world of
// the game context, seen through the render view. What belongs to the user's own
// character (its walks, its rod, its place) comes from the part of the client that
// keeps that character, through ILocalCharacterActions.
#pragma once

#include <functional>
#include <memory>

#include "objects/ObjectView.h"
#include "ui/MainWindowPicking.h"

class CYBaseObject;
class CYFishRodItemObject;
class CRenderView;

class ILocalCharacterActions {
public:
    virtual ~ILocalCharacterActions() = default;
    // The user's own character as a scene object (null while there is none).
    virtual CYBaseObject* Character() = 0;
    virtual void WalkTo(const Vec3& point, bool run) = 0;
    virtual void WalkToAvatar(CYBaseObject& avatar, bool run) = 0;
    // Walks to the point and acts on the object on arrival.
    virtual void GoThenAct(CYBaseObject& object, const Vec3& point, bool run) = 0;
    virtual bool HoldingFishRod() = 0;
    virtual void ResetIdleTimer() = 0;
    // Lets go of another avatar it was following or facing.
    virtual void ReleaseHover(CYBaseObject& avatar) = 0;
    // The other characters to pick besides the world's objects.
    virtual void TraceCharacters(TraceQuery& trace, IObjectView& view) = 0;
    // The fishing rod in the character's hand, or none.
    virtual const CYFishRodItemObject* HeldRod() = 0;
};

// The local character (g_localCharacter), and the other players' characters to pick.
class CContextLocalCharacter : public ILocalCharacterActions {
public:
    CYBaseObject* Character() override;
    void WalkTo(const Vec3& point, bool run) override;
    void WalkToAvatar(CYBaseObject& avatar, bool run) override;
    void GoThenAct(CYBaseObject& object, const Vec3& point, bool run) override;
    bool HoldingFishRod() override;
    void ResetIdleTimer() override;
    void ReleaseHover(CYBaseObject&) override;
    void TraceCharacters(TraceQuery& trace, IObjectView& view) override;
    const CYFishRodItemObject* HeldRod() override;
};

class CGameViewScene : public IViewScene {
public:
    // local: the user's own character; canUse: the use check of objects in a mode (2, 4,
    // 8); view: how the objects are drawn and projected; ray: the picking ray through a
    // screen point (near and far point). The view and the ray default to the render
    // view (g_renderView), which the game has from before the main window on.
    using UseCheck = std::function<bool(CYBaseObject*, int)>;
    using RaySource = std::function<bool(int x, int y, Vec3& nearPoint, Vec3& farPoint)>;
    CGameViewScene(ILocalCharacterActions& local, UseCheck canUse, IObjectView* view = nullptr,
                   RaySource ray = nullptr);
    ~CGameViewScene() override;

    Hit Pick(int x, int y, int mode) override;
    void Select(void* object) override;
    void Deselect(void* object) override;
    void Use(void* object) override;
    void WalkTo(const float point[3], bool run) override;
    void WalkToAvatar(void* avatar, bool run) override;
    void GoThenAct(void* object, const float point[3], bool run) override;
    void Interact(void* object) override;
    bool HoldingFishRod() override;
    ItemCursor CursorOf(void* item) override;

    bool IsKind(void* object, int kind) override;
    bool IsLocalPlayer(void* object) override;
    bool RoomMaster() override;
    bool IsStaff(void* avatar) override;
    bool WorldBox(void* object, OrientedBox& box) override;
    void ToggleLabel(void* object) override;
    bool CanTurn(void* object) override;
    int ItemId(void* object) override;
    void RotateLeft(void* object) override;
    void RotateRight(void* object) override;
    bool PlaceObject(void* object) override;
    void InvalidateBackground() override;
    int VisibleCorners(const OrientedBox& box, int (&out)[8][2]) override;
    bool RayMeetsBox(int x, int y, const OrientedBox& box) override;
    void ResetIdleTimer() override;
    float DistanceToLocal(void* object) override;
    bool BackgroundPending() override;
    void DrawGridBox(const OrientedBox& box, float cell, std::uint32_t colour) override;
    void DrawOverlay(void* object) override;
    void DrawText(int x, int y, const std::string& text) override;
    std::string NameOf(void* object) override;
    void DrawPreviewAt(void* item, const float point[3]) override;
    bool HasGraphic(void* item) override;
    bool OpensInterior(void* item) override;
    // While the rod in the character's hand holds a caught fish: where the float
    // went, the line, the fish and the fish box's chosen bait.
    bool FishState(FishLines& lines) override;

private:
    IObjectView& View();
    bool Ray(int x, int y, Vec3& p, Vec3& q);
    static CYBaseObject* Object(void* o) { return static_cast<CYBaseObject*>(o); }

    ILocalCharacterActions& m_local;
    UseCheck m_canUse;
    IObjectView* m_view = nullptr;
    std::unique_ptr<IObjectView> m_ownView; // over the render view it was made for
    const CRenderView* m_boundView = nullptr;
    RaySource m_ray;
};
