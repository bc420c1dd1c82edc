/*
 * Handles furniture that an avatar can use: items that open a storage box or dialog, instruments,
 * menus that change their picture, and links. Constructors install callbacks, and the use
 * callbacks for interface items and instruments turn the user number into an object through the
 * furniture host, then act only for a player avatar. The interfaceKind value selects the cursor,
 * the use flags and what a use opens. Copy constructors install the callbacks again and set afresh
 * the flags that the base constructor has reset. Seat placement is worked out by free functions at
 * the top.
 */
#include <cmath>
#include <cstdio>

#include "app/AvatarActions.h"
#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "objects/Character.h"
#include "objects/FurnitureHost.h"
#include "objects/FurnitureObject.h"
#include "objects/ObjectReplicas.h"
#include "platform/ByteText.h"
#include "replica/Furniture.h"
#include "world/GraphicObject.h"

namespace {

constexpr float kInterfaceQuarterTurn = 1.5707964f;
constexpr LONG kFirstRoomWorld = 9999;
constexpr LONG kInterfaceFurnitureClick = 60;
constexpr float kMenuStepSeconds = 0.5f;

bool IsInstrumentKind(int kind) { return kind == 37 || kind == 38; }

} // namespace

// ---- seats shared by chairs, instruments and beds ----

Vec3 SeatPoint(const CYBaseObject& furniture, const SeatPositions& seats, float azimuth)
{
    const CYNode* node = AsNode(furniture.graphic);
    // The node's position wins over the entity's origin, and with neither the seat is worked out
    // from a default vector.
    Vec3 at = node ? node->transform.position : (furniture.entity ? furniture.entity->origin : Vec3{});
    // Furniture without seat offsets seats the avatar on its own position.
    const int count = seats.count < SeatPositions::kMax ? seats.count : SeatPositions::kMax;
    if (count <= 0) return at;
    // The last offset in use is taken: with a count of 2 that is positions[1].
    const Point3& s = seats.positions[count - 1];
    // The offset is turned about the z axis before it is added. At an azimuth of pi / 2 an offset
    // of (1, 0) becomes (0, 1), while the height is added unturned.
    const float c = std::cos(azimuth), n = std::sin(azimuth);
    at.x += s.x * c - s.y * n;
    at.y += s.x * n + s.y * c;
    at.z += s.z;
    return at;
}

void PutCharacterAt(CYCharacter& character, const Vec3& at, float azimuth)
{
    character.azimuth = azimuth;
    if (CYNode* node = AsNode(character.graphic)) {
        node->SetPosition(at.x, at.y, at.z);
        node->SetRotationZ(azimuth);
    }
    if (character.entity) character.entity->origin = at;
    character.position = at;
    // Setting the previous position as well leaves no difference between the two after the jump.
    character.previousPosition = at;
}

// ---- interface furniture ----

CYInterfaceFurnitureItemObject::CYInterfaceFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                                               const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, count, attachRecord)
{
    // The base constructor may have set a callback of its own, and this one replaces it.
    useCallback = static_cast<UseFn>(&CYInterfaceFurnitureItemObject::OnInterfaceUse);
}

CYInterfaceFurnitureItemObject::CYInterfaceFurnitureItemObject(const CYInterfaceFurnitureItemObject& source)
    : KindOf(source)
{
    useCallback = static_cast<UseFn>(&CYInterfaceFurnitureItemObject::OnInterfaceUse);
    // The kind goes through the setter because the base copy has just set flag 0x8 again, and
    // kinds 6 and 8 need it cleared.
    SetInterfaceKind(source.interfaceKind);
}

CYInterfaceFurnitureItemObject::~CYInterfaceFurnitureItemObject() = default;

// The flag is only ever cleared here, so changing from kind 6 or 8 to another kind doesn't bring
// it back.
void CYInterfaceFurnitureItemObject::SetInterfaceKind(BYTE kind)
{
    interfaceKind = kind;
    if (kind == 6 || kind == 8) flags &= ~0x8u;
}

void CYInterfaceFurnitureItemObject::SetEOInstanceID(DWORD instanceId)
{
    CYFurnitureItemObject::SetEOInstanceID(instanceId);
    if (!FindReplicatedFurniture(instanceId))
        ShowErrorBox("EOGetObject ::  CYInterfaceFurnitureItemObject::SetEOInstanceID has problem");
}

DWORD CYInterfaceFurnitureItemObject::GetUseFlags() const
{
    switch (interfaceKind) {
    case 1: return 20;
    case 4:
    case 6:
    case 34: return 4;
    case 37:
    case 38: return 8;
    default: return 1;
    }
}

// These flags differ from those of GetUseFlags for some kinds: an instrument of kind 37 gives 16
// here and 8 there. A cursor of -1 goes with the kinds not listed.
DWORD CYInterfaceFurnitureItemObject::GetCursorAndUseFlags(LONG& cursor) const
{
    switch (interfaceKind) {
    case 1: cursor = 13; return 20;
    case 4:
    case 34: cursor = 21; return 16;
    case 6: cursor = 21; return 2;
    case 37:
    case 38: cursor = 7; return 16;
    default: cursor = -1; return 1;
    }
}

void CYInterfaceFurnitureItemObject::OpenKindDialog(int kind) { OpenFurnitureDialog(kind, eoInstanceId); }

LONG CYInterfaceFurnitureItemObject::OnInterfaceUse(LONG user, LONG, LONG, LONG)
{
    InterfaceUse(FurnitureHost().UserOf(user));
    return 0;
}

// Other users are turned away before the click sound. Kinds 1 and 9 share the storage box code,
// the dialog kinds go to OpenKindDialog, and a kind outside the known list brings up an error box.
void CYInterfaceFurnitureItemObject::InterfaceUse(CYBaseObject* user)
{
    if (!IsPlayerAvatar(user)) return;
    IFurnitureHost& host = FurnitureHost();
    host.PlaySound(kInterfaceFurnitureClick, 1.0f, true);
    switch (interfaceKind) {
    case 1:
    case 9:
        // The box is made on first use and then kept by the item until ReleaseStorageBoxes or the
        // item's end. List type and owner are therefore set just once.
        if (!storageBox) {
            storageBox = host.CreateStorageBox();
            if (!storageBox) return;
            storageBox->SetListType(interfaceKind);
            storageBox->SetOwnerObject(this);
        }
        // The object id is set again each time the box is shown, since the item's instance id may
        // have been assigned after the box was made. A box that is already open is left as it is.
        if (!storageBox->Shown()) {
            storageBox->SetObjectId(eoInstanceId);
            storageBox->SetSizeClass(1);
            storageBox->Show();
        }
        break;
    case 6: host.ShowRoomInfo(host.IsRoomStaff(displayName) ? 1 : 0); break;
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 14:
    case 15:
    case 18: OpenKindDialog(interfaceKind); break;
    // The board (4) has no page of its own to open; the rest open nothing.
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 16:
    case 17:
    case 34:
    case 37:
    case 38: break;
    default:
        ShowErrorBox("CYInterfaceFurnitureItemObject::InterfaceUse...new class %d", static_cast<int>(interfaceKind));
        break;
    }
}

// Visits root, its later siblings and all their descendants. Called on an inner object it
// therefore also reaches the siblings that follow it, and a null root ends it at once.
void ReleaseStorageBoxes(CYBaseObject* root)
{
    for (CYBaseObject* o = root; o; o = o->nextSibling) {
        if (auto* f = dynamic_cast<CYInterfaceFurnitureItemObject*>(o)) f->storageBox.reset();
        ReleaseStorageBoxes(o->firstChild);
    }
}

// ---- instruments ----

CYInstrumentFurnitureItemObject::CYInstrumentFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                                                 const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, count, attachRecord)
{
    SetInterfaceKind(37);
    // SetInterfaceKind clears this flag only for kinds 6 and 8, so an instrument has to do it for
    // itself.
    flags &= ~0x8u;
    interactCallback = static_cast<UseFn>(&CYInstrumentFurnitureItemObject::OnPlayInstrument);
}

CYInstrumentFurnitureItemObject::CYInstrumentFurnitureItemObject(const CYInstrumentFurnitureItemObject& source)
    : KindOf(source), positions(source.positions)
{
    // The base copy has set the flag again, so each clone needs it cleared too.
    flags &= ~0x8u;
    interactCallback = static_cast<UseFn>(&CYInstrumentFurnitureItemObject::OnPlayInstrument);
}

LONG CYInstrumentFurnitureItemObject::OnPlayInstrument(LONG user, LONG, LONG, LONG)
{
    PlayInstrument(FurnitureHost().UserOf(user));
    return 0;
}

// Opens the instrument's dialog, starts the playing action and then seats the avatar. The seating
// also takes place when the kind is neither 37 nor 38.
void CYInstrumentFurnitureItemObject::PlayInstrument(CYBaseObject* user)
{
    if (!IsPlayerAvatar(user)) return;
    auto& player = static_cast<CYCharacter&>(*user);
    IFurnitureHost& host = FurnitureHost();
    host.PlaySound(kInterfaceFurnitureClick, 1.0f, true);
    if (IsInstrumentKind(interfaceKind)) {
        OpenKindDialog(interfaceKind);
        player.ChangeAction(kPlayInstrumentAction, true);
        // Music is stopped only in worlds numbered 9999 or higher.
        if (host.WorldNumber() >= kFirstRoomWorld) host.StopMusic();
    }
    // The heading lies a quarter turn behind the furniture: an azimuth of pi / 2 gives 0. The same
    // angle turns the seat offset and the avatar, so the two must stay together.
    const float heading = azimuth - kInterfaceQuarterTurn;
    PutCharacterAt(player, SeatPoint(*this, positions, heading), heading);
    player.OccupyFurniture(this);
}

// ---- menus ----

CYMenuFurnitureItemObject::CYMenuFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                                     const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, count, attachRecord)
{
    SetInterfaceKind(8);
    thinkCallback = static_cast<ThinkFn>(&CYMenuFurnitureItemObject::CycleMenu);
}

CYMenuFurnitureItemObject::CYMenuFurnitureItemObject(const CYMenuFurnitureItemObject& source) : KindOf(source)
{
    // Starts level with currentSets, which the base copy has put back to 0.
    menuSet = 0;
    // The one menu that never changes stays in the static background.
    if (id == kStaticMenuItem) flags |= 0x8u;
    else flags &= ~0x8u;
    thinkCallback = static_cast<ThinkFn>(&CYMenuFurnitureItemObject::CycleMenu);
    nextThinkTime = 0; // the first step comes with the first frame
}

void CYMenuFurnitureItemObject::CycleMenu()
{
    // Without sets there is nothing to step through, and the remainder below would divide by zero.
    if (elementCount <= 0 || elements.empty() || elements[0].setCount <= 0) return;
    // Only element 0 changes. With 3 sets a fresh clone shows 1, 2, 0 and then 1 again.
    menuSet = (menuSet + 1) % elements[0].setCount;
    // The local call is used, so these steps are not written to the replica.
    ApplyTextureSet(0, menuSet);
    // The wait counts from this frame's draw time, so a slow frame delays the next set and doesn't
    // skip one.
    nextThinkTime = GetGameContext()->drawTime + kMenuStepSeconds;
}

// ---- links ----

CYURLFurnitureItemObject::CYURLFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                                   const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, count, attachRecord)
{
    useCallback = static_cast<UseFn>(&CYURLFurnitureItemObject::OnOpenLink);
}

CYURLFurnitureItemObject::CYURLFurnitureItemObject(const CYURLFurnitureItemObject& source) : KindOf(source)
{
    // The base copy knows nothing of url, so it has to be carried over here.
    platform::CopyText(url, sizeof url, source.url);
    useCallback = static_cast<UseFn>(&CYURLFurnitureItemObject::OnOpenLink);
}

void CYURLFurnitureItemObject::SetEOInstanceID(DWORD instanceId)
{
    CYFurnitureItemObject::SetEOInstanceID(instanceId);
    in_stage_client::Furniture* f = FindReplicatedFurniture(instanceId);
    if (!f) {
        ShowErrorBox("EOGetObject ::  CYURLFurnitureItemObject::SetEOInstanceID has problem");
        return;
    }
    // The replica's link replaces whatever SetKeyValue stored before, even when it is empty.
    platform::CopyText(url, sizeof url, f->GetURLLink().c_str());
}

// Changes only the local link. Unlike the "TextureSet" key, nothing is written to the replica.
bool CYURLFurnitureItemObject::SetKeyValue(const char* key, const char* text)
{
    if (!key || CString(key).CompareNoCase("URL") != 0) return KindOf::SetKeyValue(key, text);
    platform::CopyText(url, sizeof url, text ? text : "");
    return true;
}

bool CYURLFurnitureItemObject::GetKeyValue(const char* key, char* text)
{
    if (!key || CString(key).CompareNoCase("URL") != 0) return KindOf::GetKeyValue(key, text);
    if (!text) return false;
    // The buffer behind text must hold kUrlBytes bytes. The result is terminated in any case.
    std::snprintf(text, kUrlBytes, "%s", url);
    return true;
}

LONG CYURLFurnitureItemObject::OnOpenLink(LONG, LONG, LONG, LONG)
{
    OpenLink();
    return 0;
}

// Does nothing for an empty link or when the host's language index isn't 2.
void CYURLFurnitureItemObject::OpenLink()
{
    IFurnitureHost& host = FurnitureHost();
    if (url[0] != '\0' && host.LanguageIndex() == 2) host.OpenUrl(url);
}
