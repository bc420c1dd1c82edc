/*
 * Lets player avatars sit on chairs, sit and open a dialog, or lie on beds. Each constructor
 * stores its handler in interactCallback; the handler turns the user number into an object through
 * FurnitureHost, and the seating method plays a sound, changes the action and moves the character.
 * Bed occupancy is held in the replicated furniture's m_type2 bits, with placeTaken as a working
 * copy that is refreshed before a change and written back after it.
 */
#include <cmath>

#include "app/AvatarActions.h"
#include "app/ErrorBox.h"
#include "objects/Character.h"
#include "objects/FurnitureHost.h"
#include "objects/FurnitureObject.h"
#include "objects/ObjectReplicas.h"
#include "replica/Furniture.h"

namespace {

constexpr float kSeatQuarterTurn = 1.5707964f;
constexpr LONG kSitSound = 44;
constexpr LONG kLieSound = 8;
// Bit value 1 marks place 0 and bit value 2 marks place 1, so 3 means both are taken.
constexpr DWORD kPlaceBits[2] = {1, 2};
constexpr const char* kBedLookupFailed = "EOGetObject ::  CYBedFurnitureItemObject::SetEOInstanceID has problem";

} // namespace

// ---- chairs ----

CYChairFurnitureItemObject::CYChairFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                                       const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, count, attachRecord)
{
    interactCallback = static_cast<UseFn>(&CYChairFurnitureItemObject::OnInteract);
}

CYChairFurnitureItemObject::CYChairFurnitureItemObject(const CYChairFurnitureItemObject& source)
    : KindOf(source), seats(source.seats)
{
    interactCallback = static_cast<UseFn>(&CYChairFurnitureItemObject::OnInteract);
}

void CYChairFurnitureItemObject::SetEOInstanceID(DWORD instanceId)
{
    CYFurnitureItemObject::SetEOInstanceID(instanceId);
    if (!FindReplicatedFurniture(instanceId))
        ShowErrorBox("EOGetObject ::  CYChairFurnitureItemObject::SetEOInstanceID has problem");
}

LONG CYChairFurnitureItemObject::OnInteract(LONG user, LONG, LONG, LONG)
{
    SitDown(FurnitureHost().UserOf(user));
    return 0;
}

bool CYChairFurnitureItemObject::SitDown(CYBaseObject* user)
{
    // This check must stay ahead of the cast below, which is valid only for a player avatar. Flag
    // 0x2 makes the chair refuse everyone.
    if (!IsPlayerAvatar(user) || (flags & 0x2)) return false;
    auto& player = static_cast<CYCharacter&>(*user);
    FurnitureHost().PlaySound(kSitSound, 1.0f, false);
    player.ChangeAction(kSitAction, true);
    const float heading = azimuth + kSeatQuarterTurn;
    // The same heading, a quarter turn from the chair's azimuth, serves both to find the seat
    // point and to turn the character.
    PutCharacterAt(player, SeatPoint(*this, seats, heading), heading);
    player.OccupyFurniture(this);
    return true;
}

CYInterfaceChairFurnitureItemObject::CYInterfaceChairFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                                                         const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, count, attachRecord)
{
    // Runs after the base constructor and so replaces the plain sitting handler stored there.
    interactCallback = static_cast<UseFn>(&CYInterfaceChairFurnitureItemObject::OnSitAndOpen);
}

CYInterfaceChairFurnitureItemObject::CYInterfaceChairFurnitureItemObject(
    const CYInterfaceChairFurnitureItemObject& source)
    : KindOf(source), interfaceKind(source.interfaceKind)
{
    interactCallback = static_cast<UseFn>(&CYInterfaceChairFurnitureItemObject::OnSitAndOpen);
}

LONG CYInterfaceChairFurnitureItemObject::OnSitAndOpen(LONG user, LONG, LONG, LONG)
{
    SitAndOpen(FurnitureHost().UserOf(user));
    return 0;
}

void CYInterfaceChairFurnitureItemObject::SitAndOpen(CYBaseObject* user)
{
    if (!IsPlayerAvatar(user)) return;
    SitDown(user);
    // Only kinds 8 and 18 have a dialog. The player has been asked to sit before this choice, so
    // an unknown kind reports an error without undoing that.
    if (interfaceKind == 8 || interfaceKind == 18) OpenFurnitureDialog(interfaceKind, eoInstanceId);
    else ShowErrorBox("CYInterfaceFurnitureItemObject::InterfaceUse...new class %d", static_cast<int>(interfaceKind));
}

// ---- beds ----

CYBedFurnitureItemObject::CYBedFurnitureItemObject(const char* objectName, LONG model, LONG count,
                                                   const ItemAttachRecord* attachRecord)
    : KindOf(objectName, model, count, attachRecord)
{
    AddPlace(0, 0, 50.0f);
    interactCallback = static_cast<UseFn>(&CYBedFurnitureItemObject::OnLieDown);
}

// The places are copied but not who lies on them: each starts free until SetEOInstanceID reads the
// replicated state.
CYBedFurnitureItemObject::CYBedFurnitureItemObject(const CYBedFurnitureItemObject& source)
    : KindOf(source), places(source.places), placeTaken(source.places.size(), 0)
{
    interactCallback = static_cast<UseFn>(&CYBedFurnitureItemObject::OnLieDown);
}

void CYBedFurnitureItemObject::SetEOInstanceID(DWORD instanceId)
{
    // The base call comes first because RefreshPlaces looks the furniture up by eoInstanceId.
    CYFurnitureItemObject::SetEOInstanceID(instanceId);
    RefreshPlaces();
}

void CYBedFurnitureItemObject::RefreshPlaces()
{
    in_stage_client::Furniture* f = FindReplicatedFurniture(eoInstanceId);
    if (!f) {
        ShowErrorBox("%s", kBedLookupFailed);
        return;
    }
    // Only two places have a bit; entries beyond them keep their local value. A failed lookup
    // leaves the whole copy unchanged.
    for (size_t i = 0; i < 2 && i < placeTaken.size(); ++i) placeTaken[i] = (f->m_type2.value & kPlaceBits[i]) ? 1 : 0;
}

void CYBedFurnitureItemObject::WritePlaces()
{
    in_stage_client::Furniture* f = FindReplicatedFurniture(eoInstanceId);
    if (!f) {
        ShowErrorBox("%s", kBedLookupFailed);
        return;
    }
    // Starts from the current value so that bits other than these two survive. With 5 stored and
    // only place 1 taken, bit 1 is cleared, bit 2 is set and the result is 6.
    DWORD v = f->m_type2.value;
    for (size_t i = 0; i < 2; ++i) {
        if (i < placeTaken.size() && placeTaken[i]) v |= kPlaceBits[i];
        else v &= ~kPlaceBits[i];
    }
    f->m_type2.value = v;
    f->m_type2.changed = true;
}

void CYBedFurnitureItemObject::ClearOccupants()
{
    in_stage_client::Furniture* f = FindReplicatedFurniture(eoInstanceId);
    if (!f) {
        ShowErrorBox("%s", kBedLookupFailed);
        return;
    }
    // Clears every bit, unlike WritePlaces. The local placeTaken follows only at the next
    // RefreshPlaces.
    f->m_type2.value = 0;
    f->m_type2.changed = true;
}

void CYBedFurnitureItemObject::LeaveBed(CYCharacter& user)
{
    if (!IsPlayerAvatar(&user)) return;
    // Without this refresh, WritePlaces could overwrite the other place's bit with an outdated
    // copy.
    RefreshPlaces();
    const LONG place = user.bedPlace;
    if (place >= 0 && static_cast<size_t>(place) < placeTaken.size() && placeTaken[static_cast<size_t>(place)])
        placeTaken[static_cast<size_t>(place)] = 0;
    // -1 stands for no place and fails the range check above, so a repeated call frees nothing.
    user.bedPlace = -1;
    WritePlaces();
}

LONG CYBedFurnitureItemObject::OnLieDown(LONG user, LONG, LONG, LONG)
{
    LieDown(FurnitureHost().UserOf(user));
    return 0;
}

bool CYBedFurnitureItemObject::LieDown(CYBaseObject* user)
{
    if (!IsPlayerAvatar(user)) return false;
    auto& player = static_cast<CYCharacter&>(*user);
    RefreshPlaces();
    const bool owner = CString(displayName).CompareNoCase(player.name) == 0;
    auto taken = [&](size_t i) { return i >= placeTaken.size() || placeTaken[i] != 0; };
    // A place the bed lacks counts as taken. A visitor is turned away once place 0 is taken, the
    // owner only when both are.
    if (taken(0) && (taken(1) || !owner)) return false;
    // In a bed with more places the owner gets place 1 and visitors place 0; a single place serves
    // both.
    const size_t index = places.size() == 1 ? 0 : (owner ? 1 : 0);
    // Never two on one place: the owner's place 1 may be taken while place 0 is free.
    if (index >= places.size() || taken(index)) return false;
    FurnitureHost().PlaySound(kLieSound, 1.0f, false);
    player.ChangeAction(kLieAction, true);
    const float heading = azimuth + kSeatQuarterTurn;
    // A set with one entry makes SeatPoint use the chosen place.
    SeatPositions one;
    one.count = 1;
    one.positions[0] = places[index];
    PutCharacterAt(player, SeatPoint(*this, one, heading), heading);
    player.OccupyFurniture(this);
    placeTaken[index] = 1;
    // Remembered on the player so that LeaveBed frees this same place.
    player.bedPlace = static_cast<LONG>(index);
    WritePlaces();
    return true;
}
