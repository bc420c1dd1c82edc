// The social calls as the stand-in answers them from its game state: profiles and
// roles, parties (invitations, answers, members and the acceptance setting), skills
// with their uses, place names, and the staff's jail requests with their answers.
#pragma once

#include <string>
#include <vector>

#include "gameserver/InventoryCalls.h"
#include "rpc/Records.h"

namespace gameserver {

// 10037: answered 2 with the account's level and profile; 1 for an unknown account.
void AnswerGetPlayerProfile(const InventoryCaller& c, const std::string& user, DWORD& result, LONG& level, float& ratio,
                            CString& role, LONG (&flowers)[4], LONG& lover, LONG& friends, CString& mate,
                            CString& houses);
// 10035: stored as the caller's role.
void AnswerSetLocalPlayerRole(const InventoryCaller& c, const std::string& role);
// 10283: the invitee hears of it (20121 with the inviter's nickname).
void AnswerMakeParty(const InventoryCaller& c, const std::string& invitee);
// 10285: the inviter hears the answer (20123) to an invitation it made.
void AnswerReceiveParty(const InventoryCaller& c, const std::string& inviter, bool accept);
// 10287: the caller's party, leader first.
void AnswerGetPartyInfo(const InventoryCaller& c, std::vector<CPartyMember>& members);
// 10289: 0 removes the named member (the leader's name or a party of two ends it),
// 1 adds a user who accepted the caller's invitation, 2 and 3 set and clear the
// caller's refusal of invitations (status bit 0x2). Every member hears of a change
// (20127).
void AnswerSetPartyInfo(const InventoryCaller& c, const std::string& name, int mode);
// 10303: skill n costs one of the caller's uses of it (4 when none is left); the
// answer counts the uses left. Skill 0 and the fishing notice (no bit) cost nothing.
void AnswerUseSkill(const InventoryCaller& c, SSMACHINEID target, DWORD skill, int& amount, DWORD& result);
// 10131: 2 and the place's title; 1 for a place the server does not know.
void AnswerGetBuildingFullName(const InventoryCaller& c, const std::string& place, DWORD& result, CString& name);
// 10275: staff of the caller's place within the hours its rank allows send an on-line
// user a question (20095); 0 when asked, 1 refused.
LONG AnswerSendPlayerToJail(const InventoryCaller& c, const std::string& target, const std::string& room, LONG hours);
// 10281: the answer to the caller's own open request is recorded.
void AnswerGoToJailAnswer(const InventoryCaller& c, int request, bool accept);

} // namespace gameserver
