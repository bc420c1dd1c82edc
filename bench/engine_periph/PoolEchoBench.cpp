// Echo throughput with many peers: the worker pool receives each framed message
// and sends it back; beside it, a minimal single-thread epoll loop doing the same
// over the same kind of loopback connections. One iteration sends one message on
// every connection and reads every echo.
#include <benchmark/benchmark.h>
#include <sys/epoll.h>

#include <memory>
#include <thread>
#include <vector>

#include "../../tests/engine_periph/SocketPair.h"
#include "radedoziraze/OverlappedIO.h"

namespace {

// Payload size only: a whole frame is 104 bytes, this plus the 4-byte header that both echo
// servers read first.
constexpr int kBody = 100;

// The buffer is first filled with 0x5A at its full size, then the header is written over the
// front, so the body keeps the fill bytes.
std::vector<BYTE> MakeFrame()
{
    std::vector<BYTE> f(4 + kBody, 0x5A);
    kwframe::WriteHeader(f.data(), kwframe::kData, kBody);
    return f;
}

// A TCP read may return less than was asked for, so this loops until n bytes have arrived: if 60
// of 104 come first, the next call asks for 44. A closed connection (0) or an error (negative)
// gives false, with the bytes read so far left in p.
bool ReadExactly(SOCKET s, BYTE* p, int n)
{
    while (n > 0) {
        const int r = platform::SockRecv(s, p, n);
        if (r <= 0) return false;
        p += r;
        n -= r;
    }
    return true;
}

class EchoPool : public CNetIOThreadPool {
public:
    // The workers must end while this class's overrides still exist; by the time the base
    // destructor runs, virtual calls no longer reach them.
    ~EchoPool() override { StopAndWaitForWorkers(); }

protected:
    void OnPeerReceivedPacket(CNetIOPeer* peer, CSSPacket& packet, DWORD) override
    {
        peer->Socket().Send(packet.GetBuffer(), packet.GetSize(), 1);
    }
    bool OnPeerReceiveFailed(CNetIOPeer*, DWORD, DWORD) override { return false; }
    void OnPeerDetached(CNetIOPeer*) override {}
    void OnWorkerThreadStart() override {}
    void OnWorkerThreadEnd() override {}
};

// Sends one frame on each client and reads each echo back.
bool RoundOfEchoes(const std::vector<SOCKET>& clients, const std::vector<BYTE>& frame)
{
    // All sends go out before the first read, so with 64 clients there are 64 echoes in flight at
    // once and the server side has parallel work to do.
    for (SOCKET c : clients) platform::SockSend(c, frame.data(), static_cast<int>(frame.size()));
    std::vector<BYTE> back(frame.size());
    // Reading in client order is fine whatever order the echoes finish in, since an early one
    // waits in its own socket's receive buffer.
    for (SOCKET c : clients)
        if (!ReadExactly(c, back.data(), static_cast<int>(back.size()))) return false;
    return true;
}

void BM_PoolEcho(benchmark::State& state)
{
    const int peers = static_cast<int>(state.range(0));
    EchoPool pool;
    // hardware_concurrency may return 0 when the count is unknown; 2 is used then.
    const int workers =
        static_cast<int>(std::thread::hardware_concurrency() > 0 ? std::thread::hardware_concurrency() : 2);
    pool.SetMaxThreadNum(2 * workers);
    pool.SetThreadPoolSize(static_cast<DWORD>(workers));
    std::vector<std::unique_ptr<CNetIOPeer>> nodes;
    std::vector<SOCKET> clients;
    for (int i = 0; i < peers; ++i) {
        auto [a, b] = testsock::TcpPair();
        // Without this on both ends, Nagle's algorithm could hold back small frames and the result
        // would measure its delay.
        platform::SockSetNoDelay(b, true);
        platform::SockSetNoDelay(a, true);
        // The pool is handed a raw pointer while nodes keeps ownership; the unique_ptr keeps each
        // peer's address fixed as the vector grows.
        nodes.push_back(std::make_unique<CNetIOPeer>());
        nodes.back()->Socket().AttachSockets(a, INVALID_SOCKET);
        pool.AttachPeer(nodes.back().get());
        clients.push_back(b);
    }
    const auto frame = MakeFrame();
    for (auto _ : state)
        if (!RoundOfEchoes(clients, frame)) state.SkipWithError("echo lost");
    state.SetItemsProcessed(state.iterations() * peers);
    for (auto& n : nodes) pool.ClosePeer(n.get());
    for (SOCKET c : clients) platform::SockClose(c);
    // nodes is declared after pool and so is destroyed before it; the workers have to be stopped
    // here, before the peers go away.
    pool.StopAndWaitForWorkers();
}

void BM_PlainEpollEcho(benchmark::State& state)
{
    const int peers = static_cast<int>(state.range(0));
    std::vector<SOCKET> servers, clients;
    for (int i = 0; i < peers; ++i) {
        auto [a, b] = testsock::TcpPair();
        platform::SockSetNoDelay(a, true);
        platform::SockSetNoDelay(b, true);
        servers.push_back(a);
        clients.push_back(b);
    }
    const int ep = epoll_create1(0);
    for (SOCKET s : servers) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = s;
        epoll_ctl(ep, EPOLL_CTL_ADD, s, &ev);
    }
    std::atomic<bool> stop{false};
    std::thread loop([&] {
        std::vector<BYTE> buf(4 + kBody);
        epoll_event evs[64];
        while (!stop.load()) {
            // The 20 ms timeout lets the loop notice stop when no traffic arrives. An error
            // returns -1, which simply skips the inner loop.
            const int n = epoll_wait(ep, evs, 64, 20);
            for (int i = 0; i < n; ++i) {
                const SOCKET s = evs[i].data.fd;
                if (!ReadExactly(s, buf.data(), 4)) continue;
                const int len = kwframe::HeaderLength(buf.data());
                if (!ReadExactly(s, buf.data() + 4, len)) continue;
                platform::SockSend(s, buf.data(), 4 + len);
            }
        }
    });
    const auto frame = MakeFrame();
    for (auto _ : state)
        if (!RoundOfEchoes(clients, frame)) state.SkipWithError("echo lost");
    state.SetItemsProcessed(state.iterations() * peers);
    // The thread is joined before any descriptor is closed, because it may still be waiting on ep
    // or reading a socket.
    stop = true;
    loop.join();
    for (SOCKET s : servers) platform::SockClose(s);
    for (SOCKET c : clients) platform::SockClose(c);
    platform::SockClose(ep);
}

} // namespace

// The echo work runs on other threads, so wall time is measured instead of this thread's CPU time.
BENCHMARK(BM_PoolEcho)->Arg(1)->Arg(16)->Arg(64)->UseRealTime();
BENCHMARK(BM_PlainEpollEcho)->Arg(1)->Arg(16)->Arg(64)->UseRealTime();
