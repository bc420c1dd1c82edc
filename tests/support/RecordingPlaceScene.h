// The one recording place scene of the tests, benchmarks and fuzz targets: every
// operation the program's scene implements is answered from a public field the test
// sets (neutral by default: no main window, no world, the server unreachable) and
// every command is recorded as a line in `calls`.
//
// RecordingSceneRest<Base> answers all but the world's part; RecordingPlaceScene adds
// that part too. A test of the world's own part (WorldPlaceScene) takes the first over
// that class.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "objects/PlaceScene.h"
#include "scene/GamePass.h"

// Stands between the code under test and the game's scene, so that a test can script what the code
// learns and then check what it did. Commands mostly pass through Note, which appends in order of
// arrival, so one list shows how steps of different kinds interleave. Const questions leave no
// line, while the calls that fetch data from the server note themselves before they answer. A few
// commands change what later questions return: the frame rate here, the world number and the
// view's state in the derived class. Other answers stay as the test set them.
template <class Base>
class RecordingSceneRest : public Base {
public:
    // ---- the local character and the objects' graphic nodes ----
    bool HasLocalCharacter() const override { return hasCharacter; }
    Vec3 LocalPosition() const override { return localPosition; }
    float LocalAzimuth() const override { return localAzimuth; }
    DWORD LocalFlags() const override { return localFlags; }
    void ResetLocalIdleTimer() override { Note("idle reset"); }
    Vec3 NodePosition(const CYBaseObject&) const override { return nodePosition; }
    // Makes the game's local character unless the test only follows the steps.
    void MakeLocalCharacter(LONG sex, LONG skin) override
    {
        // Noted before the character is made and whether or not it is made, so sex 1 and skin 4
        // always give "local character 1 4". HasLocalCharacter still answers from `hasCharacter`,
        // which this call leaves alone.
        Note("local character " + std::to_string(sex) + " " + std::to_string(skin));
        // The leading :: reaches the game's free function; without it the name would find this
        // member, which would call itself without end.
        if (makesCharacter) ::MakeLocalCharacter(sex, skin);
    }

    // ---- avatars' bodies and dress: every avatar has the same answers ----
    LONG AvatarSex(const CYBaseObject&) const override { return avatarSex; }
    void SetAvatarSkin(CYBaseObject&, LONG type) override { Note("skin " + std::to_string(type)); }
    // Being a key in `worn` is what counts, so a slot stored with flags 0 is still worn.
    bool HasWornItem(const CYBaseObject&, int slot) const override { return worn.count(slot) != 0; }
    DWORD WornItemFlags(const CYBaseObject&, int slot) const override
    {
        // Looked up with find, since operator[] would add the missing slot and HasWornItem would
        // then report it as worn.
        const auto it = worn.find(slot);
        return it == worn.end() ? 0 : it->second;
    }
    void ShowWornItem(CYBaseObject&, int slot) override { Note("worn " + std::to_string(slot)); }
    void ShowDefaultDress(CYBaseObject&, int slot) override { Note("default " + std::to_string(slot)); }

    // ---- the screen ----
    bool ProjectToScreen(const Vec3& p, int& x, int& y) const override { return project && project(p, x, y); }

    // ---- sound ----
    LONG SoundIdByName(const char* name) const override
    {
        // A null name is looked up as the empty string, because a std::string key can't be built
        // from null. An unknown name gives -1.
        const auto it = soundIds.find(name ? name : "");
        return it == soundIds.end() ? -1 : it->second;
    }
    LONG PlayLoopingSound(LONG id, float volume) override
    {
        // Id 7 at half volume is noted as "play 7 at 0.50".
        Note("play " + std::to_string(id) + " at " + Volume(volume));
        // The same handle comes back for each sound, so a test that plays several can't tell them
        // apart by it in the later volume and stop lines.
        return loopingHandle;
    }
    void SetSoundVolume(LONG handle, float volume, bool) override
    {
        // The flag passed as the last argument is not recorded, here or in StopSound.
        Note("volume " + std::to_string(handle) + " " + Volume(volume));
    }
    void StopSound(LONG handle, bool) override { Note("stop " + std::to_string(handle)); }

    // ---- what the local character's movement asks ----
    void TraceWorld(TraceQuery&) override { Note("trace world"); }
    Vec3 TerrainNormal(float, float) const override { return terrainNormal; }
    bool PassesBackgroundDepthTest(const OrientedBox&) const override { return hiddenBehindBackground; }
    void PlaySoundEffect(LONG id) override { Note("sound effect " + std::to_string(id)); }
    float FramesPerSecond() const override { return framesPerSecond; }
    // Leaves no line in `calls`; a test sees the effect by reading `framesPerSecond`, which is
    // also what FramesPerSecond returns from then on.
    void SetFramesPerSecond(float fps) override { framesPerSecond = fps; }
    // Derived from the same field as PingMilliseconds so that the two agree: a `pingMs` of 250
    // gives about 0.25 seconds.
    float RoundTripSeconds() const override { return pingMs * 0.001f; }
    // Kept as whole points rather than lines, so no precision is lost, but their order relative to
    // the lines in `calls` is not known.
    void DrawMoveMarker(const Vec3& p) override { moveMarkers.push_back(p); }

    // ---- the game pass ----
    bool CharacterEditDialogShown() const override { return editorShown; }
    float PositionAnnounceThreshold() const override { return announceThreshold; }
    // `text` is appended to a std::string and so must not be null; the same holds for the other
    // commands that join text this way.
    void ShowArrivalNotice(const char* text) override { Note(std::string("arrival: ") + text); }
    std::string FilterSwearWords(const std::string& text) const override { return filter ? filter(text) : text; }
    void SocketTotals(DWORD out[4]) const override
    {
        for (int i = 0; i < 4; ++i) out[i] = socketTotals[i];
    }
    float PingMilliseconds() const override { return pingMs; }

    // ---- the main window ----
    bool HasMainWindow() const override { return hasMainWindow; }
    void DeselectObject() override { Note("deselect"); }
    void ShowConnectionErrorBox(const char* text) override { Note(std::string("connection box: ") + text); }
    void ShowInfoNotice(const char* text) override { Note(std::string("notice box: ") + text); }
    void SetBusyCursor(bool busy) override { Note(busy ? "busy cursor" : "normal cursor"); }
    bool QuitDialogShown() const override { return quitShown; }
    void RunQuitDialog() override { Note("quit dialog"); }
    int CameraBoxZoomLevel() const override { return boxZoom; }

    // ---- the frame, the game window and the client ----
    bool FrameCallbackSet() const override { return frameCallback; }
    void SetFrameCallback(bool interfaceOnly) override { Note(interfaceOnly ? "frame: interface" : "frame: whole"); }
    void DestroyGameWindow() override { Note("window destroyed"); }
    void StopClient() override { Note("client stopped"); }
    void Trace(const char* text) override { Note(std::string("trace ") + text); }
    COleDateTime Today() const override { return today; }

    // ---- the server ----
    bool GetPortalEnvironment(PortalEnvironment& out) override
    {
        Note("ask environment");
        // Filled in even when `environmentReaches` is false, so a caller that ignores the returned
        // value would still see the test's data.
        out = environment;
        return environmentReaches;
    }
    bool GetPortalOwner(bool& ok, CString& out) override
    {
        Note("ask owner");
        // Two separate outcomes: `ok` is the server's own verdict, while the returned value says
        // whether an answer came at all. Both can be set independently, and `out` is filled in
        // either way.
        ok = ownerAnswerOk;
        out = owner;
        return ownerReaches;
    }
    bool GetRoomStaffInfo(std::vector<std::pair<CString, LONG>>& out, DWORD& result) override
    {
        Note("ask staff");
        // Unlike the environment and owner questions, an unanswered one leaves `out` and `result`
        // as the caller had them.
        if (!staffReaches) return false;
        out = staff;
        result = 1;
        return true;
    }
    bool GetLocalPlayerAppearance(DWORD& result, CString&, LONG& sex, LONG& skin, std::vector<LONG>&) override
    {
        Note("ask appearance");
        // The unnamed string and list parameters are never written, so the caller keeps whatever
        // it passed in for them.
        result = appearanceResult;
        sex = appearanceSex;
        skin = appearanceSkin;
        return appearanceReaches;
    }
    CString UserId() const override { return userId; }
    bool CanWarpInto(int type, const char* place) override
    {
        Note("can warp " + std::to_string(type) + " " + place);
        return canWarp;
    }
    void QueueWarpIntoOutside(const char* p, const char* x, const char* y, const char* z, const char* a) override
    {
        // The five strings are joined with single spaces, so an empty one shows up as two spaces
        // in a row.
        Note(std::string("queue warp ") + p + " " + x + " " + y + " " + z + " " + a);
    }
    bool BridgeBlocked() const override { return bridgeBlocked; }

    // ---- the renderer's state for the place ----
    void EnableFog() override { Note("fog on"); }
    void SetFogBlack() override { Note("fog black"); }
    void ClearFrameEffect() override { Note("frame effect cleared"); }
    void SetLightPosition(const Vec3& p) override
    {
        // The full point is kept here because the line below leaves out y and cuts x and z toward
        // zero: (12.9, 5, -3.7) becomes "light 12 -3". Both lists grow together, so the nth point
        // belongs to the nth light line.
        lightPositions.push_back(p);
        Note("light " + std::to_string(static_cast<long>(p.x)) + " " + std::to_string(static_cast<long>(p.z)));
    }
    void RefreshLocalBodySize(bool indoors) override { Note(indoors ? "body size indoors" : "body size outdoors"); }

    // ---- the main window's dialogs ----
    void ShowMainWindow(bool show) override { Note(show ? "main window shown" : "main window hidden"); }
    void HideCharacterEditDialog() override { Note("editor hidden"); }
    void ShowCharacterEditDialog() override { Note("editor shown"); }
    void HideOwnedDialogs() override { Note("dialogs hidden"); }
    void FillEnvironmentBox(const char* owner_, LONG kind, LONG value, LONG further, BYTE r, BYTE g, BYTE b,
                            DWORD music) override
    {
        // std::to_string widens the colour bytes to int, so they appear as numbers and not as
        // characters: 255, 0 and 10 give "255,0,10".
        Note(std::string("environment box ") + owner_ + " " + std::to_string(kind) + " " + std::to_string(value) + " " +
             std::to_string(further) + " " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) +
             " " + std::to_string(music));
    }
    void RefillJailReasons() override { Note("jail reasons"); }
    bool MessengerWindowExists() const override { return messenger; }
    void MessengerNotify(int code) override { Note("messenger " + std::to_string(code)); }
    void SetMapButton(bool on) override { Note(on ? "map button on" : "map button off"); }
    void SetRoomLightButton(bool on) override { Note(on ? "room light button on" : "room light button off"); }
    void HideRoomEnvironmentBox() override { Note("environment box hidden"); }
    void HideWorldMapDialog() override { Note("world map hidden"); }

    // Not const, and `calls` is not mutable, so a const override can't record itself through it.
    void Note(const std::string& line) { calls.push_back(line); }
    // Whether a line was recorded.
    bool Called(const std::string& line) const
    {
        // Compares whole lines, so "music 3" does not match "music 30". It tells nothing of how
        // often or in what order a line came; read `calls` for that.
        for (const std::string& c : calls)
            if (c == line) return true;
        return false;
    }

    static std::string Volume(float v)
    {
        char b[16];
        // Two fixed decimals keep the expected lines short and stable: 0.456 becomes "0.46". A
        // number too long for the buffer is cut off, not written past its end.
        std::snprintf(b, sizeof b, "%.2f", static_cast<double>(v));
        return b;
    }

    // Only ever appended to here; a test that checks one step by itself clears it first.
    std::vector<std::string> calls;
    bool hasCharacter = false;
    Vec3 localPosition{};
    float localAzimuth = 0;
    DWORD localFlags = 0;
    Vec3 nodePosition{};
    bool makesCharacter = true;
    LONG avatarSex = 0;
    // The worn slots with their dress flags.
    std::map<int, DWORD> worn;
    // No point projects unless the test says where.
    std::function<bool(const Vec3&, int&, int&)> project;
    std::map<std::string, LONG> soundIds;
    // 0: nothing plays.
    LONG loopingHandle = 0;
    Vec3 terrainNormal{0, 0, 1};
    bool hiddenBehindBackground = false;
    float framesPerSecond = 30;
    float pingMs = 0;
    std::vector<Vec3> moveMarkers;
    bool editorShown = false;
    float announceThreshold = 10;
    // A plain function pointer, so a lambda given here can't capture anything, unlike one given to
    // `project`. Null leaves the text unchanged.
    std::string (*filter)(const std::string&) = nullptr;
    DWORD socketTotals[4] = {0, 0, 0, 0};
    bool hasMainWindow = false;
    bool quitShown = false;
    int boxZoom = 3;
    bool frameCallback = false;
    // A fixed day at noon, so that results don't depend on the clock of the machine running the
    // tests.
    COleDateTime today{2026, 5, 15, 12, 0, 0};
    PortalEnvironment environment;
    // Whether each server question gets an answer (none does by default).
    bool environmentReaches = false, ownerReaches = false, staffReaches = false, appearanceReaches = false;
    // Matters to a caller only once `ownerReaches` is true as well, since the call otherwise
    // returns false.
    bool ownerAnswerOk = true;
    CString owner;
    std::vector<std::pair<CString, LONG>> staff;
    DWORD appearanceResult = 0;
    LONG appearanceSex = 0, appearanceSkin = 0;
    CString userId;
    bool canWarp = false;
    bool bridgeBlocked = false;
    std::vector<Vec3> lightPositions;
    bool messenger = false;
};

// Adds the world's part and the little state it needs: ChangeWorld and SetViewStarted update the
// fields that the matching questions read, as well as leaving their lines.
class RecordingPlaceScene : public RecordingSceneRest<IPlaceScene> {
public:
    // ---- the world's part ----
    bool HasWorld() const override { return hasWorld; }
    LONG WorldNumber() const override { return worldNumber; }
    LONG WorldCode() const override { return worldCode; }
    void ChangeWorld(DWORD number, const char* code) override
    {
        // Later WorldNumber calls return the new number, but `hasWorld` and `worldCode` stay as
        // the test set them.
        worldNumber = static_cast<LONG>(number);
        // Assigned directly and not through SetViewStarted, so a change of world stops the view
        // without a "view stopped" line.
        viewStarted = false;
        Note("world " + std::to_string(number) + " " + code);
    }
    void SetEntryPortal(LONG portal) override { Note("entry portal " + std::to_string(portal)); }
    void SetStartPosition(const Vec3& p, float a) override
    {
        // Coordinates and angle are cut toward zero, so (1.9, -2.5, 0) at 90 gives "start 1 -2 0
        // 90".
        Note("start " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)) + " " +
             std::to_string(static_cast<int>(p.z)) + " " + std::to_string(static_cast<int>(a)));
    }
    void SetTitle(const char* text) override { Note(std::string("title ") + text); }
    void SetPlaceName(const char* text) override { Note(std::string("place name ") + text); }
    void SetSeasonOption(int season) override { Note("season " + std::to_string(season)); }
    void SetWeather(int flags) override { Note("weather " + std::to_string(flags)); }
    bool ViewStarted() const override { return viewStarted; }
    void SetViewStarted(bool started) override
    {
        viewStarted = started;
        // Noted on each call, even when the state does not change, so repeated starts can be
        // counted.
        Note(started ? "view started" : "view stopped");
    }
    void PlayMusic(int track) override { Note("music " + std::to_string(track)); }
    void StopMusic() override { Note("music stopped"); }
    void InvalidateBackground() override { Note("background invalid"); }
    void PlaceLocalCharacterAtEntry() override { Note("avatar at entry"); }

    bool hasWorld = false;
    // Stays -1 until ChangeWorld is called or the test sets it.
    LONG worldNumber = -1;
    LONG worldCode = 0;
    bool viewStarted = false;
};
