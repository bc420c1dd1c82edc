// A small blocking game call's round trip through the real client core and the
// stand-in server, beside a bare TCP ping-pong of the same size on loopback and the
// same ping-pong answered through a reading thread as the client core's is: the
// differences are what the framing, the runtime's request records, the receive
// thread's hand-over and the server's decoding cost. Reports p50 and p99.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "QuietNeighbours.h"
#include "core/LogonLink.h"
#include "core/RHMClient.h"
#include "gameserver/GameServer.h"
#include "platform/AppFolders.h"
#include "platform/Socket.h"

namespace {

using Clock = std::chrono::steady_clock;

void Percentiles(benchmark::State& state, std::vector<double>& micros)
{
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_ClientCoreCall(benchmark::State& state)
{
    gameserver::Options options;
    options.port = 0;
    options.accounts.push_back({"bench", "pw", 1, 0, std::nullopt, 0, 0});
    gameserver::GameServer server(options);
    if (!server.Start()) {
        state.SkipWithError("the stand-in server does not start");
        return;
    }
    QuietNeighbours neighbours;
    CRHMClient client;
    client.SetNeighbours(&neighbours);
    CClientLogonLink link(client);
    LOGONRECORD record{};
    SetLogonText(record.userId, "bench");
    SetLogonText(record.password, "pw");
    DWORD result = 1;
    if (link.Connect("127.0.0.1", static_cast<LONG>(server.Port())) != 0 || link.Logon(record, result) != RPC_OK ||
        result != 0) {
        state.SkipWithError("no log-on");
        return;
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = Clock::now();
        bool left = false;
        if (client.LeaveCurrentPortal(SSMACHINEID::None, SSMACHINEID::None, left) != RPC_OK) {
            state.SkipWithError("call failed");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Percentiles(state, micros);
    client.Disconnect();
    server.Stop();
}
BENCHMARK(BM_ClientCoreCall)->UseRealTime();

// 13 bytes out (a request of one call with its header), 13 bytes back.
constexpr int kBytes = 13;

// Reads exactly n bytes; false when the connection ends first.
bool RecvAll(SOCKET s, char* to, int n)
{
    for (int got = 0; got < n;) {
        const int r = platform::SockRecv(s, to + got, n - got);
        if (r <= 0) return false;
        got += r;
    }
    return true;
}

// A loopback TCP pair whose far end a thread answers with every message it gets.
struct EchoPair {
    SOCKET listener = INVALID_SOCKET;
    SOCKET client = INVALID_SOCKET;
    SOCKET served = INVALID_SOCKET;
    std::thread echo;

    bool Open()
    {
        listener = platform::SockCreate(SOCK_STREAM);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (!platform::SockBind(listener, a) || !platform::SockListen(listener, 1) || !platform::SockName(listener, &a))
            return false;
        client = platform::SockCreate(SOCK_STREAM);
        if (!platform::SockConnect(client, a)) return false;
        served = platform::SockAccept(listener, nullptr);
        if (served == INVALID_SOCKET) return false;
        platform::SockSetNoDelay(client, true);
        platform::SockSetNoDelay(served, true);
        echo = std::thread([s = served] {
            char buffer[kBytes];
            while (RecvAll(s, buffer, kBytes) && platform::SockSend(s, buffer, kBytes) == kBytes) {}
        });
        return true;
    }
    ~EchoPair()
    {
        if (client != INVALID_SOCKET) platform::SockShutdown(client);
        if (echo.joinable()) echo.join();
        for (SOCKET s : {client, served, listener})
            if (s != INVALID_SOCKET) platform::SockClose(s);
    }
};

// The same exchange without any of it, on a loopback TCP pair with an echoing thread.
void BM_RawTcpPingPong(benchmark::State& state)
{
    EchoPair pair;
    if (!pair.Open()) {
        state.SkipWithError("no loopback pair");
        return;
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    char message[kBytes] = {};
    for (auto _ : state) {
        const auto start = Clock::now();
        platform::SockSend(pair.client, message, kBytes);
        if (!RecvAll(pair.client, message, kBytes)) {
            state.SkipWithError("the echo ended");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Percentiles(state, micros);
}
BENCHMARK(BM_RawTcpPingPong)->UseRealTime();

// The raw exchange with the call's threads: the caller sends, a reading thread of
// its own receives the answer and hands it over through the standard library's
// atomic wait, as the client core's receive thread hands a reply to its caller.
// Against the call this leaves the engine's own work; against the bare ping-pong,
// what a third thread and its hand-over cost on this machine.
void BM_RawTcpThroughReaderThread(benchmark::State& state)
{
    EchoPair pair;
    if (!pair.Open()) {
        state.SkipWithError("no loopback pair");
        return;
    }
    std::atomic<unsigned> arrived{0};
    char answer[kBytes] = {};
    std::thread reader([&] {
        char buffer[kBytes];
        while (RecvAll(pair.client, buffer, kBytes)) {
            std::memcpy(answer, buffer, kBytes);
            arrived.fetch_add(1, std::memory_order_release);
            arrived.notify_one();
        }
        arrived.store(~0u, std::memory_order_release); // ended: no answer will come
        arrived.notify_one();
    });
    std::vector<double> micros;
    micros.reserve(1 << 16);
    char message[kBytes] = {};
    unsigned seen = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        platform::SockSend(pair.client, message, kBytes);
        arrived.wait(seen, std::memory_order_acquire);
        seen = arrived.load(std::memory_order_acquire);
        if (seen == ~0u) {
            state.SkipWithError("the echo ended");
            break;
        }
        std::memcpy(message, answer, kBytes);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Percentiles(state, micros);
    platform::SockShutdown(pair.client);
    reader.join();
}
BENCHMARK(BM_RawTcpThroughReaderThread)->UseRealTime();

} // namespace
