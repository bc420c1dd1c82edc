/*
 * Keeps a client's copies of replicated objects in step with a server. Every object is filed by id
 * in m_objects and in the map of its collection, and the manager deletes it through Erase or
 * Uninit. Local create and destroy calls first ask through a Request hook and change the maps only
 * as far as the answer allows; RecvMessage applies what the server sends, and UpdateFrame sends
 * local changes out. Init must succeed before messages are accepted. m_mapVersion rises whenever
 * m_objects gains or loses an object, which lets UpdateFrame notice changes during its walk.
 */
#include "radedoziraze/EOClientBase.h"

#include <algorithm>
#include <memory>

#include "EOPacketRead.h"

// ---- set-up ------------------------------------------------------------------

void CEOClientBase::InitColl(CEOClientColl* coll, BYTE index)
{
    // Index 3 on an empty list makes four slots, the first three null, so lookups must test the
    // slot as well as the size.
    if (m_colls.size() < static_cast<size_t>(index) + 1) m_colls.resize(static_cast<size_t>(index) + 1, nullptr);
    m_colls[index] = coll;
    if (coll) {
        coll->m_index = index;
        coll->m_client = this;
    }
}

bool CEOClientBase::Init(const SSMACHINEID* local, const SSMACHINEID* server)
{
    // The new ids are in place while OnInit runs and are put back if it refuses or reports
    // failure, so a failed Init keeps an earlier session's ids.
    const SSMACHINEID oldLocal = m_local, oldServer = m_server;
    m_local = local ? *local : SSMACHINEID::None;
    m_server = server ? *server : SSMACHINEID::None;
    bool ok = false;
    if (OnInit(m_local, m_server, ok) && ok) return true;
    m_local = oldLocal;
    m_server = oldServer;
    return false;
}

void CEOClientBase::Uninit()
{
    // No local id means there is no session, so a second Uninit sends and deletes nothing.
    if (m_local == SSMACHINEID::None) return;
    CSSPacket shutdown(CSSPacket::modeStore);
    shutdown << static_cast<BYTE>(opShutdown);
    // Sent before the ids are reset below, since they address the message.
    SendReplicationMessage(m_local, m_server, shutdown, sendReliable);
    for (CEOClientColl* coll : m_colls) {
        if (!coll) continue;
        coll->m_objects.clear();
        coll->m_subjectIndex.clear();
    }
    // Taken out of the member first, so an object's destructor that looks at the
    // manager finds no half-deleted objects.
    std::map<DWORD, CEOClientObject*> objects;
    objects.swap(m_objects);
    ++m_mapVersion;
    for (auto& [id, object] : objects) delete object;
    m_local = SSMACHINEID::None;
    m_server = SSMACHINEID::None;
}

// ---- lookup ------------------------------------------------------------------

bool CEOClientBase::IsAcceptedClass(WORD classId) const
{
    // With a first class of 100 and a count of 3, ids 100 to 102 are accepted.
    const int offset = static_cast<int>(classId) - static_cast<int>(m_firstClassId);
    return offset >= 0 && offset < m_classCount;
}

CEOClientObject* CEOClientBase::FindObject(EOOBJECTID id) const
{
    const auto it = m_objects.find(ObjectIdValue(id));
    return it == m_objects.end() ? nullptr : it->second;
}

EORESULT CEOClientBase::GetObjectA(EOOBJECTID id, CEOClientObject** out) const
{
    CEOClientObject* o = FindObject(id);
    if (!o) return EO_NOTFOUND;
    if (out) *out = o;
    return EO_SUCCESS;
}

EORESULT CEOClientBase::GetObjectA(const CEOClientColl& coll, EOOBJECTID id, CEOClientObject** out) const
{
    return coll.GetObjectA(id, out);
}

EORESULT CEOClientBase::GetAnyObject(BYTE collection, CEOClientObject** out) const
{
    if (collection >= m_colls.size() || !m_colls[collection] || m_colls[collection]->m_objects.empty())
        return EO_NOTFOUND;
    if (out) *out = m_colls[collection]->m_objects.begin()->second;
    return EO_SUCCESS;
}

// ---- object life ------------------------------------------------------------------

CEOClientObject* CEOClientBase::MakeObject(WORD classId, BYTE collection, EOOBJECTID id, SSMACHINEID subject)
{
    // Does not check the collection; callers have already made sure its slot is filled. The new
    // object is in no map yet, so the caller holds it until Insert.
    CEOClientObject* o = CEOClientObject::CreateObject(classId);
    if (!o) return nullptr;
    o->m_owner = m_colls[collection];
    o->m_id = id;
    o->m_subject = subject;
    return o;
}

// Expects an id that is not yet held and an owner that is set. emplace does not replace an
// existing entry, so a duplicate would be left out of the maps with nobody to delete it.
void CEOClientBase::Insert(CEOClientObject* object)
{
    const DWORD id = ObjectIdValue(object->m_id);
    m_objects.emplace(id, object);
    object->m_owner->m_objects.emplace(id, object);
    ++m_mapVersion;
}

void CEOClientBase::Erase(CEOClientObject* object)
{
    const DWORD id = ObjectIdValue(object->m_id);
    m_objects.erase(id);
    ++m_mapVersion;
    if (CEOClientColl* coll = object->m_owner) {
        coll->m_objects.erase(id);
        // No index entry may outlive its object, whatever subject it was filed under.
        std::erase_if(coll->m_subjectIndex, [object](const auto& entry) { return entry.second == object; });
    }
    // Deleted last, once neither map nor the subject index can lead to it.
    delete object;
}

// Only refiles the object locally and sends nothing. m_objects keeps the same entries, so the map
// version stays as it is.
EORESULT CEOClientBase::MoveObject(EOOBJECTID id, BYTE collection)
{
    if (collection >= m_colls.size() || !m_colls[collection]) return EO_NOTFOUND;
    CEOClientObject* o = FindObject(id);
    if (!o) return EO_NOTFOUND;
    CEOClientColl* to = m_colls[collection];
    CEOClientColl* from = o->m_owner;
    if (from == to) return EO_SUCCESS;
    if (from) {
        from->m_objects.erase(ObjectIdValue(id));
        // The subject index entries travel with the object.
        for (auto it = from->m_subjectIndex.begin(); it != from->m_subjectIndex.end();) {
            if (it->second == o) {
                to->m_subjectIndex.emplace(it->first, o);
                it = from->m_subjectIndex.erase(it);
            } else {
                ++it;
            }
        }
    }
    o->m_owner = to;
    to->m_objects.emplace(ObjectIdValue(id), o);
    return EO_SUCCESS;
}

void CEOClientBase::CreateObjects(const SSMACHINEID* subject, WORD classId, BYTE collection, int count,
                                  EOOBJECTIDS& out)
{
    // A null subject stands for this machine.
    const SSMACHINEID who = subject ? *subject : m_local;
    if (collection >= m_colls.size() || !m_colls[collection] || !IsAcceptedClass(classId)) return;
    auto list = std::make_unique<EOOBJECTIDS>();
    // On a refusal, as on the checks above, out keeps whatever the caller had in it.
    if (!RequestCreateObjects(m_local, m_server, who, classId, collection, count, *list)) return;
    auto created = std::make_unique<EOOBJECTIDS>();
    const int n = std::clamp(list->m_count, 0, EOOBJECTIDS::kCapacity);
    for (int i = 0; i < n; ++i) {
        const EOOBJECTID id = list->m_ids[i];
        // Ids already held are skipped and not reported: if the hook returns 4 ids and one is
        // known, out lists at most 3.
        if (FindObject(id)) continue;
        CEOClientObject* o = MakeObject(classId, collection, id, who);
        if (!o) continue; // no factory makes this class: nothing to mirror
        o->AddToIndexes();
        Insert(o);
        created->m_ids[created->m_count++] = id;
    }
    out = *created;
}

EORESULT CEOClientBase::CreateObject(const SSMACHINEID* subject, WORD classId, BYTE collection, CEOClientObject** out)
{
    auto ids = std::make_unique<EOOBJECTIDS>();
    CreateObjects(subject, classId, collection, 1, *ids);
    if (ids->m_count < 1) return EO_NOTFOUND;
    if (out) *out = FindObject(ids->m_ids[0]);
    return EO_SUCCESS;
}

EORESULT CEOClientBase::CreateObjectSpecifiedID(const SSMACHINEID* subject, WORD classId, BYTE collection,
                                                EOOBJECTID id, CEOClientObject** out)
{
    const SSMACHINEID who = subject ? *subject : m_local;
    if (FindObject(id)) return EO_EXISTS;
    if (collection >= m_colls.size() || !m_colls[collection] || !IsAcceptedClass(classId)) return EO_NOTFOUND;
    bool ok = false;
    // The hook's return value and ok mean different things: false from the hook is a refusal to
    // ask, while ok left false is reported as the id being taken.
    if (!RequestCreateObjectWithID(m_local, m_server, who, classId, collection, id, ok)) return EO_REFUSED_HOOK;
    if (!ok) return EO_EXISTS;
    // The hook may have filled the id meanwhile.
    if (FindObject(id)) return EO_EXISTS;
    CEOClientObject* o = MakeObject(classId, collection, id, who);
    if (!o) return EO_NOTFOUND;
    o->AddToIndexes();
    Insert(o);
    if (out) *out = o;
    return EO_SUCCESS;
}

void CEOClientBase::DestroyObjects(const EOOBJECTIDS& ids, EODESTROYRESULT& result)
{
    result.m_length = 0;
    auto copy = std::make_unique<EOOBJECTIDS>(ids);
    if (!RequestDestroyObjects(m_local, m_server, *copy, result)) {
        // Nothing was destroyed, whatever the refused hook left in the result.
        result.m_length = 0;
        return;
    }
    // Only the bytes the server answered count; the rest read as "not destroyed".
    result.m_length = std::clamp(result.m_length, 0, EODESTROYRESULT::kCapacity);
    // Answers are matched to ids by position: 3 ids with an answer of length 2 leave the third
    // untouched.
    const int n = std::min(std::clamp(ids.m_count, 0, EOOBJECTIDS::kCapacity), result.m_length);
    for (int i = 0; i < n; ++i) {
        if (!result.m_results[i]) continue;
        // A yes for an object not held here is turned into a no, so a nonzero result means a local
        // object was really deleted.
        if (CEOClientObject* o = FindObject(ids.m_ids[i])) Erase(o);
        else result.m_results[i] = 0;
    }
}

EORESULT CEOClientBase::DestroyObject(EOOBJECTID id)
{
    auto ids = std::make_unique<EOOBJECTIDS>();
    ids->Add(id);
    auto result = std::make_unique<EODESTROYRESULT>();
    DestroyObjects(*ids, *result);
    return result->m_length >= 1 && result->m_results[0] ? EO_SUCCESS : EO_NOTFOUND;
}

// ---- messages ------------------------------------------------------------------

void CEOClientBase::SendScope(BYTE opcode, const EOOBJECTID* ids, int count)
{
    CSSPacket p(CSSPacket::modeStore);
    // A negative count is sent as 0 with no ids after it.
    const int n = std::max(count, 0);
    p << opcode << n;
    for (int i = 0; i < n; ++i) p << ids[i];
    SendReplicationMessage(m_local, m_server, p, sendReliable);
}

void CEOClientBase::ReceiveCreate(const SSMACHINEID* sender, CSSPacket& p, bool moveIn)
{
    // The fields must be read in this order, and before any of them is judged, because the
    // object's state follows directly after the id.
    const SSMACHINEID subject = static_cast<SSMACHINEID>(eo_read::Typed<DWORD>(p));
    const WORD classId = eo_read::Typed<WORD>(p);
    const BYTE collection = eo_read::Typed<BYTE>(p);
    const EOOBJECTID id = eo_read::Id(p);
    if (collection >= m_colls.size() || !m_colls[collection] || !IsAcceptedClass(classId)) {
        SkipToEnd(p);
        return;
    }
    if (CEOClientObject* known = FindObject(id)) {
        // Only a repeat of what we hold refreshes it; anything else is skipped.
        if (known->m_owner == m_colls[collection] && known->m_subject == subject) known->SerializeState(p, false);
        SkipToEnd(p);
        return;
    }
    std::unique_ptr<CEOClientObject> made(MakeObject(classId, collection, id, subject));
    if (!made) {
        SkipToEnd(p);
        return;
    }
    // The state is read before Insert, so no lookup can find a half-filled object.
    made->SerializeState(p, false); // a failed read frees the object
    CEOClientObject* o = made.release();
    o->AddToIndexes();
    Insert(o);
    // The hook runs after Insert, so it can find the object by id. o is not used afterwards, which
    // leaves the hook free to destroy it.
    if (moveIn) OnObjectMovedIn(o);
    else OnObjectCreated(sender ? *sender : SSMACHINEID::None, o);
    SkipToEnd(p);
}

// Returns true when the opcode was one of ours, even if the object it names is not held here.
// False means there is no session or the opcode is unknown.
bool CEOClientBase::RecvMessage(const SSMACHINEID* sender, CSSPacket& p, DWORD /*sendType*/)
{
    if (m_local == SSMACHINEID::None) return false;
    const int start = p.GetPoint();
    const BYTE opcode = eo_read::Typed<BYTE>(p);
    switch (opcode) {
    case opUpdate: {
        CEOClientObject* o = FindObject(eo_read::Id(p));
        if (o) o->ReadUpdate(p);
        else SkipToEnd(p);
        return true;
    }
    case opCreate:
    case opMoveIn: ReceiveCreate(sender, p, opcode == opMoveIn); return true;
    case opDestroy:
    case opMoveOut: {
        const EOOBJECTID id = eo_read::Id(p);
        CEOClientObject* o = FindObject(id);
        if (!o) return true;
        // The hook runs before the object is erased, so it can still read its last state.
        if (opcode == opDestroy) OnObjectDestroyed(sender ? *sender : SSMACHINEID::None, o);
        else OnObjectMovedOut(o);
        // The notice may have destroyed the object itself (o is then not to be
        // touched): look it up again by id.
        if (FindObject(id) == o) Erase(o);
        return true;
    }
    // Uninit sends its own shutdown message on this path too, since the ids are still set.
    case opShutdown: Uninit(); return true;
    case opRefresh: {
        const EOOBJECTID id = eo_read::Id(p);
        if (CEOClientObject* o = FindObject(id)) o->SerializeState(p, false);
        else SkipToEnd(p);
        // Called even when the object is not held, which is why it passes the id and not a
        // pointer.
        OnObjectRefreshed(id);
        return true;
    }
    case opChangeSubject: {
        const EOOBJECTID id = eo_read::Id(p);
        const SSMACHINEID subject = static_cast<SSMACHINEID>(eo_read::Typed<DWORD>(p));
        // Changes only the object's own subject. Erase and MoveObject search the subject index by
        // object pointer, so they still find an entry filed under the earlier one.
        if (CEOClientObject* o = FindObject(id)) o->m_subject = subject;
        else SkipToEnd(p);
        return true;
    }
    // Puts the read position back before the opcode, so the caller can offer the packet to another
    // reader.
    default: p.SetPoint(start); return false;
    }
}

void CEOClientBase::UpdateFrame(DWORD dt)
{
    // A hook or slot that creates or destroys objects changes the map's version; the
    // walk then finds its place again by key instead of stepping from a node that may
    // be gone.
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        const DWORD id = it->first;
        const unsigned version = m_mapVersion;
        CEOClientObject* o = it->second;
        // Runs before the changes are collected, so what it alters goes out in the same frame.
        o->OnFrame(dt);
        m_framePacket.Reset();
        // The header is written before it is known whether anything changed; an unchanged object's
        // packet is simply not sent, and the next Reset discards it.
        m_framePacket << static_cast<BYTE>(opUpdate) << o->m_id;
        bool changed = false, reliable = false;
        o->WriteChanges(m_framePacket, changed, reliable);
        if (changed) SendReplicationMessage(m_local, m_server, m_framePacket, reliable ? sendReliable : sendDatagram);
        // If the map holds 3, 5 and 9 and it changes while 5 is handled, the walk resumes at 9, or
        // at 7 if that was just added. An object added below 5 waits for the next frame.
        if (m_mapVersion == version) ++it;
        else it = m_objects.upper_bound(id);
    }
}
