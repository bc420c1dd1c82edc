/*
 * Dispatches client requests by id. A table generated from the client call list pairs each id with
 * a template instance that decodes the arguments, calls the mirror's method and, for a blocking
 * call, encodes the results. The id is consumed first, then the serial, then the arguments, so the
 * steps must keep that order.
 */
#include "rpc/ServerMirror.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

using Handler = void (*)(CRHMRpcServerMirror&, SSMACHINEID, CSSPacket&, CSSPacket&);

struct Entry {
    DWORD id;
    Handler handler;
};

// Reads the arguments of call D, runs its handler with default-made results and, for
// a blocking call, writes the reply.
template <typename D, auto Method>
void Serve(CRHMRpcServerMirror& mirror, SSMACHINEID from, CSSPacket& request, CSSPacket& reply, DWORD serial)
{
    auto args = std::make_unique<typename D::Args::Tuple>();
    rhmrpc::ReadTuple(request, *args);
    auto results = std::make_unique<typename D::Results::Tuple>();
    std::apply(
        [&](const auto&... a) {
            // Calling through the member pointer is still virtual, so a derived mirror's override
            // runs; it fills the result tuple in place through the references.
            std::apply([&](auto&... r) { (mirror.*Method)(from, a..., r...); }, *results);
        },
        *args);
    if constexpr (D::kKind == RpcKind::Call) {
        reply << static_cast<DWORD>(D::kId + 1) << serial;
        rhmrpc::WriteTuple(reply, *results);
    }
}

template <typename D, auto Method>
void ServeEntry(CRHMRpcServerMirror& mirror, SSMACHINEID from, CSSPacket& request, CSSPacket& reply)
{
    DWORD serial = 0;
    // One-way calls carry a serial too; it must be consumed here or the arguments would be decoded
    // from the wrong offset.
    request >> serial;
    Serve<D, Method>(mirror, from, request, reply, serial);
}

#define RHM_SERVE_CALL(ID, NAME, ARGS, RESULTS) Entry{ID, &ServeEntry<rpc_client::NAME, &CRHMRpcServerMirror::NAME>},
#define RHM_SERVE_SEND(ID, NAME, ARGS) Entry{ID, &ServeEntry<rpc_client::NAME, &CRHMRpcServerMirror::NAME>},
// The binary search needs ascending ids here.
const std::array<Entry, 155> kEntries = {{RHM_RPC_CLIENT_CALLS(RHM_SERVE_CALL, RHM_SERVE_SEND)}};
#undef RHM_SERVE_CALL
#undef RHM_SERVE_SEND

}  // namespace

CRHMRpcServerMirror::Outcome CRHMRpcServerMirror::ProcessClientRequest(SSMACHINEID from, CSSPacket& request,
                                                                        CSSPacket& reply)
{
    DWORD id = 0;
    request >> id;
    const auto it = std::lower_bound(kEntries.begin(), kEntries.end(), id,
                                     [](const Entry& e, DWORD v) { return e.id < v; });
    // The search stops at the first id not below the wanted one: with 10 and 14 listed, 12 lands
    // on 14, hence the equality test.
    if (it == kEntries.end() || it->id != id) return Outcome::NotClientCall;
    it->handler(*this, from, request, reply);
    const RpcCallInfo* info = FindRpcClientCall(id);
    return info && info->kind == RpcKind::Call ? Outcome::Replied : Outcome::OneWay;
}
