/*
 * Defines the globals for avatar models, characters and the scene, and gathers the replicated
 * objects of players and merchants. CollectReplicatedPlayers walks three of the client's
 * collections and sorts what it finds by type into one result.
 */
#include "objects/GameObjects.h"

#include "objects/Character.h"
#include "objects/ObjectReplicas.h"
#include "radedoziraze/EOClientBase.h"
#include "replica/EOClient.h"
#include "replica/Furniture.h"
#include "replica/Players.h"

using in_stage_client::Merchant;
using in_stage_client::PlayerCast;
using in_stage_client::PlayerPrivData;

bool g_sceneReady = false;
CYCharacter* g_baseAvatarModels[2] = {};
FXIcon* g_baseAvatarIcons[2] = {};
float g_avatarScale[3] = {kBodyBaseScale, kBodyBaseScale, kBodyBaseScale};
std::map<DWORD, CYRemoteCharacter*> g_playerCharacters;
std::map<DWORD, CYNPCharacter*> g_merchantCharacters;
int g_peopleCount = 0;
CYLocalCharacter* g_localCharacter = nullptr;
CYNode* g_itemPointNode = nullptr;

// The result carries plain pointers to replicated objects, so it should be used while those
// objects still exist. With another kind of manager it comes back empty.
ReplicatedPlayers CollectReplicatedPlayers()
{
    ReplicatedPlayers out;
    // Only the client's own manager keeps the players' collections.
    auto* client = dynamic_cast<in_stage_client::CEOClient*>(&ObjectReplicas());
    if (!client) return out;
    out.self = static_cast<DWORD>(client->GetLocalMachineID());
    for (auto coll : {in_stage_client::CEOClient::collPlayers, in_stage_client::CEOClient::collPrivData,
                      in_stage_client::CEOClient::collWorld}) {
        CEOClientIterBase it(client->GetColl(coll));
        while (it.Next()) {
            CEOClientObject* o = it.GetObjectA();
            const DWORD owner = static_cast<DWORD>(o->GetSubject());
            // The object's type decides where it goes, whichever collection it came from. Private
            // data is kept only when this machine owns it. Player casts are paired with their
            // owner's id, but merchants with their own object id.
            if (auto* cast = dynamic_cast<PlayerCast*>(o)) out.casts.emplace_back(owner, cast);
            else if (auto* priv = dynamic_cast<PlayerPrivData*>(o); priv && owner == out.self) out.ownPrivData = priv;
            else if (auto* merchant = dynamic_cast<Merchant*>(o))
                out.merchants.emplace_back(ObjectIdValue(o->GetID()), merchant);
        }
    }
    return out;
}
