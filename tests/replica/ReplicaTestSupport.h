// Shared pieces of the replicated object model's tests: byte builders for golden
// messages and a stage that records what the manager sends and tells.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "PacketBytes.h"
#include "replica/EOClient.h"
#include "replica/Furniture.h"
#include "replica/Hooks.h"
#include "replica/Items.h"
#include "replica/MemberNames.h"
#include "replica/Players.h"

namespace replica_test {

using namespace in_stage_client;

// Little-endian byte builder for messages written out by hand.
struct B {
    Bytes bytes;
    B& u8(unsigned v)
    {
        // The cast keeps the low eight bits, so u8(0x1FF) appends FF. Every other builder method
        // that writes numbers ends up here.
        bytes.push_back(static_cast<BYTE>(v));
        return *this;
    }
    // The low byte goes first: u16(0x0102) appends 02 01. The 32-bit writers split their value and
    // pass both halves through here, so this line sets the byte order for them too.
    B& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    B& u32(DWORD v) { return u16(v & 0xFFFF).u16(v >> 16); }
    B& i32(LONG v) { return u32(static_cast<DWORD>(v)); }
    B& f32(float f)
    {
        DWORD v;
        std::memcpy(&v, &f, 4);
        return u32(v);
    }
    B& f64(double d)
    {
        // Copying the bits avoids a numeric conversion, and the low half is written first. For
        // 1.0, whose bits are 0x3FF0000000000000, that gives six zero bytes, then F0 3F.
        unsigned long long v;
        std::memcpy(&v, &d, 8);
        return u32(static_cast<DWORD>(v)).u32(static_cast<DWORD>(v >> 32));
    }
    B& vec(float x, float y, float z) { return f32(x).f32(y).f32(z); }
    B& text(const std::string& s)
    {
        // A text is a 16-bit length followed by its characters with no terminator: "kim" becomes
        // 03 00 6B 69 6D and an empty text is two zero bytes. The prefix can hold lengths up to
        // 65535.
        u16(static_cast<unsigned>(s.size()));
        for (char c : s) u8(static_cast<BYTE>(c));
        return *this;
    }
    B& zeros(int n)
    {
        for (int i = 0; i < n; ++i) u8(0);
        return *this;
    }
    B& raw(const Bytes& b)
    {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    // Lets a finished chain be passed where Bytes is expected. A direct comparison inside
    // EXPECT_EQ still needs .bytes, because the vector's template operator== does not consider
    // this conversion.
    operator Bytes() const { return bytes; }
};

inline GUID Guid(DWORD d1, BYTE last = 0)
{
    GUID g;
    g.Data1 = d1;
    g.Data4[7] = last;
    return g;
}

inline Bytes GuidBytes(const GUID& g)
{
    Bytes b(16);
    std::memcpy(b.data(), &g, 16);
    return b;
}

inline Bytes FullState(CEOClientObject& o, bool withLocal)
{
    // SerializeState works in both directions and the packet's mode decides which; a store packet
    // makes it write the object out.
    CSSPacket p(CSSPacket::modeStore);
    o.SerializeState(p, withLocal);
    return PacketBytes(p);
}

inline void ReadUpdate(CEOClientObject& o, const Bytes& body)
{
    CSSPacket p = LoadPacket(body);
    o.ReadUpdate(p);
}

struct Changes {
    Bytes bytes;
    bool changed = false;
    bool reliable = false;
};

inline Changes WriteChanges(CEOClientObject& o)
{
    CSSPacket p(CSSPacket::modeStore);
    Changes c;
    o.WriteChanges(p, c.changed, c.reliable);
    c.bytes = PacketBytes(p);
    return c;
}

// A stage that records the manager's messages and notices.
class TestStage : public CEOClient {
public:
    struct Sent {
        Bytes bytes;
        DWORD sendType;
    };

    // Uninit has to run here, while this class is still alive. Once the base destructor runs,
    // virtual calls no longer reach these overrides, and the sent and notices vectors are already
    // gone.
    ~TestStage() override { Uninit(); }

    // The default server number is the same as Recv's default sender, so a message given without a
    // sender arrives as the server's.
    bool Start(DWORD local = 7, DWORD server = 1)
    {
        const SSMACHINEID l = static_cast<SSMACHINEID>(local), s = static_cast<SSMACHINEID>(server);
        return Init(&l, &s);
    }
    bool Recv(const Bytes& message, DWORD sender = 1)
    {
        CSSPacket p = LoadPacket(message);
        const SSMACHINEID from = static_cast<SSMACHINEID>(sender);
        return RecvMessage(&from, p, 1);
    }
    template <class T>
    T* Object(DWORD id)
    {
        CEOClientObject* o = nullptr;
        // Null stands for two cases: the stage has no object with this id, or the object is of
        // another class than T.
        if (GetObjectA(MakeObjectId(id), &o) != EO_SUCCESS) return nullptr;
        return dynamic_cast<T*>(o);
    }

    std::vector<Sent> sent;
    std::vector<std::string> notices;

protected:
    bool SendReplicationMessage(SSMACHINEID, SSMACHINEID, CSSPacket& message, DWORD sendType) override
    {
        // The message is held by reference, so its bytes are copied out at once. Both machine ids
        // are dropped; a test sees the bytes and the send type.
        sent.push_back({PacketBytes(message), sendType});
        return true;
    }
    bool OnInit(SSMACHINEID, SSMACHINEID, bool& ok) override
    {
        ok = true;
        return true;
    }
    bool RequestDestroyObjects(SSMACHINEID, SSMACHINEID, const EOOBJECTIDS&, EODESTROYRESULT&) override
    {
        // The three request overrides record nothing and answer false.
        return false;
    }
    bool RequestCreateObjects(SSMACHINEID, SSMACHINEID, SSMACHINEID, WORD, BYTE, int, EOOBJECTIDS&) override
    {
        return false;
    }
    bool RequestCreateObjectWithID(SSMACHINEID, SSMACHINEID, SSMACHINEID, WORD, BYTE, EOOBJECTID, bool&) override
    {
        return false;
    }
    bool OnObjectCreated(SSMACHINEID, CEOClientObject* o) override { return Note("created", o); }
    bool OnObjectDestroyed(SSMACHINEID, CEOClientObject* o) override { return Note("destroyed", o); }
    bool OnObjectMovedIn(CEOClientObject* o) override { return Note("movedIn", o); }
    bool OnObjectMovedOut(CEOClientObject* o) override { return Note("movedOut", o); }
    bool OnObjectRefreshed(EOOBJECTID id) override
    {
        notices.push_back("refreshed " + std::to_string(ObjectIdValue(id)));
        return true;
    }

private:
    bool Note(const char* what, CEOClientObject* o)
    {
        // The id is read during the call and kept as text, such as "destroyed 17", so a notice
        // stays valid after its object has been deleted.
        notices.push_back(std::string(what) + " " + std::to_string(ObjectIdValue(o->GetID())));
        return true;
    }
};

// The classes and their member names are registered with the engine by the first
// manager made; tests of single objects that need the registry make one first.
inline void RegisterClasses() { static TestStage registrar; }

// A creation (2) or move-in (6) message header followed by a full state.
inline Bytes CreateMessage(DWORD id, WORD classId, BYTE collection, const Bytes& state, DWORD subject = 9,
                           BYTE opcode = 2)
{
    // The header is 12 bytes: opcode 1, subject 4, class id 2, collection 1 and object id 4. The
    // state follows directly, with no length in between.
    return B().u8(opcode).u32(subject).u16(classId).u8(collection).u32(id).raw(state);
}

// The full state (without local members) of a fresh object of the class.
inline Bytes FreshState(WORD classId)
{
    CEOClientObject* o = CreateObject(classId);
    Bytes b = FullState(*o, false);
    delete o;
    return b;
}

} // namespace replica_test
