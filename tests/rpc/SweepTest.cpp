// Every call of the table, both ways, with sample values: each client call made
// through its generated proxy method is decoded by the server mirror with the same
// values and its results come back the same; each server call encoded by the mirror
// reaches its stub handler with the same values.
#include <memory>

#include "RpcTestSupport.h"
#include "rpc/RpcSamples.h"
#include "rpc/ServerMirror.h"
#include "rpc/Stub.h"

namespace {

using namespace rhmrpc;

// Sender of each client call. The destination is SSMACHINEID::None throughout, since LoopTransport
// ignores it.
const SSMACHINEID kClient = static_cast<SSMACHINEID>(0x1001);

// What the mirror's handler of the current call should see and answer.
struct Expectation {
    DWORD id = 0;
    // Untyped so that one Expectation serves every row. The tuples belong to SweepClientCall, so
    // both pointers are valid only while that function runs.
    const void* args = nullptr;    // D::Args::Tuple
    const void* results = nullptr; // D::Results::Tuple
    // A count rather than a flag, so a call handled twice fails as well as one not handled.
    int handled = 0;
    bool argsMatched = false;
};

// The checks live in plain functions: in the per-row templates and the generated
// handlers each one would be compiled again for every row of the table.
bool SameId(DWORD expected, DWORD got, const char* name)
{
    // Reports the mismatch and also returns it, so the caller can stop before casting a pointer to
    // the wrong tuple type.
    EXPECT_EQ(expected, got) << name;
    return expected == got;
}

void CheckSender(SSMACHINEID from) { EXPECT_EQ(from, kClient); }

// Runs inside the mirror's handler: compares the decoded arguments with the samples, then fills in
// the prepared answer. ResultRefs is a tuple of references, so although it is passed by value,
// assigning to it writes through to the handler's out parameters.
template <typename D, typename ArgRefs, typename ResultRefs>
void Answer(Expectation& e, const ArgRefs& args, ResultRefs results)
{
    ++e.handled;
    // The casts below are valid only for the row that SweepClientCall prepared. On another id
    // argsMatched stays false and the results are left alone.
    if (!SameId(e.id, D::kId, D::kName)) return;
    // Copies the references into the row's own tuple type, so both sides of WireEqual have the
    // same type.
    const typename D::Args::Tuple got(args);
    e.argsMatched = WireEqual(got, *static_cast<const typename D::Args::Tuple*>(e.args));
    results = *static_cast<const typename D::Results::Tuple*>(e.results);
}

// Each expansion begins with its comma: SWEEP_IN(int, 1) gives ", const int& a_1". It can
// therefore follow the sender parameter, and an empty list leaves no stray comma.
#define SWEEP_IN(T, n) , const T& a_##n
#define SWEEP_OUT(T, n) , T& r_##n
// Generates one override per row of the table. The nullptr handed to TieTail gives the leading
// commas something to follow, even when a row has no arguments or no results.
#define SWEEP_MIRROR_CALL(ID, NAME, ARGS, RESULTS)                                                                     \
    void NAME(SSMACHINEID from RHM_FOR_PAIRS(SWEEP_IN, ARGS) RHM_FOR_PAIRS(SWEEP_OUT, RESULTS)) override               \
    {                                                                                                                  \
        CheckSender(from);                                                                                             \
        Answer<rpc_client::NAME>(expect, TieTail(nullptr RHM_FOR_PAIRS(RHM_PP_ANAME, ARGS)),                           \
                                 TieTail(nullptr RHM_FOR_PAIRS(RHM_PP_RNAME, RESULTS)));                               \
    }
// A one-way call is a call with an empty result list, so Answer assigns an empty tuple and the
// same macro serves both kinds.
#define SWEEP_MIRROR_SEND(ID, NAME, ARGS) SWEEP_MIRROR_CALL(ID, NAME, ARGS, ())

struct SweepMirror : CRHMRpcServerMirror {
    // Replaced before each call; the generated handlers read whichever row was set last.
    Expectation expect;
    RHM_RPC_CLIENT_CALLS(SWEEP_MIRROR_CALL, SWEEP_MIRROR_SEND)
};

// Carries each request straight to the mirror and its reply straight back.
class LoopTransport : public IRpcClientTransport {
public:
    explicit LoopTransport(SweepMirror& mirror) : m_mirror(mirror) {}
    // Stands in for the round trip: serves the request, copies the reply into the caller's packet
    // and reads off its id and serial. The proxy then finds the results at the read position, so
    // the header must be taken off here.
    RPCRESULT Call(SSMACHINEID from, SSMACHINEID, DWORD id, CSSPacket& args, CSSPacket& reply) override
    {
        CSSPacket replyBody(CSSPacket::modeStore);
        EXPECT_EQ(Serve(from, id, args, replyBody), CRHMRpcServerMirror::Outcome::Replied);
        reply.Assign(replyBody.GetBuffer(), replyBody.GetSize());
        DWORD replyId = 0, serial = 0;
        reply >> replyId >> serial;
        // A reply carries the request's id plus one: request 10001 is answered as 10002.
        EXPECT_EQ(replyId, id + 1);
        // Serve has just raised m_serial for this request, so the reply must carry that same
        // number.
        EXPECT_EQ(serial, m_serial);
        return RPC_OK;
    }
    RPCRESULT Send(SSMACHINEID from, SSMACHINEID, DWORD id, CSSPacket& args) override
    {
        CSSPacket unused(CSSPacket::modeStore);
        EXPECT_EQ(Serve(from, id, args, unused), CRHMRpcServerMirror::Outcome::OneWay);
        // A one-way call must not leave even a reply header behind.
        EXPECT_EQ(unused.GetSize(), 0);
        return RPC_OK;
    }
    // Delivers once whatever the list holds. The sweep passes a null list with a count of 0 and
    // still expects the handler to run exactly once.
    RPCRESULT SendToList(SSMACHINEID from, const SSMACHINEID*, DWORD, DWORD id, CSSPacket& args) override
    {
        return Send(from, SSMACHINEID::None, id, args);
    }
    int Cancel(SSMACHINEID, SSMACHINEID, DWORD, int) override { return 0; }
    // Once false it stays false, so a single check after the sweep covers all the requests.
    bool fullyRead = true;

private:
    // Builds the request body as id, serial and arguments, then copies it into a second packet,
    // because the first is in store mode and the mirror needs one to load from. Serials start at 1
    // and rise with each request.
    CRHMRpcServerMirror::Outcome Serve(SSMACHINEID from, DWORD id, CSSPacket& args, CSSPacket& reply)
    {
        CSSPacket request(CSSPacket::modeStore);
        request << id << ++m_serial;
        request.Append(args);
        CSSPacket load(CSSPacket::modeLoad);
        load.Assign(request.GetBuffer(), request.GetSize());
        const auto outcome = m_mirror.ProcessClientRequest(from, load, reply);
        // Bytes left over mean that the mirror read fewer arguments than the proxy wrote, even if
        // the values it did read were right.
        fullyRead = fullyRead && load.GetPoint() == load.GetSize();
        return outcome;
    }
    SweepMirror& m_mirror;
    DWORD m_serial = 0;
};

// Calls the generated proxy method of one table row with the sample values.
#define SWEEP_INVOKE_CALL(ID, NAME, ARGS, RESULTS)                                                                     \
    case ID:                                                                                                           \
        return std::apply(                                                                                             \
            [&](const auto&... a) {                                                                                    \
                return std::apply([&](auto&... r) { return proxy.NAME(kClient, SSMACHINEID::None, a..., r...); },      \
                                  *static_cast<rpc_client::NAME::Results::Tuple*>(results));                           \
            },                                                                                                         \
            *static_cast<const rpc_client::NAME::Args::Tuple*>(args));
// Only one-way rows have a list form, so this is the one place where the list flag counts.
#define SWEEP_INVOKE_SEND(ID, NAME, ARGS)                                                                              \
    case ID:                                                                                                           \
        return std::apply(                                                                                             \
            [&](const auto&... a) {                                                                                    \
                return list ? proxy.NAME(kClient, nullptr, 0, a...) : proxy.NAME(kClient, SSMACHINEID::None, a...);    \
            },                                                                                                         \
            *static_cast<const rpc_client::NAME::Args::Tuple*>(args));

// Turns an id known at run time into a call of the matching proxy method. Both pointers must refer
// to the tuples of that very row, since each case casts them without a check.
RPCRESULT InvokeProxy(CRHMRpcClientToServer_Proxy& proxy, DWORD id, const void* args, void* results, bool list)
{
    switch (id) {
        RHM_RPC_CLIENT_CALLS(SWEEP_INVOKE_CALL, SWEEP_INVOKE_SEND)
    default: ADD_FAILURE() << "no row " << id; return RPC_SENDERROR;
    }
}

void CheckClientCall(const char* name, RPCRESULT result, const Expectation& e)
{
    EXPECT_EQ(result, RPC_OK) << name;
    EXPECT_EQ(e.handled, 1) << name;
    // Also catches a call that landed in another row's handler: that one counts as handled, but
    // Answer returns before setting this flag.
    EXPECT_TRUE(e.argsMatched) << name;
}

void CheckAnswer(const char* name, bool same) { EXPECT_TRUE(same) << name; }

template <typename D>
void SweepClientCall(SweepMirror& mirror, CRHMRpcClientToServer_Proxy& proxy, bool list)
{
    // Each row starts its own generator from its id, so its samples do not depend on the rows
    // swept before it. Arguments are drawn before the answer; swapping the two would change both.
    SampleRng rng(D::kId);
    auto args = std::make_unique<typename D::Args::Tuple>();
    auto answer = std::make_unique<typename D::Results::Tuple>();
    MakeSample(*args, rng);
    MakeSample(*answer, rng);
    // A separate tuple, so the comparison below sees what was decoded from the reply and not the
    // answer itself.
    auto received = std::make_unique<typename D::Results::Tuple>();
    mirror.expect = Expectation{D::kId, args.get(), answer.get(), 0, false};
    CheckClientCall(D::kName, InvokeProxy(proxy, D::kId, args.get(), received.get(), list), mirror.expect);
    // One-way rows have no results to compare.
    if constexpr (D::kKind == RpcKind::Call) {
        CheckAnswer(D::kName, WireEqual(*received, *answer));
    }
}

template <typename... D>
void SweepAllClientCalls(TypeList<D...>, bool typeCheck)
{
    // Held for the whole sweep, so writing and reading happen under the same setting; a change
    // between them would put the two sides out of step.
    CheckTypeGuard guard(typeCheck);
    SweepMirror mirror;
    // The transport keeps a reference to the mirror and the proxy is given the transport's
    // address, so the three are declared in this order.
    LoopTransport transport(mirror);
    CRHMRpcClientToServer_Proxy proxy(&transport);
    (SweepClientCall<D>(mirror, proxy, false), ...);
    // The list form of every one-way call.
    ((D::kKind == RpcKind::Send ? SweepClientCall<D>(mirror, proxy, true) : void()), ...);
    EXPECT_TRUE(transport.fullyRead);
}

TEST(Sweep, EveryClientCallReachesTheMirrorAndItsAnswerComesBack) { SweepAllClientCalls(AllClientCalls{}, false); }

TEST(Sweep, EveryClientCallWithTypeCheckingOn) { SweepAllClientCalls(AllClientCalls{}, true); }

// ---- server calls ---------------------------------------------------------------------

template <typename T>
bool SameAsParam(const T& expected, const T& got)
{
    return WireEqual(expected, got);
}
// Fixed-capacity texts reach a handler as const char*, so they are compared as text up to the
// terminator instead of in wire form.
template <int N>
bool SameAsParam(const CFLString<N>& expected, const char* got)
{
    return std::strcmp(expected.c_str(), got) == 0;
}

// Holds no results, because server calls in this table return no values to the server.
struct ServerExpectation {
    DWORD id = 0;
    const void* args = nullptr;
    int handled = 0;
    bool matched = false;
};

template <typename D, typename Params>
void Heard(ServerExpectation& e, const Params& params)
{
    ++e.handled;
    // As in Answer, the cast below is valid only when the row matches.
    if (!SameId(e.id, D::kId, D::kName)) return;
    const auto& expected = *static_cast<const typename D::Args::Tuple*>(e.args);
    // Compares the arguments pair by pair, since a handler's parameter type can differ from the
    // type in the sample tuple and each pair picks its own SameAsParam. The comparison stops at
    // the first difference, and a row without arguments counts as matched.
    e.matched = [&]<size_t... I>(std::index_sequence<I...>)
    {
        return (SameAsParam(std::get<I>(expected), std::get<I>(params)) && ...);
    }
    (std::make_index_sequence<D::Args::kSize>{});
}

#define SWEEP_HPARAM(T, n) , rhmrpc::HandlerParam<T> a_##n
// Both machine ids are left unnamed, so this direction checks the values and not the sender.
#define SWEEP_HANDLER(ID, NAME, ARGS)                                                                                  \
    RPCRESULT NAME(SSMACHINEID, SSMACHINEID RHM_FOR_PAIRS(SWEEP_HPARAM, ARGS)) override                                \
    {                                                                                                                  \
        Heard<rpc_server::NAME>(expect, TieTail(nullptr RHM_FOR_PAIRS(RHM_PP_ANAME, ARGS)));                           \
        return RPC_OK;                                                                                                 \
    }

struct SweepStub : CRHMRpcServerToClient_Stub {
    ServerExpectation expect;
    RHM_RPC_SERVER_CALLS(SWEEP_HANDLER)
};

#define SWEEP_ENCODE(ID, NAME, ARGS)                                                                                   \
    case ID:                                                                                                           \
        std::apply([&](const auto&... a) { CRHMRpcServerMirror::Encode::NAME(body, serial, a...); },                   \
                   *static_cast<const rpc_server::NAME::Args::Tuple*>(args));                                          \
        return;

// Counterpart of InvokeProxy for server calls, with the same condition: args must point to the
// argument tuple of the row named by id.
void EncodeServerCall(CSSPacket& body, DWORD id, DWORD serial, const void* args)
{
    switch (id) {
        RHM_RPC_SERVER_CALLS(SWEEP_ENCODE)
    default: ADD_FAILURE() << "no row " << id;
    }
}

void CheckServerCall(const char* name, bool processed, const ServerExpectation& e, const CSSPacket& load)
{
    EXPECT_TRUE(processed) << name;
    EXPECT_EQ(e.handled, 1) << name;
    EXPECT_TRUE(e.matched) << name;
    // The stub must have read the whole body, header included.
    EXPECT_EQ(load.GetPoint(), load.GetSize()) << name;
}

// Skips any transport: the mirror's encoder writes the body, and a copy in load mode goes straight
// to the stub.
template <typename D>
void SweepServerCall(SweepStub& stub)
{
    SampleRng rng(D::kId);
    auto args = std::make_unique<typename D::Args::Tuple>();
    MakeSample(*args, rng);
    CSSPacket body(CSSPacket::modeStore);
    // The serial is just a filler here; no check in this direction looks at it.
    EncodeServerCall(body, D::kId, 42, args.get());
    CSSPacket load(CSSPacket::modeLoad);
    load.Assign(body.GetBuffer(), body.GetSize());
    // Set before ProcessRequest, because the handler runs inside that call and reads it there.
    stub.expect = ServerExpectation{D::kId, args.get(), 0, false};
    const bool processed = stub.ProcessRequest(SSMACHINEID::None, SSMACHINEID::None, load, 0);
    CheckServerCall(D::kName, processed, stub.expect, load);
}

template <typename... D>
void SweepAllServerCalls(TypeList<D...>, bool typeCheck)
{
    CheckTypeGuard guard(typeCheck);
    SweepStub stub;
    (SweepServerCall<D>(stub), ...);
}

TEST(Sweep, EveryServerCallReachesItsHandler) { SweepAllServerCalls(AllServerCalls{}, false); }

TEST(Sweep, EveryServerCallWithTypeCheckingOn) { SweepAllServerCalls(AllServerCalls{}, true); }

} // namespace
