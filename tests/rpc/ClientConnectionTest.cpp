// The generated proxy and stub on a real client connection, against the scripted
// loopback server: the shape the client core takes (one object that is the
// connection, the proxy and the stub).
#include <atomic>

#include "../support/EventWait.h"
#include "../support/GenerousHandshake.h"
#include "RpcTestSupport.h"
#include "radedoziraze/SSClient.h"
#include "rpc/ServerMirror.h"
#include "rpc/Stub.h"
#include "scriptserver/ScriptServer.h"

namespace {

using scriptserver::Connection;
using scriptserver::Request;

// Makes real calls from a client object to a scripted server on the loopback address and checks
// what reaches the caller. The client inherits the connection, the proxy and the stub, and its
// constructor attaches the last two to the first. The server script reads one request by its id,
// then answers it through the mirror or closes the connection. A reply fills the caller's
// arguments during the call, whereas server calls wait in the receive queue until
// ProcessQueuedMessages hands them to the overrides, which record them for the assertions.
class GameClient : public CSSClient, public CRHMRpcClientToServer_Proxy, public CRHMRpcServerToClient_Stub {
public:
    std::vector<CString> knocks;
    int others = 0;

    GameClient()
    {
        m_version = SSVERSIONINFO(1, 5, 50);
        Attach(static_cast<CRHMRpcClientToServer_Proxy*>(this));
        Attach(static_cast<CRHMRpcServerToClient_Stub*>(this));
    }
    // Disconnecting here ends the connection while the recording members still exist. Once the
    // base destructors run, virtual calls no longer reach the overrides of this class.
    ~GameClient() override { Disconnect(); }
    bool ProcessOtherPacket(SSMACHINEID, CSSPacket&, DWORD) override
    {
        ++others;
        return true;
    }
    bool OnSocketError(DWORD, SOCKTYPE) override { return false; }
    bool OnSendError(DWORD) override { return false; }
    RPCRESULT KnockStarted(SSMACHINEID, SSMACHINEID, const char* knocker) override
    {
        knocks.emplace_back(knocker);
        return rhmrpc::RPC_OK;
    }
};

// The server's answers, decoded and encoded by the mirror.
struct LogonServer : CRHMRpcServerMirror {
    void Logon(SSMACHINEID, const LOGONRECORD& in, LOGONRECORD& out, DWORD& result) override
    {
        // Copying the request first is what brings userId back to the client unchanged; the lines
        // below replace the place code, the mode and the result.
        out = in;
        SetLogonText(out.storedPlaceCode, "0010117001");
        out.accountMode = 2;
        result = 0;
    }
};

// Decodes the captured request body with the mirror, which runs the Logon override and encodes its
// results into the reply packet. The reply then leaves as one frame.
void Answer(Connection& c, const Request& r)
{
    LogonServer mirror;
    CSSPacket request = LoadPacket(r.body);
    CSSPacket reply(CSSPacket::modeStore);
    mirror.ProcessClientRequest(SSMACHINEID::None, request, reply);
    c.SendFrame(reply);
}

struct ConnectionFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the client disconnects before the server goes
    // away, and the handshake setting outlives both.
    GenerousHandshake handshake;
    scriptserver::ScriptServer server;
    GameClient client;
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    SSRESULT Connect() { return client.ConnectToServer("127.0.0.1", server.Port()); }
};

TEST_F(ConnectionFixture, LogonIsAnsweredAndServerCallsRunOnlyWhenTheQueueIsPumped)
{
    server.SetScript([](Connection& c) {
        Request r;
        if (!c.ReadRequestWithId(10001, r)) return;
        Answer(c, r);
        CSSPacket knock(CSSPacket::modeStore);
        CRHMRpcServerMirror::Encode::KnockStarted(knock, 9, CFLString<300>("visitor"));
        c.SendFrame(knock);
        CSSPacket unknown(CSSPacket::modeStore);
        unknown << DWORD{20002} << DWORD{10};
        c.SendFrame(unknown);
        std::vector<BYTE> b;
        c.ReadFrame(b, testwait::kEventWaitMs); // hold the connection until the client leaves
    });
    ASSERT_EQ(Connect(), SS_OK);
    LOGONRECORD record;
    SetLogonText(record.userId, "kim");
    SetLogonText(record.password, "secret");
    DWORD result = 99;
    ASSERT_EQ(client.Logon(SSMACHINEID::None, SSMACHINEID::None, record, record, result), RPC_OK);
    EXPECT_EQ(result, 0u);
    EXPECT_STREQ(record.userId, "kim");
    EXPECT_STREQ(record.storedPlaceCode, "0010117001");
    EXPECT_EQ(record.accountMode, 2);

    while (client.GetRecvQueueAmount() < 2) ASSERT_TRUE(client.WaitForQueuedMessage(testwait::kEventWaitMs));
    // Two messages are waiting by now, yet neither has been delivered: the logon call and the wait
    // loop queue server calls without running them.
    EXPECT_TRUE(client.knocks.empty());
    client.ProcessQueuedMessages();
    EXPECT_EQ(client.knocks, (std::vector<CString>{"visitor"}));
    // The even id is not the stub's: it goes to the connection's own handler.
    EXPECT_EQ(client.others, 1);
}

TEST_F(ConnectionFixture, AConnectionLostMidCallLeavesTheResultsUntouched)
{
    server.SetScript([](Connection& c) {
        Request r;
        // Closing only after the request has been read makes the loss fall inside the call, when
        // the client is already waiting for a reply.
        if (c.ReadRequestWithId(10135, r)) c.Close();
    });
    ASSERT_EQ(Connect(), SS_OK);
    bool ok = true;
    DWORD roomType = 5, colour = 6, music = 7;
    CFLString<300> title("kept");
    LONG brightness = 1, saturation = 2, switchValue = 3;
    int weather = 4;
    const RPCRESULT r = client.GetPortalEnvironment(SSMACHINEID::None, SSMACHINEID::None, ok, roomType, title,
                                                    brightness, saturation, colour, switchValue, music, weather);
    EXPECT_NE(r, RPC_OK);
    EXPECT_TRUE(ok);
    EXPECT_EQ(roomType, 5u);
    EXPECT_STREQ(title, "kept");
    EXPECT_EQ(weather, 4);
}

} // namespace
