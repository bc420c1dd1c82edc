// Entering a place after a warp the server accepted: the environment, owner and staff
// are asked for, the world switched, the local character made again, season, weather
// and music chosen, and the world drawn (rooms once the server says they are loaded).
// Also the place's server calls (loaded, music, four ignored values), the warp to
// where the user stands, the character editor and the bridge block.
#pragma once

#include "platform/Types.h"
#include "radedoziraze/EOObjectId.h"

// Set false to have the inventory and worn dress applied again in the next pass.
extern bool g_inventoryApplied;

// Season code of a month: March to May 0, June and July 1, August 2, September to
// November 3, December to February 4.
int SeasonOfMonth(int month);
// The environment kind a room shows: 3 for world numbers 20000..39998, 4 for 40000,
// else the server's.
LONG RoomEnvironmentKind(DWORD world, LONG serverKind);

void EnterRoom(const char* roomCode, LONG portal);
void EnterOutside(const char* worldCode, float x, float y, float z, float angle, LONG portal);
void StartWorldView();
void QueueWarpToCurrentPosition();
void OpenCharacterEditor();
bool IsBridgeBlocked();
// Asks the server for the user's appearance and makes the local character again; a
// failed call ends the game (LostConnection).
void CreateLocalCharacterFromServer();

// The server's calls of the place.
void OnPortalLoaded();
void OnPlayMusic(EOOBJECTID object, DWORD soundId);
