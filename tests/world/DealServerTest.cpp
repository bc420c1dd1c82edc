// The user's offer in a trade through the client's connection: the stand-in server
// keeps which of the user's own items are offered (and how many of a stack), and the
// one-way take-back removes an offer.
#include <gtest/gtest.h>

#include <string>

#include "CoreState.h"
#include "DealState.h"
#include "NetCoreSupport.h"
#include "core/DealCalls.h"
#include "gameserver/Stage.h"

using namespace nettest;

namespace {

class DealServer : public ClientFixture {};

TEST_F(DealServer, OnlyTheUsersOwnItemsAreOfferedAndTakenBack)
{
    gameserver::Options options = ServerOptions();
    options.accounts.push_back({"bob", "secret", 2, 0, std::nullopt, 0, 0});
    std::string error;
    for (const char* line : {"item alice Clothing 393217", "item bob Furniture 786663"})
        ASSERT_TRUE(gameserver::ReadConfigLine(line, options, error)) << error;
    gameserver::GameServer& server = AddServer(options);
    ASSERT_TRUE(LogOn(server));
    const std::int64_t mine = gameserver::ItemsOf(server.State(), "alice").at(0).id;
    const std::int64_t theirs = gameserver::ItemsOf(server.State(), "bob").at(0).id;
    auto id = [](std::int64_t row) { return gameserver::kItemObjectIdBase + static_cast<DWORD>(row); };

    const struct {
        const char* what;
        DWORD item;
        LONG count;
        int result;
    } cases[] = {
        {"another user's item", id(theirs), 1, 1},
        {"an unknown item", 77, 1, 1},
        {"none of it", id(mine), 0, 1},
        {"more than is held", id(mine), 2, 1},
        {"the user's dress", id(mine), 1, 32},
    };
    for (const auto& c : cases) {
        int result = 99;
        ASSERT_TRUE(rhmnet::CallAddItemToDealSession(*client, c.item, c.count, result)) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
    auto offers = gameserver::DealOffersOf(server.State(), "alice");
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].item, mine);
    EXPECT_TRUE(gameserver::DealOffersOf(server.State(), "bob").empty());

    // Another user's offer is not this user's to take back.
    ASSERT_TRUE(gameserver::OfferInDeal(server.State(), "bob", theirs, 1));
    ASSERT_TRUE(rhmnet::SendRemoveItemFromDealSession(*client, id(theirs)));
    ASSERT_TRUE(rhmnet::SendRemoveItemFromDealSession(*client, id(mine)));
    // A blocking call after the one-way ones: they have been handled by then.
    int result = 0;
    ASSERT_TRUE(rhmnet::CallAddItemToDealSession(*client, 77, 1, result));
    EXPECT_TRUE(gameserver::DealOffersOf(server.State(), "alice").empty());
    EXPECT_EQ(gameserver::DealOffersOf(server.State(), "bob").size(), 1u);
}

} // namespace
