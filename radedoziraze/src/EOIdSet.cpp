/*
 * Keeps a set of object ids together with the changes made since the last announce, so that an
 * owner can send either those changes or the whole set. Adding and removing update the ids and the
 * pending marks together, WriteAnnounce turns them into coded blocks, and ReadAnnounce replays the
 * blocks on the receiving set. ClearAnnounce has to follow a written announce, or the next one
 * repeats the same changes.
 */
#include "radedoziraze/EOIdSet.h"

#include "EOPacketRead.h"

namespace {
enum : BYTE { codeClear = 1, codeAdd = 2, codeRemove = 3, codeFull = 4, codeEnd = 5 };

void WriteIds(CSSPacket& p, const std::set<DWORD>& ids)
{
    p << static_cast<int>(ids.size());
    for (DWORD v : ids) p.Write(&v, sizeof v);
}

int ReadCount(CSSPacket& p) { return eo_read::Count(p, CSSPacket::GetSizeLimit() / 4, 4, "CEOClientObjectSet"); }
} // namespace

int CEOClientObjectSet::GetData(EOOBJECTID* out, int max) const
{
    int n = 0;
    for (auto it = m_all.begin(); it != m_all.end() && n < max; ++it) out[n++] = MakeObjectId(*it);
    return n;
}

// Add and Remove keep the cleared and full marks: dropping them would let the next
// announce carry only the later changes, and a receiver would keep ids the owner no
// longer has.
bool CEOClientObjectSet::Add(EOOBJECTID id)
{
    const DWORD v = ObjectIdValue(id);
    if (!m_all.insert(v).second) return false;
    // An id still waiting in m_removed cancels out instead of being announced: removing 7 and
    // adding it back leaves no pending change.
    if (m_removed.erase(v) == 0) m_added.insert(v);
    return true;
}

int CEOClientObjectSet::Add(const EOOBJECTID* ids, int count)
{
    int added = 0;
    for (int i = 0; i < count; ++i)
        if (Add(ids[i])) ++added;
    return added;
}

int CEOClientObjectSet::Remove(const EOOBJECTID* ids, int count)
{
    int removed = 0;
    for (int i = 0; i < count; ++i) {
        const DWORD v = ObjectIdValue(ids[i]);
        if (m_all.erase(v) == 0) continue;
        // An id added since the last announce was not sent yet, so it just leaves m_added and
        // needs no removal block.
        if (m_added.erase(v) == 0) m_removed.insert(v);
        ++removed;
    }
    return removed;
}

void CEOClientObjectSet::RemoveAll()
{
    // Returning here keeps pending removals, which receivers still have to be told about.
    if (m_all.empty()) return;
    m_cleared = 1;
    m_all.clear();
    m_added.clear();
    m_removed.clear();
}

void CEOClientObjectSet::WriteFull(CSSPacket& p) const
{
    p << codeFull;
    WriteIds(p, m_all);
    p << codeEnd;
}

bool CEOClientObjectSet::WriteAnnounce(CSSPacket& p) const
{
    if (m_full) {
        WriteFull(p);
        return true;
    }
    // With 5 ids held after 3 additions and 2 removals, the changes list 5 ids in two blocks while
    // the full form lists 5 in one, so the full form is shorter.
    if (!m_cleared && !m_added.empty() && !m_removed.empty() && m_added.size() + m_removed.size() >= m_all.size()) {
        WriteFull(p);
        return true;
    }
    if (m_cleared) p << codeClear;
    if (!m_added.empty()) {
        p << codeAdd;
        WriteIds(p, m_added);
    }
    if (!m_removed.empty()) {
        p << codeRemove;
        WriteIds(p, m_removed);
    }
    // Written even when nothing changed, because ReadAnnounce reads on until this code. The result
    // then is false.
    p << codeEnd;
    return m_cleared || !m_added.empty() || !m_removed.empty();
}

void CEOClientObjectSet::ClearAnnounce()
{
    m_cleared = 0;
    m_full = 0;
    m_added.clear();
    m_removed.clear();
}

void CEOClientObjectSet::ReadAnnounce(CSSPacket& p)
{
    for (;;) {
        const BYTE code = eo_read::Typed<BYTE>(p);
        switch (code) {
        case codeClear: m_all.clear(); break;
        case codeAdd: {
            const int n = ReadCount(p);
            for (int i = 0; i < n; ++i) m_all.insert(ObjectIdValue(eo_read::Id(p)));
            break;
        }
        case codeRemove: {
            const int n = ReadCount(p);
            for (int i = 0; i < n; ++i) m_all.erase(ObjectIdValue(eo_read::Id(p)));
            break;
        }
        case codeFull: {
            const int n = ReadCount(p);
            // The count is checked before the old ids go, so a refused count leaves them in place.
            m_all.clear();
            for (int i = 0; i < n; ++i) m_all.insert(ObjectIdValue(eo_read::Id(p)));
            break;
        }
        case codeEnd: return;
        default: KWThrowException("Invalid Object Set replication data found!");
        }
    }
}

CSSPacket& operator<<(CSSPacket& p, const CEOClientObjectSet& s)
{
    WriteIds(p, s.m_all);
    return p;
}

CSSPacket& operator>>(CSSPacket& p, CEOClientObjectSet& s)
{
    const int n = ReadCount(p);
    s.m_all.clear();
    for (int i = 0; i < n; ++i) s.m_all.insert(ObjectIdValue(eo_read::Id(p)));
    s.m_cleared = 0;
    s.m_added.clear();
    s.m_removed.clear();
    // The load leaves no list of changes behind, so the next WriteAnnounce has to send everything.
    s.m_full = 1;
    return p;
}
