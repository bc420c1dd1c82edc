// The flower and tarot calls the stand-in answers: flowers taken from the caller's
// four counts into a vase or to another avatar, and a tarot reading relayed to its
// receiver, whose receipt goes back to the sender.
#pragma once

#include <string>

#include "gameserver/InventoryCalls.h"

namespace gameserver {

// 0: one flower of the kind left the caller's counts (replicated) for the vase
// furniture; 1 for no flower of that kind, no furniture, or nobody logged on.
DWORD AnswerMoveFlowerToVase(const InventoryCaller& c, LONG kind, const EOOBJECTID& vase);
// 0: the target user is logged on and one flower of the kind left the caller's
// counts; 2 when the target is not present; 1 when the caller holds none.
DWORD AnswerSendFlowerToTarget(const InventoryCaller& c, const std::string& target, LONG kind);
// The reading goes to the target's connection (20099) with the sender's user id and
// shown name; nothing for a target that is nobody or the sender.
void RelayTaroCard(const InventoryCaller& c, SSMACHINEID target, int card, bool reversed, int kind,
                   const std::string& text);
// The receipt goes to the sender's connection (20101) with the receiver's shown name.
void RelayTaroReceipt(const InventoryCaller& c, SSMACHINEID origin);

} // namespace gameserver
