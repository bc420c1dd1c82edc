/*
 * Looks up replicated furniture and fish by instance id in the one installed object store, which
 * SetObjectReplicas must supply before the first lookup.
 */
#include "objects/ObjectReplicas.h"

#include "platform/Seam.h"
#include "replica/EOClient.h"
#include "replica/Furniture.h"
#include "replica/Items.h"

namespace {
CEOClientBase* g_objectReplicas = nullptr;
}

void SetObjectReplicas(CEOClientBase* replicas) { g_objectReplicas = replicas; }
CEOClientBase& ObjectReplicas()
{
    return platform::InstalledSeam(g_objectReplicas, "the replicated objects (SetObjectReplicas)");
}

in_stage_client::Furniture* FindReplicatedFurniture(DWORD instanceId)
{
    CEOClientObject* o = nullptr;
    if (ObjectReplicas().GetObjectA(MakeObjectId(instanceId), &o) != EO_SUCCESS || !o) return nullptr;
    // An object of another type also comes back as null here.
    return dynamic_cast<in_stage_client::Furniture*>(o);
}

// On false, ratio keeps the value the caller gave it.
bool FindReplicatedFishRatio(DWORD instanceId, LONG& ratio)
{
    CEOClientObject* o = nullptr;
    if (ObjectReplicas().GetObjectA(MakeObjectId(instanceId), &o) != EO_SUCCESS || !o) return false;
    const auto* fish = dynamic_cast<in_stage_client::Fish*>(o);
    if (!fish) return false;
    ratio = fish->m_fishingRandomRatio.value;
    return true;
}
