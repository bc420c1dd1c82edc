// Helpers shared by the remote-call tests: byte comparison, a scripted transport
// that stands where the remote-call runtime will, and little-endian byte builders
// for writing expected bodies by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "PacketBytes.h"
#include "rpc/Proxy.h"

// Builds expected bytes: B{}.U32(10001).Text("ab") ...
struct B {
    Bytes b;
    B& U8(unsigned v)
    {
        b.push_back(static_cast<BYTE>(v));
        return *this;
    }
    B& U16(unsigned v)
    {
        U8(v & 0xFF);
        return U8((v >> 8) & 0xFF);
    }
    B& U32(DWORD v)
    {
        U16(v & 0xFFFF);
        return U16(v >> 16);
    }
    B& I32(int v) { return U32(static_cast<DWORD>(v)); }
    B& F32(float f)
    {
        DWORD v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    B& F64(double d)
    {
        unsigned long long v;
        std::memcpy(&v, &d, 8);
        U32(static_cast<DWORD>(v));
        return U32(static_cast<DWORD>(v >> 32));
    }
    B& Text(const std::string& s)
    {
        U16(static_cast<unsigned>(s.size()));
        for (char c : s) U8(static_cast<BYTE>(c));
        return *this;
    }
    B& Raw(std::initializer_list<unsigned> bytes)
    {
        for (unsigned v : bytes) U8(v);
        return *this;
    }
    B& Append(const Bytes& more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    operator Bytes() const { return b; }
};

// Stands where the runtime does: it writes the request header (id, serial) as the
// runtime does, keeps the whole request body, and answers with a scripted reply.
class FakeTransport : public IRpcClientTransport {
public:
    rhmrpc::RPCRESULT result = rhmrpc::RPC_OK;
    Bytes replyBody;
    DWORD nextSerial = 1;
    Bytes lastRequest;
    DWORD lastId = 0;
    int calls = 0, sends = 0, listSends = 0;
    DWORD completedSerial = 0;
    const SSMACHINEID* lastList = nullptr;
    DWORD lastCount = 0;

    rhmrpc::RPCRESULT Call(SSMACHINEID, SSMACHINEID, DWORD id, CSSPacket& args, CSSPacket& reply) override
    {
        ++calls;
        Record(id, args);
        if (result != rhmrpc::RPC_OK) return result;
        // As the runtime does: the reply's id and serial are read (not compared).
        reply.Assign(replyBody.data(), static_cast<int>(replyBody.size()));
        DWORD replyId = 0;
        reply >> replyId >> completedSerial;
        return rhmrpc::RPC_OK;
    }
    rhmrpc::RPCRESULT Send(SSMACHINEID, SSMACHINEID, DWORD id, CSSPacket& args) override
    {
        ++sends;
        Record(id, args);
        return result;
    }
    rhmrpc::RPCRESULT SendToList(SSMACHINEID, const SSMACHINEID* list, DWORD count, DWORD id, CSSPacket& args) override
    {
        ++listSends;
        lastList = list;
        lastCount = count;
        Record(id, args);
        return result;
    }
    int Cancel(SSMACHINEID, SSMACHINEID, DWORD, int) override { return 0; }

private:
    void Record(DWORD id, const CSSPacket& args)
    {
        lastId = id;
        CSSPacket header(CSSPacket::modeStore);
        header << id << nextSerial++;
        lastRequest = PacketBytes(header);
        const Bytes a = PacketBytes(args);
        lastRequest.insert(lastRequest.end(), a.begin(), a.end());
    }
};
