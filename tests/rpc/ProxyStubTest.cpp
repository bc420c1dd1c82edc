// Failure paths of the proxy and the stub: transport failures, bad replies and bad
// server calls.
#include "RpcTestSupport.h"
#include "rpc/Stub.h"

namespace {

// Feeds failures and limit cases to the proxy and the stub, and checks that refused input changes
// nothing the caller or a handler can see. The two sides report trouble in different ways. A
// transport failure comes back as the call's return value, a reply or server call that cannot be
// decoded raises an exception, and an id the stub does not serve makes ProcessRequest return
// false. The proxy tests use FakeTransport with scripted replies, while the stub tests load
// packets built by hand.
const SSMACHINEID kNone = SSMACHINEID::None;

TEST(ProxyFailures, ATransportFailureLeavesEveryResultUntouchedAndIsPassedThrough)
{
    for (DWORD failure : {1u, 2u, 3u, 7u}) {
        FakeTransport transport;
        transport.result = static_cast<rhmrpc::RPCRESULT>(failure);
        // A complete reply is scripted even though the call fails. Its values differ from the
        // starting ones, so decoding it by mistake would show up in the checks below.
        transport.replyBody = B{}.U32(10136).U32(1).U8(1).U32(5).Text("new").I32(1).I32(1).U32(1).I32(1).U32(1).I32(1);
        CRHMRpcClientToServer_Proxy proxy(&transport);
        bool ok = false;
        DWORD roomType = 11, colour = 12, music = 13;
        CFLString<300> title("old");
        LONG brightness = 21, saturation = 22, switchValue = 23;
        int weather = 24;
        EXPECT_EQ(proxy.GetPortalEnvironment(kNone, kNone, ok, roomType, title, brightness, saturation, colour,
                                             switchValue, music, weather),
                  failure);
        EXPECT_FALSE(ok);
        EXPECT_EQ(roomType, 11u);
        EXPECT_STREQ(title, "old");
        EXPECT_EQ(brightness, 21);
        EXPECT_EQ(weather, 24);
        // Still 0, because the transport returned its failure before reading the reply's id and
        // serial.
        EXPECT_EQ(transport.completedSerial, 0u);
    }
}

TEST(ProxyFailures, WithoutATransportACallIsNotSent)
{
    // With no transport given, a call that expects a reply and a one-way call both return
    // RPC_SENDERROR, and cancelling returns 0.
    CRHMRpcClientToServer_Proxy proxy;
    bool ok = true;
    EXPECT_EQ(proxy.LeaveCurrentPortal(kNone, kNone, ok), rhmrpc::RPC_SENDERROR);
    EXPECT_TRUE(ok);
    EXPECT_EQ(proxy.CommitTrade(kNone, kNone), rhmrpc::RPC_SENDERROR);
    EXPECT_EQ(proxy.CancelRequest_Logon(kNone, kNone, 0), 0);
}

TEST(ProxyFailures, AnOverlongRoomCodeRaisesAndLeavesTheResultsAsTheyWere)
{
    FakeTransport transport;
    CRHMRpcClientToServer_Proxy proxy(&transport);
    DWORD result = 0;
    CFLString<10> code("before");

    // Ten characters exactly fill CFLString<10>, so this reply is the longest one accepted.
    transport.replyBody = B{}.U32(10022).U32(1).U32(2).Text("0123456789");
    ASSERT_EQ(proxy.GetPrivRoomCodeOfPlayer(kNone, kNone, "me", result, code), rhmrpc::RPC_OK);
    EXPECT_EQ(result, 2u);
    EXPECT_STREQ(code, "0123456789");

    result = 0;
    code = "before";
    // The result, 2, precedes the text of eleven characters and is itself valid. That result stays
    // 0 after the exception shows that no output is written until the whole reply has been
    // decoded.
    transport.replyBody = B{}.U32(10022).U32(2).U32(2).Text("0123456789X");
    EXPECT_THROW(proxy.GetPrivRoomCodeOfPlayer(kNone, kNone, "me", result, code), CKWException);
    EXPECT_EQ(result, 0u);
    EXPECT_STREQ(code, "before");
}

TEST(ProxyFailures, AReplyWithAnImpossibleListCountIsRefused)
{
    FakeTransport transport;
    CRHMRpcClientToServer_Proxy proxy(&transport);
    std::vector<CPartyMember> members(1);
    members[0].nickName = "kept";
    // Four bytes follow the count in each reply. A count of -5 is negative, 1000000 is far beyond
    // the data, and 2 looks plausible but still needs more bytes than remain.
    for (int count : {-5, 1000000, 2}) {
        transport.replyBody = B{}.U32(10288).U32(1).I32(count).I32(1);
        EXPECT_ANY_THROW(proxy.PT_GetPartyInfo(kNone, kNone, members)) << count;
        ASSERT_EQ(members.size(), 1u);
        EXPECT_EQ(members[0].nickName, "kept");
    }
}

TEST(ProxyFailures, TheReplyIdAndSerialAreNotComparedWithTheRequest)
{
    FakeTransport transport;
    CRHMRpcClientToServer_Proxy proxy(&transport);
    // The request went out with serial 1, yet a reply with serial 999 and an unrelated id is
    // decoded as usual. The match between request and reply is not checked at this level.
    transport.replyBody = B{}.U32(4242).U32(999).U8(1);
    bool ok = false;
    EXPECT_EQ(proxy.EOInitialize(kNone, kNone, ok), rhmrpc::RPC_OK);
    EXPECT_TRUE(ok);
    EXPECT_EQ(transport.completedSerial, 999u);
}

// ---- stub ---------------------------------------------------------------------------

struct CountingStub : CRHMRpcServerToClient_Stub {
    int knocks = 0;
    int replication = 0;
    CString knocker;
    LONG lastLength = -1;
    RPCRESULT KnockStarted(SSMACHINEID, SSMACHINEID, const char* name) override
    {
        ++knocks;
        knocker = name;
        return rhmrpc::RPC_OK;
    }
    // Shares the counter with KnockStarted, so one check for zero covers both handlers.
    RPCRESULT Rpc20013(SSMACHINEID, SSMACHINEID, const char*) override
    {
        ++knocks;
        return rhmrpc::RPC_OK;
    }
    RPCRESULT EORecvMessageReliable(SSMACHINEID, SSMACHINEID, const BYTEARRAY& message) override
    {
        ++replication;
        lastLength = message.length;
        return rhmrpc::RPC_OK;
    }
};

TEST(StubRefusals, UnknownOrEvenIdsAreRefusedAfterReadingOnlyTheId)
{
    // The list mixes even ids, odd ids inside and beyond the server range that are not served, an
    // id from the client-call range, and both extremes of the type.
    for (DWORD id : {0u, 20000u, 20002u, 20146u, 20147u, 20999u, 10001u, 0xFFFFFFFFu}) {
        CountingStub stub;
        CSSPacket p = LoadPacket(B{}.U32(id).U32(1).Text("x"));
        EXPECT_FALSE(stub.ProcessRequest(kNone, kNone, p, 0)) << id;
        // The read position stays just after the four-byte id, so the serial and the arguments are
        // still unread when the packet is passed to another handler.
        EXPECT_EQ(p.GetPoint(), 4) << id;
        EXPECT_EQ(stub.knocks, 0);
    }
}

TEST(StubRefusals, AKnockerNameIsDeliveredUpTo300BytesAndRefusedBeyond)
{
    struct Case {
        size_t length;
        bool delivered;
    };
    // 300 is the last accepted length and 301 the first refused. 320 shows that a larger excess is
    // also read to its end before the exception.
    for (const Case c : {Case{300, true}, Case{301, false}, Case{320, false}}) {
        CountingStub stub;
        const std::string name(c.length, 'k');
        CSSPacket p = LoadPacket(B{}.U32(20055).U32(1).Text(name));
        if (c.delivered) {
            EXPECT_TRUE(stub.ProcessRequest(kNone, kNone, p, 0));
            EXPECT_EQ(stub.knocker.GetLength(), 300);
        } else {
            EXPECT_THROW(stub.ProcessRequest(kNone, kNone, p, 0), CKWException) << c.length;
            // The excess was skipped: the whole text is consumed.
            EXPECT_EQ(p.GetPoint(), p.GetSize());
        }
        EXPECT_EQ(stub.knocks, c.delivered ? 1 : 0);
    }
}

TEST(StubRefusals, ReplicationBlocksOutside0To8192AreRefusedBeforeTheHandler)
{
    // -1 and 8193 lie just outside the limits, and 0x7FFFFFFF is the largest signed value. Three
    // data bytes follow the length in each case.
    for (LONG length : {-1, 8193, 0x7FFFFFFF}) {
        CountingStub stub;
        CSSPacket p = LoadPacket(B{}.U32(20015).U32(1).I32(length).Raw({1, 2, 3}));
        EXPECT_ANY_THROW(stub.ProcessRequest(kNone, kNone, p, 0)) << length;
        EXPECT_EQ(stub.replication, 0);
    }
    CountingStub stub;
    Bytes body = B{}.U32(20015).U32(1).I32(8192);
    // Appends exactly as many bytes as the length field announces, so the upper limit is tested
    // with a complete block.
    body.resize(body.size() + 8192, 0xAB);
    CSSPacket p = LoadPacket(body);
    EXPECT_TRUE(stub.ProcessRequest(kNone, kNone, p, 0));
    EXPECT_EQ(stub.lastLength, 8192);
}

TEST(StubRefusals, DefaultHandlersAcceptEveryServerCall)
{
    // A plain stub without overrides returns true for a call with an argument and for one that
    // carries nothing after its serial.
    CRHMRpcServerToClient_Stub stub;
    CSSPacket p = LoadPacket(B{}.U32(20039).U32(1).U32(4));
    EXPECT_TRUE(stub.ProcessRequest(kNone, kNone, p, 0));
    CSSPacket none = LoadPacket(B{}.U32(20031).U32(2));
    EXPECT_TRUE(stub.ProcessRequest(kNone, kNone, none, 0));
}

} // namespace
