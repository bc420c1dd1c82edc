// CEOClientObjectSet: a set of object ids that remembers how it changed since its
// last announce, so that a replicated member holding a set of objects sends only
// the difference.
//
// Announce section (inside a replication message), a sequence of parts each opened
// by a typed BYTE code and ended by code 5; counts are typed ints, ids raw 4 bytes:
//   1 clear   (the receiver empties its set)
//   2 add     int n, n ids
//   3 remove  int n, n ids
//   4 full    int n, n ids (the receiver empties its set, then adds them)
//   5 end
// Whole-set form: int n, then the n ids ascending.
#pragma once

#include <set>

#include "radedoziraze/EOObjectId.h"

class CEOClientObjectSet {
public:
    CEOClientObjectSet() = default;
    CEOClientObjectSet(const CEOClientObjectSet&) = default;
    CEOClientObjectSet& operator=(const CEOClientObjectSet&) = default;
    ~CEOClientObjectSet() = default;

    int GetSize() const { return static_cast<int>(m_all.size()); }
    bool Find(EOOBJECTID id) const { return m_all.count(ObjectIdValue(id)) != 0; }
    // Copies at most max ids, ascending; returns how many.
    int GetData(EOOBJECTID* out, int max) const;

    // False when the id is present already.
    bool Add(EOOBJECTID id);
    // How many of the ids were new (0 for count below 1).
    int Add(const EOOBJECTID* ids, int count);
    bool Remove(EOOBJECTID id) { return Remove(&id, 1) == 1; }
    // How many of the ids were present and removed (0 for count below 1).
    int Remove(const EOOBJECTID* ids, int count);
    // Empties the set and marks the clearing for the next announce (nothing happens
    // to an empty set).
    void RemoveAll();

    // Writes the section; true when it says anything. The marks and change sets stay
    // until ClearAnnounce. A clearing followed by additions is written as the clear
    // part followed by the add part, so that a receiver drops what it held before.
    bool WriteAnnounce(CSSPacket& p) const;
    void ClearAnnounce();
    bool IsAnnounceEmpty() const { return !m_cleared && !m_full && m_added.empty() && m_removed.empty(); }
    // Applies a section to this set's ids only. An unknown code raises the engine
    // exception "Invalid Object Set replication data found!"; the parts applied before
    // it stay applied.
    void ReadAnnounce(CSSPacket& p);

    bool IsCleared() const { return m_cleared != 0; }
    bool IsFull() const { return m_full != 0; }
    const std::set<DWORD>& GetAll() const { return m_all; }
    const std::set<DWORD>& GetAdded() const { return m_added; }
    const std::set<DWORD>& GetRemoved() const { return m_removed; }

    friend CSSPacket& operator<<(CSSPacket& p, const CEOClientObjectSet& s);
    // Empties the set, reads it whole, and marks the next announce as the full form.
    friend CSSPacket& operator>>(CSSPacket& p, CEOClientObjectSet& s);

private:
    void WriteFull(CSSPacket& p) const;

    std::set<DWORD> m_all;
    BYTE m_cleared = 0;
    std::set<DWORD> m_added;
    std::set<DWORD> m_removed;
    BYTE m_full = 0;
};
