// The fishing calls the stand-in answers from its game state beyond the cast: the sale
// of a caught fish that found no room, the three catch rankings and the fishing mode.
#pragma once

#include <string>
#include <vector>

#include "gameserver/InventoryCalls.h"
#include "rpc/Records.h"

namespace gameserver {

enum class FishRankingKind;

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
