// What furniture that acts needs of the rest of the client: the sounds it plays, the
// main window's dialogs it opens (by interface kind), the room's music and
// environment, the render view's lights, the web browser, and who its user is. One
// seam: the running client installs the main window's; without one the neutral host
// below plays through the sound front-end, reads the game context and opens no
// dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Maths.h"
#include "platform/Types.h"

class CYBaseObject;
struct LightSlot;

// A furniture's own storage box (wardrobe, chest), made on its first use.
class IFurnitureStorageBox {
public:
    virtual ~IFurnitureStorageBox() = default;
    virtual bool Shown() const = 0;
    virtual void SetListType(int kind) = 0;
    virtual void SetOwnerObject(CYBaseObject* furniture) = 0;
    virtual void SetObjectId(DWORD objectId) = 0;
    virtual void SetSizeClass(int sizeClass) = 0;
    virtual void Show() = 0;
};

struct JukeboxTrack {
    LONG soundId = -1;
    std::string title;
};

class IFurnitureHost {
public:
    virtual ~IFurnitureHost() = default;

    // ---- sound ----
    // An effect at a volume, scaled by the options' effect volume or as it stands.
    virtual void PlaySound(LONG id, float volume, bool scaled);

    // ---- the main window's dialogs, by interface kind (8 shop menu, 13 jukebox, ...) ----
    virtual bool DialogExists(int) const { return false; }
    virtual bool DialogShown(int) const { return false; }
    // The dialog of the kind gets the furniture's replicated id and is shown.
    virtual void OpenDialog(int, DWORD) {}
    virtual std::unique_ptr<IFurnitureStorageBox> CreateStorageBox() { return nullptr; }
    // The room information box in its edit (1) or visitor (0) layout, shown.
    virtual void ShowRoomInfo(int) {}
    virtual void SetJukeboxTracks(const std::vector<JukeboxTrack>&) {}
    // The room's music goes into the environment box, which sends the environment.
    virtual void SendEnvironmentMusic(DWORD) {}
    virtual bool IsRoomStaff(const char* name) const;

    // ---- the world ----
    virtual LONG WorldNumber() const;
    virtual LONG CurrentMusicId() const;
    virtual bool MusicIsPlacesOwn() const;
    virtual void StopMusic();
    virtual void PlayMusic(LONG soundId, bool keep);
    virtual void InvalidateBackground();

    // ---- the render view's lights (200: none) ----
    virtual int AddLight(const LightSlot& light);
    virtual void RemoveLight(int slot);
    virtual void SetLightEnabled(int slot, bool on);

    // ---- the client ----
    virtual LONG LanguageIndex() const;
    virtual void OpenUrl(const char* address);
    // The object a use or interact callback names by its id: the user's own avatar.
    virtual CYBaseObject* UserOf(LONG id) const;
};

// The installed host, or the neutral one.
IFurnitureHost& FurnitureHost();
// Installs a host (null restores the neutral one); the caller keeps it alive.
void SetFurnitureHost(IFurnitureHost* host);

// The main window's dialog of the kind, when it exists and is hidden, gets the
// furniture's replicated id and is shown.
void OpenFurnitureDialog(int kind, DWORD objectId);

// A player's avatar: a character that is no non-player character.
bool IsPlayerAvatar(const CYBaseObject* object);
