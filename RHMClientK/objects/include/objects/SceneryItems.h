// Scenery items the world files place by key/value lists: a plain Z mesh chosen by
// number, a flat sprite chosen by picture number, and trees that grow through four
// meshes with age and scatter season-blended leaf sprites over the green marker
// points of their mesh. Also the two dog kinds nothing in the client creates.
#pragma once

#include <array>
#include <vector>

#include "objects/ItemObject.h"

class CYASEGraphicObject;

inline constexpr LONG kDefaultZMesh = 361;
inline constexpr DWORD kFlagStaticBackground = 0x8;
inline constexpr DWORD kFlagNoNightDarkening = 0x40000000;
inline constexpr LONG kSpritePictureBase = 10401;

class CYZMeshItemObject : public KindOf<CYItemObject, CLASS_ZMESHITEM> {
    RHM_ITEM_CLONE(CYZMeshItemObject)
public:
    explicit CYZMeshItemObject(const char* objectName, const ItemAttachRecord* attach = nullptr);
    CYZMeshItemObject(const CYZMeshItemObject& source);
    // The mesh becomes model-cache slot n; bounds and background follow.
    void SetZMeshIndex(LONG n);
    // The shown mesh's slot; -1 without one.
    LONG ZMeshIndex() const;
    CYASEGraphicObject* Mesh() const;
    // "ZMeshIndex", ignoring case.
    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;
};

class CY2DSpriteItemObject : public KindOf<CYItemObject, CLASS_SPRITEITEM> {
    RHM_ITEM_CLONE(CY2DSpriteItemObject)
public:
    explicit CY2DSpriteItemObject(const char* objectName, const ItemAttachRecord* attach = nullptr);
    CY2DSpriteItemObject(const CY2DSpriteItemObject& source);
    // The graphic: a sprite node with one image of the texture slot.
    void LoadSprite(LONG texture);
    void SetImage(LONG texture);
    LONG Image() const;
    // "PicIndex": pictures below 3400 count from slot 10401, the rest from slot 0.
    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;
    // Sprites are never picked; the test only passes on.
    void TraceTest(TraceQuery& trace, IObjectView& view) override;
};

// One leaf of a tree's crown.
struct TreeLeafSprite {
    Vec3 position;
    LONG texture = -1;
    float size = 0;
};

class CYTreeItemObject : public KindOf<CYZMeshItemObject, CLASS_TREE> {
    RHM_ITEM_CLONE(CYTreeItemObject)
public:
    static constexpr int kLeafTextures = 80; // [age group 0..3][season 0..4][4 variants]
    static constexpr int kMaxMarkerPoints = 50;

    // A template: the season value starts again at 0 until the world sets it.
    explicit CYTreeItemObject(const char* objectName, const ItemAttachRecord* attach = nullptr);
    // A clone: the meshes and leaves of the template, age 19, never darkened at night.
    CYTreeItemObject(const CYTreeItemObject& source);

    void SetGrowthRange(const LONG meshes[4]);
    void SetStageTable(const LONG textures[kLeafTextures]);
    // The age's mesh (ages 0-9, 10-19, 20-29, 30 and above) at the table's scale.
    void SetAge(LONG age);
    LONG TreeIndex() const { return id & 0xFFFF; }
    LONG AgeGroup() const;
    // The table row's value for this tree at its age and the current season value.
    LONG Value(int row) const;
    // The leaves over the marker points (in the mesh's own frame) for the current
    // season value, around the node position.
    void ComputeLeaves(const Vec3* points, int count, const Vec3& nodePosition, std::vector<TreeLeafSprite>& out) const;
    // The crown box: the world box narrowed to two thirds across and one half high,
    // on the same vertical axis, ending at the top.
    static OrientedBox CrownBox(const OrientedBox& world);

    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;
    bool DrawSelf(IObjectView& view) override;
    // Ray queries that meet the mesh count the hit at the crown box when it is nearer.
    void TraceTest(TraceQuery& trace, IObjectView& view) override;

    LONG treeAge = 19;
    std::array<LONG, kLeafTextures> leafTextures{};
    std::array<LONG, 4> ageMeshes{};

private:
    void ApplyScale(float scale);
    std::vector<TreeLeafSprite> m_leaves; // reused by every draw
};

// A dog's food: bitten three times it is gone, leaving a toy each bite.
class CYDogFoodItemObject : public KindOf<CYItemObject, CLASS_DOG_FOOD> {
    RHM_ITEM_CLONE(CYDogFoodItemObject)
public:
    CYDogFoodItemObject(const char* objectName, LONG mesh, const ItemAttachRecord* attach = nullptr);
    CYDogFoodItemObject(const CYDogFoodItemObject& source);
    // A balloon with the food's text; another every update while the avatar is near.
    LONG Use(LONG a, LONG b, LONG c, LONG d) override;
    void Update() override;
    DWORD GetUseFlags() const override { return 4; }
    // The bite of an eater turned by azimuth: a step along it, a toy 200 above, and
    // after the third bite the food is detached and deleted (do not touch it then).
    void Bite(float eaterAzimuth);
    LONG biteCount = 0;
};

// A toy sprite that removes itself five seconds after it was made.
class CYDogToyItemObject : public KindOf<CY2DSpriteItemObject, CLASS_DOG_TOY> {
    RHM_ITEM_CLONE(CYDogToyItemObject)
public:
    explicit CYDogToyItemObject(const char* objectName = "");
    CYDogToyItemObject(const CYDogToyItemObject& source) = default;
    // Draws the toy; once five seconds have passed it detaches and deletes itself and
    // stops the walk (false).
    bool DrawSelf(IObjectView& view) override;
    float bornTime = 0;
};
