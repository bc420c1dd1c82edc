#include "objects/ObjectReplicas.h"

#include "replica/EOClient.h"
#include "replica/Furniture.h"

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
