#include "radedoziraze/RPCRuntime.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "radedoziraze/RPCThread.h"

DWORD RpcReplyTimeOut = INFINITE;

std::map<DWORD, CRpcRR*> CRpcRR::g_rrs;
CCriticalSection CRpcRR::g_rrsMutex;

namespace {

// Reads a 32-bit value at an offset of the message without moving its point;
// false when the message is too short.
bool PeekDword(const CSSPacket& message, int offset, DWORD& value)
{
    if (offset < 0 || static_cast<long long>(offset) + 4 > message.GetSize()) return false;
    std::memcpy(&value, message.GetBuffer() + offset, 4);
    return true;
}

} // namespace

// ---- request record -------------------------------------------------------------

namespace {
// The registry entry of the thread's last record, kept for its next one: every call
// with results registers a record, and this spares each an allocation and a free.
thread_local std::map<DWORD, CRpcRR*>::node_type t_spareEntry;
} // namespace

CRpcRR::CRpcRR(DWORD serial) : m_serial(serial), m_waitThread(CRPCModule::CurrentOrCreate())
{
    std::lock_guard<CCriticalSection> guard(g_rrsMutex);
    if (t_spareEntry.empty()) {
        g_rrs[serial] = this;
        return;
    }
    t_spareEntry.key() = serial;
    t_spareEntry.mapped() = this;
    auto placed = g_rrs.insert(std::move(t_spareEntry));
    if (placed.inserted) return;
    // A record of the same serial is there (the counter wrapped): this one takes the
    // serial, and the entry stays spare.
    placed.position->second = this;
    t_spareEntry = std::move(placed.node);
}

CRpcRR::~CRpcRR()
{
    std::lock_guard<CCriticalSection> guard(g_rrsMutex);
    // Only our own entry: a later record registered under the same serial (after
    // the counter wrapped) keeps its place.
    auto it = g_rrs.find(m_serial);
    if (it == g_rrs.end() || it->second != this) return;
    auto entry = g_rrs.extract(it);
    if (t_spareEntry.empty()) t_spareEntry = std::move(entry);
}

// ---- runtime base ---------------------------------------------------------------

CRPCRuntime::CRPCRuntime() = default;
CRPCRuntime::~CRPCRuntime() = default;

bool CRPCRuntime::Attach(CRPCStub* stub)
{
    if (!stub || std::find(m_stubs.begin(), m_stubs.end(), stub) != m_stubs.end()) return false;
    m_stubs.push_back(stub);
    stub->m_runtime = this;
    return true;
}

bool CRPCRuntime::Attach(CRPCProxy* proxy)
{
    if (!proxy || std::find(m_proxies.begin(), m_proxies.end(), proxy) != m_proxies.end()) return false;
    m_proxies.push_back(proxy);
    proxy->m_runtime = this;
    return true;
}

bool CRPCRuntime::Detach(CRPCStub* stub)
{
    auto it = std::find(m_stubs.begin(), m_stubs.end(), stub);
    if (it == m_stubs.end()) return false;
    stub->m_runtime = nullptr;
    m_stubs.erase(it);
    return true;
}

bool CRPCRuntime::Detach(CRPCProxy* proxy)
{
    auto it = std::find(m_proxies.begin(), m_proxies.end(), proxy);
    if (it == m_proxies.end()) return false;
    proxy->m_runtime = nullptr;
    m_proxies.erase(it);
    return true;
}

bool CRPCRuntime::SendWithHeader(SSMACHINEID from, const SSMACHINEID* toList, DWORD count, SSMACHINEID to, bool list,
                                 std::initializer_list<DWORD> header, CSSPacket& body, DWORD sendMode)
{
    // The header's words as they go on the wire (little-endian, as every value), from
    // the stack: a packet of its own would cost every call an allocation.
    static_assert(std::endian::native == std::endian::little);
    WSABUF buffers[2];
    buffers[0].buf = reinterpret_cast<char*>(const_cast<DWORD*>(header.begin()));
    buffers[0].len = static_cast<ULONG>(header.size() * sizeof(DWORD));
    int n = 1;
    if (!body.IsEmpty()) {
        buffers[1].buf = reinterpret_cast<char*>(body.GetBuffer());
        buffers[1].len = static_cast<ULONG>(body.GetSize());
        n = 2;
    }
    return list ? SendPacket(from, toList, count, buffers, n, sendMode) : SendPacket(from, to, buffers, n, sendMode);
}

bool CRPCRuntime::ProcessRequest(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendMode)
{
    // Too short to hold a call id: no stub takes it. Said here once instead of by an
    // exception from every stub's read, which a server sending empty frames without
    // a pause would make the main thread's whole work.
    if (message.GetSize() < static_cast<int>(sizeof(DWORD))) return false;
    for (CRPCStub* stub : m_stubs) {
        message.Rewind();
        if (stub->ProcessRequest(from, to, message, sendMode)) return true;
    }
    return false;
}

bool CRPCRuntime::ProcessReplyOrNestedRequest(SSMACHINEID, SSMACHINEID, CSSPacket& message, DWORD)
{
    message.Rewind();
    DWORD id = 0;
    if (!PeekDword(message, 0, id)) return false;

    for (CRPCStub* stub : m_stubs) {
        if (!stub->IsRequest(id)) continue;
        DWORD second = 0;
        if (!PeekDword(message, 4, second)) return false; // too short for either form: left to the queue
        if (second != 0) return false;                    // an ordinary request
        DWORD parentSerial = 0;
        DWORD serial = 0;
        if (!PeekDword(message, 8, parentSerial) || !PeekDword(message, 12, serial)) return true; // cut short: dropped

        std::lock_guard<CCriticalSection> registry(CRpcRR::g_rrsMutex);
        auto it = CRpcRR::g_rrs.find(parentSerial);
        if (it == CRpcRR::g_rrs.end()) return true; // nobody waits for it: dropped
        CRpcRR* record = it->second;

        CSSPacket plain(CSSPacket::modeStore);
        plain.Write(&id, 4);
        plain.Write(&serial, 4);
        const int rest = message.GetSize() - 16;
        if (rest > 0) plain.Write(message.GetBuffer() + 16, static_cast<unsigned>(rest));
        plain.Rewind();

        CRpcThreadRecord* thread = record->m_waitThread;
        std::lock_guard<CCriticalSection> lock(thread->m_lock);
        record->m_nested.emplace_back(stub, plain);
        thread->m_wake.SetEvent();
        message.Rewind();
        return true;
    }

    for (CRPCProxy* proxy : m_proxies) {
        if (!proxy->IsReply(id)) continue;
        DWORD serial = 0;
        if (!PeekDword(message, 4, serial)) return true; // cut short: dropped
        std::lock_guard<CCriticalSection> registry(CRpcRR::g_rrsMutex);
        auto it = CRpcRR::g_rrs.find(serial);
        if (it != CRpcRR::g_rrs.end()) {
            CRpcRR* record = it->second;
            CRpcThreadRecord* thread = record->m_waitThread;
            std::lock_guard<CCriticalSection> lock(thread->m_lock);
            record->m_reply = message;
            record->m_reply.Rewind();
            record->m_replied = true;
            thread->m_wake.SetEvent();
        }
        message.Rewind();
        return true;
    }
    return false;
}

CRpcCallWaitScope::CRpcCallWaitScope(IRpcCallWait& wait)
{
    CRpcThreadRecord* thread = CRPCModule::CurrentOrCreate();
    m_previous = thread->m_callWait;
    thread->m_callWait = &wait;
}

CRpcCallWaitScope::~CRpcCallWaitScope()
{
    if (CRpcThreadRecord* thread = CRPCModule::Current()) thread->m_callWait = m_previous;
}

namespace {

// Tells the thread's call wait how the wait ended, when it was asked about it.
class CallWaitWatch {
public:
    explicit CallWaitWatch(CRpcThreadRecord* thread) : m_thread(thread), m_wait(thread->m_callWait) {}
    ~CallWaitWatch()
    {
        if (m_asked) m_wait->WaitOver(m_outcome);
    }
    CallWaitWatch(const CallWaitWatch&) = delete;
    CallWaitWatch& operator=(const CallWaitWatch&) = delete;

    // Waits for the thread's wake: in slices that keep the call wait turning when there
    // is one. False when the whole time passed or the call wait ended the wait (then
    // the thread's last error says which).
    bool Wake(DWORD timeOut)
    {
        if (!m_wait) {
            if (m_thread->m_wake.Lock(timeOut)) return true;
            return Fail(RPC_TIMEOUT);
        }
        // Each wake (an answer, a nested request, a cancel) starts the time again, as
        // the plain wait does.
        const DWORD start = timeGetTime();
        for (;;) {
            const DWORD waited = timeGetTime() - start;
            if (timeOut != INFINITE && waited >= timeOut) return Fail(RPC_TIMEOUT);
            const DWORD left = timeOut == INFINITE ? kRpcCallWaitSliceMs : timeOut - waited;
            if (m_thread->m_wake.Lock(left < kRpcCallWaitSliceMs ? left : kRpcCallWaitSliceMs)) return true;
            m_asked = true;
            // A blocking call made by the wait itself must not come back here.
            m_thread->m_callWait = nullptr;
            const bool goOn = m_wait->KeepWaiting(timeGetTime() - start);
            m_thread->m_callWait = m_wait;
            if (!goOn) return Fail(RPC_CANCEL);
        }
    }
    void Outcome(RPCRESULT outcome) { m_outcome = outcome; }

private:
    bool Fail(RPCRESULT result)
    {
        m_thread->m_lastError = result;
        m_outcome = result;
        return false;
    }

    CRpcThreadRecord* m_thread;
    IRpcCallWait* m_wait;
    bool m_asked = false;
    RPCRESULT m_outcome = RPC_OK;
};

} // namespace

bool CRPCRuntime::WaitForReplyOrNestedRequest(SSMACHINEID from, SSMACHINEID to, DWORD sendMode, DWORD, DWORD timeOut,
                                              CRpcRR& record)
{
    CRpcThreadRecord* thread = record.m_waitThread;
    CallWaitWatch watch(thread);
    for (;;) {
        if (!watch.Wake(timeOut)) return false;
        thread->m_lock.lock();
        while (!record.m_nested.empty()) {
            CRpcNestedRequest entry = std::move(record.m_nested.front());
            record.m_nested.pop_front();
            thread->m_lock.unlock();
            entry.m_packet.Rewind();
            entry.m_packet.SetMode(CSSPacket::modeLoad);
            // An exception from the handler leaves the wait with no lock held.
            entry.m_stub->ProcessRequest(from, to, entry.m_packet, sendMode);
            thread->m_lock.lock();
        }
        if (record.m_cancelled) {
            if (thread->m_lastError == RPC_OK) thread->m_lastError = RPC_CANCEL;
            watch.Outcome(RPC_CANCEL);
            thread->m_lock.unlock();
            return false;
        }
        if (record.m_replied) {
            thread->m_lock.unlock();
            return true;
        }
        thread->m_lock.unlock();
    }
}

// ---- the three runtimes ---------------------------------------------------------

bool CRPCClientRuntime::Request(SSMACHINEID from, const SSMACHINEID* to, DWORD count, DWORD requestId, DWORD,
                                DWORD serial, CSSPacket& arguments, DWORD sendMode)
{
    return SendWithHeader(from, to, count, SSMACHINEID::None, true, {requestId, serial}, arguments, sendMode);
}

bool CRPCClientRuntime::Request(SSMACHINEID from, SSMACHINEID to, DWORD requestId, DWORD, DWORD serial,
                                CSSPacket& arguments, DWORD sendMode)
{
    return SendWithHeader(from, nullptr, 0, to, false, {requestId, serial}, arguments, sendMode);
}

bool CRPCClientRuntime::Reply(SSMACHINEID, SSMACHINEID, DWORD, DWORD, CSSPacket&) { return false; }

bool CRPCServerRuntime::Request(SSMACHINEID from, const SSMACHINEID* to, DWORD count, DWORD requestId,
                                DWORD parentSerial, DWORD serial, CSSPacket& arguments, DWORD sendMode)
{
    if (parentSerial)
        return SendWithHeader(from, to, count, SSMACHINEID::None, true, {requestId, 0, parentSerial, serial}, arguments,
                              sendMode);
    return SendWithHeader(from, to, count, SSMACHINEID::None, true, {requestId, serial}, arguments, sendMode);
}

bool CRPCServerRuntime::Request(SSMACHINEID from, SSMACHINEID to, DWORD requestId, DWORD parentSerial, DWORD serial,
                                CSSPacket& arguments, DWORD sendMode)
{
    if (parentSerial)
        return SendWithHeader(from, nullptr, 0, to, false, {requestId, 0, parentSerial, serial}, arguments, sendMode);
    return SendWithHeader(from, nullptr, 0, to, false, {requestId, serial}, arguments, sendMode);
}

bool CRPCServerRuntime::Reply(SSMACHINEID from, SSMACHINEID to, DWORD replyId, DWORD serial, CSSPacket& results)
{
    return SendWithHeader(from, nullptr, 0, to, false, {replyId, serial}, results, SENDMODE_STREAM);
}

bool CRPCPeerRuntime::Request(SSMACHINEID from, const SSMACHINEID* to, DWORD count, DWORD requestId, DWORD,
                              DWORD serial, CSSPacket& arguments, DWORD sendMode)
{
    return SendWithHeader(from, to, count, SSMACHINEID::None, true, {requestId, serial}, arguments, sendMode);
}

bool CRPCPeerRuntime::Request(SSMACHINEID from, SSMACHINEID to, DWORD requestId, DWORD, DWORD serial,
                              CSSPacket& arguments, DWORD sendMode)
{
    return SendWithHeader(from, nullptr, 0, to, false, {requestId, serial}, arguments, sendMode);
}

bool CRPCPeerRuntime::Reply(SSMACHINEID, SSMACHINEID, DWORD, DWORD, CSSPacket&) { return false; }
