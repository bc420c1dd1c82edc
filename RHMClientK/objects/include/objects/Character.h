// Avatars: a skinned body with bone animation, a body (0 male, 1 female), twelve dress
// slots, a held item, a seat, a posture and the action being played. Actions come
// from the shared action states of the body; the remote players' characters, the
// non-player characters and the user's own derive from this class.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/AvatarActions.h"
#include "objects/BaseObject.h"

class CYItemObject;
class CYDressItemObject;
class CYFurnitureItemObject;
class CYFishRodItemObject;
class CYActionState;
class CRenderView;

inline constexpr int kDressSlotCount = 12;
inline constexpr float kBodyBaseScale = 0.18f;
inline constexpr float kIdleSeconds = 91.0f;

// Object flags of characters.
enum CharacterFlag : DWORD {
    kCharOnGround = 0x400,
    kCharBumped = 0x800,
    kCharShowLabel = 0x1000,
    kCharFacedByLocal = 0x2000,
    kCharInView = 0x4000,
    kCharWalkToTarget = 0x8000,
    kCharWalkToUse = 0x10000,
    kCharInWater = 0x40000,
    kCharLabelBlue = 0x80000,
    kCharLabelCyan = 0x400000,
    kCharOnFurniture = 0x200000,
    kCharLabelOutlined = 0x800000,
    kCharLabelPink = 0x1000000,
    kCharLabelOrange = 0x2000000,
    kCharOverlayDrawn = 0x4000000,
    kCharRunToTarget = 0x10000000,
};

enum Posture : LONG { kPostureLying = 0, kPostureSitting = 1, kPostureStanding = 2 };

class CYCharacter : public KindOf<CYAnimatedBaseObject, CLASS_PLAYER> {
public:
    // A base avatar: no animator, every skinned part hidden, the hand on the finger.
    CYCharacter(LONG bodyIndex, const char* characterName);
    // A visible avatar made from a base avatar: the animator copied and advanced a
    // tenth of a second, the default dress in every slot and the body's face
    // expressions attached.
    CYCharacter(const CYCharacter& base, bool keepName);
    CYCharacter(const CYCharacter&) = delete;
    ~CYCharacter() override;
    // A base avatar at shut-down: its balloons go, the hand bone is forgotten.
    void ReleaseGraphics() override;

    // Loads the bone file (the character's folder as the texture prefix), the animator
    // over its bones and the animation pack: one call per base avatar. False when the
    // bone file did not load.
    bool LoadBaseModel(const char* folder, CRenderView& rv);

    // ---- actions ----
    LONG ChangeAction(LONG action, bool immediate);
    // ChangeAction without the mapping rules (actions the server reports).
    LONG ApplyAction(LONG action, bool immediate);
    LONG SetNextAction(LONG action);
    LONG MapAction(LONG wanted) const;
    void SetActionStatus(LONG action);
    void RestartAction();
    // The state of the current action (null when the table has none).
    CYActionState* CurrentState() const;
    // The stand-up collision test of the user's own character; a plain character
    // never bumps.
    virtual void StandUpCollisionTest() {}
    // The user's own character stops sliding and being pushed.
    virtual void StopSliding() {}
    // Steers the character toward idealPosition: the slide velocity points there, ten
    // times the distance a second, at 1.5 times the walking top speed while the next
    // action walks (0, 1, 12) or 1.2 times the running top speed while it runs (3). A
    // standing character that would slide faster than half the walking top speed
    // starts running. At the ideal position the slide stops.
    void SteerTowardIdealPosition();
    // The bed it leaves frees its place (a player's).
    virtual void ReleaseBed(CYFurnitureItemObject& bed);

    // ---- passes ----
    void Update() override;
    bool DrawSelf(IObjectView& view) override;
    void DrawOverlay(IObjectView& view) override;
    void DrawStatusIcons(int x, int y);
    // How every character's overlay starts: it counts as drawn; false when its box is
    // hidden in front, else the name label's place (x, and y by posture) with the
    // status icons drawn there.
    bool PlaceOverlayLabel(IObjectView& view, int& x, int& y);
    void TraceTest(TraceQuery& trace, IObjectView& view) override;
    void OnCollisionBoxChanged(const BoxBounds& box) override { collisionBox = box; }
    void HandleCollisionEvents();

    // ---- dress ----
    LONG ShowDefaultDress(LONG slot);
    // Detaches the slot's item and empties the slot (the item is kept, see takenOff);
    // an empty slot hides its default dress.
    void ClearDressSlot(LONG slot);
    // The character's hold on an item it took off ends as the item is worn again.
    void ReleaseTakenOff(const CYItemObject* item);
    void RemoveDress(LONG slot, LONG itemId);
    // The dress item worn in a slot; null for an empty slot or one outside 0..11.
    CYDressItemObject* DressAt(LONG slot) const;
    void ResetNodeFlags();
    void SetBodySize(LONG size, bool full);
    void SetHandBone(bool finger);

    // ---- seats ----
    void OccupyFurniture(CYFurnitureItemObject* furniture);
    void LeaveFurniture();

    bool IsHoldingFishRod() const;

    // ---- fishing (FishingSequence.cpp); the calls, dialogs and keys are the local
    // character's only ----
    bool IsLocalCharacter() const { return GetTypeCode() == CLASS_LOCALPLAYER; }
    void Prepare2Fish(CYFishRodItemObject* rod);
    void ThrowFishRod();
    void CastFishingRod(DWORD castFlags);
    void WaitForfish(const Vec3& castPoint);
    void PullNPush();
    // fish -1: nothing caught.
    void PullFishRod(LONG fish, LONG continueFlag);
    void EndFishing();
    CYFishRodItemObject* HeldRod() const;
    bool IsInMountedAction() const { return currentAction >= kFirstRideAction && currentAction <= kLastRideAction; }
    void ResetIdleTimer();
    // The name drawn as the label (the second half of labelText).
    const char* LabelName() const { return labelText + 50; }
    void SetLabelName(const char* text);
    // Where the character is drawn this frame (set by the draw).
    Vec3 DrawPosition() const { return drawPosition; }

    ObjectRef<CYBaseObject> bumpedObject;
    CYItemObject* heldItem = nullptr; // owned
    CYGraphicObject* handBone = nullptr;
    BYTE castsShadow = 0;
    LONG condition[3] = {100, 100, 100};
    LONG statusCode = 0;
    float idleDeadline = 0;
    float collapseTime = 0;
    DWORD actionFlags = 0;
    LONG handAttachMode = 2;
    BYTE jumpStarted = 0;
    BYTE jumpFromGround = 1;
    float jumpStartHeight = 0;
    LONG bodySize = 3;
    float floorHeight = 0;
    Matrix4x4 handMatrix = Matrix4x4::Identity();
    LONG body = 0;
    BoxBounds collisionBox{};
    ObjectRef<CYBaseObject> interactTarget;
    CYFurnitureItemObject* seat = nullptr;
    LONG bedPlace = -1;                   // the place of the bed it lies on
    CYItemObject* chatBalloon = nullptr;  // owned
    CYItemObject* otherBalloon = nullptr; // owned
    char labelText[100] = {};
    std::array<CYItemObject*, kDressSlotCount> dress{}; // owned
    // Items taken out of a slot by ClearDressSlot: detached, still the character's (a
    // holder of the pointer may put one on again), gone with the character.
    std::vector<std::unique_ptr<CYItemObject>> takenOff;
    float actionStartTime = 0;
    float conditionAverage = 100;
    LONG tired = 0;
    LONG posture = kPostureStanding;
    LONG nextAction = 0;
    LONG currentAction = 0;
    DWORD statusIcons = 0;
    Vec3 position;
    Vec3 idealPosition;
    Vec3 previousPosition;
    float idealAzimuth = 1.5707964f;
    float speed = 0;
    float verticalSpeed = 0;
    float turnRate = 0;
    Vec3 slideVelocity;
    LONG skinType = 0; // 0..2: which texture of each dress part is shown

protected:
    // Where the character is drawn e seconds after the tick (before water and rides).
    virtual Vec3 PredictPosition(float e) const;
    // Whether the body sinks into the water it stands in (the water test's answer).
    virtual bool SinksInWater(bool water) { return water; }
    // Switches to nextAction: the new state entered, the start time and status set.
    void EnterNextAction();
    // The posture the current action puts the character in.
    void PostureFromAction();
    // The debug display's position and slide lines from height y.
    void DrawMotionLines(int y, DWORD colour) const;

private:
    // Detaches and deletes both balloons.
    void DropBalloons();
    Vec3 drawPosition;
};

// The default dress of a body's slot: its item id, looked up once by name among the
// dress templates; -1 when there is none or the named template fits another slot or
// body.
LONG FindDefaultDressId(LONG body, LONG slot);
// Forgets the looked-up default dress ids (the template table changed).
void ResetDefaultDressIds();
