// What furniture that acts needs of the rest of the client: the sounds it plays, the
// main window's dialogs it opens (by interface kind), the room's music and
// environment, the render view's lights, the web browser, and who its user is. One
// seam: the running client installs the program's from start-up, tests the recording
// one of tests/support.
#pragma once

#include <functional>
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
    virtual void Hide() = 0;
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
    virtual void PlaySound(LONG id, float volume, bool scaled) = 0;

    // ---- the main window's dialogs, by interface kind (8 shop menu, 13 jukebox, ...) ----
    virtual bool DialogExists(int kind) const = 0;
    virtual bool DialogShown(int kind) const = 0;
    // The dialog of the kind gets the furniture's replicated id and is shown.
    virtual void OpenDialog(int kind, DWORD objectId) = 0;
    virtual void HideDialog(int kind) = 0;
    // A storage furniture's own box (null when there is no inventory to hold it over).
    virtual std::unique_ptr<IFurnitureStorageBox> CreateStorageBox() = 0;
    // The room information box in its edit (1) or visitor (0) layout, shown.
    virtual void ShowRoomInfo(int mode) = 0;
    // The jukebox's panel lists the songs of the jukebox it was opened for.
    virtual void SetJukeboxTracks(const std::vector<JukeboxTrack>& tracks) = 0;
    // The room's music goes into the environment box, which sends the environment.
    virtual void SendEnvironmentMusic(DWORD track) = 0;
    virtual bool IsRoomStaff(const char* name) const = 0;

    // ---- the world ----
    virtual LONG WorldNumber() const = 0;
    virtual LONG CurrentMusicId() const = 0;
    virtual bool MusicIsPlacesOwn() const = 0;
    virtual void StopMusic() = 0;
    virtual void PlayMusic(LONG soundId, bool keep) = 0;
    virtual void InvalidateBackground() = 0;

    // ---- the render view's lights (200: none) ----
    virtual int AddLight(const LightSlot& light) = 0;
    virtual void RemoveLight(int slot) = 0;
    virtual void SetLightEnabled(int slot, bool on) = 0;

    // ---- portals and presents ----
    // A message box of the main window; onAnswer runs once it is answered.
    virtual void ShowMessage(const char* text, const char* title, UINT style, std::function<void()> onAnswer) = 0;
    // The main window waits for a server answer.
    virtual bool Waiting() const = 0;
    virtual void HideShopMenu() = 0;
    // The world's current place code.
    virtual DWORD PlaceCode() const = 0;
    // The building box (its rooms or floors).
    virtual bool EnterBoxShown() const = 0;
    virtual std::string EnterBoxRoomCode() const = 0;
    virtual void SetEnterBoxRoomCode(const std::string& code) = 0;
    virtual void HideEnterBox() = 0;
    virtual void RefreshEnterBoxRooms() = 0;
    virtual void ShowEnterBoxFloor(int floor) = 0;
    virtual void ShowEnterBox() = 0;
    // Asked of the server before leaving a room; its answer is not used.
    virtual void CanWarpInto(const std::string& building) = 0;
    // The user's own avatar gets up from the seat or bed it uses.
    virtual void LocalLeaveFurniture() = 0;
    // The move the game loop runs between two frames, by its index in the bridge
    // command table (BridgeCommandIndex).
    virtual void SetBridgeCommand(int index, const std::vector<std::string>& args) = 0;
    // Where a warp says it comes from.
    virtual void SetWarpOriginRoomCode(DWORD code) = 0;
    // The travel box on a page (e.g. "t0") at an index, shown.
    virtual void ShowTravelPage(const std::string& page, int index) = 0;
    // The server's answer to opening a present box; false on a transport failure.
    virtual bool OpenPresentBox(DWORD objectId, bool& ok, LONG& first, LONG& amount) = 0;
    // The main window's selection.
    virtual bool IsSelected(const CYBaseObject* object) const = 0;
    virtual void DeselectObject() = 0;
    // Where the user's own avatar stands.
    virtual Vec3 LocalPosition() const = 0;
    // The name the user logged on with.
    virtual std::string UserName() const = 0;

    // ---- the client ----
    virtual LONG LanguageIndex() const = 0;
    virtual void OpenUrl(const char* address) = 0;
    // The object a use or interact callback names by its id: the user's own avatar.
    virtual CYBaseObject* UserOf(LONG id) const = 0;
};

// The installed host; asked for before the program installed its own, it stops the
// program naming the seam (platform/Seam.h).
IFurnitureHost& FurnitureHost();
// Installs a host (null: none); the caller keeps it alive.
void SetFurnitureHost(IFurnitureHost* host);

// The main window's dialog of the kind, when it exists and is hidden, gets the
// furniture's replicated id and is shown.
void OpenFurnitureDialog(int kind, DWORD objectId);

// What a furniture put into the inventory leaves behind in the world: a bed lets its
// occupants go (its switch 0, sent), a jukebox stops its song, a wardrobe's storage
// box or an instrument's dialog is hidden.
class CYItemObject;
void ReleaseFurnitureForInventory(CYItemObject& item);

// A player's avatar: a character that is no non-player character.
bool IsPlayerAvatar(const CYBaseObject* object);

// A main window dialog that shows one furniture's contents (a shop menu, the jukebox
// box): it gets the furniture's replicated id before it is shown.
class IFurnitureDialog {
public:
    virtual ~IFurnitureDialog() = default;
    virtual void SetFurnitureObject(DWORD objectId) = 0;
};
