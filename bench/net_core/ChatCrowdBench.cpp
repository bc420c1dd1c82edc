// The stand-in server program with a crowd in one place: N peer-style clients (the
// game's own calls on raw connections, each with a reader thread) log on, warp into
// one place and start replication there, so that every avatar reaches everyone; then
// one of them says a line every 10 ms. Reports the lines' delivery to each of the
// others (p50 and p99, from the send to the reader's frame), and the server process's
// resident memory and the CPU it used while the lines went round. Run with 50 and 200
// clients side by side: the goal is p99 under 50 ms and memory linear in clients.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

#include "platform/Socket.h"
#include "radedoziraze/KWSocket.h"
#include "rpc/Records.h"
#include "scriptserver/ScriptServer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kPlace = "1010100001";
constexpr int kLines = 200;
constexpr DWORD kWaitMs = 30000;

// The server program, started with a configuration file; its pid for /proc.
class ServerProcess {
public:
    ~ServerProcess() { Stop(); }
    bool Start(const std::string& config)
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::string program = RHM_GAMESERVER, flag = "--config", file = config;
        char* argv[] = {program.data(), flag.data(), file.data(), nullptr};
        const int r = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (r != 0) {
            ::close(out[0]);
            pid = -1;
            return false;
        }
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        unsigned a = 0, b = 0, d = 0, e = 0;
        return std::sscanf(line.c_str(), "listening on %u.%u.%u.%u:%u", &a, &b, &d, &e, &port) == 5;
    }
    void Stop()
    {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }
    // Resident kilobytes, and user plus system CPU in clock ticks.
    long RssKb() const
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return 0;
    }
    long CpuTicks() const
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t close = all.rfind(')');
        if (close == std::string::npos) return 0;
        std::vector<std::string> fields;
        std::string word;
        for (size_t i = close + 2; i <= all.size(); ++i) {
            if (i == all.size() || all[i] == ' ') {
                fields.push_back(word);
                word.clear();
            } else {
                word += all[i];
            }
        }
        // After the name: state is field 0, utime 11, stime 12.
        return fields.size() > 12 ? std::stol(fields[11]) + std::stol(fields[12]) : 0;
    }
    pid_t pid = -1;
    unsigned port = 0;
};

// The send time of each line, and what the readers measured.
struct Round {
    std::vector<std::atomic<long long>> sentNs = std::vector<std::atomic<long long>>(kLines);
    std::atomic<int> delivered{0};
    std::mutex lock;
    std::vector<double> millis;
};

long long NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

class Peer {
public:
    ~Peer()
    {
        if (m_socket != INVALID_SOCKET) platform::SockShutdown(m_socket);
        if (m_reader.joinable()) m_reader.join();
        m_conn.reset();
        if (m_socket != INVALID_SOCKET) platform::SockClose(m_socket);
    }
    // Connects, logs on, warps into the place and starts replication there.
    bool Enter(unsigned port, const std::string& user)
    {
        m_socket = platform::SockCreate(SOCK_STREAM);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (!platform::SockConnect(m_socket, a)) return false;
        platform::SockSetNoDelay(m_socket, true);
        m_conn = std::make_unique<scriptserver::Connection>(m_socket);
        BYTE hs[20] = {};
        kwframe::WriteHeader(hs, kwframe::kConnectRequest, 8);
        hs[4] = 2;
        kwframe::WriteHeader(hs + 8, kwframe::kConnectConfirm, 0);
        hs[17] = 1;
        BYTE echo[12];
        if (!m_conn->SendRaw(hs, 20) || !m_conn->ReadBytes(echo, 12, kWaitMs)) return false;
        CSSPacket version(CSSPacket::modeStore);
        version << SSVERSIONINFO(1, 5, 50);
        LOGONRECORD record{};
        SetLogonText(record.userId, user.c_str());
        SetLogonText(record.password, "pw");
        CSSPacket logon(CSSPacket::modeStore);
        logon << record;
        CSSPacket warp(CSSPacket::modeStore);
        warp << CString("0000000000") << CString(kPlace) << 0;
        scriptserver::Request reply;
        return Call(500001, version, reply) && Call(10001, logon, reply) && Call(10079, warp, reply) &&
               Call(10059, CSSPacket(CSSPacket::modeStore), reply);
    }
    // Reads every frame from now on; a chat line with a round's mark counts as delivered.
    void Listen(Round& round)
    {
        m_reader = std::thread([this, &round] {
            std::vector<BYTE> body;
            std::vector<double> mine;
            static const char kMark[] = "line#";
            while (m_conn->ReadFrame(body, kWaitMs)) {
                if (body.size() < 8) continue;
                DWORD id = 0;
                std::memcpy(&id, body.data(), 4);
                if (id != 20003 && id != 20009 && id != 20011) continue; // the chat lines
                const auto at = std::search(body.begin(), body.end(), kMark, kMark + 5);
                if (at == body.end()) continue;
                const int line = std::atoi(std::string(at + 5, std::min(at + 12, body.end())).c_str());
                if (line < 0 || line >= kLines) continue;
                mine.push_back(static_cast<double>(NowNs() - round.sentNs[static_cast<size_t>(line)].load()) / 1e6);
                round.delivered.fetch_add(1);
            }
            std::lock_guard<std::mutex> guard(round.lock);
            round.millis.insert(round.millis.end(), mine.begin(), mine.end());
        });
    }
    bool Say(const std::string& text)
    {
        CSSPacket args(CSSPacket::modeStore);
        args << CString(text.c_str()) << static_cast<DWORD>(0xFFFFFFFF);
        return m_conn->SendRequest(10049, m_serial++, args);
    }

private:
    bool Call(DWORD id, const CSSPacket& args, scriptserver::Request& reply)
    {
        return m_conn->SendRequest(id, m_serial++, args) && m_conn->ReadRequestWithId(id + 1, reply, kWaitMs);
    }
    SOCKET m_socket = INVALID_SOCKET;
    std::unique_ptr<scriptserver::Connection> m_conn;
    std::thread m_reader;
    DWORD m_serial = 1;
};

void BM_ChatInACrowd(benchmark::State& state)
{
    const int clients = static_cast<int>(state.range(0));
    char folder[] = "/tmp/rhm-chatcrowd-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no folder");
        return;
    }
    const std::string config = std::string(folder) + "/server.conf";
    {
        std::ofstream out(config);
        out << "listen 127.0.0.1\nport 0\nplace " << kPlace << "\nmax-connections " << clients + 16
            << " per-address=" << clients + 16 << "\n";
        for (int i = 0; i < clients; ++i) out << "account u" << i << " pw\n";
    }
    for (auto _ : state) {
        ServerProcess server;
        if (!server.Start(config)) {
            state.SkipWithError("the server program does not start");
            break;
        }
        const long rssIdle = server.RssKb();
        Round round;
        std::vector<std::unique_ptr<Peer>> peers;
        bool entered = true;
        for (int i = 0; i < clients && entered; ++i) {
            peers.push_back(std::make_unique<Peer>());
            entered = peers.back()->Enter(server.port, "u" + std::to_string(i));
            if (entered) peers.back()->Listen(round);
        }
        if (!entered) {
            state.SkipWithError("a client did not get into the place");
            break;
        }
        const long rssCrowd = server.RssKb();
        const long cpuBefore = server.CpuTicks();
        const auto start = Clock::now();
        for (int line = 0; line < kLines; ++line) {
            round.sentNs[static_cast<size_t>(line)] = NowNs();
            peers[0]->Say("line#" + std::to_string(line) + "#");
            std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * (line + 1)));
        }
        const int expected = kLines * (clients - 1);
        const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
        while (round.delivered.load() < expected && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const long cpu = server.CpuTicks() - cpuBefore;
        const long rssEnd = server.RssKb();
        server.Stop();
        peers.clear();
        std::sort(round.millis.begin(), round.millis.end());
        if (round.millis.empty()) {
            state.SkipWithError("no line arrived");
            break;
        }
        state.counters["delivered_share"] = static_cast<double>(round.millis.size()) / expected;
        state.counters["p50_ms"] = round.millis[round.millis.size() / 2];
        state.counters["p99_ms"] = round.millis[std::min(round.millis.size() - 1, round.millis.size() * 99 / 100)];
        state.counters["server_rss_idle_kB"] = static_cast<double>(rssIdle);
        state.counters["server_rss_kB"] = static_cast<double>(std::max(rssCrowd, rssEnd));
        state.counters["server_kB_per_client"] = static_cast<double>(std::max(rssCrowd, rssEnd) - rssIdle) / clients;
        state.counters["server_cpu_share"] = static_cast<double>(cpu) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / seconds;
    }
    std::error_code ec;
    ::unlink(config.c_str());
    ::rmdir(folder);
}
BENCHMARK(BM_ChatInACrowd)->Arg(50)->Arg(200)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
