#include "objects/ObjectReplicas.h"

#include "replica/EOClient.h"
#include "replica/Furniture.h"
#include "replica/Items.h"

namespace {
CEOClientBase* g_objectReplicas = nullptr;
}

void SetObjectReplicas(CEOClientBase* replicas) { g_objectReplicas = replicas; }
CEOClientBase* GetObjectReplicas() { return g_objectReplicas; }

InStage_Client::Furniture* FindReplicatedFurniture(DWORD instanceId)
{
    if (!g_objectReplicas) return nullptr;
    CEOClientObject* o = nullptr;
    if (g_objectReplicas->GetObjectA(MakeObjectId(instanceId), &o) != EO_SUCCESS || !o) return nullptr;
    return dynamic_cast<InStage_Client::Furniture*>(o);
}

bool FindReplicatedFishRatio(DWORD instanceId, LONG& ratio)
{
    if (!g_objectReplicas) return false;
    CEOClientObject* o = nullptr;
    if (g_objectReplicas->GetObjectA(MakeObjectId(instanceId), &o) != EO_SUCCESS || !o) return false;
    const auto* fish = dynamic_cast<InStage_Client::Fish*>(o);
    if (!fish) return false;
    ratio = fish->m_fishingRandomRatio.value;
    return true;
}
