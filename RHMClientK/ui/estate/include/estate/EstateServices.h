// What the estate and room dialogs ask of the server beyond the travel services:
// buying, selling and borrowing rooms, room passwords, the room's profile and its
// environment, and re-dressing furniture. One narrow interface the shell installs
// (over the client core in the program and the harness).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

// A room's profile as the server keeps it.
struct RoomProfile {
    std::string name, title, owner, introduction;
    int limit = 0;
    int kind = 1; // 1 open, 2 password, 3 friends only
    std::string password;
    std::vector<std::string> visitorNames, visitorNicknames;
};

// A place's environment as the server keeps it.
struct PlaceEnvironment {
    bool ok = false;
    std::string placeCode;
    LONG light = 0;
    LONG saturation = 0;
    DWORD tint = 0; // red bits 0-7, green 8-15, blue 16-23
    LONG special = 0;
    DWORD music = 0;
};

// One re-dressed part of a furniture (a variant change carries part -1 as its texture).
struct InteriorChange {
    LONG object = 0;
    LONG part = 0;
    LONG texture = 0;
};

class IEstateServices {
public:
    virtual ~IEstateServices() = default;
    // Every call: false for a transport failure; result is the call's own code.
    virtual bool GetPortalPrice(const std::string& roomCode, DWORD& result, int& price) = 0;
    virtual bool SellPrivRoom(const std::string& roomCode, DWORD& result) = 0;
    virtual bool BuyPrivRoom(const std::string& building, LONG kind, DWORD& result, std::string& newRoom) = 0;
    virtual bool BorrowChattel(const std::string& building, LONG kind, DWORD& result, std::string& newRoom) = 0;
    // 0 lets the user in.
    virtual bool CheckPrivRoomPassword(const std::string& roomCode, const std::string& password, int& result) = 0;
    virtual bool GetPrivRoomProfile(const std::string& roomCode, DWORD& result, RoomProfile& profile) = 0;
    // The room the user stands in; the profile's name goes first.
    virtual bool SetPrivRoomProfile(const RoomProfile& profile, DWORD& result) = 0;
    // The visitor by machine id; ok is the server's answer.
    virtual bool PurgePlayer(DWORD machineId, bool& ok) = 0;
    virtual bool GetPortalEnvironment(PlaceEnvironment& environment) = 0;
    virtual bool SetPortalEnvironment(const PlaceEnvironment& environment, bool& ok) = 0;
    // The price paid; 0 when nothing was bought.
    virtual bool GetInteriorTotalPrice(const std::vector<InteriorChange>& changes, int& total) = 0;
};

// The services the program installs for the run; asked for before, they stop the
// program naming the seam (platform/Seam.h).
IEstateServices& EstateServices();
void SetEstateServices(IEstateServices* services);
