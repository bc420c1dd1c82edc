// The stand-in server goes on serving when the system fails it: an accept that fails
// (a connection gone before it was taken, no descriptors or memory left) is told and
// the next connection is served; a connection that gets no thread is refused and
// closed; only a listening socket that itself fails ends the service, and the server
// says so.
#include <cerrno>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "NetCoreSupport.h"
#include "platform/Socket.h"
#include "platform/Thread.h"

using namespace nettest;
using namespace std::chrono_literals;

namespace {

// The system's faults for one scope, also when an assertion leaves it early.
struct AcceptFaults {
    explicit AcceptFaults(platform::AcceptFaultHook hook) { platform::SetAcceptFaultHook(std::move(hook)); }
    ~AcceptFaults() { platform::SetAcceptFaultHook({}); }
};
struct ThreadStartFaults {
    explicit ThreadStartFaults(platform::ThreadStartFaultHook hook)
    {
        platform::SetThreadStartFaultHook(std::move(hook));
    }
    ~ThreadStartFaults() { platform::SetThreadStartFaultHook({}); }
};

class ServerService : public ClientFixture {
protected:
    // Waits (bounded) until the condition holds.
    template <class Condition>
    static bool Becomes(Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + testwait::kEventWait;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    static bool Told(const gameserver::GameServer& server, size_t from, const std::string& words)
    {
        const std::vector<std::string> notes = server.Notes();
        for (size_t i = from; i < notes.size(); ++i)
            if (notes[i].find(words) != std::string::npos) return true;
        return false;
    }
};

// Each way accepting can fail, twice in a row: each failure is told, and the
// next connection logs on as ever.
TEST_F(ServerService, GoesOnAfterEachAcceptFailure)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    struct Case {
        int error;
        const char* told;
    };
    const Case cases[] = {
        {ECONNABORTED, "a connection went before it was taken"},
        {EPROTO, "a connection went before it was taken"},
        {EPERM, "a connection went before it was taken"},
        {EMFILE, "no descriptors left"},
        {ENFILE, "no descriptors left"},
        {ENOMEM, "no memory left"},
        {ENOBUFS, "no memory left"},
    };
    for (const Case& c : cases) {
        const size_t before = server.Notes().size();
        std::atomic<int> left{2};
        AcceptFaults faults([&] { return left.fetch_sub(1) > 0 ? c.error : 0; });
        // The accept under way takes this one; the faults come with the next ones.
        RawClient first;
        ASSERT_TRUE(first.Connect("127.0.0.1", server.Port())) << c.told;
        ASSERT_TRUE(Becomes([&] { return left.load() < 0; })) << c.told;
        RawClient player;
        ASSERT_TRUE(player.Connect("127.0.0.1", server.Port())) << c.told;
        EXPECT_EQ(player.Logon("alice", "secret"), 0) << c.told;
        EXPECT_TRUE(Told(server, before, c.told)) << c.error;
        EXPECT_TRUE(server.Failure().empty()) << c.told;
    }
}

// A connection whose writer or whose own thread cannot be started is closed at once
// and told; the server holds nothing for it and serves the next.
TEST_F(ServerService, RefusesAConnectionThatGetsNoThread)
{
    gameserver::Options o = ServerOptions();
    o.accounts.push_back({"bob", "hush", 1, 0, std::nullopt, 0, 0});
    gameserver::GameServer& server = AddServer(o);
    RawClient player;
    ASSERT_TRUE(player.Connect("127.0.0.1", server.Port()));
    ASSERT_EQ(player.Logon("alice", "secret"), 0);
    for (const int refused : {1, 2}) { // the writer's start, the session's start
        const size_t before = server.Notes().size();
        {
            std::atomic<int> starts{0};
            ThreadStartFaults faults([&] { return ++starts == refused; });
            RawClient stranger;
            EXPECT_FALSE(stranger.Connect("127.0.0.1", server.Port())) << refused;
            EXPECT_EQ(starts.load(), refused);
        }
        EXPECT_TRUE(Becomes([&] { return Told(server, before, "refused a connection from 127.0.0.1"); })) << refused;
        EXPECT_EQ(server.OpenSessions(), 1) << refused;
        RawClient next;
        ASSERT_TRUE(next.Connect("127.0.0.1", server.Port(), "127.0.0.2")) << refused;
        EXPECT_EQ(next.Logon("bob", "hush"), 0) << refused;
        next.Close();
        EXPECT_TRUE(Becomes([&] { return server.OpenSessions() == 1; })) << refused;
    }
    EXPECT_EQ(server.UserOf(server.MachineOf("alice")), "alice");
}

// A listening socket that fails ends the service, with the reason kept and told; the
// server still stops cleanly.
TEST_F(ServerService, SaysWhyItStopsServing)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    EXPECT_TRUE(server.Failure().empty());
    {
        AcceptFaults faults([] { return EBADF; });
        // Whether the accept under way takes this one or the fault comes first, the
        // next accept fails.
        const SOCKET s = platform::SockCreate(SOCK_STREAM);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(server.Port()));
        ASSERT_TRUE(platform::ParseDotted("127.0.0.1", &a.sin_addr));
        EXPECT_TRUE(platform::SockConnect(s, a));
        EXPECT_TRUE(Becomes([&] { return !server.Failure().empty(); }));
        platform::SockClose(s);
    }
    EXPECT_NE(server.Failure().find("the listening socket failed"), std::string::npos) << server.Failure();
    EXPECT_TRUE(Told(server, 0, "stops serving: the listening socket failed"));
    server.Stop();
}

} // namespace
