#include "objects/FurnitureHost.h"

#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "app/WebPages.h"
#include "objects/FurnitureObject.h"
#include "objects/LocalCharacter.h"
#include "world/Frame.h"
#include "world/RenderView.h"
#include "world/World.h"

namespace {

// The host before the main window's is installed (and for tools): no main window, so
// no dialog, box, selection or server; the world, sound and lights are the shared
// bodies'.
class QuietFurnitureHost final : public IFurnitureHost {
public:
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
};

QuietFurnitureHost g_quietFurnitureHost;
IFurnitureHost* g_furnitureHost = nullptr;

CYWorld* World() { return GetGameContext()->world; }
CRenderView* View() { return GetGameContext()->renderView; }

} // namespace

void IFurnitureHost::PlaySound(LONG id, float volume, bool scaled)
{
    if (scaled)
        PlaySoundScaled(id, volume, false, false);
    else
        PlaySoundId(id, volume, false, false);
}

bool IFurnitureHost::IsRoomStaff(const char* name) const { return name && IsNameListed(CString(name)); }

LONG IFurnitureHost::WorldNumber() const { return World() ? World()->WorldNumber() : 0; }
LONG IFurnitureHost::CurrentMusicId() const { return World() ? World()->musicTrack : -1; }
bool IFurnitureHost::MusicIsPlacesOwn() const { return World() && World()->IsMusicTrackValid(); }

void IFurnitureHost::StopMusic()
{
    if (World()) World()->StopMusic();
}

void IFurnitureHost::PlayMusic(LONG soundId, bool keep)
{
    if (World()) World()->PlayMusic(soundId, keep);
}

void IFurnitureHost::InvalidateBackground() { ::InvalidateBackground(); }

int IFurnitureHost::AddLight(const LightSlot& light) { return View() ? View()->AddLight(light) : 200; }

void IFurnitureHost::RemoveLight(int slot)
{
    if (View()) View()->RemoveLight(slot);
}

void IFurnitureHost::SetLightEnabled(int slot, bool on)
{
    if (View()) View()->SetLightEnabled(slot, on);
}

Vec3 IFurnitureHost::LocalPosition() const
{
    const CYLocalCharacter* local = GetGameContext()->localCharacter;
    return local ? local->position : Vec3{};
}

LONG IFurnitureHost::LanguageIndex() const { return GetGameContext()->languageIndex; }
void IFurnitureHost::OpenUrl(const char* address) { ::OpenUrl(nullptr, address); }

CYBaseObject* IFurnitureHost::UserOf(LONG id) const
{
    CYBaseObject* local = GetGameContext()->localCharacter;
    return local && local->id == id ? local : nullptr;
}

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
