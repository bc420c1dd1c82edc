#include "rpc/ServerMirror.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

using Handler = void (*)(CRHMRpcServerMirror&, SSMACHINEID, DWORD, CSSPacket&, CSSPacket&);

struct Entry {
    DWORD id;
    Handler handler;
};

// A call's argument or result values: on the heap when large (some hold arrays of
// kilobytes, which the serving thread's stack is not to carry), on the stack
// otherwise, as most calls hold a few numbers and every call makes both.
template <typename Tuple, bool = (sizeof(Tuple) > 256)>
struct Values {
    Tuple values{};
    Tuple& operator*() { return values; }
};
template <typename Tuple>
struct Values<Tuple, true> {
    std::unique_ptr<Tuple> values = std::make_unique<Tuple>();
    Tuple& operator*() { return *values; }
};

// Reads the arguments of call D, runs its handler with default-made results and,
// for a blocking call, writes the results.
template <typename D, auto Method>
void ServeCall(CRHMRpcServerMirror& mirror, SSMACHINEID from, DWORD serial, CSSPacket& request, CSSPacket& results)
{
    Values<typename D::Args::Tuple> args;
    rhmrpc::ReadTuple(request, *args);
    Values<typename D::Results::Tuple> values;
    auto run = [&] {
        std::apply(
            [&](const auto&... a) { std::apply([&](auto&... r) { (mirror.*Method)(from, a..., r...); }, *values); },
            *args);
    };
    if constexpr (D::kKind == RpcKind::Call) {
        const CRpcNestParentMarker nest(serial, from);
        run();
        rhmrpc::WriteTuple(results, *values);
    } else {
        run();
    }
}

#define RHM_SERVE_CALL(ID, NAME, ARGS, RESULTS) Entry{ID, &ServeCall<rpc_client::NAME, &CRHMRpcServerMirror::NAME>},
#define RHM_SERVE_SEND(ID, NAME, ARGS) Entry{ID, &ServeCall<rpc_client::NAME, &CRHMRpcServerMirror::NAME>},
const std::array<Entry, 155> kEntries = {{RHM_RPC_CLIENT_CALLS(RHM_SERVE_CALL, RHM_SERVE_SEND)}};
#undef RHM_SERVE_CALL
#undef RHM_SERVE_SEND

} // namespace

CRHMRpcServerMirror::Served CRHMRpcServerMirror::Serve(SSMACHINEID from, CSSPacket& request, CSSPacket& results)
{
    Served s;
    request >> s.id;
    const auto it =
        std::lower_bound(kEntries.begin(), kEntries.end(), s.id, [](const Entry& e, DWORD v) { return e.id < v; });
    if (it == kEntries.end() || it->id != s.id) return s;
    request >> s.serial;
    it->handler(*this, from, s.serial, request, results);
    s.outcome = FindRpcClientCall(s.id)->kind == RpcKind::Call ? Outcome::Replied : Outcome::OneWay;
    return s;
}

CRHMRpcServerMirror::Outcome CRHMRpcServerMirror::ProcessClientRequest(SSMACHINEID from, CSSPacket& request,
                                                                       CSSPacket& reply)
{
    CSSPacket results(CSSPacket::modeStore);
    const Served s = Serve(from, request, results);
    if (s.outcome == Outcome::Replied) {
        reply << s.id + 1 << s.serial;
        reply.Append(results);
    }
    return s.outcome;
}

bool CRHMRpcServerMirror::ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD)
{
    CSSPacket results(CSSPacket::modeStore);
    const Served s = Serve(from, message, results);
    if (s.outcome == Outcome::Replied) RpcStubReply(GetRuntime(), from, to, s.id + 1, s.serial, results);
    return s.outcome != Outcome::NotClientCall;
}
