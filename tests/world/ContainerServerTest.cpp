// Putting an item into a container item through the client's connection: the
// stand-in server keeps where the item is and refuses what the user does not hold.
#include <gtest/gtest.h>

#include <string>

#include "CoreState.h"
#include "NetCoreSupport.h"
#include "WorldState.h"
#include "core/WorldCalls.h"
#include "gameserver/Stage.h"

using namespace nettest;

namespace {

class ContainerServer : public ClientFixture {};

TEST_F(ContainerServer, AnItemGoesIntoTheUsersOwnContainerOnly)
{
    gameserver::Options options = ServerOptions();
    options.accounts.push_back({"bob", "secret", 2, 0, std::nullopt, 0, 0});
    std::string error;
    // The order of these lines fixes the order of the rows, which the indexes below rely on:
    // alice's first item is the wardrobe, her second the dress.
    for (const char* line : {"item alice Furniture 786663", "item alice Clothing 393217", "item bob Furniture 786663"})
        ASSERT_TRUE(gameserver::ReadConfigLine(line, options, error)) << error;
    gameserver::GameServer& server = AddServer(options);
    ASSERT_TRUE(LogOn(server));
    const auto mine = gameserver::ItemsOf(server.State(), "alice");
    ASSERT_EQ(mine.size(), 2u);
    const std::int64_t wardrobe = mine[0].id, dress = mine[1].id;
    const std::int64_t theirs = gameserver::ItemsOf(server.State(), "bob").at(0).id;
    // The client names an item by object id, a fixed base plus its row id.
    auto id = [](std::int64_t row) { return gameserver::kItemObjectIdBase + static_cast<DWORD>(row); };

    const struct {
        const char* what;
        DWORD item, container, result;
    } cases[] = {
        {"another user's container", id(dress), id(theirs), 1},
        {"an unknown item", 77, id(wardrobe), 1},
        {"the item into itself", id(dress), id(dress), 1},
        {"the dress into the wardrobe", id(dress), id(wardrobe), 0},
    };
    // The one accepted move comes last, so the refusals are tried before the dress has been moved.
    for (const auto& c : cases) {
        // 99 is neither answer, so a call that leaves result unset fails the comparison. A refusal
        // is still a completed call: it returns true and sets result to 1.
        DWORD result = 99;
        ASSERT_TRUE(rhmnet::CallMoveItemIntoContainer(*client, c.item, c.container, result)) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
    // existIn holds the container's row id, not its object id.
    EXPECT_EQ(gameserver::ItemsOf(server.State(), "alice").at(1).existIn, wardrobe);
    EXPECT_EQ(gameserver::ItemsOf(server.State(), "bob").at(0).existIn, 0);
}

} // namespace
