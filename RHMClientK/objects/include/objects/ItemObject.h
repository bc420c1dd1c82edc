// The item base and the item classes outside furniture. A template is built once
// from the item files and cloned into the world; these classes keep what their
// constructors and set-up calls are given.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "objects/BaseObject.h"

class FXIcon;
class CCModel;
class CRenderView;

// What an item is attached with: name, which base character it fits, its icons and
// its two id lists. A list is absent (nullopt) or holds its values with a 0 after
// the last; the icon list ends with a null.
struct ItemAttachRecord {
    char attachName[40] = "no attach";
    LONG gender = 2; // 0 male, 1 female, 2 any
    std::vector<FXIcon*> icons;
    std::optional<std::vector<LONG>> firstIds;
    std::optional<std::vector<LONG>> secondIds;
};

// Where an item is attached: the holder and the offset in the holder's frame.
struct ItemPlacement {
    CYBaseObject* holder = nullptr;
    Vec3 offset;
};

// The durability gauge over an item: its colour (toolkit colour word) and the filled
// share of the bar.
struct DurabilityGauge {
    DWORD colour = 0;
    float ratio = 1.0f;
};

inline constexpr DWORD kItemFlagDefault = 0x10;
inline constexpr DWORD kItemFlagExpiring = 0x80;
inline constexpr DWORD kItemFlagSelected = 0x20;
inline constexpr float kDurabilityUnitsPerDay = 144.0f; // one unit is ten minutes

class CYItemObject : public KindOf<CYObject, CLASS_ITEM> {
public:
    static constexpr int kUserTextBytes = 200;
    static constexpr int kDisplayNameBytes = 20;

    // A template: copies the attach record, or keeps the default one when none is
    // given.
    explicit CYItemObject(const char* objectName, const ItemAttachRecord* attach = nullptr);
    // A clone: the template's id, price, lifetime and level; its attach record and
    // user text stay the template's (AttachInfo, UserText).
    CYItemObject(const CYItemObject& source);
    // Copies at most 199 bytes of the text.
    void SetUserText(const char* text);
    // A template at shut-down: its user text and attach record go (its clones read
    // them from it), then the object tree's release.
    void ReleaseGraphics() override;
    // The owner's name over the object: at most 19 bytes, never half a double-byte
    // character.
    void SetDisplayName(const char* text);

    // The records a template owns and its clones share.
    const ItemAttachRecord& AttachInfo() const { return itemTemplate ? itemTemplate->attach : attach; }
    const char* UserText() const { return itemTemplate ? itemTemplate->userText : userText; }
    const CYItemObject& Template() const { return itemTemplate ? *itemTemplate : *this; }

    virtual bool AttachTo(const ItemPlacement& placement);
    virtual bool Detach();
    virtual bool CanStack() const { return false; }
    virtual bool SetKeyValue(const char*, const char*) { return false; }
    virtual bool GetKeyValue(const char*, char*) { return false; }
    // units of 1/144 day; negative: no expiry.
    virtual void SetDurability(float units);
    virtual DWORD GetUseFlags() const { return 1; }
    virtual DWORD GetCursorAndUseFlags(LONG& cursor) const
    {
        cursor = -1;
        return 1;
    }
    virtual LONG GetTemplateValue() const { return price; }
    // A new object of the item's own class copied from this one.
    virtual CYItemObject* Clone() const { return new CYItemObject(*this); }

    // The template's lifetime cut to whole days and its value; id -1 is the item's own
    // template.
    LONG GetTemplateLifeDays(LONG templateId = -1) const;
    LONG GetTemplatePrice(LONG templateId = -1) const;
    // The days below which the expiry mark and the gauge's colours change: dress 10,
    // furniture 14, food 4; 6 (mark) or no gauge (0) for the rest.
    LONG ExpiryThreshold(bool forGauge) const;
    // False when the item shows no gauge.
    bool GetDurabilityGauge(DurabilityGauge& out) const;
    // The graphic of Z mesh n: a node with the mesh below it; nothing for n < 0.
    void LoadZMesh(LONG n);
    // Draws the blinking highlight of a selected item, then the object.
    bool DrawSelf(IObjectView& view) override;
    // The blinking highlight alone.
    void DrawSelectionBlink(IObjectView& view);
    // The durability gauge over the item (dress, furniture, food), and with the debug
    // level its name and flags.
    void DrawOverlay(IObjectView& view) override;

    LONG id = 0;          // kind << 16 | number
    float durability = 0; // days: the template's full lifetime, an item's remaining (-1 none)
    LONG price = 0;
    LONG requiredLevel = 0;
    float blinkTime = 0;
    char displayName[kDisplayNameBytes] = {};
    char userText[kUserTextBytes] = {};
    ItemAttachRecord attach;
    const CYItemObject* itemTemplate = nullptr; // null for a template
};

// A new object of the item's own class copied from the item (Clone).
#define RHM_ITEM_CLONE(Class)                                                                                          \
public:                                                                                                                \
    CYItemObject* Clone() const override { return new Class(*this); }

// ---- the template table (g_itemTemplates) ----
// The template with the item id; CYException "There is no item whose id is %d..."
// when there is none.
CYItemObject* GetItemTemplate(LONG id);
// The same without the exception: null when there is none.
CYItemObject* FindItemTemplate(LONG id);
CYItemObject* CloneItemObject(const CYItemObject& itemTemplate);
CYItemObject* CloneItemById(LONG id);
// The first template whose name matches ignoring case; 0 when none.
LONG FindItemIdByName(const char* name);
CYItemObject* GetTemplateByIndex(LONG index);
LONG GetTemplateIndexById(LONG id);
LONG GetTemplateIdByIndex(LONG index);
// The walk over the templates that are a kind of one code (one program-wide cursor).
void SetTemplateKindFilter(LONG code);
CYItemObject* FirstTemplateOfKind();
CYItemObject* NextTemplateOfKind();
bool IsTemplateWalkDone();
CYItemObject* CurrentTemplate();

// The effect pictures items draw (lamp glow, particles, balloons, butterflies).
struct ItemEffectIcons {
    FXIcon* light = nullptr;
    FXIcon* light02 = nullptr;
    FXIcon* light01 = nullptr;
    FXIcon* light03 = nullptr;
    FXIcon* xmass02 = nullptr;
    FXIcon* xmass01 = nullptr;
    FXIcon* xmass03 = nullptr;
    FXIcon* an01 = nullptr;
    FXIcon* pany[4] = {};
    FXIcon* skillEffects[11][7] = {};
};
extern ItemEffectIcons g_itemEffectIcons;
// After the item tables are read: the effect icons (the glow and the skill effects
// drawn at full brightness) and the dress sets' members.
void LoadItemEffects(CRenderView* rv);

class CYCharacter;

// A dress item: body parts of the wearer's own model it shows, with a texture per
// skin type, in one of the twelve dress slots.
class CYDressItemObject : public KindOf<CYItemObject, CLASS_DRESS> {
    RHM_ITEM_CLONE(CYDressItemObject)
public:
    static constexpr int kPartNameBytes = 25;
    struct Part {
        char name[kPartNameBytes] = {};
        LONG textures[3] = {-1, -1, -1}; // per skin type; -1 leaves the part alone
    };
    // Flags of dressFlags: on a hat (slot 5) hides the hair (slot 1); covers slot 6;
    // clears slot 11 / slot 6 (see AttachTo); on a hat keeps the hair's textures off.
    static constexpr LONG kHidesHair = 0x80;
    static constexpr LONG kCoversSlot6 = 0x200;
    static constexpr LONG kFullSuit = 0x8000;
    static constexpr LONG kKeepsHairTextures = static_cast<LONG>(0x80000000u);

    CYDressItemObject(const char* objectName, LONG dressSlot, LONG flagsWord, LONG partCount,
                      const ItemAttachRecord* attach);
    // A clone is worn by nobody.
    CYDressItemObject(const CYDressItemObject& o)
        : KindOf(o), slot(o.slot), dressFlags(o.dressFlags), setId(o.setId), parts(o.parts)
    {
    }
    void SetPartName(int part, const char* partName);
    void SetPartTexture(int part, int skinType, LONG texture);
    // A template at shut-down: its part tables go with the item's records.
    void ReleaseGraphics() override;

    // On a character: the slot rules, then the parts shown with the skin's textures,
    // and the item fills its slot. Refused for the other body or a body without one
    // of the parts. Other holders: as any item.
    bool AttachTo(const ItemPlacement& placement) override;
    bool Detach() override;
    // Shows or hides the parts without making the item the slot's item.
    bool ShowOnCharacter(CYCharacter& character);
    bool HideOnCharacter(CYCharacter& character);
    // The item fits the character's body (sex 2 fits both).
    bool FitsBody(const CYCharacter& character) const;
    CYCharacter* Wearer() const { return wearer; }

    LONG slot = 0;
    LONG dressFlags = 0;
    LONG setId = 0; // item id of the set the item belongs to
    std::vector<Part> parts;

private:
    bool HasParts(const CYCharacter& character) const;
    void ShowParts(CYCharacter& character);
    CYCharacter* wearer = nullptr;
};

// Alternative dress items of one slot; never worn as such. Holds its own clone of
// each member.
class CYDressSetItemObject : public KindOf<CYItemObject, CLASS_DRESSSET> {
    RHM_ITEM_CLONE(CYDressSetItemObject)
public:
    static constexpr int kMaxMembers = 15;
    // More than 15 members are refused: the set keeps none.
    CYDressSetItemObject(const char* objectName, LONG count);
    CYDressSetItemObject(const CYDressSetItemObject& source);
    CYDressSetItemObject& operator=(const CYDressSetItemObject&) = delete;
    ~CYDressSetItemObject() override;
    // The member becomes a clone of the template (none for null); member 0 gives the
    // set its slot and body.
    void SetMember(int index, const CYDressItemObject* dress);
    // Switches the shown member; on a character the new one replaces what its slot
    // holds.
    void SelectMember(int index);
    // Characters are refused.
    bool AttachTo(const ItemPlacement& placement) override;

    LONG memberCount = 0;
    LONG slot = -1;
    LONG currentMember = 0;
    std::array<CYDressItemObject*, kMaxMembers> members{}; // owned
};

// A dress set: wearing every member adds the set's action flags (setValues[0]).
class CYSetDressItemObject : public KindOf<CYItemObject, CLASS_SETDRESS> {
    RHM_ITEM_CLONE(CYSetDressItemObject)
public:
    CYSetDressItemObject(const char* objectName, LONG fitsSex, LONG count, std::vector<std::string> names,
                         const LONG values[4]);
    // Once: the members' ids by name, and each member template's setId.
    void LinkMembers();
    // True when every member id is in the list (false for an empty list).
    bool IsComplete(const std::vector<LONG>& worn) const;
    DWORD ActionFlags() const { return static_cast<DWORD>(setValues[0]); }

    LONG sex = 2;
    LONG memberCount = 0;
    std::vector<std::string> memberNames;
    std::vector<LONG> memberIds;
    LONG setValues[4] = {};
    bool linked = false;
};

// The complete set among the character's worn items (the lowest set id first);
// false when none.
bool CheckCompleteDressSet(LONG& setId, const CYCharacter& character);
// Links the members of every set template (after the item files are read).
void LinkDressSets();

class CYBodyExpressionItemObject : public KindOf<CYItemObject, CLASS_BODYEXPRESSION> {
    RHM_ITEM_CLONE(CYBodyExpressionItemObject)
public:
    CYBodyExpressionItemObject(const char* objectName, const char* second, LONG rowCount, LONG columnCount,
                               const ItemAttachRecord* attach);
    void SetTiming(int column, float seconds);
    void SetTableValue(int row, int column, LONG texture);
    // A template at shut-down: its rows, times and node name go with the item's
    // records.
    void ReleaseGraphics() override;

    // On a character: finds the body node named secondName (false without it) and
    // starts the frame steps. False when the item is attached already.
    bool AttachTo(const ItemPlacement& placement) override;
    // On a character: the node goes back to its row's first frame, the steps stop.
    bool Detach() override;
    // The think callback: one frame of the current row (see the class comment).
    void StepFrame();
    // Drawn as an item that goes on to its siblings: the face is attached when the
    // character is built, so the wearer's later attachments (its chat balloons) come
    // after it in the chain and must still draw.
    bool DrawSelf(IObjectView& view) override;

    std::string secondName;     // the animated body node
    LONG rows = 0, columns = 0; // columns: frames per row
    std::vector<float> timings;
    std::vector<LONG> table; // rows x columns, row by row
    LONG currentFrame = 0;
    LONG currentRow = 0;
    CYGraphicObject* node = nullptr; // the wearer's node, found on attach
};

// The texture shown by a body node (a skinned mesh or an image); -1 for other nodes.
LONG GetNodeTexture(const CYGraphicObject* node);
void SetNodeTexture(CYGraphicObject* node, LONG texture);

class CYExpressionItemObject : public KindOf<CYItemObject, CLASS_EXPRESSION> {
    RHM_ITEM_CLONE(CYExpressionItemObject) public : using KindOf::KindOf;
};
// The chat and present balloons (CYChatBalloonItemObject, SvBalloonItemObject): objects/ChatBalloon.h.

class CYMoneyItemObject : public KindOf<CYItemObject, CLASS_MONEY> {
    RHM_ITEM_CLONE(CYMoneyItemObject)
public:
    CYMoneyItemObject() : KindOf("Money") {}
    LONG amount = 1;
};

// A wrapped present standing in a room: opening it asks the server what it holds.
class CYPresentBoxItemObject : public KindOf<CYItemObject, CLASS_PRESENTBOX> {
    RHM_ITEM_CLONE(CYPresentBoxItemObject)
public:
    CYPresentBoxItemObject(const char* objectName, LONG model);
    CYPresentBoxItemObject(const CYPresentBoxItemObject& source);
    // The server's answer: the amount in a balloon over the box, sound 51; nothing
    // when the call fails or is refused.
    void OpenPresent();
    LONG modelSlot = -1;
    LONG presentAmount = 0;

private:
    void OnOpenPresent(LONG);
};

// The Z-mesh, sprite, tree and dog item kinds: objects/SceneryItems.h.
class CYTaroCardItemObject : public KindOf<CYItemObject, CLASS_TAROCARD> {
    RHM_ITEM_CLONE(CYTaroCardItemObject) public : using KindOf::KindOf;
};
class CYAvatarLifeItemObject : public KindOf<CYItemObject, CLASS_AVATARLIFE> {
    RHM_ITEM_CLONE(CYAvatarLifeItemObject) public : using KindOf::KindOf;
};

class CYSkinCreamItemObject : public KindOf<CYItemObject, CLASS_SKINCREAM> {
    RHM_ITEM_CLONE(CYSkinCreamItemObject)
public:
    CYSkinCreamItemObject(const char* objectName, LONG skin, LONG effect)
        : KindOf(objectName), skinType(skin), effectValue(effect)
    {
    }
    CYSkinCreamItemObject(const CYSkinCreamItemObject& source)
        : KindOf(source), skinType(source.skinType), effectValue(source.effectValue)
    {
    }
    // On a player's avatar of the cream's sex (or any, for sex 2): the avatar's skin
    // becomes the cream's and its dress is shown again; false for the other sex.
    bool AttachTo(const ItemPlacement& placement) override;
    // Off the avatar: its skin goes back to 0.
    bool Detach() override;
    LONG skinType = 0;
    LONG effectValue = 0;
    CYBaseObject* wearer = nullptr;
};

// The object through which an avatar leaves a place: the travel map outdoors, a
// building's rooms at a door, back out of a room at its exit.
class CYPortalItemObject : public KindOf<CYItemObject, CLASS_PORTAL> {
    RHM_ITEM_CLONE(CYPortalItemObject)
public:
    static constexpr int kNameBytes = 100;
    CYPortalItemObject(const char* objectName, LONG model, const ItemAttachRecord* attach);
    CYPortalItemObject(const CYPortalItemObject& source);
    bool SetKeyValue(const char* key, const char* text) override;
    bool GetKeyValue(const char* key, char* text) override;
    DWORD GetUseFlags() const override { return 76; }
    DWORD GetCursorAndUseFlags(LONG& cursor) const override
    {
        cursor = enableEnter ? 3 : -1;
        return 16;
    }
    void SetPortalName(const char* text);
    // Marks the travel as by bus and prepares the warp (with sound 63 when used).
    void PortalUse();
    void PrepareWarp();
    // The portal's name over it outdoors while it lets avatars in.
    void DrawOverlay(IObjectView& view) override;

    LONG modelSlot = -1;
    LONG destinationCode = 0; // DBCode: a building's room, or the entry it stands for
    char portalName[kNameBytes] = {};
    LONG portalType = 0;
    // Where the camera looks from and at when an avatar arrives here (z 0: none).
    Vec3 cameraPosition, cameraTarget;
    LONG enableEnter = 1;
    std::string information;
    float targetAzimuth = 0;

private:
    LONG OnPortalUse(LONG, LONG, LONG, LONG);
    void OnPortalNotify(LONG);
};

// The open message box of a closed portal.
extern bool g_portalClosedBox;

// The server's notice of a present sent to an object of the world: an empty balloon
// over it and sound 51, softer with the distance to the user's avatar.
void PresentArrived(CYBaseObject* worldRoot, DWORD objectId);

class CYFoodItemObject : public KindOf<CYItemObject, CLASS_FOOD> {
    RHM_ITEM_CLONE(CYFoodItemObject)
public:
    CYFoodItemObject(LONG kind, const char* objectName, LONG model, const ItemAttachRecord* attachRecord)
        : KindOf(objectName, attachRecord), foodKind(kind), modelSlot(model)
    {
    }
    // Nothing is hung on a player's avatar (true); anything else holds it as an item.
    bool AttachTo(const ItemPlacement& placement) override;
    LONG foodKind = 0;
    LONG modelSlot = -1;
};

// The fishing rod, float, fish and bait: objects/FishingItems.h.
// Particle effects: objects/ParticleSystems.h.

// The base of the animated models (creatures derive from it through the delay and
// toggle classes of the creature framework).
// An item that fires its targets, at once or after a delay. A delayed firing is a
// "DelayedUse" copy that fires when its think comes due and then removes itself.
class CBaseDelay : public KindOf<CYItemObject, CLASS_DELAY> {
    RHM_ITEM_CLONE(CBaseDelay)
public:
    using KindOf::KindOf;
    // "delay" and "killtarget", compared exactly; the kill target's text is not kept.
    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;
    float GetDelay() const override { return delay; }
    void ActivateTargets(CYBaseObject* activator, LONG useType, float value);
    void DelayedUseThink();

    float delay = 0.0f;
    LONG killTarget = 0; // entity string-pool offset; 0 for none
};

struct ModelEvent;

// An item drawn by a studio model whose animation state lives in the entity record.
// Its drawing integrates velocity and angular velocity, so it moves only while it is
// drawn and in view.
class CYAnimatingItemObject : public KindOf<CBaseDelay, CLASS_ANIMATINGITEM> {
    RHM_ITEM_CLONE(CYAnimatingItemObject)
public:
    // Loads the model, measures the bounds and starts sequence 0.
    CYAnimatingItemObject(const char* objectName, const char* model, const ItemAttachRecord* attach = nullptr);
    // The template's graphic (cloned, reading this clone's record) and draw scale.
    CYAnimatingItemObject(const CYAnimatingItemObject& source);
    // The graphic becomes a "TarvoModel" node holding the studio model named model,
    // loaded from "CModels\<model>", whose state is this object's entity record.
    void LoadModel(const char* model);
    // The studio model under the graphic; null without one.
    CCModel* GetModel() const;

    bool DrawSelf(IObjectView& view) override;
    // Called for each animation event that falls due; the creatures handle them.
    virtual void OnAnimationEvent(const ModelEvent&) {}

    void SelectModelSequence(int index);
    void RestartSequence();
    float ReadSequenceEnded(float x);
    int PickSequenceForActivity(LONG activity) const;
    int HeaviestSequenceForActivity(LONG activity) const;
    int FindSequenceByName(const char* sequenceName) const;
    LONG SequenceFlagBits() const;
    float SetControllerValue(int index, float value);
    void ResetControllers();
    float SetBlendValue(int index, float value);
    int FindTransitionSequence(int goal, int direction);
    void SetBodyPartModel(int part, int model);
    int GetBodyPartModel(int part) const;
    bool GetSequenceBox(int sequence, Vec3& mins, Vec3& maxs) const;
    CCModel* GetModelHeader() const { return GetModel(); }
    void FitBoundsToSequence();
    // Hands the events of the next 0.1 s of animation to OnAnimationEvent.
    void RunAnimationEvents(float interval);
    void NullModelHookA() {}
    void NullModelHookB() {}
    void NullModelHookC() {}

    std::string modelName;
    float sequenceFrameRate = 0; // steps of the 256-step cycle per second
    float groundSpeed = 0;
    float lastEventTime = 0;
    LONG sequenceFinished = 0;
    LONG sequenceLoops = 0;
    float drawScale = 1.0f;
};
#include "objects/FishingItems.h"
#include "objects/FlowerItems.h"
#include "objects/ParticleSystems.h"
#include "objects/SceneryItems.h"
