// Object ids and the value types that carry several ids, or a result per id,
// through remote calls and replication messages.
#pragma once

#include <vector>

#include "platform/Types.h"
#include "radedoziraze/SSPacket.h"

// The handle of one replicated object. A distinct 32-bit type so that ids do not mix
// with plain integers; 0 means no object. Ordered as unsigned 32-bit numbers.
enum class EOOBJECTID : DWORD { None = 0 };

inline constexpr EOOBJECTID MakeObjectId(DWORD v) { return static_cast<EOOBJECTID>(v); }
inline constexpr DWORD ObjectIdValue(EOOBJECTID id) { return static_cast<DWORD>(id); }

// Result of the replication operations.
enum EORESULT : int {
    EO_SUCCESS = 0,
    EO_NOTFOUND = 1,     // not found, bad argument or nothing created
    EO_REFUSED_HOOK = 2, // the request hook returned false
    EO_EXISTS = 3,       // the object already exists, or the server refused
};

class EOOBJECTIDSET;

// A fixed-capacity array of at most 5000 ids; copying copies only the ids in use.
class EOOBJECTIDS {
public:
    static constexpr int kCapacity = 5000;

    EOOBJECTIDS() = default;
    EOOBJECTIDS(const EOOBJECTIDS& o) { *this = o; }
    explicit EOOBJECTIDS(const EOOBJECTIDSET& set) { CopyFrom(set); }
    EOOBJECTIDS& operator=(const EOOBJECTIDS& o);

    // False when full (tested before the id is looked for); true when the id was
    // present or has been appended.
    bool Add(EOOBJECTID id);
    // Removes the first occurrence; the later ids move down one place.
    bool Remove(EOOBJECTID id);
    int Find(EOOBJECTID id) const;
    // No bound check: the caller keeps index below GetCount().
    EOOBJECTID operator[](int index) const { return m_ids[index]; }
    EOOBJECTID& operator[](int index) { return m_ids[index]; }
    int GetCount() const { return m_count; }
    void RemoveAll() { m_count = 0; }
    // Appends the set's ids in list order, skipping duplicates; raises the engine
    // exception when a further distinct id does not fit (the ids copied so far stay).
    void CopyFrom(const EOOBJECTIDSET& set);

    EOOBJECTID m_ids[kCapacity] = {};
    int m_count = 0;
};
static_assert(sizeof(EOOBJECTIDS) == 5000 * 4 + 4);

bool operator==(const EOOBJECTIDS& a, const EOOBJECTIDS& b);

// A set of ids kept in insertion order. Add never inserts a duplicate; copying from
// another set copies it as it stands, duplicates included.
class EOOBJECTIDSET {
public:
    EOOBJECTIDSET() = default;
    EOOBJECTIDSET(const EOOBJECTIDSET& o) { CopyFrom(o); }
    explicit EOOBJECTIDSET(const EOOBJECTIDS& ids) { CopyFrom(ids); }
    EOOBJECTIDSET& operator=(const EOOBJECTIDSET& o)
    {
        if (this != &o) CopyFrom(o);
        return *this;
    }
    virtual ~EOOBJECTIDSET() = default;

    // Appends at the tail unless present; true in both cases.
    bool Add(EOOBJECTID id);
    // Unlinks the first node with the id; false when absent.
    bool Remove(EOOBJECTID id);
    bool Find(EOOBJECTID id) const;
    void CopyFrom(const EOOBJECTIDSET& o) { m_list = o.m_list; }
    void CopyFrom(const EOOBJECTIDS& ids);
    void RemoveAll()
    {
        m_list.clear();
        m_list.shrink_to_fit();
    }
    int GetCount() const { return static_cast<int>(m_list.size()); }
    bool IsEmpty() const { return m_list.empty(); }
    // Appends without the duplicate check (the list's own tail insert).
    void AddTail(EOOBJECTID id) { m_list.push_back(id); }

    std::vector<EOOBJECTID>::const_iterator begin() const { return m_list.begin(); }
    std::vector<EOOBJECTID>::const_iterator end() const { return m_list.end(); }

    // Same count and the same id at every position.
    friend bool operator==(const EOOBJECTIDSET& a, const EOOBJECTIDSET& b) { return a.m_list == b.m_list; }

private:
    std::vector<EOOBJECTID> m_list;
};

// One result byte per id of the EOOBJECTIDS sent to be destroyed: non-zero means
// that object was destroyed.
struct EODESTROYRESULT {
    static constexpr int kCapacity = 5000;

    EODESTROYRESULT() = default;
    EODESTROYRESULT(const EODESTROYRESULT& o) { *this = o; }
    EODESTROYRESULT& operator=(const EODESTROYRESULT& o);

    BYTE m_results[kCapacity] = {};
    int m_length = 0;
};
static_assert(sizeof(EODESTROYRESULT) == 5000 + 4);

// Packet forms. An id is its 4 raw bytes; counts and lengths are typed ints
// followed by one raw block. Counts and lengths outside 0..5000, or larger than
// what the packet still holds, are refused with the packet exception before
// anything is stored; a refused read leaves the value unchanged.
CSSPacket& operator<<(CSSPacket& p, EOOBJECTID id);
CSSPacket& operator>>(CSSPacket& p, EOOBJECTID& id);
CSSPacket& operator<<(CSSPacket& p, const EOOBJECTIDS& ids);
CSSPacket& operator>>(CSSPacket& p, EOOBJECTIDS& ids);
// Reading empties the set and drops duplicates.
CSSPacket& operator<<(CSSPacket& p, const EOOBJECTIDSET& set);
CSSPacket& operator>>(CSSPacket& p, EOOBJECTIDSET& set);
CSSPacket& operator<<(CSSPacket& p, const EODESTROYRESULT& r);
CSSPacket& operator>>(CSSPacket& p, EODESTROYRESULT& r);
