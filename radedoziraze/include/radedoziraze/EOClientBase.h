// CEOClientBase: the client side of object replication. It keeps the mirrors of the
// server's objects, applies the replication messages that arrive, sends the changes
// of local objects once per frame and forwards create and destroy requests. It
// never touches a socket: everything it sends goes through SendReplicationMessage,
// every request through a Request hook, and every change of the mirrored world is
// told through the On... notices; a derived manager implements them all.
//
// Messages from the server (first byte the opcode; typed BYTE/int/WORD values and
// machine ids, raw 4-byte object ids):
//   1 update        id, member changes (the object's ReadUpdate)
//   2 create        subject, WORD class, BYTE collection, id, complete state
//   3 destroy       id
//   5 shutdown
//   6 move in       as 2
//   7 move out      id
//   10 refresh      id, complete state
//   11 subject      id, new subject
// Messages to the server (send type 1 reliable, 2 datagram):
//   1 update        id, the object's WriteChanges      1 when reliable, else 2
//   5 shutdown                                         1
//   8 add scope     int count, count ids               1
//   9 remove scope  int count, count ids               1
//
// Not thread-safe: every operation, hook and object slot runs on the one thread
// that processes received messages and frames.
#pragma once

#include <map>
#include <typeinfo>
#include <vector>

#include "radedoziraze/EOClientObject.h"
#include "radedoziraze/EOObjectId.h"
#include "radedoziraze/SSPacket.h"

class CEOClientBase {
public:
    enum Opcode : BYTE {
        opUpdate = 1,
        opCreate = 2,
        opDestroy = 3,
        opShutdown = 5,
        opMoveIn = 6,
        opMoveOut = 7,
        opAddScope = 8,
        opRemoveScope = 9,
        opRefresh = 10,
        opChangeSubject = 11,
    };
    enum SendType : DWORD { sendReliable = 1, sendDatagram = 2 };

    CEOClientBase() = default;
    CEOClientBase(const CEOClientBase&) = delete;
    CEOClientBase& operator=(const CEOClientBase&) = delete;

    // Slot 0: the derived manager's member search (the library never calls it).
    virtual int FindObjectsByMember(const char* name, const void* value, const std::type_info& type,
                                    CEOClientObject** out, unsigned max) = 0;
    // Slot 1. Deletes no object: a derived manager calls Uninit first.
    virtual ~CEOClientBase() = default;

    // Stores both ids and asks OnInit; on refusal restores the previous ids.
    bool Init(const SSMACHINEID* local, const SSMACHINEID* server);
    // Sends [5] reliably, deletes every object (ascending id, no notice) and sets both
    // ids to 0. Nothing happens when not initialised.
    void Uninit();
    SSMACHINEID GetLocalMachineID() const { return m_local; }
    SSMACHINEID GetServerMachineID() const { return m_server; }
    bool IsInitialised() const { return m_local != SSMACHINEID::None; }

    // Applies one message from the server. False, with nothing read, before Init; false
    // with the read position back at the opcode for an opcode it does not know; true
    // otherwise. A message shorter than its body raises the packet exception; the
    // manager keeps what it had (a half-read new object is freed).
    bool RecvMessage(const SSMACHINEID* sender, CSSPacket& message, DWORD sendType);
    // For every object in ascending id order: OnFrame, then WriteChanges into an
    // update message, sent when the object reported a change.
    void UpdateFrame(DWORD dt);

    EORESULT GetObjectA(EOOBJECTID id, CEOClientObject** out) const;
    EORESULT GetObjectA(const CEOClientColl& coll, EOOBJECTID id, CEOClientObject** out) const;
    // The lowest-id object of the collection.
    EORESULT GetAnyObject(BYTE collection, CEOClientObject** out) const;
    int GetObjectCount() const { return static_cast<int>(m_objects.size()); }

    // Asks the server for count new objects; out receives the ids of the objects
    // created here, in the server's order (out is unchanged when nothing was asked).
    // A null subject means the local machine.
    void CreateObjects(const SSMACHINEID* subject, WORD classId, BYTE collection, int count, EOOBJECTIDS& out);
    EORESULT CreateObject(const SSMACHINEID* subject, WORD classId, BYTE collection, CEOClientObject** out);
    // EO_EXISTS for a present id (no request is made), EO_NOTFOUND for a bad collection
    // or class, EO_REFUSED_HOOK when the hook fails, EO_EXISTS when the server refuses.
    EORESULT CreateObjectSpecifiedID(const SSMACHINEID* subject, WORD classId, BYTE collection, EOOBJECTID id,
                                     CEOClientObject** out);
    void DestroyObjects(const EOOBJECTIDS& ids, EODESTROYRESULT& result);
    EORESULT DestroyObject(EOOBJECTID id);
    // Moves an object between collections here only: nothing is sent, no hook runs.
    EORESULT MoveObject(EOOBJECTID id, BYTE collection);
    void AddScope(const EOOBJECTID* ids, int count) { SendScope(opAddScope, ids, count); }
    void DelScope(const EOOBJECTID* ids, int count) { SendScope(opRemoveScope, ids, count); }

    // The connection's latency in ms, copied in by the owner before each UpdateFrame;
    // replicated classes read it when they write a dead-reckoned position.
    void SetLatency(DWORD ms) { m_latency = ms; }
    DWORD GetLatency() const { return m_latency; }
    WORD GetFirstClassId() const { return m_firstClassId; }
    int GetClassCount() const { return m_classCount; }
    int GetCollectionCount() const { return static_cast<int>(m_colls.size()); }
    CEOClientColl* GetCollection(BYTE index) const { return index < m_colls.size() ? m_colls[index] : nullptr; }

    // Registers a system of replicated classes (see EOClientObject.h). A system whose
    // object factory is registered already is ignored, names included. names holds
    // count addresses of member-name variables.
    static void RegisterSystem(EOObjectFactory objectFactory, EODataFactory recordFactory, const char** const names[],
                               int count);

protected:
    // Stores coll at index (the table grows as needed) and tells it its index and
    // manager. The derived manager registers its collections 0, 1, 2 ... in its
    // constructor and keeps owning them.
    void InitColl(CEOClientColl* coll, BYTE index);
    // The accepted class ids: first .. first + count - 1.
    void SetClassRange(WORD firstClassId, int count)
    {
        m_firstClassId = firstClassId;
        m_classCount = count;
    }

    // Slot 2: hands a message to the carrier; the packet is reused after the call.
    virtual bool SendReplicationMessage(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendType) = 0;
    // Slot 3: true and ok set when replication may start.
    virtual bool OnInit(SSMACHINEID local, SSMACHINEID server, bool& ok) = 0;
    // Slot 4: result gets one byte per id (non-zero: destroyed) and its length.
    virtual bool RequestDestroyObjects(SSMACHINEID local, SSMACHINEID server, const EOOBJECTIDS& ids,
                                       EODESTROYRESULT& result) = 0;
    // Slot 5: newIds gets the ids the server made.
    virtual bool RequestCreateObjects(SSMACHINEID local, SSMACHINEID server, SSMACHINEID subject, WORD classId,
                                      BYTE collection, int count, EOOBJECTIDS& newIds) = 0;
    // Slot 6.
    virtual bool RequestCreateObjectWithID(SSMACHINEID local, SSMACHINEID server, SSMACHINEID subject, WORD classId,
                                           BYTE collection, EOOBJECTID id, bool& ok) = 0;
    // Slots 7 to 11. Created and moved-in objects are in both maps when told;
    // destroyed and moved-out ones are still there. A refresh is told also for an id
    // that is not known.
    virtual bool OnObjectCreated(SSMACHINEID sender, CEOClientObject* object) = 0;
    virtual bool OnObjectDestroyed(SSMACHINEID sender, CEOClientObject* object) = 0;
    virtual bool OnObjectMovedIn(CEOClientObject* object) = 0;
    virtual bool OnObjectMovedOut(CEOClientObject* object) = 0;
    virtual bool OnObjectRefreshed(EOOBJECTID id) = 0;

private:
    bool IsAcceptedClass(WORD classId) const;
    CEOClientObject* FindObject(EOOBJECTID id) const;
    // Makes an object by the factories and gives it collection, id and subject.
    CEOClientObject* MakeObject(WORD classId, BYTE collection, EOOBJECTID id, SSMACHINEID subject);
    // Files it in the id map and its collection's map.
    void Insert(CEOClientObject* object);
    // Takes it out of both maps (and the collection's subject index) and deletes it.
    void Erase(CEOClientObject* object);
    void ReceiveCreate(const SSMACHINEID* sender, CSSPacket& p, bool moveIn);
    void SendScope(BYTE opcode, const EOOBJECTID* ids, int count);
    static void SkipToEnd(CSSPacket& p) { p.SetPoint(p.GetSize()); }

    SSMACHINEID m_local = SSMACHINEID::None;
    SSMACHINEID m_server = SSMACHINEID::None;
    std::vector<CEOClientColl*> m_colls;
    std::map<DWORD, CEOClientObject*> m_objects;
    int m_classCount = 0;
    WORD m_firstClassId = 0;
    DWORD m_latency = 0;
    // Changes whenever an object enters or leaves the id map.
    unsigned m_mapVersion = 0;
    // Reused by UpdateFrame so that a frame without changes allocates nothing.
    CSSPacket m_framePacket{CSSPacket::modeStore};
};
