// The stand-in server's sales in its store: a good, a set and flowers of the place's
// shop, each paid in one transaction and refused as the client reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "CoreState.h"
#include "PlayerState.h"
#include "SampleFishing.h"
#include "SampleRoom.h"
#include "SampleWorldFiles.h"
#include "ShopSample.h"
#include "ShopState.h"
#include "StateItemTemplates.h"
#include "StateTestSupport.h"

namespace {

using namespace gameserver;
using statetest::TempFolder;

using namespace stateitems;
constexpr DWORD kRose = 0x170001, kSet = 0x5C0001;
const std::string kShop = "1010110001";

Options ShopOptions()
{
    Options o;
    std::string error;
    const auto t = [](DWORD v) { return std::to_string(v); };
    const std::vector<std::string> lines = {
        "account rich pw money=1000 level=10",
        "account poor pw money=5 level=10",
        "account young pw money=1000 level=3",
        "appearance rich flowers=1,2,3,4",
        "shop " + kShop + " " + t(kCoat) + " price=300 set=" + t(kSet),
        "shop " + kShop + " " + t(kHat) + " price=200 set=" + t(kSet),
        "shop " + kShop + " " + t(kCrown) + " price=100 level=5",
        "shop " + kShop + " " + t(kCream),
        "price " + t(kCream) + " 40 0",
        "shop " + kShop + " " + t(kRose) + " price=10 flower=2",
        "shop " + kShop + " " + t(kRose + 1) + " price=10 flower=-3",
    };
    for (const std::string& line : lines) EXPECT_TRUE(ReadConfigLine(line, o, error)) << line << ": " << error;
    for (int i = 0; i < 97; ++i) ReadConfigLine("item young FoodItem " + t(kBread), o, error);
    return o;
}

class ShopState : public ::testing::Test {
protected:
    ShopState() : state(folder / "state.db", ShopOptions()) {}
    std::vector<DWORD> Templates(const std::string& account)
    {
        std::vector<DWORD> out;
        for (const CarriedItem& i : CarriedItemsOf(state, account))
            if (i.templateId != kBread) out.push_back(static_cast<DWORD>(i.templateId));
        return out;
    }
    TempFolder folder;
    GameState state;
};

TEST_F(ShopState, OneGoodPaidOrRefused)
{
    struct Case {
        const char* who;
        DWORD good;
        const char* place;
        int result;
        std::int64_t moneyAfter;
    } cases[] = {
        {"rich", kCoat, "1010110001", kBought, 700},
        {"rich", kCream, "1010110001", kBought, 660},      // the template's price
        {"rich", kCrown, "1010199999", kShopRefused, 660}, // not sold in that place
        {"rich", kBread, "1010110001", kShopRefused, 660}, // not sold at all
        {"poor", kCoat, "1010110001", kShopTooLittleGold, 5},
        {"young", kCrown, "1010110001", kShopLevel, 1000},
    };
    for (const Case& c : cases) {
        const Purchase p = BuyGood(state, c.who, c.place, c.good);
        EXPECT_EQ(p.result, c.result) << c.who << " " << c.good;
        EXPECT_EQ(MoneyOf(state, c.who), c.moneyAfter) << c.who << " " << c.good;
        EXPECT_EQ(p.item != 0, c.result == kBought);
    }
    EXPECT_EQ(Templates("rich"), (std::vector<DWORD>{kCoat, kCream}));
    // The new items are of the kind their class makes.
    const std::vector<CarriedItem> held = CarriedItemsOf(state, "rich");
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].kind, "Clothing");
    EXPECT_EQ(held[1].kind, "SkinCream");
}

TEST_F(ShopState, AFullInventoryBuysNothing)
{
    // 97 breads: the 98th to the 100th item fit, the 101st does not; a 2-piece set does
    // not fit at 99.
    ASSERT_EQ(BuyGood(state, "young", kShop, kCoat).result, kBought);
    ASSERT_EQ(BuyGood(state, "young", kShop, kHat).result, kBought);
    EXPECT_EQ(BuySet(state, "young", kShop, kSet), kShopNoRoom);
    ASSERT_EQ(BuyGood(state, "young", kShop, kCream).result, kBought);
    EXPECT_EQ(BuyGood(state, "young", kShop, kCoat).result, kShopNoRoom);
    EXPECT_EQ(MoneyOf(state, "young"), 460);
}

TEST_F(ShopState, ASetIsBoughtWholeOrNotAtAll)
{
    EXPECT_EQ(BuySet(state, "poor", kShop, kSet), kShopTooLittleGold);
    EXPECT_TRUE(Templates("poor").empty());
    EXPECT_EQ(BuySet(state, "rich", kShop, kSet + 1), kShopRefused);
    EXPECT_EQ(BuySet(state, "rich", kShop, 0), kShopRefused);
    ASSERT_EQ(BuySet(state, "rich", kShop, kSet), kBought);
    EXPECT_EQ(Templates("rich"), (std::vector<DWORD>{kCoat, kHat}));
    EXPECT_EQ(MoneyOf(state, "rich"), 500);
}

TEST_F(ShopState, FlowersAddToTheirKindsCount)
{
    EXPECT_EQ(BuyFlowers(state, "rich", kShop, 2, 5), kFlowersBought);
    EXPECT_EQ(AvatarOf(state, "rich")->flowers, (std::vector<LONG>{1, 2, 8, 4}));
    EXPECT_EQ(MoneyOf(state, "rich"), 950);
    // A kind outside the four counts is only paid for.
    EXPECT_EQ(BuyFlowers(state, "rich", kShop, -3, 1), kFlowersBought);
    EXPECT_EQ(AvatarOf(state, "rich")->flowers, (std::vector<LONG>{1, 2, 8, 4}));
    EXPECT_EQ(MoneyOf(state, "rich"), 940);
    EXPECT_EQ(BuyFlowers(state, "poor", kShop, 2, 1), kFlowersTooLittleGold);
    for (std::int64_t count : {0, -1, 10000}) EXPECT_EQ(BuyFlowers(state, "rich", kShop, 2, count), kShopRefused);
    EXPECT_EQ(BuyFlowers(state, "rich", kShop, 1, 1), kShopRefused) << "no such flower sold here";
    EXPECT_EQ(MoneyOf(state, "rich"), 940);
}

} // namespace

namespace {

// The sample server's shops (the player's room and the arcade's first shop, alike, and the
// arcade's hair shop):
// its lines read, and each shop's goods are the sample's own templates, the suit and
// the hat pieces of the suit set.
TEST(SampleShops, TheSampleServersShopSellsSampleTemplates)
{
    Options o;
    std::string error;
    std::istringstream lines(sampledata::ShopServerConfig());
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#') {
            EXPECT_TRUE(ReadConfigLine(line, o, error)) << line << ": " << error;
        }
    }
    EXPECT_TRUE(std::any_of(o.accounts.begin(), o.accounts.end(), [](const Account& a) { return a.id == "demo2"; }));
    const DWORD set = sampledata::SampleTemplateId("m_suit_set");
    ASSERT_NE(set, 0u);
    std::map<std::string, int> goods, pieces;
    for (const ShopSeed& s : o.shopGoods) {
        EXPECT_NE(s.templateId, 0u);
        ++goods[s.place];
        if (s.setId == set) ++pieces[s.place];
    }
    // The hair shop sells the four hair styles alone.
    EXPECT_EQ(goods, (std::map<std::string, int>{{sampledata::kSampleRoomCode, 17},
                                                 {sampledata::kSampleArcadeFirstShop, 17},
                                                 {sampledata::kSampleArcadeHairShop, 4}}));
    EXPECT_EQ(pieces,
              (std::map<std::string, int>{{sampledata::kSampleRoomCode, 2}, {sampledata::kSampleArcadeFirstShop, 2}}));
    EXPECT_EQ(sampledata::SampleTemplateId("m_nude00"), 0x60000u);
    EXPECT_EQ(sampledata::SampleTemplateId("no such template"), 0u);
}

// The sample's accounts that trade with each other: gifts and trades start above level
// 4 for both partners, and whoever holds the sample rod may use it (it asks for level 2,
// the rod record's level field).
TEST(SampleShops, TheSampleTradingPairMayTradeAndUseTheRod)
{
    Options o;
    std::string error;
    std::istringstream lines(sampledata::ShopServerConfig() + sampledata::SampleFishingServerConfig());
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#') {
            ASSERT_TRUE(ReadConfigLine(line, o, error)) << line << ": " << error;
        }
    }
    const auto level = [&](const std::string& id) {
        const auto a = std::find_if(o.accounts.begin(), o.accounts.end(), [&](const Account& x) { return x.id == id; });
        return a == o.accounts.end() ? -1 : static_cast<int>(a->level);
    };
    for (const char* id : {"demo2", "angler"}) EXPECT_GT(level(id), 4) << id;
    constexpr int kRodLevel = 2;
    int rods = 0;
    for (const ItemSeed& i : o.items) {
        if (i.templateId != sampledata::kSampleRodTemplate) continue;
        ++rods;
        EXPECT_GE(level(i.account), kRodLevel) << i.account;
    }
    EXPECT_EQ(rods, 2) << "the angler's rod and demo2's";
}

// The sample's people each look their own: their sex, skin and worn things differ
// from each other and from the look of an account without lines (the player's).
TEST(SampleShops, TheSamplesPeopleLookLikeThemselves)
{
    Options o;
    std::string error;
    std::istringstream lines(sampledata::SampleRoomServerConfig() + sampledata::ShopServerConfig() +
                             sampledata::SampleFishingServerConfig());
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#') {
            ASSERT_TRUE(ReadConfigLine(line, o, error)) << line << ": " << error;
        }
    }
    const auto look = [&](const std::string& id) {
        std::string text = "sex 1 skin 0";
        for (const AppearanceSeed& a : o.appearances)
            if (a.account == id) text = "sex " + std::to_string(a.sex) + " skin " + std::to_string(a.skin);
        for (const ItemSeed& i : o.items)
            if (i.account == id && i.slot >= 0)
                text += " slot " + std::to_string(i.slot) + ":" + std::to_string(i.templateId);
        return text;
    };
    std::set<std::string> looks{look("player")};
    for (const char* id : {"demo2", "angler", "anna"})
        EXPECT_TRUE(looks.insert(look(id)).second) << id << ": " << look(id);
}

} // namespace
