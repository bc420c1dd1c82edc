// Feeds arbitrary replication messages through the game's object manager with all
// sixteen replicated classes registered, with a frame update, the texts and a
// search between messages. Input: a sequence of [BYTE length][length bytes]
// messages; a message that starts with 0xFF is read instead as a detached member
// record (class id, then the record) and loaded into a fresh object of its class.
// Every engine exception is an acceptable answer to a bad message;
// anything else (a crash, a sanitizer report) is a fault.
#include <cstddef>
#include <cstdint>

#include "FuzzTarget.h"
#include "NeutralReplicaHooks.h"
#include "replica/EOClient.h"
#include "replica/ReplicatedObject.h"

namespace {

using namespace in_stage_client;

class FuzzStage : public CEOClient {
public:
    ~FuzzStage() override { Uninit(); }
    bool Start()
    {
        const SSMACHINEID local = static_cast<SSMACHINEID>(7), server = static_cast<SSMACHINEID>(1);
        return Init(&local, &server);
    }

protected:
    bool SendReplicationMessage(SSMACHINEID, SSMACHINEID, CSSPacket& message, DWORD) override
    {
        sentBytes += message.GetSize();
        return true;
    }
    bool OnInit(SSMACHINEID, SSMACHINEID, bool& ok) override { return ok = true; }
    bool RequestDestroyObjects(SSMACHINEID, SSMACHINEID, const EOOBJECTIDS&, EODESTROYRESULT&) override
    {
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
    // The stage's reactions read the object, as the world's will.
    bool OnObjectCreated(SSMACHINEID, CEOClientObject* o) override { return Touch(o); }
    bool OnObjectDestroyed(SSMACHINEID, CEOClientObject* o) override { return Touch(o); }
    bool OnObjectMovedIn(CEOClientObject* o) override { return Touch(o); }
    bool OnObjectMovedOut(CEOClientObject* o) override { return Touch(o); }
    bool OnObjectRefreshed(EOOBJECTID) override { return true; }

private:
    bool Touch(CEOClientObject* o)
    {
        ObjectDesc d;
        o->DescribeMembers(d);
        CDumpContext dc;
        o->Dump(dc);
        return true;
    }
    size_t sentBytes = 0;
};

} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    // The update reader alone: its members' changes react to nothing.
    static NeutralReplicaHooks hooks; // installs itself
    FuzzStage stage;
    if (!stage.Start()) return 0;
    size_t at = 0;
    int count = 0;
    while (at < size && count < 256) {
        const size_t length = data[at++];
        const size_t n = length < size - at ? length : size - at;
        CSSPacket message(CSSPacket::modeLoad);
        message.Assign(data + at, static_cast<int>(n));
        at += n;
        ++count;
        try {
            if (n > 0 && data[at - n] == 0xFF) {
                message.SkipRead(1);
                CSmartPtr<CEOClientObjectData> record;
                message >> record;
                if (record) {
                    CSSPacket again(CSSPacket::modeStore);
                    again << record;
                    CEOClientObject* o = CreateObject(record->GetClassDescriptor()->GetClassId());
                    if (o) {
                        o->LoadFromData(*record);
                        bool changed = false, reliable = false;
                        o->WriteChanges(again, changed, reliable);
                        delete o;
                    }
                }
            } else {
                const SSMACHINEID sender = static_cast<SSMACHINEID>(1);
                stage.RecvMessage(&sender, message, 1);
            }
        } catch (const CException&) {
        }
        if (count % 4 == 0) stage.UpdateFrame(100);
        if (count % 8 == 0) {
            CEOClientObject* found[8];
            const CString name("kim");
            stage.FindObjectsByMember(nm::name, &name, typeid(CString), found, 8);
            const GUID code{};
            stage.FindObjectsByMember(nm::DBCode, &code, typeid(GUID), found, 8);
        }
    }
    return 0;
}
