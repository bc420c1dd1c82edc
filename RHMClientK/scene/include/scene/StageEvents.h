// The stage: turns the server's furniture into scene objects of the world as the
// replication notices say, and keeps each scene object in step with its replicated
// furniture through the furniture's change hooks. When a player leaves a private room
// it tells the user who left.
#pragma once

#include <string>

#include "platform/Types.h"
#include "replica/Hooks.h"
#include "scene/ItemChangeHooks.h"

class CEOClientObject;
class CYBaseObject;

// What the stage needs of the world scene. The world implements it; the operations
// work on the scene objects the world made.
class IStageScene {
public:
    virtual ~IStageScene() = default;
    // False until a world exists: notices before then do nothing.
    virtual bool WorldExists() = 0;
    virtual DWORD WorldNumber() = 0;
    // The existing scene object bound to the id, or a new one.
    virtual CYBaseObject* AddObject(DWORD itemId, float x, float y, float z, float az, DWORD id, const char* owner,
                                    CEOClientObject* object) = 0;
    virtual bool RemoveObject(DWORD id) = 0;
    // The world's first child of the item kind (or one derived) bound to the id.
    virtual CYBaseObject* FindBound(DWORD id) = 0;
    // Node position and entity origin.
    virtual void PlaceAt(CYBaseObject* object, float x, float y, float z) = 0;
    // The height offset of a flower in a vase or pot.
    virtual float FlowerHeight(CYBaseObject* flower) = 0;
    virtual void SetScale(CYBaseObject* object, float scale) = 0;
    // An emitter moved to the place and started again.
    virtual void RestartEmitter(CYBaseObject* emitter, float x, float y, float z) = 0;
    // The lamp's two emitters made and attached as a new placement makes them.
    virtual void MakeEmitters(CYBaseObject* object, DWORD itemId, float x, float y, float z) = 0;
    // Node rotation about the vertical axis, azimuth and entity yaw (degrees).
    virtual void Turn(CYBaseObject* object, float az, float yawDegrees) = 0;
    virtual void ShowWallSetVariant(CYBaseObject* object, DWORD variant) = 0;
    virtual void InvalidateBackground() = 0;
};

// A scene without a world: nothing is placed, found or changed. Stand-ins for the
// world derive from it and give only what they need.
class CNoWorldScene : public IStageScene {
public:
    bool WorldExists() override { return false; }
    DWORD WorldNumber() override { return 0xFFFFFFFFu; }
    CYBaseObject* AddObject(DWORD, float, float, float, float, DWORD, const char*, CEOClientObject*) override
    {
        return nullptr;
    }
    bool RemoveObject(DWORD) override { return false; }
    CYBaseObject* FindBound(DWORD) override { return nullptr; }
    void PlaceAt(CYBaseObject*, float, float, float) override {}
    float FlowerHeight(CYBaseObject*) override { return 0.0f; }
    void SetScale(CYBaseObject*, float) override {}
    void RestartEmitter(CYBaseObject*, float, float, float) override {}
    void MakeEmitters(CYBaseObject*, DWORD, float, float, float) override {}
    void Turn(CYBaseObject*, float, float) override {}
    void ShowWallSetVariant(CYBaseObject*, DWORD) override {}
    void InvalidateBackground() override {}
};

// What the stage needs of the interface, the local avatar and the server.
class IStageInterface {
public:
    virtual ~IStageInterface() = default;
    virtual bool HasMainWindow() = 0;
    virtual void ShowNotice(const std::string& text, int kind) = 0;
    // The owner of the current place; false on a transport failure or a refusal.
    virtual bool GetPortalOwner(std::string& owner) = 0;
    // True when a drag was cancelled because it holds the object (the dragged object
    // is bound to it, or the inventory holds an item for it).
    virtual bool CancelDragOf(DWORD id) = 0;
    // True when the local avatar's rod was bound to the id and the fishing ended.
    virtual bool EndFishingWith(DWORD id) = 0;
    // True when the local avatar wore the item: taken off, its slot shows the default.
    virtual bool TakeOffDress(DWORD id) = 0;
};

// The item change hooks come with the stage: one set of hooks is installed.
class CStageEvents : public CItemChangeHooks {
public:
    CStageEvents(IStageScene& scene, IStageInterface& ui) : m_scene(scene), m_ui(ui) {}

    // The four replication notices.
    void OnObjectCreated(CEOClientObject* object);
    void OnObjectMovedIn(CEOClientObject* object);
    void OnObjectMovedOut(CEOClientObject* object);
    void OnObjectDestroyed(CEOClientObject* object);

    // The furniture's change hooks.
    void Furniture_OnSwitchChanged(in_stage_client::Furniture& f) override;
    void Furniture_OnPositionChanged(in_stage_client::Furniture& f) override;
    void Furniture_OnAngleChanged(in_stage_client::Furniture& f) override;
    void Furniture_OnPartsChanged(in_stage_client::Furniture& f) override;

private:
    void PlaceFurniture(CEOClientObject* object);
    CYBaseObject* Bound(in_stage_client::Furniture& f);
    void PlayerLeft(CEOClientObject* object);

    IStageScene& m_scene;
    IStageInterface& m_ui;
};

// The item ids whose furniture carries two emitters (lamps with flames).
bool HasLampEmitters(DWORD itemId);
