/*
 * Implements two replicated objects, their plain data copies and a manager that logs what the
 * replication base asks of it. A local setter stores a value and raises a changed flag;
 * WriteChanges then sends the value if it differs from the one last sent or received, and the read
 * paths record an incoming hp as already sent so that it does not echo back. Member access by name
 * compares pointers, not text, so RegisterTestClasses has to run before the name variables are
 * used; the manager's constructor sees to that. The manager's request hooks answer from fields a
 * test fills in, and its object notices become lines of text.
 */
#include "ReplicaTestClasses.h"

#include <mutex>

#include "radedoziraze/KWDump.h"

namespace replica_test {

// Arrays, so that the two "hp" texts are distinct objects until interned.
static const char kPawnHp[] = "hp";
static const char kCrateHp[] = "hp";
const char* const g_pawnHpText = kPawnHp;
const char* const g_crateHpText = kCrateHp;

const char* g_pawnHp = kPawnHp;
const char* g_pawnName = "name";
const char* g_pawnPosition = "position_position";
const char* g_pawnVelocity = "position_velocity";
const char* g_pawnLocalTick = "localTick";
const char* g_crateHp = kCrateHp;
const char* g_crateContents = "contents";

const CEORuntimeClass CTestPawn::s_class{kPawnClass, &typeid(CTestPawn)};
const CEORuntimeClass CTestCrate::s_class{kCrateClass, &typeid(CTestCrate)};
int CTestPawn::s_live = 0;

CEOClientObject* PawnFactory(WORD classId) { return classId == kPawnClass ? new CTestPawn : nullptr; }
CEOClientObjectData* PawnDataFactory(WORD classId) { return classId == kPawnClass ? new CTestPawn_Data : nullptr; }
CEOClientObject* CrateFactory(WORD classId) { return classId == kCrateClass ? new CTestCrate : nullptr; }
CEOClientObjectData* CrateDataFactory(WORD classId) { return classId == kCrateClass ? new CTestCrate_Data : nullptr; }

void RegisterTestClasses()
{
    // The tables hold the addresses of the name variables so that registration can swap in the
    // interned pointers. The pawn passes 5 names for 3 wire members, because position counts as
    // two names and localTick never travels in an update.
    static const char** const pawnNames[] = {&g_pawnHp, &g_pawnName, &g_pawnPosition, &g_pawnVelocity,
                                             &g_pawnLocalTick};
    static const char** const crateNames[] = {&g_crateHp, &g_crateContents};
    CEOClientBase::RegisterSystem(PawnFactory, PawnDataFactory, pawnNames, 5);
    CEOClientBase::RegisterSystem(CrateFactory, CrateDataFactory, crateNames, 2);
}

namespace {
constexpr BYTE kPawnMembers = 3;
constexpr BYTE kCrateMembers = 2;

template <typename T>
bool Put(const std::type_info& type, const void* value, T& member)
{
    // The typeid is the only thing that tells what the void pointer refers to, so a mismatch
    // returns before the cast and leaves the member untouched.
    if (type != typeid(T)) return false;
    member = *static_cast<const T*>(value);
    return true;
}

template <typename T>
bool Get(const std::type_info& type, void* out, const T& member)
{
    if (type != typeid(T)) return false;
    *static_cast<T*>(out) = member;
    return true;
}
} // namespace

// ---- CTestPawn ------------------------------------------------------------------

void CTestPawn::ReadUpdate(CSSPacket& p)
{
    // Three members and the end mark make four index bytes; the bound ends the loop even if a body
    // never sends the mark.
    for (int n = 0; n <= kPawnMembers; ++n) {
        BYTE i = kPawnMembers;
        p >> i;
        if (i == kPawnMembers) return;
        switch (i) {
        case 0:
            p >> m_hp;
            // Marks the value as known to the server. After a local SetHp(55), an incoming 9
            // leaves both fields at 9 and WriteChanges sends no hp.
            m_hpSent = m_hp;
            break;
        case 1: p >> m_name; break;
        case 2: {
            C3DVector pos, vel;
            p >> pos >> vel;
            m_position.SetByRemote(&pos, &vel);
            break;
        }
        default: break; // an index above N is consumed without a value
        }
    }
}

void CTestPawn::SerializeState(CSSPacket& p, bool withLocal)
{
    // Nothing in the stream says whether the tick is there, so writer and reader must pass the
    // same withLocal.
    if (p.IsStoring()) {
        if (withLocal) p << m_localTick;
        p << m_hp << m_name << m_position.GetPosition() << m_position.GetVelocity();
        return;
    }
    if (withLocal) p >> m_localTick;
    p >> m_hp;
    m_hpSent = m_hp;
    p >> m_name;
    C3DVector pos, vel;
    p >> pos >> vel;
    m_position.SetByRemote(&pos, &vel);
}

void CTestPawn::OnFrame(DWORD dt)
{
    ++m_framesSeen;
    // A dt of 100 becomes a step of 0.1, the same scale WriteChanges applies to latency.
    m_position.Move(static_cast<float>(dt) * 0.001f);
}

void CTestPawn::WriteChanges(CSSPacket& p, bool& changed, bool& reliable)
{
    changed = false;
    reliable = false;
    // Both tests matter: going from 100 to 55 and back to 100 before a send raises the flag but
    // writes nothing.
    if (m_hpChanged && m_hp != m_hpSent) {
        m_hpChanged = false;
        m_hpSent = m_hp;
        p << BYTE{0} << m_hp;
        changed = reliable = true;
    }
    if (m_position.IsAnnounceNow()) {
        const C3DVector vel = m_position.GetVelocity();
        // The position is sent ahead by the latency: with 200 and a velocity of 10 along x, x goes
        // out 2 higher. Without a client the lead is zero.
        const float lead = static_cast<float>(GetClient() ? GetClient()->GetLatency() : 0) * 0.001f;
        p << BYTE{2} << (m_position.GetPosition() + vel * lead) << vel;
        // reliable keeps whatever hp set, so a position that shares the message with a changed hp
        // is flagged reliable too.
        changed = true; // a position goes as a datagram: the next one supersedes it
    }
    // Written even when nothing changed, so the caller must go by changed and not by the packet's
    // size.
    p << kPawnMembers;
}

void CTestPawn::LoadFromData(const CEOClientObjectData& data)
{
    const auto* d = dynamic_cast<const CTestPawn_Data*>(&data);
    // Data of another class changes nothing. The name is not taken over below, as only the server
    // sets it.
    if (!d) return;
    SetHp(d->m_hp);
    m_position.SetByLocal(&d->m_pos, nullptr);
    m_position.SetByLocal(nullptr, &d->m_vel);
}

const std::type_info& CTestPawn::LookupMemberType(const char* name)
{
    // A match needs the interned pointer itself; equal text at another address falls through to
    // typeid(void), the answer for an unknown name.
    if (name == g_pawnHp) return typeid(int);
    if (name == g_pawnName) return typeid(CString);
    if (name == g_pawnPosition || name == g_pawnVelocity) return typeid(C3DVector);
    if (name == g_pawnLocalTick) return typeid(DWORD);
    return typeid(void);
}

bool CTestPawn::SetMemberValue(const std::type_info& type, const char* name, const void* value)
{
    if (name == g_pawnHp) {
        int v = 0;
        if (!Put(type, value, v)) return false;
        // Going through SetHp raises the changed flag, without which WriteChanges would not send
        // the value.
        SetHp(v);
        return true;
    }
    if (name == g_pawnPosition || name == g_pawnVelocity) {
        C3DVector v;
        if (!Put(type, value, v)) return false;
        if (name == g_pawnPosition) m_position.SetByLocal(&v, nullptr);
        else m_position.SetByLocal(nullptr, &v);
        return true;
    }
    // The tick is stored without a flag, since updates never carry it. The name is refused below,
    // though GetMemberValue can read it.
    if (name == g_pawnLocalTick) return Put(type, value, m_localTick);
    return false;
}

bool CTestPawn::GetMemberValue(const std::type_info& type, const char* name, void* out)
{
    if (name == g_pawnHp) return Get(type, out, m_hp);
    if (name == g_pawnName) return Get(type, out, m_name);
    if (name == g_pawnPosition) return Get(type, out, m_position.GetPosition());
    if (name == g_pawnVelocity) return Get(type, out, m_position.GetVelocity());
    if (name == g_pawnLocalTick) return Get(type, out, m_localTick);
    return false;
}

void CTestPawn::Dump(CDumpContext& dc) const
{
    CString text;
    ::Dump(text, m_hp);
    dc << "hp = " << text << "\n";
    ::Dump(text, m_name);
    dc << "name = " << text << "\n";
    ::Dump(text, m_position);
    dc << "position = " << text << "\n";
    CEOClientObject::Dump(dc);
}

void CTestPawn::DescribeMembers(ObjectDesc& desc)
{
    desc.className = "CTestPawn";
    desc.id = GetID();
    // One entry per wire member, so position and velocity appear as a single drvector and
    // localTick is left out.
    desc.members.assign(3, MemberDesc{});
    desc.members[0] = {"int", g_pawnHp, {}};
    ::Dump(desc.members[0].valueText, m_hp);
    desc.members[1] = {"CString", g_pawnName, {}};
    ::Dump(desc.members[1].valueText, m_name);
    desc.members[2] = {"drvector", "position", {}};
    ::Dump(desc.members[2].valueText, m_position);
}

void CTestPawn_Data::Serialize(CSSPacket& p)
{
    // The base part comes first in both directions; the two branches after it must list the same
    // fields in the same order.
    CEOClientObjectData::Serialize(p);
    if (p.IsStoring()) p << m_hp << m_name << m_pos << m_vel;
    else p >> m_hp >> m_name >> m_pos >> m_vel;
}

CEOClientObjectData& CTestPawn_Data::operator=(const CEOClientObjectData& o)
{
    if (const auto* d = dynamic_cast<const CTestPawn_Data*>(&o)) {
        m_hp = d->m_hp;
        m_name = d->m_name;
        m_pos = d->m_pos;
        m_vel = d->m_vel;
    }
    return CEOClientObjectData::operator=(o);
}

// Takes a snapshot of the moving vector as plain position and velocity; for an object of another
// class only the base assignment runs.
CEOClientObjectData& CTestPawn_Data::operator=(CEOClientObject& o)
{
    if (auto* pawn = dynamic_cast<CTestPawn*>(&o)) {
        m_hp = pawn->m_hp;
        m_name = pawn->m_name;
        m_pos = pawn->m_position.GetPosition();
        m_vel = pawn->m_position.GetVelocity();
    }
    return CEOClientObjectData::operator=(o);
}

// ---- CTestCrate ------------------------------------------------------------------

void CTestCrate::ReadUpdate(CSSPacket& p)
{
    for (int n = 0; n <= kCrateMembers; ++n) {
        BYTE i = kCrateMembers;
        p >> i;
        if (i == kCrateMembers) return;
        if (i == 0) {
            p >> m_hp;
            m_hpSent = m_hp;
        } else if (i == 1) {
            m_contents.ReadAnnounce(p);
        }
    }
}

void CTestCrate::SerializeState(CSSPacket& p, bool)
{
    if (p.IsStoring()) {
        p << m_hp << m_contents;
    } else {
        p >> m_hp >> m_contents;
        m_hpSent = m_hp;
        // A state from the server is not ours to announce back.
        m_contents.ClearAnnounce();
    }
}

void CTestCrate::WriteChanges(CSSPacket& p, bool& changed, bool& reliable)
{
    changed = false;
    reliable = false;
    if (m_hpChanged && m_hp != m_hpSent) {
        m_hpChanged = false;
        m_hpSent = m_hp;
        p << BYTE{0} << m_hp;
        changed = reliable = true;
    }
    // The set sends its pending announce section, not its whole content, and is cleared only after
    // the section is written; the other order would lose the pending changes.
    if (!m_contents.IsAnnounceEmpty()) {
        p << BYTE{1};
        m_contents.WriteAnnounce(p);
        m_contents.ClearAnnounce();
        changed = reliable = true;
    }
    p << kCrateMembers;
}

void CTestCrate::LoadFromData(const CEOClientObjectData& data)
{
    if (const auto* d = dynamic_cast<const CTestCrate_Data*>(&data)) {
        m_hp = d->m_hp;
        m_hpChanged = true;
    }
}

const std::type_info& CTestCrate::LookupMemberType(const char* name)
{
    if (name == g_crateHp) return typeid(int);
    if (name == g_crateContents) return typeid(CEOClientObjectSet);
    return typeid(void);
}

bool CTestCrate::SetMemberValue(const std::type_info& type, const char* name, const void* value)
{
    if (name != g_crateHp) return false;
    if (!Put(type, value, m_hp)) return false;
    m_hpChanged = true;
    return true;
}

bool CTestCrate::GetMemberValue(const std::type_info& type, const char* name, void* out)
{
    if (name == g_crateHp) return Get(type, out, m_hp);
    if (name == g_crateContents) return Get(type, out, m_contents);
    return false;
}

void CTestCrate::DescribeMembers(ObjectDesc& desc)
{
    desc.className = "CTestCrate";
    desc.id = GetID();
    desc.members.assign(2, MemberDesc{});
    desc.members[0] = {"int", g_crateHp, {}};
    ::Dump(desc.members[0].valueText, m_hp);
    desc.members[1] = {"CEOClientObjectSet", g_crateContents, {}};
    ::Dump(desc.members[1].valueText, m_contents);
}

void CTestCrate_Data::Serialize(CSSPacket& p)
{
    CEOClientObjectData::Serialize(p);
    // Only hp is carried; the crate's contents are not part of its data copy.
    if (p.IsStoring()) p << m_hp;
    else p >> m_hp;
}

CEOClientObjectData& CTestCrate_Data::operator=(const CEOClientObjectData& o)
{
    if (const auto* d = dynamic_cast<const CTestCrate_Data*>(&o)) m_hp = d->m_hp;
    return CEOClientObjectData::operator=(o);
}

CEOClientObjectData& CTestCrate_Data::operator=(CEOClientObject& o)
{
    if (auto* crate = dynamic_cast<CTestCrate*>(&o)) m_hp = crate->m_hp;
    return CEOClientObjectData::operator=(o);
}

// ---- CTestManager ------------------------------------------------------------------

CTestManager::CTestManager()
{
    RegisterTestClasses();
    InitColl(&colls[0], 0);
    InitColl(&colls[1], 1);
    SetClassRange(kPawnClass, 3);
}

bool CTestManager::SendReplicationMessage(SSMACHINEID from, SSMACHINEID to, CSSPacket& message, DWORD sendType)
{
    ++sendCount;
    if (recordSends)
        sent.push_back(
            {std::vector<BYTE>(message.GetBuffer(), message.GetBuffer() + message.GetSize()), sendType, from, to});
    if (onSend) onSend(*this);
    return true;
}

bool CTestManager::RequestDestroyObjects(SSMACHINEID, SSMACHINEID, const EOOBJECTIDS&, EODESTROYRESULT& result)
{
    ++requestCalls;
    result.m_length = static_cast<int>(destroyAnswer.size());
    // The ids asked about are not looked at, so a test can answer with a length that does not
    // match the request.
    for (size_t i = 0; i < destroyAnswer.size(); ++i) result.m_results[i] = destroyAnswer[i];
    return requestResult;
}

bool CTestManager::RequestCreateObjects(SSMACHINEID, SSMACHINEID, SSMACHINEID, WORD, BYTE, int, EOOBJECTIDS& newIds)
{
    ++requestCalls;
    newIds.RemoveAll();
    for (DWORD v : createAnswer) newIds.m_ids[newIds.m_count++] = MakeObjectId(v);
    return requestResult;
}

bool CTestManager::RequestCreateObjectWithID(SSMACHINEID, SSMACHINEID, SSMACHINEID, WORD, BYTE, EOOBJECTID, bool& ok)
{
    ++requestCalls;
    ok = createWithIdOk;
    return requestResult;
}

bool CTestManager::OnObjectRefreshed(EOOBJECTID id)
{
    events.push_back("refreshed " + std::to_string(ObjectIdValue(id)));
    return true;
}

bool CTestManager::Note(const char* what, SSMACHINEID sender, CEOClientObject* o)
{
    // Where the object stands when the hook runs is part of the contract.
    CEOClientObject* inMap = nullptr;
    CEOClientObject* inColl = nullptr;
    // The object must be found under its own id as the same pointer, in the manager and in its
    // owner collection; having no owner collection counts as not filed.
    const bool mapped = GetObjectA(o->GetID(), &inMap) == EO_SUCCESS && inMap == o;
    const bool filed = o->GetOwnerCollection() &&
                       o->GetOwnerCollection()->GetObjectA(o->GetID(), &inColl) == EO_SUCCESS && inColl == o;
    std::string line = std::string(what) + " " + std::to_string(ObjectIdValue(o->GetID()));
    // A sender of 0x77 gives "created 5 from 119 in-maps"; move notices pass None and so have no
    // sender part.
    if (sender != SSMACHINEID::None) line += " from " + std::to_string(static_cast<DWORD>(sender));
    line += mapped && filed ? " in-maps" : " not-in-maps";
    events.push_back(line);
    if (onNotice) onNotice(*this, o);
    return true;
}

} // namespace replica_test
