// The fishing calls the stand-in answers from its game state: the cast, the catch kept
// in the inventory or, where it found no room, sold, the three catch rankings and the
// fishing mode.
#pragma once

#include <string>
#include <vector>

#include "gameserver/InventoryCalls.h"
#include "rpc/Records.h"

namespace gameserver {

enum class FishRankingKind;

// 10209: the answer the place's fishing line gives a cast there (result 8, land, where
// the place has none or the caller is not logged on).
void AnswerCastFishingRod(const InventoryCaller& c, const std::string& place, const C3DVector& cell, short bait,
                          short lastFish, DWORD& result, short& sizeClass, short& fish, float& length, short& strength,
                          short& castTime, short& biteTime, short& kind, short& extra);
// 10211: result 0 with amount 1 and the fish's ratio as a share: the fish joins the caller's
// inventory (replicated) and its records; kFishNoRoom for a full inventory, 1 refused.
void AnswerPutCaughtFish(const InventoryCaller& c, int fish, float length, LONG grade, DWORD& result, int& amount,
                         float& rate);
// Result 0 sold: the gold earned goes to the caller's purse (replicated), amount 1,
// rate the resale rate as a share (0 for the full price).
void AnswerSellCaughtFish(const InventoryCaller& c, int fish, float length, LONG rate, DWORD& result, int& earned,
                          int& amount, float& rate01);
// Result 0 and the ranking's first ten records.
void AnswerFishRanking(const InventoryCaller& c, FishRankingKind kind, DWORD& result, std::vector<CFishCatch>& records);
void AnswerSetFishingMode(const InventoryCaller& c, bool on);
// One line on the server's log for each fishing call a user makes ("fishing: USER
// WHAT"), so a run against the stand-in shows which calls arrived and what they were
// answered.
void NoteFishingCall(const std::string& user, const char* format, ...) RHM_PRINTF(2, 3);
// A player waiting for a bite in the place hears the place's fishing result flags
// (20137, with its shown name); nothing when the place has none.
void AnswerFishingWait(const InventoryCaller& c, const std::string& place);

} // namespace gameserver
