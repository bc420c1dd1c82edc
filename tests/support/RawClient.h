// A bare client connection to the stand-in game server without the engine's
// runtime: the handshake, the start-up call and the game's requests written frame
// by frame. Tests use it as a second player or as a hostile peer; the crowd
// benchmark uses it for each of its clients.
#pragma once

#include <arpa/inet.h>

#include <memory>
#include <string>

#include "EventWait.h"
#include "platform/Socket.h"
#include "radedoziraze/KWSocket.h"
#include "rpc/Records.h"
#include "scriptserver/ScriptServer.h"

namespace nettest {

// How long a test waits for something the server is sure to send or do.
inline constexpr DWORD kServerWaitMs = testwait::kEventWaitMs;

class RawClient {
public:
    ~RawClient() { Close(); }
    // Ends the connection, as a client that quits; Connect may start a new one.
    void Close()
    {
        m_conn.reset();
        if (m_socket != INVALID_SOCKET) platform::SockClose(m_socket);
        m_socket = INVALID_SOCKET;
    }
    // From the given loopback address (127.0.0.2, say) when one is given.
    bool Connect(const std::string& address, unsigned port, const std::string& from = "")
    {
        m_socket = platform::SockCreate(SOCK_STREAM);
        if (!from.empty()) {
            sockaddr_in own{};
            own.sin_family = AF_INET;
            if (!platform::ParseDotted(from.c_str(), &own.sin_addr) || !platform::SockBind(m_socket, own)) return false;
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        if (!platform::ParseDotted(address.c_str(), &a.sin_addr) || !platform::SockConnect(m_socket, a)) return false;
        m_conn = std::make_unique<scriptserver::Connection>(m_socket);
        BYTE hs[20] = {};
        kwframe::WriteHeader(hs, kwframe::kConnectRequest, 8);
        hs[4] = 2;
        kwframe::WriteHeader(hs + 8, kwframe::kConnectConfirm, 0);
        hs[17] = 1;
        BYTE echo[12];
        if (!m_conn->SendRaw(hs, 20) || !m_conn->ReadBytes(echo, 12, kServerWaitMs)) return false;
        CSSPacket version(CSSPacket::modeStore);
        version << SSVERSIONINFO(1, 5, 50);
        scriptserver::Request reply;
        return m_conn->SendRequest(500001, m_serial++, version) && m_conn->ReadRequest(reply, kServerWaitMs);
    }
    // The server's result, or -1 when no answer came.
    long long Logon(const char* id, const char* password)
    {
        scriptserver::Request reply;
        if (!SendLogon(id, password) || !m_conn->ReadRequestWithId(10002, reply, kServerWaitMs)) return -1;
        LOGONRECORD record{};
        CSSPacket results(CSSPacket::modeLoad);
        results.Assign(reply.args.data(), static_cast<int>(reply.args.size()));
        DWORD result = 0;
        results >> record >> result;
        return result;
    }
    // The log-on call alone, its answer left unread (a client that does not wait).
    bool SendLogon(const char* id, const char* password)
    {
        LOGONRECORD record{};
        SetLogonText(record.userId, id);
        SetLogonText(record.password, password);
        CSSPacket args(CSSPacket::modeStore);
        args << record;
        return m_conn->SendRequest(10001, m_serial++, args);
    }
    // Warps into a place from outside and starts replication there, as the game
    // does on arrival; true once both are answered.
    bool EnterPlace(const std::string& place)
    {
        CSSPacket warp(CSSPacket::modeStore);
        warp << CString("0000000000") << CString(place.c_str()) << 0;
        scriptserver::Request reply;
        return Send(10079, warp) && Receive(10080, reply) && Send(10059, CSSPacket(CSSPacket::modeStore)) &&
               Receive(10060, reply);
    }

    // A client call with its argument bytes; the server's next call of an id.
    bool Send(DWORD id, const CSSPacket& args) { return m_conn->SendRequest(id, m_serial++, args); }
    bool Receive(DWORD id, scriptserver::Request& request, DWORD timeoutMs = kServerWaitMs)
    {
        return m_conn->ReadRequestWithId(id, request, timeoutMs);
    }
    bool ReceiveAny(scriptserver::Request& request, DWORD timeoutMs = kServerWaitMs)
    {
        return m_conn->ReadRequest(request, timeoutMs);
    }
    // For a reader of its own (the connection keeps no bytes back between reads).
    SOCKET Socket() const { return m_socket; }

private:
    SOCKET m_socket = INVALID_SOCKET;
    std::unique_ptr<scriptserver::Connection> m_conn;
    DWORD m_serial = 1;
};

} // namespace nettest
