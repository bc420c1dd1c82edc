/*
 * Keeps the process-wide table of factories and member names, builds objects and records from
 * class ids through it, and moves object state through packets. Registration comes first: until a
 * system has registered, its classes cannot be made and its member names stay plain text. A record
 * travels as a class id followed by its body, and the reader uses that id to find the factory. The
 * collection finds objects by id or by subject, and the iterator walks the same id map.
 */
#include "radedoziraze/EOClientObject.h"

#include <array>
#include <mutex>
#include <string>
#include <unordered_map>

#include "EOPacketRead.h"
#include "radedoziraze/EOClientBase.h"

// ---- class registry ------------------------------------------------------------------

namespace {
// Systems are registered once per process from managers' constructors and never
// removed, so the factory table only grows: readers take the published count and
// walk the filled slots without a lock.
struct Registry {
    static constexpr int kMaxSystems = 64;

    std::mutex lock;
    std::array<std::pair<EOObjectFactory, EODataFactory>, kMaxSystems> factories{};
    std::atomic<int> count{0};
    std::unordered_map<std::string, const char*> names;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}
} // namespace

void CEOClientBase::RegisterSystem(EOObjectFactory objectFactory, EODataFactory recordFactory,
                                   const char** const names[], int count)
{
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    const int n = r.count.load(std::memory_order_relaxed);
    // A system is known by its object factory. Registering it again changes nothing, and the names
    // passed with the repeat are not looked at.
    for (int i = 0; i < n; ++i)
        if (r.factories[static_cast<size_t>(i)].first == objectFactory) return;
    if (n >= Registry::kMaxSystems) KWThrowException("CEOClientBase::RegisterSystem: more than %d systems", n);
    r.factories[static_cast<size_t>(n)] = {objectFactory, recordFactory};
    // Stored after the slot is filled: the release pairs with the acquire loads in CreateObject
    // and CreateObjectData, so a reader that sees n + 1 also sees slot n complete.
    r.count.store(n + 1, std::memory_order_release);
    if (r.names.empty()) r.names.reserve(101);
    for (int i = 0; i < count; ++i) {
        const char** variable = names[i];
        if (!variable || !*variable) continue;
        // The key is a copy of the text but the value is the caller's own pointer, so that text
        // must outlive the registry. When another system brings an equal name, its variable is
        // redirected to the first pointer, which leaves one address per name.
        const auto [it, inserted] = r.names.emplace(*variable, *variable);
        if (!inserted) *variable = it->second;
    }
}

// Asks the factories in registration order and takes the first object made, so a factory must
// return null for class ids that are not its own.
CEOClientObject* CEOClientObject::CreateObject(WORD classId)
{
    Registry& r = GetRegistry();
    const int n = r.count.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (CEOClientObject* o = r.factories[static_cast<size_t>(i)].first(classId)) return o;
    return nullptr;
}

CEOClientObjectData* CEOClientObject::CreateObjectData(WORD classId)
{
    Registry& r = GetRegistry();
    const int n = r.count.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        const EODataFactory f = r.factories[static_cast<size_t>(i)].second;
        // A system may register without a record factory.
        if (!f) continue;
        if (CEOClientObjectData* d = f(classId)) return d;
    }
    return nullptr;
}

const char* EOFindMemberName(const char* text)
{
    if (!text) return nullptr;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.names.find(text);
    return it == r.names.end() ? nullptr : it->second;
}

// ---- CEOMemberName ------------------------------------------------------------------

void CEOMemberName::Set(const char* text)
{
    // An unregistered name is kept as text, so that AssureSet can resolve it once its system has
    // registered.
    m_name = EOFindMemberName(text);
    if (m_name) m_text.Empty();
    else m_text = text;
}

void CEOMemberName::AssureSet()
{
    if (m_name) return;
    if (const char* name = EOFindMemberName(m_text.c_str())) {
        m_name = name;
        m_text.Empty();
    }
}

// ---- CEOClientObject ------------------------------------------------------------------

CEOClientBase* CEOClientObject::GetClient() const { return m_owner ? m_owner->GetClient() : nullptr; }

void CEOClientObject::Dump(CDumpContext& dc) const
{
    CString text;
    text.Format("ID=%d, Subject=%d\n", static_cast<int>(ObjectIdValue(m_id)), static_cast<int>(m_subject));
    dc << text;
}

const std::type_info& CEOClientObject::GetMemberType(const CEOMemberName& name)
{
    return LookupMemberType(name.GetName());
}

const std::type_info& CEOClientObject::GetMemberType(const char* text)
{
    return LookupMemberType(EOFindMemberName(text));
}

EORESULT CEOClientObject::Destroy()
{
    CEOClientBase* client = GetClient();
    if (!client) return EO_NOTFOUND;
    return client->DestroyObject(m_id);
}

// Copies by storing the other object's state into a packet and loading it here. The class
// descriptors must match, since this object's SerializeState has to read back what the other's
// wrote.
bool CEOClientObject::CopyMembersFrom(CEOClientObject* other)
{
    if (!other || other == this || other->GetClassDescriptor() != GetClassDescriptor()) return false;
    CSSPacket out(CSSPacket::modeStore);
    other->SerializeState(out, true);
    CSSPacket in(CSSPacket::modeLoad);
    in.Assign(out.GetBuffer(), out.GetSize());
    SerializeState(in, true);
    return true;
}

// Gives null when the object has no class descriptor or no registered record factory makes its
// class.
CEOClientObjectData* CEOClientObject::GetObjectData()
{
    const CEORuntimeClass* rc = GetClassDescriptor();
    if (!rc) return nullptr;
    CEOClientObjectData* data = CreateObjectData(rc->GetClassId());
    if (data) *data = *this;
    return data;
}

// ---- CEOClientObjectData ------------------------------------------------------------------

void CEOClientObjectData::Serialize(CSSPacket& p)
{
    if (p.IsStoring()) {
        p << m_id << m_subject;
    } else {
        // Both values are read before either member changes, so a short packet throws and leaves
        // the record as it was.
        const EOOBJECTID id = eo_read::Id(p);
        const SSMACHINEID subject = static_cast<SSMACHINEID>(eo_read::Typed<DWORD>(p));
        m_id = id;
        m_subject = subject;
    }
}

CEOClientObjectData& CEOClientObjectData::operator=(const CEOClientObjectData& o)
{
    m_id = o.m_id;
    m_subject = o.m_subject;
    return *this;
}

CEOClientObjectData& CEOClientObjectData::operator=(CEOClientObject& o)
{
    m_id = o.GetID();
    m_subject = o.GetSubject();
    return *this;
}

CSSPacket& operator<<(CSSPacket& p, const CSmartPtr<CEOClientObjectData>& record)
{
    CEOClientObjectData* d = record.Get();
    const CEORuntimeClass* rc = d ? d->GetClassDescriptor() : nullptr;
    // Class id 0 stands for no record. It is written for a null pointer or a record without a
    // descriptor, and no body follows it.
    const WORD classId = rc ? rc->GetClassId() : 0;
    p << classId;
    if (classId != 0) d->Serialize(p);
    return p;
}

CSSPacket& operator>>(CSSPacket& p, CSmartPtr<CEOClientObjectData>& record)
{
    record.Release();
    const WORD classId = eo_read::Typed<WORD>(p);
    if (classId == 0) return p;
    CSmartPtr<CEOClientObjectData> made(CEOClientObject::CreateObjectData(classId));
    // The packet does not carry the body's length, so a record of an unknown class cannot be
    // skipped.
    if (!made) KWThrowException("No record factory makes class %d", static_cast<int>(classId));
    made->Serialize(p); // a failed read frees the record with `made`
    record = made;
    return p;
}

// ---- CEOClientColl ------------------------------------------------------------------

EORESULT CEOClientColl::GetObjectA(EOOBJECTID id, CEOClientObject** out) const
{
    const auto it = m_objects.find(ObjectIdValue(id));
    if (it == m_objects.end()) return EO_NOTFOUND;
    if (out) *out = it->second;
    return EO_SUCCESS;
}

// Returns how many were written, not how many exist: with five objects and a max of 3 the result
// is 3.
int CEOClientColl::GetObjectsOf(SSMACHINEID subject, CEOClientObject** out, int max) const
{
    int n = 0;
    const auto [first, last] = m_subjectIndex.equal_range(static_cast<DWORD>(subject));
    for (auto it = first; it != last && n < max; ++it) out[n++] = it->second;
    return n;
}

void CEOClientColl::SubjectToObjectIndex_Insert(SSMACHINEID subject, CEOClientObject* object)
{
    m_subjectIndex.emplace(static_cast<DWORD>(subject), object);
}

// Searches only under the given subject, so it must be the one the object was inserted with.
bool CEOClientColl::SubjectToObjectIndex_Remove(SSMACHINEID subject, CEOClientObject* object)
{
    const auto [first, last] = m_subjectIndex.equal_range(static_cast<DWORD>(subject));
    for (auto it = first; it != last; ++it) {
        if (it->second == object) {
            m_subjectIndex.erase(it);
            return true;
        }
    }
    return false;
}

// ---- CEOClientIterBase ------------------------------------------------------------------

bool CEOClientIterBase::Next()
{
    auto& objects = m_coll->m_objects;
    // The first call lands on the first entry, later calls step on, and at the end the position
    // stays put. The entry at m_pos must still be in the map at the next call, since the step
    // starts from it.
    if (!m_started) {
        m_started = true;
        m_pos = objects.begin();
    } else if (m_pos != objects.end()) {
        ++m_pos;
    }
    return m_pos != objects.end();
}

EOOBJECTID CEOClientIterBase::GetID() const
{
    if (!m_started || m_pos == m_coll->m_objects.end()) return EOOBJECTID::None;
    return MakeObjectId(m_pos->first);
}

CEOClientObject* CEOClientIterBase::GetObjectA() const
{
    if (!m_started || m_pos == m_coll->m_objects.end()) return nullptr;
    return m_pos->second;
}
