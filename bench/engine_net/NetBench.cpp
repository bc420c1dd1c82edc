// Side by side on loopback: a blocking remote call round trip against a raw TCP
// ping-pong of the same frames (p50 and p99 as counters), and frame sending
// through the framed socket against raw writev on the same connection.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include "radedoziraze/SSClient.h"
#include "scriptserver/ScriptServer.h"

namespace {

// EchoLoop adds one to the id of each call, so 7001 comes back as 7002, the id ReplyProxy accepts.
// The two constants must stay consecutive, or no reply would match.
constexpr DWORD kCall = 7001;
constexpr DWORD kCallReply = 7002;

// Answers every frame with the same frame, the first value raised by one (a
// request id becomes its reply id; the serial stays).
void EchoLoop(SOCKET s)
{
    // With Nagle's delay off, a small reply leaves at once instead of waiting to be merged with
    // later data, which would distort the round trip times.
    platform::SockSetNoDelay(s, true);
    // A zero SO_RCVTIMEO means no timeout, so the loop can sit idle between frames and still
    // answer the next one.
    platform::SockSetOption(s, SO_RCVTIMEO, 0);
    // Four header bytes plus room for the longest body: WriteHeader takes the length as a WORD,
    // which stops at 65535.
    std::vector<BYTE> frame(4 + 65536);
    for (;;) {
        if (!KWRecvSp(s, frame.data(), 4, nullptr)) return;
        const int n = kwframe::HeaderLength(frame.data());
        if (n > 0 && !KWRecvSp(s, frame.data() + 4, n, nullptr)) return;
        // The id is the first four bytes of the body; a shorter body has none and goes back
        // unchanged.
        if (n >= 4) {
            DWORD id = 0;
            std::memcpy(&id, frame.data() + 4, 4);
            ++id;
            std::memcpy(frame.data() + 4, &id, 4);
        }
        // The length never changes, so the received header is still right for the answer.
        if (!KWSendSp(s, frame.data(), 4 + n, nullptr)) return;
    }
}

class BenchClient : public CSSClient {
public:
    BenchClient() { m_version = SSVERSIONINFO(1, 5, 50); }
    // Disconnecting here, not in the base destructor, ends the connection while this class's
    // overrides still receive the virtual calls.
    ~BenchClient() override { Disconnect(); }
    bool ProcessOtherPacket(SSMACHINEID, CSSPacket&, DWORD) override { return true; }
    bool OnSocketError(DWORD, SOCKTYPE) override { return false; }
    bool OnSendError(DWORD) override { return false; }
};

class ReplyProxy : public CRPCProxy {
public:
    bool IsReply(DWORD id) override { return id == kCallReply; }
};

// Sorts the caller's samples in place, so their time order is lost. With 200 samples p50 is the
// one at index 100 and p99 the one at index 198. Without samples no counters are set.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros)
{
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// Arguments are the bytes after id and serial.
void BM_RpcRoundTrip(benchmark::State& state)
{
    scriptserver::ScriptServer server;
    server.SetScript([](scriptserver::Connection& c) { EchoLoop(c.Socket()); });
    server.Start();
    BenchClient client;
    ReplyProxy proxy;
    client.Attach(&proxy);
    if (client.ConnectToServer("127.0.0.1", server.Port()) != SS_OK) {
        state.SkipWithError("connect failed");
        return;
    }
    CSSPacket args(CSSPacket::modeStore);
    std::vector<BYTE> filler(static_cast<size_t>(state.range(0)), 0x5A);
    args.Write(filler.data(), static_cast<unsigned>(filler.size()));
    std::vector<double> micros;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CSSPacket reply;
        if (RpcInvoke(&client, SSMACHINEID::None, SSMACHINEID::None, kCall, args, reply) != RPC_OK) {
            state.SkipWithError("call failed");
            // After SkipWithError the loop must be left by hand; the samples taken so far are
            // still reported below.
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    ReportPercentiles(state, micros);
    // The proxy is declared after the client and so is destroyed before it; disconnecting first
    // ends the connection while the attached proxy still exists.
    client.Disconnect();
}
BENCHMARK(BM_RpcRoundTrip)->Arg(100)->Arg(2000);

// The same request and reply frames over a raw connected socket.
void BM_RawPingPong(benchmark::State& state)
{
    scriptserver::ScriptServer server({scriptserver::Handshake::Echo, false});
    server.SetScript([](scriptserver::Connection& c) { EchoLoop(c.Socket()); });
    server.Start();
    CKWSocket sock;
    if (!sock.Connect("127.0.0.1", server.Port(), CONNECT_OPTION_2)) {
        state.SkipWithError("connect failed");
        return;
    }
    const SOCKET s = sock.GetTCPSocket();
    // Eight bytes stand for the id and the serial in front of the arguments: an argument of 100
    // gives a body of 108 and a frame of 112 bytes.
    const int body = 8 + static_cast<int>(state.range(0));
    std::vector<BYTE> frame(static_cast<size_t>(4 + body), 0x5A);
    kwframe::WriteHeader(frame.data(), kwframe::kData, static_cast<WORD>(body));
    // The echo keeps the length, so exactly one frame's worth of bytes is read back.
    std::vector<BYTE> in(frame.size());
    std::vector<double> micros;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        KWSendSp(s, frame.data(), static_cast<int>(frame.size()), nullptr);
        KWRecvSp(s, in.data(), static_cast<int>(in.size()), nullptr);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    ReportPercentiles(state, micros);
    sock.Close();
}
BENCHMARK(BM_RawPingPong)->Arg(100)->Arg(2000);

// A connected loopback pair whose far end is drained by a thread.
struct DrainedPair {
    SOCKET listen = INVALID_SOCKET;
    SOCKET near = INVALID_SOCKET;
    SOCKET far = INVALID_SOCKET;
    std::thread drain;
    DrainedPair()
    {
        listen = platform::SockCreate(SOCK_STREAM);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still zero, so the system picks a free one; SockName then
        // writes it back for the connect below.
        platform::SockBind(listen, a);
        platform::SockListen(listen, 1);
        platform::SockName(listen, &a);
        near = platform::SockCreate(SOCK_STREAM);
        // The listen backlog completes this connection before anyone accepts it, which lets one
        // thread do both ends in turn.
        platform::SockConnect(near, a);
        far = platform::SockAccept(listen, nullptr);
        drain = std::thread([s = far] {
            std::vector<BYTE> sink(1 << 16);
            // Without this reading, the socket buffers would fill and the measured sends would
            // block.
            while (platform::SockRecv(s, sink.data(), static_cast<int>(sink.size())) > 0) {}
        });
    }
    ~DrainedPair()
    {
        // The order matters: the shutdown makes the drain's receive return zero, the thread ends
        // and can be joined, and only then are the sockets closed, so none disappears under a
        // running receive.
        platform::SockShutdown(near);
        drain.join();
        platform::SockClose(near);
        platform::SockClose(far);
        platform::SockClose(listen);
    }
};

void BM_FrameSend(benchmark::State& state)
{
    DrainedPair pair;
    CKWSocket sock;
    sock.AttachSockets(pair.near, INVALID_SOCKET);
    std::vector<BYTE> body(static_cast<size_t>(state.range(0)), 1);
    for (auto _ : state) sock.Send(body.data(), static_cast<int>(body.size()), 1);
    // The four header bytes count too: a body of 100 is 104 bytes per iteration, as in
    // BM_RawWritev.
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(body.size() + 4));
    sock.AttachSockets(INVALID_SOCKET, INVALID_SOCKET); // the pair closes its own
}
BENCHMARK(BM_FrameSend)->Arg(100)->Arg(20000);

void BM_RawWritev(benchmark::State& state)
{
    DrainedPair pair;
    std::vector<BYTE> body(static_cast<size_t>(state.range(0)), 1);
    BYTE header[4];
    // Built once, since every iteration sends the same length; the size must fit a WORD, as 20000
    // does.
    kwframe::WriteHeader(header, kwframe::kData, static_cast<WORD>(body.size()));
    for (auto _ : state) {
        // Header and body go out in one system call without first being copied together.
        iovec v[2] = {{header, 4}, {body.data(), body.size()}};
        size_t left = 4 + body.size();
        while (left > 0) {
            const ssize_t n = ::writev(pair.near, v, 2);
            if (n <= 0) break;
            left -= static_cast<size_t>(n);
            // Partial writes are rare on loopback; finish the rest simply.
            if (left > 0) {
                std::vector<BYTE> rest(left);
                KWSendSp(pair.near, body.data() + (body.size() - left), static_cast<int>(left), nullptr);
                left = 0;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(body.size() + 4));
}
BENCHMARK(BM_RawWritev)->Arg(100)->Arg(20000);

} // namespace
