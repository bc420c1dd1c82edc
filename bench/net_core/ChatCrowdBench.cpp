// The stand-in server program with a crowd in one place: N peer-style clients (the
// game's own calls on raw connections, read by two threads for all) log on, warp into
// one place and start replication there, so that every avatar reaches everyone; then
// lines are said at a steady pace. Reports the lines' delivery to each of the others
// (p50 and p99, from the send to the reader's frame), and the server process's
// resident memory and the CPU it used while the lines went round.
//
// Two paces per crowd. The lively place: a player who chats says a line every 20 s
// or so, so the whole crowd says clients/20 lines a second, each from a player in
// turn (10 a second for 200). The flood: one player says a line every 10 ms (100 a
// second, ten times the lively 200), so that one session's relay carries all of it.
// The goal is p99 under 50 ms and memory linear in clients.
#include <benchmark/benchmark.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchStart.h"
#include "GameServerProcess.h"
#include "RawClient.h"
#include "platform/IoPort.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kPlace = "1010100001";
constexpr DWORD kWaitMs = 30000;
// Every case says lines for about this long (at least 10 lines).
constexpr int kSayingMs = 3000;

// A number of a process's status (resident kilobytes, threads), and its user plus
// system CPU in clock ticks.
long StatusNumber(pid_t pid, const std::string& name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name, 0) == 0) return std::stol(line.substr(name.size()));
    return 0;
}

long CpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = all.rfind(')');
    if (close == std::string::npos) return 0;
    long utime = 0, stime = 0;
    // After the name: state is field 0, utime 11, stime 12.
    if (std::sscanf(all.c_str() + close + 2, "%*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %ld %ld", &utime, &stime) !=
        2)
        return 0;
    return utime + stime;
}

long long NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The send time of each line, and what the readers measured.
struct Round {
    explicit Round(int lines) : sentNs(static_cast<size_t>(lines)) {}
    std::vector<std::atomic<long long>> sentNs;
    std::atomic<int> delivered{0};
    std::atomic<int> settled{0};
    std::vector<double> millis;
};

class Peer {
public:
    ~Peer()
    {
        if (m_client.Socket() != INVALID_SOCKET) platform::SockShutdown(m_client.Socket());
    }
    // Connects, logs on, warps into the place and starts replication there.
    bool Enter(unsigned port, const std::string& user)
    {
        if (!m_client.Connect("127.0.0.1", port)) return false;
        platform::SockSetNoDelay(m_client.Socket(), true);
        return m_client.Logon(user.c_str(), "pw") == 0 && m_client.EnterPlace(kPlace);
    }
    SOCKET Socket() const { return m_client.Socket(); }
    // Takes whatever has arrived in one receive and splits it into frames, as a game
    // client's receive thread does; a chat line with a round's mark counts as
    // delivered. False once the connection has ended.
    bool Take(Round& round)
    {
        const int got =
            platform::SockRecv(Socket(), m_buffer.data() + m_have, static_cast<int>(m_buffer.size() - m_have));
        if (got <= 0) return false;
        m_have += static_cast<size_t>(got);
        const long long now = NowNs();
        size_t at = 0;
        while (m_have - at >= 4) {
            const size_t body = kwframe::HeaderLength(m_buffer.data() + at);
            if (m_have - at < 4 + body) break;
            Count(m_buffer.data() + at + 4, body, now, round);
            at += 4 + body;
        }
        std::memmove(m_buffer.data(), m_buffer.data() + at, m_have - at);
        m_have -= at;
        return true;
    }
    const std::vector<double>& Measured() const { return m_millis; }
    platform::IoPort::WatchHandle watch = nullptr;
    bool Say(const std::string& text)
    {
        CSSPacket args(CSSPacket::modeStore);
        args << CString(text.c_str()) << static_cast<DWORD>(0xFFFFFFFF);
        return m_client.Send(10049, args);
    }

private:
    void Count(const BYTE* body, size_t n, long long now, Round& round)
    {
        static const char kMark[] = "line#";
        static const char kSettle[] = "settle#";
        if (n < 8) return;
        DWORD id = 0;
        std::memcpy(&id, body, 4);
        if (id != 20003 && id != 20009 && id != 20011) return; // the chat lines
        const BYTE* end = body + n;
        if (std::search(body, end, kSettle, kSettle + 7) != end) {
            if (!m_settled) round.settled.fetch_add(1);
            m_settled = true;
            return;
        }
        const BYTE* at = std::search(body, end, kMark, kMark + 5);
        if (at == end) return;
        const int line = std::atoi(std::string(at + 5, std::min(at + 12, end)).c_str());
        if (line < 0 || static_cast<size_t>(line) >= round.sentNs.size()) return;
        m_millis.push_back(static_cast<double>(now - round.sentNs[static_cast<size_t>(line)].load()) / 1e6);
        round.delivered.fetch_add(1);
    }

    nettest::RawClient m_client;
    std::vector<BYTE> m_buffer = std::vector<BYTE>(64 << 10);
    size_t m_have = 0;
    bool m_settled = false;
    std::vector<double> m_millis;
};

// Two threads read every client's frames as they arrive (the port hands a socket to
// one thread at a time): a reader thread per client would put hundreds of threads of
// the benchmark's own beside the server's on the same cores, and their waits for a
// core into what it measures.
class Readers {
public:
    explicit Readers(Round& round) : m_round(round)
    {
        for (int i = 0; i < 2; ++i) m_threads.emplace_back([this] { Run(); });
    }
    ~Readers() { Stop(); }
    bool Watch(Peer& peer)
    {
        // The first event may be taken before Watch returns the handle to re-arm with.
        std::lock_guard<std::mutex> guard(m_watching);
        peer.watch = m_port.Watch(peer.Socket(), reinterpret_cast<std::uintptr_t>(&peer), 0);
        return peer.watch != nullptr;
    }
    void Stop()
    {
        m_stop.store(true);
        for (std::thread& t : m_threads) t.join();
        m_threads.clear();
    }

private:
    void Run()
    {
        platform::IoPort::Entry e;
        while (!m_stop.load()) {
            if (!m_port.Wait(e, 50) || e.posted) continue;
            Peer& peer = *reinterpret_cast<Peer*>(e.key);
            const bool open = peer.Take(m_round);
            platform::IoPort::WatchHandle watch = nullptr;
            {
                std::lock_guard<std::mutex> guard(m_watching);
                watch = peer.watch;
            }
            if (open) m_port.Rearm(watch);
            else m_port.Unwatch(watch);
        }
    }

    Round& m_round;
    platform::IoPort m_port;
    std::mutex m_watching;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// Arguments: clients, milliseconds between two lines, how many of the clients take
// turns saying them.
void BM_ChatInACrowd(benchmark::State& state)
{
    const int clients = static_cast<int>(state.range(0));
    const int everyMs = static_cast<int>(state.range(1));
    const int speakers = static_cast<int>(std::min<int64_t>(state.range(2), clients));
    const int lines = std::max(10, kSayingMs / everyMs);
    char folder[] = "/tmp/rhm-chatcrowd-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no folder");
        return;
    }
    const std::string config = std::string(folder) + "/server.conf";
    {
        std::ofstream out(config);
        out << "listen 127.0.0.1\nplace " << kPlace << "\nmax-connections " << clients + 16
            << " per-address=" << clients + 16 << "\n";
        for (int i = 0; i < clients; ++i) out << "account u" << i << " pw\n";
    }
    for (auto _ : state) {
        nettest::GameServerProcess server;
        if (!server.Start(RHM_GAMESERVER, {"--config", config})) {
            state.SkipWithError("the server program does not start");
            break;
        }
        const long rssIdle = StatusNumber(server.Pid(), "VmRSS:");
        Round round(lines);
        std::vector<std::unique_ptr<Peer>> peers;
        Readers readers(round);
        bool entered = true;
        for (int i = 0; i < clients && entered; ++i) {
            peers.push_back(std::make_unique<Peer>());
            entered = peers.back()->Enter(server.Port(), "u" + std::to_string(i)) && readers.Watch(*peers.back());
        }
        if (!entered) {
            state.SkipWithError("a client did not get into the place");
            break;
        }
        // The arrivals' replication (every cast to everyone) is still going out when
        // the last client is in, and the last ones join the place only after their
        // answer: lines said until every other client has one mark the end of it, so
        // that what follows measures the chat and not the crowd's arrival.
        const auto lastIn = Clock::now();
        const auto settling = lastIn + std::chrono::milliseconds(kWaitMs);
        while (round.settled.load() < clients - 1 && Clock::now() < settling) {
            peers[0]->Say("settle#");
            for (int i = 0; i < 20 && round.settled.load() < clients - 1; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const double settleMs = std::chrono::duration<double, std::milli>(Clock::now() - lastIn).count();
        const long rssCrowd = StatusNumber(server.Pid(), "VmRSS:");
        const long threads = StatusNumber(server.Pid(), "Threads:");
        const long cpuBefore = CpuTicks(server.Pid());
        const auto start = Clock::now();
        for (int line = 0; line < lines; ++line) {
            round.sentNs[static_cast<size_t>(line)] = NowNs();
            peers[static_cast<size_t>(line % speakers)]->Say("line#" + std::to_string(line) + "#");
            std::this_thread::sleep_until(start + std::chrono::milliseconds(everyMs * (line + 1)));
        }
        const int expected = lines * (clients - 1);
        const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
        while (round.delivered.load() < expected && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const long cpu = CpuTicks(server.Pid()) - cpuBefore;
        const long rssEnd = StatusNumber(server.Pid(), "VmRSS:");
        server.Stop();
        readers.Stop();
        for (const auto& peer : peers)
            round.millis.insert(round.millis.end(), peer->Measured().begin(), peer->Measured().end());
        peers.clear();
        std::sort(round.millis.begin(), round.millis.end());
        if (round.millis.empty()) {
            state.SkipWithError("no line arrived");
            break;
        }
        state.counters["delivered_share"] = static_cast<double>(round.millis.size()) / expected;
        state.counters["p50_ms"] = round.millis[round.millis.size() / 2];
        state.counters["p99_ms"] = round.millis[std::min(round.millis.size() - 1, round.millis.size() * 99 / 100)];
        state.counters["settle_ms"] = settleMs;
        state.counters["server_threads"] = static_cast<double>(threads);
        state.counters["server_rss_idle_kB"] = static_cast<double>(rssIdle);
        state.counters["server_rss_kB"] = static_cast<double>(std::max(rssCrowd, rssEnd));
        state.counters["server_kB_per_client"] = static_cast<double>(std::max(rssCrowd, rssEnd) - rssIdle) / clients;
        state.counters["server_cpu_share"] =
            static_cast<double>(cpu) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / seconds;
    }
    ::unlink(config.c_str());
    ::rmdir(folder);
}
void Crowds(benchmark::internal::Benchmark* b)
{
    // The smoke run of the test command: one small crowd's short flood.
    if (benchsupport::Smoke()) {
        b->Args({5, 10, 1});
        return;
    }
    b->Args({50, 400, 50})      // lively: 2.5 lines a second
        ->Args({200, 100, 200}) // lively: 10 lines a second
        ->Args({50, 10, 1})     // flood
        ->Args({200, 10, 1});   // flood
}
BENCHMARK(BM_ChatInACrowd)
    ->ArgNames({"clients", "every_ms", "speakers"})
    ->Apply(Crowds)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
