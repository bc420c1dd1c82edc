// The game-object tree's base classes. Every class answers its kind code
// (GetTypeCode) and whether it is a kind of a code (IsKindOf: its own code, every
// ancestor's code, and 0). Classes join the tree through KindOf<Base, code>, so a
// chain is written once, in the class declaration.
#pragma once

#include "app/Collision.h"
#include "app/Maths.h"
#include "objects/ObjectKinds.h"
#include "platform/CString.h"
#include "platform/Types.h"

class CYGraphicObject;
class CRenderView;

inline constexpr HRESULT kLoadGraphicFailed = static_cast<HRESULT>(0x80004005); // E_FAIL

class CYBaseObject {
public:
    CYBaseObject() = default;
    // Deletes the graphic (the object owns it).
    virtual ~CYBaseObject();
    CYBaseObject(const CYBaseObject&) = delete;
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
    // The world box of the graphic under matrix (identity when none).
    void UpdateBounds(const Matrix4x4* matrix);
    // Replaces (and deletes) the graphic.
    void SetGraphic(CYGraphicObject* node);
    CYGraphicObject* GetGraphic() const { return graphic; }

    CYGraphicObject* graphic = nullptr;
    BoxBounds bounds{{1e8f, 1e8f, 1e8f}, {-1e8f, -1e8f, -1e8f}};

    CString name;
    DWORD flags = 0;
    DWORD eoInstanceId = 0; // replicated object id bound to this object
    float azimuth = 0;      // radians
    CYBaseObject* parent = nullptr;
    CYBaseObject* child = nullptr;
    CYBaseObject* next = nullptr;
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
    explicit CYObject(const char* objectName) { name = objectName ? objectName : ""; }
};

// Objects drawn with an animator; the kind code stays 0.
class CYAnimatedBaseObject : public CYObject {
public:
    using CYObject::CYObject;
};

// The base of the interface objects: a kind of CLASS_INTERFACEOBJECT whose own code
// stays 0.
class CYItemInterfaceBaseObject : public CYObject {
public:
    using CYObject::CYObject;
    bool IsKindOf(LONG code) const override { return code == CLASS_INTERFACEOBJECT || CYObject::IsKindOf(code); }
};
