/*
 * Holds the collections of replicated objects and the indexes that find them by a member's value:
 * one keyed by text, one by object id and an array keyed by GUID. A slot number picks the index,
 * and the key comes as an untyped pointer that WithIndex casts to the type of that slot. Objects
 * are inserted and removed under such keys, and FindObjectsByMember searches the indexes that file
 * the asked member.
 */
#include "replica/EOClient.h"

#include <vector>

#include "platform/Seam.h"
#include "replica/Hooks.h"

namespace in_stage_client {

namespace {

// Borrowed: the installer keeps ownership, and the object must stay alive for as long as hooks can
// run.
IReplicaHooks* g_hooks = nullptr;

// Which member each index files, and its key type.
const char* const* IndexMember(int slot)
{
    if (slot == idxPlayerName) return &nm::name;
    if (slot == idxPlayerPrivData) return &nm::privData;
    return &nm::DBCode;
}

const std::type_info& IndexKeyType(int slot)
{
    if (slot == idxPlayerName) return typeid(CString);
    if (slot == idxPlayerPrivData) return typeid(EOOBJECTID);
    return typeid(GUID);
}

} // namespace

IReplicaHooks& GetReplicaHooks()
{
    return platform::InstalledSeam(g_hooks, "the replicated objects' hooks (SetReplicaHooks)");
}
void SetReplicaHooks(IReplicaHooks* hooks) { g_hooks = hooks; }

CEOClient::CEOClient()
{
    for (int i = 0; i < kCollectionCount; ++i) InitColl(&m_colls[i], static_cast<BYTE>(i));
    SetClassRange(kFirstClassId, kClassCount);
    RegisterSystem(&in_stage_client::CreateObject, &in_stage_client::CreateObjectData, g_memberNameTable,
                   kMemberNameCount);
}

CEOClient::~CEOClient()
{
    // The stage ends the replication in its own destructor (the shutdown message
    // needs its carriage). Should it not have, the objects must still go before the
    // indexes they are filed in; the base only frees its map nodes afterwards.
    if (!IsInitialised()) return;
    // The pointers are gathered first and deleted afterwards, so that no iterator stands in a
    // collection while its objects go.
    std::vector<CEOClientObject*> objects;
    for (CEOClientColl& coll : m_colls) {
        CEOClientIterBase it(coll);
        while (it.Next()) objects.push_back(it.GetObjectA());
    }
    for (CEOClientObject* o : objects) delete o;
}

// Slots past idxPlayerPrivData must be the GUID indexes, without a gap from idxClothing on,
// because the array position is slot - idxClothing. A slot outside the range calls nothing, so
// inserting there has no effect and IndexSize gives 0. The key may be null as long as op does not
// read it, which IndexSize relies on.
template <class Self, class Op>
void CEOClient::WithIndex(Self& self, int slot, const void* key, Op&& op)
{
    if (slot == idxPlayerName) op(self.m_nameIndex, static_cast<const CString*>(key));
    else if (slot == idxPlayerPrivData) op(self.m_privDataIndex, static_cast<const EOOBJECTID*>(key));
    else if (slot > idxPlayerPrivData && slot < kIndexCount)
        op(self.m_dbCodeIndexes[slot - idxClothing], static_cast<const GUID*>(key));
}

void CEOClient::IndexInsert(int slot, const void* key, CEOClientObject* object)
{
    WithIndex(*this, slot, key, [object](auto& index, const auto* k) { index.Insert(*k, object); });
}

void CEOClient::IndexRemove(int slot, const void* key, CEOClientObject* object)
{
    WithIndex(*this, slot, key, [object](auto& index, const auto* k) { index.Remove(*k, object); });
}

size_t CEOClient::IndexSize(int slot) const
{
    size_t size = 0;
    WithIndex(*this, slot, nullptr, [&size](const auto& index, const auto*) { size = index.Size(); });
    return size;
}

// Names are compared by address, so the caller has to pass the nm constant itself. DBCode is filed
// in several indexes, and their matches are laid end to end in out: with max 4 and one match so
// far, the next index writes from out + 1 and may add three.
int CEOClient::FindObjectsByMember(const char* name, const void* value, const std::type_info& type,
                                   CEOClientObject** out, unsigned max)
{
    unsigned found = 0;
    if (!name || !value || !out) return 0;
    for (int slot = 0; slot < kIndexCount && found < max; ++slot) {
        if (*IndexMember(slot) != name || IndexKeyType(slot) != type) continue;
        WithIndex(*this, slot, value,
                  [&](const auto& index, const auto* k) { found += index.Find(*k, out + found, max - found); });
    }
    return static_cast<int>(found);
}

} // namespace in_stage_client
