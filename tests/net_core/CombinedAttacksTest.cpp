// The stand-in server under two attacks at once, on loopback addresses and with short
// pauses: strangers from many addresses keep every seat filled with connections that
// never log on, while others guess the owner's password from 32 addresses, each
// keeping a wrong log-on waiting. The owner still logs on, from the address it used
// before and from new ones; its log-on, waiting for its turn, is never the connection
// that makes room for a newcomer; and a player logged on stays.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetCoreSupport.h"

using namespace nettest;
using namespace std::chrono_literals;

namespace {

class CombinedAttacks : public ClientFixture {};

TEST_F(CombinedAttacks, TheOwnerLogsOnWhileSeatsAreRefilledAndPasswordsGuessed)
{
    gameserver::Options o = ServerOptions();
    o.accounts.push_back({"bob", "hush", 1, 0, std::nullopt, 0, 0});
    o.maxConnections = 96;
    o.maxConnectionsPerAddress = 4;
    o.wrongPasswordDelayMs = 10;
    o.wrongPasswordMaxDelayMs = 160;
    gameserver::GameServer& server = AddServer(o);
    const std::string home = "127.0.0.20";
    {
        RawClient before;
        ASSERT_TRUE(before.Connect("127.0.0.1", server.Port(), home));
        ASSERT_EQ(before.Logon("alice", "secret"), 0);
    }
    RawClient bob;
    ASSERT_TRUE(bob.Connect("127.0.0.1", server.Port(), "127.0.0.9"));
    ASSERT_EQ(bob.Logon("bob", "hush"), 0);

    std::atomic<bool> attacking{true};
    std::vector<std::thread> attackers;
    // 32 guessers, each keeping one wrong log-on waiting, connecting again when closed.
    for (int i = 0; i < 32; ++i)
        attackers.emplace_back([&, from = "127.0.2." + std::to_string(i + 1)] {
            while (attacking.load()) {
                RawClient guesser;
                if (!guesser.Connect("127.0.0.1", server.Port(), from)) {
                    std::this_thread::sleep_for(5ms); // refused: the seats are full for now
                    continue;
                }
                while (attacking.load() && guesser.Logon("alice", "guess") >= 0) {}
            }
        });
    // 160 addresses, one connection each, more than there are seats, in four groups
    // going round their addresses: each closes its connection and opens a new one at
    // once, so newcomers from addresses holding none keep pushing out the oldest of
    // the connections that have not logged on.
    for (int group = 0; group < 4; ++group)
        attackers.emplace_back([&, group] {
            std::vector<std::unique_ptr<RawClient>> held(40);
            for (size_t i = 0; attacking.load(); i = (i + 1) % held.size()) {
                held[i] = std::make_unique<RawClient>();
                held[i]->Connect("127.0.0.1", server.Port(),
                                 "127.0." + std::to_string(3 + group) + "." + std::to_string(i + 1));
            }
        });
    // Every guesser has a log-on in, and the seats are (nearly) all taken.
    ASSERT_TRUE(server.WaitForCall(10001, 3 + 32));
    for (int i = 0; i < 2000 && server.OpenSessions() < 90; ++i) std::this_thread::sleep_for(5ms);
    ASSERT_GE(server.OpenSessions(), 90);

    // Ten times from home, ten times from an address never used before.
    std::chrono::steady_clock::duration longest{};
    for (int attempt = 0; attempt < 20; ++attempt) {
        const bool fromHome = attempt % 2 == 0;
        const std::string from = fromHome ? home : "127.0.9." + std::to_string(attempt + 1);
        const auto started = std::chrono::steady_clock::now();
        RawClient owner;
        ASSERT_TRUE(owner.Connect("127.0.0.1", server.Port(), from)) << from;
        EXPECT_EQ(owner.Logon("alice", "secret"), 0) << from;
        longest = std::max(longest, std::chrono::steady_clock::now() - started);
        EXPECT_EQ(server.UserOf(server.MachineOf("bob")), "bob") << from;
        // Gone before the next comes, which would otherwise be told it expelled this one.
        owner.Close();
        for (int i = 0; i < 2000 && server.MachineOf("alice") != SSMACHINEID::None; ++i)
            std::this_thread::sleep_for(5ms);
    }
    // A pause is 160 ms at most: well within this on a busy machine.
    EXPECT_LT(longest, 5s);

    attacking.store(false);
    server.Stop(); // ends every waiting log-on and connection of the attackers
    for (auto& t : attackers) t.join();
}

} // namespace
