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
