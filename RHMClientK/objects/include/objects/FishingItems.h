// The items of fishing: the rod an avatar holds, which draws its float bobbing on
// the water in rippling rings with the line picture above it; the float pictures;
// the fish, swim pictures on the line and a Z mesh elsewhere; and the bait. The
// fishing steps of a character set the rod's fields; the items draw from them.
#pragma once

#include <array>
#include <vector>

#include "objects/ItemObject.h"

class CY2DImage;

// The float, a line picture: one translucent 2D image. A rod draws its own.
class CYFishFloatItemObject : public KindOf<CYItemObject, CLASS_FLOAT> {
    RHM_ITEM_CLONE(CYFishFloatItemObject)
public:
    explicit CYFishFloatItemObject(const char* objectName, LONG texture = -1);
    CYFishFloatItemObject(const CYFishFloatItemObject& source) : KindOf(source) {}
    CY2DImage* Picture() const;
    bool Shown() const;
    void Show(bool on);
    // Nothing when its holder is a rod: the rod places and draws it.
    bool DrawSelf(IObjectView& view) override;
};

class CYFishItemObject : public KindOf<CYItemObject, CLASS_FISH> {
    RHM_ITEM_CLONE(CYFishItemObject)
public:
    static constexpr int kTableSize = 22;
    static constexpr float kTemplateTilt = 0.19634955f;
    static const float kSwimFrameTimes[20];

    // The swim pictures are the icon records after the first (tilted alternately);
    // the Z mesh only when the file names one (mesh not -1).
    CYFishItemObject(const char* objectName, LONG frames, const ItemAttachRecord* attach, LONG mesh);
    // The tilt follows the fish's power: none up to 1, 0.1309 rad up to 5, 0.1963 above.
    CYFishItemObject(const CYFishItemObject& source);
    CYFishItemObject& operator=(const CYFishItemObject&) = delete;
    ~CYFishItemObject() override;

    // On a rod (or without a mesh) the swim pictures show, elsewhere the mesh.
    bool AttachTo(const ItemPlacement& placement) override;
    // Days of life from units; the expiry mark at a day or less; the price stays.
    void SetDurability(float units) override;
    // The sale value by the replicated fish's random ratio (1..100 percent).
    LONG GetTemplateValue() const override;
    static LONG SaleValue(LONG price, float size, bool found, LONG ratio);
    bool DrawSelf(IObjectView& view) override;
    // One step of the swim animation: the next picture once its time has passed.
    void StepSwim();
    static float TiltFor(LONG power);
    int PictureCount() const;
    CY2DImage* PictureAt(int index) const;

    LONG fishNumber = 0;
    LONG frameCount = 0;
    LONG fishPower = 0;
    std::array<LONG, kTableSize> fishTable{};
    float fishSize = 75.0f;
    float frameTimer = 0;
    LONG frameIndex = 0;
    LONG timingIndex = 0;
    float flutterTimer = 0;
    CYGraphicObject* swimPictures = nullptr; // owned while the mesh shows
    CYGraphicObject* fishMesh = nullptr;     // owned while the pictures show
    BYTE showsMesh = 0;
    LONG modelSlot = -1;
    LONG fishValue = 0; // the item file's value word, kept for the item database

private:
    void ShowGraphic(bool mesh);
    void SetTilt(float tilt);
};

class CYFishBaitItemObject : public KindOf<CYItemObject, CLASS_FISHBAIT> {
    RHM_ITEM_CLONE(CYFishBaitItemObject) public : using KindOf::KindOf;
};

// The three values of the item file the rod only keeps.
struct RodParams {
    LONG first = 0;
    float second = 0;
    LONG third = 0;
};

// The two codes other players see of a fishing rod.
enum RodStage : LONG { kRodIdle = 0, kRodReady = 1, kRodWaiting = 2, kRodFighting = 3, kRodPulling = 4 };
enum RippleState : LONG { kRippleNone = 0, kRippleSmall = 1, kRippleBig = 2 };

class CYFishRodItemObject : public KindOf<CYItemObject, CLASS_FISHROD> {
    RHM_ITEM_CLONE(CYFishRodItemObject)
public:
    static constexpr float kCellUnits = 32.0f;
    static const float kBobTimes[10];

    // The straight mesh is the graphic, the second the cast form; float and line
    // pictures from icon records 1, 2, 2 and 3.
    CYFishRodItemObject(const char* objectName, LONG straightMeshSlot, LONG castMeshSlot,
                        const ItemAttachRecord* attach);
    CYFishRodItemObject(const CYFishRodItemObject& source);
    CYFishRodItemObject& operator=(const CYFishRodItemObject&) = delete;
    ~CYFishRodItemObject() override;

    void ResetFishing();
    void ClearCatch();
    void ShowFloat(bool on);
    void ShowLine(bool on);
    bool FloatShown() const;
    bool LineShown() const;
    // 1 the straight form, 0 the cast form; the hand offset goes back to 0.
    void SetRodModel(int straight);
    void SetStage(LONG stage, LONG ripple)
    {
        rodStage = stage;
        rippleState = ripple;
    }
    // The kind of a cast reply picks the line picture (18: the second).
    void ChooseLine(LONG kind);
    // Tip and butt from the rod's box under its node's world matrix.
    void UpdateTipPositions();
    // The bait code (16 bits) of the entry; 0 for an empty list or an index outside it.
    LONG BaitCode(LONG index) const;
    // The float's dip for the current bob timer and stage (advances the bob step
    // when the timer has run past two phases).
    float BobOffset();
    bool DrawSelf(IObjectView& view) override;
    LONG ShownMeshSlot() const;

    RodParams rodParams;
    LONG minCastCells = 0, maxCastCells = 0;
    std::vector<LONG> baitList;
    LONG baitCount = 0;
    LONG baitIndex = 0;
    float chargeTime = 0, castTime = 0, biteTimer = 0;
    BYTE biteFlag = 0;
    LONG castKind = 0;
    CYFishFloatItemObject* floatObject = nullptr; // children of the rod
    CYFishFloatItemObject* lineObject = nullptr;
    std::array<CYFishFloatItemObject*, 2> lineChoices{};
    CYGraphicObject* castMesh = nullptr;     // owned while not shown
    CYGraphicObject* straightMesh = nullptr; // owned while not shown
    CYFishItemObject* hookedFish = nullptr;  // a child of the rod
    float catchLength = 0;
    LONG catchStrength = 0, fishId = 0;
    Vec3 castPoint;
    BYTE castValid = 0;
    LONG sizeClass = 0, replyExtra = 0;
    LONG previousCastTime = 0;
    LONG rippleState = kRippleNone;
    LONG rodStage = kRodIdle;
    LONG continueFlag = 0;
    float handOffset = 0;
    Vec3 tipPosition, buttPosition;
    float lineLength = 0;
    std::array<FXIcon*, 10> rippleIcons{}; // five small, five big; shared with the template
    float bobTimer = 0;
    LONG bobIndex = 0;
    BYTE showStraight = 1;
    BYTE smallRippleFrame = 0, bigRippleFrame = 0;
    float rippleTimer = 0;
    LONG straightMeshSlot = -1, castMeshSlot = -1;

private:
    void MakeFloats(const ItemAttachRecord& a);
    void CopyFloats(const CYFishRodItemObject& source);
};
