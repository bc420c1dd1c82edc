// The replicated objects the scene objects stand for: the program installs the client
// core's object manager for the run; asked for before, it stops the program naming
// the seam (platform/Seam.h).
#pragma once

#include "platform/Types.h"

namespace in_stage_client {
class Furniture;
}
class CEOClientBase;

void SetObjectReplicas(CEOClientBase* replicas);
CEOClientBase& ObjectReplicas();
// The replicated furniture with the id; null when there is none or it is of
// another class.
in_stage_client::Furniture* FindReplicatedFurniture(DWORD instanceId);
// The fishing random ratio of the replicated fish with the id; false when there is
// no such fish.
bool FindReplicatedFishRatio(DWORD instanceId, LONG& ratio);
