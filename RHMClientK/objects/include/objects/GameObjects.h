// The game objects a game pass works on: the base avatars and their pictures, the
// local character, one character per other player and per merchant, and the
// replicated state they are made from. The scene library's game pass builds, updates
// and tears them down; the objects read them.
#pragma once

#include <map>
#include <vector>

#include "platform/Types.h"

class CYCharacter;
class CYLocalCharacter;
class CYNPCharacter;
class CYRemoteCharacter;
class CYNode;
class FXIcon;
namespace in_stage_client {
class PlayerCast;
class PlayerPrivData;
class Merchant;
} // namespace in_stage_client

extern bool g_sceneReady;
extern CYCharacter* g_baseAvatarModels[2];
// Each base avatar's interface picture ("Interface\\M1_CHARACTER.gif", ...); released
// with the other interface icons.
extern FXIcon* g_baseAvatarIcons[2];
extern float g_avatarScale[3];
// One character per other player, by the player's owner machine.
extern std::map<DWORD, CYRemoteCharacter*> g_playerCharacters;
// One character per replicated merchant, by the merchant's object id.
extern std::map<DWORD, CYNPCharacter*> g_merchantCharacters;
extern int g_peopleCount;
extern CYLocalCharacter* g_localCharacter;
extern CYNode* g_itemPointNode;

// The replicated players, private data and merchants a pass works on.
struct ReplicatedPlayers {
    DWORD self = 0;                                                    // the own machine id
    std::vector<std::pair<DWORD, in_stage_client::PlayerCast*>> casts; // (owner machine, cast)
    in_stage_client::PlayerPrivData* ownPrivData = nullptr;
    std::vector<std::pair<DWORD, in_stage_client::Merchant*>> merchants; // (object id, merchant)
};
// What the client's object manager holds now (nothing without one).
ReplicatedPlayers CollectReplicatedPlayers();
