/*
 * Builds one constant table of call descriptions for each direction and finds a call in it by id.
 * Each entry pairs a call's id, name and kind with two functions that read its arguments or
 * results from a packet. Those functions drop the values once read, so a caller holding only an id
 * can still run a packet through the right codecs.
 */
#include "rpc/CallDescriptor.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

template <typename D>
void ReadArgsOf(CSSPacket& p)
{
    // On the heap: some argument lists hold 8 KB blocks or 20 KB id arrays.
    auto values = std::make_unique<typename D::Args::Tuple>();
    rhmrpc::ReadTuple(p, *values);
}

template <typename D>
void ReadResultsOf(CSSPacket& p)
{
    auto values = std::make_unique<typename D::Results::Tuple>();
    rhmrpc::ReadTuple(p, *values);
}

template <typename... D>
constexpr std::array<RpcCallInfo, sizeof...(D)> MakeInfos(TypeList<D...>)
{
    return {{RpcCallInfo{D::kId, D::kName, D::kKind, static_cast<int>(D::Args::kSize),
                         static_cast<int>(D::Results::kSize), &ReadArgsOf<D>, &ReadResultsOf<D>}...}};
}

const auto kClientInfos = MakeInfos(AllClientCalls{});
const auto kServerInfos = MakeInfos(AllServerCalls{});

// The binary search relies on the call lists naming their ids in ascending order. An unlisted id
// lands on the next larger entry or on the end, and both give null.
const RpcCallInfo* Find(std::span<const RpcCallInfo> infos, DWORD id)
{
    const auto it =
        std::lower_bound(infos.begin(), infos.end(), id, [](const RpcCallInfo& info, DWORD v) { return info.id < v; });
    return it != infos.end() && it->id == id ? &*it : nullptr;
}

} // namespace

std::span<const RpcCallInfo> RpcClientCallInfos() { return kClientInfos; }
std::span<const RpcCallInfo> RpcServerCallInfos() { return kServerInfos; }
const RpcCallInfo* FindRpcClientCall(DWORD id) { return Find(kClientInfos, id); }
const RpcCallInfo* FindRpcServerCall(DWORD id) { return Find(kServerInfos, id); }
