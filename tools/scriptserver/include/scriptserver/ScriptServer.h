// A loopback server that plays a script against one client connection at a time:
// it does the server side of the connect handshake (or fails it on purpose),
// answers the engine's start-up call, then runs the test's script, which reads
// requests and sends frames, replies, nested requests, garbage or a close.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Socket.h"
#include "platform/Sync.h"
#include "radedoziraze/SSPacket.h"

namespace scriptserver {

enum class Handshake {
    Echo,        // echo the 12-byte confirmation
    NoEcho,      // read the handshake, answer nothing
    LateEcho,    // echo it after kLateEchoMs, later than the client's time-out of 500 ms
    Byte9Zero,   // echo it with byte 9 = 0
    WrongType,   // echo it with another type in byte 0
    CloseAtOnce, // close as soon as the connection is accepted
};

inline constexpr unsigned kLateEchoMs = 800;

struct Options {
    Handshake handshake = Handshake::Echo;
    // Answer MutualInitialize before the script runs.
    bool serveInit = true;
    DWORD callerId = 0x1001; // 0 refuses the client
    DWORD netTime = 5000;
    DWORD serverId = 0x77;
};

// One request as it arrived: plain (id, serial, args) or nested.
struct Request {
    DWORD id = 0;
    DWORD serial = 0;
    std::vector<BYTE> args; // the bytes after id and serial
    std::vector<BYTE> body; // the whole body
};

class Connection {
public:
    explicit Connection(SOCKET s) : m_socket(s) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // One data frame's body; false on close, error, a frame of another type or
    // when nothing arrives within the time.
    bool ReadFrame(std::vector<BYTE>& body, DWORD timeoutMs = 5000);
    bool ReadRequest(Request& request, DWORD timeoutMs = 5000);
    // Reads requests until one with the id arrives (others are kept in Skipped()).
    bool ReadRequestWithId(DWORD id, Request& request, DWORD timeoutMs = 5000);
    // Exactly n bytes.
    bool ReadBytes(void* out, int n, DWORD timeoutMs = 5000);

    bool SendRaw(const void* bytes, size_t n);
    // Hands every later send to `sender` (a queue with its own writer) instead of
    // writing to the socket here; empty: the socket again.
    void SetSender(std::function<bool(const void*, size_t)> sender) { m_sender = std::move(sender); }
    bool SendFrame(const void* body, size_t n);
    bool SendFrame(const CSSPacket& body) { return SendFrame(body.GetBuffer(), static_cast<size_t>(body.GetSize())); }
    bool SendReply(DWORD replyId, DWORD serial, const CSSPacket& results);
    bool SendRequest(DWORD id, DWORD serial, const CSSPacket& args);
    // The same from argument bytes already encoded, framed in one buffer (a server's
    // fan-out of one line to a crowd sends it once per connection).
    bool SendRequest(DWORD id, DWORD serial, const BYTE* args, size_t n);
    bool SendNested(DWORD id, DWORD parentSerial, DWORD serial, const CSSPacket& args);
    // Reads MutualInitialize and answers it with the three results.
    bool ServeMutualInitialize(DWORD callerId, DWORD netTime, DWORD serverId, SSVERSIONINFO* version = nullptr);
    // The engine's net-time calls: SetNetTime to the client, and the client's
    // ConfirmNetTime answer (its tick count).
    bool SendSetNetTime(DWORD serial, DWORD netTime, DWORD latency);
    bool ReadConfirmNetTime(DWORD& tick, DWORD timeoutMs = 5000);
    // Holds the script for a while (a slow server).
    static void Delay(DWORD ms);
    void Close();
    SOCKET Socket() const { return m_socket; }
    const std::vector<Request>& Skipped() const { return m_skipped; }

private:
    static constexpr int kAheadBytes = 4096;

    SOCKET m_socket;
    // The receive time-out the socket holds, so that a read sets it only when it
    // changes (-1: not known yet).
    int m_timeoutMs = -1;
    // What a receive brought beyond the bytes asked for (a frame's body with its
    // header, the next frames): the next reads take it first.
    BYTE m_ahead[kAheadBytes] = {};
    int m_aheadAt = 0;
    int m_aheadEnd = 0;
    std::function<bool(const void*, size_t)> m_sender;
    std::vector<Request> m_skipped;
};

// A store-mode packet of the values in order (32-bit values as DWORD/int).
template <typename... T>
CSSPacket Pack(const T&... values)
{
    CSSPacket p(CSSPacket::modeStore);
    (p << ... << values);
    return p;
}

class ScriptServer {
public:
    using Script = std::function<void(Connection&)>;

    explicit ScriptServer(Options options = {});
    ~ScriptServer();
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    // Listens on 127.0.0.1 on a free port.
    bool Start();
    void Stop();
    unsigned Port() const { return m_port; }
    void SetOptions(const Options& options);
    // The script for connections accepted from now on.
    void SetScript(Script script);
    int ConnectionCount() const { return m_connections.load(); }
    // The 20 handshake bytes the last connection sent (request, confirmation).
    std::vector<BYTE> LastHandshake();
    // Waits until `count` scripts have finished.
    bool WaitScriptsDone(int count, DWORD timeoutMs = 5000);

private:
    void AcceptLoop();
    void Serve(SOCKET s);

    Options m_options;
    Script m_script;
    std::mutex m_lock;
    std::condition_variable m_doneCv;
    int m_done = 0;
    std::vector<BYTE> m_handshake;
    SOCKET m_listen = INVALID_SOCKET;
    unsigned m_port = 0;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_connections{0};
    std::thread m_acceptThread;
    std::vector<std::thread> m_workers;
    std::vector<SOCKET> m_open;
};

} // namespace scriptserver
