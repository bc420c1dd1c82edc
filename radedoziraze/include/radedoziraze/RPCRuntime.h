// The remote-call runtime: runtimes that send requests and replies through a
// connection's SendPacket, stubs and proxies attached to them, the request record
// of one blocking call, and the per-thread records that waits and cancels use.
//
// Bodies (all numbers 32-bit little-endian):
//   request         id, serial (never 0), arguments
//   nested request  id, 0, parent serial, serial, arguments
//   reply           reply id, serial of the request, results
#pragma once

#include <initializer_list>
#include <list>
#include <map>
#include <vector>

#include "platform/Socket.h"
#include "platform/SyncObjects.h"
#include "radedoziraze/SSPacket.h"

// Transport result of every remote call.
enum RPCRESULT : DWORD {
    RPC_OK = 0,
    RPC_TIMEOUT = 1,   // the wait ended without a reply
    RPC_CANCEL = 2,    // the wait was cancelled (for instance the connection was lost)
    RPC_SENDERROR = 3, // the request could not be sent
};

// Milliseconds the generated proxies wait per wake-up; INFINITE by default.
extern DWORD RpcReplyTimeOut;

// Send-mode flags of the transport.
inline constexpr DWORD SENDMODE_STREAM = 1;
inline constexpr DWORD SENDMODE_DATAGRAM = 2;

class CRPCRuntime;
class CRpcCancelRequestSet;
struct CRpcThreadRecord;

class CRPCStub {
public:
    CRPCStub() = default;
    CRPCStub(const CRPCStub& o) : m_runtime(o.m_runtime) {}
    CRPCStub& operator=(const CRPCStub& o)
    {
        m_runtime = o.m_runtime;
        return *this;
    }
    virtual ~CRPCStub() = default;

    // True when the message was one of this stub's requests and was handled.
    virtual bool ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendMode) = 0;
    virtual bool IsRequest(DWORD id) = 0;

    CRPCRuntime* GetRuntime() const { return m_runtime; }

private:
    friend class CRPCRuntime;
    CRPCRuntime* m_runtime = nullptr;
};

class CRPCProxy {
public:
    CRPCProxy() = default;
    CRPCProxy(const CRPCProxy& o) : m_runtime(o.m_runtime) {}
    CRPCProxy& operator=(const CRPCProxy& o)
    {
        m_runtime = o.m_runtime;
        return *this;
    }
    virtual ~CRPCProxy() = default;

    virtual bool IsReply(DWORD id) = 0;

    CRPCRuntime* GetRuntime() const { return m_runtime; }

private:
    friend class CRPCRuntime;
    CRPCRuntime* m_runtime = nullptr;
};

// A nested request waiting to run: the stub that recognised it and the request
// rebuilt in the plain form (id, serial, arguments).
class CRpcNestedRequest {
public:
    CRpcNestedRequest() = default;
    CRpcNestedRequest(CRPCStub* stub, const CSSPacket& packet) : m_stub(stub), m_packet(packet) {}

    CRPCStub* m_stub = nullptr;
    CSSPacket m_packet;
};

// The request record of one blocking call. It lives on the caller's stack and is
// registered under its serial from construction to destruction, so a reply that
// arrives before the wait begins still finds it.
class CRpcRR {
public:
    explicit CRpcRR(DWORD serial);
    ~CRpcRR();
    CRpcRR(const CRpcRR&) = delete;
    CRpcRR& operator=(const CRpcRR&) = delete;

    DWORD m_serial = 0;
    CSSPacket m_reply;                        // the whole reply body, rewound
    CRpcThreadRecord* m_waitThread = nullptr; // the creating thread's record
    // A list: an empty one costs no allocation, and every call makes a record while
    // nested requests are rare.
    std::list<CRpcNestedRequest> m_nested;
    bool m_cancelled = false;
    bool m_replied = false;

    // The registry of all records by serial, and its lock.
    static std::map<DWORD, CRpcRR*> g_rrs;
    static CCriticalSection g_rrsMutex;
};

// What a thread that has to stay responsive (the one with the window) does while a
// blocking call of its own waits for the answer: it draws that it waits and reads the
// user's input, so a server that does not answer cannot freeze the window.
class IRpcCallWait {
public:
    virtual ~IRpcCallWait() = default;
    // On the waiting thread, about every kRpcCallWaitSliceMs while no answer has come,
    // with the milliseconds waited so far; false ends the wait and the call fails with
    // RPC_CANCEL. It must not make blocking calls itself.
    virtual bool KeepWaiting(DWORD waitedMs) = 0;
    // After a wait KeepWaiting was asked about: how it ended (RPC_OK answered,
    // RPC_TIMEOUT no answer within the reply wait, RPC_CANCEL ended).
    virtual void WaitOver(RPCRESULT outcome) = 0;
};
inline constexpr DWORD kRpcCallWaitSliceMs = 50;

// One per thread, made when the thread starts and freed when it ends.
struct CRpcThreadRecord {
    CEvent m_wake{false, false}; // auto-reset
    CCriticalSection m_lock;     // nested queues and flags of this thread's records
    DWORD m_lastCalledSerial = 0;
    bool m_commitException = false;
    DWORD m_nestParentSerial = 0;
    SSMACHINEID m_nestParentMachine = SSMACHINEID::None;
    RPCRESULT m_lastError = RPC_OK;
    DWORD m_threadId = 0;
    // Set only by a CRpcCallWaitScope of this thread: threads without one wait plainly.
    IRpcCallWait* m_callWait = nullptr;
};

// While it lives, the calling thread's blocking calls wait through the given wait;
// scopes nest, the inner one in force.
class CRpcCallWaitScope {
public:
    explicit CRpcCallWaitScope(IRpcCallWait& wait);
    ~CRpcCallWaitScope();
    CRpcCallWaitScope(const CRpcCallWaitScope&) = delete;
    CRpcCallWaitScope& operator=(const CRpcCallWaitScope&) = delete;

private:
    IRpcCallWait* m_previous = nullptr;
};

class CRPCModule {
public:
    static void ProcessInit();
    static void ProcessUninit();
    // Makes the calling thread's record and enters it in the thread table.
    static bool ThreadInit();
    // Removes and frees it; true also without a record.
    static bool ThreadUninit();
    // The calling thread's record; null for a thread that never got one.
    static CRpcThreadRecord* Current();
    // The calling thread's record, made on first use for threads that started
    // before the library (the main thread of a program, threads of tests).
    static CRpcThreadRecord* CurrentOrCreate();
};

class CRPCRuntime {
public:
    CRPCRuntime();
    virtual ~CRPCRuntime();
    CRPCRuntime(const CRPCRuntime&) = delete;
    CRPCRuntime& operator=(const CRPCRuntime&) = delete;

    virtual bool Request(SSMACHINEID from, const SSMACHINEID* to, DWORD count, DWORD requestId, DWORD parentSerial,
                         DWORD serial, CSSPacket& arguments, DWORD sendMode) = 0;
    virtual bool Request(SSMACHINEID from, SSMACHINEID to, DWORD requestId, DWORD parentSerial, DWORD serial,
                         CSSPacket& arguments, DWORD sendMode) = 0;
    virtual int CancelRequest(CRpcCancelRequestSet& set, int flags) = 0;
    virtual bool Reply(SSMACHINEID from, SSMACHINEID to, DWORD replyId, DWORD serial, CSSPacket& results) = 0;
    virtual bool SendPacket(SSMACHINEID from, const SSMACHINEID* to, DWORD count, WSABUF* buffers, int bufferCount,
                            DWORD sendMode) = 0;
    virtual bool SendPacket(SSMACHINEID from, SSMACHINEID to, WSABUF* buffers, int bufferCount, DWORD sendMode) = 0;

    bool Attach(CRPCStub* stub);
    bool Attach(CRPCProxy* proxy);
    bool Detach(CRPCStub* stub);
    bool Detach(CRPCProxy* proxy);
    const std::vector<CRPCStub*>& Stubs() const { return m_stubs; }
    const std::vector<CRPCProxy*>& Proxies() const { return m_proxies; }

    // Offers a request to the attached stubs in attach order; true at the first
    // that handles it.
    bool ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendMode);
    // For every received message: true when it was a reply or a nested request
    // (delivered to the waiting thread or dropped); false for anything else.
    bool ProcessReplyOrNestedRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendMode);
    // Blocks until the record is replied or cancelled or one wait times out,
    // running the record's nested requests meanwhile. True when replied.
    bool WaitForReplyOrNestedRequest(SSMACHINEID from, SSMACHINEID to, DWORD sendMode, DWORD serial, DWORD timeOut,
                                     CRpcRR& record);

protected:
    // Header then arguments as a gather list; the arguments are left out when empty.
    bool SendWithHeader(SSMACHINEID from, const SSMACHINEID* toList, DWORD count, SSMACHINEID to, bool list,
                        std::initializer_list<DWORD> header, CSSPacket& body, DWORD sendMode);

private:
    std::vector<CRPCStub*> m_stubs;
    std::vector<CRPCProxy*> m_proxies;
};

// The runtime of a client: plain requests only; it never answers requests.
class CRPCClientRuntime : public CRPCRuntime {
public:
    bool Request(SSMACHINEID from, const SSMACHINEID* to, DWORD count, DWORD requestId, DWORD parentSerial,
                 DWORD serial, CSSPacket& arguments, DWORD sendMode) override;
    bool Request(SSMACHINEID from, SSMACHINEID to, DWORD requestId, DWORD parentSerial, DWORD serial,
                 CSSPacket& arguments, DWORD sendMode) override;
    bool Reply(SSMACHINEID from, SSMACHINEID to, DWORD replyId, DWORD serial, CSSPacket& results) override;
    // A notification hook the runtime itself never calls.
    virtual void ClientInvokeNotify(SSMACHINEID from, SSMACHINEID to, DWORD id, const char* text, int value) = 0;
};

// The runtime of a server: requests go out nested when they carry a parent serial,
// and replies are sent.
class CRPCServerRuntime : public CRPCRuntime {
public:
    bool Request(SSMACHINEID from, const SSMACHINEID* to, DWORD count, DWORD requestId, DWORD parentSerial,
                 DWORD serial, CSSPacket& arguments, DWORD sendMode) override;
    bool Request(SSMACHINEID from, SSMACHINEID to, DWORD requestId, DWORD parentSerial, DWORD serial,
                 CSSPacket& arguments, DWORD sendMode) override;
    bool Reply(SSMACHINEID from, SSMACHINEID to, DWORD replyId, DWORD serial, CSSPacket& results) override;
};

// The runtime of a peer node: plain requests, no replies.
class CRPCPeerRuntime : public CRPCRuntime {
public:
    bool Request(SSMACHINEID from, const SSMACHINEID* to, DWORD count, DWORD requestId, DWORD parentSerial,
                 DWORD serial, CSSPacket& arguments, DWORD sendMode) override;
    bool Request(SSMACHINEID from, SSMACHINEID to, DWORD requestId, DWORD parentSerial, DWORD serial,
                 CSSPacket& arguments, DWORD sendMode) override;
    bool Reply(SSMACHINEID from, SSMACHINEID to, DWORD replyId, DWORD serial, CSSPacket& results) override;
    virtual void ClientInvokeNotify(SSMACHINEID from, SSMACHINEID to, DWORD id, const char* text, int value) = 0;
};
