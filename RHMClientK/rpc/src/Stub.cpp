#include "rpc/Stub.h"

#include <array>
#include <memory>

namespace {

constexpr DWORD kFirstId = 20001;
constexpr DWORD kLastId = 20145;

using Dispatcher = void (*)(CRHMRpcServerToClient_Stub&, SSMACHINEID, SSMACHINEID, CSSPacket&);

// Reads the arguments of call D and hands them to its handler.
template <typename D, auto Handler>
void Dispatch(CRHMRpcServerToClient_Stub& stub, SSMACHINEID from, SSMACHINEID to, CSSPacket& message)
{
    // On the heap: a replication message argument is an 8 KB block.
    auto values = std::make_unique<typename D::Args::Tuple>();
    rhmrpc::ReadTuple(message, *values);
    std::apply([&](const auto&... v) { (stub.*Handler)(from, to, rhmrpc::ToHandlerParam(v)...); }, *values);
}

#define RHM_DISPATCH_ENTRY(ID, NAME, ARGS) &Dispatch<rpc_server::NAME, &CRHMRpcServerToClient_Stub::NAME>,
constexpr std::array<Dispatcher, 73> kDispatch = {RHM_RPC_SERVER_CALLS(RHM_DISPATCH_ENTRY)};
#undef RHM_DISPATCH_ENTRY

#define RHM_ID_ENTRY(ID, NAME, ARGS) ID,
constexpr std::array<DWORD, 73> kIds = {RHM_RPC_SERVER_CALLS(RHM_ID_ENTRY)};
#undef RHM_ID_ENTRY

// The handler of id N sits at (N - 20001) / 2: the table must hold every odd id.
constexpr bool IdsAreDense()
{
    for (size_t i = 0; i < kIds.size(); ++i)
        if (kIds[i] != kFirstId + 2 * i) return false;
    return kIds.back() == kLastId;
}
static_assert(IdsAreDense());

} // namespace

bool CRHMRpcServerToClient_Stub::IsRequestId(DWORD id) { return id >= kFirstId && id <= kLastId && (id & 1u) == 1u; }

bool CRHMRpcServerToClient_Stub::ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD flags)
{
    (void)flags;
    DWORD id = 0;
    message >> id;
    if (!IsRequestId(id)) return false;
    DWORD serial = 0;
    message >> serial;
    kDispatch[(id - kFirstId) / 2](*this, from, to, message);
    return true;
}
