// Arbitrary bodies for the game's remote-call decoders. The first byte picks the
// type-check switch and the target: the stub's dispatch of a server call, the
// server mirror's dispatch of a client request, or one call's result or argument
// reader chosen by the second byte. Engine and packet exceptions are acceptable
// answers; a crash or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>

#include "FuzzTarget.h"
#include "rpc/ServerMirror.h"
#include "rpc/Stub.h"

namespace {

// Every handler is the default one; the dispatch and the readers are what is fuzzed.
CRHMRpcServerToClient_Stub g_stub;
CRHMRpcServerMirror g_mirror;

} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    CSSPacket::SetCheckType(data[0] & 1);
    const unsigned mode = (data[0] >> 1) & 3;
    const size_t skip = mode >= 2 ? 2 : 1;
    CSSPacket in(CSSPacket::modeLoad);
    const size_t n = size - skip > 65536 ? 65536 : size - skip;
    in.Assign(data + skip, static_cast<int>(n));
    try {
        switch (mode) {
        case 0: g_stub.ProcessRequest(SSMACHINEID::None, SSMACHINEID::None, in, 1); break;
        case 1: {
            CSSPacket reply(CSSPacket::modeStore);
            g_mirror.ProcessClientRequest(SSMACHINEID::None, in, reply);
            break;
        }
        case 2: {
            const auto calls = RpcClientCallInfos();
            calls[data[1] % calls.size()].readResults(in);
            break;
        }
        default: {
            const auto client = RpcClientCallInfos();
            const auto server = RpcServerCallInfos();
            const size_t i = data[1] % (client.size() + server.size());
            (i < client.size() ? client[i] : server[i - client.size()]).readArgs(in);
            break;
        }
        }
    } catch (const std::exception&) {
    }
    return 0;
}
