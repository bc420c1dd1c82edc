// The stand-in server under clients that connect and never log on, connect too often
// or guess passwords: its caps on connections, the log-on time-out and the pauses after
// wrong passwords, each with a short setting of its configuration; and its files,
// which others on the machine must neither read nor plant.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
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

// A wrong password slows its address for every account, and its account for every
// address that has not logged on to it: each takes turns a pause apart. An address
// that has logged on to the account keeps a count of its own, and its right password
// leaves the strangers' count as it was.
TEST(LogonThrottle, AddressesAccountsAndHomesTakeTurns)
{
    Throttle t(100, 400);
    const auto t0 = Throttle::Clock::time_point{} + 1h;
    t.Failed("anna", "10.0.0.1", t0);
    EXPECT_EQ(t.Turn("bob", "10.0.0.1", t0), t0 + 100ms);  // the address, for any account
    EXPECT_EQ(t.Turn("anna", "10.0.0.2", t0), t0 + 100ms); // the account, from anywhere
    EXPECT_EQ(t.Turn("bob", "10.0.0.2", t0), t0);
    EXPECT_EQ(t.Turn("", "10.0.0.3", t0), t0); // an unknown id: no account pause
    // At its moment the account's turn is taken once; the next one a pause later,
    // from any other address too.
    EXPECT_EQ(t.Turn("anna", "10.0.0.2", t0 + 100ms), t0 + 100ms);
    EXPECT_EQ(t.Turn("anna", "10.0.0.3", t0 + 100ms), t0 + 200ms);
    t.Failed("anna", "10.0.0.2", t0 + 100ms); // the second wrong one: 200 ms
    EXPECT_EQ(t.Turn("anna", "10.0.0.3", t0 + 100ms), t0 + 300ms);

    // The owner logs on from 10.0.0.7: that address becomes a home of the account.
    EXPECT_EQ(t.Turn("anna", "10.0.0.7", t0 + 300ms), t0 + 300ms);
    t.Succeeded("anna", "10.0.0.7", t0 + 300ms);
    EXPECT_EQ(t.Turn("anna", "10.0.0.3", t0 + 300ms), t0 + 500ms) << "the strangers' count was cleared";
    EXPECT_EQ(t.Turn("anna", "10.0.0.7", t0 + 300ms), t0 + 300ms) << "the home waits for the strangers";
    // The home's own wrong passwords slow the home alone.
    t.Failed("anna", "10.0.0.7", t0 + 300ms);
    EXPECT_EQ(t.Turn("anna", "10.0.0.7", t0 + 300ms), t0 + 400ms);
    EXPECT_EQ(t.Turn("anna", "10.0.0.3", t0 + 500ms), t0 + 500ms);
    EXPECT_EQ(t.AccountsKept(), 1u);
    EXPECT_EQ(t.HomesKept(), 1u);

    // Counts fade; the home stays one.
    const auto later = t0 + Throttle::kForgetAfter + 1s;
    EXPECT_EQ(t.Turn("anna", "10.0.0.3", later), later);
    EXPECT_EQ(t.AccountsKept(), 0u);
    EXPECT_EQ(t.Turn("anna", "10.0.0.7", later), later);
    EXPECT_EQ(t.HomesKept(), 1u);
}

TEST(LogonThrottle, KeepsBoundedAddresses)
{
    Throttle t(100, 400);
    const auto t0 = Throttle::Clock::time_point{} + 1h;
    for (size_t i = 0; i < Throttle::kMaxKept + 100; ++i)
        t.Failed("",
                 "10." + std::to_string(i >> 16) + "." + std::to_string((i >> 8) & 255) + "." + std::to_string(i & 255),
                 t0 + std::chrono::milliseconds(i));
    EXPECT_EQ(t.AddressesKept(), Throttle::kMaxKept);
    // The newest is still kept and slowed.
    EXPECT_GT(t.Turn("", "10.0.16.99", t0 + 4195ms), t0 + 4195ms);
}

// The server's waiting, on a clock of the test's own: each log-on waits for its turn
// while it is there, waits until the moment it is told and asks again; once it has
// its turn its password is checked at once. A log-on whose client has gone asks no
// more. A guesser that keeps one log-on waiting sends the next as soon as one is
// answered.
class LogonQueue {
public:
    using Time = Throttle::Clock::time_point;
    struct Logon {
        std::string account, address;
        bool right = false;
        bool keepsGuessing = false;
        Time arrived{}, ask{};
        std::optional<Time> answered;
        bool gone = false;
        std::shared_ptr<Throttle::Waiting> waiting;
    };
    explicit LogonQueue(Throttle& throttle) : m_throttle(throttle) {}

    size_t Arrive(const std::string& account, const std::string& address, bool right, Time now,
                  bool keepsGuessing = false)
    {
        logons.push_back(Logon{account, address, right, keepsGuessing, now, now, std::nullopt, false,
                               std::make_shared<Throttle::Waiting>(m_throttle, account, address, now)});
        return logons.size() - 1;
    }
    void Leave(size_t n)
    {
        logons[n].gone = true;
        logons[n].waiting.reset();
    }
    // Runs the waiting log-ons in the order of their moments, up to `until`.
    void RunUntil(Time until)
    {
        for (;;) {
            size_t next = logons.size();
            for (size_t i = 0; i < logons.size(); ++i)
                if (!logons[i].answered && !logons[i].gone &&
                    (next == logons.size() || logons[i].ask < logons[next].ask))
                    next = i;
            if (next == logons.size() || logons[next].ask > until) return;
            Logon& l = logons[next];
            const Time now = l.ask;
            const Time turn = m_throttle.Turn(l.account, l.address, now);
            if (turn > now) {
                l.ask = turn;
                continue;
            }
            l.answered = now;
            l.waiting.reset();
            if (l.right) m_throttle.Succeeded(l.account, l.address, now);
            else m_throttle.Failed(l.account, l.address, now);
            if (l.keepsGuessing) Arrive(l.account, l.address, l.right, now, true);
        }
    }
    std::vector<Logon> logons;

private:
    Throttle& m_throttle;
};

// Five wrong passwords for an account from one address, then 64 connections from it
// each sending a wrong log-on without waiting for the answer: the owner, from another
// address, is answered within the longest pause, while the attacking address still
// gets one guess per doubled pause, before and after the owner's log-on; from then on
// the owner's address is a home and is answered at once.
TEST(LogonThrottle, AStrangerCannotLockTheOwnerOut)
{
    Throttle t(500, 8000);
    LogonQueue q(t);
    const std::string attacker = "10.0.0.66", home = "10.0.0.7";
    auto now = Throttle::Clock::time_point{} + 1h;
    for (int i = 0; i < 5; ++i) {
        const size_t n = q.Arrive("player", attacker, false, now);
        q.RunUntil(now + 1h);
        ASSERT_TRUE(q.logons[n].answered);
        now = *q.logons[n].answered;
    }
    std::vector<size_t> flood;
    for (int i = 0; i < 64; ++i) flood.push_back(q.Arrive("player", attacker, false, now));
    const size_t owner = q.Arrive("player", home, true, now + 1ms);
    q.RunUntil(now + 60s);
    ASSERT_TRUE(q.logons[owner].answered);
    EXPECT_LE(*q.logons[owner].answered - q.logons[owner].arrived, 8s);

    // The flood's log-ons were checked one at a time, the longest pause apart.
    std::vector<LogonQueue::Time> checked;
    for (size_t n : flood)
        if (q.logons[n].answered) checked.push_back(*q.logons[n].answered);
    std::sort(checked.begin(), checked.end());
    ASSERT_GE(checked.size(), 2u);
    for (size_t i = 1; i < checked.size(); ++i) EXPECT_EQ(checked[i] - checked[i - 1], 8s);

    // The flood's clients go; a guess from the attacking address waits for the
    // pause after its last check, the owner's log-on from its home does not wait.
    for (size_t n : flood) q.Leave(n);
    const auto guessAt = checked.back() + 1ms;
    const size_t guesser = q.Arrive("player", attacker, false, guessAt);
    const size_t again = q.Arrive("player", home, true, guessAt);
    q.RunUntil(guessAt + 1h);
    ASSERT_TRUE(q.logons[guesser].answered && q.logons[again].answered);
    EXPECT_EQ(*q.logons[guesser].answered, checked.back() + 8s);
    EXPECT_EQ(*q.logons[again].answered, guessAt);
}

// 1, 8 or 32 addresses each keep a wrong log-on waiting for a minute: together they
// are answered no more often than one address alone (at 0, 0.5, 1.5, 3.5, 7.5 s and
// then every 8 s: 11 in the minute). The owner, logged on from its home before, is
// answered at once during the attack; from an address it never used, it comes before
// the guessers that have waited since the attack began, within one longest pause,
// also when their clients have just come back (as after the log-on time-out).
TEST(LogonThrottle, ManyAddressesGuessNoFasterThanOne)
{
    for (const bool comeBack : {false, true})
        for (const int addresses : {1, 8, 32}) {
            const std::string name = std::to_string(addresses) + " addresses" + (comeBack ? ", back again" : "");
            Throttle t(500, 8000);
            LogonQueue q(t);
            const auto t0 = Throttle::Clock::time_point{} + 1h;
            const size_t before = q.Arrive("player", "10.0.0.7", true, t0);
            q.RunUntil(t0);
            ASSERT_TRUE(q.logons[before].answered);
            for (int i = 0; i < addresses; ++i)
                q.Arrive("player", "10.1.0." + std::to_string(i + 1), false, t0 + 1ms, true);
            q.RunUntil(t0 + 30s);
            if (comeBack) {
                const size_t waiting = q.logons.size();
                for (size_t n = 0; n < waiting; ++n)
                    if (!q.logons[n].answered && !q.logons[n].gone) {
                        q.Leave(n);
                        q.Arrive(q.logons[n].account, q.logons[n].address, false, t0 + 30s - 1ms, true);
                    }
            }
            const size_t home = q.Arrive("player", "10.0.0.7", true, t0 + 30s);
            const size_t elsewhere = q.Arrive("player", "10.0.0.8", true, t0 + 30s);
            q.RunUntil(t0 + 60s);
            int guesses = 0;
            for (const auto& l : q.logons)
                if (!l.right && l.answered && *l.answered < t0 + 60s) ++guesses;
            EXPECT_LE(guesses, 11) << name;
            EXPECT_GE(guesses, 9) << name;
            ASSERT_TRUE(q.logons[home].answered && q.logons[elsewhere].answered) << name;
            EXPECT_EQ(*q.logons[home].answered, t0 + 30s) << name;
            EXPECT_LE(*q.logons[elsewhere].answered - (t0 + 30s), 8s) << name;
        }
}

// Homes are each account's own: another account logging on from more addresses than
// all homes once held forgets only its own oldest, and the owner, whose account the
// strangers are guessing, still logs on at once from the address it used before.
// Every account's homes are bounded, and so are all of them together.
TEST(LogonThrottle, AnAccountsHomesAreItsOwn)
{
    Throttle t(500, 8000);
    const auto t0 = Throttle::Clock::time_point{} + 1h;
    t.Succeeded("anna", "10.0.0.7", t0);
    auto address = [](size_t i) {
        return "10." + std::to_string(i >> 16) + "." + std::to_string((i >> 8) & 255) + "." + std::to_string(i & 255);
    };
    for (size_t i = 0; i < Throttle::kMaxKept + 104; ++i)
        t.Succeeded("mallory", address(i), t0 + 2s + std::chrono::milliseconds(i));
    for (int i = 0; i < 5; ++i) t.Failed("anna", "10.9.0.1", t0 + 9s); // the strangers wait 8 s
    EXPECT_EQ(t.HomesKept(), 1 + Throttle::kHomesPerAccount);
    const auto later = t0 + 10s;
    EXPECT_EQ(t.Turn("anna", "10.0.0.7", later), later) << "the owner's home";
    EXPECT_GT(t.Turn("anna", "10.0.0.8", later), later) << "a stranger to the account";
    EXPECT_EQ(t.Turn("mallory", address(Throttle::kMaxKept + 103), later), later);

    // All homes taken: the accounts holding the most give theirs up, never anna.
    const size_t accounts = Throttle::kMaxHomes / Throttle::kHomesPerAccount;
    for (size_t a = 0; a < accounts; ++a)
        for (size_t i = 0; i < Throttle::kHomesPerAccount; ++i)
            t.Succeeded("user" + std::to_string(a), address(i), t0 + 20s);
    EXPECT_EQ(t.HomesKept(), Throttle::kMaxHomes);
    EXPECT_EQ(t.Turn("anna", "10.0.0.7", t0 + 30s), t0 + 30s) << "the owner's home";
}

// Connections over the caps are closed as they come when no connection may give way
// (all are logged on); one that ends makes room.
TEST_F(HostileConnections, ConnectionsOverTheCapsAreClosed)
{
    gameserver::Options o = ServerOptions();
    o.accounts.push_back({"bob", "hush", 1, 0, std::nullopt, 0, 0});
    o.accounts.push_back({"carol", "psst", 1, 0, std::nullopt, 0, 0});
    o.maxConnections = 3;
    o.maxConnectionsPerAddress = 2;
    gameserver::GameServer& server = AddServer(o);
    // Logged-on players, who never give way to a newcomer.
    RawClient a1, a2, a3, b1, c1;
    ASSERT_TRUE(a1.Connect("127.0.0.1", server.Port()));
    ASSERT_EQ(a1.Logon("alice", "secret"), 0);
    ASSERT_TRUE(a2.Connect("127.0.0.1", server.Port()));
    ASSERT_EQ(a2.Logon("bob", "hush"), 0);
    EXPECT_FALSE(a3.Connect("127.0.0.1", server.Port())) << "a third from one address";
    ASSERT_TRUE(b1.Connect("127.0.0.1", server.Port(), "127.0.0.2"));
    ASSERT_EQ(b1.Logon("carol", "psst"), 0);
    EXPECT_FALSE(c1.Connect("127.0.0.1", server.Port(), "127.0.0.3")) << "a fourth in all";
    EXPECT_EQ(server.OpenSessions(), 3);
    a1.Close();
    ASSERT_TRUE(SessionsBecome(server, 2));
    RawClient c2;
    EXPECT_TRUE(c2.Connect("127.0.0.1", server.Port(), "127.0.0.3"));
    EXPECT_EQ(c2.Logon("alice", "secret"), 0);
}

// Strangers from three addresses keep opening connections that never log on, more
// than there are seats, and open a new one for each that closes: a player from another
// address still connects and logs on each time, even while the strangers refill between
// its connect and its log-on, and the player logged on before them keeps its seat.
TEST_F(HostileConnections, StrangersCannotFillTheSeats)
{
    gameserver::Options o = ServerOptions();
    o.accounts.push_back({"bob", "hush", 1, 0, std::nullopt, 0, 0});
    o.maxConnections = 6;
    o.maxConnectionsPerAddress = 4;
    gameserver::GameServer& server = AddServer(o);
    RawClient bob;
    ASSERT_TRUE(bob.Connect("127.0.0.1", server.Port(), "127.0.0.9"));
    ASSERT_EQ(bob.Logon("bob", "hush"), 0);

    const char* strangers[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    std::vector<std::unique_ptr<RawClient>> held;
    // Each stranger replaces its connections with new ones: closed ones are refilled.
    auto refill = [&] {
        held.clear();
        for (const char* from : strangers)
            for (int i = 0; i < 4; ++i) {
                held.push_back(std::make_unique<RawClient>());
                held.back()->Connect("127.0.0.1", server.Port(), from);
            }
    };
    for (int attempt = 0; attempt < 10; ++attempt) {
        refill();
        RawClient player;
        const std::string from = "127.0.1." + std::to_string(attempt + 1);
        ASSERT_TRUE(player.Connect("127.0.0.1", server.Port(), from)) << "attempt " << attempt;
        refill();
        EXPECT_EQ(player.Logon("alice", "secret"), 0) << "attempt " << attempt;
        EXPECT_EQ(server.UserOf(server.MachineOf("bob")), "bob") << "attempt " << attempt;
        // Gone before the next attempt, which would otherwise be told it expelled this one.
        player.Close();
        for (int i = 0; i < 2000 && server.MachineOf("alice") != SSMACHINEID::None; ++i)
            std::this_thread::sleep_for(5ms);
    }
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

// Eight addresses each send a wrong log-on at once, after one wrong password has set a
// 100 ms pause: they are answered one account pause after another, not together. The
// owner, from the address it logged on from before, is answered meanwhile.
TEST_F(HostileConnections, ManyAddressesTogetherGuessNoFasterThanOne)
{
    gameserver::Options o = ServerOptions();
    o.wrongPasswordDelayMs = 100;
    o.wrongPasswordMaxDelayMs = 100;
    gameserver::GameServer& server = AddServer(o);
    RawClient owner;
    ASSERT_TRUE(owner.Connect("127.0.0.1", server.Port(), "127.0.0.20"));
    ASSERT_EQ(owner.Logon("alice", "secret"), 0);
    RawClient first;
    ASSERT_TRUE(first.Connect("127.0.0.1", server.Port(), "127.0.0.2"));
    ASSERT_EQ(first.Logon("alice", "guess"), 2);

    std::vector<std::unique_ptr<RawClient>> guessers;
    for (int i = 0; i < 8; ++i) {
        guessers.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(guessers.back()->Connect("127.0.0.1", server.Port(), "127.0.0." + std::to_string(i + 3)));
    }
    const auto sent = std::chrono::steady_clock::now();
    for (auto& g : guessers) ASSERT_TRUE(g->SendLogon("alice", "guess"));
    ASSERT_TRUE(server.WaitForCall(10001, 2 + 8));
    EXPECT_EQ(owner.Logon("alice", "secret"), 0);
    const auto ownerIn = std::chrono::steady_clock::now() - sent;
    for (auto& g : guessers) {
        scriptserver::Request reply;
        EXPECT_TRUE(g->Receive(10002, reply));
    }
    const auto allAnswered = std::chrono::steady_clock::now() - sent;
    // Together they would all be answered after one pause; one after another, the
    // last of them seven pauses after the first.
    EXPECT_GE(allAnswered, 650ms);
    EXPECT_LT(ownerIn, allAnswered - 200ms);
}

// The same attack on the server, with short pauses (10 ms doubling up to 640 ms): the
// owner is answered within the longest pause (where it once waited behind every one of
// the 64), the attacking connections leave as soon as their clients go, and the
// attacking address still waits the longest pause for each guess (reached by seven
// wrong ones first: how many of the flood's get checked before the owner's depends on
// the moment each asks).
TEST_F(HostileConnections, AStrangerCannotLockTheOwnerOut)
{
    gameserver::Options o = ServerOptions();
    o.wrongPasswordDelayMs = 10;
    o.wrongPasswordMaxDelayMs = 640;
    gameserver::GameServer& server = AddServer(o);
    {
        RawClient guesser;
        ASSERT_TRUE(guesser.Connect("127.0.0.1", server.Port()));
        for (int i = 0; i < 7; ++i) ASSERT_EQ(guesser.Logon("alice", "guess"), 2);
    }
    // All 64 connections one address may hold.
    ASSERT_TRUE(SessionsBecome(server, 0));
    std::vector<std::unique_ptr<RawClient>> flood;
    for (int i = 0; i < 64; ++i) {
        flood.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(flood.back()->Connect("127.0.0.1", server.Port()));
        ASSERT_TRUE(flood.back()->SendLogon("alice", "guess"));
    }
    ASSERT_TRUE(server.WaitForCall(10001, 7 + 64));

    RawClient owner;
    ASSERT_TRUE(owner.Connect("127.0.0.1", server.Port(), "127.0.0.2"));
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(owner.Logon("alice", "secret"), 0);
    // 640 ms at most on a quiet machine; behind the flood it would be 40 s.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);

    for (auto& c : flood) c->Close();
    EXPECT_TRUE(SessionsBecome(server, 1)) << server.OpenSessions() << " connections still wait";

    RawClient guesser;
    ASSERT_TRUE(guesser.Connect("127.0.0.1", server.Port()));
    EXPECT_EQ(guesser.Logon("alice", "guess"), 2);
    const auto guessed = std::chrono::steady_clock::now();
    EXPECT_EQ(guesser.Logon("alice", "guess"), 2);
    EXPECT_GE(std::chrono::steady_clock::now() - guessed, 640ms - 10ms);
}

// Whatever the umask, the server's files are its user's alone: the place registry's
// folder 0700 and its file 0600 (a place entry sends clients, with their passwords,
// to the server it names), the game state and its log files 0600. Of the registry's
// files only those of the same user that no one else may write are read.
TEST_F(HostileConnections, RegistryAndStateArePrivate)
{
    struct Umask {
        mode_t saved = ::umask(0);
        ~Umask() { ::umask(saved); }
    } anyMask;
    std::filesystem::create_directories(folders);
    gameserver::Options o = ServerOptions();
    o.registry = folders / "registry";
    o.state = folders / "state.db";
    gameserver::GameServer& server = AddServer(o);
    auto mode = [](const std::filesystem::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 01000;
    };
    EXPECT_EQ(mode(o.registry), 0700u);
    EXPECT_EQ(mode(o.registry / ("127.0.0.1_" + std::to_string(server.Port()) + ".places")), 0600u);
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(mode(o.state.string() + suffix), 0600u) << "state.db" << suffix;

    // Entries planted beside it: only the private file of this user counts.
    auto plant = [&](const char* name, const char* code, mode_t m) {
        const auto file = o.registry / name;
        std::ofstream(file) << code << " 127.0.0.9 4000\n";
        ::chmod(file.c_str(), m);
        return file;
    };
    plant("open.places", "0000000007", 0666);
    plant("group.places", "0000000006", 0620);
    const auto own = plant("own.places", "0000000008", 0600);
    std::filesystem::create_symlink(own, o.registry / "link.places");
    plant("linked.txt", "0000000005", 0600);
    std::filesystem::create_symlink(o.registry / "linked.txt", o.registry / "linked.places");
    struct Case {
        const char* code;
        bool found;
    };
    for (const Case& c :
         {Case{"0000000007", false}, Case{"0000000006", false}, Case{"0000000005", false}, Case{"0000000008", true}}) {
        std::string address;
        unsigned port = 0;
        gameserver::Place place;
        EXPECT_EQ(server.FindPlace(c.code, address, port, place), c.found) << c.code;
    }
}

} // namespace
