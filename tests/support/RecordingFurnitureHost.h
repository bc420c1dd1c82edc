// The one recording furniture host of the tests: records what furniture asks of the
// client as lines of text, with a set world, language, staff list, dialogs and light
// slots, and answers from public fields.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "objects/FurnitureHost.h"
#include "world/RenderView.h"

namespace furniture_test {

// Stands in for the client behind the furniture code: the constructor registers it through
// SetFurnitureHost and the destructor clears that registration, so only one should be alive at a
// time. Commands become text lines in `calls`, in the order they were made, while queries read
// public fields that a test sets beforehand. Opening a dialog or playing music leaves the fields
// behind the matching queries as they were, so a test changes those itself. Storage boxes log into
// the same list through a pointer back to the host, so they must not be used after it is gone.
class RecordingFurnitureHost : public IFurnitureHost {
public:
    RecordingFurnitureHost() { SetFurnitureHost(this); }
    ~RecordingFurnitureHost() override { SetFurnitureHost(nullptr); }
    // A copy would clear the registration in its own destructor while the first host was still in
    // use.
    RecordingFurnitureHost(const RecordingFurnitureHost&) = delete;
    RecordingFurnitureHost& operator=(const RecordingFurnitureHost&) = delete;

    struct StorageBox : IFurnitureStorageBox {
        // Set by CreateStorageBox before the box is handed out; each command dereferences it
        // without a check.
        RecordingFurnitureHost* host = nullptr;
        bool shown = false;
        bool Shown() const override { return shown; }
        void SetListType(int kind) override { host->Log("storage list " + std::to_string(kind)); }
        void SetOwnerObject(CYBaseObject*) override { host->Log("storage owner"); }
        void SetObjectId(DWORD id) override { host->Log("storage id " + std::to_string(id)); }
        void SetSizeClass(int c) override { host->Log("storage size " + std::to_string(c)); }
        void Show() override
        {
            shown = true;
            host->Log("storage show");
        }
        void Hide() override
        {
            shown = false;
            host->Log("storage hide");
        }
    };

    void Log(const std::string& line) { calls.push_back(line); }
    // %g drops trailing zeros, so 0.5 is logged as "0.5" and 1 as "1", where std::to_string would
    // give "0.500000" and "1.000000".
    static std::string Num(float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
        return text;
    }

    void PlaySound(LONG id, float volume, bool scaled) override
    {
        Log("sound " + std::to_string(id) + " " + Num(volume) + (scaled ? " scaled" : ""));
    }
    bool DialogExists(int kind) const override { return dialogs.count(kind) != 0; }
    bool DialogShown(int kind) const override { return shownDialogs.count(kind) != 0; }
    void OpenDialog(int kind, DWORD id) override { Log("open " + std::to_string(kind) + " " + std::to_string(id)); }
    void HideDialog(int kind) override { Log("hide " + std::to_string(kind)); }
    std::unique_ptr<IFurnitureStorageBox> CreateStorageBox() override
    {
        Log("storage new");
        auto box = std::make_unique<StorageBox>();
        box->host = this;
        // The caller owns the box, and this raw pointer only lets a test look at it, so it is
        // valid just as long as the caller keeps the box. A further call overwrites it with the
        // newer box.
        lastBox = box.get();
        return box;
    }
    void ShowRoomInfo(int mode) override { Log("room info " + std::to_string(mode)); }
    void SetJukeboxTracks(const std::vector<JukeboxTrack>& tracks) override
    {
        // Two tracks with ids 3 and 4 give one line such as "tracks 3:Waltz 4:Polka"; an empty
        // list gives just "tracks".
        std::string line = "tracks";
        for (const auto& t : tracks) line += " " + std::to_string(t.soundId) + ":" + t.title;
        Log(line);
    }
    void SendEnvironmentMusic(DWORD musicId) override { Log("environment music " + std::to_string(musicId)); }
    // The null check has to come first, because looking up the name builds a std::string from it.
    bool IsRoomStaff(const char* name) const override { return name && staff.count(name) != 0; }
    LONG WorldNumber() const override { return world; }
    LONG CurrentMusicId() const override { return music; }
    bool MusicIsPlacesOwn() const override { return placesOwnMusic; }
    void StopMusic() override { Log("stop music"); }
    void PlayMusic(LONG id, bool keep) override { Log("play music " + std::to_string(id) + (keep ? " keep" : "")); }
    void InvalidateBackground() override { Log("invalidate"); }
    int AddLight(const LightSlot& light) override
    {
        // The light is recorded before the free slots are checked, so `added` also holds refused
        // ones. With 200 slots free the first call returns 0 and leaves 199; once none are free
        // the answer is 200, one past the last index of the default supply. RemoveLight gives no
        // slot back.
        added.push_back(light);
        return freeLightSlots > 0 ? (--freeLightSlots, static_cast<int>(added.size()) - 1) : 200;
    }
    void RemoveLight(int slot) override { Log("remove light " + std::to_string(slot)); }
    void SetLightEnabled(int slot, bool on) override { Log("light " + std::to_string(slot) + (on ? " on" : " off")); }
    void ShowMessage(const char* text, const char* title, UINT style, std::function<void()> onAnswer) override
    {
        Log(std::string("message ") + text + " / " + title + " " + std::to_string(style));
        // The callback is kept and not run, so a test plays the user's answer by calling `answer`
        // when it wants to. A second message replaces the callback of the first.
        answer = std::move(onAnswer);
    }
    bool Waiting() const override { return waiting; }
    void HideShopMenu() override { Log("hide shop menu"); }
    DWORD PlaceCode() const override { return place; }
    bool EnterBoxShown() const override { return enterShown; }
    std::string EnterBoxRoomCode() const override { return enterRoom; }
    void SetEnterBoxRoomCode(const std::string& code) override
    {
        // Unlike the other enter box commands, this one also changes what the host answers:
        // EnterBoxRoomCode returns the new code from here on.
        enterRoom = code;
        Log("enter room " + code);
    }
    void HideEnterBox() override { Log("enter hide"); }
    void RefreshEnterBoxRooms() override { Log("enter rooms"); }
    void ShowEnterBoxFloor(int floor) override { Log("enter floor " + std::to_string(floor)); }
    void ShowEnterBox() override { Log("enter show"); }
    void CanWarpInto(const std::string& code) override { Log("can warp " + code); }
    void LocalLeaveFurniture() override { Log("leave furniture"); }
    void SetBridgeCommand(int index, const std::vector<std::string>& args) override
    {
        std::string line = "bridge " + std::to_string(index);
        for (const auto& a : args) line += " " + a;
        Log(line);
    }
    void SetWarpOriginRoomCode(DWORD code) override { Log("origin " + std::to_string(code)); }
    void ShowTravelPage(const std::string& page, int index) override
    {
        Log("travel " + page + " " + std::to_string(index));
    }
    bool OpenPresentBox(DWORD id, bool& ok, LONG& first, LONG& amount) override
    {
        Log("open present " + std::to_string(id));
        // The outputs are filled in whatever the return value is. `presentSent` decides whether
        // the call itself succeeds and `presentOk` what the reply says, so a test can set the two
        // apart.
        ok = presentOk;
        first = 1;
        amount = presentAmount;
        return presentSent;
    }
    bool IsSelected(const CYBaseObject* o) const override { return o == selected; }
    void DeselectObject() override { Log("deselect"); }
    std::string UserName() const override { return userName; }
    Vec3 LocalPosition() const override { return local; }
    LONG LanguageIndex() const override { return language; }
    void OpenUrl(const char* address) override { Log(std::string("url ") + address); }
    CYBaseObject* UserOf(LONG id) const override
    {
        // Uses find because the method is const and operator[] would insert an entry; an id
        // without a user gives null.
        const auto it = users.find(id);
        return it == users.end() ? nullptr : it->second;
    }

    std::vector<std::string> calls;
    std::set<int> dialogs, shownDialogs;
    std::set<std::string> staff;
    std::map<LONG, CYBaseObject*> users;
    std::vector<LightSlot> added;
    int freeLightSlots = 200;
    LONG world = 10001;
    LONG music = -1;
    bool placesOwnMusic = false;
    LONG language = 2;
    StorageBox* lastBox = nullptr;
    std::function<void()> answer;
    bool waiting = false;
    DWORD place = 0;
    bool enterShown = false;
    std::string enterRoom;
    bool presentSent = true, presentOk = true;
    LONG presentAmount = 0;
    const CYBaseObject* selected = nullptr;
    std::string userName;
    Vec3 local;
};

} // namespace furniture_test
