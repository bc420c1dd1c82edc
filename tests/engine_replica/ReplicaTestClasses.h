// Two small replicated classes and a recording manager, for the replication tests,
// benchmark and fuzzer.
//
// CTestPawn (class 1000), members in wire order (N = 3):
//   0 hp        int        client-writable, sent when changed (reliable)
//   1 name      CString    server-only
//   2 position  drvector   dead-reckoned; sent as a datagram when an announce is due,
//                          extrapolated by the manager's latency
//   local: localTick (DWORD), only in a state with local members.
// CTestCrate (class 1001), members (N = 2):
//   0 hp        int        client-writable (the same member text as CTestPawn's)
//   1 contents  CEOClientObjectSet, sent as its announce section
// Update bodies: [BYTE index][value]... [BYTE N]; at most N + 1 index bytes are read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "radedoziraze/DRVector.h"
#include "radedoziraze/EOClientBase.h"
#include "radedoziraze/EOClientObject.h"
#include "radedoziraze/EOIdSet.h"

namespace replica_test {

constexpr WORD kPawnClass = 1000;
constexpr WORD kCrateClass = 1001;
// Accepted by the test manager but made by no factory.
constexpr WORD kOrphanClass = 1002;

// The member-name variables, interned by RegisterTestClasses. Each class has its
// own variables; both "hp" variables hold one pointer once both are registered.
extern const char* g_pawnHp;
extern const char* g_pawnName;
extern const char* g_pawnPosition;
extern const char* g_pawnVelocity;
extern const char* g_pawnLocalTick;
extern const char* g_crateHp;
extern const char* g_crateContents;
// The text "hp" as the pawn's variable held it before registration.
extern const char* const g_pawnHpText;
extern const char* const g_crateHpText;

// Registers the pawn system, then the crate system (each once per process).
void RegisterTestClasses();
CEOClientObject* PawnFactory(WORD classId);
CEOClientObjectData* PawnDataFactory(WORD classId);
CEOClientObject* CrateFactory(WORD classId);
CEOClientObjectData* CrateDataFactory(WORD classId);

class CTestPawn : public CEOClientObject {
public:
    static const CEORuntimeClass s_class;
    static int s_live; // objects alive, for leak checks

    CTestPawn() { ++s_live; }
    ~CTestPawn() override { --s_live; }

    void SetHp(int v)
    {
        m_hp = v;
        m_hpChanged = true;
    }

    void ReadUpdate(CSSPacket& p) override;
    void SerializeState(CSSPacket& p, bool withLocal) override;
    void OnFrame(DWORD dt) override;
    void WriteChanges(CSSPacket& p, bool& changed, bool& reliable) override;
    void LoadFromData(const CEOClientObjectData& data) override;
    const std::type_info& LookupMemberType(const char* name) override;
    bool SetMemberValue(const std::type_info& type, const char* name, const void* value) override;
    bool GetMemberValue(const std::type_info& type, const char* name, void* out) override;
    void AddToIndexes() override { ++m_indexed; }
    const CEORuntimeClass* GetClassDescriptor() const override { return &s_class; }
    void Dump(CDumpContext& dc) const override;
    void DescribeMembers(ObjectDesc& desc) override;

    int m_hp = 100;
    int m_hpSent = 100;
    bool m_hpChanged = false;
    CString m_name;
    CDRVector m_position;
    DWORD m_localTick = 0;
    int m_indexed = 0;
    int m_framesSeen = 0;
};

class CTestPawn_Data : public CEOClientObjectData {
public:
    void Serialize(CSSPacket& p) override;
    const CEORuntimeClass* GetClassDescriptor() const override { return &CTestPawn::s_class; }
    CEOClientObjectData& operator=(const CEOClientObjectData& o) override;
    CEOClientObjectData& operator=(CEOClientObject& o) override;

    int m_hp = 0;
    CString m_name;
    C3DVector m_pos;
    C3DVector m_vel;
};

class CTestCrate : public CEOClientObject {
public:
    static const CEORuntimeClass s_class;

    void ReadUpdate(CSSPacket& p) override;
    void SerializeState(CSSPacket& p, bool withLocal) override;
    void OnFrame(DWORD) override {}
    void WriteChanges(CSSPacket& p, bool& changed, bool& reliable) override;
    void LoadFromData(const CEOClientObjectData& data) override;
    const std::type_info& LookupMemberType(const char* name) override;
    bool SetMemberValue(const std::type_info& type, const char* name, const void* value) override;
    bool GetMemberValue(const std::type_info& type, const char* name, void* out) override;
    void AddToIndexes() override {}
    const CEORuntimeClass* GetClassDescriptor() const override { return &s_class; }
    void DescribeMembers(ObjectDesc& desc) override;

    int m_hp = 0;
    int m_hpSent = 0;
    bool m_hpChanged = false;
    CEOClientObjectSet m_contents;
};

class CTestCrate_Data : public CEOClientObjectData {
public:
    void Serialize(CSSPacket& p) override;
    const CEORuntimeClass* GetClassDescriptor() const override { return &CTestCrate::s_class; }
    CEOClientObjectData& operator=(const CEOClientObjectData& o) override;
    CEOClientObjectData& operator=(CEOClientObject& o) override;

    int m_hp = 0;
};

// A manager with two collections and classes 1000..1002 that records every hook.
class CTestManager : public CEOClientBase {
public:
    struct Sent {
        std::vector<BYTE> bytes;
        DWORD sendType = 0;
        SSMACHINEID from = SSMACHINEID::None;
        SSMACHINEID to = SSMACHINEID::None;
    };

    CTestManager();
    ~CTestManager() override { Uninit(); }

    int FindObjectsByMember(const char*, const void*, const std::type_info&, CEOClientObject**, unsigned) override
    {
        return 0;
    }

    // Init with local 1 and server 2 (the hook accepts unless told otherwise).
    bool Start()
    {
        SSMACHINEID l = SSMACHINEID{1}, s = SSMACHINEID{2};
        return Init(&l, &s);
    }

    // What the hooks did, one line each ("created 5 in-maps", "destroyed 5 ...").
    std::vector<std::string> events;
    std::vector<Sent> sent;
    bool recordSends = true;
    // Runs inside the send hook, after the message was recorded.
    std::function<void(CTestManager&)> onSend;
    // Runs inside the created/destroyed/moved notices, after the line was recorded.
    std::function<void(CTestManager&, CEOClientObject*)> onNotice;
    size_t sendCount = 0;

    // Answers of the hooks.
    bool initResult = true;
    bool initOk = true;
    bool requestResult = true;
    bool createWithIdOk = true;
    std::vector<DWORD> createAnswer; // ids the "server" hands back
    std::vector<BYTE> destroyAnswer; // result bytes the "server" hands back
    int requestCalls = 0;

    CEOClientColl colls[2];

protected:
    bool SendReplicationMessage(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendType) override;
    bool OnInit(SSMACHINEID, SSMACHINEID, bool& ok) override
    {
        ok = initOk;
        return initResult;
    }
    bool RequestDestroyObjects(SSMACHINEID, SSMACHINEID, const EOOBJECTIDS& ids, EODESTROYRESULT& result) override;
    bool RequestCreateObjects(SSMACHINEID, SSMACHINEID, SSMACHINEID, WORD, BYTE, int, EOOBJECTIDS& newIds) override;
    bool RequestCreateObjectWithID(SSMACHINEID, SSMACHINEID, SSMACHINEID, WORD, BYTE, EOOBJECTID, bool& ok) override;
    bool OnObjectCreated(SSMACHINEID sender, CEOClientObject* o) override { return Note("created", sender, o); }
    bool OnObjectDestroyed(SSMACHINEID sender, CEOClientObject* o) override { return Note("destroyed", sender, o); }
    bool OnObjectMovedIn(CEOClientObject* o) override { return Note("movedin", SSMACHINEID::None, o); }
    bool OnObjectMovedOut(CEOClientObject* o) override { return Note("movedout", SSMACHINEID::None, o); }
    bool OnObjectRefreshed(EOOBJECTID id) override;

private:
    bool Note(const char* what, SSMACHINEID sender, CEOClientObject* o);
};

} // namespace replica_test
