// Compile-time descriptors of every call (id, name, kind, argument and result types
// in wire order), generated from the call table, and a run-time list of the same for
// table-driven code.
#pragma once

#include <cstddef>
#include <span>
#include <tuple>

#include "rpc/CallTable.h"
#include "rpc/RpcPreprocessor.h"

enum class RpcKind : BYTE { Call = 0, Send = 1, ServerCall = 2 };

template <typename... T>
struct TypeList {
    static constexpr size_t kSize = sizeof...(T);
    using Tuple = std::tuple<T...>;
};

namespace rhmrpc {

template <typename First, typename... Rest>
struct DropFirst {
    using type = TypeList<Rest...>;
};

// Ties its arguments after the first, so a generated list with a leading comma can
// be tied: TieTail(nullptr , a, b).
template <typename... T>
inline auto TieTail(std::nullptr_t, T&... t)
{
    return std::tie(t...);
}

template <typename Tuple>
void WriteTuple(CSSPacket& p, const Tuple& t)
{
    std::apply([&](const auto&... v) { (WireWrite(p, v), ...); }, t);
}

template <typename Tuple>
void ReadTuple(CSSPacket& p, Tuple& t)
{
    std::apply([&](auto&... v) { (WireRead(p, v), ...); }, t);
}

} // namespace rhmrpc

#define RHM_DESC_COMMON(ID, NAME, KIND)                                                                                \
    static constexpr DWORD kId = ID;                                                                                   \
    static constexpr const char* kName = #NAME;                                                                        \
    static constexpr RpcKind kKind = KIND;

#define RHM_DESC_CALL(ID, NAME, ARGS, RESULTS)                                                                         \
    struct NAME {                                                                                                      \
        RHM_DESC_COMMON(ID, NAME, RpcKind::Call)                                                                       \
        using Args = rhmrpc::DropFirst<void RHM_FOR_PAIRS(RHM_PP_TYPE, ARGS)>::type;                                   \
        using Results = rhmrpc::DropFirst<void RHM_FOR_PAIRS(RHM_PP_TYPE, RESULTS)>::type;                             \
    };
#define RHM_DESC_SEND(ID, NAME, ARGS)                                                                                  \
    struct NAME {                                                                                                      \
        RHM_DESC_COMMON(ID, NAME, RpcKind::Send)                                                                       \
        using Args = rhmrpc::DropFirst<void RHM_FOR_PAIRS(RHM_PP_TYPE, ARGS)>::type;                                   \
        using Results = TypeList<>;                                                                                    \
    };
#define RHM_DESC_SCALL(ID, NAME, ARGS)                                                                                 \
    struct NAME {                                                                                                      \
        RHM_DESC_COMMON(ID, NAME, RpcKind::ServerCall)                                                                 \
        using Args = rhmrpc::DropFirst<void RHM_FOR_PAIRS(RHM_PP_TYPE, ARGS)>::type;                                   \
        using Results = TypeList<>;                                                                                    \
    };

// rpc_client::Logon, rpc_server::InformNotice and so on.
namespace rpc_client {
RHM_RPC_CLIENT_CALLS(RHM_DESC_CALL, RHM_DESC_SEND)
}
namespace rpc_server {
RHM_RPC_SERVER_CALLS(RHM_DESC_SCALL)
}

#undef RHM_DESC_CALL
#undef RHM_DESC_SEND
#undef RHM_DESC_SCALL
#undef RHM_DESC_COMMON

#define RHM_LIST_CALL(ID, NAME, ARGS, RESULTS) , rpc_client::NAME
#define RHM_LIST_SEND(ID, NAME, ARGS) , rpc_client::NAME
#define RHM_LIST_SCALL(ID, NAME, ARGS) , rpc_server::NAME
using AllClientCalls = rhmrpc::DropFirst<void RHM_RPC_CLIENT_CALLS(RHM_LIST_CALL, RHM_LIST_SEND)>::type;
using AllServerCalls = rhmrpc::DropFirst<void RHM_RPC_SERVER_CALLS(RHM_LIST_SCALL)>::type;
#undef RHM_LIST_CALL
#undef RHM_LIST_SEND
#undef RHM_LIST_SCALL

// Run-time descriptor of one call, for table-driven tests, fuzzing and benchmarks.
struct RpcCallInfo {
    DWORD id = 0;
    const char* name = "";
    RpcKind kind = RpcKind::Call;
    int argCount = 0;
    int resultCount = 0;
    // Read the call's arguments (request body after id and serial) or its results
    // (reply body after id and serial) into scratch values and drop them.
    void (*readArgs)(CSSPacket&) = nullptr;
    void (*readResults)(CSSPacket&) = nullptr;
};

// Every client call in ascending id order (155), every server call likewise (73).
std::span<const RpcCallInfo> RpcClientCallInfos();
std::span<const RpcCallInfo> RpcServerCallInfos();
// Null for an id that is not in the table.
const RpcCallInfo* FindRpcClientCall(DWORD id);
const RpcCallInfo* FindRpcServerCall(DWORD id);
