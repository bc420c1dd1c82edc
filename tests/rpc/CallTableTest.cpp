// The shape of the interface: ids, kinds, and the reply and request predicates over
// the whole id range.
#include <set>

#include "RpcTestSupport.h"
#include "rpc/Proxy.h"
#include "rpc/Stub.h"

namespace {

TEST(CallTable, HoldsTheClientAndServerCallsWithOddAscendingIds)
{
    const auto client = RpcClientCallInfos();
    const auto server = RpcServerCallInfos();
    ASSERT_EQ(client.size(), 155u);
    ASSERT_EQ(server.size(), 73u);
    int calls = 0, sends = 0;
    for (const RpcCallInfo& c : client) {
        // Request ids are odd because the even number after a blocking call is the id of its
        // reply.
        EXPECT_EQ(c.id % 2, 1u) << c.name;
        EXPECT_GE(c.id, 10001u);
        EXPECT_LE(c.id, 10313u);
        // Each comparison adds 0 or 1, so the two sums count the rows of each kind. 110 and 45
        // make up all 155, which leaves no room for a third kind in the client table.
        calls += c.kind == RpcKind::Call;
        sends += c.kind == RpcKind::Send;
        if (c.kind == RpcKind::Send) {
            // A one-way call gets no reply, so it has nothing that could carry results back.
            EXPECT_EQ(c.resultCount, 0) << c.name;
        }
    }
    EXPECT_EQ(calls, 110);
    EXPECT_EQ(sends, 45);
    // The strict comparison rules out duplicate ids as well as wrong order.
    for (size_t i = 1; i < client.size(); ++i) EXPECT_LT(client[i - 1].id, client[i].id);
    // The only odd ids of the range that are not calls.
    std::set<DWORD> missing;
    // The range holds 157 odd ids and the table 155 rows, so exactly two lookups must come back
    // null.
    for (DWORD id = 10001; id <= 10313; id += 2)
        if (!FindRpcClientCall(id)) missing.insert(id);
    EXPECT_EQ(missing, (std::set<DWORD>{10231, 10299}));
    for (size_t i = 0; i < server.size(); ++i) {
        // The server ids have no gaps: row 0 is 20001 and row 72 is 20145.
        EXPECT_EQ(server[i].id, 20001u + 2 * i);
        EXPECT_EQ(server[i].kind, RpcKind::ServerCall);
    }
}

TEST(CallTable, NamesAndKindsOfSpotRows)
{
    struct Row {
        DWORD id;
        const char* name;
        RpcKind kind;
        int args, results;
    };
    // The last two columns are the argument and result counts. The first and last rows are the two
    // ends of the client id range.
    const Row rows[] = {
        {10001, "Logon", RpcKind::Call, 1, 2},
        {10017, "SetWearingItem", RpcKind::Send, 2, 0},
        {10037, "GetPlayerProfile", RpcKind::Call, 1, 12},
        {10135, "GetPortalEnvironment", RpcKind::Call, 0, 9},
        {10209, "CastFishingRod", RpcKind::Call, 3, 9},
        {10251, "HP_AddFriendGroup", RpcKind::Call, 1, 2},
        {10309, "AddPlayerItemFromClient", RpcKind::Send, 9, 0},
        {10313, "AddPlayerMoneyFromClient", RpcKind::Send, 5, 0},
    };
    for (const Row& r : rows) {
        const RpcCallInfo* c = FindRpcClientCall(r.id);
        // This must be an assertion, since the lines below dereference the row.
        ASSERT_NE(c, nullptr) << r.id;
        EXPECT_STREQ(c->name, r.name);
        EXPECT_EQ(c->kind, r.kind) << r.name;
        EXPECT_EQ(c->argCount, r.args) << r.name;
        EXPECT_EQ(c->resultCount, r.results) << r.name;
    }
    EXPECT_STREQ(FindRpcServerCall(20141)->name, "RequestAddPlayerItem");
    EXPECT_EQ(FindRpcServerCall(20141)->argCount, 9);
    EXPECT_EQ(FindRpcServerCall(20002), nullptr);
}

TEST(CallTable, IsReplyHoldsExactlyForTheSuccessorOfEveryBlockingCall)
{
    CRHMRpcClientToServer_Proxy proxy;
    // The expected replies are derived from the call table, so a blocking call added there must
    // also be known to the proxy. Logon, 10001, contributes 10002.
    std::set<DWORD> expected;
    for (const RpcCallInfo& c : RpcClientCallInfos())
        if (c.kind == RpcKind::Call) expected.insert(c.id + 1);
    ASSERT_EQ(expected.size(), 110u);
    // The sweep also passes over the server's id range, where no id may be taken for a reply.
    for (DWORD id = 0; id <= 30000; ++id) EXPECT_EQ(proxy.IsReply(id), expected.count(id) == 1) << id;
    // The last value has the same low 16 bits as 10002 and would be accepted if the id were cut to
    // a word. The other two would expose signed or wrapping arithmetic.
    for (DWORD id : {0xFFFFFFFFu, 0x80000000u, 10002u + 0x10000u}) EXPECT_FALSE(proxy.IsReply(id));
    EXPECT_TRUE(proxy.IsReply(10002));
    EXPECT_FALSE(proxy.IsReply(10018)); // 10017 is one-way
    EXPECT_FALSE(proxy.IsReply(10232)); // 10231 does not exist
    EXPECT_FALSE(proxy.IsReply(10300)); // nor does 10299
    EXPECT_TRUE(proxy.IsReply(10306));
}

TEST(CallTable, IsRequestHoldsExactlyForTheOddServerIds)
{
    CRHMRpcServerToClient_Stub stub;
    int count = 0;
    for (DWORD id = 0; id <= 30000; ++id) {
        // The bounds give (20145 - 20001) / 2 + 1 = 73 ids, the count checked after the loop.
        const bool expect = id >= 20001 && id <= 20145 && id % 2 == 1;
        EXPECT_EQ(stub.IsRequest(id), expect) << id;
        count += stub.IsRequest(id);
    }
    EXPECT_EQ(count, 73);
    // These are the nearest misses: the number just before the first id, the next odd number after
    // the last, and the largest possible id.
    EXPECT_FALSE(stub.IsRequest(20000));
    EXPECT_FALSE(stub.IsRequest(20147));
    EXPECT_FALSE(stub.IsRequest(0xFFFFFFFFu));
}

} // namespace
