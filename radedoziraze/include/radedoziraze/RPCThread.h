// What calls and their callers use around the runtime: serials, the per-thread
// last error and commit-exception switch, the nest-parent marker, cancelling
// blocked calls, the result texts, and the call pattern every proxy follows.
#pragma once

#include "platform/Exception.h"
#include "radedoziraze/RPCRuntime.h"

// Next serial of the process-wide counter: 1 first, never 0.
DWORD RpcGetRequestSerial();
// Sets the counter so the next serial is value + 1 (tests of the wrap only).
void RpcSetSerialCounterForTest(DWORD value);
DWORD RpcGetLastCalledSerial();
void RpcSetLastCalledSerial(DWORD serial);
RPCRESULT RpcGetLastError();
void RpcSetLastError(RPCRESULT result);
bool RpcSetEnableCommitException(bool on);
bool RpcGetEnableCommitException();
[[noreturn]] void RpcThrowException(RPCRESULT result);
const char* RpcGetErrorMessage(RPCRESULT result);
// Texts of the operating system's own remote-procedure status codes.
const char* GetRPCErrorText(long status);
// Cancels every blocking call of the thread; false when it has none.
bool RpcCancelBlockedCall(DWORD threadId);
// Cancels the blocking calls of every thread; the number of threads touched.
int RpcCancelAllBlockedCall();

// The calls a cancel is meant for: a null from or to matches any machine.
class CRpcCancelRequestSet {
public:
    CRpcCancelRequestSet() = default;
    CRpcCancelRequestSet(SSMACHINEID from, SSMACHINEID to, DWORD requestId)
        : m_from(from), m_to(to), m_requestId(requestId)
    {
    }
    ~CRpcCancelRequestSet()
    {
        m_from = SSMACHINEID::None;
        m_to = SSMACHINEID::None;
        m_requestId = 0;
    }
    CRpcCancelRequestSet(const CRpcCancelRequestSet&) = default;
    CRpcCancelRequestSet& operator=(const CRpcCancelRequestSet&) = default;

    SSMACHINEID m_from = SSMACHINEID::None;
    SSMACHINEID m_to = SSMACHINEID::None;
    DWORD m_requestId = 0;
};

// True when the queued message (its first DWORD is the request id) is one the set
// describes. The last three values are not used.
bool RpcCancelOk(const CRpcCancelRequestSet& set, SSMACHINEID from, SSMACHINEID to, const BYTE* message, int length,
                 DWORD, DWORD, DWORD);

// While a stub serves a call with results, calls made on the same thread to the
// requesting machine go out as nested requests of it. Markers do not stack.
class CRpcNestParentMarker {
public:
    CRpcNestParentMarker(DWORD serial, SSMACHINEID machine);
    ~CRpcNestParentMarker();
    CRpcNestParentMarker(const CRpcNestParentMarker&) = delete;
    CRpcNestParentMarker& operator=(const CRpcNestParentMarker&) = delete;

    static DWORD GetNestParentSerialFrom(SSMACHINEID machine);
};

// A remote-call failure carried as its result; thrown by value.
class CRpcException : public CException {
public:
    CRpcException() = default;
    explicit CRpcException(RPCRESULT result) : m_result(result) {}
    const char* what() const noexcept override;
    static const char* GetRuntimeClassName() { return "CRpcException"; }

    RPCRESULT m_result = RPC_OK;
};

// The call pattern of every generated proxy, so that proxies are one line per
// call: a call with results sends and waits, then leaves `reply` positioned at
// the first result (after reply id and serial); a send only sends. Failures are
// returned, or thrown as CRpcException when the thread's switch is on.
RPCRESULT RpcInvoke(CRPCRuntime* runtime, SSMACHINEID from, SSMACHINEID to, DWORD requestId, CSSPacket& arguments,
                    CSSPacket& reply);
RPCRESULT RpcInvokeSend(CRPCRuntime* runtime, SSMACHINEID from, SSMACHINEID to, DWORD requestId, CSSPacket& arguments);
// The list form of a send: the send result is ignored and 0 returned.
RPCRESULT RpcInvokeSendList(CRPCRuntime* runtime, SSMACHINEID from, const SSMACHINEID* to, DWORD count, DWORD requestId,
                            CSSPacket& arguments);
// A stub's answer to a call with results: Reply(to, from, ...) with the results;
// throws RPC_SENDERROR when that fails and the switch is on. False when it failed.
bool RpcStubReply(CRPCRuntime* runtime, SSMACHINEID from, SSMACHINEID to, DWORD replyId, DWORD serial,
                  CSSPacket& results);
