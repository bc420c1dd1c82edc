/*
 * Takes the player from one place to another: into a room, into the outdoor world, or into the
 * character editor. EnterRoom and EnterOutside clear away the previous screen, fetch the portal's
 * environment, the staff list and the player's appearance, then change the world and set its
 * title, weather and music. StartWorldView sets the light and places the character at the entry.
 * EnterOutside runs it at once for an outdoor world; in other cases OnPortalLoaded does so, unless
 * the scene's view-started flag is already set.
 */
#include "objects/PlaceEntry.h"

#include <cstdio>

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "objects/CameraControl.h"
#include "objects/PlaceScene.h"

// Starts true and is cleared each time CreateLocalCharacterFromServer has made a new body.
bool g_inventoryApplied = true;

namespace {

// The first world number that is not outdoors: 9998 still counts as outside, 9999 does not.
constexpr LONG kPlaceFirstRoomWorld = 9999;
constexpr DWORD kAppearanceOk = 2;

bool Outdoors(LONG world) { return world >= 0 && world < kPlaceFirstRoomWorld; }

// The steps both entries begin with: the whole frame drawn, the music stopped, the
// main window shown and the character editor put away.
void LeaveWhatWasShown(IPlaceScene& scene)
{
    scene.SetFrameCallback(false);
    scene.StopMusic();
    scene.ShowMainWindow(true);
    scene.HideCharacterEditDialog();
}

// A failed call and a reply without ok are treated alike, as a lost connection.
PortalEnvironment AskEnvironment(IPlaceScene& scene)
{
    PortalEnvironment env;
    if (!scene.GetPortalEnvironment(env) || !env.ok) LostConnection();
    return env;
}

// The staff into the context; false (after its box) when the call failed.
bool AskStaff(IPlaceScene& scene)
{
    std::vector<std::pair<CString, LONG>> staff;
    DWORD result = 0;
    if (!scene.GetRoomStaffInfo(staff, result)) {
        ShowErrorBox("GetRoomStaffInfo rpc error, or not success = %d", static_cast<int>(result));
        return false;
    }
    // The context's list is replaced only after success, so a failed call leaves the previous
    // staff in place.
    GetGameContext()->roomStaff = std::move(staff);
    return true;
}

} // namespace

// Months outside 3 to 11 fall through to 4, which covers December, January and February. August
// has a season of its own, 2, which EnterOutside turns into option 20.
int SeasonOfMonth(int month)
{
    if (month >= 3 && month <= 5) return 0;
    if (month == 6 || month == 7) return 1;
    if (month == 8) return 2;
    if (month >= 9 && month <= 11) return 3;
    return 4;
}

// The world number overrides the server's kind for two groups: 20000 gives 3 and 40000 gives 4,
// while a world such as 500 keeps what the server sent.
LONG RoomEnvironmentKind(DWORD world, LONG serverKind)
{
    if (world >= 20000 && world < 39999) return 3;
    if (world == 40000) return 4;
    return serverKind;
}

void CreateLocalCharacterFromServer()
{
    IPlaceScene& scene = PlaceScene();
    DWORD result = 0;
    CString text;
    LONG sex = 0, skin = 0;
    std::vector<LONG> items(12, 0);
    // The call must succeed and also report kAppearanceOk. Of the data returned, only sex and skin
    // shape the character made below.
    if (!scene.GetLocalPlayerAppearance(result, text, sex, skin, items) || result != kAppearanceOk) {
        ShowErrorBox("GetLocalPlayerAppearance Has Some Problem...in second triall");
        LostConnection();
    }
    scene.MakeLocalCharacter(sex, skin);
    char line[64];
    std::snprintf(line, sizeof line, "### y_create_local_character...skin = %d\n", static_cast<int>(skin));
    scene.Trace(line);
    g_inventoryApplied = false;
}

void EnterRoom(const char* roomCode, LONG portal)
{
    IPlaceScene& scene = PlaceScene();
    LeaveWhatWasShown(scene);
    scene.SetEntryPortal(portal);
    const PortalEnvironment env = AskEnvironment(scene);
    char line[64];
    std::snprintf(line, sizeof line, "<<<<< room type = %d\n", static_cast<int>(env.world));
    scene.Trace(line);
    scene.ClearFrameEffect();

    bool ok = false;
    CString owner;
    // A missing owner is reported but does not stop the entry, unlike a failed environment or
    // staff request.
    if (!scene.GetPortalOwner(ok, owner) || !ok) ShowErrorBox("GetPortalOwner has problem...");
    CreateLocalCharacterFromServer();
    scene.SetTitle(owner.c_str());
    scene.ChangeWorld(env.world, roomCode ? roomCode : "");
    const LONG kind = RoomEnvironmentKind(env.world, env.kind);
    scene.SetWeather(0);

    // The character, title and world are already set here; the environment box, place name, music
    // and fog follow only when the staff list arrived.
    if (!AskStaff(scene)) return;
    auto& staff = GetGameContext()->roomStaff;
    // An owner in his own room is staff even when the server lists nobody.
    if (staff.empty() && scene.UserId().str() == owner.str()) staff.emplace_back(owner, 0);
    // The colour is split lowest byte first: 0x332211 is passed as 0x11, 0x22, 0x33.
    scene.FillEnvironmentBox(owner.c_str(), kind, env.value, env.further, static_cast<BYTE>(env.colour & 0xFF),
                             static_cast<BYTE>((env.colour >> 8) & 0xFF), static_cast<BYTE>((env.colour >> 16) & 0xFF),
                             env.music);
    scene.SetPlaceName(env.placeName.c_str());
    // Music number 0 becomes -1, the same value EnterOutside passes; other numbers go through
    // unchanged.
    scene.PlayMusic(env.music == 0 ? -1 : static_cast<int>(env.music));
    scene.EnableFog();
}

void EnterOutside(const char* worldCode, float x, float y, float z, float angle, LONG portal)
{
    IPlaceScene& scene = PlaceScene();
    LeaveWhatWasShown(scene);
    scene.SetEntryPortal(portal);
    scene.SetStartPosition({x, y, z}, angle);
    const PortalEnvironment env = AskEnvironment(scene);
    scene.SetWeather(env.weather);
    scene.SetSeasonOption(SeasonOfMonth(scene.Today().GetMonth()) * 10);
    scene.SetTitle("Tarvo");
    // Outdoors the staff list is asked for before the world changes, so a failure here leaves the
    // player's world as it was.
    if (!AskStaff(scene)) return;
    scene.RefillJailReasons();
    scene.SetPlaceName(env.placeName.c_str());
    scene.ChangeWorld(env.world, worldCode ? worldCode : "");
    CreateLocalCharacterFromServer();
    if (env.world < static_cast<DWORD>(kPlaceFirstRoomWorld)) {
        // Set before the view starts so that a later OnPortalLoaded does not start it a second
        // time. The character must exist by now, because StartWorldView places it.
        scene.SetViewStarted(true);
        StartWorldView();
    }
    scene.PlayMusic(-1);
    scene.EnableFog();
}

void StartWorldView()
{
    IPlaceScene& scene = PlaceScene();
    scene.SetFrameCallback(false);
    FollowLocalCharacter();
    scene.InvalidateBackground();
    scene.PlaceLocalCharacterAtEntry();
    const bool outdoors = Outdoors(scene.WorldNumber());
    // Outdoors the light is far off and slanted, one part along x to six along z; indoors it lies
    // straight along z.
    scene.SetLightPosition(outdoors ? Vec3{10000000, 0, 60000000} : Vec3{0, 0, 100000});
    scene.RefreshLocalBodySize(!outdoors);
}

void QueueWarpToCurrentPosition()
{
    IPlaceScene& scene = PlaceScene();
    if (!scene.HasWorld()) return;
    char place[16], x[16], y[16], z[16];
    // Dividing and multiplying by 100000 clears the last five digits, and the format pads to ten:
    // 1200345 becomes 1200000 and is written "0001200000".
    std::snprintf(place, sizeof place, "%.10d", static_cast<int>(scene.WorldCode() / 100000 * 100000));
    // The answer is not needed: the server is only asked.
    scene.CanWarpInto(0, place);
    const Vec3 p = scene.LocalPosition();
    // The cast drops the fraction towards zero, so 12.9 is sent as "12" and -12.9 as "-12".
    std::snprintf(x, sizeof x, "%d", static_cast<int>(p.x));
    std::snprintf(y, sizeof y, "%d", static_cast<int>(p.y));
    std::snprintf(z, sizeof z, "%d", static_cast<int>(p.z));
    scene.QueueWarpIntoOutside(place, x, y, z, "0");
}

// The counterpart of LeaveWhatWasShown: the main window hidden here and the frame callback
// switched on here are both reversed by the next EnterRoom or EnterOutside.
void OpenCharacterEditor()
{
    IPlaceScene& scene = PlaceScene();
    scene.StopMusic();
    scene.ShowMainWindow(false);
    scene.HideOwnedDialogs();
    scene.ShowCharacterEditDialog();
    scene.SetFogBlack();
    scene.SetFrameCallback(true);
}

bool IsBridgeBlocked() { return PlaceScene().BridgeBlocked(); }

void OnPortalLoaded()
{
    IPlaceScene& scene = PlaceScene();
    scene.MessengerNotify(scene.MessengerWindowExists() ? 107 : 108);
    // Repeated signals for the same place start nothing again.
    if (!scene.ViewStarted()) {
        scene.SetViewStarted(true);
        StartWorldView();
    }
    // Refreshed on every signal, even when the view was already running: the map button belongs to
    // the outdoors and the light button to rooms, and the dialog of the other kind is hidden.
    const bool outdoors = Outdoors(scene.WorldNumber());
    scene.SetMapButton(outdoors);
    scene.SetRoomLightButton(!outdoors);
    if (outdoors) scene.HideRoomEnvironmentBox();
    else scene.HideWorldMapDialog();
}

void OnPlayMusic(EOOBJECTID, DWORD soundId)
{
    // The id is a sound or a music id; ids past the signed range are no sound.
    PlayMusicScaled(soundId > 0x7FFFFFFF ? -1 : static_cast<LONG>(soundId), false, false);
}
