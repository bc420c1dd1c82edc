// The game-object tree's base classes. Every class answers its kind code
// (GetTypeCode) and whether it is a kind of a code (IsKindOf: its own code, every
// ancestor's code, and 0). Classes join the tree through KindOf<Base, code>, so a
// chain is written once, in the class declaration.
#pragma once

#include <memory>

#include "app/Collision.h"
#include "app/Maths.h"
#include "objects/EntityRecord.h"
#include "objects/ObjectKinds.h"
#include "objects/ObjectView.h"
#include "objects/SceneObjectRef.h"
#include "objects/TraceQuery.h"
#include "platform/CString.h"
#include "platform/Types.h"
#include "world/Animator.h"

class CYGraphicObject;
class CRenderView;

inline constexpr HRESULT kLoadGraphicFailed = static_cast<HRESULT>(0x80004005); // E_FAIL

class CYBaseObject : public CYAnimatedObject {
public:
    CYBaseObject() : CYBaseObject(nullptr) {}
    // Deletes the graphic, every sibling after this object, the first child (with its
    // subtree) and the creature record, in that order.
    virtual ~CYBaseObject();
    CYBaseObject& operator=(const CYBaseObject&) = delete;

    virtual LONG GetTypeCode() const { return CLASS_NONE; }
    virtual bool IsKindOf(LONG code) const { return code == CLASS_NONE; }
    // Loads an object model file as the graphic: 0, or kLoadGraphicFailed when the
    // object already has a graphic (left unchanged) or the file did not load.
    virtual HRESULT LoadGraphic(const char* path, int option);
    // The hook after a graphic was loaded into the object.
    virtual void OnGraphicLoaded() {}

    // Reads the bone file texturePrefix + name + ".bone" into a model node that
    // becomes the graphic (also after a fault, with what was read). False with its
    // message when the file is missing, has the wrong magic or a bad chunk.
    bool LoadBoneFile(const char* fileName, CRenderView& rv);
    // With a matrix: worldBox = the graphic's bounds under it. Without: localBox = the
    // graphic measured in its own frame (root at the origin, unscaled, unturned).
    void UpdateBounds(const Matrix4x4* matrix);
    // Characters take their collision box from the measured box.
    virtual void OnCollisionBoxChanged(const BoxBounds&) {}
    // Replaces (and deletes) the graphic.
    void SetGraphic(CYGraphicObject* node);
    // Shut-down of a template or base avatar: releases and deletes the graphic, then
    // does the same to, and deletes, the first child (with its subtree) and every
    // sibling after this object. The object itself stays for its owner to delete.
    // Clones never call it: their graphics share what the template's hold.
    virtual void ReleaseGraphics();
    CYGraphicObject* GetGraphic() const { return graphic; }

    CYGraphicObject* graphic = nullptr; // owned

    CString name;
    DWORD flags = 0;
    DWORD eoInstanceId = 0; // replicated object id bound to this object
    float azimuth = 0;      // radians
    CYBaseObject* parent = nullptr;
    CYBaseObject* firstChild = nullptr;  // owned
    CYBaseObject* nextSibling = nullptr; // owned

    // ---- object tree, passes, callbacks and picking (ObjectTree.cpp) ----
    using ThinkFn = void (CYBaseObject::*)();
    using UseFn = LONG (CYBaseObject::*)(LONG, LONG, LONG, LONG);
    using NotifyFn = void (CYBaseObject::*)(LONG);

    explicit CYBaseObject(const char* objectName);
    // Copy construction from a template: name unless keepName, graphic clone, boxes and replicated id; links, id, flags, azimuth, unlit and
    // callbacks cleared; a fresh creature record.
    CYBaseObject(const CYBaseObject& source, bool keepName);

    // Trace query against this object, its children and its siblings.
    virtual void TraceTest(TraceQuery& trace, IObjectView& view);
    // Calls the think callback once nextThinkTime has passed (frameTime = now).
    virtual void Think(float frameTime);
    virtual LONG Use(LONG a, LONG b, LONG c, LONG d);
    virtual LONG Interact(LONG a, LONG b, LONG c, LONG d);
    virtual void Notify(LONG value);
    virtual void NotifyOther(LONG value);
    virtual void SetEOInstanceID(DWORD instanceId) { eoInstanceId = instanceId; }
    // Draws this object, then (unless flag 0x40) its first child and its next
    // siblings. Returns 0.
    int Draw(IObjectView& view);
    // The object's own drawing; false stops the walk below and after it.
    virtual bool DrawSelf(IObjectView& view);
    // The object's own step of the update pass (the walk is UpdateTree).
    virtual void Update() {}
    // The 2D drawing after the 3D frame (labels, gauges).
    virtual void DrawOverlay(IObjectView&) {}
    // The screen rectangle (left, top, right, bottom) of the eight corners of the
    // oriented box; starts at 1000, 1000, -1000, -1000.
    void GetScreenRect(IObjectView& view, LONG rect[4]) const;
    virtual void StartUp() {}
    virtual void LoadResources() {}
    virtual LONG GetCapabilityFlags() const { return 2; }

    // ---- what an object that is no creature answers the creature code ----
    virtual LONG GetBloodKind() const { return -1; }
    virtual LONG GetCreatureClass() const { return 0; }
    virtual LONG GetToggleState() const { return 0; }
    virtual float GetDelay() const { return 0.0f; }
    virtual bool IsMoving() const
    {
        return entity && (entity->velocity.x != 0 || entity->velocity.y != 0 || entity->velocity.z != 0);
    }
    virtual bool IsAlive() const { return entity && entity->deadFlag == 0 && entity->health > 0; }
    virtual LONG GoProne() { return 0; }
    virtual bool IsPlayerObject() const { return false; }
    // The centre of the record's absolute box.
    virtual Vec3 GetBoundsCentre() const;
    virtual Vec3 GetAimPoint() const { return GetBoundsCentre(); }
    float GetAzimuth() const { return azimuth; }
    // The graphic node with the name, ignoring case, depth first; null without one.
    CYGraphicObject* FindGraphicNode(const char* nodeName) const;

    void AttachChild(CYBaseObject* child);
    static void AppendSibling(CYBaseObject* first, CYBaseObject* other);
    CYBaseObject* FindDescendant(const CYBaseObject* target);
    CYBaseObject* FindByInstanceId(DWORD instanceId);
    // Unlinks target from below this object; null (and nothing changes) when it is not
    // there. The target keeps its children.
    CYBaseObject* UnlinkDescendant(CYBaseObject* target);
    static CYBaseObject* LastLeaf(CYBaseObject* start);

    // The passes over a chain: start, its subtree, its following siblings. An object
    // may unlink and delete itself (or its children) in its callback; the walk then
    // carries on with the sibling that took its place.
    static void ThinkTree(CYBaseObject* start, float frameTime);
    // Update order: the object, then its next siblings, then (last first) their
    // children.
    static void UpdateTree(CYBaseObject* start);

    CYBaseObject* FirstDescendant();
    CYBaseObject* NextDescendant();
    bool IsWalkDone() const { return walkCursor == nullptr; }
    CYBaseObject* CurrentDescendant() const { return walkCursor; }

    // The oriented box of localBox under the graphic root's matrix.
    void GetWorldBoundingBox(IObjectView& view, OrientedBox& out) const;

    LONG id = 0;
    BoxBounds worldBox = BoxBounds::Empty();
    BoxBounds localBox = BoxBounds::Empty();
    CYBaseObject* walkCursor = nullptr;
    BYTE unlit = 0;
    float nextThinkTime = 0;
    ThinkFn thinkCallback = nullptr;
    UseFn useCallback = nullptr;
    UseFn interactCallback = nullptr;
    NotifyFn notifyCallback = nullptr;
    NotifyFn notifyOtherCallback = nullptr;
    float alphaSource = 0.5f, alphaDest = 0.5f;
    CYEntityRecord* entity = nullptr; // owned

protected:
    // The copy every Clone makes: the template copy with the template's name.
    CYBaseObject(const CYBaseObject& source) : CYBaseObject(source, false) {}

private:
    // Expires when the object is deleted, so a walk can tell whether a callback
    // deleted the object it called.
    std::shared_ptr<char> m_life = std::make_shared<char>(0);
    friend class ObjectLifeWatch;
};

// Adds one class to a chain: its kind code, and the base's codes for IsKindOf.
template <class Base, LONG Code>
class KindOf : public Base {
public:
    using Base::Base;
    static constexpr LONG kKind = Code;
    LONG GetTypeCode() const override { return Code; }
    bool IsKindOf(LONG code) const override { return code == Code || Base::IsKindOf(code); }
};

// An object with a name and no graphic yet.
class CYObject : public CYBaseObject {
public:
    CYObject() = default;
    explicit CYObject(const char* objectName) : CYBaseObject(objectName) {}
    CYObject(const CYObject& source, bool keepName) : CYBaseObject(source, keepName) {}
    // Renders the graphic recording its dirty rectangle; never continues below.
    bool DrawSelf(IObjectView& view) override;
    LONG dirtyRect[4] = {}; // 16.16 fixed point
    LONG prevDirtyRect[4] = {};
};

// Objects drawn with an animator; the kind code stays 0.
class CYAnimatedBaseObject : public CYObject {
public:
    CYAnimatedBaseObject() = default;
    explicit CYAnimatedBaseObject(const char* objectName) : CYObject(objectName) {}
    // The template's copy, with the template's animator copied, bound to this object's
    // graphic and playing animation 0 from its start.
    CYAnimatedBaseObject(const CYAnimatedBaseObject& source, bool keepName);
    CYAnimatedBaseObject(const CYAnimatedBaseObject&) = delete;
    ~CYAnimatedBaseObject() override;
    // The animator stays (its animations are freed apart) but no longer points into
    // the released bones.
    void ReleaseGraphics() override;

    std::unique_ptr<CYAnimator> animator; // none after the plain construction
};

// The object an animator was bound to: base objects are the only animated objects.
inline CYBaseObject* BoundObject(const CYAnimator& animator)
{
    return static_cast<CYBaseObject*>(animator.boundObject);
}
