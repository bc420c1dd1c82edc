/*
 * Accepts loopback connections and runs the current script against each on a thread of its own.
 * Serve copies the options and script, plays the handshake, optionally answers the start-up call,
 * then hands a Connection to the script and counts the connection as done. Connection turns the
 * byte stream into frames and requests, reading ahead so that a header and its body often cost one
 * receive. One mutex guards the options, script, handshake, done count and the lists of sockets
 * and workers while threads run; Stop ends those threads before it closes the sockets.
 */
#include "scriptserver/ScriptServer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <thread>

#include "radedoziraze/KWRpc.h"
#include "radedoziraze/KWSocket.h"

namespace scriptserver {

// ---- one connection ----------------------------------------------------------------

Connection::~Connection() { Close(); }

// Shutting down ends a blocked receive but keeps the descriptor. ScriptServer::Stop closes it
// later, so its number cannot be reused while m_open still lists it.
void Connection::Close()
{
    if (m_socket != INVALID_SOCKET) platform::SockShutdown(m_socket);
}

bool Connection::ReadBytes(void* out, int n, DWORD timeoutMs)
{
    auto* to = static_cast<BYTE*>(out);
    // Bytes read ahead go first. If a 4-byte header was asked for and 16 bytes came, m_aheadAt is
    // 4 and m_aheadEnd 16, so the 12-byte body needs no receive.
    const int ready = std::min(n, m_aheadEnd - m_aheadAt);
    if (ready > 0) {
        std::memcpy(to, m_ahead + m_aheadAt, static_cast<size_t>(ready));
        m_aheadAt += ready;
        to += ready;
        n -= ready;
    }
    if (n <= 0) return true;
    // For SO_RCVTIMEO zero means no limit, hence the mapping of INFINITE. The limit applies to
    // each receive, not to the whole read.
    const int timeout = timeoutMs == INFINITE ? 0 : static_cast<int>(timeoutMs);
    if (timeout != m_timeoutMs) {
        if (!platform::SockSetOption(m_socket, SO_RCVTIMEO, timeout)) return false;
        m_timeoutMs = timeout;
    }
    // A body larger than the buffer goes straight to its place; anything smaller is
    // received with whatever else has arrived, in one call where it is all there.
    if (n >= kAheadBytes) return KWRecvSp(m_socket, to, n, nullptr);
    // The buffer is empty on each pass, so a receive may overwrite it. On failure, bytes already
    // copied to the caller are not put back.
    while (n > 0) {
        const int r = platform::SockRecv(m_socket, m_ahead, kAheadBytes);
        if (r <= 0) return false;
        const int take = std::min(n, r);
        std::memcpy(to, m_ahead, static_cast<size_t>(take));
        to += take;
        n -= take;
        m_aheadAt = take;
        m_aheadEnd = r;
    }
    return true;
}

// The time-out applies to the header and the body separately. A frame of another type fails with
// its header already consumed.
bool Connection::ReadFrame(std::vector<BYTE>& body, DWORD timeoutMs)
{
    BYTE header[4];
    if (!ReadBytes(header, 4, timeoutMs)) return false;
    if (header[0] != kwframe::kData) return false;
    body.resize(kwframe::HeaderLength(header));
    return body.empty() || ReadBytes(body.data(), static_cast<int>(body.size()), timeoutMs);
}

bool Connection::ReadRequest(Request& request, DWORD timeoutMs)
{
    // The id and serial take 8 bytes, so a 20-byte body leaves 12 bytes of arguments. A shorter
    // body than 8 is refused.
    if (!ReadFrame(request.body, timeoutMs) || request.body.size() < 8) return false;
    std::memcpy(&request.id, request.body.data(), 4);
    std::memcpy(&request.serial, request.body.data() + 4, 4);
    request.args.assign(request.body.begin() + 8, request.body.end());
    return true;
}

// The time-out starts afresh for each request, so a run of other ids can make the whole wait
// longer than timeoutMs.
bool Connection::ReadRequestWithId(DWORD id, Request& request, DWORD timeoutMs)
{
    for (;;) {
        if (!ReadRequest(request, timeoutMs)) return false;
        if (request.id == id) return true;
        m_skipped.push_back(request);
    }
}

bool Connection::SendRaw(const void* bytes, size_t n)
{
    if (m_sender) return m_sender(bytes, n);
    return KWSendSp(m_socket, bytes, static_cast<int>(n), nullptr);
}

namespace {
// The thread's frame being sent, its header written: reused from frame to frame, as
// a reply goes out for every call and the sender copies what it cannot send at once.
std::vector<BYTE>& ThreadFrame(size_t bodyBytes)
{
    // The next call on the same thread overwrites this buffer, so a frame must be sent before
    // another is built. Callers check the size first, as the header's length is a WORD.
    thread_local std::vector<BYTE> frame;
    frame.resize(4 + bodyBytes);
    kwframe::WriteHeader(frame.data(), kwframe::kData, static_cast<WORD>(bodyBytes));
    return frame;
}
} // namespace

bool Connection::SendFrame(const void* body, size_t n)
{
    if (n > 0xFFFF) return false;
    std::vector<BYTE>& frame = ThreadFrame(n);
    if (n) std::memcpy(frame.data() + 4, body, n);
    return SendRaw(frame.data(), frame.size());
}

namespace {
CSSPacket Join(std::initializer_list<DWORD> head, const CSSPacket& rest)
{
    CSSPacket p(CSSPacket::modeStore);
    for (DWORD v : head) p.Write(&v, 4);
    if (rest.GetSize() > 0) p.Write(rest.GetBuffer(), static_cast<unsigned>(rest.GetSize()));
    return p;
}
} // namespace

bool Connection::SendReply(DWORD replyId, DWORD serial, const CSSPacket& results)
{
    return SendFrame(Join({replyId, serial}, results));
}

bool Connection::SendRequest(DWORD id, DWORD serial, const CSSPacket& args)
{
    return SendFrame(Join({id, serial}, args));
}

bool Connection::SendRequest(DWORD id, DWORD serial, const BYTE* args, size_t n)
{
    // 65527 argument bytes and the 8 of id and serial make 65535, the largest length a WORD holds.
    if (n > 0xFFFF - 8) return false;
    std::vector<BYTE>& frame = ThreadFrame(8 + n);
    std::memcpy(frame.data() + 4, &id, 4);
    std::memcpy(frame.data() + 8, &serial, 4);
    if (n) std::memcpy(frame.data() + 12, args, n);
    return SendRaw(frame.data(), frame.size());
}

// The zero stands where a plain request has its serial; the parent's serial and the request's own
// follow, so the arguments start at byte 16 of the body.
bool Connection::SendNested(DWORD id, DWORD parentSerial, DWORD serial, const CSSPacket& args)
{
    return SendFrame(Join({id, 0, parentSerial, serial}, args));
}

bool Connection::ServeMutualInitialize(DWORD callerId, DWORD netTime, DWORD serverId, SSVERSIONINFO* version)
{
    Request r;
    if (!ReadRequestWithId(KWRPC_MutualInitialize, r)) return false;
    // The build is low byte first: 0x34, 0x12 gives 0x1234. With fewer than 4 bytes the version
    // stays untouched, but the reply still goes out.
    if (version && r.args.size() >= 4) {
        version->major = r.args[0];
        version->minor = r.args[1];
        version->build = static_cast<WORD>(r.args[2] | (r.args[3] << 8));
    }
    return SendReply(KWRPC_MutualInitialize_Reply, r.serial, Pack(callerId, netTime, serverId));
}

bool Connection::SendSetNetTime(DWORD serial, DWORD netTime, DWORD latency)
{
    return SendRequest(KWRPC_SetNetTime, serial, Pack(netTime, latency));
}

bool Connection::ReadConfirmNetTime(DWORD& tick, DWORD timeoutMs)
{
    Request r;
    if (!ReadRequestWithId(KWRPC_ConfirmNetTime, r, timeoutMs) || r.args.size() != 4) return false;
    std::memcpy(&tick, r.args.data(), 4);
    return true;
}

void Connection::Delay(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// ---- the server ------------------------------------------------------------------------

ScriptServer::ScriptServer(Options options) : m_options(options) {}

ScriptServer::~ScriptServer() { Stop(); }

bool ScriptServer::Start()
{
    m_listen = platform::SockCreate(SOCK_STREAM);
    if (m_listen == INVALID_SOCKET) return false;
    platform::SockSetOption(m_listen, SO_REUSEADDR, 1);
    // The port stays 0, so the system picks a free one, and SockName reads it back into a.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!platform::SockBind(m_listen, a) || !platform::SockListen(m_listen, 16) || !platform::SockName(m_listen, &a)) {
        platform::SockClose(m_listen);
        m_listen = INVALID_SOCKET;
        return false;
    }
    m_port = ntohs(a.sin_port);
    // Set before the thread starts, as AcceptLoop would otherwise see false and leave at once.
    m_running.store(true);
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

// The exchange makes a second call, such as the destructor's, return at once. With the accept
// thread joined first, no socket or worker can be added during the rest.
void ScriptServer::Stop()
{
    if (!m_running.exchange(false)) return;
    platform::SockShutdown(m_listen); // wakes the accept
    m_acceptThread.join();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (SOCKET s : m_open) platform::SockShutdown(s);
    }
    // Joined without the lock, because finishing workers take it themselves to count their
    // connection.
    for (auto& t : m_workers) t.join();
    m_workers.clear();
    for (SOCKET s : m_open) platform::SockClose(s);
    m_open.clear();
    platform::SockClose(m_listen);
    m_listen = INVALID_SOCKET;
}

void ScriptServer::SetOptions(const Options& options)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_options = options;
}

void ScriptServer::SetScript(Script script)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_script = std::move(script);
}

std::vector<BYTE> ScriptServer::LastHandshake()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_handshake;
}

// The count runs from the server's construction, so a second wait needs the new total. Connections
// that fail the handshake count too.
bool ScriptServer::WaitScriptsDone(int count, DWORD timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_doneCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_done >= count; });
}

void ScriptServer::AcceptLoop()
{
    while (m_running.load()) {
        const SOCKET s = platform::SockAccept(m_listen, nullptr);
        if (s == INVALID_SOCKET) break;
        if (!m_running.load()) {
            platform::SockClose(s);
            break;
        }
        // The new worker's first step needs this lock, so it waits until it is stored in
        // m_workers.
        std::lock_guard<std::mutex> guard(m_lock);
        m_open.push_back(s);
        m_connections.fetch_add(1);
        m_workers.emplace_back([this, s] { Serve(s); });
    }
}

void ScriptServer::Serve(SOCKET s)
{
    Options options;
    Script script;
    {
        // Copies let the script run without the lock, and later setter calls leave this connection
        // as it is.
        std::lock_guard<std::mutex> guard(m_lock);
        options = m_options;
        script = m_script;
    }
    Connection c(s);
    auto finish = [&] {
        c.Close();
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_done;
        m_doneCv.notify_all();
    };
    if (options.handshake == Handshake::CloseAtOnce) return finish();

    BYTE hs[20] = {};
    const bool got = c.ReadBytes(hs, 20, 2000);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_handshake.assign(hs, hs + (got ? 20 : 0));
    }
    if (!got) return finish();
    BYTE echo[12];
    // The confirmation is bytes 8 to 19 of the 20 received, so echo[9] below is byte 17 of the
    // handshake.
    std::memcpy(echo, hs + 8, 12);
    switch (options.handshake) {
    case Handshake::NoEcho: {
        // Hold the connection open silently until the client gives up.
        BYTE b;
        c.ReadBytes(&b, 1, 2000);
        return finish();
    }
    case Handshake::LateEcho: std::this_thread::sleep_for(std::chrono::milliseconds(kLateEchoMs)); break;
    case Handshake::Byte9Zero: echo[9] = 0; break;
    case Handshake::WrongType: echo[0] = 4; break;
    default: break;
    }
    if (!c.SendRaw(echo, 12)) return finish();
    if (options.serveInit && !c.ServeMutualInitialize(options.callerId, options.netTime, options.serverId))
        return finish();
    if (script) script(c);
    finish();
}

} // namespace scriptserver
