#include "objects/FurnitureHost.h"

#include "objects/FurnitureObject.h"

namespace {

// The host before the program's is installed (and for tools): no main window, so no
// dialog, box, selection or server, and no world, sound, light or user either.
class QuietFurnitureHost final : public IFurnitureHost {
public:
    void PlaySound(LONG, float, bool) override {}
    bool DialogExists(int) const override { return false; }
    bool DialogShown(int) const override { return false; }
    void OpenDialog(int, DWORD) override {}
    void HideDialog(int) override {}
    std::unique_ptr<IFurnitureStorageBox> CreateStorageBox() override { return nullptr; }
    void ShowRoomInfo(int) override {}
    void SetJukeboxTracks(const std::vector<JukeboxTrack>&) override {}
    void SendEnvironmentMusic(DWORD) override {}
    void ShowMessage(const char*, const char*, UINT, std::function<void()>) override {}
    bool Waiting() const override { return false; }
    void HideShopMenu() override {}
    DWORD PlaceCode() const override { return 0; }
    bool EnterBoxShown() const override { return false; }
    std::string EnterBoxRoomCode() const override { return {}; }
    void SetEnterBoxRoomCode(const std::string&) override {}
    void HideEnterBox() override {}
    void RefreshEnterBoxRooms() override {}
    void ShowEnterBoxFloor(int) override {}
    void ShowEnterBox() override {}
    void CanWarpInto(const std::string&) override {}
    void LocalLeaveFurniture() override {}
    void SetBridgeCommand(int, const std::vector<std::string>&) override {}
    void SetWarpOriginRoomCode(DWORD) override {}
    void ShowTravelPage(const std::string&, int) override {}
    bool OpenPresentBox(DWORD, bool& ok, LONG& first, LONG& amount) override
    {
        ok = false;
        first = amount = 0;
        return false;
    }
    bool IsSelected(const CYBaseObject*) const override { return false; }
    void DeselectObject() override {}
    std::string UserName() const override { return {}; }
    bool IsRoomStaff(const char*) const override { return false; }
    LONG WorldNumber() const override { return 0; }
    LONG CurrentMusicId() const override { return -1; }
    bool MusicIsPlacesOwn() const override { return false; }
    void StopMusic() override {}
    void PlayMusic(LONG, bool) override {}
    void InvalidateBackground() override {}
    int AddLight(const LightSlot&) override { return 200; }
    void RemoveLight(int) override {}
    void SetLightEnabled(int, bool) override {}
    Vec3 LocalPosition() const override { return {}; }
    LONG LanguageIndex() const override { return 0; }
    void OpenUrl(const char*) override {}
    CYBaseObject* UserOf(LONG) const override { return nullptr; }
};

QuietFurnitureHost g_quietFurnitureHost;
IFurnitureHost* g_furnitureHost = nullptr;

} // namespace

IFurnitureHost& FurnitureHost() { return g_furnitureHost ? *g_furnitureHost : g_quietFurnitureHost; }
void SetFurnitureHost(IFurnitureHost* host) { g_furnitureHost = host; }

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
        if (kind == 1 && furniture->storageBox && furniture->storageBox->Shown()) furniture->storageBox->Hide();
        if ((kind == 37 || kind == 38) && FurnitureHost().DialogShown(kind)) FurnitureHost().HideDialog(kind);
    }
}
