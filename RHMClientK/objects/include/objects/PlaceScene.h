// What the scene control asks of the parts of the client that live elsewhere: the
// local character, the main window and its boxes, the game window and the client
// core. The running client installs its adapter over the real ones (main/ProgramScene);
// tests install the recording scene of tests/support; tools run with a quiet one. The
// program answers every question, those about the characters' bodies and dress, the
// sound front-end and the projection too, so a test sets each answer it needs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/Maths.h"
#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "platform/Types.h"

// The answer of the place's environment query, in the call's order.
struct PortalEnvironment {
    bool ok = false;
    DWORD world = 0;
    std::string placeName; // at most 300 bytes
    LONG kind = 0;
    LONG value = 0;
    DWORD colour = 0; // red, green, blue from the low byte up
    LONG further = 0;
    DWORD music = 0; // 0: chosen at random
    int weather = 0;
};

class CYBaseObject;
struct TraceQuery;
struct OrientedBox;

class IPlaceScene {
public:
    virtual ~IPlaceScene() = default;

    // ---- the local character ----
    // The local character (none: false and zeros).
    virtual bool HasLocalCharacter() const = 0;
    virtual Vec3 LocalPosition() const = 0;
    virtual float LocalAzimuth() const = 0;
    virtual DWORD LocalFlags() const = 0;
    virtual void ResetLocalIdleTimer() = 0;

    // The position of the object's graphic node.
    virtual Vec3 NodePosition(const CYBaseObject& object) const = 0;

    // ---- what the local character's movement asks of the world ----
    // Runs the query through the world's object tree; the hit (object, fraction,
    // normal) is left in it. Without a world nothing is hit.
    virtual void TraceWorld(TraceQuery&) = 0;
    virtual Vec3 TerrainNormal(float, float) const = 0;
    // True when the box passes the depth test against the static background.
    virtual bool PassesBackgroundDepthTest(const OrientedBox&) const = 0;
    virtual void PlaySoundEffect(LONG) = 0;
    // The client's measured frame rate and round trip (seconds).
    virtual float FramesPerSecond() const = 0;
    // Each drawn frame hands the measured rate to the client.
    virtual void SetFramesPerSecond(float) = 0;
    virtual float RoundTripSeconds() const = 0;
    // The click-to-move marker.
    virtual void DrawMoveMarker(const Vec3&) = 0;

    // ---- what the game pass asks of the window, the client and the main window ----
    virtual bool CharacterEditDialogShown() const = 0;
    // The distance the server asks the own position to be announced after.
    virtual float PositionAnnounceThreshold() const = 0;
    // A notice of kind 0 in the main window (another player arriving in a room).
    virtual void ShowArrivalNotice(const char*) = 0;
    virtual std::string FilterSwearWords(const std::string& text) const = 0;
    // The engine's socket totals: bytes received, bytes sent, messages received, sent.
    virtual void SocketTotals(DWORD out[4]) const = 0;
    virtual float PingMilliseconds() const = 0;

    // ---- avatars' bodies (0 male, 1 female) and dress ----
    // Characters answer from their body and dress slots; other objects have none.
    virtual LONG AvatarSex(const CYBaseObject&) const = 0;
    virtual void SetAvatarSkin(CYBaseObject&, LONG) = 0;
    virtual bool HasWornItem(const CYBaseObject&, int) const = 0;
    virtual DWORD WornItemFlags(const CYBaseObject&, int) const = 0;
    virtual void ShowWornItem(CYBaseObject&, int) = 0;
    virtual void ShowDefaultDress(CYBaseObject&, int) = 0;

    // ---- sound (the sound front-end's) ----
    virtual LONG SoundIdByName(const char* name) const = 0;
    virtual LONG PlayLoopingSound(LONG id, float volume) = 0;
    virtual void SetSoundVolume(LONG handle, float volume, bool music) = 0;
    virtual void StopSound(LONG handle, bool music) = 0;

    // ---- the main window ----
    virtual bool HasMainWindow() const = 0;
    // The main window forgets its selected object (one that is about to go).
    virtual void DeselectObject() = 0;
    // The connection-error box (run modally unless it shows already) and the plain
    // notice box of the main window.
    virtual void ShowConnectionErrorBox(const char*) = 0;
    virtual void ShowInfoNotice(const char*) = 0;
    virtual void SetBusyCursor(bool) = 0;
    virtual bool QuitDialogShown() const = 0;
    virtual void RunQuitDialog() = 0;
    // The camera box's zoom level.
    virtual int CameraBoxZoomLevel() const = 0;

    // ---- the screen ----
    // The screen position of a world point (the render view's projection); false when
    // it does not project.
    virtual bool ProjectToScreen(const Vec3& p, int& x, int& y) const = 0;

    // ---- the frame, the game window and the client core ----
    // True once the game view has been started (a frame callback is set).
    virtual bool FrameCallbackSet() const = 0;
    // The frame callback: the whole frame, or the interface alone (character editor).
    virtual void SetFrameCallback(bool /*interfaceOnly*/) = 0;
    virtual void DestroyGameWindow() = 0;
    virtual void StopClient() = 0;
    virtual void Trace(const char*) = 0;
    // The local date (the season follows its month).
    virtual COleDateTime Today() const = 0;

    // ---- the server's answers (false: the call failed on the way) ----
    virtual bool GetPortalEnvironment(PortalEnvironment&) = 0;
    virtual bool GetPortalOwner(bool&, CString&) = 0;
    virtual bool GetRoomStaffInfo(std::vector<std::pair<CString, LONG>>&, DWORD&) = 0;
    virtual bool GetLocalPlayerAppearance(DWORD&, CString&, LONG&, LONG&, std::vector<LONG>&) = 0;
    virtual CString UserId() const = 0;
    virtual bool CanWarpInto(int, const char*) = 0;
    // The shell's bridge command WarpIntoOutside with its five texts.
    virtual void QueueWarpIntoOutside(const char*, const char*, const char*, const char*, const char*) = 0;
    virtual bool BridgeBlocked() const = 0;

    // ---- the world ----
    virtual bool HasWorld() const = 0;
    virtual LONG WorldNumber() const = 0;
    virtual LONG WorldCode() const = 0;
    virtual void ChangeWorld(DWORD, const char*) = 0;
    virtual void SetEntryPortal(LONG) = 0;
    virtual void SetStartPosition(const Vec3&, float) = 0;
    virtual void SetTitle(const char*) = 0;
    virtual void SetPlaceName(const char*) = 0;
    virtual void SetSeasonOption(int) = 0;
    virtual void SetWeather(int) = 0;
    virtual bool ViewStarted() const = 0;
    virtual void SetViewStarted(bool) = 0;
    virtual void PlayMusic(int) = 0; // -1: the place's own choice
    virtual void StopMusic() = 0;
    virtual void EnableFog() = 0;
    virtual void SetFogBlack() = 0;
    virtual void ClearFrameEffect() = 0;
    virtual void InvalidateBackground() = 0;
    virtual void SetLightPosition(const Vec3&) = 0;
    virtual void PlaceLocalCharacterAtEntry() = 0;

    // ---- the local character's making ----
    // Deletes the old local character and makes one of the body (sex 2: the second).
    virtual void MakeLocalCharacter(LONG sex, LONG skin) = 0;
    // Sets the body size again with its current size (indoors with the room's correction).
    virtual void RefreshLocalBodySize(bool /*indoors*/) = 0;

    // ---- the main window and its dialogs ----
    virtual void ShowMainWindow(bool) = 0;
    virtual void HideCharacterEditDialog() = 0; // and releases its preview
    virtual void ShowCharacterEditDialog() = 0; // shown and reset
    virtual void HideOwnedDialogs() = 0;
    // Owner, kind, value, the further long, red, green, blue, music.
    virtual void FillEnvironmentBox(const char*, LONG, LONG, LONG, BYTE, BYTE, BYTE, DWORD) = 0;
    virtual void RefillJailReasons() = 0;
    virtual bool MessengerWindowExists() const = 0;
    virtual void MessengerNotify(int) = 0;
    // The map button (outdoors) and the room-light button (rooms): shown and enabled or not.
    virtual void SetMapButton(bool) = 0;
    virtual void SetRoomLightButton(bool) = 0;
    virtual void HideRoomEnvironmentBox() = 0;
    virtual void HideWorldMapDialog() = 0;
};

// The installed scene; asked for before the program installed its own, it stops the
// program naming the seam (platform/Seam.h).
IPlaceScene& PlaceScene();
// Installs a scene (null: none); the caller keeps it alive.
void SetPlaceScene(IPlaceScene* scene);
