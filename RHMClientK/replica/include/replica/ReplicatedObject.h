// The template every replicated class is built from: an object class that runs
// the engine's thirteen object operations from its member table, and a member
// record class that runs the record's operations from the same table. A class adds
// only its storage fields, its table, and the getters and setters its users call.
#pragma once

#include "replica/MemberTable.h"

namespace in_stage_client {

class CReplicatedObject : public CEOClientObject {
public:
    explicit CReplicatedObject(const ClassTable& table) : m_table(&table) {}
    ~CReplicatedObject() override;
    CReplicatedObject(const CReplicatedObject&) = delete;
    CReplicatedObject& operator=(const CReplicatedObject&) = delete;

    void ReadUpdate(CSSPacket& packet) override;
    void SerializeState(CSSPacket& packet, bool withLocal) override;
    void OnFrame(DWORD elapsedMs) override;
    void WriteChanges(CSSPacket& packet, bool& changed, bool& reliable) override;
    void LoadFromData(const CEOClientObjectData& data) override;
    const std::type_info& LookupMemberType(const char* name) override;
    bool SetMemberValue(const std::type_info& type, const char* name, const void* value) override;
    bool GetMemberValue(const std::type_info& type, const char* name, void* receiver) override;
    void AddToIndexes() override;
    const CEORuntimeClass* GetClassDescriptor() const override { return m_table->runtimeClass; }
    void Dump(CDumpContext& dc) const override;
    void DescribeMembers(ObjectDesc& desc) override;

    const ClassTable& Table() const { return *m_table; }
    // The manager whose indexes hold this object, or null while it is not filed.
    CEOClient* FiledIn() const { return m_filedIn; }
    // Files the object in that manager's indexes (AddToIndexes finds the manager
    // through the object's collection).
    void AddToIndexesOf(CEOClient& manager);

    // The description texts, in description order, one "name = value\n" per member;
    // Dump writes the same lines followed by the base line.
    CString DumpMembers() const;

protected:
    // Setters of client-writable members, shared by the classes' named setters.
    // A plain member stores the value and marks it changed (an indexed one moves its
    // index entry first when the value differs); a throttled member stores a
    // different value and opens its change window.
    template <class T>
    void SetPlain(PlainMember<T>& m, const T& v)
    {
        if (m_filedIn && !wire::Codec<T>::Equal(m.value, v)) MoveIndexEntryOf(&m.value, &v);
        m.value = v;
        m.changed = true;
    }
    template <class T>
    void SetThrottled(ThrottledMember<T>& m, const T& v)
    {
        if (wire::Codec<T>::Equal(m.value, v)) return;
        m.value = v;
        m.throttle.windowCountdown = m.throttle.window;
    }

private:
    // Moves the index entry of the member whose value lies at value, when that
    // member is indexed.
    void MoveIndexEntryOf(const void* value, const void* newKey);
    void ReadMember(const MemberSpec& spec, CSSPacket& packet);
    void WriteMember(const MemberSpec& spec, CSSPacket& packet) const;
    // Moves this object's entry of an indexed member from the key it is filed under
    // to *newKey.
    void MoveIndexEntry(const MemberSpec& spec, const void* newKey);
    void SetByName(const MemberSpec& spec, const void* value);
    DWORD Latency() const;
    // The key this object is filed under in the index of that member, kept here so
    // that the destructor can leave the indexes after the class's own members are
    // gone.
    void* FiledKey(const MemberSpec& spec);

    const ClassTable* m_table;
    CEOClient* m_filedIn = nullptr;
    CString m_filedText;
    EOOBJECTID m_filedId = EOOBJECTID::None;
    GUID m_filedGuid;
};

class CReplicatedData : public CEOClientObjectData {
public:
    explicit CReplicatedData(const ClassTable& table) : m_table(&table) {}

    void Serialize(CSSPacket& packet) override;
    const CEORuntimeClass* GetClassDescriptor() const override { return m_table->runtimeClass; }
    CEOClientObjectData& operator=(const CEOClientObjectData& other) override;
    CEOClientObjectData& operator=(CEOClientObject& object) override;

    const ClassTable& Table() const { return *m_table; }

private:
    const ClassTable* m_table;
};

} // namespace in_stage_client
