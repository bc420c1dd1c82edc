// The bridge commands: every move of the player to another place is first written as
// one command (a name and its text arguments) into the pending list, and the game
// loop runs the list between two frames with the loading picture on the screen, so a
// move never runs inside a dialog handler or a network callback.
//
// The pending list is process-wide and used from the main thread only. Writers always
// replace the whole list with one command; it reads as the command's name followed by
// its arguments, e.g. "WarpIntoOutside", code, x, y, z, angle.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

enum BridgeCommandIndex : int {
    kBridgeFirstConnect = 0,
    kBridgeSetPlayerAppearance = 1,
    kBridgeWarpIntoPrivRoom = 2,
    kBridgeWarpIntoOutside = 3,
    kBridgeWarpIntoShop = 4,
    kBridgeWarpIntoVesto = 5,
    kBridgeWarpIntoChattel = 6,
    kBridgeKnockAndWarpIntoPrivRoom = 7,
    kBridgeWarpIntoBuildingFront = 8,
};

struct BridgeCommandInfo {
    const char* name;
    int id;          // the table's own number; the executor does not use it
    int failureText; // language string shown when the move fails; -1 none
};

// The command table in index order (without the empty row that ends it).
std::span<const BridgeCommandInfo> BridgeCommandTable();
// The entry of a command name, ignoring case; null for an unknown name.
const BridgeCommandInfo* FindBridgeCommand(std::string_view name);

// Replaces the pending list with the command of table index `index` followed by the
// arguments in order; true. An index outside the table leaves the list as it was and
// answers false.
bool SetBridgeCommand(int index, const std::vector<std::string>& args);
// The same by the command's name (ignoring case); false for an unknown name.
bool SetBridgeCommand(std::string_view name, const std::vector<std::string>& args);
// Empties the pending list; 0.
int ClearBridgeCommand();
// True when the pending list is not empty.
bool HasBridgeCommand();
// The pending list's words, in order.
const std::vector<std::string>& PendingBridgeCommands();

// ---------------------------------------------------------------------------------
// Running the pending list.

// The loading picture a move shows while its remote calls block the main thread.
struct BridgePicture {
    std::vector<std::string> files; // picture k goes into texture slot 10461 + k
    int animMode = 0;               // 1 rotating pictures, 2 building with bar, 3 outside with bar
    int delayMs = 1000;             // between two drawings
};
// The picture of a command (by table index); null for commands that show none.
const BridgePicture* BridgeCommandPicture(int index);

// What the executor needs of the client core, the world, the interface and the
// loading pictures.
class IBridgeServices {
public:
    virtual ~IBridgeServices() = default;
    // True while the main window does not allow bridge commands.
    virtual bool IsBridgeBlocked() = 0;
    // The busy (clock) cursor while the commands run, the normal cursor after them.
    virtual void ShowBusyCursor() = 0;
    virtual void ShowNormalCursor() = 0;
    // The remote call that leaves the current place; false on a transport failure,
    // else `result` holds the server's answer.
    virtual bool LeaveCurrentPortal(bool& result) = 0;
    virtual void OpenCharacterEditor() = 0;
    // The move through the server: 0 moved, 1 refused (place full), 4 refused
    // (another reason with its own text), others failed.
    virtual int WarpIntoAnotherPortal(int kind, const std::string& placeCode, const std::string& password) = 0;
    // The place codes are decimal numbers of at most 10 digits.
    virtual void EnterRoom(const std::string& roomCode, int argument) = 0;
    virtual void EnterOutside(const std::string& worldCode, float x, float y, float z, float angleRadians,
                              int argument) = 0;
    virtual void ShowSystemNotice(const char* text) = 0;
    // Queues a move back to where the local character stands now.
    virtual void QueueWarpToCurrentPosition() = 0;
    virtual void StartLoadingPicture(const BridgePicture& picture) = 0;
    virtual void StopLoadingPicture() = 0;
};

// Runs the pending list (main thread only). True when something moved, when the list
// was empty, or when bridge commands are blocked (the list is then dropped); false
// when nothing succeeded. Every picture this run started is stopped at its end,
// except behind the character editor.
bool ExecuteBridgeCommands(IBridgeServices& services);

// False until the executor has finished once; the first run after the log-on shows
// no picture (the intro picture has only just been stopped).
bool BridgeFirstWarpDone();
// Back to the state at start (for tests of the first run).
void ResetBridgeFirstWarp();
