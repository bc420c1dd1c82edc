/*
 * Answers a client's fishing calls: casting, keeping or selling a catch, the ranking, the notice
 * while waiting and the fishing mode. Answers with a result start from a refusal or a default and
 * are overwritten only on success, so an empty user or a StateError still yields filled-in out
 * parameters. Data is read and changed through c.server.State(); when a catch is kept or sold,
 * c.server.Places() is told afterwards, once the change is stored.
 */
#include "gameserver/FishingCalls.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "FishingState.h"
#include "InventoryState.h"
#include "PlayerState.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"
#include "rpc/ServerMirror.h"

namespace gameserver {

namespace {

constexpr int kRankingRows = 10;
constexpr DWORD kFishingRefused = 1;
constexpr DWORD kFishingResultNotice = 20137;

double Now() { return static_cast<double>(COleDateTime::GetCurrentTime()); }

// A NaN length fails the first comparison, so it is refused along with zero and negative ones.
bool RealFish(int fish, float length) { return fish >= 0 && fish <= 0xFFFF && length > 0 && length <= 100000.0f; }

// Clamping first keeps lround within what a LONG holds, and still leaves far-off values outside
// the grid: 300 becomes 256 and -7 becomes -1, both just past the cells 0 to 255. A NaN would pass
// through the clamp, so callers check isfinite beforehand.
LONG CellIndex(float v) { return static_cast<LONG>(std::lround(std::clamp(v, -1.0f, 256.0f))); }

} // namespace

void AnswerCastFishingRod(const InventoryCaller& c, const std::string& place, const C3DVector& cell, short bait,
                          short lastFish, DWORD& result, short& sizeClass, short& fish, float& length, short& strength,
                          short& castTime, short& biteTime, short& kind, short& extra)
{
    // Stays at its defaults when the user is empty, the cell is not water or the state fails;
    // those defaults are then copied out like a real answer. The bait and the last fish do not
    // influence the answer, they are only logged.
    FishingAnswer a;
    try {
        // The client sends the cell's column and row as whole numbers; anything off the
        // terrain's 256 x 256 cells is no cell at all.
        if (!c.user.empty() && std::isfinite(cell.x) && std::isfinite(cell.y) &&
            IsWaterIn(c.server.State(), place, CellIndex(cell.x), CellIndex(cell.y)))
            a = FishingAnswerIn(c.server.State(), place);
    } catch (const StateError&) {
    }
    result = a.result;
    sizeClass = a.sizeClass;
    fish = a.fish;
    length = a.length;
    strength = a.strength;
    castTime = a.castTime;
    biteTime = a.biteTime;
    kind = a.kind;
    extra = a.extra;
    NoteFishingCall(c.user, "casts at cell %.0f %.0f with bait %d, last fish %d: result %u",
                    static_cast<double>(cell.x), static_cast<double>(cell.y), static_cast<int>(bait),
                    static_cast<int>(lastFish), static_cast<unsigned>(result));
}

void AnswerPutCaughtFish(const InventoryCaller& c, int fish, float length, LONG grade, DWORD& result, int& amount,
                         float& rate)
{
    // Preset so that each early return below, and a StateError before the success lines, answers
    // with a refusal, no amount and no rate.
    result = 1;
    amount = 0;
    rate = 0;
    // Fish ids are 16-bit; a length must be a real size.
    if (c.user.empty() || fish < 0 || fish > 0xFFFF || !(length > 0) || length > 100000.0f) return;
    try {
        // The grade the client reports is the fish's random ratio, in percent.
        const LONG ratio = grade >= 0 && grade <= 100 ? grade : 0;
        // A full inventory keeps nothing: the client offers to sell the fish.
        if (HeldItemCount(c.server.State(), c.user) >= kInventoryCapacity) {
            result = kFishNoRoom;
            return;
        }
        const std::int64_t row = KeepCaughtFish(c.server.State(), c.user, fish, length, ratio);
        // No row was stored, so the refusal set at the top stands and neither the record nor the
        // places hear of the fish.
        if (row <= 0) return;
        RecordCatch(c.server.State(), c.user, fish, length, FishPrice(c.server.State(), fish, length),
                    static_cast<double>(COleDateTime::GetCurrentTime()));
        // Needs the row id that KeepCaughtFish returned, so it can only follow the storing.
        c.server.Places().AddInventoryItem(c.id, row);
        result = 0;
        amount = 1;
        // Percent to fraction: a grade of 37 gives 0.37, while 150 was already turned into 0
        // above.
        rate = static_cast<float>(ratio) * 0.01f;
        NoteFishingCall(c.user, "keeps fish %d of %.1f cm", fish, static_cast<double>(length));
    } catch (const StateError&) {
    }
}

void AnswerSellCaughtFish(const InventoryCaller& c, int fish, float length, LONG rate, DWORD& result, int& earned,
                          int& amount, float& rate01)
{
    result = kFishingRefused;
    earned = amount = 0;
    rate01 = 0;
    if (c.user.empty() || !RealFish(fish, length)) return;
    try {
        // If SellCatch throws, the assignment never happens and earned keeps its 0 beside the
        // refusal.
        earned = static_cast<int>(SellCatch(c.server.State(), c.user, fish, length, rate, Now()));
    } catch (const StateError&) {
        return;
    }
    c.server.Places().SyncInventory(c.user);
    result = 0;
    amount = 1;
    // The same percent to fraction step: 45 gives 0.45, and anything outside 1 to 100 gives 0.
    rate01 = rate >= 1 && rate <= 100 ? static_cast<float>(rate) * 0.01f : 0.0f;
}

void AnswerFishRanking(const InventoryCaller& c, FishRankingKind kind, DWORD& result, std::vector<CFishCatch>& records)
{
    result = kFishingRefused;
    records.clear();
    if (c.user.empty()) return;
    try {
        // Rows keep the order in which FishRanking returns them, at most kRankingRows being asked
        // for.
        for (const CatchRecord& r : FishRanking(c.server.State(), kind, kRankingRows)) {
            CFishCatch out;
            out.fishKind = r.fish;
            out.length = r.length;
            out.price = static_cast<int>(r.price);
            out.userId = CString(r.holder.c_str());
            out.caughtAt = COleDateTime(r.when);
            out.count = static_cast<int>(r.count);
            records.push_back(out);
        }
    } catch (const StateError&) {
        // Drops whatever was there, so a refusal is never paired with rows.
        records.clear();
        return;
    }
    result = 0;
}

void NoteFishingCall(const std::string& user, const char* format, ...)
{
    // Longer text is cut to 159 characters plus the terminator by vsnprintf. The arguments must
    // match the format as with printf, which is why the callers cast theirs.
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "fishing: %s %s\n", user.empty() ? "-" : user.c_str(), text);
}

void AnswerFishingWait(const InventoryCaller& c, const std::string& place)
{
    if (c.user.empty()) return;
    DWORD flags = 0;
    // The account name is the fallback when there is no avatar record or its name is empty.
    std::string name = c.user;
    try {
        flags = FishingAnswerIn(c.server.State(), place).skillFlags;
        if (const std::optional<AvatarRecord> a = AvatarOf(c.server.State(), c.user); a && !a->name.empty())
            name = a->name;
    } catch (const StateError&) {
        return;
    }
    // Without skill flags for the place there is nothing to announce, and no call is sent.
    if (flags == 0) return;
    CSSPacket args(CSSPacket::modeStore);
    CRHMRpcServerMirror::EncodeArgs::FishingResultNotice(args, flags, CString(name));
    c.server.SendTo(
        c.id, ServerCall{kFishingResultNotice, std::vector<BYTE>(args.GetBuffer(), args.GetBuffer() + args.GetSize())});
}

void AnswerSetFishingMode(const InventoryCaller& c, bool on)
{
    // This call has no result to hand back, so an empty user or a StateError simply leaves the
    // mode unset.
    if (c.user.empty()) return;
    try {
        SetFishingModeOf(c.server.State(), c.user, on);
    } catch (const StateError&) {
    }
}

} // namespace gameserver
