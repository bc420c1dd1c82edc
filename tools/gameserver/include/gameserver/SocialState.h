// The social part of the game state: each account's profile (role, points, mate and
// houses), the parties with their members in joining order, the party invitations
// waiting for an answer, and the jail requests of the staff with their answers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "GameState.h"

namespace gameserver {

struct ProfileRecord {
    std::string role;
    std::array<LONG, 4> flowers{}; // like, beauty, cute, fun
    LONG lover = 0, friends = 0;
    float ratio = 0;
    std::string mate; // the nickname when the mate is an account, else the text as kept
    std::string houses;
};

// The account's profile (an account without a profile line has an empty one); none
// for an unknown account.
std::optional<ProfileRecord> ProfileOf(GameState& state, const std::string& account);
void StoreRole(GameState& state, const std::string& account, const std::string& role);
// A flower of the kind (0 like, 1 beauty, 2 cute, 3 fun) given to the account adds
// to that point; false for another kind or an unknown account.
bool AddFlowerPoint(GameState& state, const std::string& account, int kind, LONG points);

// The party an account is in: its leader first, then the members in joining order.
std::vector<std::string> PartyOf(GameState& state, const std::string& account);
// Adds the member to the leader's party (made with the leader when it has none);
// false when the member is in a party already or the leader is a member elsewhere.
bool JoinParty(GameState& state, const std::string& leader, const std::string& member);
// The member leaves its party; the party ends when its leader leaves or one member
// would be left alone. The members before the change.
std::vector<std::string> LeaveParty(GameState& state, const std::string& member);

void AddInvitation(GameState& state, const std::string& inviter, const std::string& invitee);
// Takes the invitation from the waiting ones; false when there was none.
bool TakeInvitation(GameState& state, const std::string& inviter, const std::string& invitee);
// Marks an accepted invitation, which the inviter's add then uses up.
void AddAcceptance(GameState& state, const std::string& inviter, const std::string& invitee);
bool TakeAcceptance(GameState& state, const std::string& inviter, const std::string& invitee);

// The account's status flags and skill uses (the Players part's columns).
DWORD StatusOf(GameState& state, const std::string& account);
void StoreStatus(GameState& state, const std::string& account, DWORD status);
std::vector<LONG> SkillUsesOf(GameState& state, const std::string& account);
void StoreSkillUses(GameState& state, const std::string& account, const std::vector<LONG>& uses);

struct JailRequest {
    std::int64_t id = 0;
    std::string staff, target, room;
    LONG hours = 0;
    int answer = -1; // -1 none yet, 0 refused, 1 accepted
};
std::int64_t AddJailRequest(GameState& state, const std::string& staff, const std::string& target,
                            const std::string& room, LONG hours);
// Records the target's answer to its open request of that id; false when it has none.
bool AnswerJailRequest(GameState& state, std::int64_t id, const std::string& target, bool accepted);
std::vector<JailRequest> JailRequestsOf(GameState& state, const std::string& target);

} // namespace gameserver
