/*
 * Implements replication for objects and their data records by walking a per-class table of member
 * rows, so the same loops serve each class that supplies a table. Incoming updates go from
 * ReadUpdate to ReadMember and then to the row's hook. Local changes by name go through
 * SetMemberValue and SetByName, which leave marks that WriteChanges later turns into an outgoing
 * message, while OnFrame advances the timers and movement that decide when to send. A row's kind
 * selects its treatment in each loop. An object filed in the client's indexes keeps its own copies
 * of the keys, and they must match the index entries.
 */
#include "replica/ReplicatedObject.h"

#include <algorithm>
#include <climits>

#include "replica/EOClient.h"

namespace in_stage_client {

namespace {

// A throttle counts down by the elapsed time; the send countdown keeps falling
// while nothing is sent, so it stops at the smallest value instead of wrapping.
void CountDown(ThrottleState& t, DWORD ms)
{
    // Widening to 64 bits first keeps the result signed: LONG minus DWORD would be computed as
    // unsigned. With 10 ms left and 16 ms elapsed this gives -6, which WriteChanges takes as due.
    const long long send = static_cast<long long>(t.sendCountdown) - ms;
    t.sendCountdown = static_cast<LONG>(std::max<long long>(send, INT_MIN));
    const long long window = static_cast<long long>(t.windowCountdown) - ms;
    // The window stops at zero, which means closed: 50 ms left and 80 ms elapsed gives 0, not -30.
    t.windowCountdown = static_cast<LONG>(std::max<long long>(window, 0));
}

// Member positions travel as one byte. The end mark is the number of wire members itself, so a
// class can have at most 255 of them.
void WriteIndex(CSSPacket& packet, int index) { wire::Codec<BYTE>::Write(packet, static_cast<BYTE>(index)); }

} // namespace

// Removes the object from the indexes that AddToIndexesOf put it in; an object that was never
// filed has a null m_filedIn and leaves at once. The client it was filed in must still exist at
// this point.
CReplicatedObject::~CReplicatedObject()
{
    // The class's members are destroyed by now: only the keys kept here are read.
    if (!m_filedIn) return;
    for (int i = 0; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        if (s.indexSlot >= 0) m_filedIn->IndexRemove(s.indexSlot, FiledKey(s), this);
    }
}

// Returns the object's own copy of the key under which it is filed. There is one copy per key
// type, not per row, so a class can index at most one text, one object id and one GUID. PlayerCast
// uses two of them, for name and privData.
void* CReplicatedObject::FiledKey(const MemberSpec& spec)
{
    if (*spec.ops->type == typeid(CString)) return &m_filedText;
    if (*spec.ops->type == typeid(EOOBJECTID)) return &m_filedId;
    // Any type other than the two above is taken to be a GUID, so a row with an index slot must
    // have one of these three types.
    return &m_filedGuid;
}

// Without a client the latency counts as 0, so WriteChanges then sends the position with no
// extrapolation.
DWORD CReplicatedObject::Latency() const
{
    const CEOClientBase* client = GetClient();
    return client ? client->GetLatency() : 0;
}

// Moves the index entry to a new key but does not touch the member, which the caller has to assign
// itself. It does nothing for a row without a slot or an object that is not filed.
void CReplicatedObject::MoveIndexEntry(const MemberSpec& spec, const void* newKey)
{
    if (!m_filedIn || spec.indexSlot < 0) return;
    void* key = FiledKey(spec);
    // The order matters: the entry is found under the old key, so it has to be removed before the
    // copy is overwritten, and the copy must hold the new key before the insert.
    m_filedIn->IndexRemove(spec.indexSlot, key, this);
    spec.ops->assign(key, newKey);
    m_filedIn->IndexInsert(spec.indexSlot, key, this);
}

// ---- reading ---------------------------------------------------------------------

void CReplicatedObject::ReadMember(const MemberSpec& spec, CSSPacket& packet)
{
    // Reads one value in the layout that WriteMember produces for the same kind. The caller has
    // already consumed the position byte, if the message has one, and runs the hook if one is
    // wanted.
    MemberRef r = spec.ref(*this);
    switch (spec.kind) {
    case MemberKind::plain:
        if (spec.indexSlot >= 0 && m_filedIn) {
            // An indexed key is read aside, so that a failed read leaves the entry
            // where it is; only a complete value moves it.
            CString textKey;
            EOOBJECTID idKey{};
            GUID guidKey{};
            void* key = *spec.ops->type == typeid(CString)      ? static_cast<void*>(&textKey)
                        : *spec.ops->type == typeid(EOOBJECTID) ? static_cast<void*>(&idKey)
                                                                : static_cast<void*>(&guidKey);
            // Starting from the current value means that a read which stores nothing compares
            // equal below, so neither the index nor the member is touched.
            spec.ops->assign(key, r.value);
            spec.ops->read(packet, key);
            // An unchanged key skips the remove and insert in the index.
            if (!spec.ops->equal(key, r.value)) {
                MoveIndexEntry(spec, key);
                spec.ops->assign(r.value, key);
            }
        } else {
            spec.ops->read(packet, r.value);
        }
        // The received value also becomes the baseline that WriteChanges compares with, so it is
        // not sent back as a local change. It also replaces a local change not yet sent: if 5 was
        // set here and 7 arrives first, value and baseline are both 7 and nothing goes out.
        spec.ops->assign(r.synced, r.value);
        break;
    // The countdowns stay as they are, so a received value does not open a send window the way
    // SetByName does.
    case MemberKind::throttled: spec.ops->read(packet, r.value); break;
    case MemberKind::deadReckoned: {
        C3DVector position{}, velocity{};
        wire::Codec<C3DVector>::Read(packet, position);
        wire::Codec<C3DVector>::Read(packet, velocity);
        // Position and velocity are handed over together, after both have been read, so the motion
        // is not updated with one new half and one old half.
        r.dr->dr.SetByRemote(&position, &velocity);
        break;
    }
    case MemberKind::localTime: spec.ops->read(packet, r.value); break;
    // Nothing is read here because WriteMember writes nothing for this kind; the two must agree or
    // later members would be read from the wrong place.
    case MemberKind::localData: break;
    }
}

// Writes a value with no position byte. The const_cast is there because the row's accessor takes a
// non-const object; this method only reads through it.
void CReplicatedObject::WriteMember(const MemberSpec& spec, CSSPacket& packet) const
{
    MemberRef r = spec.ref(const_cast<CReplicatedObject&>(*this));
    if (spec.kind == MemberKind::deadReckoned) {
        // Sends the position and velocity as they stand, without the latency extrapolation that
        // WriteChanges applies.
        wire::Codec<C3DVector>::Write(packet, r.dr->dr.GetPosition());
        wire::Codec<C3DVector>::Write(packet, r.dr->dr.GetVelocity());
    } else if (spec.kind != MemberKind::localData) {
        spec.ops->write(packet, r.value);
    }
}

// Reads the message that WriteChanges builds: a position byte and a value for each changed member,
// closed by a byte equal to the number of wire members. Members not mentioned keep their values.
void CReplicatedObject::ReadUpdate(CSSPacket& packet)
{
    const int n = m_table->WireCount();
    // The pass limit ends the loop even if the end mark never comes. A class with 3 wire members
    // gets 4 passes: three members and the mark.
    for (int pass = 0; pass <= n; ++pass) {
        BYTE index = 0;
        wire::Codec<BYTE>::Read(packet, index);
        if (index == n) break;
        if (index > n) continue; // no value follows an index the class does not have
        const MemberSpec& spec = m_table->Wire(index);
        ReadMember(spec, packet);
        // The hook runs as soon as its own member is stored, so it still sees the old values of
        // members that come later in the same message.
        if (spec.hook) spec.hook(*this);
    }
}

// Transfers the whole state in table order, in the direction the packet is set to. There are no
// position bytes, so both sides need the same table and the same withLocal value. Loading this way
// does not run the hooks, unlike ReadUpdate.
void CReplicatedObject::SerializeState(CSSPacket& packet, bool withLocal)
{
    const bool storing = packet.IsStoring() != 0;
    for (int i = 0; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        if (s.kind == MemberKind::localData) continue;
        // Rows of kind localTime enter the stream only on request; if one side includes them and
        // the other does not, what follows is misread.
        if (s.kind == MemberKind::localTime && !withLocal) continue;
        if (storing) WriteMember(s, packet);
        else ReadMember(s, packet);
    }
}

// ---- time steps and changes --------------------------------------------------------

void CReplicatedObject::OnFrame(DWORD elapsedMs)
{
    // Throttled members only have their timers lowered here; the sending itself happens in
    // WriteChanges. Rows before firstWire are not stepped.
    for (int i = m_table->firstWire; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        if (s.kind == MemberKind::throttled) {
            CountDown(*s.ref(*this).throttle, elapsedMs);
        } else if (s.kind == MemberKind::deadReckoned) {
            DeadReckonedMember& m = *s.ref(*this).dr;
            // Milliseconds become seconds, so 250 gives 0.25, and velocities are in units per
            // second.
            const float t = static_cast<float>(elapsedMs) * 0.001f;
            m.dr.Move(t);
            // The follower gets its target after the dead-reckoned position has moved, so it
            // chases this frame's position and not the last one.
            m.follower.SetTarget(m.dr.GetPosition(), m.dr.GetVelocity());
            m.follower.Move(t);
        }
    }
}

// Appends the members that are due to be sent and marks them as sent. Both flags start false and
// are set together as soon as one member is written. The end mark is written even when nothing
// changed, so the caller has to look at changed, not at the packet's size, to see whether there is
// news.
void CReplicatedObject::WriteChanges(CSSPacket& packet, bool& changed, bool& reliable)
{
    changed = false;
    reliable = false;
    const int n = m_table->WireCount();
    for (int index = 0; index < n; ++index) {
        const MemberSpec& s = m_table->Wire(index);
        // Members that are not writable are skipped but still use up their position, so the
        // numbering matches the one ReadUpdate uses.
        if (!s.writable) continue;
        MemberRef r = s.ref(*this);
        bool write = false;
        switch (s.kind) {
        case MemberKind::throttled:
            // A throttled value is repeated while its window is open, whether or not it changed
            // again. With an interval of 200, a countdown of -4 sends and goes back to 200; after
            // 100 ms it is 100 and nothing goes out; after 110 ms more it is -10 and the value is
            // sent again. A countdown of exactly 0 still waits.
            if (r.throttle->windowCountdown > 0 && r.throttle->sendCountdown < 0) {
                // The countdown restarts at the full interval and drops any overshoot: from -30 it
                // goes to 200, not 170.
                r.throttle->sendCountdown = r.throttle->interval;
                write = true;
            }
            break;
        case MemberKind::plain:
            // Both tests are needed: the flag says that the value was set here, and the comparison
            // that it differs from the last one exchanged. Setting 3 to 4 and back to 3 between
            // two calls therefore sends nothing.
            if (*r.changed && !s.ops->equal(r.value, r.synced)) {
                *r.changed = false;
                // The baseline moves when the value is written to the packet, so the next call
                // does not send the same value again.
                s.ops->assign(r.synced, r.value);
                write = true;
            }
            break;
        case MemberKind::deadReckoned:
            // The motion object itself decides when an announcement is due, so neither the changed
            // flag nor a baseline is used for this kind.
            if (r.dr->dr.IsAnnounceNow()) {
                // The server sees the position as it will be when the message
                // arrives: extrapolated by the connection's latency.
                const C3DVector p = r.dr->dr.GetPosition();
                const C3DVector v = r.dr->dr.GetVelocity();
                // Latency is in milliseconds and velocity per second. With a latency of 100 ms, a
                // position x of 5 and a velocity x of 2, the message carries 5 + 2 * 0.1 = 5.2.
                // The velocity goes out unchanged and the local position is not altered.
                const float ahead = static_cast<float>(Latency()) * 0.001f;
                WriteIndex(packet, index);
                wire::Codec<C3DVector>::Write(packet,
                                              C3DVector{p.x + v.x * ahead, p.y + v.y * ahead, p.z + v.z * ahead});
                wire::Codec<C3DVector>::Write(packet, v);
                changed = reliable = true;
            }
            continue;
        default: break;
        }
        if (write) {
            WriteIndex(packet, index);
            // The value follows its position byte directly, since ReadUpdate expects that pair.
            s.ops->write(packet, r.value);
            changed = reliable = true;
        }
    }
    // The count is one past the last valid position, so it can't be mistaken for a member. With
    // nothing to send it is the sole byte written here.
    WriteIndex(packet, n);
}

// ---- access by name ------------------------------------------------------------------

void CReplicatedObject::MoveIndexEntryOf(const void* value, const void* newKey)
{
    // Finds the row by the address of the member's value, for a caller that holds the member and
    // not its row. A member without an index slot matches no row and nothing happens. The caller
    // still has to assign the new value.
    for (int i = 0; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        if (s.indexSlot >= 0 && s.ref(*this).value == value) MoveIndexEntry(s, newKey);
    }
}

// Stores a value and leaves the mark that its kind needs for sending. The checks on write
// permission and type belong to the caller, and value must point to an object of the row's type.
void CReplicatedObject::SetByName(const MemberSpec& spec, const void* value)
{
    MemberRef r = spec.ref(*this);
    switch (spec.kind) {
    case MemberKind::plain:
        // The comparison has to come before the assignment below, while the member still holds its
        // old value; afterwards the two would be equal and the index entry would stay under the
        // old key.
        if (m_filedIn && spec.indexSlot >= 0 && !spec.ops->equal(r.value, value)) MoveIndexEntry(spec, value);
        spec.ops->assign(r.value, value);
        *r.changed = true;
        break;
    case MemberKind::throttled:
        // Setting a throttled member to the value it already has does not reopen the window, so
        // repeated calls with the same value cause no further sending.
        if (!spec.ops->equal(r.value, value)) {
            spec.ops->assign(r.value, value);
            // Opens the window in which WriteChanges may send. The send countdown is left alone,
            // so a change soon after the last message still waits for the rest of the interval.
            r.throttle->windowCountdown = r.throttle->window;
        }
        break;
    // Nothing is marked for sending, because this kind has no part in WriteChanges.
    case MemberKind::localTime: spec.ops->assign(r.value, value); break;
    // Dead-reckoned members are handled by the callers before they get here, since their position
    // and velocity are set separately.
    default: break;
    }
}

// Names are compared as pointers, not as text, so callers must pass the pointers from nm. Another
// string with the same letters is not found.
const std::type_info& CReplicatedObject::LookupMemberType(const char* name)
{
    for (int i = 0; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        if (s.kind == MemberKind::deadReckoned) {
            // A dead-reckoned member is reached by two names, one for each half, and not by the
            // row's own name.
            if (name == nm::position_position || name == nm::position_velocity) return typeid(C3DVector);
        } else if (name == *s.name) {
            return *s.ops->type;
        }
    }
    // typeid(void) tells the caller that the class has no such member.
    return typeid(void);
}

// Sets a member by its nm pointer. It returns false for an unknown name, a member that may not be
// set, or a type that is not exactly the member's own; no conversion takes place, so an int
// offered for a LONG member is refused. On true, SetByName or the motion object has been given the
// value.
bool CReplicatedObject::SetMemberValue(const std::type_info& type, const char* name, const void* value)
{
    for (int i = 0; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        if (s.kind == MemberKind::deadReckoned) {
            const bool pos = name == nm::position_position, vel = name == nm::position_velocity;
            if (!pos && !vel) continue;
            if (!s.writable || type != typeid(C3DVector)) return false;
            const C3DVector& v = *static_cast<const C3DVector*>(value);
            // Just the named half is passed as a new value; the other argument is null.
            s.ref(*this).dr->dr.SetByLocal(pos ? &v : nullptr, vel ? &v : nullptr);
            return true;
        }
        if (name != *s.name) continue;
        // The two local kinds can be set without the writable mark, which concerns members that
        // are sent to the server.
        const bool accepts = s.writable || s.kind == MemberKind::localTime || s.kind == MemberKind::localData;
        if (!accepts || type != *s.ops->type) return false;
        SetByName(s, value);
        return true;
    }
    return false;
}

// Copies a member into receiver, which must be an object of exactly the given type. Unlike
// SetMemberValue it does not ask for the writable mark. On false the receiver is untouched.
bool CReplicatedObject::GetMemberValue(const std::type_info& type, const char* name, void* receiver)
{
    for (int i = 0; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        if (s.kind == MemberKind::deadReckoned) {
            const bool pos = name == nm::position_position, vel = name == nm::position_velocity;
            if (!pos && !vel) continue;
            if (type != typeid(C3DVector)) return false;
            // The values come from the dead-reckoned motion, not from the follower that trails it,
            // so the position can differ from the follower's at the same moment.
            const CDRVector& dr = s.ref(*this).dr->dr;
            *static_cast<C3DVector*>(receiver) = pos ? dr.GetPosition() : dr.GetVelocity();
            return true;
        }
        if (name != *s.name) continue;
        if (type != *s.ops->type) return false;
        // For localData the receiver keeps its old content, although the call returns true.
        if (s.kind != MemberKind::localData) s.ops->assign(receiver, s.ref(*this).value);
        return true;
    }
    return false;
}

// Applies a data record as if its values had been set locally, which lets the next WriteChanges
// send those that differ. Only writable and localTime members are taken from the record; the rest
// keep their values.
void CReplicatedObject::LoadFromData(const CEOClientObjectData& data)
{
    auto& record = const_cast<CEOClientObjectData&>(data);
    // The rows address fields of this class's own record type, so a record of another class is
    // ignored as a whole.
    if (data.GetClassDescriptor() != GetClassDescriptor()) return;
    for (int i = 0; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        if (s.kind == MemberKind::localData) continue;
        if (s.kind != MemberKind::localTime && !s.writable) continue;
        const void* v = s.record(record);
        if (s.kind == MemberKind::deadReckoned) {
            const DRValue& dv = *static_cast<const DRValue*>(v);
            CDRVector& dr = s.ref(*this).dr->dr;
            // Position and velocity are given as local values in two calls, the same way
            // SetMemberValue sets one half at a time.
            dr.SetByLocal(&dv.position, nullptr);
            dr.SetByLocal(nullptr, &dv.velocity);
        } else {
            // Going through SetByName, not a plain assignment, keeps the index entries and the
            // send marks in step with the new value.
            SetByName(s, v);
        }
    }
}

// ---- indexes ---------------------------------------------------------------------------

void CReplicatedObject::AddToIndexes()
{
    // The cast gives null both when there is no client and when the client is not a CEOClient; the
    // object then stays unfiled and its destructor has nothing to remove.
    auto* manager = dynamic_cast<CEOClient*>(GetClient());
    if (manager) AddToIndexesOf(*manager);
}

// Files the object under the current value of each indexed member. From then on changes to those
// members must go through MoveIndexEntry, which needs the key copies made here.
void CReplicatedObject::AddToIndexesOf(CEOClient& manager)
{
    if (m_filedIn) return; // filed once for its life
    bool any = false;
    for (int i = 0; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        if (s.indexSlot < 0) continue;
        void* key = FiledKey(s);
        // The copy is taken before the insert because later removals, including the one in the
        // destructor, look the entry up by the copy and not by the member.
        s.ops->assign(key, s.ref(*this).value);
        manager.IndexInsert(s.indexSlot, key, this);
        any = true;
    }
    // A class without indexed members leaves m_filedIn null, so later key moves and the destructor
    // return at once.
    if (any) m_filedIn = &manager;
}

// ---- texts -------------------------------------------------------------------------------

namespace {
// Gives the text of one member's value. Dead-reckoned members have no single value behind their
// row, so their motion object is dumped instead.
void ValueText(const MemberSpec& s, CReplicatedObject& o, CString& out)
{
    MemberRef r = s.ref(o);
    if (s.kind == MemberKind::deadReckoned) {
        ::Dump(out, r.dr->dr);
    } else {
        s.ops->dump(out, r.value);
    }
}
} // namespace

// Builds one line per row in table order, such as "level = 3", local members included. The same
// text buffer serves each row, which relies on ValueText replacing its content.
CString CReplicatedObject::DumpMembers() const
{
    auto& self = const_cast<CReplicatedObject&>(*this);
    CString all, text;
    for (int i = 0; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        ValueText(s, self, text);
        all += *s.name;
        all += " = ";
        all += text;
        all += "\n";
    }
    return all;
}

void CReplicatedObject::Dump(CDumpContext& dc) const
{
    // The members come first and the base class's own output follows.
    dc << DumpMembers().c_str();
    CEOClientObject::Dump(dc);
}

// Fills desc with one entry per row, in table order, so entry i belongs to row i. Nothing is
// filtered out: local and read-only members are listed too.
void CReplicatedObject::DescribeMembers(ObjectDesc& desc)
{
    desc.className = m_table->className;
    desc.id = GetID();
    desc.members.clear();
    // Clearing before resizing gives fresh entries, so a desc that is used again keeps no text
    // from an earlier object.
    desc.members.resize(static_cast<size_t>(m_table->memberCount));
    for (int i = 0; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        MemberDesc& d = desc.members[static_cast<size_t>(i)];
        d.typeText = s.typeText;
        d.name = *s.name;
        ValueText(s, *this, d.valueText);
    }
}

// ---- member records ----------------------------------------------------------------------

void CReplicatedData::Serialize(CSSPacket& packet)
{
    // Saves or loads the record's members in table order, without position bytes, so both ends
    // need the same table. Rows before firstWire are left out, which means loading does not change
    // them.
    const bool storing = packet.IsStoring() != 0;
    for (int i = m_table->firstWire; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        if (s.kind == MemberKind::localData) continue;
        void* v = s.record(*this);
        if (s.kind == MemberKind::deadReckoned) {
            auto& dv = *static_cast<DRValue*>(v);
            if (storing) {
                // Position goes before velocity, the same order that the live object uses.
                wire::Codec<C3DVector>::Write(packet, dv.position);
                wire::Codec<C3DVector>::Write(packet, dv.velocity);
            } else {
                wire::Codec<C3DVector>::Read(packet, dv.position);
                wire::Codec<C3DVector>::Read(packet, dv.velocity);
            }
        } else if (storing) {
            s.ops->write(packet, v);
        } else {
            s.ops->read(packet, v);
        }
    }
    // The base part comes after the members in both directions; moving it on one side alone would
    // make the other misread the stream.
    CEOClientObjectData::Serialize(packet);
}

CEOClientObjectData& CReplicatedData::operator=(const CEOClientObjectData& other)
{
    // A record of another class is ignored without a sign to the caller, because this table's rows
    // could not address its fields. Assigning a record to itself is a no-op.
    if (&other == this || other.GetClassDescriptor() != GetClassDescriptor()) return *this;
    auto& from = const_cast<CEOClientObjectData&>(other);
    for (int i = 0; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        // Rows of kind localData are not copied, so the target keeps its own. Rows before
        // firstWire are copied here, although Serialize leaves them out.
        if (s.kind == MemberKind::localData) continue;
        if (s.kind == MemberKind::deadReckoned)
            *static_cast<DRValue*>(s.record(*this)) = *static_cast<const DRValue*>(s.record(from));
        else s.ops->assign(s.record(*this), s.record(from));
    }
    // The table covers just this class's members; the base class copies its own part.
    CEOClientObjectData::operator=(other);
    return *this;
}

// Takes a snapshot of a live object. It copies current values and not the last exchanged ones, so
// local changes that have not been sent yet are included. An object of another class leaves the
// record as it was.
CEOClientObjectData& CReplicatedData::operator=(CEOClientObject& object)
{
    if (object.GetClassDescriptor() != GetClassDescriptor()) return *this;
    for (int i = 0; i < m_table->memberCount; ++i) {
        const MemberSpec& s = m_table->members[i];
        if (s.kind == MemberKind::localData) continue;
        MemberRef r = s.ref(object);
        // A dead-reckoned member is reduced to its present position and velocity; the follower and
        // the announcement state are not kept.
        if (s.kind == MemberKind::deadReckoned)
            *static_cast<DRValue*>(s.record(*this)) = DRValue{r.dr->dr.GetPosition(), r.dr->dr.GetVelocity()};
        else s.ops->assign(s.record(*this), r.value);
    }
    CEOClientObjectData::operator=(object);
    return *this;
}

} // namespace in_stage_client
