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

// A wrong password slows its account from every address and its address for every
// account. Log-ons from one address take turns; the account's pause only runs from
// its last wrong password. A right password clears the account, time the address.
TEST(LogonThrottle, AddressesTakeTurnsAccountsPause)
{
    Throttle t(100, 400);
    const auto t0 = Throttle::Clock::time_point{} + 1h;
    t.Failed("anna", "10.0.0.1", t0);
    EXPECT_EQ(t.AccountReady("anna", t0), t0 + 100ms); // the account, from anywhere
    EXPECT_EQ(t.AccountReady("bob", t0), t0);
    EXPECT_EQ(t.AccountReady("", t0), t0);                     // an unknown id: no account pause
    EXPECT_EQ(t.Turn("10.0.0.2", t0, t0), t0);                 // another address: at once
    EXPECT_EQ(t.Turn("10.0.0.1", t0, t0), t0 + 100ms);         // the address, for any account
    EXPECT_EQ(t.Turn("10.0.0.2", t0 + 100ms, t0), t0 + 100ms); // the account's pause holds elsewhere
    // At its moment the address's turn is taken once; the next one a pause later.
    EXPECT_EQ(t.Turn("10.0.0.1", t0, t0 + 100ms), t0 + 100ms);
    EXPECT_EQ(t.Turn("10.0.0.1", t0, t0 + 100ms), t0 + 200ms);
    // Turns taken do not move the account's pause.
    EXPECT_EQ(t.AccountReady("anna", t0 + 50ms), t0 + 100ms);
    t.Failed("anna", "10.0.0.2", t0 + 200ms); // the second wrong one: 200 ms
    EXPECT_EQ(t.AccountReady("anna", t0 + 200ms), t0 + 400ms);
    t.Succeeded("anna");
    EXPECT_EQ(t.AccountReady("anna", t0 + 200ms), t0 + 200ms);
    EXPECT_EQ(t.Turn("10.0.0.2", t0 + 200ms, t0 + 200ms), t0 + 300ms); // its address still pauses
    EXPECT_EQ(t.AccountsKept(), 0u);
    const auto later = t0 + Throttle::kForgetAfter + 1s;
    EXPECT_EQ(t.Turn("10.0.0.1", later, later), later);
    EXPECT_EQ(t.AddressesKept(), 1u); // 10.0.0.2 fades when it is next looked at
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
    EXPECT_GT(t.Turn("10.0.16.99", t0 + 4195ms, t0 + 4195ms), t0 + 4195ms);
}

// The server's waiting, on a clock of the test's own: each log-on asks for its
// turn, waits until the moment it is told and asks again; once it has its turn its
// password is checked at once. A log-on whose client has gone asks no more.
class LogonQueue {
public:
    using Time = Throttle::Clock::time_point;
    struct Logon {
        std::string account, address;
        bool right = false;
        Time arrived{}, notBefore{}, ask{};
        std::optional<Time> answered;
        bool gone = false;
    };
    explicit LogonQueue(Throttle& throttle) : m_throttle(throttle) {}

    size_t Arrive(const std::string& account, const std::string& address, bool right, Time now)
    {
        Logon l{account, address, right, now, m_throttle.AccountReady(account, now), now, std::nullopt, false};
        logons.push_back(l);
        return logons.size() - 1;
    }
    // Runs the waiting log-ons in the order of their moments, up to `until`.
    void RunUntil(Time until)
    {
        for (;;) {
            Logon* next = nullptr;
            for (Logon& l : logons)
                if (!l.answered && !l.gone && (!next || l.ask < next->ask)) next = &l;
            if (!next || next->ask > until) return;
            const Time now = next->ask;
            const Time turn = m_throttle.Turn(next->address, next->notBefore, now);
            if (turn > now) {
                next->ask = turn;
                continue;
            }
            next->answered = now;
            if (next->right) m_throttle.Succeeded(next->account);
            else m_throttle.Failed(next->account, next->address, now);
        }
    }
    std::vector<Logon> logons;

private:
    Throttle& m_throttle;
};

// Five wrong passwords for an account from one address, then 64 connections from it
// each sending a wrong log-on without waiting for the answer: the owner, from another
// address, is answered within the longest pause, while the attacking address still
// gets one guess per doubled pause, before and after the owner's log-on.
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
    // address's pause after its last check, a guess from the owner's does not.
    for (size_t n : flood) q.logons[n].gone = true;
    const auto guessAt = checked.back() + 1ms;
    const size_t guesser = q.Arrive("player", attacker, false, guessAt);
    const size_t again = q.Arrive("player", home, true, guessAt);
    q.RunUntil(guessAt + 1h);
    ASSERT_TRUE(q.logons[guesser].answered && q.logons[again].answered);
    EXPECT_EQ(*q.logons[guesser].answered, checked.back() + 8s);
    EXPECT_LE(*q.logons[again].answered - guessAt, 8s);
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

// The same attack on the server, with short pauses (10 ms doubling up to 640 ms): the
// owner is answered within the longest pause (where it once waited behind every one of
// the 64), the attacking connections leave as soon as their clients go, and the
// attacking address still waits a doubled pause for each guess.
TEST_F(HostileConnections, AStrangerCannotLockTheOwnerOut)
{
    gameserver::Options o = ServerOptions();
    o.wrongPasswordDelayMs = 10;
    o.wrongPasswordMaxDelayMs = 640;
    gameserver::GameServer& server = AddServer(o);
    {
        RawClient guesser;
        ASSERT_TRUE(guesser.Connect("127.0.0.1", server.Port()));
        for (int i = 0; i < 5; ++i) ASSERT_EQ(guesser.Logon("alice", "guess"), 2);
    }
    // All 64 connections one address may hold.
    ASSERT_TRUE(SessionsBecome(server, 0));
    std::vector<std::unique_ptr<RawClient>> flood;
    for (int i = 0; i < 64; ++i) {
        flood.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(flood.back()->Connect("127.0.0.1", server.Port()));
        ASSERT_TRUE(flood.back()->SendLogon("alice", "guess"));
    }
    ASSERT_TRUE(server.WaitForCall(10001, 5 + 64));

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
