/*
 * Implements the portals a player travels through and the present boxes a player opens. Using or
 * notifying a portal sets the travel flags for a bus journey and ends in PrepareWarp, which
 * refuses, or picks one of three ways on: the enter box of a building, a warp to the front of the
 * building, or the travel page. A present box asks the host to open it and shows the amount in a
 * balloon, while PresentArrived shows a balloon on an object found by its id. Sounds, messages and
 * place data go through FurnitureHost.
 */
#include "platform/Trace.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/BridgeCommands.h"
#include "app/GameContext.h"
#include "app/Strings.h"
#include "app/TravelFlags.h"
#include "app/UiFormat.h"
#include "objects/CharacterScene.h"
#include "objects/ChatBalloon.h"
#include "objects/FurnitureHost.h"
#include "objects/ItemObject.h"
#include "platform/ByteText.h"
#include "tarvofox/FXObject.h"
#include "world/GraphicObject.h"

// True while the closed-portal message is open. It is shared by all portals, so a second closed
// portal adds no message either.
bool g_portalClosedBox = false;

namespace {

constexpr int kNoticeTitle = 35;
constexpr int kDefaultInformation = 680;
constexpr int kPortalClosedText = 681;
constexpr int kWaitingText = 682;
constexpr int kPresentText = 683;
constexpr UINT kPortalBoxStyle = 0x10000000;
constexpr LONG kPortalSound = 63;
constexpr LONG kWarpSound = 59;
constexpr LONG kPresentSound = 51;
constexpr LONG kLastOutdoorWorld = 9998;
constexpr DWORD kPortalNameColour = 0xFF64FFFF;
constexpr int kPortalNameEffect = 900;

// Key names match without regard to case, and a null key matches nothing.
bool PortalIsKey(const char* key, const char* name) { return key && CString(key).CompareNoCase(name) == 0; }

// A portal opens the travel box for a bus journey, in the world.
void TakeTheBus()
{
    BusMode = 1;
    TaxiMode = 0;
    TravelOpenedInWorld = 1;
}

// The format must take exactly one long long. A precision pads with zeros, which callers rely on
// when they pick digits by position: "%.10lld" turns 42 into "0000000042".
std::string Digits(const char* format, long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// All or nothing: out is written only when three finite numbers were read. The finite test matters
// because sscanf also accepts words such as "nan" and "inf".
bool ReadVector(const char* text, Vec3& out)
{
    float x = 0, y = 0, z = 0;
    if (!text || std::sscanf(text, "%f %f %f", &x, &y, &z) != 3) return false;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
    out = {x, y, z};
    return true;
}

// Prefers the position of the graphic's node, then the entity's origin, and falls back to the zero
// vector when there is neither.
Vec3 NodeOrOrigin(const CYBaseObject& o)
{
    const CYNode* node = AsNode(o.graphic);
    return node ? node->transform.position : (o.entity ? o.entity->origin : Vec3{});
}

} // namespace

// ---- portals ----

CYPortalItemObject::CYPortalItemObject(const char* objectName, LONG model, const ItemAttachRecord* attachRecord)
    : KindOf(objectName, attachRecord), modelSlot(model)
{
    LoadZMesh(model);
    azimuth = 0;
    // Swaps the default item flag for bit 0x8 and leaves the other flags as the base set them.
    flags = (flags & ~kItemFlagDefault) | 0x8u;
    const char* info = GetUiString(kDefaultInformation);
    information = info ? info : "";
    SetDisplayName(FurnitureHost().UserName().c_str());
    useCallback = static_cast<UseFn>(&CYPortalItemObject::OnPortalUse);
    notifyCallback = static_cast<NotifyFn>(&CYPortalItemObject::OnPortalNotify);
}

CYPortalItemObject::CYPortalItemObject(const CYPortalItemObject& source)
    : KindOf(source), modelSlot(source.modelSlot), destinationCode(source.destinationCode),
      portalType(source.portalType), cameraPosition(source.cameraPosition), cameraTarget(source.cameraTarget),
      enableEnter(source.enableEnter), information(source.information), targetAzimuth(source.targetAzimuth)
{
    // The name is a character array, so it is copied here and not in the initializer list. The
    // display name below comes from the current user, not from the source, and both callbacks are
    // bound again.
    platform::CopyText(portalName, sizeof portalName, source.portalName);
    azimuth = 0;
    flags = (flags & ~kItemFlagDefault) | 0x8u;
    SetDisplayName(FurnitureHost().UserName().c_str());
    useCallback = static_cast<UseFn>(&CYPortalItemObject::OnPortalUse);
    notifyCallback = static_cast<NotifyFn>(&CYPortalItemObject::OnPortalNotify);
}

void CYPortalItemObject::SetPortalName(const char* text)
{
    platform::CopyText(portalName, sizeof portalName, text ? text : "");
}

// Null text is read as empty. Known keys return true even when the value is refused: a malformed
// vector or a non-finite angle keeps the old value, while a number that cannot be parsed becomes
// 0. Unknown keys go to the base class with the original text.
bool CYPortalItemObject::SetKeyValue(const char* key, const char* text)
{
    const char* t = text ? text : "";
    if (PortalIsKey(key, "PortalName")) SetPortalName(t);
    else if (PortalIsKey(key, "DBCode")) destinationCode = static_cast<LONG>(std::strtol(t, nullptr, 10));
    else if (PortalIsKey(key, "PortalType")) portalType = static_cast<LONG>(std::strtol(t, nullptr, 10));
    else if (PortalIsKey(key, "CameraPosition")) ReadVector(t, cameraPosition);
    else if (PortalIsKey(key, "CameraTargetPosition")) ReadVector(t, cameraTarget);
    else if (PortalIsKey(key, "EnableEnter")) enableEnter = static_cast<LONG>(std::strtol(t, nullptr, 10));
    else if (PortalIsKey(key, "Information")) information = t;
    else if (PortalIsKey(key, "TargetAZ")) {
        const float v = std::strtof(t, nullptr);
        if (std::isfinite(v)) targetAzimuth = v;
    } else return CYItemObject::SetKeyValue(key, text);
    return true;
}

// The caller's buffer must hold 256 characters; longer text is cut to fit. Vectors and the angle
// are written with four decimals, so 1.23456 comes back through SetKeyValue as 1.2346.
bool CYPortalItemObject::GetKeyValue(const char* key, char* text)
{
    if (!text) return false;
    constexpr size_t kOut = 256;
    if (PortalIsKey(key, "PortalName")) std::snprintf(text, kOut, "%s", portalName);
    else if (PortalIsKey(key, "DBCode")) std::snprintf(text, kOut, "%d", static_cast<int>(destinationCode));
    else if (PortalIsKey(key, "PortalType")) std::snprintf(text, kOut, "%d", static_cast<int>(portalType));
    else if (PortalIsKey(key, "CameraPosition"))
        std::snprintf(text, kOut, "%.4f %.4f %.4f", double{cameraPosition.x}, double{cameraPosition.y},
                      double{cameraPosition.z});
    else if (PortalIsKey(key, "CameraTargetPosition"))
        std::snprintf(text, kOut, "%.4f %.4f %.4f", double{cameraTarget.x}, double{cameraTarget.y},
                      double{cameraTarget.z});
    else if (PortalIsKey(key, "EnableEnter")) std::snprintf(text, kOut, "%d", static_cast<int>(enableEnter));
    else if (PortalIsKey(key, "Information")) std::snprintf(text, kOut, "%s", information.c_str());
    else if (PortalIsKey(key, "TargetAZ")) std::snprintf(text, kOut, "%.4f", double{targetAzimuth});
    else return CYItemObject::GetKeyValue(key, text);
    return true;
}

LONG CYPortalItemObject::OnPortalUse(LONG, LONG, LONG, LONG)
{
    PortalUse();
    return 0;
}

// The same path as PortalUse, but without the portal sound.
void CYPortalItemObject::OnPortalNotify(LONG)
{
    TakeTheBus();
    PrepareWarp();
}

void CYPortalItemObject::PortalUse()
{
    TakeTheBus();
    FurnitureHost().PlaySound(kPortalSound, 1.0f, true);
    PrepareWarp();
}

// The checks run in a fixed order: a closed portal, then a host that is waiting, then the kind of
// journey. The first two only show a message and return, so they change no box, room code or
// bridge command.
void CYPortalItemObject::PrepareWarp()
{
    IFurnitureHost& host = FurnitureHost();
    const char* title = GetUiString(kNoticeTitle);
    if (!enableEnter) {
        // One message at a time: a second use while it is open adds none.
        if (g_portalClosedBox) return;
        const char* closed = GetUiString(kPortalClosedText);
        // Set before the message is shown, because the callback that clears it belongs to that
        // message; set afterwards, it could stay true if the callback had already run.
        g_portalClosedBox = true;
        host.ShowMessage(closed ? closed : "", title ? title : "", kPortalBoxStyle, [] { g_portalClosedBox = false; });
        return;
    }
    if (host.Waiting()) {
        host.ShowMessage(FormatUiString(kWaitingText, {}).c_str(), title ? title : "", 0, {});
        return;
    }
    host.HideShopMenu();
    const DWORD place = host.PlaceCode();
    const std::string placeDigits = Digits("%.10lld", static_cast<long long>(place));
    // Types below 10000 give kind 0 and lead to the travel page whatever the destination. Type
    // 20000 gives 2, and then the destination code decides between entering and leaving.
    const LONG kind = portalType / 10000;
    if (destinationCode != 0 && kind != 0) {
        // A building's door: the destination's room with the place's building digit.
        std::string room = Digits("%.7lld", static_cast<long long>(destinationCode));
        // Takes over the third digit of the place: with place "0030012345" and destination
        // "1001000" the room becomes "1031000". The size tests guard the index.
        if (room.size() > 2 && placeDigits.size() > 2) room[2] = placeDigits[2];
        platform::Trace("PrepareWarp에서 Dest DBCode = %s\n", room.c_str());
        // When the box is already open for this very room it is left alone, so using the door
        // again does not rebuild it.
        if (!(host.EnterBoxShown() && CString(host.EnterBoxRoomCode().c_str()).CompareNoCase(room.c_str()) == 0)) {
            // The code is stored before the box is refilled below, and the next use of the door
            // compares against it.
            host.SetEnterBoxRoomCode(room);
            host.HideEnterBox();
            // Types 20000 to 39999 ask for the room list and do not show the box here. The others
            // choose a floor, 1 for type 40000 and 0 otherwise, and show it at once.
            const bool rooms = portalType >= 20000 && portalType < 40000;
            if (rooms) host.RefreshEnterBoxRooms();
            else host.ShowEnterBoxFloor(portalType == 40000 ? 1 : 0);
            if (!rooms) host.ShowEnterBox();
        }
    } else if (destinationCode == 0 && kind != 0) {
        // A room's exit: out of the building to stand in front of it, by the door whose
        // destination is the building's own code.
        const std::string building = Digits("%.10lld", static_cast<long long>(place / 100000 * 100000));
        // Place 1023456789 gives building "1023400000" and room "1023456"; with the third digit
        // forced to '1' the room becomes "1013456".
        std::string room = Digits("%.7lld", static_cast<long long>(place / 1000));
        if (room.size() > 2) room[2] = '1';
        host.CanWarpInto(building);
        // The character gets off any furniture before the warp command is set.
        host.LocalLeaveFurniture();
        host.SetBridgeCommand(kBridgeWarpIntoBuildingFront, {building, room});
    } else {
        // The place being left is recorded before the travel page opens. The index counts from the
        // third digit less one, so "0030012345" gives 2, and world 12 opens page "t12".
        host.SetWarpOriginRoomCode(place);
        const int index = placeDigits.size() > 2 ? placeDigits[2] - '1' : 0;
        host.ShowTravelPage(Digits("t%lld", static_cast<long long>(host.WorldNumber())), index);
    }
    // Reached by all three ways of travelling, even when the enter box was already open, but not
    // after a closed or waiting message.
    host.PlaySound(kWarpSound, 1.0f, false);
}

void CYPortalItemObject::DrawOverlay(IObjectView& view)
{
    const LONG world = FurnitureHost().WorldNumber();
    LONG rect[4];
    GetScreenRect(view, rect);
    // The name is drawn only outdoors and only on portals that can be entered, at the left edge of
    // the screen rectangle and halfway down: edges 100 and 140 give 120.
    if (world >= 0 && world <= kLastOutdoorWorld && enableEnter)
        CharacterScene().DrawLabel(portalName, static_cast<int>(rect[0]), static_cast<int>((rect[1] + rect[3]) / 2),
                                   kPortalNameColour, 0, kPortalNameEffect);
    if (GetGameContext()->debugLevel) {
        char text[32];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(flags));
        CharacterScene().DrawDebugText(static_cast<int>(rect[0]), static_cast<int>(rect[1]), displayName, 0xFFFFFFFF);
        CharacterScene().DrawDebugText(static_cast<int>(rect[0]), static_cast<int>(rect[1]) + 20, text, 0xFFFFFFFF);
    }
}

// ---- present boxes ----

CYPresentBoxItemObject::CYPresentBoxItemObject(const char* objectName, LONG model)
    : KindOf(objectName), modelSlot(model)
{
    LoadZMesh(model);
    if (CYNode* node = AsNode(graphic)) node->SetScale(0.5f, 0.5f, 0.5f);
    notifyCallback = static_cast<NotifyFn>(&CYPresentBoxItemObject::OnOpenPresent);
}

CYPresentBoxItemObject::CYPresentBoxItemObject(const CYPresentBoxItemObject& source)
    : KindOf(source), modelSlot(source.modelSlot), presentAmount(source.presentAmount)
{
    // The copy gets the half scale and its own callback here too, as the other constructor does.
    if (CYNode* node = AsNode(graphic)) node->SetScale(0.5f, 0.5f, 0.5f);
    notifyCallback = static_cast<NotifyFn>(&CYPresentBoxItemObject::OnOpenPresent);
}

void CYPresentBoxItemObject::OnOpenPresent(LONG) { OpenPresent(); }

void CYPresentBoxItemObject::OpenPresent()
{
    IFurnitureHost& host = FurnitureHost();
    bool ok = false;
    LONG first = 0, amount = 0;
    // A failed call and a refusal both end here, before the amount, sound, balloon or selection is
    // touched.
    if (!host.OpenPresentBox(eoInstanceId, ok, first, amount) || !ok) return;
    presentAmount = amount;
    host.PlaySound(kPresentSound, 1.0f, true);
    CYBaseObject* root = parent ? parent : nullptr;
    CreatePresentBalloon(this, FormatUiString(kPresentText, {amount}).c_str(), nullptr, 0, root);
    if (host.IsSelected(this)) host.DeselectObject();
}

// Does nothing when there is no world root or the id is not found under it.
void PresentArrived(CYBaseObject* worldRoot, DWORD objectId)
{
    CYBaseObject* found = worldRoot ? worldRoot->FindByInstanceId(objectId) : nullptr;
    if (!found) return;
    IFurnitureHost& host = FurnitureHost();
    CreatePresentBalloon(found, "", nullptr, 0, worldRoot);
    const Vec3 a = NodeOrOrigin(*found), b = host.LocalPosition();
    // Volume falls in a straight line with distance from the local character: 250 away gives 0.75.
    // The cap at 1000 keeps it from going negative farther off, where it is 0.
    const float d = std::min(Vec3Distance(a, b), 1000.0f);
    host.PlaySound(kPresentSound, (1000.0f - d) * 0.001f, true);
}
