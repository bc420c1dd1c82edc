// The wire form of the objects the stage replicates (create, update and destroy
// messages, one member read or written) and the replicated object of an inventory
// item; Stage.cpp uses them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameState.h"
#include "PlayerState.h"
#include "radedoziraze/SSPacket.h"
#include "replica/EOClient.h"
#include "replica/ReplicatedObject.h"

namespace gameserver {

// The wire index of a member by its name; -1 when the class has none.
int WireIndex(const in_stage_client::ClassTable& table, const char* name);
// A client may set its cast's writable members, but not the name it is known by nor
// the private data it points to: those are the server's.
bool ClientMaySet(const in_stage_client::MemberSpec& spec);
void ReadValue(const in_stage_client::MemberSpec& spec, in_stage_client::CReplicatedObject& object, CSSPacket& p);
void WriteValue(const in_stage_client::MemberSpec& spec, in_stage_client::CReplicatedObject& object, CSSPacket& p);
CSSPacket CreateMessage(in_stage_client::CReplicatedObject& object, SSMACHINEID subject, BYTE collection,
                        EOOBJECTID id);
CSSPacket UpdateMessage(in_stage_client::CReplicatedObject& object, EOOBJECTID id, const std::vector<int>& members);
CSSPacket DestroyMessage(EOOBJECTID id);
GUID ItemCode(std::int64_t row);
// The replicated object of an item row, by the item's class name; null for a kind the
// inventory does not carry.
std::unique_ptr<in_stage_client::CReplicatedObject> MakeItem(GameState& state, const CarriedItem& item,
                                                             const std::string& owner);

} // namespace gameserver
