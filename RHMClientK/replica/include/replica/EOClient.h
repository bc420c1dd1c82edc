// The game's object system on top of the engine's replication manager: it
// registers the sixteen replicated classes (class ids 1000 to 1015), owns the five
// object collections and the fourteen member indexes, and answers searches for
// objects by the value of an indexed member. The stage derives from it and fills
// the carriage and the notices.
#pragma once

#include <functional>
#include <set>
#include <utility>

#include "replica/MemberNames.h"
#include "replica/ReplicaTypes.h"

namespace in_stage_client {

// An ordered set of (key, object) pairs: by key, then by the object's address, each
// pair at most once, so several objects may share a key.
template <class K, class Less>
class MemberIndex {
public:
    void Insert(const K& key, CEOClientObject* object) { m_entries.emplace(key, object); }
    bool Remove(const K& key, CEOClientObject* object) { return m_entries.erase({key, object}) != 0; }
    // Copies the objects filed under key, in set order, to out; at most max of them.
    unsigned Find(const K& key, CEOClientObject** out, unsigned max) const
    {
        unsigned n = 0;
        for (auto it = m_entries.lower_bound({key, nullptr}); it != m_entries.end() && n < max; ++it) {
            if (Less{}(key, it->first)) break;
            out[n++] = it->second;
        }
        return n;
    }
    size_t Size() const { return m_entries.size(); }
    bool Contains(const K& key, const CEOClientObject* object) const
    {
        return m_entries.count({key, const_cast<CEOClientObject*>(object)}) != 0;
    }

private:
    struct Order {
        bool operator()(const std::pair<K, CEOClientObject*>& a, const std::pair<K, CEOClientObject*>& b) const
        {
            if (Less{}(a.first, b.first)) return true;
            if (Less{}(b.first, a.first)) return false;
            return std::less<const CEOClientObject*>{}(a.second, b.second);
        }
    };
    std::set<std::pair<K, CEOClientObject*>, Order> m_entries;
};

struct TextLess {
    bool operator()(const CString& a, const CString& b) const { return a.view() < b.view(); }
};
struct ObjectIdLess {
    bool operator()(EOOBJECTID a, EOOBJECTID b) const { return ObjectIdValue(a) < ObjectIdValue(b); }
};
// The 16 bytes as unsigned bytes in memory order.
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

class CEOClient : public CEOClientBase {
public:
    static constexpr WORD kFirstClassId = 1000;
    static constexpr int kClassCount = 16;
    static constexpr int kCollectionCount = 5;
    static constexpr int kIndexCount = 14;

    // The collections this client reads: world objects, players, private player
    // data, deal sessions (4 has no reader).
    enum Collection : BYTE { collWorld = 0, collPlayers = 1, collPrivData = 2, collDeals = 3, collSpare = 4 };

    CEOClient();
    // A derived stage ends the replication (Uninit) in its own destructor, while its
    // carriage can still send the shutdown message.
    ~CEOClient() override;

    // Searches the indexes 0 to 13 in order for those of that member name (the
    // interned pointer) and key type; the objects filed under *value, at most max.
    int FindObjectsByMember(const char* name, const void* value, const std::type_info& type, CEOClientObject** out,
                            unsigned max) override;

    CEOClientColl& GetColl(Collection c) { return m_colls[c]; }

    // Index maintenance by the replicated classes. key points at the member's value
    // type of that index (CString, EOOBJECTID or GUID).
    void IndexInsert(int slot, const void* key, CEOClientObject* object);
    void IndexRemove(int slot, const void* key, CEOClientObject* object);
    size_t IndexSize(int slot) const;

private:
    // The one place that knows which index files a slot and its key type: calls
    // op(index, key as that type's pointer); does nothing for a slot outside 0 to 13.
    template <class Self, class Op>
    static void WithIndex(Self& self, int slot, const void* key, Op&& op);

    MemberIndex<CString, TextLess> m_nameIndex;
    MemberIndex<EOOBJECTID, ObjectIdLess> m_privDataIndex;
    MemberIndex<GUID, GuidLess> m_dbCodeIndexes[kIndexCount - 2];
    CEOClientColl m_colls[kCollectionCount];
};

// The two factories handed to the engine: a new object (with its class defaults)
// or a new empty member record of the class, none for an id outside 1000 to 1015.
CEOClientObject* CreateObject(WORD classId);
CEOClientObjectData* CreateObjectData(WORD classId);

// The class records, in class-id order.
extern const CEORuntimeClass g_runtimeClasses[CEOClient::kClassCount];

// The manager's index slot of each indexed (class, member).
enum IndexSlot : int {
    idxPlayerName = 0,
    idxPlayerPrivData = 1,
    idxClothing = 2,
    idxFurniture,
    idxMerchant,
    idxMoney,
    idxFlower,
    idxWarpGate,
    idxFishingRod,
    idxFish,
    idxSkinCream,
    idxTaroCard,
    idxAvatarLife,
    idxFoodItem,
};
static_assert(idxFoodItem == CEOClient::kIndexCount - 1);

} // namespace in_stage_client
