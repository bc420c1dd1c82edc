/*
 * Each function here makes one proxy call under CRHMClient::Guarded, which turns a thrown error
 * into a result code before it can reach the game loop. True means only that the reply came back
 * and was read; a result the call carries is left for the caller to check. The answers go straight
 * into the caller's references, so they count only after true.
 */
#include "core/FishingCalls.h"

#include "core/RHMClient.h"

namespace rhmnet {

namespace {
constexpr SSMACHINEID kFishingNone = SSMACHINEID::None;
}

void CallPrepareToFish(CRHMClient& client)
{
    // The outcome is dropped, so the caller cannot tell a failed call from one that went through.
    CRHMClient::Guarded([&] { return client.PrepareToFish(kFishingNone, kFishingNone); });
}

bool CallCastFishingRod(CRHMClient& client, const Vec3& cell, SHORT bait, SHORT lastFish, CastAnswer& a)
{
    const C3DVector at(cell.x, cell.y, cell.z);
    return CRHMClient::Guarded([&] {
               // The answer fields are passed by position: two of the same type swapped here would
               // still compile and fill the wrong members.
               return client.CastFishingRod(kFishingNone, kFishingNone, at, bait, lastFish, a.result, a.sizeClass,
                                            a.fish, a.length, a.strength, a.castTime, a.biteTime, a.kind, a.extra);
           }) == RPC_OK;
}

bool CallUseSkill(CRHMClient& client, DWORD target, DWORD skill, int& amount, DWORD& result)
{
    return CRHMClient::Guarded([&] {
               // The cast only changes the type; the number itself goes out as given.
               return client.UseSkill(kFishingNone, kFishingNone, static_cast<SSMACHINEID>(target), skill, amount,
                                      result);
           }) == RPC_OK;
}

bool CallPutCaughtFishIntoInventory(CRHMClient& client, int fish, float length, LONG grade, DWORD& result, int& amount,
                                    float& rate)
{
    return CRHMClient::Guarded([&] {
               return client.PutCaughtFishIntoInventory(kFishingNone, kFishingNone, fish, length, grade, result, amount,
                                                        rate);
           }) == RPC_OK;
}

bool CallSellCaughtFish(CRHMClient& client, int fish, float length, LONG grade, DWORD& result, int& earned, int& amount,
                        float& rate)
{
    return CRHMClient::Guarded([&] {
               return client.SellCaughtFish(kFishingNone, kFishingNone, fish, length, grade, result, earned, amount,
                                            rate);
           }) == RPC_OK;
}

bool CallSetFishingMode(CRHMClient& client, bool on)
{
    return CRHMClient::Guarded([&] { return client.SetFishingMode(kFishingNone, kFishingNone, on); }) == RPC_OK;
}

bool CallFishRanking(CRHMClient& client, int ranking, const char* userId, DWORD& result,
                     std::vector<CFishCatch>& records)
{
    // A null id is sent as an empty text.
    const CString user(userId ? userId : "");
    return CRHMClient::Guarded([&] {
               // 0 and 1 pick their own record call; every other value, 2 and -1 alike, falls to
               // GetCaughtNoofFishesRecord. No number is refused here.
               switch (ranking) {
               case 0: return client.GetCaughtLongFishesRecord(kFishingNone, kFishingNone, user, result, records);
               case 1: return client.GetCaughtExpensiveFishesRecord(kFishingNone, kFishingNone, user, result, records);
               default: return client.GetCaughtNoofFishesRecord(kFishingNone, kFishingNone, user, result, records);
               }
           }) == RPC_OK;
}

} // namespace rhmnet
