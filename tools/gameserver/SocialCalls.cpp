/*
 * Answers the social calls: profiles and roles, parties, skill uses, place names and jail
 * requests. Each answer first checks that the caller has a user name, then reads or changes the
 * game state, mostly through Guard with a fallback value for failure. News for other players goes
 * out as server calls to the machine they are on. Parties and jail both work as a request that is
 * stored, sent to the other player and answered in a later call, so the stored request links the
 * calls.
 */
#include "gameserver/SocialCalls.h"

#include "CallHelpers.h"

#include <algorithm>

#include "HandPhoneState.h"
#include "InventoryState.h"
#include "PlayerState.h"
#include "SocialState.h"
#include "StateGuard.h"
#include "gameserver/GameServer.h"
#include "gameserver/Stage.h"
#include "rpc/ServerMirror.h"

namespace gameserver {

namespace {

using Encode = CRHMRpcServerMirror::EncodeArgs;

constexpr DWORD kPartyRequested = 20121, kPartyResponded = 20123, kPartyChanged = 20127, kJailRequested = 20095;
constexpr DWORD kAnswered = 2, kUnknown = 1;
// One bit of the player's status, set by mode 2 and cleared by mode 3 of AnswerSetPartyInfo.
constexpr DWORD kRefusesInvitations = 0x2;
constexpr DWORD kSkillDone = 0, kSkillRefused = 1, kNoUsesLeft = 4;
constexpr int kSkills = 12;
constexpr LONG kJailRefused = 1, kJailAsked = 0;
// The longest jail a staff rank may give, in days (its last day item), plus 16 hours.
constexpr LONG kDaysOfRank[] = {0, 1, 3, 5, 7, 10};

// A user with no machine is skipped silently, and the call is not kept for later.
void SendToUser(GameServer& server, const std::string& user, const ServerCall& call)
{
    const SSMACHINEID machine = server.MachineOf(user);
    if (machine != SSMACHINEID::None) server.SendTo(machine, call);
}

// The call is encoded once and the same one goes to each listed member. The mode tells them
// whether name left (0) or joined (1).
void TellMembers(GameServer& server, const std::vector<std::string>& members, const std::string& name, int mode)
{
    const std::string nick = NicknameOf(server.State(), name);
    const ServerCall call =
        Call(kPartyChanged, [&](CSSPacket& a) { Encode::PT_PartyChanged(a, CString(name), CString(nick), mode); });
    for (const std::string& m : members) SendToUser(server, m, call);
}

// The rank counts only in the place the user is in now, as the staff list is read for that place.
// A user in no place or not on its staff gets 0, which AnswerSendPlayerToJail refuses.
int StaffRankOf(GameServer& server, const std::string& user)
{
    const std::string place = server.PlaceOfUser(user);
    if (place.empty()) return 0;
    for (const StaffMember& m : StaffOf(server.State(), place))
        if (m.name == user) return static_cast<int>(m.grade);
    return 0;
}

} // namespace

// When there is no profile, only result is written and the other outputs keep the values they came
// with.
void AnswerGetPlayerProfile(const InventoryCaller& c, const std::string& user, DWORD& result, LONG& level, float& ratio,
                            CString& role, LONG (&flowers)[4], LONG& lover, LONG& friends, CString& mate,
                            CString& houses)
{
    result = kUnknown;
    if (c.user.empty()) return;
    const std::optional<ProfileRecord> p =
        Guard([&] { return ProfileOf(c.server.State(), user); }, std::optional<ProfileRecord>{});
    if (!p) return;
    result = kAnswered;
    level = LevelOf(c.server.State(), user);
    ratio = p->ratio;
    role = CString(p->role);
    for (size_t k = 0; k < 4; ++k) flowers[k] = p->flowers[k];
    lover = p->lover;
    friends = p->friends;
    mate = CString(p->mate);
    houses = CString(p->houses);
}

void AnswerSetLocalPlayerRole(const InventoryCaller& c, const std::string& role)
{
    if (c.user.empty()) return;
    // The lambda returns true only to give Guard a value of the same type as its fallback. The
    // other store calls here follow this pattern.
    Guard(
        [&] {
            StoreRole(c.server.State(), c.user, role);
            return true;
        },
        false);
    // The own profile box shows the role from the player's own data.
    c.server.Places().SyncInventory(c.user);
}

// First step of joining a party. The invitation stored here is what AnswerReceiveParty looks for
// when the invitee answers. Inviting oneself or a player with no machine does nothing.
void AnswerMakeParty(const InventoryCaller& c, const std::string& invitee)
{
    if (c.user.empty() || invitee == c.user || c.server.MachineOf(invitee) == SSMACHINEID::None) return;
    GameState& state = c.server.State();
    Guard(
        [&] {
            AddInvitation(state, c.user, invitee);
            return true;
        },
        false);
    const std::string nick = NicknameOf(state, c.user);
    SendToUser(c.server, invitee, Call(kPartyRequested, [&](CSSPacket& a) {
                   Encode::PT_PartyRequested(a, CString(c.user), CString(nick));
               }));
}

// Second step of joining. Accepting does not join the party yet: it stores an acceptance, which
// the inviter's own AnswerSetPartyInfo call with mode 1 then uses. A refusal stores nothing, but
// the inviter is told of it too.
void AnswerReceiveParty(const InventoryCaller& c, const std::string& inviter, bool accept)
{
    if (c.user.empty()) return;
    GameState& state = c.server.State();
    // Only an answer to an invitation that was made reaches the inviter.
    const bool asked = Guard([&] { return TakeInvitation(state, inviter, c.user); }, false);
    if (!asked) return;
    if (accept)
        Guard(
            [&] {
                AddAcceptance(state, inviter, c.user);
                return true;
            },
            false);
    const std::string nick = NicknameOf(state, c.user);
    SendToUser(c.server, inviter, Call(kPartyResponded, [&](CSSPacket& a) {
                   Encode::PT_PartyResponded(a, CString(c.user), CString(nick), accept);
               }));
}

void AnswerGetPartyInfo(const InventoryCaller& c, std::vector<CPartyMember>& members)
{
    if (c.user.empty()) return;
    GameState& state = c.server.State();
    const std::vector<std::string> party = Guard([&] { return PartyOf(state, c.user); }, std::vector<std::string>{});
    for (size_t i = 0; i < party.size(); ++i) {
        CPartyMember m;
        // The first name in the party list is its leader and gets code 0, the others 1.
        // AnswerSetPartyInfo relies on the same order.
        m.code = i == 0 ? 0 : 1;
        m.userId = CString(party[i]);
        m.nickName = CString(NicknameOf(state, party[i]));
        m.level = static_cast<int>(LevelOf(state, party[i]));
        m.active = c.server.MachineOf(party[i]) != SSMACHINEID::None ? 1 : 0;
        members.push_back(m);
    }
}

// Mode 0 takes name out of the caller's party, 1 brings name in, and 2 and 3 turn the caller's
// refusal of invitations on and off, without using name. Other modes do nothing.
void AnswerSetPartyInfo(const InventoryCaller& c, const std::string& name, int mode)
{
    if (c.user.empty()) return;
    GameState& state = c.server.State();
    switch (mode) {
    case 0: {
        const std::vector<std::string> party =
            Guard([&] { return PartyOf(state, c.user); }, std::vector<std::string>{});
        // The leader releases anyone; a member only itself.
        const bool leader = !party.empty() && party.front() == c.user;
        // With a party of A, B and C led by A, A may release any of the three, B may release only
        // B, and B naming C is ignored. A name outside the party is ignored even from the leader.
        if (std::find(party.begin(), party.end(), name) == party.end() || (!leader && name != c.user)) return;
        const std::vector<std::string> before =
            Guard([&] { return LeaveParty(state, name); }, std::vector<std::string>{});
        TellMembers(c.server, before, name, 0);
        return;
    }
    case 1: {
        // Without a stored acceptance the join is not tried, so a caller cannot pull in a player
        // who has not agreed.
        if (!Guard([&] { return TakeAcceptance(state, c.user, name); }, false)) return;
        if (!Guard([&] { return JoinParty(state, c.user, name); }, false)) return;
        // The party is read after the join so that the newcomer is told along with the others.
        TellMembers(c.server, PartyOf(state, c.user), name, 1);
        return;
    }
    case 2:
    case 3: {
        const DWORD before = StatusOf(state, c.user);
        // Only the one bit changes: a status of 0x5 becomes 0x7 in mode 2, and mode 3 turns it
        // back to 0x5.
        const DWORD after = mode == 2 ? before | kRefusesInvitations : before & ~kRefusesInvitations;
        Guard(
            [&] {
                StoreStatus(state, c.user, after);
                return true;
            },
            false);
        c.server.Places().SetAvatarStatus(c.id, after);
        return;
    }
    default: return;
    }
}

// Spends one use of a skill and returns in amount how many are left. The result starts as refused,
// so each early return without its own code is a refusal with amount 0.
void AnswerUseSkill(const InventoryCaller& c, SSMACHINEID target, DWORD skill, int& amount, DWORD& result)
{
    amount = 0;
    result = kSkillRefused;
    if (c.user.empty()) return;
    // The wait for a bite (no skill bits) names no avatar and costs nothing.
    if (skill == 0) {
        result = kSkillDone;
        return;
    }
    if (c.server.UserOf(target).empty()) return;
    // A skill is a single bit from 8 (index 0) to 0x4000 (index 11). For example 0x20 is 8 << 2
    // and gives index 2, while two bits together, such as 0x18, match none and leave -1.
    int index = -1;
    for (int k = 0; k < kSkills; ++k)
        if (skill == (8u << k)) index = k;
    // The first skill is free: it succeeds without touching the stored uses, and amount stays 0.
    if (index == 0) {
        result = kSkillDone;
        return;
    }
    if (index < 0) return;
    GameState& state = c.server.State();
    std::vector<LONG> uses = Guard([&] { return SkillUsesOf(state, c.user); }, std::vector<LONG>{});
    // Missing entries are filled with 0, so the index below is in range. If the uses could not be
    // read, the list is all zeros and the answer is kNoUsesLeft.
    uses.resize(kSkills, 0);
    // A reference into the list, so lowering it also changes what is stored and sent to the place
    // below. If storing fails, the place is not updated and the result stays refused.
    LONG& left = uses[static_cast<size_t>(index)];
    if (left <= 0) {
        result = kNoUsesLeft;
        return;
    }
    --left;
    if (!Guard(
            [&] {
                StoreSkillUses(state, c.user, uses);
                return true;
            },
            false))
        return;
    c.server.Places().SetSkillUses(c.id, uses);
    amount = static_cast<int>(left);
    result = kSkillDone;
}

void AnswerGetBuildingFullName(const InventoryCaller& c, const std::string& place, DWORD& result, CString& name)
{
    result = kUnknown;
    if (c.user.empty()) return;
    const std::optional<PlaceSetting> p =
        Guard([&] { return PlaceOf(c.server.State(), place); }, std::optional<PlaceSetting>{});
    if (!p) return;
    result = kAnswered;
    // A place without a title is answered with the name it was asked by.
    name = CString(p->title.empty() ? place : p->title);
}

LONG AnswerSendPlayerToJail(const InventoryCaller& c, const std::string& target, const std::string& room, LONG hours)
{
    if (c.user.empty() || target == c.user || c.server.MachineOf(target) == SSMACHINEID::None) return kJailRefused;
    const int rank = StaffRankOf(c.server, c.user);
    // Rank 1 may give up to 1 * 24 + 16 = 40 hours and rank 5 up to 256. Ranks above 5 use the
    // last entry, which keeps the index inside the table. Rank 0 is refused before the table is
    // read.
    if (rank <= 0 || hours <= 0 || hours > kDaysOfRank[std::min(rank, 5)] * 24 + 16) return kJailRefused;
    GameState& state = c.server.State();
    // The fallback of 0 counts as failure, so an id must be positive. It is sent to the target,
    // whose client names it as the request in AnswerGoToJailAnswer.
    const std::int64_t id = Guard([&] { return AddJailRequest(state, c.user, target, room, hours); }, std::int64_t{0});
    if (id <= 0) return kJailRefused;
    const std::string nick = NicknameOf(state, c.user);
    SendToUser(c.server, target, Call(kJailRequested, [&](CSSPacket& a) {
                   Encode::GoToJailRequested(a, CString(c.user), CString(nick), CString(room), static_cast<int>(id));
               }));
    return kJailAsked;
}

void AnswerGoToJailAnswer(const InventoryCaller& c, int request, bool accept)
{
    if (c.user.empty()) return;
    // The caller's name goes with the request id so the answer is tied to the player giving it.
    // The outcome is not reported back to the caller.
    Guard([&] { return AnswerJailRequest(c.server.State(), request, c.user, accept); }, false);
}

} // namespace gameserver
