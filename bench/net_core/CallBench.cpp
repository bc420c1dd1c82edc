// A small blocking game call's round trip through the real client core and the
// stand-in server, beside a bare TCP ping-pong of the same size on loopback: the
// difference is what the framing, the runtime's request records, the receive
// thread's hand-over and the server's decoding cost. Reports p50 and p99.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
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

// The same exchange without any of it: 13 bytes out (a request of one call with
// its header), 13 bytes back, on a loopback TCP pair with an echoing thread.
void BM_RawTcpPingPong(benchmark::State& state)
{
    const SOCKET listener = platform::SockCreate(SOCK_STREAM);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!platform::SockBind(listener, a) || !platform::SockListen(listener, 1) || !platform::SockName(listener, &a)) {
        state.SkipWithError("no listener");
        return;
    }
    const SOCKET client = platform::SockCreate(SOCK_STREAM);
    platform::SockConnect(client, a);
    const SOCKET served = platform::SockAccept(listener, nullptr);
    platform::SockSetNoDelay(client, true);
    platform::SockSetNoDelay(served, true);
    constexpr int kBytes = 13;
    std::thread echo([served] {
        char buffer[kBytes];
        for (;;) {
            int got = 0;
            while (got < kBytes) {
                const int n = platform::SockRecv(served, buffer + got, kBytes - got);
                if (n <= 0) return;
                got += n;
            }
            if (platform::SockSend(served, buffer, kBytes) != kBytes) return;
        }
    });
    std::vector<double> micros;
    micros.reserve(1 << 16);
    char message[kBytes] = {};
    for (auto _ : state) {
        const auto start = Clock::now();
        platform::SockSend(client, message, kBytes);
        int got = 0;
        while (got < kBytes) {
            const int n = platform::SockRecv(client, message + got, kBytes - got);
            if (n <= 0) break;
            got += n;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Percentiles(state, micros);
    platform::SockClose(client);
    echo.join();
    platform::SockClose(served);
    platform::SockClose(listener);
}
BENCHMARK(BM_RawTcpPingPong)->UseRealTime();

} // namespace
