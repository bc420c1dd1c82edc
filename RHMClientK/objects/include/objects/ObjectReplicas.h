// The replicated objects the scene objects stand for: the client core files its
// object manager here once it exists; without one every lookup fails.
#pragma once

#include "platform/Types.h"

namespace InStage_Client {
class Furniture;
}
class CEOClientBase;

void SetObjectReplicas(CEOClientBase* replicas);
CEOClientBase* GetObjectReplicas();
// The replicated furniture with the id; null when there is none or it is of
// another class.
InStage_Client::Furniture* FindReplicatedFurniture(DWORD instanceId);
// The fishing random ratio of the replicated fish with the id; false when there is
// no such fish.
bool FindReplicatedFishRatio(DWORD instanceId, LONG& ratio);
