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

class CYItemObject : public KindOf<CYObject, CLASS_ITEM> {
public:
    static constexpr int kUserTextBytes = 200;

    // Copies the attach record, or keeps the default one when none is given.
    explicit CYItemObject(const char* objectName, const ItemAttachRecord* attach = nullptr);
    // Copies at most 199 bytes of the text.
    void SetUserText(const char* text);

    LONG id = 0; // kind << 16 | number
    float durability = 0;
    LONG price = 0;
    LONG requiredLevel = 0;
    char userText[kUserTextBytes] = {};
    ItemAttachRecord attach;
};

// Copies at most capacity - 1 bytes and ends the copy.
void CopyText(char* dest, size_t capacity, const char* text);

class CYDressItemObject : public KindOf<CYItemObject, CLASS_DRESS> {
public:
    static constexpr int kPartNameBytes = 25;
    struct Part {
        char name[kPartNameBytes] = {};
        LONG textures[3] = {-1, -1, -1}; // per skin type
    };
    CYDressItemObject(const char* objectName, LONG dressSlot, LONG fitsSex, LONG partCount, const ItemAttachRecord* attach);
    void SetPartName(int part, const char* partName);
    void SetPartTexture(int part, int skinType, LONG texture);

    LONG slot = 0;
    LONG sex = 2;
    std::vector<Part> parts;
};

class CYDressSetItemObject : public KindOf<CYItemObject, CLASS_DRESSSET> {
public:
    static constexpr int kMaxMembers = 15;
    CYDressSetItemObject(const char* objectName, LONG count);
    // Keeps the template the member is made from (null for an empty member).
    void SetMember(int index, const CYDressItemObject* dress);

    LONG memberCount = 0;
    std::array<const CYDressItemObject*, kMaxMembers> members{};
};

class CYSetDressItemObject : public KindOf<CYItemObject, CLASS_SETDRESS> {
public:
    CYSetDressItemObject(const char* objectName, LONG fitsSex, LONG count, std::vector<std::string> names, const LONG values[4]);
    LONG sex = 2;
    LONG memberCount = 0;
    std::vector<std::string> memberNames;
    LONG setValues[4] = {};
};

class CYBodyExpressionItemObject : public KindOf<CYItemObject, CLASS_BODYEXPRESSION> {
public:
    CYBodyExpressionItemObject(const char* objectName, const char* second, LONG rowCount, LONG columnCount, const ItemAttachRecord* attach);
    void SetTiming(int column, float seconds);
    void SetTableValue(int row, int column, LONG texture);

    std::string secondName;
    LONG rows = 0, columns = 0;
    std::vector<float> timings;
    std::vector<LONG> table; // rows x columns, row by row
};

class CYExpressionItemObject : public KindOf<CYItemObject, CLASS_EXPRESSION> { public: using KindOf::KindOf; };
class CYChatBalloonItemObject : public KindOf<CYItemObject, CLASS_BALLOON> { public: using KindOf::KindOf; };
class SvBalloonItemObject : public KindOf<CYItemObject, CLASS_SVBALLOON> { public: using KindOf::KindOf; };

class CYMoneyItemObject : public KindOf<CYItemObject, CLASS_MONEY> {
public:
    CYMoneyItemObject() : KindOf("Money") {}
    LONG amount = 1;
};

class CYPresentBoxItemObject : public KindOf<CYItemObject, CLASS_PRESENTBOX> {
public:
    CYPresentBoxItemObject(const char* objectName, LONG model) : KindOf(objectName), modelSlot(model) {}
    LONG modelSlot = -1;
};

class CYZMeshItemObject : public KindOf<CYItemObject, CLASS_ZMESHITEM> { public: using KindOf::KindOf; };
class CY2DSpriteItemObject : public KindOf<CYItemObject, CLASS_SPRITEITEM> { public: using KindOf::KindOf; };
class CYDogToyItemObject : public KindOf<CY2DSpriteItemObject, CLASS_DOG_TOY> { public: using KindOf::KindOf; };
class CYDogFoodItemObject : public KindOf<CYItemObject, CLASS_DOG_FOOD> { public: using KindOf::KindOf; };
class CYTaroCardItemObject : public KindOf<CYItemObject, CLASS_TAROCARD> { public: using KindOf::KindOf; };
class CYAvatarLifeItemObject : public KindOf<CYItemObject, CLASS_AVATARLIFE> { public: using KindOf::KindOf; };

class CYSkinCreamItemObject : public KindOf<CYItemObject, CLASS_SKINCREAM> {
public:
    CYSkinCreamItemObject(const char* objectName, LONG skin, LONG effect) : KindOf(objectName), skinType(skin), effectValue(effect) {}
    LONG skinType = 0;
    LONG effectValue = 0;
};

class CYTreeItemObject : public KindOf<CYZMeshItemObject, CLASS_TREE> {
public:
    static constexpr int kStageTextures = 80; // 4 stages x 5 names x 4 images
    explicit CYTreeItemObject(const char* objectName) : KindOf(objectName) { growthModels.fill(-1); stageTable.fill(-1); }
    void SetGrowthRange(const LONG models[4]);
    void SetStageTable(const LONG textures[kStageTextures]);
    void SetAge(LONG age) { treeAge = age; }

    std::array<LONG, 4> growthModels{};
    std::array<LONG, kStageTextures> stageTable{};
    LONG treeAge = 19;
};

class CYPortalItemObject : public KindOf<CYItemObject, CLASS_PORTAL> {
public:
    CYPortalItemObject(const char* objectName, LONG model, const ItemAttachRecord* attach) : KindOf(objectName, attach), modelSlot(model) {}
    LONG modelSlot = -1;
};

class CYFoodItemObject : public KindOf<CYItemObject, CLASS_FOOD> {
public:
    CYFoodItemObject(LONG kind, const char* objectName, LONG model, const ItemAttachRecord* attach)
        : KindOf(objectName, attach), foodKind(kind), modelSlot(model) {}
    LONG foodKind = 0;
    LONG modelSlot = -1;
};

class CYFishItemObject : public KindOf<CYItemObject, CLASS_FISH> {
public:
    static constexpr int kParameterCount = 22;
    CYFishItemObject(const char* objectName, LONG frames, const ItemAttachRecord* attach, LONG model)
        : KindOf(objectName, attach), frameCount(frames), modelSlot(model) {}
    LONG frameCount = 0;
    LONG modelSlot = -1;
    LONG fishValue = 0;
    LONG fishNumber = 0;
    LONG sizeValue = 0;
    LONG parameters[kParameterCount] = {};
};

class CYFishRodItemObject : public KindOf<CYItemObject, CLASS_FISHROD> {
public:
    CYFishRodItemObject(const char* objectName, LONG model1, LONG model2, const ItemAttachRecord* attach)
        : KindOf(objectName, attach), firstModel(model1), secondModel(model2) {}
    LONG firstModel = -1, secondModel = -1;
    LONG parameter1 = 0;
    float parameter2 = 0;
    LONG parameters3to5[3] = {};
    std::vector<LONG> values;
};

class CYFishBaitItemObject : public KindOf<CYItemObject, CLASS_FISHBAIT> { public: using KindOf::KindOf; };
class CYFishFloatItemObject : public KindOf<CYItemObject, CLASS_FLOAT> { public: using KindOf::KindOf; };

class CYFlowerItemObject : public KindOf<CYItemObject, CLASS_FLOWER> {
public:
    static constexpr int kMessageBytes = 100;
    CYFlowerItemObject(const char* objectName, LONG a, LONG b, const ItemAttachRecord* attach);
    void SetMessage(const char* text) { CopyText(message, sizeof message, text); }
    LONG valueA = 0, valueB = 0;
    LONG flowerKind = -1;
    char message[kMessageBytes] = {};
};

// Particle effects.
class CYParticleSystem : public KindOf<CYItemObject, CLASS_PARTICLESYSTEM> {
public:
    CYParticleSystem(const char* objectName, LONG model) : KindOf(objectName), modelSlot(model) {}
    LONG modelSlot = -1;
    LONG texture = -1;
};

class CYSmoke : public KindOf<CYParticleSystem, CLASS_SMOKE> {
public:
    CYSmoke(const char* objectName, LONG model, LONG textureSlot) : KindOf(objectName, model) { texture = textureSlot; }
};

class CYBubbles : public KindOf<CYParticleSystem, CLASS_BUBBLE> {
public:
    CYBubbles(const char* objectName, LONG model, LONG textureSlot) : KindOf(objectName, model) { texture = textureSlot; }
};

class CYTwinkle : public KindOf<CYParticleSystem, CLASS_TWINKLE> {
public:
    CYTwinkle(const char* objectName, LONG model, LONG count, std::vector<float> first, std::vector<float> second, LONG last)
        : KindOf(objectName, model), pathCount(count), heights(std::move(first)), radii(std::move(second)), lastValue(last) {}
    LONG pathCount = 0;
    std::vector<float> heights, radii;
    LONG lastValue = 0;
};

// The base of the animated models (creatures derive from it through the delay and
// toggle classes of the creature framework).
class CBaseDelay : public KindOf<CYItemObject, CLASS_DELAY> { public: using KindOf::KindOf; };

class CYAnimatingItemObject : public KindOf<CBaseDelay, CLASS_ANIMATINGITEM> {
public:
    CYAnimatingItemObject(const char* objectName, const char* model) : KindOf(objectName), modelName(model ? model : "") {}
    std::string modelName;
};
