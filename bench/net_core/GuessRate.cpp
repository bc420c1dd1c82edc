// Measures in real time how fast passwords of one account can be guessed on the
// stand-in server with its usual pauses (500 ms doubling up to 8 s): 1, 8 and 32
// loopback addresses guess at once, two connections each, each sending its next
// wrong log-on as soon as the last is answered, for a minute per round. Meanwhile the
// account's owner logs on halfway through, from the address it logged on from before
// the round and from one it never used; how long each took is printed.
//
//   measure_guess_rate [seconds per round, 60]
//
// Run by hand (minutes of wall time); not part of the test command.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RawClient.h"
#include "gameserver/GameServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// One guessing connection: reconnects when the server closes it (the log-on
// time-out), counts the wrong-password answers it gets.
void Guess(unsigned port, const std::string& from, const std::atomic<bool>& stop, std::atomic<int>& answered)
{
    while (!stop.load()) {
        nettest::RawClient c;
        if (!c.Connect("127.0.0.1", port, from)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        while (!stop.load()) {
            if (!c.SendLogon("player", "guess")) break;
            scriptserver::Request reply;
            // Long enough for any pause; the loop ends at the server's time-out at the latest.
            if (!c.Receive(10002, reply, 60000)) break;
            if (!stop.load()) answered.fetch_add(1);
        }
    }
}

// Seconds from connecting to the answer of a right log-on; -1 when none came.
double OwnerLogsOn(unsigned port, const std::string& from)
{
    const auto start = Clock::now();
    nettest::RawClient c;
    if (!c.Connect("127.0.0.1", port, from)) return -1;
    if (!c.SendLogon("player", "secret")) return -1;
    scriptserver::Request reply;
    if (!c.Receive(10002, reply, 600000)) return -1;
    LOGONRECORD record{};
    CSSPacket results(CSSPacket::modeLoad);
    results.Assign(reply.args.data(), static_cast<int>(reply.args.size()));
    DWORD result = 99;
    results >> record >> result;
    if (result != 0) return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Round(int addresses, int seconds)
{
    gameserver::Options o;
    o.port = 0;
    o.accounts.push_back({"player", "secret", 1, 0, std::nullopt, 0, 0});
    gameserver::GameServer server(o);
    if (!server.Start()) {
        std::fprintf(stderr, "cannot start the server: %s\n", server.StartError().c_str());
        std::exit(1);
    }
    const std::string home = "127.0.2.1";
    if (OwnerLogsOn(server.Port(), home) < 0) std::fprintf(stderr, "the owner's first log-on failed\n");

    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> guessers;
    for (int a = 0; a < addresses; ++a)
        for (int c = 0; c < 2; ++c)
            guessers.emplace_back(Guess, server.Port(), "127.0.1." + std::to_string(a + 1), std::cref(stop),
                                  std::ref(answered));
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds / 2));
    const double fromHome = OwnerLogsOn(server.Port(), home);
    std::atomic<double> elsewhere{-2};
    std::thread newcomer([&] { elsewhere = OwnerLogsOn(server.Port(), "127.0.3.1"); });
    std::this_thread::sleep_until(start + std::chrono::seconds(seconds));
    const int guesses = answered.load();
    const double minutes = std::chrono::duration<double>(Clock::now() - start).count() / 60.0;
    // The newcomer waits at most one longest pause per guessing address.
    newcomer.join();
    stop = true;
    server.Stop();
    for (auto& t : guessers) t.join();
    std::printf("%2d addresses: %3d wrong passwords answered in %.2f min (%.1f a minute); owner from its home "
                "%.3f s, from a new address %.3f s\n",
                addresses, guesses, minutes, guesses / minutes, fromHome, elsewhere.load());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    if (seconds < 2) {
        std::fprintf(stderr, "usage: measure_guess_rate [seconds per round, at least 2]\n");
        return 2;
    }
    for (const int addresses : {1, 8, 32}) Round(addresses, seconds);
    return 0;
}
