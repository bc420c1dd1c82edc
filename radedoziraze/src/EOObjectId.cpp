/*
 * Implements a fixed-capacity id array, an id list without such a limit and a block of result
 * bytes, with the conversions between the first two and the packet forms of them all. Lists and
 * results travel as a typed count followed by raw data, and the readers check that count through
 * eo_read::Count before they change the target. Assignments and packet writes of the fixed types
 * clamp the stored count first, so that they keep to the array.
 */
#include "radedoziraze/EOObjectId.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "EOPacketRead.h"

// ---- EOOBJECTIDS ------------------------------------------------------------------

EOOBJECTIDS& EOOBJECTIDS::operator=(const EOOBJECTIDS& o)
{
    if (this != &o) {
        m_count = std::clamp(o.m_count, 0, kCapacity);
        std::copy_n(o.m_ids, m_count, m_ids);
    }
    return *this;
}

bool EOOBJECTIDS::Add(EOOBJECTID id)
{
    // Tested before the search, so a full array answers false even for an id it already holds.
    if (m_count >= kCapacity) return false;
    if (Find(id) >= 0) return true;
    m_ids[m_count++] = id;
    return true;
}

bool EOOBJECTIDS::Remove(EOOBJECTID id)
{
    const int i = Find(id);
    if (i < 0) return false;
    // Closes the gap and keeps the order: taking 8 out of 7, 8, 9 moves index 2 to index 1 and
    // leaves 7, 9.
    std::copy(m_ids + i + 1, m_ids + m_count, m_ids + i);
    --m_count;
    return true;
}

int EOOBJECTIDS::Find(EOOBJECTID id) const
{
    const int n = std::clamp(m_count, 0, kCapacity);
    for (int i = 0; i < n; ++i)
        if (m_ids[i] == id) return i;
    return -1;
}

void EOOBJECTIDS::CopyFrom(const EOOBJECTIDSET& set)
{
    m_count = 0;
    for (EOOBJECTID id : set) {
        // Repeated ids take no slot, so only distinct ones count toward the capacity. If the copy
        // throws, the ids taken so far stay in the array.
        if (Find(id) >= 0) continue;
        if (m_count >= kCapacity)
            KWThrowException("EOOBJECTIDS::CopyFrom failed because EOOBJECTIDS object has insufficient storage");
        m_ids[m_count++] = id;
    }
}

bool operator==(const EOOBJECTIDS& a, const EOOBJECTIDS& b)
{
    if (a.m_count != b.m_count) return false;
    const int n = std::clamp(a.m_count, 0, EOOBJECTIDS::kCapacity);
    // Order counts: 1, 2 is not equal to 2, 1.
    return std::equal(a.m_ids, a.m_ids + n, b.m_ids);
}

// ---- EOOBJECTIDSET ------------------------------------------------------------------

bool EOOBJECTIDSET::Add(EOOBJECTID id)
{
    // The result is true for an id already held as well, so it does not tell whether the list
    // grew.
    if (!Find(id)) m_list.push_back(id);
    return true;
}

bool EOOBJECTIDSET::Remove(EOOBJECTID id)
{
    const auto it = std::find(m_list.begin(), m_list.end(), id);
    if (it == m_list.end()) return false;
    m_list.erase(it);
    // The storage goes with the last node.
    if (m_list.empty()) m_list.shrink_to_fit();
    return true;
}

bool EOOBJECTIDSET::Find(EOOBJECTID id) const { return std::find(m_list.begin(), m_list.end(), id) != m_list.end(); }

void EOOBJECTIDSET::CopyFrom(const EOOBJECTIDS& ids)
{
    m_list.clear();
    const int n = std::clamp(ids.m_count, 0, EOOBJECTIDS::kCapacity);
    for (int i = 0; i < n; ++i) Add(ids.m_ids[i]);
}

// ---- EODESTROYRESULT ------------------------------------------------------------------

EODESTROYRESULT& EODESTROYRESULT::operator=(const EODESTROYRESULT& o)
{
    if (this != &o) {
        m_length = std::clamp(o.m_length, 0, kCapacity);
        std::memcpy(m_results, o.m_results, static_cast<size_t>(m_length));
    }
    return *this;
}

// ---- packet forms ------------------------------------------------------------------

CSSPacket& operator<<(CSSPacket& p, EOOBJECTID id)
{
    const DWORD v = ObjectIdValue(id);
    // Four raw bytes without a type marker, which is what eo_read::Id reads.
    p.Write(&v, sizeof v);
    return p;
}

CSSPacket& operator>>(CSSPacket& p, EOOBJECTID& id)
{
    id = eo_read::Id(p);
    return p;
}

CSSPacket& operator<<(CSSPacket& p, const EOOBJECTIDS& ids)
{
    const int n = std::clamp(ids.m_count, 0, EOOBJECTIDS::kCapacity);
    p << n;
    // One block write gives the same bytes as writing the ids one by one, which holds only while
    // an EOOBJECTID is four bytes wide.
    p.Write(ids.m_ids, static_cast<unsigned>(n) * 4u);
    return p;
}

CSSPacket& operator>>(CSSPacket& p, EOOBJECTIDS& ids)
{
    const int n = eo_read::Count(p, EOOBJECTIDS::kCapacity, 4, "EOOBJECTIDS");
    if (n > 0) p.Read(ids.m_ids, static_cast<unsigned>(n) * 4u);
    ids.m_count = n;
    return p;
}

CSSPacket& operator<<(CSSPacket& p, const EOOBJECTIDSET& set)
{
    p << set.GetCount();
    for (EOOBJECTID id : set) p << id;
    return p;
}

CSSPacket& operator>>(CSSPacket& p, EOOBJECTIDSET& set)
{
    // A set has no capacity of its own; the packet's remaining bytes bound it.
    const int n = eo_read::Count(p, CSSPacket::GetSizeLimit() / 4, 4, "EOOBJECTIDSET");
    set.RemoveAll();
    // Duplicates are dropped through a hash of the ids seen, so a long hostile list
    // costs linear time rather than a list search per id.
    std::unordered_set<DWORD> seen;
    seen.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const EOOBJECTID id = eo_read::Id(p);
        // A list of 4, 9, 4 loads as 4, 9. The hash has already ruled out a repeat, so AddTail is
        // used instead of Add and its search.
        if (seen.insert(ObjectIdValue(id)).second) set.AddTail(id);
    }
    return p;
}

CSSPacket& operator<<(CSSPacket& p, const EODESTROYRESULT& r)
{
    const int n = std::clamp(r.m_length, 0, EODESTROYRESULT::kCapacity);
    p << n;
    p.Write(r.m_results, static_cast<unsigned>(n));
    return p;
}

CSSPacket& operator>>(CSSPacket& p, EODESTROYRESULT& r)
{
    const int n = eo_read::Count(p, EODESTROYRESULT::kCapacity, 1, "EODESTROYRESULT");
    // Each result is one byte, so the count is also the byte length.
    if (n > 0) p.Read(r.m_results, static_cast<unsigned>(n));
    r.m_length = n;
    return p;
}
