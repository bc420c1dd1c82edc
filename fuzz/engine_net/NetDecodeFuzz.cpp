// Arbitrary bytes into the frame reassembly (stream, fed in uneven pieces, and
// datagram) and into the remote-call body decoding of a client runtime with the
// engine's own stub and proxy attached.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzTarget.h"
#include "radedoziraze/KWRpc.h"
#include "radedoziraze/NetIOReceiver.h"

namespace {

// The first byte modulo 3 sends the rest to a call body, to the stream receiver or to the datagram
// receiver. A datagram that the receiver takes goes on to the same body decoding. Runtime
// overrides the sending side with calls that report success and transmit nothing, so the decoding
// runs without a network. The runtime, stub and proxy are static and keep their state from one
// input to the next.
class Runtime : public CRPCClientRuntime {
public:
    bool SendPacket(SSMACHINEID, const SSMACHINEID*, DWORD, WSABUF*, int, DWORD) override { return true; }
    bool SendPacket(SSMACHINEID, SSMACHINEID, WSABUF*, int, DWORD) override { return true; }
    int CancelRequest(CRpcCancelRequestSet&, int) override { return 0; }
    void ClientInvokeNotify(SSMACHINEID, SSMACHINEID, DWORD, const char*, int) override {}
};

// Both handlers leave their reference arguments as they came and answer RPC_OK.
class Stub : public CKWRpcServerToClient_Stub {
public:
    RPCRESULT SetNetTime(SSMACHINEID, SSMACHINEID, DWORD&, DWORD&) override { return RPC_OK; }
    RPCRESULT DummyFunc(SSMACHINEID, SSMACHINEID, int&, int&) override { return RPC_OK; }
};

// Stores the bytes in a packet, then rewinds it and switches it to load mode so that decoding
// starts at the first byte. The body is offered as a reply or nested request first, and is
// processed as a plain request only when that returns false.
void Body(const uint8_t* data, size_t size, Runtime& runtime)
{
    CSSPacket message(CSSPacket::modeStore);
    if (size > 0) message.Write(data, static_cast<unsigned>(size));
    message.Rewind();
    message.SetMode(CSSPacket::modeLoad);
    try {
        // A record waiting under a serial the input may name.
        CRpcRR record(5);
        if (!runtime.ProcessReplyOrNestedRequest(SSMACHINEID::None, SSMACHINEID::None, message, 1))
            runtime.ProcessRequest(SSMACHINEID::None, SSMACHINEID::None, message, 1);
        runtime.WaitForReplyOrNestedRequest(SSMACHINEID::None, SSMACHINEID::None, 1, 5, 0, record);
    } catch (const CException&) {
        // Short bodies end in the packet's end-of-data exception: a clean refusal.
    }
}

void Frames(const uint8_t* data, size_t size)
{
    CNetIOReceiver r;
    size_t at = 0;
    size_t step = 1;
    while (at < size) {
        const int wanted = r.StreamWanted();
        // The piece is bounded by what the receiver wants, what is left and the step, which runs 1
        // to 7 and starts again at 1.
        const size_t n = std::min<size_t>({static_cast<size_t>(wanted), size - at, step});
        if (n > 0) std::memcpy(r.StreamReadPointer(), data + at, n);
        at += n;
        // A refused advance ends the input; a completed message resets the receiver for the next
        // one.
        if (!r.AdvanceStream(static_cast<int>(n))) return;
        if (r.IsStreamMessageComplete()) r.ResetStream();
        step = step % 7 + 1;
    }
}

} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    static Runtime runtime;
    static Stub stub;
    static CKWRpcClientToServer_Proxy proxy;
    static const bool attached = runtime.Attach(&stub) && runtime.Attach(&proxy);
    (void)attached;
    // Set before any decoding, so the wait in Body runs with a reply timeout of zero.
    RpcReplyTimeOut = 0;
    switch (data[0] % 3) {
    case 0: Body(data + 1, size - 1, runtime); break;
    case 1: Frames(data + 1, size - 1); break;
    default: {
        static CNetIOReceiver r;
        // The cut keeps the copy inside the receiver's datagram buffer.
        const size_t n = std::min<size_t>(size - 1, CNetIOReceiver::kDatagramBytes);
        std::memcpy(r.DatagramBuffer(), data + 1, n);
        if (r.TakeDatagram(static_cast<int>(n))) {
            CSSPacket& p = r.DatagramPacket();
            Body(p.GetBuffer(), static_cast<size_t>(p.GetSize()), runtime);
        }
        break;
    }
    }
    return 0;
}
