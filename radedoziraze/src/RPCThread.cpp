/*
 * Keeps one record per thread and builds the blocking and one-way RPC calls on it. RpcInvoke
 * registers a CRpcRR under a new serial, sends the request and sleeps on the thread's wake until
 * the runtime stores the reply or another thread cancels the call. The thread table finds a
 * thread's record by its id, and CRpcRR::g_rrs finds a waiting call by its serial. Where several
 * locks are held, they are taken in the order table, registry, thread record.
 */
#include "radedoziraze/RPCThread.h"

#include <atomic>
#include <cstring>
#include <memory>

#include "platform/Thread.h"

namespace {

std::atomic<DWORD> g_serial{0};

// The thread table: lets any thread find another's record to cancel its calls.
// Made on first use: the library's start-up uses it before other globals exist.
struct ThreadTable {
    std::map<DWORD, CRpcThreadRecord*> threads;
    CCriticalSection lock;
};
ThreadTable& Table()
{
    // Never deleted, because ThreadSlot destructors still lock it as threads end.
    static ThreadTable* table = new ThreadTable; // lives to the very end of the process
    return *table;
}

// The calling thread's record; freed when the thread ends even when nothing
// called ThreadUninit (threads that started before the library).
struct ThreadSlot {
    CRpcThreadRecord* record = nullptr;
    ~ThreadSlot() { CRPCModule::ThreadUninit(); }
};
thread_local ThreadSlot t_slot;

// A thread without a record (it never went through the start-up) gets one, so
// every accessor below has somewhere to keep its value.
CRpcThreadRecord& Self() { return *CRPCModule::CurrentOrCreate(); }

// Marks every registered call of the thread cancelled; under the registry lock.
bool CancelCallsOf(CRpcThreadRecord* thread)
{
    bool marked = false;
    for (auto& [serial, record] : CRpcRR::g_rrs) {
        if (record->m_waitThread != thread) continue;
        // The waiting thread reads m_cancelled under this same lock.
        std::lock_guard<CCriticalSection> lock(thread->m_lock);
        record->m_cancelled = true;
        marked = true;
    }
    // One wake serves all marked calls of the thread: when a nested handler returns, the outer
    // wait tests its own m_cancelled again before sleeping.
    if (marked) thread->m_wake.SetEvent();
    return marked;
}

} // namespace

// ---- per-thread records ---------------------------------------------------------

void CRPCModule::ProcessInit() {}
void CRPCModule::ProcessUninit() {}

bool CRPCModule::ThreadInit()
{
    // A repeated call keeps the existing record, so settings and pending waits that point to it
    // stay valid.
    if (t_slot.record) return true;
    auto* record = new CRpcThreadRecord;
    record->m_threadId = GetCurrentThreadId();
    t_slot.record = record;
    std::lock_guard<CCriticalSection> guard(Table().lock);
    Table().threads[record->m_threadId] = record;
    return true;
}

bool CRPCModule::ThreadUninit()
{
    CRpcThreadRecord* record = t_slot.record;
    if (!record) return true;
    {
        // The record leaves the table before it is deleted. A canceller holds the table lock for
        // its whole run, so it cannot be left using a freed record.
        std::lock_guard<CCriticalSection> guard(Table().lock);
        auto it = Table().threads.find(record->m_threadId);
        if (it != Table().threads.end() && it->second == record) Table().threads.erase(it);
    }
    // With the slot empty, the ThreadSlot destructor does nothing after an explicit ThreadUninit.
    t_slot.record = nullptr;
    delete record;
    return true;
}

CRpcThreadRecord* CRPCModule::Current() { return t_slot.record; }

CRpcThreadRecord* CRPCModule::CurrentOrCreate()
{
    if (!t_slot.record) ThreadInit();
    return t_slot.record;
}

// ---- thread API -----------------------------------------------------------------

DWORD RpcGetRequestSerial()
{
    DWORD serial = g_serial.fetch_add(1, std::memory_order_relaxed) + 1;
    // Serial 0 is skipped because a zero second word marks a nested request on the wire, and a
    // zero parent means there is none. After 0xFFFFFFFF the first add gives 0 and the second gives
    // 1.
    if (serial == 0) serial = g_serial.fetch_add(1, std::memory_order_relaxed) + 1;
    return serial;
}

// For tests of the wrap: sets the counter (the next serial is value + 1).
void RpcSetSerialCounterForTest(DWORD value) { g_serial.store(value); }

DWORD RpcGetLastCalledSerial() { return Self().m_lastCalledSerial; }
void RpcSetLastCalledSerial(DWORD serial) { Self().m_lastCalledSerial = serial; }
RPCRESULT RpcGetLastError() { return Self().m_lastError; }
void RpcSetLastError(RPCRESULT result) { Self().m_lastError = result; }

bool RpcSetEnableCommitException(bool on)
{
    Self().m_commitException = on;
    return true;
}

bool RpcGetEnableCommitException() { return Self().m_commitException; }

void RpcThrowException(RPCRESULT result) { throw CRpcException(result); }

const char* RpcGetErrorMessage(RPCRESULT result)
{
    switch (result) {
    case RPC_TIMEOUT: return "RPC exception occurred: RPC_TIMEOUT";
    case RPC_CANCEL: return "RPC exception occurred: RPC_CANCEL";
    case RPC_SENDERROR: return "RPC exception occurred: RPC_SENDERROR";
    default: return "Unknown SSRPC error";
    }
}

const char* CRpcException::what() const noexcept { return RpcGetErrorMessage(m_result); }

const char* GetRPCErrorText(long status)
{
    switch (status) {
    case 0: return "RPC_S_OK";
    case 14: return "RPC_S_OUT_OF_MEMORY";
    case 1338: return "RPC_S_INVALID_SECURITY_DESC";
    case 1703: return "RPC_S_PROTSEQ_NOT_SUPPORTED";
    case 1704: return "RPC_S_INVALID_RPC_PROTSEQ";
    case 1706: return "RPC_S_INVALID_ENDPOINT_FORMAT";
    case 1740: return "RPC_S_DUPLICATE_ENDPOINT";
    default: return "UNKNOWN RPC ERROR";
    }
}

bool RpcCancelBlockedCall(DWORD threadId)
{
    std::lock_guard<CCriticalSection> table(Table().lock);
    auto it = Table().threads.find(threadId);
    if (it == Table().threads.end()) return false;
    // Holding the registry lock keeps each CRpcRR alive while it is marked, since its destructor
    // must take this lock to unregister.
    std::lock_guard<CCriticalSection> registry(CRpcRR::g_rrsMutex);
    return CancelCallsOf(it->second);
}

int RpcCancelAllBlockedCall()
{
    std::lock_guard<CCriticalSection> table(Table().lock);
    std::lock_guard<CCriticalSection> registry(CRpcRR::g_rrsMutex);
    int count = 0;
    for (auto& [id, thread] : Table().threads) {
        // Counts threads, not calls: a thread with three nested calls adds one.
        if (CancelCallsOf(thread)) ++count;
    }
    return count;
}

bool RpcCancelOk(const CRpcCancelRequestSet& set, SSMACHINEID from, SSMACHINEID to, const BYTE* message, int length,
                 DWORD, DWORD, DWORD)
{
    // None for from or to skips that comparison. The id is then read from the first four bytes, so
    // a shorter message does not match.
    if (from != SSMACHINEID::None && from != set.m_from) return false;
    if (to != SSMACHINEID::None && to != set.m_to) return false;
    if (!message || length < 4) return false;
    DWORD id = 0;
    std::memcpy(&id, message, 4);
    return id == set.m_requestId;
}

CRpcNestParentMarker::CRpcNestParentMarker(DWORD serial, SSMACHINEID machine)
{
    CRpcThreadRecord& self = Self();
    self.m_nestParentSerial = serial;
    self.m_nestParentMachine = machine;
}

CRpcNestParentMarker::~CRpcNestParentMarker()
{
    // Uses Current so that leaving the scope does not create a record for a thread that has none.
    if (CRpcThreadRecord* self = CRPCModule::Current()) {
        self->m_nestParentSerial = 0;
        self->m_nestParentMachine = SSMACHINEID::None;
    }
}

DWORD CRpcNestParentMarker::GetNestParentSerialFrom(SSMACHINEID machine)
{
    CRpcThreadRecord* self = CRPCModule::Current();
    // The parent serial counts only for the machine it was set for; a call made as another machine
    // gets 0 and goes out as an ordinary request.
    if (!self || self->m_nestParentMachine != machine) return 0;
    return self->m_nestParentSerial;
}

// ---- the call pattern -----------------------------------------------------------

namespace {

RPCRESULT Fail(RPCRESULT result)
{
    // The setting belongs to the calling thread. When it is on, Fail does not return, and the
    // caller's CRpcRR and lock guards are released by unwinding.
    if (RpcGetEnableCommitException()) RpcThrowException(result);
    return result;
}

} // namespace

RPCRESULT RpcInvoke(CRPCRuntime* runtime, SSMACHINEID from, SSMACHINEID to, DWORD requestId, CSSPacket& arguments,
                    CSSPacket& reply)
{
    const DWORD serial = RpcGetRequestSerial();
    if (!runtime) return Fail(RPC_SENDERROR);
    // Registered before the request is sent, because another thread may process the reply before
    // Request returns, and a reply whose serial is not in the registry is dropped.
    CRpcRR record(serial);
    // The thread's last error is the last blocking call's: the caller may ask why
    // the call failed (an unanswered call is told to the user in words).
    record.m_waitThread->m_lastError = RPC_OK;
    // Nonzero only inside a CRpcNestParentMarker for this machine. CRPCServerRuntime then sends
    // requestId, 0, parent, serial, which lets the thread waiting on the parent call run the
    // request during its wait.
    const DWORD parent = CRpcNestParentMarker::GetNestParentSerialFrom(from);
    if (!runtime->Request(from, to, requestId, parent, serial, arguments, SENDMODE_STREAM)) return Fail(RPC_SENDERROR);
    if (!runtime->WaitForReplyOrNestedRequest(from, to, SENDMODE_STREAM, serial, RpcReplyTimeOut, record))
        return Fail(RpcGetLastError());
    {
        std::lock_guard<CCriticalSection> lock(record.m_waitThread->m_lock);
        // A cancel can still land between the end of the wait and this lock; it then wins over a
        // reply that has arrived.
        if (record.m_cancelled) return Fail(RPC_CANCEL);
        // Done under the lock because the record is still registered, and a second reply with this
        // serial would write m_reply at the same time.
        reply.Swap(record.m_reply);
    }
    reply.Rewind();
    reply.SetMode(CSSPacket::modeLoad);
    DWORD replyId = 0;
    DWORD replySerial = 0;
    // Reading the two header words leaves the point at offset 8, where the results begin for the
    // caller.
    reply >> replyId >> replySerial;
    RpcSetLastCalledSerial(replySerial);
    return RPC_OK;
}

RPCRESULT RpcInvokeSend(CRPCRuntime* runtime, SSMACHINEID from, SSMACHINEID to, DWORD requestId, CSSPacket& arguments)
{
    const DWORD serial = RpcGetRequestSerial();
    const DWORD parent = CRpcNestParentMarker::GetNestParentSerialFrom(from);
    if (!runtime || !runtime->Request(from, to, requestId, parent, serial, arguments, SENDMODE_STREAM))
        return Fail(RPC_SENDERROR);
    // Recorded only after a successful send, so a failed one leaves the previous serial in place.
    RpcSetLastCalledSerial(serial);
    return RPC_OK;
}

RPCRESULT RpcInvokeSendList(CRPCRuntime* runtime, SSMACHINEID from, const SSMACHINEID* to, DWORD count, DWORD requestId,
                            CSSPacket& arguments)
{
    const DWORD serial = RpcGetRequestSerial();
    const DWORD parent = CRpcNestParentMarker::GetNestParentSerialFrom(from);
    if (runtime) runtime->Request(from, to, count, requestId, parent, serial, arguments, SENDMODE_STREAM);
    RpcSetLastCalledSerial(serial);
    return RPC_OK;
}

bool RpcStubReply(CRPCRuntime* runtime, SSMACHINEID from, SSMACHINEID to, DWORD replyId, DWORD serial,
                  CSSPacket& results)
{
    // The answer goes from the receiving side back to the caller.
    if (runtime && runtime->Reply(to, from, replyId, serial, results)) return true;
    // Also reached with client and peer runtimes, whose Reply returns false without sending. The
    // failure is thrown or returned as false, by the thread's setting.
    if (RpcGetEnableCommitException()) RpcThrowException(RPC_SENDERROR);
    return false;
}
