// Trades between the client under test and a second account through the stand-in
// server: asking and answering, every code of the server's trade calls, the timers on
// the fake clock, the trade window's offers, gold, confirmations and cancelling, and
// what each side holds afterwards.
#include "TradeFixture.h"

#include "TradeState.h"
#include "app/UiFormat.h"
#include "replica/Players.h"
#include "tarvofox/FXLabel.h"

namespace inventorytest {
namespace {

// Whether two windows' screen rectangles share a pixel.
bool Overlap(const FXWindow* a, const FXWindow* b)
{
    return a->getRootX() < b->getRootX() + b->getWidth() && b->getRootX() < a->getRootX() + a->getWidth() &&
           a->getRootY() < b->getRootY() + b->getHeight() && b->getRootY() < a->getRootY() + a->getHeight();
}

std::string Where(const FXWindow* w)
{
    return std::to_string(w->getWidth()) + "x" + std::to_string(w->getHeight()) + "+" + std::to_string(w->getRootX()) +
           "+" + std::to_string(w->getRootY());
}

bool HasNotice(dialogtest::DialogHarness& h, const std::string& text)
{
    for (const auto& n : h.Notices().notices)
        if (n.text == text + "\r\n") return true; // error boxes end their line
    return false;
}

TEST_F(TradeTest, TheUsersRequestAndEveryAnswer)
{
    // The friend's answers through the server: no, not there, yes.
    const struct {
        int answer;
        std::string box;
    } answers[] = {
        {0, FormatUiTextOrValues(GetUiString(84), {"Friend"})},
        {2, GetUiString(83)},
    };
    for (const auto& a : answers) {
        ASSERT_TRUE(h->Click(box, FXItemBox::ID_TRADE));
        ASSERT_EQ(peer.Hears(20079), static_cast<int>(Me())) << a.answer;
        ASSERT_TRUE(peer.Send(10163, Me(), a.answer));
        ASSERT_TRUE(h->PumpUntil([&] { return box->waitingBox == nullptr; })) << a.answer;
        EXPECT_EQ(LastBox(), a.box) << a.answer;
        EXPECT_EQ(box->requestTimer, nullptr);
        EXPECT_EQ(box->tradePartner.machineId, 0u);
        EXPECT_FALSE(game->Waiting());
        EXPECT_FALSE(box->trading);
        DeleteAllMessageBoxes();
    }
    // A partner holding a rod refuses with 71.
    game->world[0].holdsRod = true;
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_TRADE));
    ASSERT_GE(peer.Hears(20079), 0);
    ASSERT_TRUE(peer.Send(10163, Me(), 0));
    ASSERT_TRUE(h->PumpUntil([&] { return box->waitingBox == nullptr; }));
    EXPECT_EQ(LastBox(), GetUiString(71));
    CloseNotice();
    game->world[0].holdsRod = false;

    // Somebody who is not logged on: 6 from the server at once.
    game->selected = {0x5555, "nobody", "Nobody"}; // an account, but not logged on
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_TRADE));
    ASSERT_TRUE(h->PumpUntil([&] { return box->waitingBox == nullptr; }));
    EXPECT_EQ(LastBox(), GetUiString(756));
    CloseNotice();

    // Codes the client does not know are reported and open nothing.
    for (int code : {3, 4}) {
        h->Notices().notices.clear();
        Tell(20081, code);

        EXPECT_TRUE(HasNotice(*h, std::to_string(code) + " SendResponseToOrigin:::")) << code;
        EXPECT_FALSE(box->trading);
    }

    // Yes: the window opens beside the inventory with the greeting.
    game->selected = partner;
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_TRADE));
    ASSERT_GE(peer.Hears(20079), 0);
    ASSERT_TRUE(peer.Send(10163, Me(), 1));
    ASSERT_TRUE(h->PumpUntil([&] { return box->trading != 0; }));
    EXPECT_TRUE(deal->shown());
    EXPECT_EQ(deal->getX(), box->BesideX(FXDealBox::kWidth));
    EXPECT_EQ(deal->getY(), box->getY());
    EXPECT_EQ(Message(), Text(56));
    EXPECT_EQ(box->waitingBox, nullptr);
    EXPECT_TRUE(game->Waiting());
    EXPECT_FALSE(box->giveButton->isEnabled());
    EXPECT_EQ(deal->headerLabel(FXDealBox::kPartner)->getText(), FormatUiTextOrValues(GetUiString(336), {"Friend"}));
    ASSERT_TRUE(gameserver::TradeOf(h->Server().State(), "player").has_value());
    EXPECT_TRUE(gameserver::TradeOf(h->Server().State(), "player")->open);
}

TEST_F(TradeTest, AskedByTheFriend)
{
    // The question names the friend; no: the friend hears 1.
    FriendAsks();
    EXPECT_EQ(LastBox(), FormatUiTextOrValues(GetUiString(82), {"Friend"}));
    Answer(2);
    EXPECT_EQ(peer.Hears(20081), 1);
    EXPECT_EQ(box->questionBox, nullptr);
    EXPECT_FALSE(box->trading);

    // The friend withdraws while the box is up: it closes, text 70.
    FriendAsks();
    ASSERT_TRUE(peer.Send(10167, Me()));
    ASSERT_TRUE(h->PumpUntil([&] { return box->questionBox == nullptr; }));
    EXPECT_EQ(LastBox(), GetUiString(70));
    DeleteAllMessageBoxes();

    // A hidden requester is answered 2 without asking.
    game->world[0].shown = false;
    ASSERT_TRUE(peer.Send(10161, Me()));
    ASSERT_TRUE(h->PumpUntil([&] { return h->Received(10163).size() == 2; }));
    EXPECT_EQ(peer.Hears(20081), 2);
    EXPECT_EQ(box->questionBox, nullptr);
    EXPECT_TRUE(OpenMessageBoxes().empty());
    game->world[0].shown = true;

    // Yes opens the trade on both sides.
    OpenTrade();
    EXPECT_TRUE(deal->shown());
    EXPECT_EQ(box->tradePartner.userId, "friend");
    ASSERT_EQ(h->Received(10163).size(), 3u);
    EXPECT_EQ(h->Received(10163).back().args.at(1), "1");

    // A request while trading is answered 0 at once, with the busy report; the trade
    // stays.
    h->Notices().notices.clear();
    CSSPacket p(CSSPacket::modeStore);
    CRHMRpcServerMirror::EncodeArgs::RequestTradeFromServer(p, Friend());
    h->Server().SendTo(Me(),
                       gameserver::ServerCall{20079, std::vector<BYTE>(p.GetBuffer(), p.GetBuffer() + p.GetSize())});
    ASSERT_TRUE(h->PumpUntil([&] { return h->Received(10163).size() == 4; }));
    EXPECT_EQ(h->Received(10163).back().args.at(1), "0");
    EXPECT_TRUE(HasNotice(*h, "이미 거래중입니다.."));
    EXPECT_TRUE(box->trading);
    EXPECT_TRUE(gameserver::TradeOf(h->Server().State(), "player")->open);
}

TEST_F(TradeTest, AFullTradeThroughTheServer)
{
    OpenTrade();
    // Offers: the lantern by double-click, a bound medal refused before anything is
    // sent, gold cut to the stored 300 and offered twice (one row, the last amount).
    OfferRow("Lantern");
    ASSERT_EQ(MyRows(), (Words{"Lantern"}));
    EXPECT_EQ(h->Received(10157).size(), 1u);
    OfferRow("Medal");
    EXPECT_EQ(LastBox(), GetUiString(34));
    EXPECT_EQ(h->Received(10157).size(), 1u);
    DeleteAllMessageBoxes();
    OfferGold("99999999999999999999");
    EXPECT_EQ(MyRows(), (Words{"Lantern", "gold 300"}));
    OfferGold("120");
    EXPECT_EQ(MyRows(), (Words{"Lantern", "gold 120"}));
    EXPECT_EQ(box->gold, 300);
    EXPECT_EQ(box->goldLabel()->getText(), FormatUiTextOrValues(GetUiString(43), {180}));
    EXPECT_EQ(deal->goldLabel(FXDealBox::kMine)->getText(), FormatUiTextOrValues(GetUiString(742), {120}));
    // The second line counts the items offered, not the gold.
    EXPECT_EQ(deal->secondLabel(FXDealBox::kMine)->getText(), FormatUiTextOrValues(GetUiString(744), {1}));
    for (const char* nothing : {"0", "-5", "abc"}) {
        const size_t sent = h->Received(10157).size();
        OfferGold(nothing);
        EXPECT_EQ(h->Received(10157).size(), sent) << nothing;
    }
    EXPECT_EQ(MyRows(), (Words{"Lantern", "gold 120"}));

    // The friend offers its dress and 50 gold; the pass shows them, money after the
    // items, and a second pass changes nothing.
    EXPECT_EQ(peer.Offer(ItemOf("friend", Dress(5)), 1), FXDealBox::kOfferAccepted);
    EXPECT_EQ(peer.Offer(ObjectIdValue(h->Server().Places().PurseOf(Friend())), 50), FXDealBox::kOfferAccepted);
    ASSERT_TRUE(h->PumpUntil([&] {
        PartnerPass();
        return PartnerRows() == Words{"Dress5", "gold 50"};
    }));
    PartnerPass();
    EXPECT_EQ(PartnerRows(), (Words{"Dress5", "gold 50"}));
    EXPECT_EQ(deal->goldLabel(FXDealBox::kPartner)->getText(), FormatUiTextOrValues(GetUiString(742), {50}));
    EXPECT_EQ(deal->secondLabel(FXDealBox::kPartner)->getText(), FormatUiTextOrValues(GetUiString(744), {1}));

    // The friend confirms first: box 85 and the 30-second deadline.
    ASSERT_TRUE(peer.Send(10165));
    ASSERT_TRUE(h->PumpUntil([&] { return deal->partnerCommitted != 0; }));
    EXPECT_EQ(LastBox(), GetUiString(85));
    EXPECT_NE(box->tradeNoticeTimer, nullptr);
    // The notice leaves the trade window's buttons free; the user reads it and closes it.
    ASSERT_NE(box->committedBox, nullptr);
    EXPECT_FALSE(Overlap(box->committedBox, deal)) << Where(box->committedBox) << " over " << Where(deal);
    CloseNotice();
    EXPECT_EQ(box->committedBox, nullptr);
    // Withdrawing is no longer possible.
    WithdrawRow(0);
    EXPECT_EQ(MyRows().size(), 2u);

    // The user confirms: the trade is carried out, both hear 1.
    PressDeal(FXDealBox::ID_COMMIT);
    EXPECT_EQ(Message(), Text(342));
    EXPECT_EQ(box->tradeNoticeTimer, nullptr);
    EXPECT_EQ(peer.Hears(20083), 0);
    EXPECT_EQ(peer.Hears(20087), 1);
    ASSERT_TRUE(h->PumpUntil([&] { return box->tradeSucceeded != 0; }));
    EXPECT_EQ(Message(), Text(74));
    EXPECT_FALSE(game->Waiting());
    EXPECT_TRUE(box->giveButton->isEnabled());

    // The result stays readable three seconds; then the window goes without giving the
    // offer back.
    h->Pump(1, 2999);
    EXPECT_TRUE(deal->shown());
    EXPECT_TRUE(box->trading);
    h->Pump(1, 1);
    h->Pump(1, 0);
    EXPECT_FALSE(deal->shown());
    EXPECT_FALSE(box->trading);
    EXPECT_EQ(box->tradePartner.machineId, 0u);
    EXPECT_EQ(Rows(0), (Words{"Dress3", "Medal"}));
    EXPECT_TRUE(MyRows().empty());
    EXPECT_TRUE(PartnerRows().empty());

    // The store moved both offers, and the user's own replicated private data now
    // carries the dress (the friend's the lantern, by the same sync).
    gameserver::GameState& state = h->Server().State();
    EXPECT_EQ(gameserver::MoneyOf(state, "player"), 300 - 120 + 50);
    EXPECT_EQ(gameserver::MoneyOf(state, "friend"), 200 - 50 + 120);
    const DWORD dress = ItemOf("player", Dress(5));
    ASSERT_NE(dress, 0u);
    EXPECT_NE(ItemOf("friend", kPlain), 0u);
    EXPECT_FALSE(gameserver::TradeOf(state, "player").has_value());
    ASSERT_TRUE(h->PumpUntil([&] { return InReplicatedInventory(dress); }));
}

TEST_F(TradeTest, TheDeadlineAndTheWindowsOwnRules)
{
    // Nothing to confirm before trading (the window open without a trade).
    deal->show();
    PressDeal(FXDealBox::ID_COMMIT);
    EXPECT_EQ(Message(), Text(340));
    PressDeal(FXDealBox::ID_CANCEL);
    EXPECT_EQ(Message(), Text(345));

    OpenTrade();
    PressDeal(FXDealBox::ID_COMMIT);
    EXPECT_EQ(Message(), Text(947));
    OfferRow("Lantern");
    PressDeal(FXDealBox::ID_COMMIT);
    EXPECT_EQ(Message(), Text(948));
    EXPECT_TRUE(h->Received(10165).empty());

    // Withdrawal by double-click: the server hears it, the row goes home.
    OfferRow("Dress3");
    ASSERT_EQ(MyRows(), (Words{"Lantern", "Dress3"}));
    WithdrawRow(1);
    EXPECT_EQ(MyRows(), (Words{"Lantern"}));
    EXPECT_EQ(Rows(0).back(), "Dress3");
    ASSERT_TRUE(h->PumpUntil([&] { return h->Received(10159).size() == 1; }));
    EXPECT_EQ(gameserver::DealOffersOf(h->Server().State(), "player").size(), 1u);

    // The friend's confirmation starts the deadline, and each one starts it again.
    EXPECT_EQ(peer.Offer(ItemOf("friend", kMeal), 1), FXDealBox::kOfferAccepted);
    ASSERT_TRUE(h->PumpUntil([&] {
        PartnerPass();
        return PartnerRows().size() == 1;
    }));
    Tell(20083, 0);
    EXPECT_NE(box->tradeNoticeTimer, nullptr);
    EXPECT_EQ(LastBox(), GetUiString(85));
    h->Pump(1, 20000);
    Tell(20083, 0);
    // A second confirmation's notice takes the place of the first.
    EXPECT_EQ(OpenMessageBoxes().size(), 1u);

    h->Pump(1, 29999);
    EXPECT_TRUE(box->trading);
    EXPECT_TRUE(h->Received(10167).empty());
    CloseNotice();

    // Confirming stops it; a later confirmation of the friend's starts it again, and
    // when it runs out nothing is cancelled (346).
    PressDeal(FXDealBox::ID_COMMIT);
    EXPECT_EQ(box->tradeNoticeTimer, nullptr);
    PressDeal(FXDealBox::ID_COMMIT);
    EXPECT_EQ(Message(), Text(341));
    PressDeal(FXDealBox::ID_CANCEL);
    EXPECT_EQ(Message(), Text(346));
    Tell(20083, 0);

    h->Pump(1, 30000);
    h->Pump(1, 0);
    EXPECT_EQ(box->tradeNoticeTimer, nullptr);
    EXPECT_EQ(Message(), Text(346));
    EXPECT_TRUE(h->Received(10167).empty());
    EXPECT_TRUE(box->trading);
}

TEST_F(TradeTest, CancellingAndFailuresGiveTheOfferBack)
{
    // Hiding during the trade cancels it: the friend hears 3, the offer comes back.
    OpenTrade();
    OfferRow("Lantern");
    OfferGold("100");
    deal->hide();
    EXPECT_EQ(Message(), Text(70));
    EXPECT_EQ(peer.Hears(20085), 3);
    EXPECT_TRUE(MyRows().empty());
    EXPECT_EQ(box->gold, 300);
    EXPECT_EQ(box->goldLabel()->getText(), FormatUiTextOrValues(GetUiString(43), {300}));
    h->Pump(1, 3000);
    h->Pump(1, 0);
    EXPECT_FALSE(deal->shown());
    EXPECT_NE(std::find(Rows(0).begin(), Rows(0).end(), "Lantern"), Rows(0).end());
    EXPECT_FALSE(gameserver::TradeOf(h->Server().State(), "player").has_value());

    // The deadline runs out before the user confirmed: the trade is cancelled, and the
    // notice that asked for the confirmation goes with it.
    OpenTrade();
    OfferRow("Lantern");
    Tell(20083, 0);
    ASSERT_NE(box->committedBox, nullptr);
    h->Pump(1, 30000);
    h->Pump(1, 0);
    EXPECT_EQ(peer.Hears(20085), 3);
    EXPECT_EQ(Message(), Text(70));
    EXPECT_EQ(box->committedBox, nullptr);
    for (FXTarvoMessageBox* open : OpenMessageBoxes()) EXPECT_FALSE(open->shown()) << open->GetText();
    EXPECT_TRUE(MyRows().empty());
    h->Pump(1, 3000);
    h->Pump(1, 0);
    EXPECT_FALSE(deal->shown());

    // The friend cancels: 20085 code 3, the window says 70 and ends.
    OpenTrade();
    OfferRow("Lantern");
    ASSERT_TRUE(peer.Send(10167, Me()));
    ASSERT_TRUE(h->PumpUntil([&] { return box->tradeDoneTimer != nullptr; }));
    EXPECT_EQ(Message(), Text(70));
    h->Pump(1, 3000);
    h->Pump(1, 0);
    EXPECT_FALSE(deal->shown());
    EXPECT_TRUE(MyRows().empty());

    // Every failure of the result call shows its text and gives the offer back.
    const struct {
        int code, text;
    } failures[] = {{2, 75}, {4, 76}, {16, 77}, {18, 64}};
    for (const auto& f : failures) {
        OpenTrade();
        OfferRow("Lantern");
        Tell(20087, f.code);

        EXPECT_EQ(Message(), Text(f.text)) << f.code;
        EXPECT_FALSE(box->tradeSucceeded);
        h->Pump(1, 3000);
        h->Pump(1, 0);
        EXPECT_FALSE(deal->shown()) << f.code;
        EXPECT_TRUE(MyRows().empty());
        EXPECT_NE(std::find(Rows(0).begin(), Rows(0).end(), "Lantern"), Rows(0).end()) << f.code;
        // The server's side of the scripted failure.
        gameserver::DropTrade(h->Server().State(), "player");
        h->Server().Places().HideDeal(Me());
    }
    // An unknown result code is ignored.
    OpenTrade();
    Tell(20087, 9);

    EXPECT_EQ(box->tradeDoneTimer, nullptr);
}

// What the server refuses is reported and stays where it was: an item it knows to be
// worn (the inventory did not), and more gold than the account holds.
TEST_F(TradeTest, TheServersRefusalsAreReportedAndNothingIsOffered)
{
    OpenTrade();
    box->OnItemChanged(Dress(4), 1, ItemOf("player", Dress(4)), 144.0f * 3, 0);
    h->Notices().notices.clear();
    OfferRow("Dress4");
    EXPECT_TRUE(HasNotice(*h, "error AddItemToDealSession"));
    EXPECT_TRUE(MyRows().empty());
    EXPECT_NE(std::find(Rows(0).begin(), Rows(0).end(), "Dress4"), Rows(0).end()) << "back in the inventory";

    // The inventory believes in 500 gold; the server holds 300.
    box->SetGold(500, false);
    h->Notices().notices.clear();
    OfferGold("400");
    EXPECT_TRUE(HasNotice(*h, "money error AddItemToDealSession"));
    EXPECT_TRUE(MyRows().empty());
    EXPECT_EQ(box->goldLabel()->getText(), FormatUiTextOrValues(GetUiString(43), {500}))
        << "nothing taken off the gold shown";
    EXPECT_EQ(deal->GetOfferedGold(), -1);
    EXPECT_TRUE(gameserver::DealOffersOf(h->Server().State(), "player").empty());
}

// The partner's rows as the game pass writes them: a fish keeps its length, money its
// whole amount; a row stays while it shows the same object, and a differing one goes
// with every row after it.
TEST_F(TradeTest, PartnerRowsKeepTheirObjectsAndTheirPlace)
{
    OpenTrade();
    deal->SetPartnerItem(kFish, 41.5f, 0x901, 0, 3);
    deal->SetPartnerItem(kPlain, 1.0f, 0x902, 0, 10);
    deal->SetPartnerItem(FXDealBox::kMoneyTypeCode, 75.9f, 0x903, 0, -1);
    ASSERT_EQ(PartnerRows(), (Words{"Carp", "Lantern", "gold 75"}));
    EXPECT_FLOAT_EQ(static_cast<const CYFishItemObject*>(
                        static_cast<FXYItem*>(deal->list(FXDealBox::kPartner)->getItem(0))->getItemObject())
                        ->fishSize,
                    41.5f);
    const struct {
        DWORD object;
        int index;
        LONG amount;
        bool same;
        Words after;
    } checks[] = {
        {0x901, 0, 1, true, {"Carp", "Lantern", "gold 75"}},
        {0x903, 2, 75, true, {"Carp", "Lantern", "gold 75"}},
        {0x903, 5, 75, false, {"Carp", "Lantern", "gold 75"}},
        {0x903, 2, 80, false, {"Carp", "Lantern"}},
        {0x999, 1, 1, false, {"Carp"}},
    };
    for (const auto& c : checks) {
        EXPECT_EQ(deal->CheckItemAt(c.object, c.index, c.amount), c.same) << c.index << " " << c.amount;
        EXPECT_EQ(PartnerRows(), c.after) << c.index << " " << c.amount;
    }
}

// A partner's item whose template this installation lacks is left out with a warning;
// the trade goes on with the rest.
class TradeUnknownTemplateTest : public TradeTest {
protected:
    static inline const LONG kNoTemplate = Dress(99);
    std::vector<std::string> ServerLines() const override
    {
        std::vector<std::string> lines = TradeTest::ServerLines();
        lines.push_back("item friend Clothing " + std::to_string(kNoTemplate));
        return lines;
    }
};

TEST_F(TradeUnknownTemplateTest, APartnersItemOfNoTemplateIsLeftOut)
{
    OpenTrade();
    EXPECT_EQ(peer.Offer(ItemOf("friend", kNoTemplate), 1), FXDealBox::kOfferAccepted);
    EXPECT_EQ(peer.Offer(ItemOf("friend", Dress(5)), 1), FXDealBox::kOfferAccepted);
    ASSERT_TRUE(h->PumpUntil([&] {
        PartnerPass();
        return PartnerRows() == Words{"Dress5"};
    }));
    // Later passes keep the row as it is.
    const FXYItem* row = static_cast<FXYItem*>(deal->list(FXDealBox::kPartner)->getItem(0));
    const CYItemObject* item = row->getItemObject();
    PartnerPass();
    ASSERT_EQ(PartnerRows(), (Words{"Dress5"}));
    EXPECT_EQ(static_cast<FXYItem*>(deal->list(FXDealBox::kPartner)->getItem(0))->getItemObject(), item);
    EXPECT_TRUE(box->trading);
}

// The codes the stand-in server never sends by itself come by its configuration's
// rules, after the server has answered the user's own call as usual.
class TradeScriptedCodesTest : public TradeTest {
protected:
    std::vector<std::string> ServerLines() const override
    {
        std::vector<std::string> lines = TradeTest::ServerLines();
        for (const char* rule : {"on 10161 times=1 after=20081:04000000", "on 10157 times=1 after=20085:05000000",
                                 "on 10165 times=1 after=20087:12000000"})
            lines.push_back(rule);
        return lines;
    }
};

TEST_F(TradeScriptedCodesTest, RulesBringTheRareCodesAfterTheUsersCalls)
{
    // The request goes to the friend, and the rule's 4 is reported as unknown.
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_TRADE));
    ASSERT_TRUE(h->PumpUntil([&] { return HasNotice(*h, "4 SendResponseToOrigin:::"); }));
    EXPECT_FALSE(box->trading);
    EXPECT_FALSE(game->Waiting());
    EXPECT_EQ(box->waitingBox, nullptr);
    ASSERT_GE(peer.Hears(20079), 0);
    ASSERT_TRUE(peer.Send(10163, Me(), 0));
    ASSERT_TRUE(h->PumpUntil([&] { return box->tradePartner.machineId == 0; }));
    DeleteAllMessageBoxes();

    // An accepted offer, then the abort notice 73.
    OpenTrade();
    OfferRow("Lantern");
    ASSERT_TRUE(h->PumpUntil([&] { return LastBox() == GetUiString(73); }));
    EXPECT_EQ(MyRows(), (Words{"Lantern"}));
    EXPECT_TRUE(box->trading);

    // The user confirms; the rule's result 18 ends the trade with 64 and the offer
    // comes back.
    EXPECT_EQ(peer.Offer(ItemOf("friend", Dress(5)), 1), FXDealBox::kOfferAccepted);
    ASSERT_TRUE(h->PumpUntil([&] {
        PartnerPass();
        return PartnerRows().size() == 1;
    }));
    // The notice stands over the trade window until its time runs out.
    FXTarvoMessageBox* notice = OpenMessageBoxes().front();
    ASSERT_TRUE(h->PumpUntil([&] {
        h->Clock().Advance(100);
        return !notice->shown();
    }));
    PressDeal(FXDealBox::ID_COMMIT);
    EXPECT_EQ(peer.Hears(20083), 0);
    ASSERT_TRUE(h->PumpUntil([&] { return box->tradeDoneTimer != nullptr; }));
    EXPECT_EQ(Message(), Text(64));
    EXPECT_FALSE(box->tradeSucceeded);
    h->Pump(1, 3000);
    h->Pump(1, 0);
    EXPECT_FALSE(deal->shown());
    EXPECT_NE(std::find(Rows(0).begin(), Rows(0).end(), "Lantern"), Rows(0).end());
}

// A partner who quits ends what was going on: a waiting request with 6 (756), an open
// trade with result 2 (75), the offer coming back.
TEST_F(TradeTest, APartnerWhoQuitsEndsTheRequestOrTheTrade)
{
    ASSERT_TRUE(h->Click(box, FXItemBox::ID_TRADE));
    ASSERT_GE(peer.Hears(20079), 0);
    peer.raw.Close();
    ASSERT_TRUE(h->PumpUntil([&] { return box->waitingBox == nullptr; }));
    EXPECT_EQ(LastBox(), GetUiString(756));
    EXPECT_FALSE(gameserver::TradeOf(h->Server().State(), "player").has_value());
    DeleteAllMessageBoxes();

    ASSERT_TRUE(peer.Start(h->Server()));
    ASSERT_TRUE(h->PumpUntil([&] { return Friend() != SSMACHINEID::None; }));
    h->Server().Places().Join(Friend(), "friend", kTradeRoom);
    partner = {static_cast<DWORD>(Friend()), "friend", "Friend"};
    game->world = {partner};
    OpenTrade();
    OfferRow("Lantern");
    peer.raw.Close();
    ASSERT_TRUE(h->PumpUntil([&] { return box->tradeDoneTimer != nullptr; }));
    EXPECT_EQ(Message(), Text(75));
    EXPECT_FALSE(box->tradeSucceeded);
    h->Pump(1, 3000);
    h->Pump(1, 0);
    EXPECT_FALSE(deal->shown());
    EXPECT_TRUE(MyRows().empty());
    EXPECT_NE(std::find(Rows(0).begin(), Rows(0).end(), "Lantern"), Rows(0).end());
    EXPECT_FALSE(gameserver::TradeOf(h->Server().State(), "player").has_value());
}

TEST_F(TradeTest, AbortCodesAndPresentNotices)
{
    // Aborts outside a trade: notices, reports, the question box closed by 3.
    const struct {
        int code;
        std::string box, report;
    } aborts[] = {
        {1, GetUiString(72), ""},
        {5, GetUiString(73), ""},
        {4, "", "서버 이상함..AbortTrade"},
        {2, "", "2 AbortTrade:::"},
    };
    for (const auto& a : aborts) {
        h->Notices().notices.clear();
        DeleteAllMessageBoxes();
        Tell(20085, a.code);

        EXPECT_EQ(LastBox(), a.box) << a.code;
        if (!a.report.empty()) {
            EXPECT_TRUE(HasNotice(*h, a.report)) << a.code;
        }
    }
    // 1 with a selected avatar holding a rod: 71; the notice closes itself.
    game->selected.holdsRod = true;
    Tell(20085, 1);

    EXPECT_EQ(LastBox(), GetUiString(71));
    h->Pump(1, 2000);
    h->Pump(1, 0);
    EXPECT_FALSE(OpenMessageBoxes().front()->shown());
    FriendAsks();
    Tell(20085, 3);

    EXPECT_EQ(box->questionBox, nullptr);
    EXPECT_EQ(LastBox(), GetUiString(70));

    // Present notices to the notice bar: another's gift names the giver and the item,
    // one's own does not; an unknown kind is reported, an unknown template skipped.
    const struct {
        std::string giver;
        int kind;
        std::string text;
    } presents[] = {
        {"friend", 1, FormatUiTextOrValues(GetUiString(81), {"friend", "Lantern"})},
        {"friend", 2, FormatUiTextOrValues(GetUiString(79), {"friend", "Lantern"})},
        {"PLAYER", 1, GetUiString(80)},
        {"player", 2, GetUiString(78)},
    };
    for (const auto& p : presents) {
        game->log.clear();
        box->OnPresentInfo(p.giver, static_cast<DWORD>(kPlain), p.kind);
        EXPECT_EQ(Log("notice"), (Words{"notice " + p.text})) << p.giver << p.kind;
        EXPECT_FALSE(g_inventoryApplied);
        g_inventoryApplied = true;
    }
    h->Notices().notices.clear();
    game->log.clear();
    box->OnPresentInfo("friend", static_cast<DWORD>(kPlain), 3);
    EXPECT_TRUE(HasNotice(*h, "errorcode 3, InformRecvPresentInfo"));
    box->OnPresentInfo("friend", 0x7fff0001u, 1);
    EXPECT_TRUE(Log("notice").empty());
}

} // namespace
} // namespace inventorytest
