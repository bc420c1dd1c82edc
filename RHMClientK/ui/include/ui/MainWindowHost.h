// What the camera box, the options dialog and its hot keys need of the rest of the
// game, as two narrow interfaces: the main window (its dialogs, top bar and boxes) and
// the game services (camera steps, photos, display mode, music). The main window
// implements the first; the second has a default over the game's own functions. Tests
// put recording fakes in their place.
#pragma once

#include <string>

class FXWindow;
struct CSoundOptionRec;
struct CSlotTable;

// Places of the main window's dialog table that the hot keys reach.
enum DialogPlace : int {
    kPlaceInventory = 7,
    kPlaceMenuBox = 8,
    kPlaceCamera = 19,
    kPlaceMap = 20,
    kPlaceBodyLanguage = 21,
    kPlaceChatHistory = 22,
    kPlaceOptions = 23,
    kPlaceOfficialBoard = 25,
    kPlaceFlowerBox = 26,
    kPlaceSkills = 45,
    kPlaceCount = 46,
};

class IMainWindowHost {
public:
    virtual ~IMainWindowHost() = default;
    // The dialog in a place of the table, or null while the place is empty.
    virtual FXWindow* DialogAt(int place) = 0;
    virtual FXWindow* HandPhone() = 0;
    virtual FXWindow* ChatIconPicker() = 0;
    virtual FXWindow* FishBox() = 0;
    // The chat bar's mode; false when there is no chat bar.
    virtual bool GetChatMode(int& mode) = 0;
    virtual void SetChatMode(int mode) = 0;
    virtual bool MapButtonEnabled() = 0;
    // The top bar's float/fix toggle: off -> the bar goes to the top and stays; on -> off.
    virtual void FlipBarFix() = 0;
    // The exit question (Escape on the main window, the close button).
    virtual void AskExit() = 0;
    virtual void ShowOwnProfile() = 0;
    // A player-to-player trade is open in the inventory.
    virtual bool TradeOpen() = 0;
    // The log-on record's account mode (1: the guest's reduced client).
    virtual int AccountMode() = 0;
};

class IGameServices {
public:
    virtual ~IGameServices() = default;
    virtual void StepCameraHeight(bool up, bool wrap) = 0;
    virtual void RotateCameraStep(int direction) = 0;
    virtual void ResetCameraView(int a, int b) = 0;
    virtual void SetCameraZoom(int level) = 0;
    virtual void CaptureScreenPhoto() = 0;
    virtual void RequestDisplaySwitch() = 0;
    // The shell's display-mode flag: 1 after the command line's "-w", flipped by each
    // display switch.
    virtual int DisplayMode() = 0;
    virtual void PlayEffect(int id, float factor) = 0;
    virtual void PlayRequestSound(int id) = 0;
    virtual void StopSound(int id) = 0;
    virtual void MuteMusic() = 0;
    virtual void UnmuteMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // The local avatar's sex: 0 male, 1 female.
    virtual int LocalSex() = 0;
    virtual void ErrorBox(const std::string& text) = 0;
    // The application's window size, for centring dialogs.
    virtual void WindowSize(int& width, int& height) = 0;
};

// The server calls of the options dialog; each returns false when the call failed or
// the server answered false.
class IOptionCalls {
public:
    virtual ~IOptionCalls() = default;
    // False when there is no server to ask at all (the program's client is there for the
    // whole run; a main window built alone in a test has none): the dialog then keeps its
    // own values and says nothing.
    virtual bool Connected() = 0;
    virtual bool GetOptionSound(CSoundOptionRec& record) = 0;
    virtual bool SetOptionSound(const CSoundOptionRec& record) = 0;
    virtual bool SetOptionMacro(const CSlotTable& macros) = 0;
};

// The installed services (the program's, main/ProgramGameServices.h); asked for before
// anything was installed, it stops the program naming the seam (platform/Seam.h).
IGameServices& GameServices();
void SetGameServices(IGameServices* services);
// The option calls over the client's connection.
IOptionCalls& ClientOptionCalls();
// The option calls the main window's options dialog makes: the program installs
// ClientOptionCalls(); asked for before it is installed, it stops the program.
IOptionCalls& OptionCalls();
void SetOptionCalls(IOptionCalls* calls);
