// The client connection against the scripted loopback server: connect results and
// end states, the start-up call's retries, the queue of server calls, nested
// requests during a call, and a server that goes away mid-call.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "../support/EventWait.h"
#include "../support/GenerousHandshake.h"
#include "RpcTestSupport.h"
#include "platform/Clock.h"
#include "platform/QuitSignals.h"
#include "radedoziraze/RPCThread.h"
#include "radedoziraze/SSClient.h"
#include "scriptserver/ScriptServer.h"

using scriptserver::Connection;
using scriptserver::Handshake;
using scriptserver::Pack;
using scriptserver::Request;

namespace {

// How long one side waits for what the other is sure to send (or to hold a connection
// until the client leaves): generous, since a loaded machine may not run either for
// seconds. A wait that expects nothing keeps its own short limit.
constexpr DWORD kSureMs = 10000;

// The moment kSureMs from now. Waits that loop until something arrives run against it,
// not against a count of rounds: a round may end at once while a message waits in the
// queue, and on a loaded machine many rounds may pass before the next one arrives.
std::chrono::steady_clock::time_point SureDeadline()
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(kSureMs);
}
// Longer than a waiting caller spins before it sleeps on its event.
constexpr DWORD kWaitSleepsMs = 30;
constexpr DWORD kCall = 7001;
constexpr DWORD kCallReply = 7002;
constexpr DWORD kNested = 8001;

class TestClient : public CSSClient {
public:
    struct Other {
        std::vector<BYTE> bytes;
        int point = -1;
        DWORD sockType = 99;
        DWORD thread = 0;
    };
    std::vector<Other> others;
    std::function<void()> onOther; // runs after each recorded message

    TestClient() { m_version = SSVERSIONINFO(1, 5, 50); }
    ~TestClient() override { Disconnect(); }
    bool ProcessOtherPacket(SSMACHINEID, CSSPacket& m, DWORD sockType) override
    {
        others.push_back({PacketBytes(m), m.GetPoint(), sockType, GetCurrentThreadId()});
        if (onOther) onOther();
        return true;
    }
    bool OnSocketError(DWORD, SOCKTYPE) override { return false; }
    bool OnSendError(DWORD) override { return false; }
};

// Runs request 8001 on the thread that waits; records its argument and thread.
class NestedStub : public CRPCStub {
public:
    std::vector<int> values;
    std::vector<DWORD> threads;
    bool IsRequest(DWORD id) override { return id == kNested; }
    bool ProcessRequest(SSMACHINEID, SSMACHINEID, CSSPacket& m, DWORD) override
    {
        DWORD id = 0, serial = 0;
        int v = 0;
        m >> id;
        if (id != kNested) return false;
        m >> serial >> v;
        values.push_back(v);
        threads.push_back(GetCurrentThreadId());
        return true;
    }
};

struct ClientFixture : ::testing::Test {
    GenerousHandshake handshake;
    scriptserver::ScriptServer server;
    TestClient client;
    rpctest::ReplyProxy proxy{kCallReply};
    NestedStub stub;
    DWORD savedTimeOut = RpcReplyTimeOut;
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        // By default the server keeps each connection until the client leaves.
        server.SetScript([](Connection& c) {
            std::vector<BYTE> b;
            while (c.ReadFrame(b, kSureMs)) {}
        });
        client.Attach(&proxy);
        client.Attach(&stub);
    }
    void TearDown() override { RpcReplyTimeOut = savedTimeOut; }
    SSRESULT Connect() { return client.ConnectToServer("127.0.0.1", server.Port()); }
    RPCRESULT Call(int arg, int* result = nullptr, int bodyBytes = 0)
    {
        CSSPacket args(CSSPacket::modeStore), reply;
        args << arg;
        if (bodyBytes > 0) {
            std::vector<BYTE> filler(static_cast<size_t>(bodyBytes), 0);
            args.Write(filler.data(), static_cast<unsigned>(filler.size()));
        }
        const RPCRESULT r = RpcInvoke(&client, SSMACHINEID::None, SSMACHINEID::None, kCall, args, reply);
        if (r == RPC_OK && result) reply >> *result;
        return r;
    }
};

TEST_F(ClientFixture, ConnectSetsIdsAndNetTimeAndASecondConnectIsAlreadyDone)
{
    SSVERSIONINFO seen;
    std::vector<BYTE> initBody;
    server.SetOptions({Handshake::Echo, false});
    server.SetScript([&](Connection& c) {
        Request r;
        if (!c.ReadRequestWithId(KWRPC_MutualInitialize, r)) return;
        initBody = r.body;
        seen = SSVERSIONINFO(r.args.at(0), r.args.at(1), static_cast<WORD>(r.args.at(2) | (r.args.at(3) << 8)));
        // Reply 500002: the caller's id, the net time, the server's id.
        const BYTE reply[] = {0x22, 0xA1, 0x07, 0x00, r.body[4], r.body[5], r.body[6], r.body[7], 0x01, 0x10,
                              0,    0,    0x88, 0x13, 0,         0,         0x77,      0,         0,    0};
        c.SendFrame(reply, sizeof reply);
        std::vector<BYTE> b;
        c.ReadFrame(b, kSureMs); // hold the connection until the client leaves
    });
    ASSERT_EQ(Connect(), SS_OK);
    EXPECT_EQ(client.GetState(), CSSClient::stateConnected);
    EXPECT_EQ(client.GetThisMachineId(), SSMACHINEID{0x1001});
    EXPECT_EQ(client.GetServerMachineId(), SSMACHINEID{0x77});
    EXPECT_EQ(client.GetNetTime(), 5000u);
    EXPECT_EQ(client.GetServerNetTime(), 5000u);
    EXPECT_EQ(Connect(), SS_ALREADY_DONE);
    EXPECT_EQ(client.GetState(), CSSClient::stateConnected);
    EXPECT_STREQ(client.GetServerAddr().c_str(), "127.0.0.1");
    client.UpdateFrame(100);
    EXPECT_EQ(client.GetNetTime(), 5100u);
    EXPECT_EQ(client.GetUpdateCount(), 1u);
    client.Disconnect();
    EXPECT_EQ(client.GetState(), CSSClient::stateDisconnected);
    EXPECT_EQ(client.GetThisMachineId(), SSMACHINEID::None);
    EXPECT_EQ(client.GetNetTime(), 0u);
    client.UpdateFrame(100);
    EXPECT_EQ(client.GetNetTime(), 0u);
    EXPECT_EQ(client.GetUpdateCount(), 1u);
    ASSERT_TRUE(server.WaitScriptsDone(1)); // the script saw the client leave
    EXPECT_EQ(seen, SSVERSIONINFO(1, 5, 50));
    // MutualInitialize: id 500001, a serial, the version 1, 5, 50.
    ASSERT_EQ(initBody.size(), 12u);
    EXPECT_EQ(std::vector<BYTE>(initBody.begin(), initBody.begin() + 4), (std::vector<BYTE>{0x21, 0xA1, 0x07, 0x00}));
    EXPECT_EQ(std::vector<BYTE>(initBody.begin() + 8, initBody.end()), (std::vector<BYTE>{1, 5, 50, 0}));
}

TEST_F(ClientFixture, RefusedOrFailedConnectEndsDisconnectedWithTheSocketClosed)
{
    struct Case {
        const char* what;
        scriptserver::Options options;
        SSRESULT expected;
    };
    const Case cases[] = {
        {"caller id 0", {Handshake::Echo, true, 0}, SS_REFUSED},
        {"handshake not echoed", {Handshake::Byte9Zero}, SS_CONNECT_FAILED},
    };
    for (const Case& c : cases) {
        server.SetOptions(c.options);
        EXPECT_EQ(Connect(), c.expected) << c.what;
        EXPECT_EQ(client.GetState(), CSSClient::stateDisconnected) << c.what;
        EXPECT_TRUE(client.Socket().IsEmpty()) << c.what;
        EXPECT_EQ(client.GetThisMachineId(), SSMACHINEID::None) << c.what;
    }
    TestClient nobody;
    EXPECT_EQ(nobody.ConnectToServer("127.0.0.1", 1), SS_CONNECT_FAILED);
    EXPECT_STREQ(GetErrorMessage(SS_INIT_FAILED), "N/A");
    EXPECT_STREQ(GetErrorMessage(SS_ALREADY_DONE), "SS_ALREADY_DONE");
}

TEST_F(ClientFixture, ThreeUnansweredStartUpCallsGiveSevenAndNoStaleDisconnectRequest)
{
    platform::FakeClock clock(1000);
    platform::SetClock(&clock); // the 1000 ms pauses between attempts pass at once
    RpcReplyTimeOut = 20;
    std::atomic<int> attempts{0};
    server.SetOptions({Handshake::Echo, false});
    server.SetScript([&](Connection& c) {
        Request r;
        while (c.ReadRequestWithId(KWRPC_MutualInitialize, r, kSureMs)) attempts.fetch_add(1);
    });
    EXPECT_EQ(Connect(), SS_INIT_FAILED);
    ASSERT_TRUE(server.WaitScriptsDone(1)); // the third attempt counted, the connection gone
    EXPECT_EQ(attempts.load(), 3);
    EXPECT_EQ(clock.NowMs(), 3000u); // two pauses of 1000 ms
    EXPECT_EQ(client.GetState(), CSSClient::stateDisconnected);
    platform::SetClock(nullptr);

    // The receive thread of the failed attempt ended and asked for a disconnect;
    // the next connection must not inherit that request.
    RpcReplyTimeOut = INFINITE;
    server.SetOptions({});
    server.SetScript([](Connection& c) {
        std::vector<BYTE> b;
        c.ReadFrame(b, kSureMs);
    });
    ASSERT_EQ(Connect(), SS_OK);
    client.UpdateFrame(100);
    EXPECT_EQ(client.GetState(), CSSClient::stateConnected);
}

// The quit signal cancels every blocked call, again and again: a start-up call that
// was waiting then ends the connect at once, where asking again would hold the way
// out. (An earlier call's time-out left on the thread, as set here, does not hide the
// cancel: each call starts with no error.)
std::atomic<bool> g_quitting{false};

TEST_F(ClientFixture, ACancelledStartUpCallIsNotAskedAgain)
{
    RpcSetLastError(RPC_TIMEOUT);
    platform::SetQuitCheck([] { return g_quitting.load(); });
    platform::FakeClock clock(1000);
    platform::SetClock(&clock);
    RpcReplyTimeOut = INFINITE;
    std::atomic<int> attempts{0};
    server.SetOptions({Handshake::Echo, false});
    server.SetScript([&](Connection& c) {
        Request r;
        while (c.ReadRequestWithId(KWRPC_MutualInitialize, r, kSureMs)) attempts.fetch_add(1);
    });
    std::atomic<bool> connected{false};
    std::thread quitWatcher([&] {
        for (int i = 0; i < 4000 && !connected.load(); ++i) {
            if (attempts.load() > 0) {
                g_quitting.store(true);
                RpcCancelAllBlockedCall();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    EXPECT_EQ(Connect(), SS_INIT_FAILED);
    connected.store(true);
    quitWatcher.join();
    platform::SetQuitCheck(nullptr);
    g_quitting.store(false);
    RpcSetLastError(RPC_OK);
    platform::SetClock(nullptr);
    ASSERT_TRUE(server.WaitScriptsDone(1));
    EXPECT_EQ(attempts.load(), 1);
    EXPECT_EQ(client.GetState(), CSSClient::stateDisconnected);
}

TEST_F(ClientFixture, ServerCallsAreQueuedAndRunOnlyInProcessQueuedMessages)
{
    std::atomic<DWORD> confirmedTick{0};
    std::vector<BYTE> confirmBody;
    server.SetScript([&](Connection& c) {
        c.SendSetNetTime(1, 5000, 40);
        c.SendRequest(9999, 2, Pack(123));
        c.SendRequest(KWRPC_DummyFunc, 3, Pack(5));
        Request r;
        if (c.ReadRequestWithId(KWRPC_ConfirmNetTime, r, kSureMs) && r.args.size() == 4) {
            DWORD tick = 0;
            std::memcpy(&tick, r.args.data(), 4);
            confirmedTick = tick | 0x80000000u; // marks "arrived"
            confirmBody = r.body;
        }
        std::vector<BYTE> b;
        c.ReadFrame(b, 300); // a reply to DummyFunc would show here
        EXPECT_TRUE(b.empty());
    });
    ASSERT_EQ(Connect(), SS_OK);
    while (client.GetRecvQueueAmount() < 3) ASSERT_TRUE(client.WaitForQueuedMessage(kSureMs));
    EXPECT_EQ(client.GetLatency(), 0u); // nothing ran yet
    EXPECT_TRUE(client.others.empty());
    client.ProcessQueuedMessages();
    EXPECT_EQ(client.GetRecvQueueAmount(), 0);
    EXPECT_EQ(client.GetLatency(), 40u);
    EXPECT_EQ(client.GetNetTime(), 5000u);
    EXPECT_EQ(client.GetServerNetTime(), 5000u);
    ASSERT_EQ(client.others.size(), 1u);
    EXPECT_EQ(client.others[0].bytes, rpctest::Dwords({9999, 2, 123}));
    EXPECT_EQ(client.others[0].point, 0);
    EXPECT_EQ(client.others[0].sockType, 0u);
    EXPECT_EQ(client.others[0].thread, GetCurrentThreadId());
    ASSERT_TRUE(server.WaitScriptsDone(1));
    EXPECT_NE(confirmedTick.load(), 0u);
    // ConfirmNetTime: id 500003, a serial, the tick count.
    ASSERT_EQ(confirmBody.size(), 12u);
    EXPECT_EQ(std::vector<BYTE>(confirmBody.begin(), confirmBody.begin() + 4),
              (std::vector<BYTE>{0x23, 0xA1, 0x07, 0x00}));
}

// A server that sends without a pause keeps the queue full: one drain runs only what
// was queued when it began, so the game loop gets back to its own checks (the quit
// signal among them) between drains.
TEST_F(ClientFixture, ADrainRunsOnlyWhatWasQueuedWhenItBegan)
{
    std::atomic<bool> more{false};
    server.SetScript([&](Connection& c) {
        for (DWORD i = 0; i < 3; ++i) c.SendRequest(9999, i, Pack(static_cast<int>(i)));
        for (int i = 0; i < 2000 && !more.load(); ++i) Connection::Delay(5);
        for (DWORD i = 3; i < 6; ++i) c.SendRequest(9999, i, Pack(static_cast<int>(i)));
        std::vector<BYTE> b;
        c.ReadFrame(b, kSureMs);
    });
    ASSERT_EQ(Connect(), SS_OK);
    while (client.GetRecvQueueAmount() < 3) ASSERT_TRUE(client.WaitForQueuedMessage(kSureMs));
    client.onOther = [&] {
        if (more.exchange(true)) return;
        // The first message runs while the other three arrive behind the two left.
        for (const auto end = SureDeadline();
             client.GetRecvQueueAmount() < 5 && std::chrono::steady_clock::now() < end;)
            client.WaitForQueuedMessage(5);
    };
    client.ProcessQueuedMessages();
    EXPECT_EQ(client.others.size(), 3u);
    EXPECT_EQ(client.GetRecvQueueAmount(), 3);
    client.onOther = nullptr;
    client.ProcessQueuedMessages();
    ASSERT_EQ(client.others.size(), 6u);
    EXPECT_EQ(client.others[5].bytes, rpctest::Dwords({9999, 5, 5}));
}

// A drain also stops, leaving the rest queued, once the program is asked to quit (a
// server's pile must not hold the way out) or, with a budget, once the budget is spent
// after a message; one message always runs.
TEST_F(ClientFixture, ADrainStopsAtAQuitRequestOrItsBudget)
{
    server.SetScript([&](Connection& c) {
        for (DWORD i = 0; i < 9; ++i) c.SendRequest(9999, i, Pack(static_cast<int>(i)));
        std::vector<BYTE> b;
        c.ReadFrame(b, kSureMs);
    });
    ASSERT_EQ(Connect(), SS_OK);
    for (const auto end = SureDeadline(); client.GetRecvQueueAmount() < 9 && std::chrono::steady_clock::now() < end;)
        client.WaitForQueuedMessage(5);
    ASSERT_EQ(client.GetRecvQueueAmount(), 9);
    static std::atomic<bool> quitting{false};
    struct Installed {
        platform::FakeClock clock{1000};
        Installed()
        {
            platform::SetClock(&clock);
            platform::SetQuitCheck([] { return quitting.load(); });
        }
        ~Installed()
        {
            platform::SetQuitCheck(nullptr);
            platform::SetClock(nullptr);
            quitting.store(false);
        }
    } installed;
    platform::FakeClock& clock = installed.clock;
    // Each message takes 10 ms of the clock; the second asks to quit.
    client.onOther = [&] {
        clock.Advance(10);
        if (client.others.size() == 2) quitting.store(true);
    };
    client.ProcessQueuedMessages();
    EXPECT_EQ(client.others.size(), 2u);
    EXPECT_EQ(client.GetRecvQueueAmount(), 7);
    quitting.store(false);
    struct Case {
        DWORD budget;
        size_t ran;
    };
    for (const Case c : {Case{25, 3}, Case{0, 1}, Case{INFINITE, 3}}) {
        const size_t before = client.others.size();
        client.ProcessQueuedMessages(c.budget);
        EXPECT_EQ(client.others.size() - before, c.ran) << c.budget;
    }
    EXPECT_EQ(client.GetRecvQueueAmount(), 0);
    EXPECT_EQ(client.others.back().bytes, rpctest::Dwords({9999, 8, 8}));
    client.onOther = nullptr;
}

TEST_F(ClientFixture, AFrameArrivingOneByteAtATimeIsOneMessage)
{
    server.SetScript([](Connection& c) {
        const std::vector<BYTE> body = rpctest::Dwords({9999, 7, 42});
        BYTE header[4];
        kwframe::WriteHeader(header, kwframe::kData, static_cast<WORD>(body.size()));
        std::vector<BYTE> frame(header, header + 4);
        frame.insert(frame.end(), body.begin(), body.end());
        for (BYTE b : frame) {
            c.SendRaw(&b, 1);
            Connection::Delay(1);
        }
        std::vector<BYTE> rest;
        c.ReadFrame(rest, kSureMs);
    });
    ASSERT_EQ(Connect(), SS_OK);
    ASSERT_TRUE(client.WaitForQueuedMessage(kSureMs));
    EXPECT_EQ(client.GetRecvQueueAmount(), 1);
    client.ProcessQueuedMessages();
    ASSERT_EQ(client.others.size(), 1u);
    EXPECT_EQ(client.others[0].bytes, rpctest::Dwords({9999, 7, 42}));
}

// Frames too short to hold a call id (a hostile server sends empty ones without a
// pause): no stub takes them, without an exception each, and they go on as others.
TEST_F(ClientFixture, FramesTooShortForACallIdGoToNoStub)
{
    server.SetScript([](Connection& c) {
        const BYTE bytes[3] = {1, 2, 3};
        for (size_t n : {size_t{0}, size_t{1}, size_t{3}}) c.SendFrame(bytes, n);
        const std::vector<BYTE> body = rpctest::Dwords({9999, 7, 42});
        c.SendFrame(body.data(), body.size());
        std::vector<BYTE> rest;
        c.ReadFrame(rest, kSureMs);
    });
    ASSERT_EQ(Connect(), SS_OK);
    while (client.GetRecvQueueAmount() < 4) ASSERT_TRUE(client.WaitForQueuedMessage(kSureMs));
    EXPECT_NO_THROW(client.ProcessQueuedMessages());
    ASSERT_EQ(client.others.size(), 4u);
    EXPECT_TRUE(client.others[0].bytes.empty());
    EXPECT_EQ(client.others[1].bytes, (std::vector<BYTE>{1}));
    EXPECT_EQ(client.others[2].bytes, (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ(client.others[3].bytes, rpctest::Dwords({9999, 7, 42}));
}

TEST_F(ClientFixture, NestedRequestsDuringACallRunOnTheCallingThreadInOrder)
{
    server.SetScript([](Connection& c) {
        Request r;
        if (!c.ReadRequestWithId(kCall, r)) return;
        c.SendNested(kNested, r.serial, 500, Pack(1));
        c.SendNested(kNested, r.serial, 501, Pack(2));
        c.SendReply(kCallReply, r.serial, Pack(99));
        std::vector<BYTE> b;
        c.ReadFrame(b, kSureMs);
    });
    ASSERT_EQ(Connect(), SS_OK);
    int result = 0;
    EXPECT_EQ(Call(4, &result), RPC_OK);
    EXPECT_EQ(result, 99);
    EXPECT_EQ(stub.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(stub.threads, (std::vector<DWORD>{GetCurrentThreadId(), GetCurrentThreadId()}));
    EXPECT_EQ(client.GetRecvQueueAmount(), 0);
}

// The receive thread hands the reply to the waiting caller however the stream brings
// it, and queues the server calls around it in the wire's order, a server call sent
// after the call has ended too.
TEST_F(ClientFixture, AReplyReachesTheCallerHoweverItArrivesAndTheCallsAroundItKeepTheirOrder)
{
    const auto frame = [](const std::vector<BYTE>& body) {
        std::vector<BYTE> bytes(4);
        kwframe::WriteHeader(bytes.data(), kwframe::kData, static_cast<WORD>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    };
    const std::vector<BYTE> before = frame(rpctest::Dwords({9999, 1, 10}));
    const std::vector<BYTE> after = frame(rpctest::Dwords({9999, 2, 20}));
    const std::vector<BYTE> later = frame(rpctest::Dwords({9999, 3, 30}));
    enum class Way { oneWrite, byteByByte, afterAPause, largeBody, behindNestedRequests };
    const struct {
        const char* what;
        Way way;
    } cases[] = {
        {"the calls and the reply in one write", Way::oneWrite},
        {"the reply a byte at a time", Way::byteByByte},
        {"the reply once the caller's wait has gone to sleep", Way::afterAPause},
        {"a reply larger than the receive buffer", Way::largeBody},
        {"the reply behind nested requests", Way::behindNestedRequests},
    };
    constexpr int kLargeBytes = 3 * CNetIOReceiver::kAheadBytes / 2;
    int done = 0;
    for (const auto& c : cases) {
        std::atomic<bool> callEnded{false};
        server.SetScript([&](Connection& conn) {
            Request r;
            if (!conn.ReadRequestWithId(kCall, r, kSureMs)) return;
            CSSPacket results(CSSPacket::modeStore);
            results << 99;
            if (c.way == Way::largeBody) {
                std::vector<BYTE> filler(kLargeBytes, 0x5A);
                results.Write(filler.data(), static_cast<unsigned>(filler.size()));
            }
            CSSPacket body(CSSPacket::modeStore);
            body << kCallReply << r.serial;
            body.Append(results);
            const std::vector<BYTE> reply = frame(PacketBytes(body));
            std::vector<BYTE> all = before;
            switch (c.way) {
            case Way::byteByByte:
                conn.SendRaw(before.data(), before.size());
                for (BYTE b : reply) {
                    conn.SendRaw(&b, 1);
                    Connection::Delay(1);
                }
                conn.SendRaw(after.data(), after.size());
                break;
            case Way::afterAPause: Connection::Delay(kWaitSleepsMs); [[fallthrough]];
            case Way::oneWrite:
            case Way::largeBody:
                all.insert(all.end(), reply.begin(), reply.end());
                all.insert(all.end(), after.begin(), after.end());
                conn.SendRaw(all.data(), all.size());
                break;
            case Way::behindNestedRequests:
                conn.SendRaw(before.data(), before.size());
                conn.SendNested(kNested, r.serial, 500, Pack(1));
                conn.SendNested(kNested, r.serial, 501, Pack(2));
                conn.SendRaw(reply.data(), reply.size());
                conn.SendRaw(after.data(), after.size());
                break;
            }
            for (const auto end = SureDeadline(); !callEnded.load() && std::chrono::steady_clock::now() < end;)
                Connection::Delay(1);
            conn.SendRaw(later.data(), later.size());
            std::vector<BYTE> b;
            conn.ReadFrame(b, kSureMs); // hold the connection until the client leaves
        });
        client.others.clear();
        stub.values.clear();
        ASSERT_EQ(Connect(), SS_OK) << c.what;
        int result = 0;
        CSSPacket args(CSSPacket::modeStore), reply;
        args << 4;
        ASSERT_EQ(RpcInvoke(&client, SSMACHINEID::None, SSMACHINEID::None, kCall, args, reply), RPC_OK) << c.what;
        callEnded.store(true);
        reply >> result;
        EXPECT_EQ(result, 99) << c.what;
        EXPECT_EQ(reply.GetSize(), 12 + (c.way == Way::largeBody ? kLargeBytes : 0)) << c.what;
        const std::vector<int> nested =
            c.way == Way::behindNestedRequests ? std::vector<int>{1, 2} : std::vector<int>{};
        EXPECT_EQ(stub.values, nested) << c.what;
        for (const auto end = SureDeadline();
             client.GetRecvQueueAmount() < 3 && std::chrono::steady_clock::now() < end;)
            client.WaitForQueuedMessage(10);
        client.ProcessQueuedMessages();
        ASSERT_EQ(client.others.size(), 3u) << c.what;
        EXPECT_EQ(client.others[0].bytes, rpctest::Dwords({9999, 1, 10})) << c.what;
        EXPECT_EQ(client.others[1].bytes, rpctest::Dwords({9999, 2, 20})) << c.what;
        EXPECT_EQ(client.others[2].bytes, rpctest::Dwords({9999, 3, 30})) << c.what;
        client.Disconnect();
        ASSERT_TRUE(server.WaitScriptsDone(++done)) << c.what;
    }
}

// A wait that no reply ends: the time-out, a cancel from another thread and a
// disconnect from another thread each end it, whether the caller's wait still spins
// or has gone to sleep.
TEST_F(ClientFixture, ACallWithoutAReplyEndsAtItsTimeOutACancelOrADisconnect)
{
    enum class End { timeOut, cancel, disconnect };
    // Early: while the caller's wait most likely still spins; late: once it surely sleeps.
    const struct {
        const char* what;
        End end;
        bool late;
        RPCRESULT expected;
    } cases[] = {
        {"time-out", End::timeOut, false, RPC_TIMEOUT},
        {"cancel, early", End::cancel, false, RPC_CANCEL},
        {"cancel, late", End::cancel, true, RPC_CANCEL},
        {"disconnect, early", End::disconnect, false, RPC_CANCEL},
        {"disconnect, late", End::disconnect, true, RPC_CANCEL},
    };
    int done = 0;
    for (const auto& c : cases) {
        std::atomic<bool> asked{false};
        server.SetScript([&](Connection& conn) {
            Request r;
            if (conn.ReadRequestWithId(kCall, r, kSureMs)) asked.store(true);
            std::vector<BYTE> b;
            conn.ReadFrame(b, kSureMs); // never answers; holds the connection until the client leaves
        });
        ASSERT_EQ(Connect(), SS_OK) << c.what;
        RpcReplyTimeOut = c.end == End::timeOut ? 30 : INFINITE;
        std::atomic<DWORD> callerThread{0};
        RPCRESULT result = RPC_OK;
        std::thread caller([&] {
            callerThread.store(GetCurrentThreadId());
            RpcSetLastError(RPC_OK);
            result = Call(1);
        });
        ASSERT_TRUE(testwait::Until([&] { return asked.load(); })) << c.what;
        if (c.late) std::this_thread::sleep_for(std::chrono::milliseconds(kWaitSleepsMs));
        if (c.end == End::cancel) {
            for (const auto end = SureDeadline();
                 !RpcCancelBlockedCall(callerThread.load()) && std::chrono::steady_clock::now() < end;)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (c.end == End::disconnect) client.Disconnect();
        caller.join();
        EXPECT_EQ(result, c.expected) << c.what;
        client.Disconnect();
        ASSERT_TRUE(server.WaitScriptsDone(++done)) << c.what;
    }
}

TEST_F(ClientFixture, ServerClosingMidCallCancelsTheCallAndTheNextUpdateDisconnects)
{
    server.SetScript([](Connection& c) {
        Request r;
        c.ReadRequestWithId(kCall, r);
        c.Close();
    });
    ASSERT_EQ(Connect(), SS_OK);
    RpcSetLastError(RPC_OK);
    EXPECT_EQ(Call(1), RPC_CANCEL);
    EXPECT_TRUE(client.IsDisconnectRequested());
    EXPECT_EQ(client.GetState(), CSSClient::stateConnected);
    // The receive thread has gone: a new call fails at once instead of waiting.
    EXPECT_EQ(Call(2), RPC_SENDERROR);
    client.UpdateFrame(100);
    EXPECT_EQ(client.GetState(), CSSClient::stateDisconnected);
    EXPECT_TRUE(client.Socket().IsEmpty());
}

TEST_F(ClientFixture, GarbageFromTheServerEndsTheConnection)
{
    server.SetScript([](Connection& c) {
        const BYTE garbage[] = {9, 9, 9, 9, 9, 9};
        c.SendRaw(garbage, sizeof garbage);
        std::vector<BYTE> b;
        c.ReadFrame(b, kSureMs);
    });
    ASSERT_EQ(Connect(), SS_OK);
    EXPECT_TRUE(testwait::Until([&] { return client.IsDisconnectRequested(); }));
    client.UpdateFrame(1);
    EXPECT_EQ(client.GetState(), CSSClient::stateDisconnected);
}

// Half of a 60,000-byte frame and then nothing: once the rest has not come for as long
// as a reply may take, the connection ends and says why. A frame whose bytes keep
// coming, each well within that time, is one message however long it takes in all.
TEST_F(ClientFixture, AServerStalledInsideAFrameEndsTheConnection)
{
    RpcReplyTimeOut = 200; // the fixture puts it back
    for (const bool stalls : {true, false}) {
        // Shared with the script's thread, which may outlive this round.
        const auto done = std::make_shared<std::atomic<bool>>(false);
        server.SetScript([stalls, done](Connection& c) {
            const std::vector<BYTE> body = stalls ? std::vector<BYTE>(60000, 7) : rpctest::Dwords({9999, 7, 42});
            BYTE header[4];
            kwframe::WriteHeader(header, kwframe::kData, static_cast<WORD>(body.size()));
            std::vector<BYTE> frame(header, header + 4);
            frame.insert(frame.end(), body.begin(), body.end());
            if (stalls) {
                c.SendRaw(frame.data(), frame.size() / 2);
            } else {
                for (BYTE b : frame) {
                    c.SendRaw(&b, 1);
                    Connection::Delay(20);
                }
            }
            while (!done->load()) Connection::Delay(10); // silent, the connection open
        });
        ASSERT_EQ(Connect(), SS_OK) << stalls;
        if (stalls) {
            EXPECT_TRUE(testwait::Until([&] { return client.IsDisconnectRequested(); }));
            EXPECT_TRUE(client.StalledMidMessage());
        } else {
            ASSERT_TRUE(client.WaitForQueuedMessage(kSureMs));
            EXPECT_FALSE(client.IsDisconnectRequested());
            EXPECT_FALSE(client.StalledMidMessage());
        }
        done->store(true);
        client.Disconnect();
    }
}

TEST_F(ClientFixture, OversizedCallIsASendErrorAndTheConnectionStays)
{
    server.SetScript([](Connection& c) {
        std::vector<BYTE> b;
        c.ReadFrame(b, kSureMs);
    });
    ASSERT_EQ(Connect(), SS_OK);
    EXPECT_EQ(Call(1, nullptr, 20000), RPC_SENDERROR); // 8 + 4 + 20000 bytes
    EXPECT_FALSE(client.IsDisconnectRequested());
    EXPECT_EQ(client.GetState(), CSSClient::stateConnected);
}

} // namespace

TEST_F(ClientFixture, AFloodingServerIsHeldBackByTheBoundedQueueAndNothingIsLost)
{
    // Bounded by count (small frames) and by bytes (large ones); the queue never
    // grows past its bound while the main thread is not draining, and every message
    // arrives once it does.
    const struct {
        const char* what;
        int frames;
        int argBytes;
        size_t maxMessages;
        size_t maxBytes;
    } cases[] = {
        {"count", 3000, 4, 50, 1u << 20},
        {"bytes", 400, 10000, 1000, 100000},
    };
    int done = 0;
    for (const auto& c : cases) {
        server.SetScript([&](Connection& conn) {
            CSSPacket args(CSSPacket::modeStore);
            std::vector<BYTE> filler(static_cast<size_t>(c.argBytes), 0x5A);
            args.Write(filler.data(), static_cast<unsigned>(filler.size()));
            for (int i = 0; i < c.frames; ++i)
                if (!conn.SendRequest(9999, static_cast<DWORD>(i + 1), args)) return;
            std::vector<BYTE> b;
            conn.ReadFrame(b, kSureMs); // hold the connection until the client leaves
        });
        client.others.clear();
        client.SetRecvQueueLimits(c.maxMessages, c.maxBytes);
        ASSERT_EQ(Connect(), SS_OK) << c.what;
        // Let the server fill the queue, then watch it for a while without draining.
        for (const auto end = SureDeadline();
             client.GetRecvQueueAmount() < 2 && std::chrono::steady_clock::now() < end;)
            client.WaitForQueuedMessage(10);
        size_t mostMessages = 0, mostBytes = 0;
        for (int i = 0; i < 30; ++i) {
            mostMessages = std::max(mostMessages, static_cast<size_t>(client.GetRecvQueueAmount()));
            mostBytes = std::max(mostBytes, client.GetRecvQueueBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_LE(mostMessages, c.maxMessages) << c.what;
        EXPECT_LE(mostBytes, c.maxBytes) << c.what;
        EXPECT_GE(mostMessages, std::min(c.maxMessages, c.maxBytes / static_cast<size_t>(c.argBytes + 8)) / 2)
            << c.what;
        for (const auto end = SureDeadline();
             client.others.size() < static_cast<size_t>(c.frames) && std::chrono::steady_clock::now() < end;) {
            client.ProcessQueuedMessages();
            client.WaitForQueuedMessage(10);
        }
        client.ProcessQueuedMessages();
        ASSERT_EQ(client.others.size(), static_cast<size_t>(c.frames)) << c.what;
        EXPECT_EQ(client.others.back().bytes.size(), static_cast<size_t>(8 + c.argBytes)) << c.what;
        EXPECT_EQ(client.GetRecvQueueBytes(), 0u) << c.what;
        client.Disconnect();
        ASSERT_TRUE(server.WaitScriptsDone(++done)) << c.what;
    }
}

TEST_F(ClientFixture, DisconnectEndsAReceiveThreadWaitingForRoom)
{
    server.SetScript([](Connection& conn) {
        for (int i = 0; i < 100; ++i)
            if (!conn.SendRequest(9999, static_cast<DWORD>(i + 1), Pack(i))) return;
        std::vector<BYTE> b;
        conn.ReadFrame(b, kSureMs);
    });
    client.SetRecvQueueLimits(4, 0);
    ASSERT_EQ(Connect(), SS_OK);
    for (const auto end = SureDeadline(); client.GetRecvQueueAmount() < 4 && std::chrono::steady_clock::now() < end;)
        client.WaitForQueuedMessage(10);
    EXPECT_EQ(client.GetRecvQueueAmount(), 4);
    client.Disconnect(); // joins the receive thread, which waits for room
    EXPECT_EQ(client.GetState(), CSSClient::stateDisconnected);
}
