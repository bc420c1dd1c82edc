// A runtime without sockets for the remote-call tests: it records every frame body
// it is asked to send and can answer a request at once through a responder.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "PacketBytes.h"
#include "radedoziraze/RPCThread.h"

namespace rpctest {

// Gives the remote-call tests a runtime that needs no network, and helpers that build message
// bytes. Dwords lays numbers out low byte first, Message makes bytes readable as a packet, and
// RecordingRuntime joins the buffers of each send into one body, stores it and passes it to the
// responder. The responder can answer through Receive, which hands the body to the real reply
// handling.
inline std::vector<BYTE> Dwords(std::initializer_list<DWORD> values)
{
    std::vector<BYTE> out;
    for (DWORD v : values) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
    }
    return out;
}

inline CSSPacket Message(const std::vector<BYTE>& bytes)
{
    CSSPacket p(CSSPacket::modeStore);
    if (!bytes.empty()) p.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    // Writing left the position at the end; reading has to start at the id.
    p.Rewind();
    p.SetMode(CSSPacket::modeLoad);
    return p;
}

template <class Base>
class RecordingRuntime : public Base {
public:
    using Responder = std::function<void(const std::vector<BYTE>& body)>;

    bool failSends = false;
    // Set it while no other thread is sending, because the assignment itself takes no lock.
    Responder responder;

    bool SendPacket(SSMACHINEID, const SSMACHINEID*, DWORD, WSABUF* b, int n, DWORD mode) override
    {
        return Record(b, n, mode);
    }
    bool SendPacket(SSMACHINEID, SSMACHINEID, WSABUF* b, int n, DWORD mode) override { return Record(b, n, mode); }
    int CancelRequest(CRpcCancelRequestSet&, int) override { return 0; }

    std::vector<std::vector<BYTE>> Sent()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_sent;
    }
    std::vector<int> BufferCounts()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_counts;
    }
    // Feeds a received body as the connection's receive thread would.
    bool Receive(const std::vector<BYTE>& body)
    {
        CSSPacket m = Message(body);
        return this->ProcessReplyOrNestedRequest(SSMACHINEID::None, SSMACHINEID::None, m, 1);
    }

private:
    bool Record(WSABUF* b, int n, DWORD)
    {
        // A failed send leaves no record and calls no responder.
        if (failSends) return false;
        std::vector<BYTE> body;
        for (int i = 0; i < n; ++i) body.insert(body.end(), b[i].buf, b[i].buf + b[i].len);
        Responder r;
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_sent.push_back(body);
            m_counts.push_back(n);
            r = responder;
        }
        // Called on a copy after m_lock is released. The mutex is not recursive, so a responder
        // that sends or calls Sent would otherwise block itself.
        if (r) r(body);
        return true;
    }

    std::mutex m_lock;
    std::vector<std::vector<BYTE>> m_sent;
    std::vector<int> m_counts;
};

class ClientRuntime : public CRPCClientRuntime {
public:
    void ClientInvokeNotify(SSMACHINEID, SSMACHINEID, DWORD, const char*, int) override {}
};

using FakeClientRuntime = RecordingRuntime<ClientRuntime>;
using FakeServerRuntime = RecordingRuntime<CRPCServerRuntime>;

// Recognises one reply id.
class ReplyProxy : public CRPCProxy {
public:
    explicit ReplyProxy(DWORD replyId) : m_replyId(replyId) {}
    bool IsReply(DWORD id) override { return id == m_replyId; }

private:
    DWORD m_replyId;
};

} // namespace rpctest
