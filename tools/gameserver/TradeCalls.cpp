/*
 * Turns the trade calls of players into changes of the stored trade and messages to the two
 * dealers. A request, once answered yes, becomes an open trade; offers then change it until both
 * sides confirm, or until a cancel or a dealer leaving ends it. Each handler reads the caller's
 * trade record from the store first and judges the call by it, so calls that don't fit the trade's
 * stage are dropped. Store access goes through Guard with a fallback value, and an open trade's
 * view is redrawn from the store after a change.
 */
#include "gameserver/TradeCalls.h"

#include <mutex>

#include "CallHelpers.h"

#include "DealState.h"
#include "StateGuard.h"
#include "TradeState.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"
#include "rpc/ServerMirror.h"

namespace gameserver {

namespace {

using Encode = CRHMRpcServerMirror::EncodeArgs;

constexpr DWORD kTradeRequest = 20079, kTradeAnswer = 20081, kPartnerConfirmed = 20083, kTradeAborted = 20085,
                kTradeResult = 20087;
// The requester's answer codes (20081) and the abort code of a cancelled trade.
constexpr int kAnswerAccepted = 0, kAnswerRefused = 1, kAnswerNotThere = 2, kAnswerWithdrawn = 5, kAnswerGone = 6;
constexpr int kAbortCancelled = 3;
// What the target answers (10163).
constexpr int kSaidNo = 0, kSaidYes = 1, kRequesterNotSeen = 2;

// The id picks the encoder: Code(20085, 3) is written by AbortTrade. Any id other than 20081 and
// 20085 is written as a trade result, so a new message id needs its own branch.
ServerCall Code(DWORD id, int code)
{
    return Call(id, [&](CSSPacket& p) {
        if (id == kTradeAnswer) Encode::SendResponseToOrigin(p, code);
        else if (id == kTradeAborted) Encode::AbortTrade(p, code);
        else Encode::InformTradeResult(p, code);
    });
}

// The two dealers see the trade as the store has it now.
void ShowTrade(GameServer& server, const TradeRecord& t)
{
    // Side 1 is the requester and side 2 the target, whoever caused the refresh; machines, items,
    // money and confirmations must keep that order. ShowTradeOf calls this with the view lock
    // held.
    Stage::DealView view;
    view.dealer1 = server.MachineOf(t.requester);
    view.dealer2 = server.MachineOf(t.target);
    GameState& state = server.State();
    for (const DealOffer& o : DealOffersOf(state, t.requester)) view.items1.push_back(o.item);
    for (const DealOffer& o : DealOffersOf(state, t.target)) view.items2.push_back(o.item);
    view.money1 = OfferedMoneyOf(state, t.requester);
    view.money2 = OfferedMoneyOf(state, t.target);
    view.confirmed1 = t.requesterConfirmed;
    view.confirmed2 = t.targetConfirmed;
    server.Places().ShowDeal(view);
}

// Both dealers' sessions show the trade, each on its own thread, after each change.
// Reading the store and showing what was read happen under one lock, so a view read
// before a later change can never be shown after that change's own view (the partner
// would lose an offer that the store holds), nor bring back a trade already hidden.
std::mutex& TradeViewLock()
{
    // One lock serves all trades. It is not recursive, so code holding it must not call HideTrade
    // or ShowTradeOf.
    static std::mutex lock;
    return lock;
}

void HideTrade(GameServer& server, SSMACHINEID dealer)
{
    // Callers carry out or drop the trade before hiding it. A view that read the trade earlier has
    // finished showing once this lock is taken, so the hiding comes last.
    std::lock_guard<std::mutex> guard(TradeViewLock());
    server.Places().HideDeal(dealer);
}

void ShowTradeOf(GameServer& server, const std::string& user)
{
    std::lock_guard<std::mutex> guard(TradeViewLock());
    const std::optional<TradeRecord> t =
        Guard([&] { return TradeOf(server.State(), user); }, std::optional<TradeRecord>{});
    // A request still waiting for its answer is not open and shows nothing.
    if (t && t->open) ShowTrade(server, *t);
}

} // namespace

void AnswerRequestTrade(const InventoryCaller& c, SSMACHINEID target)
{
    const std::string to = c.server.UserOf(target);
    // AskTrade runs only for a target with a known user. On failure the caller gets code 6 and the
    // target hears nothing.
    if (to.empty() || !Guard([&] { return AskTrade(c.server.State(), c.user, to); }, false)) {
        c.server.SendTo(c.id, Code(kTradeAnswer, kAnswerGone));
        return;
    }
    const SSMACHINEID requester = c.id;
    c.server.SendTo(target, Call(kTradeRequest, [&](CSSPacket& p) { Encode::RequestTradeFromServer(p, requester); }));
}

void AnswerTradeResponse(const InventoryCaller& c, SSMACHINEID requester, int answer)
{
    const std::string from = c.server.UserOf(requester);
    const std::optional<TradeRecord> t =
        Guard([&] { return TradeOf(c.server.State(), c.user); }, std::optional<TradeRecord>{});
    // Only the target of a pending request may answer it, and only to the user who asked. A late
    // answer, a repeated yes on an open trade or one from the requester ends here without a
    // message.
    if (from.empty() || !t || t->open || t->requester != from || t->target != c.user) return;
    // A yes whose OpenTrade fails falls through to the refusal below: answer 1 then sends code 1,
    // as answer 0 does, while answer 2 sends code 2.
    if (answer == kSaidYes && Guard([&] { return OpenTrade(c.server.State(), from, c.user); }, false)) {
        c.server.SendTo(requester, Code(kTradeAnswer, kAnswerAccepted));
        ShowTradeOf(c.server, c.user);
        return;
    }
    // The comma expression discards what DropTrade returns and gives Guard a bool that matches its
    // fallback.
    Guard([&] { return DropTrade(c.server.State(), c.user), true; }, false);
    c.server.SendTo(requester, Code(kTradeAnswer, answer == kRequesterNotSeen ? kAnswerNotThere : kAnswerRefused));
    (void)kSaidNo;
}

void AnswerCommitTrade(const InventoryCaller& c)
{
    GameState& state = c.server.State();
    const std::optional<TradeRecord> t = Guard([&] { return TradeOf(state, c.user); }, std::optional<TradeRecord>{});
    if (!t || !t->open) return;
    const std::string partner = t->PartnerOf(c.user);
    const SSMACHINEID other = c.server.MachineOf(partner);
    // The partner has no machine, so it is treated as the one who left; DealerLeft then tells this
    // caller.
    if (other == SSMACHINEID::None) {
        DealerLeft(c.server, partner);
        return;
    }
    const bool both = Guard([&] { return ConfirmTrade(state, c.user); }, false);
    // Sent before the trade is carried out, so the partner hears of the confirmation ahead of any
    // result.
    c.server.SendTo(other, ServerCall{kPartnerConfirmed, {}});
    if (!both) {
        ShowTradeOf(c.server, c.user);
        return;
    }
    // The fallback counts as a failed trade, so it takes the branch that drops the trade.
    const int result = Guard([&] { return CarryOutTrade(state, c.user); }, int{kTradeDealerLeft});
    if (result == kTradeDone) {
        HideTrade(c.server, c.id);
        // Items and gold can move in both directions, so both inventories are brought in line.
        c.server.Places().SyncInventory(c.user);
        c.server.Places().SyncInventory(partner);
    } else {
        // Nothing moved; the trade ends for both.
        Guard([&] { return DropTrade(state, c.user), true; }, false);
        HideTrade(c.server, c.id);
    }
    c.server.SendTo(c.id, Code(kTradeResult, result));
    c.server.SendTo(other, Code(kTradeResult, result));
}

void AnswerCancelTrade(const InventoryCaller& c)
{
    const std::optional<TradeRecord> t =
        Guard([&] { return TradeOf(c.server.State(), c.user); }, std::optional<TradeRecord>{});
    if (!t) return;
    const SSMACHINEID other = c.server.MachineOf(t->PartnerOf(c.user));
    // The record read above is a copy, so its stage and requester can still be read after the
    // drop.
    Guard([&] { return DropTrade(c.server.State(), c.user), true; }, false);
    if (t->open) {
        HideTrade(c.server, c.id);
        c.server.SendTo(other, Code(kTradeAborted, kAbortCancelled));
    } else if (t->requester == c.user) {
        c.server.SendTo(other, Code(kTradeAnswer, kAnswerWithdrawn));
    }
}

int AnswerAddToDeal(const InventoryCaller& c, const EOOBJECTID& item, LONG count)
{
    GameState& state = c.server.State();
    int result = kOfferRefused;
    // Offering the purse means offering gold, with count as the amount. The None test keeps an
    // empty item id from matching a caller without a purse.
    if (item == c.server.Places().PurseOf(c.id) && item != EOOBJECTID::None)
        result = Guard([&] { return OfferTradeMoney(state, c.user, count); }, int{kOfferRefused});
    else if (const std::int64_t row = RowOf(item); row >= 0)
        result = Guard([&] { return OfferTradeItem(state, c.user, row, count); }, int{kOfferRefused});
    // A refused offer changed nothing, so the view is left as it is.
    if (result == kOfferAccepted) ShowTradeOf(c.server, c.user);
    return result;
}

void AnswerRemoveFromDeal(const InventoryCaller& c, const EOOBJECTID& item)
{
    const std::int64_t row = RowOf(item);
    if (row < 0) return;
    if (Guard([&] { return WithdrawFromDeal(c.server.State(), c.user, row); }, false)) ShowTradeOf(c.server, c.user);
}

// Here user is the dealer who left, and the messages go to the one who remains.
void DealerLeft(GameServer& server, const std::string& user)
{
    const std::optional<TradeRecord> t =
        Guard([&] { return TradeOf(server.State(), user); }, std::optional<TradeRecord>{});
    if (!t) return;
    const SSMACHINEID other = server.MachineOf(t->PartnerOf(user));
    Guard([&] { return DropTrade(server.State(), user), true; }, false);
    HideTrade(server, other);
    // An open trade ends with a result (20087). A pending one ends with an answer (20081): code 5
    // to the target if the requester left, code 6 to the requester if the target left.
    if (t->open) server.SendTo(other, Code(kTradeResult, kTradeDealerLeft));
    else if (t->requester == user) server.SendTo(other, Code(kTradeAnswer, kAnswerWithdrawn));
    else server.SendTo(other, Code(kTradeAnswer, kAnswerGone));
}

} // namespace gameserver
