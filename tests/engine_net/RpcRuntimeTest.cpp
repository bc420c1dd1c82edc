// The remote-call runtime: bodies on the wire, serials, delivery of replies and
// nested requests, waits, cancel, time-outs and the thread API.
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "RecordingCallWait.h"
#include "RpcTestSupport.h"
#include "platform/Thread.h"

using namespace rpctest;

namespace {

// Drives the remote-call runtime through in-memory client and server runtimes. A call sends a body
// holding its id and serial, a responder or the test feeds bodies back through Receive, and the
// serial leads them to the CRpcRR record that waits for them. Nested requests name the serial of
// their parent call and run on the thread waiting for it. The serial counter, the reply time-out
// and the recorded error outlive a single call, so tests set the ones they depend on.
constexpr DWORD kCall = 7001;
constexpr DWORD kCallReply = 7002;
constexpr DWORD kNested = 8001;

// Restores the process-wide reply time-out after a test changes it.
struct TimeOutGuard {
    // Read when the fixture is built, before the test body can change it. The destructor puts it
    // back even when an ASSERT leaves the test early.
    DWORD saved = RpcReplyTimeOut;
    ~TimeOutGuard() { RpcReplyTimeOut = saved; }
};

// A stub for request 8001: records the order and thread of each run, and may
// make a blocking call of its own from inside the handler.
class NestedStub : public CRPCStub {
public:
    std::vector<int> order;
    std::vector<DWORD> threads;
    std::function<void()> inside;

    bool IsRequest(DWORD id) override { return id == kNested; }
    bool ProcessRequest(SSMACHINEID, SSMACHINEID, CSSPacket& m, DWORD) override
    {
        DWORD id = 0, serial = 0;
        int value = 0;
        m >> id;
        if (id != kNested) return false;
        // The handler reads its own serial and the argument straight after the id. A nested body
        // such as 8001, 0, 901, 50, 1 must therefore reach it without the 0 and the parent serial,
        // as 8001, 50, 1.
        m >> serial >> value;
        order.push_back(value);
        threads.push_back(GetCurrentThreadId());
        // Runs while the outer call is still waiting on this same thread, so a call made here is
        // nested inside that wait.
        if (inside) inside();
        return true;
    }
};

struct RpcFixture : ::testing::Test {
    FakeClientRuntime rt;
    ReplyProxy proxy{kCallReply};
    NestedStub stub;
    TimeOutGuard timeOut;
    void SetUp() override
    {
        rt.Attach(&proxy);
        rt.Attach(&stub);
        // An error recorded earlier is not replaced by a later cancel, so one left by a previous
        // test would spoil the checks on the last error.
        RpcSetLastError(RPC_OK);
        RpcSetEnableCommitException(false);
    }
    // Switches throwing off again after a test that turned it on, so later tests get result codes.
    void TearDown() override { RpcSetEnableCommitException(false); }
};

TEST_F(RpcFixture, RequestBodyIsIdSerialArgumentsAndEmptyArgumentsSendHeaderAlone)
{
    // The counter holds the last serial given out, so the two sends take 42 and 43.
    RpcSetSerialCounterForTest(41);
    CSSPacket args(CSSPacket::modeStore);
    args << 7 << static_cast<BYTE>(0xAB);
    EXPECT_EQ(RpcInvokeSend(&rt, SSMACHINEID::None, SSMACHINEID::None, 12345, args), RPC_OK);
    CSSPacket none(CSSPacket::modeStore);
    EXPECT_EQ(RpcInvokeSend(&rt, SSMACHINEID::None, SSMACHINEID::None, 500003, none), RPC_OK);
    const auto sent = rt.Sent();
    ASSERT_EQ(sent.size(), 2u);
    // Numbers travel low byte first: 12345 is 0x3039 and goes out as 39 30 00 00. The int 7 takes
    // four bytes and the BYTE only one, with no padding.
    EXPECT_EQ(sent[0], (std::vector<BYTE>{0x39, 0x30, 0, 0, 42, 0, 0, 0, 7, 0, 0, 0, 0xAB}));
    EXPECT_EQ(sent[1], (std::vector<BYTE>{0x23, 0xA1, 0x07, 0x00, 43, 0, 0, 0}));
    // The header and the arguments go as two buffers. With no arguments the second buffer is left
    // out, not sent empty.
    EXPECT_EQ(rt.BufferCounts(), (std::vector<int>{2, 1}));
    EXPECT_EQ(RpcGetLastCalledSerial(), 43u);
}

TEST(RpcServerRuntime, NestedFormWhenParentSerialAndReplyForm)
{
    FakeServerRuntime rt;
    CSSPacket args = [] {
        CSSPacket p(CSSPacket::modeStore);
        p << 5;
        return p;
    }();
    // Parent serial 9 gives the nested form: the id, a 0 where the serial would be, the parent 9,
    // then the request's own serial 10. With parent 0 the next call gives the ordinary form, id
    // and serial 11.
    EXPECT_TRUE(rt.Request(SSMACHINEID::None, SSMACHINEID{3}, 8001, 9, 10, args, 1));
    EXPECT_TRUE(rt.Request(SSMACHINEID::None, SSMACHINEID{3}, 8001, 0, 11, args, 1));
    EXPECT_TRUE(rt.Reply(SSMACHINEID::None, SSMACHINEID{3}, 7002, 12, args));
    const auto sent = rt.Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], Dwords({8001, 0, 9, 10, 5}));
    EXPECT_EQ(sent[1], Dwords({8001, 11, 5}));
    EXPECT_EQ(sent[2], Dwords({7002, 12, 5}));
    rpctest::FakeClientRuntime client;
    // The client runtime refuses to send a reply; only the server runtime does so here.
    EXPECT_FALSE(client.Reply(SSMACHINEID::None, SSMACHINEID::None, 7002, 1, args));
}

// Serial 0 must never be given out, because a 0 after the id marks a nested request. From
// 0xFFFFFFFE the counter gives 0xFFFFFFFF and then goes past 0 to 1.
TEST(RpcSerial, StartsAtOneAndSkipsZeroOnWrap)
{
    RpcSetSerialCounterForTest(0);
    EXPECT_EQ(RpcGetRequestSerial(), 1u);
    RpcSetSerialCounterForTest(0xFFFFFFFEu);
    EXPECT_EQ(RpcGetRequestSerial(), 0xFFFFFFFFu);
    EXPECT_EQ(RpcGetRequestSerial(), 1u);
}

TEST_F(RpcFixture, ReplyThatArrivesBeforeTheWaitIsNotLost)
{
    // Building the record registers serial 900, so a reply can be stored in it before the thread
    // starts to wait.
    CRpcRR record(900);
    EXPECT_TRUE(rt.Receive(Dwords({kCallReply, 900, 0x55})));
    EXPECT_TRUE(rt.WaitForReplyOrNestedRequest(SSMACHINEID::None, SSMACHINEID::None, 1, 900, 0, record));
    EXPECT_EQ(PacketBytes(record.m_reply), Dwords({kCallReply, 900, 0x55}));
    // The stored reply is the whole body, id and serial included, with its read position at the
    // start.
    EXPECT_EQ(record.m_reply.GetPoint(), 0);
}

// Two records under one serial (the counter wrapped while the first still waits):
// the later one takes the replies, the earlier one's end leaves it registered, and
// after both ends nothing is registered; alike when the later one is registered
// anew and when it reuses the registry entry another record of the thread left.
TEST_F(RpcFixture, ALaterRecordUnderTheSameSerialTakesItsRepliesWhicheverEndsFirst)
{
    const auto registered = [](DWORD serial) {
        // The registry is shared with the threads that deliver replies, so even a count needs its
        // lock.
        std::lock_guard<CCriticalSection> g(CRpcRR::g_rrsMutex);
        return CRpcRR::g_rrs.count(serial);
    };
    for (const bool earlierEndsFirst : {false, true}) {
        for (const bool entryLeftBetween : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "earlier ends first " << earlierEndsFirst << ", entry left between " << entryLeftBetween);
            // A thread of its own: no entry left by the cases before.
            std::thread([&] {
                auto earlier = std::make_unique<CRpcRR>(911);
                // This temporary ends within the statement. It leaves a free registry entry on the
                // thread, which the later record can then reuse.
                if (entryLeftBetween) CRpcRR(910);
                auto later = std::make_unique<CRpcRR>(911);
                EXPECT_TRUE(rt.Receive(Dwords({kCallReply, 911, 1})));
                EXPECT_FALSE(earlier->m_replied);
                EXPECT_TRUE(later->m_replied);
                if (earlierEndsFirst) {
                    earlier.reset();
                    EXPECT_EQ(registered(911), 1u);
                    // Cleared so that the next check proves a new delivery and does not just see
                    // the flag from the first reply.
                    later->m_replied = false;
                    EXPECT_TRUE(rt.Receive(Dwords({kCallReply, 911, 2})));
                    EXPECT_TRUE(later->m_replied);
                }
                // If the earlier record has already ended, its second reset does nothing. Both
                // orders so reach the checks with no record alive.
                later.reset();
                earlier.reset();
                EXPECT_EQ(registered(911), 0u);
                EXPECT_EQ(registered(910), 0u);
            }).join();
        }
    }
}

TEST_F(RpcFixture, NestedRequestsRunInArrivalOrderOnTheWaitingThreadBeforeTheReply)
{
    CRpcRR record(901);
    EXPECT_TRUE(rt.Receive(Dwords({kNested, 0, 901, 50, 1})));
    EXPECT_TRUE(rt.Receive(Dwords({kCallReply, 901})));
    // This request comes in after the reply and still runs: the wait works through its nested
    // requests before it returns with the reply.
    EXPECT_TRUE(rt.Receive(Dwords({kNested, 0, 901, 51, 2})));
    EXPECT_TRUE(rt.WaitForReplyOrNestedRequest(SSMACHINEID::None, SSMACHINEID::None, 1, 901, 0, record));
    EXPECT_EQ(stub.order, (std::vector<int>{1, 2}));
    EXPECT_EQ(stub.threads, (std::vector<DWORD>{GetCurrentThreadId(), GetCurrentThreadId()}));
}

// A false result leaves the message to the ordinary path; true means it was consumed, even if it
// was then dropped. Late replies and nested requests whose parent no longer waits must count as
// taken, or they would be handled as ordinary server calls.
TEST_F(RpcFixture, ClassifiesMessagesAndDropsWhatNobodyWaitsFor)
{
    struct Case {
        const char* what;
        std::vector<BYTE> body;
        bool taken;
    };
    const Case cases[] = {
        {"ordinary request of a known stub", Dwords({kNested, 5, 1}), false},
        {"unknown id", Dwords({424242, 1}), false},
        {"shorter than an id", {1, 2}, false},
        {"reply without waiter", Dwords({kCallReply, 7}), true},
        {"nested request without waiting parent", Dwords({kNested, 0, 77, 3}), true},
        {"nested request cut short", Dwords({kNested, 0, 77}), true},
        {"reply cut short", {0x5A, 0x1B, 0, 0, 1}, true},
    };
    // In the last case 0x5A, 0x1B, 0, 0 is the reply id 7002 followed by one byte of a serial. The
    // id alone makes it a reply, so it is taken and dropped.
    for (const Case& c : cases) EXPECT_EQ(rt.Receive(c.body), c.taken) << c.what;
    EXPECT_TRUE(stub.order.empty());
}

TEST_F(RpcFixture, NestedHandlerCanMakeItsOwnBlockingCall)
{
    // Every request the runtime sends is answered at once; the outer request's
    // answer is a nested request first, then its reply.
    RpcSetSerialCounterForTest(1000);
    // Called inside the send, so the answers are already stored when the caller begins to wait.
    // The serial sits at offset 4, just after the id.
    rt.responder = [&](const std::vector<BYTE>& body) {
        DWORD serial = 0;
        std::memcpy(&serial, body.data() + 4, 4);
        if (serial == 1001) {
            // Names 1001, the outer call, as its parent and carries its own serial 60. Its handler
            // then makes a call with serial 1002, which the other branch answers with 222.
            rt.Receive(Dwords({kNested, 0, 1001, 60, 7}));
            rt.Receive(Dwords({kCallReply, 1001, 111}));
        } else {
            rt.Receive(Dwords({kCallReply, serial, 222}));
        }
    };
    // Starts as a failure, so a handler that never ran cannot pass the check for RPC_OK.
    RPCRESULT inner = RPC_SENDERROR;
    int innerValue = 0;
    stub.inside = [&] {
        CSSPacket args(CSSPacket::modeStore), reply;
        inner = RpcInvoke(&rt, SSMACHINEID::None, SSMACHINEID::None, kCall, args, reply);
        reply >> innerValue;
    };
    CSSPacket args(CSSPacket::modeStore), reply;
    ASSERT_EQ(RpcInvoke(&rt, SSMACHINEID::None, SSMACHINEID::None, kCall, args, reply), RPC_OK);
    int outerValue = 0;
    reply >> outerValue;
    EXPECT_EQ(inner, RPC_OK);
    EXPECT_EQ(innerValue, 222);
    EXPECT_EQ(outerValue, 111);
    // The inner call used 1002, but once it is over the last called serial is the outer call's
    // again.
    EXPECT_EQ(RpcGetLastCalledSerial(), 1001u);
}

TEST_F(RpcFixture, CancelEndsTheWholeNestedChain)
{
    RpcSetSerialCounterForTest(2000);
    std::atomic<CRpcThreadRecord*> callerRecord{nullptr};
    std::atomic<DWORD> callerId{0};
    rt.responder = [&](const std::vector<BYTE>& body) {
        DWORD serial = 0;
        std::memcpy(&serial, body.data() + 4, 4);
        // Only the outer call gets anything back, a nested request. Its handler makes the inner
        // call, and then both wait with no reply to come.
        if (serial == 2001) rt.Receive(Dwords({kNested, 0, 2001, 70, 1})); // then never any reply
    };
    RPCRESULT inner = RPC_OK;
    stub.inside = [&] {
        CSSPacket args(CSSPacket::modeStore), reply;
        inner = RpcInvoke(&rt, SSMACHINEID::None, SSMACHINEID::None, kCall, args, reply);
    };
    RPCRESULT outer = RPC_OK;
    std::thread caller([&] {
        // Published before the call so that the test thread can look at this thread's wake event.
        // Both calls of the chain wait on that one event.
        callerRecord = CRPCModule::CurrentOrCreate();
        callerId = GetCurrentThreadId();
        RpcSetLastError(RPC_OK);
        CSSPacket args(CSSPacket::modeStore), reply;
        outer = RpcInvoke(&rt, SSMACHINEID::None, SSMACHINEID::None, kCall, args, reply);
    });
    // Both calls are registered and the inner one waits.
    for (;;) {
        {
            std::lock_guard<CCriticalSection> g(CRpcRR::g_rrsMutex);
            // Two records mean that both calls have begun, and one thread waiting on the event
            // means that the inner call is asleep. Cancelling sooner could catch the outer call
            // before the nested one exists.
            if (CRpcRR::g_rrs.size() == 2 && callerRecord.load() &&
                platform::WaitingThreads(callerRecord.load()->m_wake.Handle()) == 1)
                break;
        }
        std::this_thread::yield();
    }
    EXPECT_TRUE(RpcCancelBlockedCall(callerId.load()));
    caller.join();
    // One cancel ends both levels: the inner call returns to the handler, and the outer wait then
    // ends with the same result.
    EXPECT_EQ(inner, RPC_CANCEL);
    EXPECT_EQ(outer, RPC_CANCEL);
    EXPECT_FALSE(RpcCancelBlockedCall(callerId.load())); // the thread has gone
    // With the caller finished, no blocked call is left to count.
    EXPECT_EQ(RpcCancelAllBlockedCall(), 0);
}

TEST_F(RpcFixture, TimeOutGivesTimeOutAndALaterCancelKeepsTheRecordedError)
{
    // Nothing answers in this test, so the call runs into this 5 ms limit.
    RpcReplyTimeOut = 5;
    CSSPacket args(CSSPacket::modeStore), reply;
    EXPECT_EQ(RpcInvoke(&rt, SSMACHINEID::None, SSMACHINEID::None, kCall, args, reply), RPC_TIMEOUT);
    EXPECT_EQ(RpcGetLastError(), RPC_TIMEOUT);

    // A cancel that comes after the reply arrived still wins; the error recorded
    // first stays.
    const DWORD serial = RpcGetRequestSerial();
    CRpcRR record(serial);
    rt.Receive(Dwords({kCallReply, serial}));
    // The thread cancels itself while it is not waiting. The request is kept and ends the next
    // wait, even though the reply is already in the record.
    RpcCancelBlockedCall(GetCurrentThreadId());
    EXPECT_FALSE(rt.WaitForReplyOrNestedRequest(SSMACHINEID::None, SSMACHINEID::None, 1, serial, 0, record));
    EXPECT_EQ(RpcGetLastError(), RPC_TIMEOUT);
    // With the old error cleared, the same kind of cancel is now recorded as RPC_CANCEL.
    RpcSetLastError(RPC_OK);
    const DWORD serial2 = RpcGetRequestSerial();
    CRpcRR record2(serial2);
    RpcCancelBlockedCall(GetCurrentThreadId());
    EXPECT_FALSE(rt.WaitForReplyOrNestedRequest(SSMACHINEID::None, SSMACHINEID::None, 1, serial2, 0, record2));
    EXPECT_EQ(RpcGetLastError(), RPC_CANCEL);
}

// A thread with a call wait waits in turns that keep its window going: the wait is
// asked on each turn with the time waited, ends the call when the user says so, and
// hears how the wait ended; the reply wait still bounds the whole. An answer that
// comes at once asks nothing of it, and outside the scope the thread waits plainly.
TEST_F(RpcFixture, ACallWaitKeepsTheThreadTurningAndCanEndTheCall)
{
    struct Case {
        const char* name;
        // Turns count from 1, so 0 matches no turn and the user never ends the wait.
        int endAtTurn;
        int answerAtTurn; // 0: never; -1: at once
        RPCRESULT result;
        std::vector<DWORD> waited;
        std::vector<RPCRESULT> outcomes;
    };
    const Case cases[] = {
        {"no answer", 0, 0, RPC_TIMEOUT, {0, 20000, 40000}, {RPC_TIMEOUT}},
        {"the user ends it", 2, 0, RPC_CANCEL, {0, 20000}, {RPC_CANCEL}},
        {"a late answer", 0, 2, RPC_OK, {0, 20000}, {RPC_OK}},
        {"an answer at once", 0, -1, RPC_OK, {}, {}},
    };
    platform::FakeClock clock(5000);
    platform::SetClock(&clock);
    // With turns of 20000 ms the wait is asked at 0, 20000 and 40000. At 60000 the reply time-out
    // is reached, so there is no fourth turn and the outcome is RPC_TIMEOUT.
    RpcReplyTimeOut = 60000;
    for (const Case& c : cases) {
        RecordingCallWait wait(clock, 20000);
        wait.endAtTurn = c.endAtTurn;
        DWORD serial = 0;
        rt.responder = [&](const std::vector<BYTE>& body) {
            std::memcpy(&serial, body.data() + 4, 4);
            // Answered during the send: the reply is there before the first turn, so the call wait
            // is neither asked nor told of an outcome.
            if (c.answerAtTurn < 0) rt.Receive(Dwords({kCallReply, serial, 5}));
        };
        wait.onTurn = [&](int turn) {
            if (turn == c.answerAtTurn) rt.Receive(Dwords({kCallReply, serial, 5}));
        };
        RPCRESULT result = RPC_SENDERROR;
        {
            // The scope ties the wait to this thread for the one call and ends before the checks,
            // while the wait object is still alive.
            CRpcCallWaitScope scope(wait);
            CSSPacket args(CSSPacket::modeStore), reply;
            result = RpcInvoke(&rt, SSMACHINEID::None, SSMACHINEID::None, kCall, args, reply);
        }
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(RpcGetLastError(), c.result) << c.name;
        EXPECT_EQ(wait.waited, c.waited) << c.name;
        EXPECT_EQ(wait.outcomes, c.outcomes) << c.name;
    }
    // The fake clock is a local variable, so the platform has to let go of it before the test
    // returns.
    platform::SetClock(nullptr);

    // Outside the scope: the plain wait, the wait not asked.
    RecordingCallWait unused(clock, 0);
    {
        CRpcCallWaitScope scope(unused);
    }
    // The last responder refers to variables of the finished loop, so it must be gone before the
    // next send.
    rt.responder = nullptr;
    RpcReplyTimeOut = 5;
    CSSPacket args(CSSPacket::modeStore), reply;
    EXPECT_EQ(RpcInvoke(&rt, SSMACHINEID::None, SSMACHINEID::None, kCall, args, reply), RPC_TIMEOUT);
    EXPECT_TRUE(unused.waited.empty());
}

TEST_F(RpcFixture, SendFailureReturnsOrThrowsSendError)
{
    rt.failSends = true;
    CSSPacket args(CSSPacket::modeStore), reply;
    args << 1;
    EXPECT_EQ(RpcInvoke(&rt, SSMACHINEID::None, SSMACHINEID::None, kCall, args, reply), RPC_SENDERROR);
    EXPECT_EQ(RpcInvokeSend(&rt, SSMACHINEID::None, SSMACHINEID::None, kCall, args), RPC_SENDERROR);
    // An empty target list sends nothing, so it succeeds even while every send fails.
    EXPECT_EQ(RpcInvokeSendList(&rt, SSMACHINEID::None, nullptr, 0, kCall, args), RPC_OK);
    // From here the same failure is thrown instead of returned. The fixture's TearDown switches
    // this off again.
    RpcSetEnableCommitException(true);
    try {
        RpcInvoke(&rt, SSMACHINEID::None, SSMACHINEID::None, kCall, args, reply);
        ADD_FAILURE() << "no exception";
    } catch (const CRpcException& e) {
        EXPECT_EQ(e.m_result, RPC_SENDERROR);
        EXPECT_STREQ(e.what(), "RPC exception occurred: RPC_SENDERROR");
    }
}

TEST(RpcThreadApi, ErrorTexts)
{
    struct Case {
        DWORD result;
        const char* text;
    };
    // Only 1, 2 and 3 have texts of their own; 0, the success value, and 7 fall back to the
    // unknown text.
    for (Case c : {Case{0, "Unknown SSRPC error"}, Case{1, "RPC exception occurred: RPC_TIMEOUT"},
                   Case{2, "RPC exception occurred: RPC_CANCEL"}, Case{3, "RPC exception occurred: RPC_SENDERROR"},
                   Case{7, "Unknown SSRPC error"}})
        EXPECT_STREQ(RpcGetErrorMessage(static_cast<RPCRESULT>(c.result)), c.text) << c.result;
    EXPECT_STREQ(GetRPCErrorText(1740), "RPC_S_DUPLICATE_ENDPOINT");
    EXPECT_STREQ(GetRPCErrorText(5), "UNKNOWN RPC ERROR");
    char buffer[10];
    // Ten bytes hold nine characters and the closing zero, so the text is cut after "RPC excep"
    // and the call still returns 1.
    EXPECT_EQ(CRpcException(RPC_CANCEL).GetErrorMessage(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "RPC excep");
}

TEST(RpcThreadApi, NestParentMarkersDoNotStack)
{
    const SSMACHINEID m{5};
    EXPECT_EQ(CRpcNestParentMarker::GetNestParentSerialFrom(m), 0u);
    {
        CRpcNestParentMarker outer(10, m);
        EXPECT_EQ(CRpcNestParentMarker::GetNestParentSerialFrom(m), 10u);
        EXPECT_EQ(CRpcNestParentMarker::GetNestParentSerialFrom(SSMACHINEID{6}), 0u);
        {
            CRpcNestParentMarker inner(11, m);
        }
        // The inner marker's end clears the parent serial and does not bring back the outer 10,
        // although the outer marker is still in scope. A marker also answers only for its own
        // machine, so machine 6 got 0 above.
        EXPECT_EQ(CRpcNestParentMarker::GetNestParentSerialFrom(m), 0u);
    }
}

TEST(RpcThreadApi, CancelOkMatchesFromToAndRequestId)
{
    const CRpcCancelRequestSet set(SSMACHINEID{1}, SSMACHINEID{2}, 500001);
    const auto body = Dwords({500001, 9});
    // None as sender or receiver matches any machine in the set, whereas a real id must be equal,
    // as the refusals of machine 3 show.
    EXPECT_TRUE(RpcCancelOk(set, SSMACHINEID::None, SSMACHINEID::None, body.data(), 8, 0, 0, 0));
    EXPECT_TRUE(RpcCancelOk(set, SSMACHINEID{1}, SSMACHINEID{2}, body.data(), 8, 0, 0, 0));
    EXPECT_FALSE(RpcCancelOk(set, SSMACHINEID{3}, SSMACHINEID::None, body.data(), 8, 0, 0, 0));
    EXPECT_FALSE(RpcCancelOk(set, SSMACHINEID::None, SSMACHINEID{3}, body.data(), 8, 0, 0, 0));
    const auto other = Dwords({500003});
    EXPECT_FALSE(RpcCancelOk(set, SSMACHINEID::None, SSMACHINEID::None, other.data(), 4, 0, 0, 0));
    // Three bytes cannot hold the four-byte request id, so there is no match even though the
    // buffer behind them has the right one.
    EXPECT_FALSE(RpcCancelOk(set, SSMACHINEID::None, SSMACHINEID::None, body.data(), 3, 0, 0, 0));
}

TEST(RpcAttach, TwiceRefusedAndDetachOfUnknownRefused)
{
    FakeClientRuntime rt;
    ReplyProxy p(1);
    NestedStub s;
    EXPECT_TRUE(rt.Attach(&s));
    EXPECT_FALSE(rt.Attach(&s));
    EXPECT_EQ(s.GetRuntime(), &rt);
    EXPECT_TRUE(rt.Attach(&p));
    EXPECT_TRUE(rt.Detach(&s));
    EXPECT_FALSE(rt.Detach(&s));
    EXPECT_EQ(s.GetRuntime(), nullptr);
    // The proxy is still attached here but is not counted among the stubs.
    EXPECT_EQ(rt.Stubs().size(), 0u);
}

} // namespace
