// The member model shared by every replicated class: how a member is stored in an
// object by its kind, the type-erased operations of its value type, and the one
// table per class that describes every member in member order. The template of
// ReplicatedObject.h runs every operation of a class from its table.
#pragma once

#include <type_traits>
#include <typeinfo>

#include "replica/Codec.h"

namespace in_stage_client {

class CEOClient;

// ---- storage of a member in an object, by kind ----------------------------------

// A wire member the server sets and the client may change: the value, the value
// last received or sent, and whether a local change is pending.
template <class T>
struct PlainMember {
    T value{};
    T synced{};
    bool changed = false;

    PlainMember() = default;
    explicit PlainMember(const T& v) : value(v), synced(v) {}
};

// The timers of a continuously changing value: sent at most once per interval
// while the change window is open.
struct ThrottleState {
    LONG interval = 0;
    LONG sendCountdown = 0; // may fall below 0
    LONG window = 0;
    LONG windowCountdown = 0; // never below 0
};

template <class T>
struct ThrottledMember {
    T value{};
    ThrottleState throttle;

    ThrottledMember(LONG interval, LONG window) { throttle.interval = interval, throttle.window = window; }
};

// A dead-reckoned position with the follower that smooths what is shown.
struct DeadReckonedMember {
    CDRVector dr;
    CPositionFollower follower;
};

// A value that travels only in a full state asked for with local members.
template <class T>
struct LocalTimeMember {
    T value{};
};

// A value that never travels.
template <class T>
struct LocalDataMember {
    T value{};
};

// The member record's form of a dead-reckoned member.
struct DRValue {
    C3DVector position{};
    C3DVector velocity{};
};

enum class MemberKind : BYTE { plain, throttled, deadReckoned, localTime, localData };

// ---- operations of a value type -------------------------------------------------

struct ValueOps {
    const std::type_info* type;
    void (*read)(CSSPacket&, void*);
    void (*write)(CSSPacket&, const void*);
    bool (*equal)(const void*, const void*);
    void (*assign)(void*, const void*);
    void (*dump)(CString&, const void*);
};

template <class T>
struct ValueOpsOf {
    static void Read(CSSPacket& p, void* v) { wire::Codec<T>::Read(p, *static_cast<T*>(v)); }
    static void Write(CSSPacket& p, const void* v) { wire::Codec<T>::Write(p, *static_cast<const T*>(v)); }
    static bool Equal(const void* a, const void* b)
    {
        return wire::Codec<T>::Equal(*static_cast<const T*>(a), *static_cast<const T*>(b));
    }
    static void Assign(void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); }
    static void Dump(CString& out, const void* v) { wire::Codec<T>::Dump(out, *static_cast<const T*>(v)); }
    static constexpr ValueOps ops{&typeid(T), &Read, &Write, &Equal, &Assign, &Dump};
};

// Local data members have only a type and a text.
template <class T>
struct LocalDataOpsOf {
    static void Assign(void*, const void*) {}
    static void Dump(CString& out, const void* v) { wire::Codec<T>::Dump(out, *static_cast<const T*>(v)); }
    static constexpr ValueOps ops{&typeid(T), nullptr, nullptr, nullptr, &Assign, &Dump};
};

// ---- the member table -------------------------------------------------------------

// Where one member's parts lie in a live object.
struct MemberRef {
    void* value = nullptr;
    void* synced = nullptr;            // plain members
    bool* changed = nullptr;           // plain members
    ThrottleState* throttle = nullptr; // throttled members
    DeadReckonedMember* dr = nullptr;  // the dead-reckoned member
};

using HookFn = void (*)(CEOClientObject&);

enum Access : bool { readOnly = false, writable = true };

struct MemberSpec {
    const char** name;    // the interned name variable
    const char* typeText; // the type's name in descriptions
    MemberKind kind;
    bool writable;       // the client may change it (plain, throttled, dead-reckoned)
    const ValueOps* ops; // the value type (C3DVector for the dead-reckoned member)
    MemberRef (*ref)(CEOClientObject&);
    void* (*record)(CEOClientObjectData&); // the value in the member record; null for local data
    HookFn hook;                           // called by the update reader after the member is stored
    int indexSlot;                         // the manager's member index that files this member, or -1
};

// One replicated class: its id, its names and its members in description order
// (the local member first, then the wire members in member-index order).
struct ClassTable {
    WORD classId;
    const char* className;
    const MemberSpec* members;
    int memberCount; // described members
    int firstWire;   // 1 when a local member leads, else 0
    const CEORuntimeClass* runtimeClass;

    int WireCount() const { return memberCount - firstWire; }
    const MemberSpec& Wire(int index) const { return members[firstWire + index]; }
};

// ---- building table entries from pointers to members ------------------------------

template <class P>
struct FieldOf;
template <class C, class S>
struct FieldOf<S C::*> {
    using Class = C;
    using Storage = S;
};

template <class S>
struct StorageTraits;
template <class T>
struct StorageTraits<PlainMember<T>> {
    using Value = T;
    static constexpr MemberKind kind = MemberKind::plain;
    static MemberRef Ref(PlainMember<T>& s) { return {&s.value, &s.synced, &s.changed, nullptr, nullptr}; }
};
template <class T>
struct StorageTraits<ThrottledMember<T>> {
    using Value = T;
    static constexpr MemberKind kind = MemberKind::throttled;
    static MemberRef Ref(ThrottledMember<T>& s) { return {&s.value, nullptr, nullptr, &s.throttle, nullptr}; }
};
template <>
struct StorageTraits<DeadReckonedMember> {
    using Value = DRValue;
    static constexpr MemberKind kind = MemberKind::deadReckoned;
    static MemberRef Ref(DeadReckonedMember& s) { return {nullptr, nullptr, nullptr, nullptr, &s}; }
};
template <class T>
struct StorageTraits<LocalTimeMember<T>> {
    using Value = T;
    static constexpr MemberKind kind = MemberKind::localTime;
    static MemberRef Ref(LocalTimeMember<T>& s) { return {&s.value, nullptr, nullptr, nullptr, nullptr}; }
};
template <class T>
struct StorageTraits<LocalDataMember<T>> {
    using Value = T;
    static constexpr MemberKind kind = MemberKind::localData;
    static MemberRef Ref(LocalDataMember<T>& s) { return {&s.value, nullptr, nullptr, nullptr, nullptr}; }
};

template <auto ObjField>
MemberRef RefOf(CEOClientObject& o)
{
    using F = FieldOf<decltype(ObjField)>;
    return StorageTraits<typename F::Storage>::Ref(static_cast<typename F::Class&>(o).*ObjField);
}

template <auto RecField>
void* RecordOf(CEOClientObjectData& d)
{
    using F = FieldOf<decltype(RecField)>;
    return &(static_cast<typename F::Class&>(d).*RecField);
}

// One table entry: the object's storage field, the record's value field, the name
// variable, the type text, whether the client may write it, its change hook and
// the manager's index that files it.
template <auto ObjField, auto RecField>
constexpr MemberSpec Member(const char** name, const char* typeText, Access access = readOnly, HookFn hook = nullptr,
                            int indexSlot = -1)
{
    using S = typename FieldOf<decltype(ObjField)>::Storage;
    using T = typename StorageTraits<S>::Value;
    using R = typename FieldOf<decltype(RecField)>::Storage;
    static_assert(std::is_same_v<T, R>, "the record holds the member's value type");
    constexpr MemberKind kind = StorageTraits<S>::kind;
    const ValueOps* ops = nullptr;
    if constexpr (kind == MemberKind::deadReckoned) ops = &ValueOpsOf<C3DVector>::ops;
    else ops = &ValueOpsOf<T>::ops;
    return {name, typeText, kind, access == writable, ops, &RefOf<ObjField>, &RecordOf<RecField>, hook, indexSlot};
}

template <auto ObjField>
constexpr MemberSpec LocalData(const char** name, const char* typeText)
{
    using S = typename FieldOf<decltype(ObjField)>::Storage;
    using T = typename StorageTraits<S>::Value;
    return {name,    typeText, MemberKind::localData, false, &LocalDataOpsOf<T>::ops, &RefOf<ObjField>, nullptr,
            nullptr, -1};
}

} // namespace in_stage_client

namespace in_stage_client {

// A change hook of the table: calls the class's named hook operation.
template <auto Method>
void HookThunk(CEOClientObject& o)
{
    using F = FieldOf<decltype(Method)>;
    (static_cast<typename F::Class&>(o).*Method)();
}

} // namespace in_stage_client
