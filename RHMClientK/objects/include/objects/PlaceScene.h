// What the scene control asks of the parts of the client that live elsewhere: the
// local character, the main window and its boxes, the game window and the client
// core. The running client installs an adapter over the real ones; until one is
// installed the neutral answers below hold (no character, no main window).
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
    // The context's local character (none: false and zeros).
    virtual bool HasLocalCharacter() const;
    virtual Vec3 LocalPosition() const;
    virtual float LocalAzimuth() const;
    virtual DWORD LocalFlags() const;
    virtual void ResetLocalIdleTimer();

    // The position of the object's graphic node.
    virtual Vec3 NodePosition(const CYBaseObject& object) const;

    // ---- what the local character's movement asks of the world ----
    // Runs the query through the world's object tree; the hit (object, fraction,
    // normal) is left in it. Without a world nothing is hit.
    virtual void TraceWorld(TraceQuery&) {}
    virtual Vec3 TerrainNormal(float, float) const { return {0, 0, 1}; }
    // True when the box passes the depth test against the static background.
    virtual bool PassesBackgroundDepthTest(const OrientedBox&) const { return true; }
    virtual void PlaySoundEffect(LONG) {}
    // The client's measured frame rate and round trip (seconds).
    virtual float FramesPerSecond() const { return 30; }
    // Each drawn frame hands the measured rate to the client.
    virtual void SetFramesPerSecond(float) {}
    virtual float RoundTripSeconds() const { return 0; }
    // The click-to-move marker, and the ground shadow plane while the body draws.
    virtual void DrawMoveMarker(const Vec3&) {}
    virtual void SetShadowPlane(bool, float) {}

    // ---- what the game pass asks of the window, the client and the main window ----
    virtual bool CharacterEditDialogShown() const { return false; }
    // The distance the server asks the own position to be announced after.
    virtual float PositionAnnounceThreshold() const { return 10; }
    // A notice of kind 0 in the main window (another player arriving in a room).
    virtual void ShowArrivalNotice(const char*) {}
    virtual std::string FilterSwearWords(const std::string& text) const { return text; }
    // The engine's socket totals: bytes received, bytes sent, messages received, sent.
    virtual void SocketTotals(DWORD out[4]) const { out[0] = out[1] = out[2] = out[3] = 0; }
    virtual float PingMilliseconds() const { return 0; }

    // ---- avatars' bodies (0 male, 1 female) and dress ----
    // Characters answer from their body and dress slots; other objects have none.
    virtual LONG AvatarSex(const CYBaseObject&) const;
    virtual void SetAvatarSkin(CYBaseObject&, LONG);
    virtual bool HasWornItem(const CYBaseObject&, int) const;
    virtual DWORD WornItemFlags(const CYBaseObject&, int) const;
    virtual void ShowWornItem(CYBaseObject&, int);
    virtual void ShowDefaultDress(CYBaseObject&, int);

    // ---- sound (the sound front-end's) ----
    virtual LONG SoundIdByName(const char* name) const;
    virtual LONG PlayLoopingSound(LONG id, float volume);
    virtual void SetSoundVolume(LONG handle, float volume, bool music);
    virtual void StopSound(LONG handle, bool music);

    // ---- the main window ----
    virtual bool HasMainWindow() const { return false; }
    // The main window forgets its selected object (one that is about to go).
    virtual void DeselectObject() {}
    // The connection-error box (run modally unless it shows already) and the plain
    // notice box of the main window.
    virtual void ShowConnectionErrorBox(const char*) {}
    virtual void ShowInfoNotice(const char*) {}
    virtual void SetBusyCursor(bool) {}
    virtual bool QuitDialogShown() const { return false; }
    virtual void RunQuitDialog() {}
    // The camera box's zoom level.
    virtual int CameraBoxZoomLevel() const { return 3; }

    // ---- the screen ----
    // The screen position of a world point (the render view's projection); false when
    // it does not project.
    virtual bool ProjectToScreen(const Vec3& p, int& x, int& y) const;

    // ---- the frame, the game window and the client core ----
    // True once the game view has been started (a frame callback is set).
    virtual bool FrameCallbackSet() const { return false; }
    // The frame callback: the whole frame, or the interface alone (character editor).
    virtual void SetFrameCallback(bool /*interfaceOnly*/) {}
    virtual void DestroyGameWindow() {}
    virtual void StopClient() {}
    virtual void Trace(const char*) {}
    // The local date (the season follows its month).
    virtual COleDateTime Today() const { return COleDateTime::GetCurrentTime(); }

    // ---- the server's answers (false: the call failed on the way) ----
    virtual bool GetPortalEnvironment(PortalEnvironment&) { return false; }
    virtual bool GetPortalOwner(bool&, CString&) { return false; }
    virtual bool GetRoomStaffInfo(std::vector<std::pair<CString, LONG>>&, DWORD&) { return false; }
    virtual bool GetLocalPlayerAppearance(DWORD&, CString&, LONG&, LONG&, std::vector<LONG>&) { return false; }
    virtual CString UserId() const { return CString(); }
    virtual bool CanWarpInto(int, const char*) { return false; }
    // The shell's bridge command WarpIntoOutside with its five texts.
    virtual void QueueWarpIntoOutside(const char*, const char*, const char*, const char*, const char*) {}
    virtual bool BridgeBlocked() const { return false; }

    // ---- the world ----
    virtual bool HasWorld() const { return false; }
    virtual LONG WorldNumber() const { return -1; }
    virtual LONG WorldCode() const { return 0; }
    virtual void ChangeWorld(DWORD, const char*) {}
    virtual void SetEntryPortal(LONG) {}
    virtual void SetStartPosition(const Vec3&, float) {}
    virtual void SetTitle(const char*) {}
    virtual void SetPlaceName(const char*) {}
    virtual void SetSeasonOption(int) {}
    virtual void SetWeather(int) {}
    virtual bool ViewStarted() const { return false; }
    virtual void SetViewStarted(bool) {}
    virtual void PlayMusic(int) {} // -1: the place's own choice
    virtual void StopMusic() {}
    virtual void EnableFog() {}
    virtual void SetFogBlack() {}
    virtual void ClearFrameEffect() {}
    virtual void InvalidateBackground() {}
    virtual void SetLightPosition(const Vec3&) {}
    virtual void PlaceLocalCharacterAtEntry() {}

    // ---- the local character's making ----
    // Deletes the old local character and makes one of the body (sex 2: the second).
    virtual void MakeLocalCharacter(LONG sex, LONG skin);
    // Sets the body size again with its current size (indoors with the room's correction).
    virtual void RefreshLocalBodySize(bool /*indoors*/) {}

    // ---- the main window and its dialogs ----
    virtual void ShowMainWindow(bool) {}
    virtual void HideCharacterEditDialog() {} // and releases its preview
    virtual void ShowCharacterEditDialog() {} // shown and reset
    virtual void HideOwnedDialogs() {}
    // Owner, kind, value, the further long, red, green, blue, music.
    virtual void FillEnvironmentBox(const char*, LONG, LONG, LONG, BYTE, BYTE, BYTE, DWORD) {}
    virtual void RefillJailReasons() {}
    virtual bool MessengerWindowExists() const { return false; }
    virtual void MessengerNotify(int) {}
    // The map button (outdoors) and the room-light button (rooms): shown and enabled or not.
    virtual void SetMapButton(bool) {}
    virtual void SetRoomLightButton(bool) {}
    virtual void HideRoomEnvironmentBox() {}
    virtual void HideWorldMapDialog() {}
};

// The installed scene, or the neutral one.
IPlaceScene& PlaceScene();
// Installs a scene (null restores the neutral one); the caller keeps it alive.
void SetPlaceScene(IPlaceScene* scene);
