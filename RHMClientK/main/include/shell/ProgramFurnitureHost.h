// What furniture that acts reaches in the running client: the main window's dialogs by
// their place, its message boxes, waiting flag and selection, the travel and building
// boxes, the server (present boxes, the warp question) and the pending bridge command.
// The program's wiring installs it for the whole run (ProgramWiring.h): the world's
// furniture is built by the loader and let go after the main window has gone, and
// without the main window its dialogs and boxes are simply not there.
//
// The travel box and the building box are the main window's, in its places 30 and
// 29, as are the room information and environment boxes; while it has none, nothing
// opens.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "objects/FurnitureHost.h"

class CRHMClient;
class FXApp;
class FXEnterBox;
class FXObject;
class FXTarvoMainWindow;
class FXTarvoMessageBox;
class FXWindow;
class FXWorldMoveBox;

class CProgramFurnitureHost : public IFurnitureHost {
public:
    // Places of the main window's dialog table the portals use.
    static constexpr int kEnterBoxPlace = 29;
    static constexpr int kTravelBoxPlace = 30;
    static constexpr int kShopMenuPlace = 8;
    static constexpr int kJukeboxPlace = 13;

    // The host asks `client` and builds its boxes on `app` (none: the game context's
    // application of the moment, so that the program's host lives for the whole run);
    // it reaches the main window through FXTarvoMainWindow::Instance() (none: the
    // dialogs do nothing).
    explicit CProgramFurnitureHost(CRHMClient& client, FXApp* app = nullptr);
    ~CProgramFurnitureHost() override;
    CProgramFurnitureHost(const CProgramFurnitureHost&) = delete;
    CProgramFurnitureHost& operator=(const CProgramFurnitureHost&) = delete;

    // What the host lent the travel services from the main window goes with the window.
    void ReleaseWindows();

    bool DialogExists(int kind) const override;
    bool DialogShown(int kind) const override;
    void OpenDialog(int kind, DWORD objectId) override;
    void HideDialog(int kind) override;
    // The jukebox's panel (place 13) lists the songs of the jukebox it was opened for.
    void SetJukeboxTracks(const std::vector<JukeboxTrack>& tracks) override;
    // A storage furniture's own box over the main window's inventory (none without it).
    std::unique_ptr<IFurnitureStorageBox> CreateStorageBox() override;

    void ShowMessage(const char* text, const char* title, UINT style, std::function<void()> onAnswer) override;
    bool Waiting() const override;
    void HideShopMenu() override;
    DWORD PlaceCode() const override;

    bool EnterBoxShown() const override;
    std::string EnterBoxRoomCode() const override;
    void SetEnterBoxRoomCode(const std::string& code) override;
    void HideEnterBox() override;
    void RefreshEnterBoxRooms() override;
    void ShowEnterBoxFloor(int floor) override;
    void ShowEnterBox() override;

    void CanWarpInto(const std::string& building) override;
    void LocalLeaveFurniture() override;
    void SetBridgeCommand(int index, const std::vector<std::string>& args) override;
    void SetWarpOriginRoomCode(DWORD code) override;
    void ShowTravelPage(const std::string& page, int index) override;

    bool OpenPresentBox(DWORD objectId, bool& ok, LONG& first, LONG& amount) override;
    // The room profile box and the environment box of the main window.
    void ShowRoomInfo(int mode) override;
    void SendEnvironmentMusic(DWORD track) override;
    bool IsSelected(const CYBaseObject* object) const override;
    void DeselectObject() override;
    std::string UserName() const override;

    // The sound front-end plays the effect at the options' volume or as it stands.
    void PlaySound(LONG id, float volume, bool scaled) override;
    // The staff of the room are the names of the name list.
    bool IsRoomStaff(const char* name) const override;
    // The loaded world's number and music (none loaded: 0, no music).
    LONG WorldNumber() const override;
    LONG CurrentMusicId() const override;
    bool MusicIsPlacesOwn() const override;
    void StopMusic() override;
    void PlayMusic(LONG soundId, bool keep) override;
    void InvalidateBackground() override;
    // The render view's lights (no view: no free slot, 200).
    int AddLight(const LightSlot& light) override;
    void RemoveLight(int slot) override;
    void SetLightEnabled(int slot, bool on) override;
    Vec3 LocalPosition() const override;
    LONG LanguageIndex() const override;
    void OpenUrl(const char* address) override;
    CYBaseObject* UserOf(LONG id) const override;

    // The boxes the portals reach (none without the main window).
    FXEnterBox* EnterBox();
    FXWorldMoveBox* TravelBox();
    // The travel map goes when the avatar walks off.
    void HideTravelBox();

private:
    FXWindow* DialogAt(int place) const;
    static int Answered(FXObject* target, int answer, FXTarvoMessageBox* box);

    FXApp* App() const;

    CRHMClient& m_client;
    FXApp* m_app = nullptr;
    bool m_handedGold = false; // the travel services read the item box's gold
    // What each open message box runs once answered.
    std::map<FXTarvoMessageBox*, std::function<void()>> m_answers;
};
