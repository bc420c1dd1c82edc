// Arbitrary replication messages to the replication client runtime with the two
// test classes. Input: a sequence of records [BYTE kind][WORD length][length bytes].
// kind % 4: 0 a message to RecvMessage, 1 a frame (UpdateFrame, after a local
// change picked by the bytes), 2 the value readers (ids, id sets, destroy results,
// detached records, GUIDs, vectors), 3 an announce section read into a local set.
// The top bit of the first byte turns the packet's type markers on for the input.
// Every engine exception is an acceptable answer; a crash, leak or sanitizer report
// is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzTarget.h"
#include "ReplicaTestClasses.h"
#include "radedoziraze/KWGuid.h"

using namespace replica_test;

namespace {

void ReadValues(CSSPacket& p)
{
    static EOOBJECTIDS ids;
    static EODESTROYRESULT result;
    for (int step = 0; step < 16 && p.GetPoint() < p.GetSize(); ++step) {
        BYTE pick = 0;
        p >> pick;
        switch (pick % 7) {
        case 0: p >> ids; break;
        case 1: {
            EOOBJECTIDSET s;
            p >> s;
            break;
        }
        case 2: p >> result; break;
        case 3: {
            CSmartPtr<CEOClientObjectData> r;
            p >> r;
            break;
        }
        case 4: {
            _GUID g;
            p >> g;
            break;
        }
        case 5: {
            C3DVector v;
            p >> v;
            break;
        }
        case 6: {
            CEOClientObjectSet s;
            p >> s;
            CSSPacket out(CSSPacket::modeStore);
            s.WriteAnnounce(out);
            break;
        }
        }
    }
}

void LocalChange(CTestManager& m, const BYTE* bytes, size_t n)
{
    if (n < 5) return;
    CEOClientObject* o = nullptr;
    if (m.GetAnyObject(bytes[0] & 1, &o) != EO_SUCCESS) return;
    if (auto* pawn = dynamic_cast<CTestPawn*>(o)) {
        pawn->SetHp(bytes[1] | (bytes[2] << 8));
        const C3DVector pos(bytes[3], 0, 0), vel(0, bytes[4], 0);
        pawn->m_position.SetByLocal(&pos, &vel);
    } else if (auto* crate = dynamic_cast<CTestCrate*>(o)) {
        if (bytes[1] & 1) crate->m_contents.RemoveAll();
        else crate->m_contents.Add(MakeObjectId(bytes[2]));
    }
}

} // namespace

int FuzzOneInput(const uint8_t* data, size_t size)
{
    // The top bit of the first byte turns the packet type markers on, so the strict
    // readers are also driven with markers between the values.
    CSSPacket::SetCheckType(size > 0 && (data[0] & 0x80) != 0);
    CTestManager m;
    m.recordSends = false;
    m.createAnswer = {1, 2, 3};
    m.destroyAnswer = {1, 1};
    if (!m.Start()) return 0;
    const SSMACHINEID sender{7};
    size_t at = 0;
    while (at + 3 <= size) {
        const BYTE kind = data[at];
        size_t n = static_cast<size_t>(data[at + 1]) | (static_cast<size_t>(data[at + 2]) << 8);
        at += 3;
        if (n > size - at) n = size - at;
        const BYTE* body = data + at;
        at += n;
        try {
            CSSPacket p(CSSPacket::modeLoad);
            p.Assign(body, static_cast<int>(n));
            switch (kind % 4) {
            case 0:
                if (!m.IsInitialised()) m.Start();
                m.RecvMessage(&sender, p, 1);
                break;
            case 1:
                LocalChange(m, body, n);
                m.UpdateFrame(n > 0 ? body[0] : 0);
                if (n > 1 && body[1] == 0xEE) {
                    CEOClientObject* o = nullptr;
                    if (m.GetAnyObject(0, &o) == EO_SUCCESS) o->Destroy();
                }
                break;
            case 2: ReadValues(p); break;
            case 3: {
                CEOClientObjectSet s;
                s.Add(MakeObjectId(1));
                s.ReadAnnounce(p);
                break;
            }
            }
        } catch (const CException&) {
            // refused input
        }
        m.events.clear();
    }
    return 0;
}
