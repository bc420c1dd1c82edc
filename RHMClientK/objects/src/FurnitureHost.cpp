/*
 * Keeps the one host object through which furniture reaches dialogs, and offers small helpers for
 * dialogs, avatar checks and putting furniture away. A host has to be installed with
 * SetFurnitureHost before FurnitureHost is used.
 */
#include "objects/FurnitureHost.h"

#include "objects/FurnitureObject.h"
#include "platform/Seam.h"

namespace {

IFurnitureHost* g_furnitureHost = nullptr;

} // namespace

IFurnitureHost& FurnitureHost()
{
    return platform::InstalledSeam(g_furnitureHost, "the furniture host (SetFurnitureHost)");
}
// The pointer is kept but not owned, so the host must outlive its use here.
void SetFurnitureHost(IFurnitureHost* host) { g_furnitureHost = host; }

// A dialog that is already shown is left alone, so it isn't reopened for the new objectId.
void OpenFurnitureDialog(int kind, DWORD objectId)
{
    IFurnitureHost& host = FurnitureHost();
    if (host.DialogExists(kind) && !host.DialogShown(kind)) host.OpenDialog(kind, objectId);
}

bool IsPlayerAvatar(const CYBaseObject* object)
{
    return object && object->IsKindOf(CLASS_PLAYER) && !object->IsKindOf(CLASS_NPCHARACTER);
}

void ReleaseFurnitureForInventory(CYItemObject& item)
{
    if (auto* bed = dynamic_cast<CYBedFurnitureItemObject*>(&item)) {
        bed->ClearOccupants();
    } else if (auto* jukebox = dynamic_cast<CYAudioFurnitureItemObject*>(&item)) {
        jukebox->StopSong();
    } else if (auto* furniture = dynamic_cast<CYInterfaceFurnitureItemObject*>(&item)) {
        const int kind = furniture->interfaceKind;
        // The storage box belongs to this one item, while the dialogs of kinds 37 and 38 are
        // reached through the host by kind alone.
        if (kind == 1 && furniture->storageBox && furniture->storageBox->Shown()) furniture->storageBox->Hide();
        if ((kind == 37 || kind == 38) && FurnitureHost().DialogShown(kind)) FurnitureHost().HideDialog(kind);
    }
}
