// The one recording fake of the estate services: each call is a line in `calls` with
// its main argument, and every call fails as a lost one would (false), unless the test
// sets `delivered` and the answers in the public fields.
#pragma once

#include <string>
#include <vector>

#include "estate/EstateServices.h"

// Each service method first logs its line, then copies the preset answer fields into the out
// parameters and returns `delivered`. The answers are therefore filled in even when the call
// reports failure, and a test has to set the fields before the call. Several methods share a
// field: `price` serves both price queries, `newRoom` both buying and borrowing, and `answer` both
// PurgePlayer and SetPortalEnvironment.
class RecordingEstateServices : public IEstateServices {
public:
    bool GetPortalPrice(const std::string& room, DWORD& resultOut, int& p) override
    {
        Log("GetPortalPrice " + room);
        resultOut = result;
        p = price;
        return delivered;
    }
    bool SellPrivRoom(const std::string& room, DWORD& resultOut) override
    {
        Log("SellPrivRoom " + room);
        resultOut = result;
        return delivered;
    }
    bool BuyPrivRoom(const std::string& building, LONG kind, DWORD& resultOut, std::string& room) override
    {
        Log("BuyPrivRoom " + building + " " + std::to_string(kind));
        resultOut = result;
        room = newRoom;
        return delivered;
    }
    bool BorrowChattel(const std::string& building, LONG kind, DWORD& resultOut, std::string& room) override
    {
        Log("BorrowChattel " + building + " " + std::to_string(kind));
        resultOut = result;
        room = newRoom;
        return delivered;
    }
    bool CheckPrivRoomPassword(const std::string& room, const std::string&, int& resultOut) override
    {
        // The password is left out of the line and does not affect the answer, which comes from
        // `result` alone.
        Log("CheckPrivRoomPassword " + room);
        resultOut = static_cast<int>(result);
        return delivered;
    }
    bool GetPrivRoomProfile(const std::string& room, DWORD& resultOut, RoomProfile& p) override
    {
        Log("GetPrivRoomProfile " + room);
        resultOut = result;
        p = profile;
        return delivered;
    }
    bool SetPrivRoomProfile(const RoomProfile& p, DWORD& resultOut) override
    {
        // Only the name is logged and nothing is stored: a later GetPrivRoomProfile still answers
        // with the `profile` the test set.
        Log("SetPrivRoomProfile " + p.name);
        resultOut = result;
        return delivered;
    }
    bool PurgePlayer(DWORD machine, bool& ok) override
    {
        Log("PurgePlayer " + std::to_string(machine));
        ok = answer;
        return delivered;
    }
    bool GetPortalEnvironment(PlaceEnvironment& e) override
    {
        Log("GetPortalEnvironment");
        e = environment;
        return delivered;
    }
    bool SetPortalEnvironment(const PlaceEnvironment& e, bool& ok) override
    {
        // Likewise leaves `environment` as it was, so GetPortalEnvironment does not reflect what
        // was sent here.
        Log("SetPortalEnvironment " + e.placeCode);
        ok = answer;
        return delivered;
    }
    bool GetInteriorTotalPrice(const std::vector<InteriorChange>& changes, int& total) override
    {
        // Logs how many changes were sent, not which: three give "GetInteriorTotalPrice 3". The
        // total is the preset price, not a sum over them.
        Log("GetInteriorTotalPrice " + std::to_string(changes.size()));
        total = price;
        return delivered;
    }
    void Log(const std::string& line) { calls.push_back(line); }

    std::vector<std::string> calls;
    bool delivered = false;
    bool answer = true;
    // Shared by every method with a result code, so a test that needs different codes for
    // successive calls changes it in between.
    DWORD result = 0;
    int price = 0;
    std::string newRoom;
    RoomProfile profile;
    PlaceEnvironment environment;
};
