// Replicated objects: the base classes that every replicated class derives from,
// the class registry that turns a 16-bit class id into an object or a detached
// record, interned member names, the per-kind collections and their iterator.
//
// Writing a replicated class:
//  - derive the live object from CEOClientObject and implement every pure slot;
//  - derive its detached record from CEOClientObjectData (Serialize writes the base
//    part first by calling CEOClientObjectData::Serialize, then the members);
//  - give both GetClassDescriptor the one static CEORuntimeClass of the class;
//  - hand an object factory and a record factory (both return null for class ids
//    that are not theirs) and the addresses of the member-name variables to
//    CEOClientBase::RegisterSystem from the manager's constructor. After that every
//    variable of one text holds one canonical pointer, and member names are
//    compared by pointer.
#pragma once

#include <atomic>
#include <map>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"
#include "radedoziraze/EOObjectId.h"
#include "radedoziraze/KWDump.h"
#include "radedoziraze/SSPacket.h"

class CEOClientBase;
class CEOClientColl;
class CEOClientObject;
class CEOClientObjectData;
class CEOMemberName;

// The class record of one replicated class: one static instance per class.
struct CEORuntimeClass {
    DWORD m_classId = 0; // a 16-bit class id held in a 32-bit field
    const std::type_info* m_typeInfo = nullptr;

    WORD GetClassId() const { return static_cast<WORD>(m_classId); }
};

// Factories: a new object (or record) of the class, or null when the class id is not
// one of theirs.
using EOObjectFactory = CEOClientObject* (*)(WORD classId);
using EODataFactory = CEOClientObjectData* (*)(WORD classId);

// Diagnostic description of one object, filled by DescribeMembers.
struct MemberDesc {
    const char* typeText = "";
    const char* name = "";
    CString valueText;
};
struct ObjectDesc {
    std::vector<MemberDesc> members;
    EOOBJECTID id = EOOBJECTID::None;
    const char* className = "";
};

// The live mirror of one server object. Objects are made only by the registered
// factories (through the manager) and deleted only by the manager.
class CEOClientObject {
public:
    CEOClientObject() = default;
    CEOClientObject(const CEOClientObject&) = default;
    CEOClientObject& operator=(const CEOClientObject&) = default;

    // Slot 0: reads the member changes that follow the id of an update message.
    virtual void ReadUpdate(CSSPacket& p) = 0;
    // Slot 1: writes (store-mode packet) or reads (load mode) the complete state;
    // withLocal adds the members that exist only on this side.
    virtual void SerializeState(CSSPacket& p, bool withLocal) = 0;
    // Slot 2: once per frame, before the changes are written; dt as given to
    // CEOClientBase::UpdateFrame.
    virtual void OnFrame(DWORD dt) = 0;
    // Slot 3: appends the changed members after the update header the manager wrote;
    // sets changed when anything was written and reliable when the message must go
    // reliably. Must not allocate when nothing changed.
    virtual void WriteChanges(CSSPacket& p, bool& changed, bool& reliable) = 0;
    // Slot 4: copies every member from a detached record.
    virtual void LoadFromData(const CEOClientObjectData& data) = 0;
    // Slot 5: the type of the member with that canonical name (typeid(void) when the
    // class has no such member).
    virtual const std::type_info& LookupMemberType(const char* name) = 0;
    // Slots 6 and 7: by canonical name, only when the type matches exactly.
    virtual bool SetMemberValue(const std::type_info& type, const char* name, const void* value) = 0;
    virtual bool GetMemberValue(const std::type_info& type, const char* name, void* out) = 0;
    // Slot 8.
    virtual ~CEOClientObject() = default;
    // Slot 9: once, right after the object got its id, subject and collection (and
    // its first state when the server announced it).
    virtual void AddToIndexes() = 0;
    // Slot 10.
    virtual const CEORuntimeClass* GetClassDescriptor() const = 0;
    // Slot 11: the base writes "ID=%d, Subject=%d\n"; classes write their members
    // first and call it last.
    virtual void Dump(CDumpContext& dc) const;
    // Slot 12.
    virtual void DescribeMembers(ObjectDesc& desc) = 0;

    EOOBJECTID GetID() const { return m_id; }
    SSMACHINEID GetSubject() const { return m_subject; }
    CEOClientColl* GetOwnerCollection() const { return m_owner; }
    // The manager of the owner collection (null for an object outside a collection).
    CEOClientBase* GetClient() const;

    const std::type_info& GetMemberType(const CEOMemberName& name);
    const std::type_info& GetMemberType(const char* text);

    // Asks the manager to destroy this object: EO_SUCCESS when it was destroyed (the
    // object is then deleted and must not be touched), else EO_NOTFOUND.
    EORESULT Destroy();
    // False when other is this object or of another class; otherwise copies its
    // complete state with local members.
    bool CopyMembersFrom(CEOClientObject* other);
    // A new record (the caller owns it) filled from this object; null when no
    // registered factory makes the class.
    CEOClientObjectData* GetObjectData();

    // Asks the registered factories in registration order; the first non-null
    // answer, or null.
    static CEOClientObjectData* CreateObjectData(WORD classId);

private:
    friend class CEOClientBase;
    static CEOClientObject* CreateObject(WORD classId);

    EOOBJECTID m_id = EOOBJECTID::None;
    SSMACHINEID m_subject = SSMACHINEID::None;
    CEOClientColl* m_owner = nullptr;
};

// A detached copy of one object's members.
class CEOClientObjectData {
public:
    CEOClientObjectData() = default;
    CEOClientObjectData(const CEOClientObjectData&) = default;

    // Slot 0: the base part is the id (4 raw bytes) then the subject (typed), written
    // or read by the packet's mode; derived records follow with their members.
    virtual void Serialize(CSSPacket& p);
    // Slot 1: the same record as the object class's.
    virtual const CEORuntimeClass* GetClassDescriptor() const = 0;
    // Slots 2 and 3: the base copies id and subject.
    virtual CEOClientObjectData& operator=(const CEOClientObjectData& o);
    virtual CEOClientObjectData& operator=(CEOClientObject& o);
    // Slot 4.
    virtual ~CEOClientObjectData() = default;

    EOOBJECTID m_id = EOOBJECTID::None;
    SSMACHINEID m_subject = SSMACHINEID::None;
};

// Shared ownership with a heap reference count changed atomically; the object is
// deleted when the count drops to zero.
template <typename T>
class CSmartPtr {
public:
    CSmartPtr() = default;
    explicit CSmartPtr(T* p) { Reset(p); }
    CSmartPtr(const CSmartPtr& o) : m_p(o.m_p), m_count(o.m_count)
    {
        if (m_count) m_count->fetch_add(1, std::memory_order_relaxed);
    }
    CSmartPtr& operator=(const CSmartPtr& o)
    {
        if (this != &o) {
            CSmartPtr copy(o);
            Swap(copy);
        }
        return *this;
    }
    ~CSmartPtr() { Release(); }

    // Takes p with a new count of 1 (null empties the pointer).
    void Reset(T* p = nullptr)
    {
        Release();
        if (p) {
            m_count = new std::atomic<LONG>(1);
            m_p = p;
        }
    }
    void Release()
    {
        if (m_count && m_count->fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete m_p;
            delete m_count;
        }
        m_p = nullptr;
        m_count = nullptr;
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    LONG GetRefCount() const { return m_count ? m_count->load() : 0; }
    void Swap(CSmartPtr& o)
    {
        std::swap(m_p, o.m_p);
        std::swap(m_count, o.m_count);
    }

private:
    T* m_p = nullptr;
    std::atomic<LONG>* m_count = nullptr;
};

// Detached record on the wire: a typed WORD class id (0 for an empty pointer), then
// the record's Serialize block. Reading releases the current record first; a class
// id that no registered factory makes raises the engine exception (the block's
// length is unknown, so the reader could not stay in step).
CSSPacket& operator<<(CSSPacket& p, const CSmartPtr<CEOClientObjectData>& record);
CSSPacket& operator>>(CSSPacket& p, CSmartPtr<CEOClientObjectData>& record);

// A member name: resolved, it holds the canonical pointer and an empty text;
// unresolved (its class has not registered yet), the text and a null pointer.
class CEOMemberName {
public:
    CEOMemberName() = default;
    CEOMemberName(const char* text) { Set(text); }

    void Set(const char* text);
    // Resolves a name made before its class registered.
    void AssureSet();
    const char* GetName() const { return m_name; }
    const CString& GetText() const { return m_text; }

private:
    CString m_text;
    const char* m_name = nullptr;
};

// The canonical pointer registered for a member-name text, or null.
const char* EOFindMemberName(const char* text);

// One collection of objects, owned by the derived manager.
class CEOClientColl {
public:
    CEOClientColl() = default;
    CEOClientColl(const CEOClientColl&) = default;
    CEOClientColl& operator=(const CEOClientColl&) = default;
    ~CEOClientColl() = default;

    int GetCount() const { return static_cast<int>(m_objects.size()); }
    EORESULT GetObjectA(EOOBJECTID id, CEOClientObject** out) const;
    // The subject-index entries of that subject, in index order, at most max.
    int GetObjectsOf(SSMACHINEID subject, CEOClientObject** out, int max) const;
    BYTE GetIndex() const { return m_index; }
    CEOClientBase* GetClient() const { return m_client; }

    // The subject index is kept by whoever uses GetObjectsOf (the manager's create
    // and change-subject paths leave it alone); the manager removes an object's
    // entries when it deletes or moves the object, so no entry outlives its object.
    void SubjectToObjectIndex_Insert(SSMACHINEID subject, CEOClientObject* object);
    bool SubjectToObjectIndex_Remove(SSMACHINEID subject, CEOClientObject* object);

private:
    friend class CEOClientBase;
    friend class CEOClientIterBase;

    std::map<DWORD, CEOClientObject*> m_objects;
    BYTE m_index = 0;
    CEOClientBase* m_client = nullptr;
    std::multimap<DWORD, CEOClientObject*> m_subjectIndex;
};

// Walks one collection in ascending id order: Next moves to the first, then to each
// following object, and returns false past the last.
class CEOClientIterBase {
public:
    explicit CEOClientIterBase(CEOClientColl& coll) : m_coll(&coll), m_pos(coll.m_objects.end()) {}
    CEOClientIterBase(const CEOClientIterBase&) = default;
    CEOClientIterBase& operator=(const CEOClientIterBase&) = default;

    bool Next();
    // Null / 0 before the first Next and after Next returned false.
    EOOBJECTID GetID() const;
    CEOClientObject* GetObjectA() const;
    CEOClientBase* GetOwner() const { return m_coll->m_client; }

private:
    CEOClientColl* m_coll;
    std::map<DWORD, CEOClientObject*>::iterator m_pos;
    bool m_started = false;
};
