// The fishing steps' calls to the game server through the client's connection: the
// one-way notice before fishing, the cast (answered with the bite's details) and the
// skill used while waiting. The blocking ones answer false when the call did not
// come back; the server's result is left to the caller.
#pragma once

#include <vector>

#include "app/Maths.h"
#include "platform/Types.h"
#include "rpc/Records.h"

class CRHMClient;

namespace rhmnet {

// The cast's answer, in the call's order.
struct CastAnswer {
    DWORD result = 0;
    SHORT sizeClass = 0, fish = 0;
    float length = 0;
    SHORT strength = 0, castTime = 0, biteTime = 0, kind = 0, extra = 0;
};

void CallPrepareToFish(CRHMClient& client);
// cell: the terrain cell's x and y; its third value travels as it is given.
bool CallCastFishingRod(CRHMClient& client, const Vec3& cell, SHORT bait, SHORT lastFish, CastAnswer& answer);
bool CallUseSkill(CRHMClient& client, DWORD target, DWORD skill, int& amount, DWORD& result);
// Keeps the caught fish (its kind, length and the grade its cast answered) in the
// user's inventory.
bool CallPutCaughtFishIntoInventory(CRHMClient& client, int fish, float length, LONG grade, DWORD& result, int& amount,
                                    float& rate);

// Sells a caught fish that found no room (result 0 sold).
bool CallSellCaughtFish(CRHMClient& client, int fish, float length, LONG grade, DWORD& result, int& earned, int& amount,
                        float& rate);
// One-way: false when it could not be sent.
bool CallSetFishingMode(CRHMClient& client, bool on);

// One of the three catch rankings: 0 the longest fishes, 1 the dearest, 2 the most
// fishes caught.
bool CallFishRanking(CRHMClient& client, int ranking, const char* userId, DWORD& result,
                     std::vector<CFishCatch>& records);

} // namespace rhmnet
