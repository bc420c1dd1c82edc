// Furniture items: a model with mesh elements whose texture sets can be switched,
// and the furniture kinds with their seats, lamps, songs and variants.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/FurnitureHost.h"
#include "objects/ItemObject.h"

struct Point3 {
    float x = 0, y = 0, z = 0;
};

class CYFurnitureItemObject : public KindOf<CYItemObject, CLASS_FURNITURE> {
    RHM_ITEM_CLONE(CYFurnitureItemObject)
public:
    struct Element {
        std::string name;
        LONG setCount = 0;
        LONG texturesPerSet = 0;
        std::vector<LONG> textures;  // setCount x texturesPerSet, set by set
        std::vector<SHORT> defaults; // per set
    };

    static constexpr LONG kSoundItemId = 786708;

    // A template: the element tables, the Z mesh (none for a negative number), flag 8,
    // and flag 0x40000000 for the furniture named by language string 323.
    CYFurnitureItemObject(const char* objectName, LONG model, LONG count, const ItemAttachRecord* attach = nullptr);
    // A clone: the template's tables, every element showing set 0.
    CYFurnitureItemObject(const CYFurnitureItemObject& source);
    // Allocates the element's tables; counts below 0 are taken as 0.
    void SetElement(int element, const char* elementName, LONG sets, LONG perSet);
    void SetElementTexture(int element, int set, int slot, LONG texture);
    // The price of one texture set (the item files' per-set word).
    void SetTextureSetPrice(int element, int set, SHORT price);
    void SetElementDefault(int element, int set, SHORT value) { SetTextureSetPrice(element, set, value); }
    void SetSoundKey(const char* key) { soundKey = key ? key : ""; }
    // A template at shut-down: every element's sets, textures and prices go with the
    // item's records.
    void ReleaseGraphics() override;

    // Shows the set on the element; false (nothing changes) when it already shows it
    // or the element or set lies outside the tables.
    bool ApplyTextureSet(int element, LONG set);
    // ApplyTextureSet, then the choice goes to the replicated furniture.
    void ChangeNewSetInElement(int element, LONG set);
    // all == 1: every item with this id under the same holder.
    void ApplyTextureSetAll(int element, LONG set, int all);
    void ChangeNewSetInElementAll(int element, LONG set, int all);
    void RotateLeft();
    void RotateRight();
    void GetTextureNames(std::string& text);

    void SetEOInstanceID(DWORD instanceId) override;
    bool SetKeyValue(const char* key, const char* text) override;
    bool GetKeyValue(const char* key, char* text) override;
    DWORD GetUseFlags() const override { return 20; }
    DWORD GetCursorAndUseFlags(LONG& cursor) const override
    {
        cursor = -1;
        return 28;
    }

    LONG modelSlot = -1;
    LONG elementCount = 0;
    std::vector<Element> elements;
    std::vector<LONG> currentSets;
    std::string soundKey;

private:
    void SetUpInstance();
    LONG OnSoundItemUse(LONG, LONG, LONG, LONG);
};

// Seats or playing positions filled directly by the item loader.
struct SeatPositions {
    static constexpr int kMax = 3;
    BYTE count = 0;
    Point3 positions[kMax];
};

class CYCharacter;

// The seat an avatar takes on furniture: the last seat offset turned by the avatar's
// heading, from the furniture's node (the node itself without offsets).
Vec3 SeatPoint(const CYBaseObject& furniture, const SeatPositions& seats, float azimuth);
// Puts the character there facing the azimuth (node, record, current and previous
// position).
void PutCharacterAt(CYCharacter& character, const Vec3& at, float azimuth);

class CYChairFurnitureItemObject : public KindOf<CYFurnitureItemObject, CLASS_CHAIR> {
    RHM_ITEM_CLONE(CYChairFurnitureItemObject)
public:
    CYChairFurnitureItemObject(const char* objectName, LONG model, LONG count,
                               const ItemAttachRecord* attach = nullptr);
    CYChairFurnitureItemObject(const CYChairFurnitureItemObject& source);
    void SetEOInstanceID(DWORD instanceId) override;
    DWORD GetUseFlags() const override { return 76; }
    DWORD GetCursorAndUseFlags(LONG& cursor) const override
    {
        cursor = 7;
        return 16;
    }
    // Sound 44, action 4, and the user on the last seat facing a quarter turn left of
    // the chair; nothing for a non-player or while the chair is taken.
    bool SitDown(CYBaseObject* user);
    SeatPositions seats;

protected:
    LONG OnInteract(LONG user, LONG, LONG, LONG);
};

class CYInterfaceChairFurnitureItemObject : public KindOf<CYChairFurnitureItemObject, CLASS_INTERFACE_CHAIR> {
    RHM_ITEM_CLONE(CYInterfaceChairFurnitureItemObject)
public:
    CYInterfaceChairFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                        const ItemAttachRecord* attach = nullptr);
    CYInterfaceChairFurnitureItemObject(const CYInterfaceChairFurnitureItemObject& source);
    DWORD GetUseFlags() const override { return interfaceKind == 8 || interfaceKind == 18 ? 40 : 8; }
    DWORD GetCursorAndUseFlags(LONG& cursor) const override
    {
        cursor = 7;
        return interfaceKind == 8 || interfaceKind == 18 ? 28 : 1;
    }
    // SitDown, then the shop menu (8) or beauty box (18) for this furniture.
    void SitAndOpen(CYBaseObject* user);
    BYTE interfaceKind = 0;

private:
    LONG OnSitAndOpen(LONG user, LONG, LONG, LONG);
};

// A lamp: a point light of the render view while it stands in a room, switched for
// everybody through the replicated switch word, with a glow over each bulb.
// The terrain light's switch of a world object. On: a standing lamp or twinkle (the
// lamps that light the ground around them) answers true, a standing-lamp item among
// them lit; off: a standing-lamp item goes out, and the answer is false.
bool SwitchLamp(CYBaseObject& object, bool on);

class CYStandFurnitureItemObject : public KindOf<CYFurnitureItemObject, CLASS_STAND> {
    RHM_ITEM_CLONE(CYStandFurnitureItemObject)
public:
    static constexpr int kNoLight = 200;
    static constexpr int kGlowLimit = 120;
    CYStandFurnitureItemObject(const char* objectName, LONG model, LONG count,
                               const ItemAttachRecord* attach = nullptr);
    // The template's bulbs; dark, without a light.
    CYStandFurnitureItemObject(const CYStandFurnitureItemObject& source);
    void SetLightPosition(int index, float x, float y, float z);
    void LightOn();
    void LightOff();
    bool AttachTo(const ItemPlacement& placement) override;
    bool Detach() override;
    void SetEOInstanceID(DWORD instanceId) override;
    bool SetKeyValue(const char* key, const char* text) override;
    bool GetKeyValue(const char* key, char* text) override;
    DWORD GetUseFlags() const override { return 20; }
    DWORD GetCursorAndUseFlags(LONG& cursor) const override
    {
        cursor = lit ? 5 : 6;
        return 20;
    }
    // The body, then a glow over every bulb while lit (the per-frame layer only).
    bool DrawSelf(IObjectView& view) override;
    // The half sizes of a bulb's glow at view depth z for an icon of w x h: false for a
    // bulb at or behind the eye.
    static bool GlowHalfSizes(float viewZ, int iconWidth, int iconHeight, int& w, int& h);
    // A bulb projected inside the screen's 2-pixel border.
    static bool GlowOnScreen(int x, int y);

    Point3 lightPositions[3] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}; // z -1: no bulb
    BYTE lit = 0;
    int lightSlot = kNoLight;

private:
    void SwitchLight(bool on);
    LONG OnToggleLight(LONG, LONG, LONG, LONG);
};

// A bed of one or two lying places; which are taken travels in the replicated switch
// word: bit 1 place 0, bit 2 place 1.
class CYBedFurnitureItemObject : public KindOf<CYFurnitureItemObject, CLASS_BED> {
    RHM_ITEM_CLONE(CYBedFurnitureItemObject)
public:
    // One free place 50 units up until the reader gives the file's.
    CYBedFurnitureItemObject(const char* objectName, LONG model, LONG count, const ItemAttachRecord* attach = nullptr);
    // The template's places, all free.
    CYBedFurnitureItemObject(const CYBedFurnitureItemObject& source);
    void ResetIterators()
    {
        places.clear();
        placeTaken.clear();
    }
    void ClearPlaces() { ResetIterators(); }
    void AddPlace(float x, float y, float z)
    {
        places.push_back({x, y, z});
        placeTaken.push_back(0);
    }
    void SetEOInstanceID(DWORD instanceId) override;
    DWORD GetUseFlags() const override { return 76; }
    DWORD GetCursorAndUseFlags(LONG& cursor) const override
    {
        cursor = 9;
        return 16;
    }
    void RefreshPlaces();
    void WritePlaces();
    // The switch word becomes 0 (a bed going into the inventory).
    void ClearOccupants();
    // The user's place is freed and both bits are written again.
    void LeaveBed(CYCharacter& user);
    // Sound 8, action 11, and the user on its place: the owner on place 1 of a
    // two-place bed, anybody else on place 0; false when refused.
    bool LieDown(CYBaseObject* user);
    std::vector<Point3> places;
    std::vector<BYTE> placeTaken;

private:
    LONG OnLieDown(LONG user, LONG, LONG, LONG);
};

class CYADTowerItemObject : public KindOf<CYFurnitureItemObject, CLASS_ADTOWER> {
    RHM_ITEM_CLONE(CYADTowerItemObject)
public:
    CYADTowerItemObject(const char* objectName, LONG model, LONG count) : KindOf(objectName, model, count, nullptr) {}
};

class IFurnitureStorageBox;

// Furniture that opens a dialog: its own storage box (kinds 1 and 9) or one of the
// main window's (see InterfaceUse).
class CYInterfaceFurnitureItemObject : public KindOf<CYFurnitureItemObject, CLASS_INTERFACE_FURNITURE> {
    RHM_ITEM_CLONE(CYInterfaceFurnitureItemObject)
public:
    CYInterfaceFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                   const ItemAttachRecord* attach = nullptr);
    // No storage box of its own yet; the template's kind.
    CYInterfaceFurnitureItemObject(const CYInterfaceFurnitureItemObject& source);
    CYInterfaceFurnitureItemObject& operator=(const CYInterfaceFurnitureItemObject&) = delete;
    ~CYInterfaceFurnitureItemObject() override;
    // Kinds 6 and 8 are drawn in every frame.
    void SetInterfaceKind(BYTE kind);
    void SetEOInstanceID(DWORD instanceId) override;
    DWORD GetUseFlags() const override;
    DWORD GetCursorAndUseFlags(LONG& cursor) const override;
    // Sound 60 and the kind's dialog; nothing for a non-player.
    void InterfaceUse(CYBaseObject* user);
    // The main window's dialog of the kind, when it exists and is hidden, shown for this
    // furniture.
    void OpenKindDialog(int kind);

    std::unique_ptr<IFurnitureStorageBox> storageBox;
    BYTE interfaceKind = 0;

private:
    LONG OnInterfaceUse(LONG user, LONG, LONG, LONG);
};

// Every storage furniture in the tree under `root` (the root and its siblings too) lets
// go of its box. The boxes are toolkit windows: they must go before the application
// that made them, while the furniture may live on until the world goes.
void ReleaseStorageBoxes(CYBaseObject* root);

// A menu board: element 0 shows its texture sets in turn, one every half second.
class CYMenuFurnitureItemObject : public KindOf<CYInterfaceFurnitureItemObject, CLASS_MENU> {
    RHM_ITEM_CLONE(CYMenuFurnitureItemObject)
public:
    static constexpr LONG kStaticMenuItem = 786662;
    CYMenuFurnitureItemObject(const char* objectName, LONG model, LONG count, const ItemAttachRecord* attach = nullptr);
    CYMenuFurnitureItemObject(const CYMenuFurnitureItemObject& source);
    DWORD GetUseFlags() const override { return id == kStaticMenuItem ? 4 : 36; }
    DWORD GetCursorAndUseFlags(LONG& cursor) const override
    {
        cursor = 15;
        return id == kStaticMenuItem ? 16 : 28;
    }
    void CycleMenu();
    LONG menuSet = 0;
};

// The jukebox: the room owner picks the room's music from its tracks.
class CYAudioFurnitureItemObject : public KindOf<CYInterfaceFurnitureItemObject, CLASS_AUDIO> {
    RHM_ITEM_CLONE(CYAudioFurnitureItemObject)
public:
    CYAudioFurnitureItemObject(const char* objectName, LONG model, LONG count,
                               const ItemAttachRecord* attach = nullptr);
    CYAudioFurnitureItemObject(const CYAudioFurnitureItemObject& source);
    // A track of the sound's id (-1 for a name the sound tables do not know).
    void AddSong(const char* sound, const char* title);
    // The track becomes the room's music and the environment is sent, unless it plays
    // already; an index outside the list is ignored.
    void PlaySong(LONG index);
    // The place's own music again (and the environment sent), unless it plays already.
    void StopSong();
    void OpenJukebox();
    bool SetKeyValue(const char* key, const char* text) override;
    bool GetKeyValue(const char* key, char* text) override;
    DWORD GetUseFlags() const override { return 20; }
    DWORD GetCursorAndUseFlags(LONG& cursor) const override
    {
        cursor = 10;
        return 20;
    }
    std::vector<JukeboxTrack> tracks;
    LONG songIndex = -1;

private:
    LONG OnOpenJukebox(LONG, LONG, LONG, LONG);
};

class CYInstrumentFurnitureItemObject : public KindOf<CYInterfaceFurnitureItemObject, CLASS_INSTRUMENT> {
    RHM_ITEM_CLONE(CYInstrumentFurnitureItemObject)
public:
    // Kind 37 until the reader says otherwise; no seats.
    CYInstrumentFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                    const ItemAttachRecord* attach = nullptr);
    CYInstrumentFurnitureItemObject(const CYInstrumentFurnitureItemObject& source);
    // Sound 60, the instrument's dialog and action 58 (kinds 37, 38), the room's music
    // stopped, and the user on the last seat facing a quarter turn right of it.
    void PlayInstrument(CYBaseObject* user);
    SeatPositions positions;

private:
    LONG OnPlayInstrument(LONG user, LONG, LONG, LONG);
};

// A wall belongs to the room: it cannot be dragged out of the world.
class CYWallFurnitureItemObject : public KindOf<CYFurnitureItemObject, CLASS_WALL> {
    RHM_ITEM_CLONE(CYWallFurnitureItemObject)
public:
    CYWallFurnitureItemObject(const char* objectName, LONG model, LONG count,
                              const ItemAttachRecord* attachRecord = nullptr)
        : KindOf(objectName, model, count, attachRecord)
    {
        flags &= ~kItemFlagDefault;
    }
    CYWallFurnitureItemObject(const CYWallFurnitureItemObject& source) : KindOf(source) { flags &= ~kItemFlagDefault; }
};

// A wall that takes one of several shapes, each a furniture of its own. While a
// variant is shown the wall set draws the variant's graphic (borrowed, never its own)
// and works on a copy of the variant's element tables, written back to the variant
// when another one is shown.
class CYWallSetFurnitureItemObject : public KindOf<CYWallFurnitureItemObject, CLASS_WALL_SET> {
    RHM_ITEM_CLONE(CYWallSetFurnitureItemObject)
public:
    using KindOf::KindOf;
    // The template's variants cloned anew, its prices, its own graphic and tables
    // dropped; variant 0 is shown.
    CYWallSetFurnitureItemObject(const CYWallSetFurnitureItemObject& source);
    CYWallSetFurnitureItemObject& operator=(const CYWallSetFurnitureItemObject&) = delete;
    ~CYWallSetFurnitureItemObject() override;

    void SetVariantCount(LONG n);
    // Keeps a clone of the furniture (none for null: that variant is never shown).
    void SetVariant(int index, const CYFurnitureItemObject* furniture, SHORT price);
    // Shows the variant here (propagate 1: and on every same-id item of the holder).
    // False when nothing changes: no variants, the variant already shown, an index
    // outside the list or a variant that is missing.
    bool SetCurrentType(LONG index, int propagate = 0);
    // SetCurrentType, then the server learns the variant (type2) and its texture sets.
    void SetCurrentTypeForNetwork(LONG index, int propagate);
    void SetEOInstanceID(DWORD instanceId) override;
    bool SetKeyValue(const char* key, const char* text) override;
    bool GetKeyValue(const char* key, char* text) override;
    // The variants' graphics are theirs: only the variants and prices go.
    void ReleaseGraphics() override;

    const CYFurnitureItemObject* Variant(LONG index) const;
    LONG VariantCount() const { return static_cast<LONG>(variants.size()); }

    LONG currentVariant = -1;
    std::vector<std::unique_ptr<CYFurnitureItemObject>> variants;
    std::vector<SHORT> variantPrices;

private:
    // The shown variant's tables go back to it and the borrowed graphic is let go.
    void GiveBackVariant();
};

// A vase holds one flower object as its first child: a single flower, or a bunch
// once the same kind is put in again.
class CYVaseItemObject : public KindOf<CYFurnitureItemObject, CLASS_VASE> {
    RHM_ITEM_CLONE(CYVaseItemObject)
public:
    using KindOf::KindOf;
    CYVaseItemObject(const CYVaseItemObject& source) : KindOf(source) {}
    // The vase takes the flower (and owns it); a held flower of the same kind makes
    // the new one a bunch of one more, and the held one is removed either way.
    void PutFlower(CYFlowerItemObject* flower);
    // False when no flower is held; otherwise the flower is deleted.
    bool RemoveFlower();
    CYFlowerItemObject* HeldFlower() const;
    BYTE holdsFlower = 0;
};

// The planting counterpart of the vase; nothing in the client plants yet.
class CYFlowerpotItemObject : public KindOf<CYFurnitureItemObject, CLASS_FLOWERPOT> {
    RHM_ITEM_CLONE(CYFlowerpotItemObject)
public:
    using KindOf::KindOf;
    CYFlowerpotItemObject(const CYFlowerpotItemObject& source) : KindOf(source) {}
    // False when a flower is held already.
    bool PlantFlower(CYFlowerItemObject* flower);
    bool RemoveFlower();
    BYTE holdsFlower = 0;
};
class CYTableFurnitureItemObject : public KindOf<CYFurnitureItemObject, CLASS_TABLE> {
    RHM_ITEM_CLONE(CYTableFurnitureItemObject) public : using KindOf::KindOf;
};
class CYInteriorFurnitureItemObject : public KindOf<CYFurnitureItemObject, CLASS_INTERIOR> {
    RHM_ITEM_CLONE(CYInteriorFurnitureItemObject) public : using KindOf::KindOf;
};
// A picture that links to a web page.
class CYURLFurnitureItemObject : public KindOf<CYFurnitureItemObject, CLASS_URLFURNITURE> {
    RHM_ITEM_CLONE(CYURLFurnitureItemObject)
public:
    static constexpr int kUrlBytes = 200;
    CYURLFurnitureItemObject(const char* objectName, LONG model, LONG count, const ItemAttachRecord* attach = nullptr);
    CYURLFurnitureItemObject(const CYURLFurnitureItemObject& source);
    void SetEOInstanceID(DWORD instanceId) override;
    bool SetKeyValue(const char* key, const char* text) override;
    bool GetKeyValue(const char* key, char* text) override;
    DWORD GetUseFlags() const override { return 4; }
    DWORD GetCursorAndUseFlags(LONG& cursor) const override
    {
        cursor = 21;
        return 16;
    }
    // The page opens only in the client of language index 2.
    void OpenLink();
    char url[kUrlBytes] = {};

private:
    LONG OnOpenLink(LONG, LONG, LONG, LONG);
};
// A windmill or fan: turns about its own axis by speed degrees a second of frame time.
class CYWindWingFurnitureItemObject : public KindOf<CYFurnitureItemObject, CLASS_WINDWING> {
    RHM_ITEM_CLONE(CYWindWingFurnitureItemObject)
public:
    CYWindWingFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                  const ItemAttachRecord* attach = nullptr);
    CYWindWingFurnitureItemObject(const CYWindWingFurnitureItemObject& source);
    bool SetKeyValue(const char* key, const char* text) override;
    bool GetKeyValue(const char* key, char* text) override;
    DWORD GetUseFlags() const override { return 1; }
    bool DrawSelf(IObjectView& view) override;
    // One frame's turn: the spin grows by the frame time times the speed.
    void Spin(float seconds);
    float speed = 45.0f;
    float spinAngle = 0;
};

class CYChatBalloonItemObject;

// Furniture that plays a sound (and may show a message over itself) while the local
// avatar is near: louder the nearer, silent beyond its range.
class CYSoundItemObject : public KindOf<CYFurnitureItemObject, CLASS_SOUND> {
    RHM_ITEM_CLONE(CYSoundItemObject)
public:
    static constexpr int kNameBytes = 30;

    CYSoundItemObject(const char* objectName, LONG model, LONG count, const ItemAttachRecord* attachRecord, LONG extra)
        : KindOf(objectName, model, count, attachRecord), extraValue(extra)
    {
    }
    // The range, volume, sound and a copy of the message; nothing playing, no balloon.
    CYSoundItemObject(const CYSoundItemObject& source);
    ~CYSoundItemObject() override;
    CYSoundItemObject& operator=(const CYSoundItemObject&) = delete;

    // Names of 30 bytes or more are ignored; otherwise the sound is looked up by name.
    void SetSoundKey(const char* name);
    void SetSoundMessage(const char* text);
    bool SetKeyValue(const char* key, const char* text) override;
    bool GetKeyValue(const char* key, char* text) override;
    bool DrawSelf(IObjectView& view) override;

    LONG extraValue = -1;
    char soundName[kNameBytes] = {};
    LONG soundId = -1; // negative: silent
    LONG playingHandle = 0;
    std::string soundMessage; // empty: none
    CYChatBalloonItemObject* messageBalloon = nullptr;
    float range = 120.0f;
    float volume = 1.0f;

private:
    void StopPlaying();
};
