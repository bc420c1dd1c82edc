// The client end of the connection to a game server: connects the framed socket,
// runs the start-up call, keeps a receive thread that hands replies and nested
// requests straight to the waiting thread and queues everything else until the
// main thread drains the queue with ProcessQueuedMessages.
#pragma once

#include <atomic>
#include <deque>
#include <utility>

#include "platform/Thread.h"
#include "radedoziraze/KWRpc.h"
#include "radedoziraze/KWSocket.h"
#include "radedoziraze/NetIOReceiver.h"

enum SSRESULT : DWORD {
    SS_OK = 0,
    SS_UNSUPPORTED = 1,
    SS_ALREADY_DONE = 2,
    // Without names: the server refused MutualInitialize (caller id 0), the
    // socket or handshake failed, three MutualInitialize attempts failed.
    SS_REFUSED = 4,
    SS_CONNECT_FAILED = 5,
    SS_INIT_FAILED = 7,
};

const char* GetErrorMessage(SSRESULT result);

class CSSClient;

// The connection's socket: a send that finds the connection lost cancels every
// blocked call and asks the connection to disconnect.
class CClSocket : public CKWSocket {
public:
    explicit CClSocket(CSSClient* owner) : m_owner(owner) {}
    ~CClSocket() override { Close(); }
    bool OnSendError(DWORD error, SOCKTYPE type) override;

private:
    CSSClient* m_owner;
};

// A derived class calls Disconnect() in its own destructor: the receive thread
// asks the attached stubs and proxies about every message, and those of the
// derived class are gone once the base destructor runs.
class CSSClient : public CKWRpcServerToClient_Stub, public CKWRpcClientToServer_Proxy, public CRPCClientRuntime {
public:
    enum State : LONG { stateConnecting = 0, stateConnected = 1, stateDisconnecting = 2, stateDisconnected = 3 };
    static constexpr int kInitAttempts = 3;
    static constexpr DWORD kInitRetryMs = 1000;
    static constexpr int kSocketBufferBytes = 40000;
    // The queue of server calls waiting for the main thread is bounded: once full,
    // the receive thread stops reading and TCP holds the server back until the main
    // thread has drained it. A reply the main thread waits for meanwhile stays
    // behind the queued messages until the call's reply wait ends.
    static constexpr size_t kRecvQueueMaxMessages = 16384;
    static constexpr size_t kRecvQueueMaxBytes = 16u << 20;

    CSSClient();
    ~CSSClient() override;
    CSSClient(const CSSClient&) = delete;
    CSSClient& operator=(const CSSClient&) = delete;

    // ---- stub side ---------------------------------------------------------------
    RPCRESULT SetNetTime(SSMACHINEID from, SSMACHINEID to, DWORD& netTime, DWORD& latency) override;
    RPCRESULT DummyFunc(SSMACHINEID from, SSMACHINEID to, int& in, int& out) override;
    // Blocks until the connection is up or has failed.
    virtual SSRESULT ConnectToServer(const char* address, unsigned port);
    // Each queued message no stub takes, rewound; the result is not used.
    virtual bool ProcessOtherPacket(SSMACHINEID thisMachineId, CSSPacket& message, DWORD sockType) = 0;
    virtual void UpdateFrame(DWORD elapsedMs);
    virtual bool OnSocketError(DWORD error, SOCKTYPE type) = 0;
    // A send failed while connected; true declares the connection lost.
    virtual bool OnSendError(DWORD error) = 0;

    // ---- runtime side ------------------------------------------------------------
    int CancelRequest(CRpcCancelRequestSet& set, int flags) override;
    bool SendPacket(SSMACHINEID from, const SSMACHINEID* to, DWORD count, WSABUF* buffers, int bufferCount,
                    DWORD sendMode) override;
    bool SendPacket(SSMACHINEID from, SSMACHINEID to, WSABUF* buffers, int bufferCount, DWORD sendMode) override;
    void ClientInvokeNotify(SSMACHINEID, SSMACHINEID, DWORD, const char*, int) override {}

    // The stub side's ProcessRequest and the runtime's share a name; say which.
    using CKWRpcServerToClient_Stub::ProcessRequest;

    void Disconnect();
    // Runs the messages queued when it is called on the calling thread (the main
    // thread); those arriving meanwhile wait for the next call. It stops early and
    // leaves the rest queued once the program is asked to quit (what a server has
    // piled up must not hold the way out), and, with a budget, once that many
    // milliseconds have passed (checked after each message, so one always runs).
    void ProcessQueuedMessages(DWORD budgetMs = INFINITE);

    LONG GetState();
    SSMACHINEID GetThisMachineId();
    SSMACHINEID GetServerMachineId();
    DWORD GetNetTime() const { return m_netTime.load(); }
    DWORD GetServerNetTime() const { return m_serverNetTime.load(); }
    DWORD GetLatency() const { return m_latency.load(); }
    DWORD GetUpdateCount() const { return m_updateCount.load(); }
    int GetRecvQueueAmount();
    // Bytes of the messages in the queue.
    size_t GetRecvQueueBytes();
    // The bounds (before connecting); 0 leaves that bound as it is.
    void SetRecvQueueLimits(size_t maxMessages, size_t maxBytes);
    CString GetServerAddr() const;
    // True once nothing at all has arrived for 30,000,000 ms (the tick of the last
    // complete message the receive thread read is kept).
    bool NoResponseFromServer() const;
    // Sends one data frame without taking the client lock.
    bool Send(BYTE* data, int length, DWORD mode);
    // Waits for the queue event (signalled after each message is queued).
    bool WaitForQueuedMessage(DWORD milliseconds) { return m_queueEvent.Lock(milliseconds); }
    bool IsDisconnectRequested() const { return m_disconnectRequest.load(); }
    // The connection ended because the server stopped in the middle of a message for
    // longer than a reply may take (RpcReplyTimeOut): a server that sends half a frame
    // and then nothing cannot hold the session without a word.
    bool StalledMidMessage() const { return m_stalledMidMessage.load(); }
    CClSocket& Socket() { return m_socket; }

protected:
    SSVERSIONINFO m_version;

private:
    friend class CClSocket;
    struct QueueEntry {
        CSSPacket packet;
        DWORD sockType = 0;
    };

    static DWORD RecvThreadProc(void* self);
    // Waits until the queue has room for a message of this size; false when the
    // connection is closing.
    bool WaitForQueueRoom(size_t bytes);
    void RecvLoop();
    void Dispatch(CSSPacket& message, DWORD sockType);
    void NoteReceived();
    void FitSendFlag(DWORD* mode) const;
    bool GetLastLatencyMasked() const { return m_lastResponseTick.load() != 0; }
    void CloseAndJoin();
    void NotifyDisconnected() {}
    void DeleteContents() {}

    std::atomic<LONG> m_state{stateDisconnected};
    CCriticalSection m_clientLock;
    std::atomic<SSMACHINEID> m_thisMachineId{SSMACHINEID::None};
    std::atomic<SSMACHINEID> m_serverMachineId{SSMACHINEID::None};
    CNetIOReceiver m_receiver;
    HANDLE m_recvThread = nullptr;
    std::deque<QueueEntry> m_queue;
    size_t m_queueBytes = 0;
    size_t m_queueMaxMessages = kRecvQueueMaxMessages;
    size_t m_queueMaxBytes = kRecvQueueMaxBytes;
    CCriticalSection m_queueLock;
    // Set by the main thread when it takes messages out, and when closing.
    CEvent m_queueRoomEvent{false, false};
    std::atomic<bool> m_closing{false};
    CClSocket m_socket{this};
    std::atomic<DWORD> m_updateCount{0};
    std::atomic<DWORD> m_lastResponseTick{0};
    std::atomic<DWORD> m_latency{0};
    std::atomic<DWORD> m_netTime{0};
    std::atomic<DWORD> m_serverNetTime{0};
    CEvent m_queueEvent{false, false};
    std::atomic<bool> m_disconnectRequest{false};
    // Set when the receive thread has ended: no reply can come any more, so a new
    // request is refused at once instead of waiting for ever.
    std::atomic<bool> m_recvEnded{false};
    std::atomic<bool> m_stalledMidMessage{false};
};
