// The stand-in server under clients that connect and never log on, connect too often
// or guess passwords: its caps on connections, the log-on time-out and the pauses after
// wrong passwords, each with a short setting of its configuration.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "NetCoreSupport.h"
#include "gameserver/LogonThrottle.h"

using namespace nettest;
using namespace std::chrono_literals;

namespace {

using Throttle = gameserver::LogonThrottle;

class HostileConnections : public ClientFixture {
protected:
    // Waits (bounded) until the server holds this many connections.
    bool SessionsBecome(gameserver::GameServer& server, int n)
    {
        for (int i = 0; i < 2000; ++i) {
            if (server.OpenSessions() == n) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
};

TEST(LogonThrottle, PausesDoubleUpToTheMost)
{
    const Throttle t(100, 400);
    const std::pair<int, std::chrono::milliseconds> cases[] = {{0, 0ms},   {1, 100ms}, {2, 200ms},
                                                               {3, 400ms}, {4, 400ms}, {40, 400ms}};
    for (const auto& [failures, pause] : cases) EXPECT_EQ(t.Delay(failures), pause) << failures;
    EXPECT_EQ(Throttle(0, 400).Delay(3), 0ms);
}

// A wrong password slows its account from every address and its address for every
// account; log-ons that come together take turns; a right password clears the
// account, time clears the address.
TEST(LogonThrottle, AccountsAndAddressesTakeTurns)
{
    Throttle t(100, 400);
    const auto t0 = Throttle::Clock::time_point{} + 1h;
    t.Failed("anna", "10.0.0.1", t0);
    EXPECT_EQ(t.Turn("anna", "10.0.0.2", t0), t0 + 100ms); // the account, from elsewhere
    EXPECT_EQ(t.Turn("bob", "10.0.0.1", t0), t0 + 100ms);  // the address, for another account
    EXPECT_EQ(t.Turn("", "10.0.0.1", t0), t0 + 200ms);     // an unknown id: its address only, after bob
    EXPECT_EQ(t.Turn("bob", "10.0.0.3", t0), t0);          // neither
    EXPECT_EQ(t.Turn("anna", "10.0.0.2", t0), t0 + 200ms); // after the first turn
    t.Failed("anna", "10.0.0.2", t0 + 200ms);              // the second wrong one: 200 ms
    EXPECT_EQ(t.Turn("anna", "10.0.0.4", t0 + 200ms), t0 + 400ms);
    t.Succeeded("anna");
    EXPECT_EQ(t.Turn("anna", "10.0.0.4", t0 + 200ms), t0 + 200ms);
    const auto later = t0 + Throttle::kForgetAfter + 1s;
    EXPECT_EQ(t.Turn("bob", "10.0.0.1", later), later);
}

TEST(LogonThrottle, KeepsBoundedAddresses)
{
    Throttle t(100, 400);
    const auto t0 = Throttle::Clock::time_point{} + 1h;
    for (size_t i = 0; i < Throttle::kMaxAddresses + 100; ++i)
        t.Failed("", "10." + std::to_string(i >> 16) + "." + std::to_string((i >> 8) & 255) + "." + std::to_string(i & 255),
                 t0 + std::chrono::milliseconds(i));
    EXPECT_EQ(t.AddressesKept(), Throttle::kMaxAddresses);
    // The newest is still kept and slowed.
    EXPECT_GT(t.Turn("", "10.0.16.99", t0 + 4195ms), t0 + 4195ms);
}

// Connections over the caps are closed as they come; one that ends makes room.
TEST_F(HostileConnections, ConnectionsOverTheCapsAreClosed)
{
    gameserver::Options o = ServerOptions();
    o.maxConnections = 3;
    o.maxConnectionsPerAddress = 2;
    gameserver::GameServer& server = AddServer(o);
    RawClient a1, a2, a3, b1, c1;
    ASSERT_TRUE(a1.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(a2.Connect("127.0.0.1", server.Port()));
    EXPECT_FALSE(a3.Connect("127.0.0.1", server.Port())) << "a third from one address";
    ASSERT_TRUE(b1.Connect("127.0.0.1", server.Port(), "127.0.0.2"));
    EXPECT_FALSE(c1.Connect("127.0.0.1", server.Port(), "127.0.0.3")) << "a fourth in all";
    EXPECT_EQ(server.OpenSessions(), 3);
    a1.Close();
    ASSERT_TRUE(SessionsBecome(server, 2));
    RawClient c2;
    EXPECT_TRUE(c2.Connect("127.0.0.1", server.Port(), "127.0.0.3"));
    EXPECT_EQ(c2.Logon("alice", "secret"), 0);
}

// A connection that never logs on is closed after the time-out; a logged-on one stays.
TEST_F(HostileConnections, ConnectionsThatNeverLogOnAreDropped)
{
    gameserver::Options o = ServerOptions();
    o.logonTimeoutMs = 200;
    gameserver::GameServer& server = AddServer(o);
    RawClient idle, player;
    ASSERT_TRUE(idle.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(player.Connect("127.0.0.1", server.Port()));
    ASSERT_EQ(player.Logon("alice", "secret"), 0);
    ASSERT_TRUE(SessionsBecome(server, 1));
    scriptserver::Request r;
    EXPECT_FALSE(idle.ReceiveAny(r, 2000)); // closed
    EXPECT_EQ(player.Logon("alice", "secret"), 0);
    EXPECT_EQ(server.UserOf(server.MachineOf("alice")), "alice");
}

// A wrong password's pause holds only its own session: another client logs on
// meanwhile, and the server stops without waiting for the pause.
TEST_F(HostileConnections, WrongPasswordsAreSlowedWithoutHoldingOthers)
{
    gameserver::Options o = ServerOptions();
    o.accounts.push_back({"bob", "hush", 1, 0, std::nullopt, 0, 0});
    o.wrongPasswordDelayMs = 300;
    o.wrongPasswordMaxDelayMs = 300;
    gameserver::GameServer& server = AddServer(o);
    RawClient guesser;
    ASSERT_TRUE(guesser.Connect("127.0.0.1", server.Port()));
    EXPECT_EQ(guesser.Logon("alice", "guess1"), 2);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(guesser.Logon("alice", "guess2"), 2);
    // The pause runs from the first refusal, a little before this clock started; an
    // answer without it comes in a few milliseconds.
    EXPECT_GE(std::chrono::steady_clock::now() - before, 200ms);

    // Now a pause far longer than the test.
    gameserver::Options slow = ServerOptions();
    slow.accounts.push_back({"bob", "hush", 1, 0, std::nullopt, 0, 0});
    slow.wrongPasswordDelayMs = 600000;
    slow.wrongPasswordMaxDelayMs = 600000;
    gameserver::GameServer& held = AddServer(slow);
    RawClient guesser2;
    ASSERT_TRUE(guesser2.Connect("127.0.0.1", held.Port()));
    EXPECT_EQ(guesser2.Logon("alice", "guess1"), 2);
    std::atomic<long long> second{-2};
    std::thread waiting([&] { second = guesser2.Logon("alice", "guess2"); });
    ASSERT_TRUE(held.WaitForCall(10001, 2));
    RawClient other;
    ASSERT_TRUE(other.Connect("127.0.0.1", held.Port(), "127.0.0.2"));
    EXPECT_EQ(other.Logon("bob", "hush"), 0);
    EXPECT_EQ(second.load(), -2); // still waiting
    held.Stop();
    waiting.join();
    EXPECT_NE(second.load(), 2); // never checked: busy, or the connection went
}

} // namespace
