// The program's side of the game scene: the place entry's questions answered by the
// client core and the world, the characters' ground and labels from the world and
// the renderer, and the frame's hooks that draw the avatars over the world. Installed
// by the program for the life of the client; tests install fakes instead.
#pragma once

#include "objects/CharacterScene.h"
#include "scene/StageEvents.h"
#include "scene/WorldPlaceScene.h"
#include "world/SceneHooks.h"

class CRHMClient;

class CProgramPlaceScene : public WorldPlaceScene {
public:
    explicit CProgramPlaceScene(CRHMClient& client) : m_client(client) {}

    bool GetPortalEnvironment(PortalEnvironment& env) override;
    bool GetPortalOwner(bool& ok, CString& owner) override;
    bool GetRoomStaffInfo(std::vector<std::pair<CString, LONG>>& staff, DWORD& result) override;
    bool GetLocalPlayerAppearance(DWORD& result, CString& text, LONG& sex, LONG& skin,
                                  std::vector<LONG>& items) override;
    CString UserId() const override;
    bool CanWarpInto(int type, const char* place) override;
    void QueueWarpIntoOutside(const char* place, const char* x, const char* y, const char* z, const char* a) override;

    bool HasMainWindow() const override;
    void ShowConnectionErrorBox(const char* text) override;
    void ShowInfoNotice(const char* text) override;
    bool FrameCallbackSet() const override { return m_frameCallback; }
    void SetFrameCallback(bool interfaceOnly) override;
    void DestroyGameWindow() override;
    void StopClient() override;
    void Trace(const char* text) override;

    void TraceWorld(TraceQuery& query) override;
    Vec3 TerrainNormal(float x, float y) const override;
    void PlaySoundEffect(LONG id) override;
    float FramesPerSecond() const override;
    void SetFramesPerSecond(float fps) override;
    float PositionAnnounceThreshold() const override;
    void ShowArrivalNotice(const char* text) override;
    void RefreshLocalBodySize(bool indoors) override;
    void PlaceLocalCharacterAtEntry() override;
    // The room's environment goes into the main window's environment box.
    void FillEnvironmentBox(const char* owner, LONG light, LONG saturation, LONG special, BYTE red, BYTE green,
                            BYTE blue, DWORD music) override;
    // The character editor (ProgramSceneSocial.cpp): the main window hidden with its
    // dialogs, the editor reset and shown.
    void ShowMainWindow(bool show) override;
    void HideOwnedDialogs() override;
    void ShowCharacterEditDialog() override;
    // A place entered: the editor hidden, its previews released.
    void HideCharacterEditDialog() override;
    void SetFogBlack() override;
    // The program's quit dialog: the main window's exit box.
    bool QuitDialogShown() const override;
    void RunQuitDialog() override;
    bool CharacterEditDialogShown() const override;
    // Outdoor world entry: the jail box's durations by the new staff rank.
    void RefillJailReasons() override;

    // The main window, the renderer and the connection (ProgramSceneWindow.cpp).
    bool PassesBackgroundDepthTest(const OrientedBox& box) const override;
    float RoundTripSeconds() const override;
    float PingMilliseconds() const override;
    void SocketTotals(DWORD out[4]) const override;
    void DrawMoveMarker(const Vec3& p) override;
    int CameraBoxZoomLevel() const override;
    std::string FilterSwearWords(const std::string& text) const override;
    void DeselectObject() override;
    void SetBusyCursor(bool busy) override;
    bool BridgeBlocked() const override;
    void EnableFog() override;
    void ClearFrameEffect() override;
    void SetLightPosition(const Vec3& p) override;
    COleDateTime Today() const override;
    bool MessengerWindowExists() const override;
    void MessengerNotify(int code) override;
    void SetMapButton(bool on) override;
    void SetRoomLightButton(bool on) override;
    void HideRoomEnvironmentBox() override;
    void HideWorldMapDialog() override;

    // The characters, their graphic nodes, the projection and the sound front-end
    // (ProgramSceneAvatars.cpp).
    bool HasLocalCharacter() const override;
    Vec3 LocalPosition() const override;
    float LocalAzimuth() const override;
    DWORD LocalFlags() const override;
    void ResetLocalIdleTimer() override;
    void MakeLocalCharacter(LONG sex, LONG skin) override;
    Vec3 NodePosition(const CYBaseObject& object) const override;
    LONG AvatarSex(const CYBaseObject& o) const override;
    void SetAvatarSkin(CYBaseObject& o, LONG type) override;
    bool HasWornItem(const CYBaseObject& o, int slot) const override;
    DWORD WornItemFlags(const CYBaseObject& o, int slot) const override;
    void ShowWornItem(CYBaseObject& o, int slot) override;
    void ShowDefaultDress(CYBaseObject& o, int slot) override;
    bool ProjectToScreen(const Vec3& p, int& x, int& y) const override;
    LONG SoundIdByName(const char* name) const override;
    LONG PlayLoopingSound(LONG id, float volume) override;
    void SetSoundVolume(LONG handle, float volume, bool music) override;
    void StopSound(LONG handle, bool music) override;

    // Only the interface is drawn (the character editor).
    bool InterfaceOnly() const { return m_interfaceOnly; }

private:
    CRHMClient& m_client;
    bool m_frameCallback = false;
    bool m_interfaceOnly = false;
};

class CProgramCharacterScene : public ICharacterScene {
public:
    bool IsWater(float x, float y) const override;
    float GroundHeight(float x, float y) const override;
    LONG WorldNumber() const override;
    CYBaseObject* WorldObject() const override;
    void DrawLabel(const char* text, int x, int y, DWORD colour, DWORD outline, int style) override;
    void DrawDebugText(int x, int y, const char* text, DWORD colour) override;
    // The main window's side (ProgramSceneWindow.cpp).
    void HideTravelMap() override;
    bool IsSelected(const CYCharacter& character) const override;
    void ForgetCharacter(const CYCharacter& character) override;
    void DrawStatusIcon(int icon, int x, int y) override;
};

// The place and character scenes on the connection, made before the program's wiring
// installs them and destroyed after it removed them (ProgramWiring.h).
void CreateProgramScene(CRHMClient& client);
void DestroyProgramScene();
CProgramPlaceScene* ProgramPlaceScene();
CProgramCharacterScene* ProgramCharacterScene();
// One game pass of the scene once a place's view has started.
void RunGameScenePass();
// A place's view has started: the game passes run.
bool GameSceneRunning();
// The world and its avatars drawn (with the main window over them); false while no
// place's view has started.
bool DrawGameScene();
