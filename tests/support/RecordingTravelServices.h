// The one recording fake of the travel services: each call is a line in `calls` with
// its main argument, and every server call fails as a lost one would (false), unless
// the test sets `delivered` and the answers in the public fields; the local player's
// points, the server, the world code and the gold are public fields too, and there is
// no entrance box unless the test hands one.
#pragma once

#include <string>
#include <vector>

#include "estate/TravelServices.h"

class RecordingTravelServices : public ITravelServices {
public:
    bool GetPrivRoomCodeOfPlayer(const std::string& user, DWORD& resultOut, std::string& code) override
    {
        Log("GetPrivRoomCodeOfPlayer " + user);
        resultOut = result;
        code = roomCode;
        return delivered;
    }
    bool GetPortalDensity(char zone, DWORD& resultOut, std::vector<PortalDensityEntry>& entries) override
    {
        Log(std::string("GetPortalDensity ") + zone);
        resultOut = result;
        entries = density;
        return delivered;
    }
    bool GetRoomInfosOfBuilding(const std::string& building, DWORD& resultOut, std::vector<BuildingRoom>& list) override
    {
        Log("GetRoomInfosOfBuilding " + building);
        resultOut = result;
        list = rooms;
        return delivered;
    }
    bool CanWarpInto(int kind, const std::string& destination) override
    {
        Log("CanWarpInto " + std::to_string(kind) + " " + destination);
        return delivered && mayWarp;
    }
    void SetWarpArgument(int value) override { Log("SetWarpArgument " + std::to_string(value)); }
    void PlayerPoints(LONG& l, LONG& f) override
    {
        l = lover;
        f = friendly;
    }
    void ServerAddress(std::string& a, unsigned& p) override
    {
        a = address;
        p = port;
    }
    int64_t CurrentWorldCode() override { return worldCode; }
    bool InventoryGold(LONG& g) override
    {
        g = gold;
        return hasInventory;
    }
    void ShowMessage(const std::string& title, const std::string& text, bool) override
    {
        Log("message " + title + ": " + text);
    }
    FXEnterBox* EntranceBox() override { return entranceBox; }
    void Log(const std::string& line) { calls.push_back(line); }

    std::vector<std::string> calls;
    bool delivered = false;
    bool mayWarp = true;
    DWORD result = kTravelCallOk;
    std::string roomCode;
    std::vector<PortalDensityEntry> density;
    std::vector<BuildingRoom> rooms;
    LONG lover = 0, friendly = 0;
    std::string address;
    unsigned port = 0;
    int64_t worldCode = 0;
    LONG gold = 0;
    bool hasInventory = false;
    FXEnterBox* entranceBox = nullptr;
};
