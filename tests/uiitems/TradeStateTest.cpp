// The stand-in server's trades in its store: who may ask whom, what may be offered,
// confirmations, and carrying a trade out all or nothing (the item limit). Also the
// saturating reading of a typed count.
#include <gtest/gtest.h>

#include "CoreState.h"
#include "DealState.h"
#include "PlayerState.h"
#include "StateItemTemplates.h"
#include "StateTestSupport.h"
#include "TradeState.h"
#include "items/ItemRules.h"

namespace {

using namespace gameserver;
using statetest::TempFolder;

using namespace stateitems;

// Runs the server's trade rules directly on its store, with no client or connection, and also
// checks the reading of typed counts and of shop lines. TradeOptions seeds the accounts, the
// fixture opens a store on them in a temporary folder, and the tests take a trade through asking,
// opening, offering, confirming and carrying out. Items are looked up by template, since the store
// gives out their ids. The restart test opens a second store on the same file, and the full-bag
// test only adds more seeds.
Options TradeOptions(int breadsForB)
{
    Options o;
    std::string error;
    std::vector<std::string> lines = {
        "account a pw money=1000",
        "account b pw money=10",
        "account c pw",
        "item a Clothing " + std::to_string(kCoat),
        "item a Clothing " + std::to_string(kHat) + " slot=5",
        "item a Clothing " + std::to_string(kMedal),
        "price " + std::to_string(kMedal) + " 30 5 bound",
        "item b FoodItem " + std::to_string(kBread) + " count=3",
    };
    // Each line makes an item of its own and does not add to the stack of 3, so 99 of them bring b
    // to 100 items.
    for (int i = 0; i < breadsForB; ++i) lines.push_back("item b FoodItem " + std::to_string(kBread));
    for (const std::string& line : lines) EXPECT_TRUE(ReadConfigLine(line, o, error)) << line << ": " << error;
    return o;
}

class TradeState : public ::testing::Test {
protected:
    explicit TradeState(int breadsForB = 0) : state(folder / "state.db", TradeOptions(breadsForB)) {}
    // Gives the first item of that template, or -1 when the account has none, so a comparison with
    // -1 tells whether the account holds one.
    std::int64_t Row(const std::string& account, DWORD templ)
    {
        for (const CarriedItem& i : CarriedItemsOf(state, account))
            if (static_cast<DWORD>(i.templateId) == templ) return i.id;
        return -1;
    }
    size_t Count(const std::string& account) { return CarriedItemsOf(state, account).size(); }
    // The folder must be declared before the store: members are built in this order, and the
    // store's path comes from the folder. They go in reverse, so the store is gone before its
    // folder.
    TempFolder folder;
    GameState state;
};

TEST_F(TradeState, AskingOpeningAndCancelling)
{
    EXPECT_FALSE(AskTrade(state, "a", "a"));
    ASSERT_TRUE(AskTrade(state, "a", "b"));
    // Neither side can be asked again, nor ask, while the request waits.
    EXPECT_FALSE(AskTrade(state, "c", "a"));
    EXPECT_FALSE(AskTrade(state, "b", "c"));
    EXPECT_FALSE(OpenTrade(state, "b", "a")) << "only the asked side opens it";
    // The request is still unanswered here, so a has money enough but no open trade to put it in.
    EXPECT_EQ(OfferTradeMoney(state, "a", 5), kOfferRefused) << "gold only in an open trade";
    ASSERT_TRUE(OpenTrade(state, "a", "b"));
    ASSERT_TRUE(TradeOf(state, "b").has_value());
    EXPECT_TRUE(TradeOf(state, "b")->open);
    EXPECT_EQ(TradeOf(state, "b")->PartnerOf("b"), "a");
    EXPECT_FALSE(AskTrade(state, "c", "b"));
    // One side's drop ends the trade for both: a has none left either, and b can be asked by c at
    // once.
    DropTrade(state, "b");
    EXPECT_FALSE(TradeOf(state, "a").has_value());
    EXPECT_TRUE(AskTrade(state, "c", "b"));
}

TEST_F(TradeState, WhatMayBeOffered)
{
    ASSERT_TRUE(AskTrade(state, "a", "b"));
    ASSERT_TRUE(OpenTrade(state, "a", "b"));
    const struct {
        const char* what;
        const char* account;
        std::int64_t item, count;
        int result;
    } cases[] = {
        {"an own item", "a", Row("a", kCoat), 1, kOfferAccepted},
        {"a worn item", "a", Row("a", kHat), 1, kOfferRefused},
        {"a bound item", "a", Row("a", kMedal), 1, kOfferRefused},
        {"another's item", "a", Row("b", kBread), 1, kOfferRefused},
        {"part of a stack", "b", Row("b", kBread), 2, kOfferAccepted},
        {"more than the stack", "b", Row("b", kBread), 4, kOfferRefused},
    };
    // The two accepted offers stay in the trade and are carried out below. The refused 4 breads
    // must leave the accepted 2 as they were.
    for (const auto& c : cases) EXPECT_EQ(OfferTradeItem(state, c.account, c.item, c.count), c.result) << c.what;
    // b holds 10, so 11 is the smallest amount beyond the balance.
    EXPECT_EQ(OfferTradeMoney(state, "b", 11), kOfferRefused) << "beyond the balance";
    EXPECT_EQ(OfferTradeMoney(state, "b", 0), kOfferRefused);
    EXPECT_EQ(OfferTradeMoney(state, "a", 400), kOfferAccepted);
    // Were the amounts added up, a would now offer 700 instead of 300.
    EXPECT_EQ(OfferTradeMoney(state, "a", 300), kOfferAccepted);
    EXPECT_EQ(OfferedMoneyOf(state, "a"), 300) << "the last amount replaces the offer";

    // The first confirmation waits for the second; then everything changes hands.
    EXPECT_FALSE(ConfirmTrade(state, "b"));
    EXPECT_TRUE(ConfirmTrade(state, "a"));
    EXPECT_EQ(CarryOutTrade(state, "a"), kTradeDone);
    // 1000 - 300 leaves a with 700, and 10 + 300 gives b 310; both of b's own money offers were
    // refused, so nothing flows back.
    EXPECT_EQ(MoneyOf(state, "a"), 700);
    EXPECT_EQ(MoneyOf(state, "b"), 310);
    EXPECT_NE(Row("b", kCoat), -1);
    EXPECT_NE(Row("a", kBread), -1);
    EXPECT_NE(Row("b", kBread), -1) << "one bread of the stack stays";
    EXPECT_FALSE(TradeOf(state, "a").has_value());
    EXPECT_TRUE(DealOffersOf(state, "a").empty());
}

// A trade still open when the server stopped (a crash) is called off at the next
// start: both keep what they offered, the offers are gone and the pair may trade again.
TEST_F(TradeState, AStartCancelsTradesLeftOpen)
{
    ASSERT_TRUE(AskTrade(state, "a", "b"));
    ASSERT_TRUE(OpenTrade(state, "a", "b"));
    ASSERT_EQ(OfferTradeItem(state, "a", Row("a", kCoat), 1), kOfferAccepted);
    ASSERT_EQ(OfferTradeItem(state, "b", Row("b", kBread), 2), kOfferAccepted);
    ASSERT_EQ(OfferTradeMoney(state, "a", 400), kOfferAccepted);

    // The first store is still open and nothing has ended its trade, so the second one finds the
    // offers in the file as a crash would leave them.
    GameState restarted(folder / "state.db", TradeOptions(0));
    EXPECT_FALSE(TradeOf(restarted, "a").has_value());
    EXPECT_FALSE(TradeOf(restarted, "b").has_value());
    EXPECT_TRUE(DealOffersOf(restarted, "a").empty());
    EXPECT_TRUE(DealOffersOf(restarted, "b").empty());
    EXPECT_EQ(OfferedMoneyOf(restarted, "a"), 0);
    EXPECT_EQ(MoneyOf(restarted, "a"), 1000);
    EXPECT_EQ(MoneyOf(restarted, "b"), 10);
    // The same seeds were passed in again, so these counts also show that a restart does not hand
    // them out a second time.
    EXPECT_EQ(CarriedItemsOf(restarted, "a").size(), 3u);
    EXPECT_EQ(CarriedItemsOf(restarted, "b").size(), 1u);
    EXPECT_TRUE(AskTrade(restarted, "b", "a")) << "the pair is free to ask again";
}

// The stack and 99 single breads put b exactly at the limit, where one more item is too many.
class FullTradeState : public TradeState {
protected:
    FullTradeState() : TradeState(99) {}
};

TEST_F(FullTradeState, ASideWouldPassOneHundredItems)
{
    ASSERT_EQ(Count("b"), 100u);
    ASSERT_TRUE(AskTrade(state, "a", "b"));
    ASSERT_TRUE(OpenTrade(state, "a", "b"));
    ASSERT_EQ(OfferTradeItem(state, "a", Row("a", kCoat), 1), kOfferAccepted);
    ASSERT_EQ(OfferTradeMoney(state, "a", 5), kOfferAccepted);
    ConfirmTrade(state, "a");
    ASSERT_TRUE(ConfirmTrade(state, "b"));
    // b gives nothing yet and would receive the coat, which makes 101 items.
    EXPECT_EQ(CarryOutTrade(state, "b"), kTradeTooManyItems);
    // Nothing moved.
    EXPECT_NE(Row("a", kCoat), -1);
    // The 5 gold alone would have fitted, but the trade moves as a whole or not at all.
    EXPECT_EQ(MoneyOf(state, "a"), 1000);
    EXPECT_EQ(Count("b"), 100u);
    // Giving a whole item back in return keeps b at 100 (part of the stack would not).
    std::int64_t single = -1;
    // The count of 1 passes over the stack of 3: giving one bread of that would leave its row with
    // b, and the coat would still make 101.
    for (const CarriedItem& i : CarriedItemsOf(state, "b"))
        if (i.count == 1) single = i.id;
    ASSERT_EQ(OfferTradeItem(state, "b", single, 1), kOfferAccepted);
    // The failed attempt left the trade, its offers and both confirmations standing, so it can be
    // carried out without confirming again: 100 - 1 + 1 is 100.
    EXPECT_EQ(CarryOutTrade(state, "b"), kTradeDone);
    EXPECT_EQ(Count("b"), 100u);
}

TEST(TypedCount, ReadsDecimalAndSaturates)
{
    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"120", 120},
        {"  7", 7},
        {"+3", 3},
        {"-5", -5},
        {"12ab", 12},
        {"abc", 0},
        {"", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
        {"-99999999999999999999", -2147483648LL},
    };
    // Leading blanks and a sign are accepted, reading stops at the first character that is no
    // digit, and a text without digits gives 0. Results are held to the 32-bit range, so
    // 2147483648 becomes 2147483647. The longest texts exceed even 64 bits, where a plain sum
    // clamped only at the end would already have overflowed.
    for (const auto& c : cases) EXPECT_EQ(ParseTypedCount(c.text), c.value) << c.text;
}

} // namespace

namespace {

TEST(ShopConfig, LinesAndTheirRefusals)
{
    gameserver::Options o;
    std::string error;
    ASSERT_TRUE(gameserver::ReadConfigLine("shop 0000000001 393217 code=N count=3 price=120 durability=14.5", o, error))
        << error;
    ASSERT_EQ(o.shopGoods.size(), 1u);
    const gameserver::ShopSeed& s = o.shopGoods[0];
    EXPECT_EQ(s.place, "0000000001");
    EXPECT_EQ(s.templateId, 393217u);
    EXPECT_EQ(s.code, "N");
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.price, 120);
    EXPECT_DOUBLE_EQ(s.durability, 14.5);
    // In turn: no place, no template, a template that is no number, a negative count, a durability
    // that is not a number, an unknown key, and a code that is too long.
    for (const char* bad :
         {"shop", "shop 0000000001", "shop 0000000001 x", "shop 0000000001 1 count=-1",
          "shop 0000000001 1 durability=nan", "shop 0000000001 1 colour=3", "shop 0000000001 1 code=TOOLONGCODE"})
        EXPECT_FALSE(gameserver::ReadConfigLine(bad, o, error)) << bad;
    // A refused line must add nothing, even when its place and template were good and only a later
    // key failed.
    EXPECT_EQ(o.shopGoods.size(), 1u);
}

} // namespace
