// The client core's own life: start and stop, the per-tick update, socket and send
// errors, the server calls it handles itself and the ones it passes on.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "../support/EventWait.h"
#include "NetCoreSupport.h"
#include "app/Strings.h"
#include "platform/ShellOpen.h"

namespace {

using namespace nettest;

// A ticker with no timer behind it: it records how it was started and stopped and never has a tick
// to give, so in these tests time passes only when a test moves the clock and calls UpdateFrame.
class FakeTicker : public rhmnet::ITicker {
public:
    bool Start(DWORD periodMs, int resolutionMs) override
    {
        // Counted before the outcome is known, so a start that fails still shows up in starts
        // while running stays false.
        ++starts;
        period = periodMs;
        resolution = resolutionMs;
        running = !fail;
        return !fail;
    }
    void Stop() override
    {
        ++stops;
        running = false;
    }
    bool IsRunning() const override { return running; }
    DWORD Pending() const override { return 0; }
    DWORD Take(DWORD) override { return 0; }
    bool Wait(DWORD) override { return false; }

    bool fail = false;
    bool running = false;
    int starts = 0, stops = 0;
    DWORD period = 0;
    int resolution = 0;
};

// Runs the fixture's client by hand on the test's own thread: the ticker is replaced by a fake
// one, and queued messages are handled only when a test pumps them.
class ClientCore : public ClientFixture {
protected:
    FakeTicker& UseFakeTicker()
    {
        auto t = std::make_unique<FakeTicker>();
        // The reference is taken before the move, because the client owns the ticker afterwards.
        // It is good only as long as the client keeps that ticker.
        FakeTicker& ref = *t;
        client->SetTicker(std::move(t));
        return ref;
    }
    void Pump(int messages)
    {
        // Messages arrive from the connection in their own time, so processing at once could find
        // the queue empty. A failed wait ends only this helper, and the calling test goes on to
        // its own checks.
        ASSERT_TRUE(WaitQueued(*client, messages));
        client->ProcessQueuedMessages();
    }
};

TEST_F(ClientCore, StartTwiceStartsTheTickerOnceAndStopIsIdempotent)
{
    FakeTicker& ticker = UseFakeTicker();
    client->Start();
    EXPECT_EQ(ticker.starts, 1);
    EXPECT_EQ(ticker.period, 100u);
    EXPECT_EQ(ticker.resolution, -1);
    // A leftover value that the second Start has to clear, which shows that Start resets the pass
    // count even when the ticker is already running.
    client->m_ticksThisPass = 4;
    client->Start();
    EXPECT_EQ(ticker.starts, 1);
    EXPECT_EQ(client->m_ticksThisPass, 0);
    client->Stop();
    client->Stop();
    EXPECT_EQ(ticker.stops, 1);
    EXPECT_FALSE(client->IsRunning());
    client->Start(); // a fresh ticker run
    EXPECT_EQ(ticker.starts, 2);
}

TEST_F(ClientCore, ATickerThatCannotStartRaisesAndLeavesTheClientStopped)
{
    // Set before Start, since the fake reads it only at the moment it is started.
    UseFakeTicker().fail = true;
    try {
        client->Start();
        ADD_FAILURE() << "no exception";
    } catch (const CKWException& e) {
        EXPECT_NE(std::string(e.what()).find("FATAL ERROR. Cannot create Multimedia Timer"), std::string::npos);
    }
    EXPECT_FALSE(client->IsRunning());
}

TEST_F(ClientCore, StopOfANeverStartedClientKeepsTheConnection)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));
    // Without a Start before it, Stop leaves the connection alone; the same call after Start,
    // further down, closes it.
    client->Stop();
    EXPECT_EQ(client->GetState(), CSSClient::stateConnected);
    UseFakeTicker();
    client->Start();
    client->Stop();
    EXPECT_EQ(client->GetState(), CSSClient::stateDisconnected);
}

TEST_F(ClientCore, AnUpdateHandsTheElapsedTimeToTheConnection)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));
    UseFakeTicker();
    client->Start();
    const DWORD netTime = client->GetNetTime();
    ASSERT_NE(netTime, 0u);
    clock.now += 1000;
    client->UpdateFrame();
    EXPECT_EQ(client->GetNetTime(), netTime + 1000);
    EXPECT_EQ(client->m_lastUpdateTime, clock.now);
    // The clock wraps: the difference still counts forward.
    clock.now = 0xFFFFFF00u;
    // Moved together with the clock so that the step is 0xFFFFFF00 - 0xFFFFFE00 = 0x100, or 256
    // ms, on top of the 1000 ms from the first update.
    client->m_lastUpdateTime = 0xFFFFFE00u;
    client->UpdateFrame();
    EXPECT_EQ(client->GetNetTime(), netTime + 1000 + 0x100);
}

TEST_F(ClientCore, ASilentServerIsReportedByTheNoResponseCheck)
{
    // The connection keeps the tick of the last message it received; the check every
    // 2 s reports a server silent for longer than 30,000,000 ms.
    platform::FakeClock receiveClock(5000);
    // Two clocks are at work here: this one stamps received messages, while the fixture's clock
    // decides when the check is due. It is installed before the log-on so that the log-on's
    // messages are stamped from it too.
    platform::SetClock(&receiveClock);
    struct Restore {
        // Declared after receiveClock and so destroyed before it: the global clock pointer is
        // reset while its target still exists, also when an ASSERT leaves the test early.
        ~Restore() { platform::SetClock(nullptr); }
    } restore;
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));
    UseFakeTicker();
    client->Start();
    EXPECT_FALSE(client->NoResponseFromServer());
    // Exactly at the limit, which does not count as silent yet; the single millisecond added below
    // is what crosses it.
    receiveClock.Advance(30000000);
    clock.now += 2000;
    client->UpdateFrame();
    EXPECT_EQ(neighbours.notResponding, 0);
    receiveClock.Advance(1);
    clock.now += 1000;
    client->UpdateFrame(); // between two checks
    EXPECT_EQ(neighbours.notResponding, 0);
    // The second 1000 ms completes the 2 s since the last check, so the silence that was already
    // too long a moment ago is reported now.
    clock.now += 1000;
    client->UpdateFrame();
    EXPECT_EQ(neighbours.notResponding, 1);
    // A message from the server ends the silence.
    ASSERT_TRUE(client->CanWarpInto(0, "0000000001"));
    clock.now += 2000;
    client->UpdateFrame();
    EXPECT_EQ(neighbours.notResponding, 1);
    client->Stop();
}

TEST_F(ClientCore, RateCountersMeasureOneInterval)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));
    UseFakeTicker();
    client->Start();
    clock.now += 1000;
    client->UpdateFrame(); // the first interval holds the log-on
    // Each call is one request and one answer, adding 3 to both the send and the receive count.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(client->CanWarpInto(0, "0000000001"));
    clock.now += 500;
    client->UpdateFrame(); // not a whole interval yet
    clock.now += 1500;
    client->UpdateFrame();
    // The interval closes only at the second update, after 500 + 1500 ms. That makes 1.5 messages
    // a second, which the whole-number counter gives as 1.
    EXPECT_EQ(client->m_rates.sendsPerSec, 1u); // 3 in 2000 ms
    EXPECT_EQ(client->m_rates.recvsPerSec, 1u);
    EXPECT_GT(client->m_rates.sendBytesPerSec, 0u);
}

TEST_F(ClientCore, OnlyADestroyedConnectionShowsTheLossNotice)
{
    struct Case {
        DWORD error;
        bool notice;
    };
    const Case cases[] = {{WSAECONNRESET, true},   {WSAECONNABORTED, true}, {WSAESHUTDOWN, true},
                          {WSAEWOULDBLOCK, false}, {WSAEMSGSIZE, false},    {WSAETIMEDOUT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        neighbours.chatNotices.clear();
        EXPECT_FALSE(client->OnSendError(c.error));
        EXPECT_FALSE(client->OnSocketError(c.error, SOCKTYPE_STREAM));
        // Both handlers put up the notice on their own, hence two for each lost connection. The
        // return value is false whether or not there is a notice.
        EXPECT_EQ(neighbours.chatNotices.size(), c.notice ? 2u : 0u);
        if (c.notice) {
            EXPECT_EQ(neighbours.chatNotices[0], LoadResString(IDS_DISCONNECTED).str());
        }
    }
}

// A page that is dropped does not restart the interval: after the drop at 4999 ms one more
// millisecond is enough, and after the drop for a pending page the next one opens with no further
// wait.
TEST_F(ClientCore, PagesFromTheServerOpenOneAtATimeAndOnePerFiveSeconds)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));
    const struct {
        DWORD advanceMs;
        bool pending;
        bool opened;
    } steps[] = {
        {0, false, true},     // the first page opens
        {0, false, false},    // a second at once is dropped
        {4999, false, false}, // still within the interval
        {1, false, true},     // five seconds after the last one opened
        {6000, true, false},  // the last one is still being opened
        {0, false, true},
    };
    size_t opened = 0;
    for (const auto& s : steps) {
        clock.now += s.advanceMs;
        // Has to be in place before the message is pumped, because the decision to open or drop is
        // made while it is processed.
        neighbours.pagePending = s.pending;
        server.Broadcast({20049, Results(CString("https://example.org/board"))});
        Pump(1);
        if (s.opened) ++opened;
        EXPECT_EQ(neighbours.webPages.size(), opened) << s.advanceMs;
    }
}

TEST_F(ClientCore, ServerCallsOfTheCoreItself)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));
    EXPECT_FLOAT_EQ(client->m_positionAnnounceThreshold, 10.0f);
    server.Broadcast({20069, Results(3.5f)});
    Pump(1);
    EXPECT_FLOAT_EQ(client->m_positionAnnounceThreshold, 3.5f);

    // The send delay is the server's to set, but never beyond a second.
    server.Broadcast({20071, Results(DWORD{5000})});
    Pump(1);
    // The 5000 ms asked for are cut down to the limit, while the 20 ms sent next lie below it and
    // are taken as they are.
    EXPECT_EQ(CKWSocket::forceLatency.load(), CRHMClient::kMaxSendDelayMs);
    server.Broadcast({20071, Results(DWORD{20})});
    Pump(1);
    EXPECT_EQ(CKWSocket::forceLatency.load(), 20u);
    // The delay is a static of the socket class and outlives this client, so it is set back or
    // later tests would send with it.
    CKWSocket::forceLatency.store(0);

    server.Broadcast({20049, Results(CString("https://example.org/board"))});
    Pump(1);
    EXPECT_EQ(neighbours.webPages, std::vector<std::string>{"https://example.org/board"});
}

TEST_F(ClientCore, UnknownOrUnreadableServerCallsAreDropped)
{
    struct Handlers : CRHMRpcServerToClient_Stub {
        RPCRESULT KnockStarted(SSMACHINEID, SSMACHINEID, const char* knocker) override
        {
            // Stored as a string of its own, so the comparison after processing does not depend on
            // how long the caller's buffer lives.
            knockers.push_back(knocker);
            return RPC_OK;
        }
        std::vector<std::string> knockers;
    } handlers;
    client->SetServerCallHandlers(&handlers);
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));

    // One text exactly at the capacity and one a single byte over it, to pin down the boundary.
    const std::string name300(300, 'k'), name301(301, 'k');
    server.Broadcast({20002, Results(1)});                // not a server call
    server.Broadcast({20147, Results(1)});                // beyond the table
    server.Broadcast({20055, Results(CString(name301))}); // over the text's capacity
    server.Broadcast({20055, Results(CString(name300))});
    // All four are queued before the first is processed, so a bad call that upset the loop would
    // also keep the good one behind it from arriving.
    ASSERT_TRUE(WaitQueued(*client, 4));
    EXPECT_NO_THROW(client->ProcessQueuedMessages());
    EXPECT_EQ(handlers.knockers, std::vector<std::string>{name300});
    EXPECT_EQ(client->GetState(), CSSClient::stateConnected);
    // The handlers are a local of this test and the client belongs to the fixture, which outlives
    // it, so the pointer is withdrawn before they go.
    client->SetServerCallHandlers(nullptr);
}

TEST_F(ClientCore, ShutdownWaitShowsTheStatusWhileTheConnectionEnds)
{
    gameserver::GameServer& server = AddServer(ServerOptions());
    ASSERT_TRUE(LogOn(server));
    client->ShowShutdownWait();
    // The status text comes first and its removal second, and the connection is already down when
    // the call returns.
    EXPECT_EQ(neighbours.status, (std::vector<std::string>{LoadResString(IDS_SHUTTING_DOWN).str(), "<hidden>"}));
    EXPECT_EQ(client->GetState(), CSSClient::stateDisconnected);
}

TEST(WebPageOpener, OnlyWebAddressesReachTheOpenerAsOneArgument)
{
    std::vector<std::vector<std::string>> spawned;
    // Takes the place of starting a process: the argument list is recorded, and true stands for a
    // successful start.
    platform::SetSpawnHook([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    });
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.org/a?b=c", true},
        {"HTTPS://Example.org", true},
        {"https://x/$(id);`id`&a='b'", true}, // harmless: never seen by a shell
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org", false},
        {"http://", false},
        {"http:///path", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {"-http://a", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        spawned.clear();
        EXPECT_EQ(platform::OpenWebAddress(c.url), c.opened);
        if (c.opened) {
            // The address has to arrive unchanged, with its capitals and shell characters, as the
            // one argument after the program name.
            EXPECT_EQ(spawned, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}}));
        } else {
            EXPECT_TRUE(spawned.empty());
        }
    }
    EXPECT_FALSE(platform::IsWebAddress(nullptr));
    // The prefix adds 7 bytes to a text that already has the maximum length, so only the length
    // can be the reason for the refusal.
    EXPECT_FALSE(platform::IsWebAddress(("http://" + std::string(platform::kMaxWebAddressBytes, 'a')).c_str()));
    // Removes the hook, which refers to a local of this test; the next test needs a real process
    // to be started.
    platform::SetSpawnHook({});
}

TEST(WebPageOpener, AnOpenerIsPendingUntilItEnds)
{
    // A stand-in opener on PATH that ends when told to.
    const auto dir = std::filesystem::temp_directory_path() / ("rhm-opener-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // In a block of its own so that the file is closed before it is run: the script must be
        // written out in full, and Linux refuses to execute a file still open for writing.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nwhile [ ! -e '" << (dir / "go").string() << "' ]; do sleep 0.01; done\n";
    }
    // A file made by a stream has no execute permission, and without it the search along PATH
    // would pass over this script.
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string because the pointer from getenv may no longer hold once setenv changes
    // the variable.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    EXPECT_FALSE(platform::WebOpenerRunning());
    ASSERT_TRUE(platform::OpenWebAddress("https://example.org/"));
    // Cannot fail by being late, since the script loops until the go file exists and that is
    // created only on the next line.
    EXPECT_TRUE(platform::WebOpenerRunning());
    std::ofstream(dir / "go").put('1');
    EXPECT_TRUE(testwait::Until([] { return !platform::WebOpenerRunning(); }, std::chrono::milliseconds(5)));
    ::setenv("PATH", oldPath.c_str(), 1);
    // Comes after the wait for the opener's end: with the go file removed too early, the script
    // would never see it and would keep looping.
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

TEST(ClientTicker, CountsTicksAndWakesTheWaiter)
{
    rhmnet::CClientTicker ticker;
    // A period of zero is refused and leaves the ticker stopped, so the valid start after it still
    // works.
    EXPECT_FALSE(ticker.Start(0, -1));
    ASSERT_TRUE(ticker.Start(1, -1));
    EXPECT_FALSE(ticker.Start(1, -1)); // already running
    EXPECT_TRUE(ticker.Wait(testwait::kEventWaitMs));
    // Wait may return after a single tick, so it is repeated until three have gathered, for about
    // 20 s at most (400 times 50 ms).
    for (int i = 0; i < 400 && ticker.Pending() < 3; ++i) ticker.Wait(50);
    const DWORD pending = ticker.Pending();
    ASSERT_GE(pending, 3u);
    EXPECT_EQ(ticker.Take(2), 2u);
    // Only a lower bound, because the ticker is still running and may have added ticks since
    // pending was read.
    EXPECT_GE(ticker.Pending(), pending - 2);
    ticker.Stop();
    EXPECT_FALSE(ticker.IsRunning());
    // Stop keeps the ticks not yet taken, and with no new ones coming the count is exact: asking
    // for 1000 gives just those left and empties it.
    const DWORD left = ticker.Pending();
    EXPECT_EQ(ticker.Take(1000), left);
    EXPECT_EQ(ticker.Pending(), 0u);
}

} // namespace
