// The proxy, the stub and the server mirror on the engine's runtimes: a client
// runtime and a server runtime joined back to back in memory, so requests, replies,
// server calls and nested requests travel as the real bodies.
#include <deque>

#include "RpcTestSupport.h"
#include "rpc/ServerMirror.h"
#include "rpc/Stub.h"

namespace {

// The two ids differ, so the sender check in Logon would notice a call whose ends were swapped.
const SSMACHINEID kClientId = static_cast<SSMACHINEID>(0x0C);
const SSMACHINEID kServerId = static_cast<SSMACHINEID>(0x05);

// Joins the pieces of one send into a single body that owns its bytes, so it can wait in a queue
// after the sender's buffers are gone. A count of 0 gives an empty body.
Bytes Gather(WSABUF* buffers, int count)
{
    Bytes b;
    for (int i = 0; i < count; ++i) b.insert(b.end(), buffers[i].buf, buffers[i].buf + buffers[i].len);
    return b;
}

class ServerSide;

class ClientSide : public CRPCClientRuntime {
public:
    // Followed without a null test on each send, so SetUp links both sides before a test makes a
    // call.
    ServerSide* server = nullptr;
    std::deque<Bytes> queue; // server calls waiting for the main thread
    // Makes SendPacket return false before it touches the server, so the request is never
    // delivered.
    bool sendFails = false;

    bool SendPacket(SSMACHINEID, const SSMACHINEID*, DWORD, WSABUF* buffers, int count, DWORD) override;
    // Forwards to the list form, which keeps the sendFails test and the delivery in one place. The
    // destination is dropped because there is only one server to reach.
    bool SendPacket(SSMACHINEID from, SSMACHINEID, WSABUF* buffers, int count, DWORD mode) override
    {
        return SendPacket(from, nullptr, 0, buffers, count, mode);
    }
    int CancelRequest(CRpcCancelRequestSet&, int) override { return 0; }
    void ClientInvokeNotify(SSMACHINEID, SSMACHINEID, DWORD, const char*, int) override {}

    // What the connection does for each received message.
    void Receive(const Bytes& body)
    {
        CSSPacket p = LoadPacket(body);
        // A message the runtime does not take as a reply or nested request waits as raw bytes, not
        // as this partly read packet. Pump then loads it again and reads from the start.
        if (!ProcessReplyOrNestedRequest(kServerId, kClientId, p, 1)) queue.push_back(body);
    }
    // What the queue pump does.
    int Pump()
    {
        int handled = 0;
        while (!queue.empty()) {
            CSSPacket p = LoadPacket(queue.front());
            // The message leaves the queue before its handler runs, so a handler that led to
            // another Pump could not run it twice. The loop tests the queue anew each time and
            // also picks up messages that arrive meanwhile.
            queue.pop_front();
            handled += ProcessRequest(kServerId, kClientId, p, 1);
        }
        return handled;
    }
};

class ServerSide : public CRPCServerRuntime {
public:
    ClientSide* client = nullptr;
    // Overwritten by each request, so a test must look at it before making another call.
    Bytes lastRequest;

    // Delivery is a plain function call: the client takes the message in while the server is still
    // inside ProcessRequest, which itself runs inside the client's SendPacket. No thread or wait
    // is involved, and what the server sends while handling a request has arrived before that send
    // returns.
    bool SendPacket(SSMACHINEID, const SSMACHINEID*, DWORD, WSABUF* buffers, int count, DWORD) override
    {
        client->Receive(Gather(buffers, count));
        return true;
    }
    bool SendPacket(SSMACHINEID, SSMACHINEID, WSABUF* buffers, int count, DWORD) override
    {
        client->Receive(Gather(buffers, count));
        return true;
    }
    int CancelRequest(CRpcCancelRequestSet&, int) override { return 0; }

    void Receive(const Bytes& body)
    {
        lastRequest = body;
        CSSPacket p = LoadPacket(body);
        ProcessRequest(kClientId, kServerId, p, 1);
    }
};

// Defined down here because it calls into ServerSide, which is only declared where ClientSide is
// written.
bool ClientSide::SendPacket(SSMACHINEID, const SSMACHINEID*, DWORD, WSABUF* buffers, int count, DWORD)
{
    if (sendFails) return false;
    server->Receive(Gather(buffers, count));
    return true;
}

struct Server : CRHMRpcServerMirror {
    std::vector<CString> knockersToAnnounce;
    int chats = 0;
    CString lastChat;

    void Logon(SSMACHINEID from, const LOGONRECORD& in, LOGONRECORD& out, DWORD& result) override
    {
        EXPECT_EQ(from, kClientId);
        // Echoing the input shows that the arguments survived both directions, while the changed
        // userLevel shows that the answer came from this handler.
        out = in;
        out.userLevel = 4;
        result = 0;
        // Told to the client while its call waits: a call naming the requesting
        // machine goes out nested and runs before the call returns.
        for (const CString& name : knockersToAnnounce)
            ToClient::KnockStarted(GetRuntime(), from, from, CFLString<300>(name));
    }
    void SendChatMessage(SSMACHINEID, const CString& text, const DWORD&) override
    {
        ++chats;
        lastChat = text;
    }
};

struct Client : CRHMRpcServerToClient_Stub {
    std::vector<CString> knocks;
    RPCRESULT KnockStarted(SSMACHINEID, SSMACHINEID, const char* knocker) override
    {
        // Stored as a CString, so the list does not depend on the handler's pointer after the
        // return.
        knocks.emplace_back(knocker);
        return rhmrpc::RPC_OK;
    }
};

class RuntimeLoop : public ::testing::Test {
protected:
    // The client runtime carries both a proxy for outgoing calls and a stub for incoming ones; the
    // server runtime needs just the mirror. The assertions end the test at once if an attachment
    // is refused.
    void SetUp() override
    {
        clientRuntime.server = &serverRuntime;
        serverRuntime.client = &clientRuntime;
        ASSERT_TRUE(clientRuntime.Attach(&proxy));
        ASSERT_TRUE(clientRuntime.Attach(&stub));
        ASSERT_TRUE(serverRuntime.Attach(&server));
    }
    // The runtimes are declared before the objects attached to them, so they are destroyed after
    // them.
    ClientSide clientRuntime;
    ServerSide serverRuntime;
    CRHMRpcClientToServer_Proxy proxy;
    Client stub;
    Server server;
};

TEST_F(RuntimeLoop, ABlockingCallIsAnsweredThroughTheRuntimes)
{
    LOGONRECORD record;
    SetLogonText(record.userId, "kim");
    // Starts at a value the server does not answer, so a reply that failed to reach it would show.
    DWORD result = 77;
    // The same record is both argument and result: it is encoded for the request first and
    // overwritten from the reply afterwards.
    ASSERT_EQ(proxy.Logon(kClientId, kServerId, record, record, result), RPC_OK);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(record.userLevel, 4);
    EXPECT_STREQ(record.userId, "kim");
    // The request went out as id, serial, arguments.
    CSSPacket sent = LoadPacket(serverRuntime.lastRequest);
    DWORD id = 0, serial = 0;
    sent >> id >> serial;
    EXPECT_EQ(id, 10001u);
    // The serial in the bytes sent must be the one the caller can ask for after the call.
    EXPECT_EQ(RpcGetLastCalledSerial(), serial);
}

TEST_F(RuntimeLoop, ServerCallsMadeDuringACallRunBeforeItReturnsInArrivalOrder)
{
    server.knockersToAnnounce = {"first", "second"};
    LOGONRECORD record;
    DWORD result = 1;
    ASSERT_EQ(proxy.Logon(kClientId, kServerId, record, record, result), RPC_OK);
    EXPECT_EQ(stub.knocks, (std::vector<CString>{"first", "second"}));
    // Both announcements were run as nested requests while Logon waited. Had they been queued
    // instead, they would still be here, since this test does not call Pump.
    EXPECT_TRUE(clientRuntime.queue.empty());
}

TEST_F(RuntimeLoop, OneWayCallsAndQueuedServerCalls)
{
    ASSERT_EQ(proxy.SendChatMessage(kClientId, kServerId, "hello", 0xFFFFFFFFu), RPC_OK);
    // Can be checked straight away, because the in-memory send has already run the server's
    // handler.
    EXPECT_EQ(server.chats, 1);
    EXPECT_EQ(server.lastChat, "hello");

    // No client call is waiting and the server names itself as the sender, so this message is not
    // nested and goes to the queue, unlike the announcements made in Logon.
    ASSERT_EQ(CRHMRpcServerMirror::ToClient::KnockStarted(&serverRuntime, kServerId, kClientId, CFLString<300>("v")),
              RPC_OK);
    ASSERT_EQ(clientRuntime.queue.size(), 1u);
    EXPECT_TRUE(stub.knocks.empty()); // only the queue pump runs server calls
    EXPECT_EQ(clientRuntime.Pump(), 1);
    EXPECT_EQ(stub.knocks, (std::vector<CString>{"v"}));
}

TEST_F(RuntimeLoop, ASendFailureIsReportedAndLeavesTheResults)
{
    clientRuntime.sendFails = true;
    // Starts as true so that a failed call that cleared its result would be noticed.
    bool ok = true;
    EXPECT_EQ(proxy.EOInitialize(kClientId, kServerId, ok), RPC_SENDERROR);
    EXPECT_TRUE(ok);
    EXPECT_EQ(proxy.CommitTrade(kClientId, kServerId), RPC_SENDERROR);
    // An empty list has no destination to fail for, so the result is RPC_OK even with sendFails
    // still set.
    EXPECT_EQ(proxy.CommitTrade(kClientId, nullptr, 0), RPC_OK);
    EXPECT_EQ(proxy.CancelRequest_Logon(kClientId, kServerId, 0), 0);
}

} // namespace
