// What the travel box and the building entrance box need from outside the toolkit:
// the program-wide travel flags, and the server calls and world facts behind one
// narrow interface that the shell installs (the client core's own in the program, a
// recording one in tests).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/TravelFlags.h"
#include "platform/Types.h"

class FXEnterBox;

// The travel flags are the program's (app/TravelFlags.h): the portals and the shell's
// start warp set them too.
// Set by the entrance box's show: the user has a private room (its home buttons show).
extern BYTE HasOwnRoom;
// The travel flags and HasOwnRoom back to their start values (a fresh program, for tests).
void ResetTravelFlags();

// One entry of the crowding list of a zone.
struct PortalDensityEntry {
    char place = 0;    // the place character (the fifth of the place codes)
    LONG count = 0;    // people there now
    LONG capacity = 0; // how many it holds
};

// One room (or shop) of a building, in the server's order.
struct BuildingRoom {
    DWORD id = 0;
    std::string name;
    std::string second;
    std::string third;
    std::string description;
    LONG count = 0;
    LONG capacity = 0;
    std::string number; // at most 3 characters
    LONG lockKind = 1;  // 1 open, 2 locked, 3 friends only
    std::string code;   // at most 10 characters
};

// The success result of the room, density and room-code calls.
inline constexpr DWORD kTravelCallOk = 2;

class ITravelServices {
public:
    virtual ~ITravelServices() = default;
    // Server calls: false for a transport failure; result is the call's own code.
    virtual bool GetPrivRoomCodeOfPlayer(const std::string& user, DWORD& result, std::string& roomCode) = 0;
    virtual bool GetPortalDensity(char zone, DWORD& result, std::vector<PortalDensityEntry>& entries) = 0;
    virtual bool GetRoomInfosOfBuilding(const std::string& building, DWORD& result,
                                        std::vector<BuildingRoom>& rooms) = 0;
    // Whether the destination can be entered now (the server is asked; busy answers
    // are retried); a transport failure counts as no.
    virtual bool CanWarpInto(int kind, const std::string& destination) = 0;
    // The number passed with the next warp call (0 bus, 50 taxi).
    virtual void SetWarpArgument(int value) = 0;
    // The local player's loverPoint and friendPoint; both 0 without its private data.
    virtual void PlayerPoints(LONG& lover, LONG& friendly) = 0;
    // The server of the current connection (refreshed after every change of server).
    virtual void ServerAddress(std::string& address, unsigned& port) = 0;
    // The code of the current world; 0 without one.
    virtual int64_t CurrentWorldCode() = 0;
    // The gold of the main window's inventory; false without the main window or it.
    virtual bool InventoryGold(LONG& gold) = 0;
    // The program's message box, OK only, titled `title`; newLayout picks the new
    // layout over the classic one.
    virtual void ShowMessage(const std::string& title, const std::string& text, bool newLayout) = 0;
    // The main window's building entrance box; null before the main window exists.
    virtual FXEnterBox* EntranceBox() = 0;
};

// The services the program installs for the run; asked for before, they stop the
// program naming the seam (platform/Seam.h).
ITravelServices& TravelServices();
void SetTravelServices(ITravelServices* services);
