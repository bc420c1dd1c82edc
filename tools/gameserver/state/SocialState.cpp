/*
 * Stores the social side of an account: profile, party, party invitations, status, skill uses and
 * jail requests. A party has no row of its own; it consists of member rows that name the same
 * leader, and the leader has such a row too. FillSocial feeds the configured parties through the
 * same JoinParty that serves later joins, so one set of rules covers both. Invitations,
 * acceptances and jail requests are settled by one conditional statement, and the number of rows
 * it changed tells whether it took effect.
 */
#include "SocialState.h"

#include "StateLists.h"
#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

// Member is the primary key of party_members, so nobody can be in two parties. In
// party_invitations the accepted flag belongs to the key, so an invitation and an acceptance can
// stand side by side for the same pair.
const SchemaStep kSocialSteps[] = {
    {"profiles, parties, invitations, jail requests",
     "CREATE TABLE profiles(account TEXT PRIMARY KEY REFERENCES accounts(id), role TEXT NOT NULL DEFAULT '',"
     "  like_points INTEGER NOT NULL DEFAULT 0, beauty_points INTEGER NOT NULL DEFAULT 0,"
     "  cute_points INTEGER NOT NULL DEFAULT 0, fun_points INTEGER NOT NULL DEFAULT 0,"
     "  lover_points INTEGER NOT NULL DEFAULT 0, friend_points INTEGER NOT NULL DEFAULT 0,"
     "  ratio REAL NOT NULL DEFAULT 0, mate TEXT NOT NULL DEFAULT '', houses TEXT NOT NULL DEFAULT '',"
     "  set_up INTEGER NOT NULL DEFAULT 0);"
     "CREATE TABLE party_members(member TEXT PRIMARY KEY, leader TEXT NOT NULL, joined INTEGER NOT NULL);"
     "CREATE TABLE party_invitations(inviter TEXT NOT NULL, invitee TEXT NOT NULL, accepted INTEGER NOT NULL,"
     "  PRIMARY KEY(inviter, invitee, accepted));"
     "CREATE TABLE jail_requests(id INTEGER PRIMARY KEY, staff TEXT NOT NULL, target TEXT NOT NULL,"
     "  room TEXT NOT NULL, hours INTEGER NOT NULL, answer INTEGER NOT NULL DEFAULT -1);",
     nullptr},
};

void FillSocial(GameState& state, const Options& config)
{
    for (const ProfileSeed& p : config.profiles) {
        // A profile row that already exists is left alone, so points and roles gained since are
        // not overwritten by the configuration.
        state
            .Prepare("INSERT OR IGNORE INTO profiles(account, role, like_points, beauty_points, cute_points,"
                     " fun_points, lover_points, friend_points, ratio, mate, houses, set_up)"
                     " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")
            .With(p.account, p.role, std::int64_t{p.flowers[0]}, std::int64_t{p.flowers[1]}, std::int64_t{p.flowers[2]},
                  std::int64_t{p.flowers[3]}, std::int64_t{p.lover}, std::int64_t{p.friends}, double{p.ratio}, p.mate,
                  p.houses)
            .Run();
    }
    // The configuration's parties, led by their first member, at every start; a member
    // who is in another party by then stays there.
    for (const Party& p : config.parties)
        for (size_t i = 1; i < p.members.size(); ++i) JoinParty(state, p.members.front(), p.members[i]);
}

} // namespace

const StatePart& SocialStatePart()
{
    static const StatePart part{"Social", kSocialSteps, &FillSocial};
    return part;
}

// Tells two cases apart: an unknown account gives nullopt, while a known account without a profile
// row gives a default record.
std::optional<ProfileRecord> ProfileOf(GameState& state, const std::string& account)
{
    return state.Read([&]() -> std::optional<ProfileRecord> {
        if (!state.Prepare("SELECT 1 FROM accounts WHERE id = ?").With(account).Step()) return std::nullopt;
        ProfileRecord r;
        // NULLIF turns an empty nickname into NULL and COALESCE then falls back to the stored
        // text. If mate is "m1" and that account has the nickname "Star", the result is "Star"; if
        // there is no such account, it is "m1".
        Statement s = state.Prepare("SELECT role, like_points, beauty_points, cute_points, fun_points, lover_points,"
                                    " friend_points, ratio,"
                                    // A mate who is an account goes by the nickname over its avatar.
                                    " COALESCE(NULLIF((SELECT nickname FROM accounts WHERE id = mate), ''), mate),"
                                    " houses FROM profiles WHERE account = ?");
        if (!s.With(account).Step()) return r;
        r.role = s.Text(0);
        for (int k = 0; k < 4; ++k) r.flowers[static_cast<size_t>(k)] = static_cast<LONG>(s.Int(1 + k));
        r.lover = static_cast<LONG>(s.Int(5));
        r.friends = static_cast<LONG>(s.Int(6));
        r.ratio = static_cast<float>(s.Real(7));
        r.mate = s.Text(8);
        r.houses = s.Text(9);
        return r;
    });
}

void StoreRole(GameState& state, const std::string& account, const std::string& role)
{
    state.Transaction([&] {
        // Selecting the id from accounts creates a profile only for an account that exists. For an
        // unknown one neither statement changes a row.
        state.Prepare("INSERT OR IGNORE INTO profiles(account) SELECT id FROM accounts WHERE id = ?")
            .With(account)
            .Run();
        state.Prepare("UPDATE profiles SET role = ? WHERE account = ?").With(role, account).Run();
    });
}

// Adds to one of the four flower counts and returns false for an unknown kind or account. The
// profile row is created first if needed, so the update has something to change.
bool AddFlowerPoint(GameState& state, const std::string& account, int kind, LONG points)
{
    // The order matches the flowers array that ProfileOf fills, so kind k here is flowers[k]
    // there. The range check below guards the index, and only these fixed names reach the SQL
    // text.
    static const char* const kColumns[] = {"like_points", "beauty_points", "cute_points", "fun_points"};
    if (kind < 0 || kind > 3) return false;
    return state.Transaction([&] {
        state.Prepare("INSERT OR IGNORE INTO profiles(account) SELECT id FROM accounts WHERE id = ?")
            .With(account)
            .Run();
        // MIN keeps the total within what a LONG can hold when it is read back. At the limit the
        // row still counts as changed, so the result stays true.
        state
            .Prepare(std::string("UPDATE profiles SET ") + kColumns[kind] + " = MIN(" + kColumns[kind] +
                     " + ?, 2147483647) WHERE account = ?")
            .With(std::int64_t{points}, account)
            .Run();
        return state.Changes() > 0;
    });
}

namespace {
// An empty string means that the account is in no party; a leader gets their own name back.
std::string LeaderOf(GameState& state, const std::string& account)
{
    Statement s = state.Prepare("SELECT leader FROM party_members WHERE member = ?");
    return s.With(account).Step() ? s.Text(0) : std::string();
}

// Ordered by joining number, which puts the leader first, because their row gets the lowest number
// when the party begins.
std::vector<std::string> MembersLed(GameState& state, const std::string& leader)
{
    std::vector<std::string> members;
    Statement s = state.Prepare("SELECT member FROM party_members WHERE leader = ? ORDER BY joined");
    s.With(leader);
    while (s.Step()) members.push_back(s.Text(0));
    return members;
}
} // namespace

std::vector<std::string> PartyOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        const std::string leader = LeaderOf(state, account);
        return leader.empty() ? std::vector<std::string>{} : MembersLed(state, leader);
    });
}

// Adds member to the party of leader and starts that party if there is none. Refuses if leader
// follows someone else, if member is already in a party, or if both are the same account.
bool JoinParty(GameState& state, const std::string& leader, const std::string& member)
{
    return state.Transaction([&] {
        const std::string led = LeaderOf(state, leader);
        if ((!led.empty() && led != leader) || !LeaderOf(state, member).empty() || leader == member) return false;
        // The numbers run across all parties and serve only for sorting. With 4 as the highest so
        // far, a new party gives its leader 5 and the member 6; the next to join gets 8, and the
        // gap does no harm.
        Statement next = state.Prepare("SELECT COALESCE(MAX(joined), 0) + 1 FROM party_members");
        next.Step();
        const std::int64_t order = next.Int(0);
        // Only a new party needs the leader's row. It points to itself, which is how LeaderOf
        // recognises a leader.
        if (led.empty())
            state.Prepare("INSERT INTO party_members(member, leader, joined) VALUES(?, ?, ?)")
                .With(leader, leader, order)
                .Run();
        state.Prepare("INSERT INTO party_members(member, leader, joined) VALUES(?, ?, ?)")
            .With(member, leader, order + 1)
            .Run();
        return true;
    });
}

// Returns the members as they were before the change, the leaver included, so a caller can tell
// everyone concerned. The list is empty if member was in no party.
std::vector<std::string> LeaveParty(GameState& state, const std::string& member)
{
    return state.Transaction([&] {
        const std::string leader = LeaderOf(state, member);
        if (leader.empty()) return std::vector<std::string>{};
        std::vector<std::string> before = MembersLed(state, leader);
        // A party ends when its leader goes or when only one member would be left. From A, B and C
        // led by A, B leaving keeps A and C; from A and B, either one leaving removes both rows.
        if (member == leader || before.size() <= 2)
            state.Prepare("DELETE FROM party_members WHERE leader = ?").With(leader).Run();
        else state.Prepare("DELETE FROM party_members WHERE member = ?").With(member).Run();
        return before;
    });
}

// Records an open invitation; repeating it while it is still open changes nothing.
void AddInvitation(GameState& state, const std::string& inviter, const std::string& invitee)
{
    state.Prepare("INSERT OR IGNORE INTO party_invitations(inviter, invitee, accepted) VALUES(?, ?, 0)")
        .With(inviter, invitee)
        .Run();
}

namespace {
// Deleting the row is also the test for it: only the call that removes it gets true, so one
// invitation or acceptance can be used once.
bool Take(GameState& state, const std::string& inviter, const std::string& invitee, int accepted)
{
    state.Prepare("DELETE FROM party_invitations WHERE inviter = ? AND invitee = ? AND accepted = ?")
        .With(inviter, invitee, accepted)
        .Run();
    return state.Changes() > 0;
}
} // namespace

bool TakeInvitation(GameState& state, const std::string& inviter, const std::string& invitee)
{
    return Take(state, inviter, invitee, 0);
}

// Stored apart from the invitation and without checking for one, so a caller that needs a valid
// invitation has to call TakeInvitation itself.
void AddAcceptance(GameState& state, const std::string& inviter, const std::string& invitee)
{
    state.Prepare("INSERT OR IGNORE INTO party_invitations(inviter, invitee, accepted) VALUES(?, ?, 1)")
        .With(inviter, invitee)
        .Run();
}

bool TakeAcceptance(GameState& state, const std::string& inviter, const std::string& invitee)
{
    return Take(state, inviter, invitee, 1);
}

// An unknown account reads as 0, the same as the default of a new account.
DWORD StatusOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT status FROM accounts WHERE id = ?");
        return s.With(account).Step() ? static_cast<DWORD>(s.Int(0)) : DWORD{0};
    });
}

void StoreStatus(GameState& state, const std::string& account, DWORD status)
{
    // Widened to 64 bits so that a status with its top bit set is stored as a positive number and
    // comes back unchanged through the cast in StatusOf.
    state.Prepare("UPDATE accounts SET status = ? WHERE id = ?").With(std::int64_t{status}, account).Run();
}

std::vector<LONG> SkillUsesOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT skills FROM accounts WHERE id = ?");
        return s.With(account).Step() ? SplitNumbers<LONG>(s.Text(0)) : std::vector<LONG>{};
    });
}

// Replaces the whole list, so uses must hold every count that is to be kept and not only the
// changed ones.
void StoreSkillUses(GameState& state, const std::string& account, const std::vector<LONG>& uses)
{
    state.Prepare("UPDATE accounts SET skills = ? WHERE id = ?").With(JoinNumbers(uses), account).Run();
}

// The returned id is what AnswerJailRequest needs later. The answer column starts at its default
// of -1, which means open.
std::int64_t AddJailRequest(GameState& state, const std::string& staff, const std::string& target,
                            const std::string& room, LONG hours)
{
    state.Prepare("INSERT INTO jail_requests(staff, target, room, hours) VALUES(?, ?, ?, ?)")
        .With(staff, target, room, std::int64_t{hours})
        .Run();
    return state.LastInsertId();
}

bool AnswerJailRequest(GameState& state, std::int64_t id, const std::string& target, bool accepted)
{
    // Matching the target keeps others from answering, and answer = -1 lets only the first answer
    // count. It becomes 1 or 0, so a second call matches no row and returns false.
    state.Prepare("UPDATE jail_requests SET answer = ? WHERE id = ? AND target = ? AND answer = -1")
        .With(accepted ? 1 : 0, id, target)
        .Run();
    return state.Changes() > 0;
}

// Lists answered requests as well as open ones, oldest first; the answer field tells them apart.
std::vector<JailRequest> JailRequestsOf(GameState& state, const std::string& target)
{
    return state.Read([&] {
        std::vector<JailRequest> list;
        Statement s = state.Prepare("SELECT id, staff, target, room, hours, answer FROM jail_requests WHERE target = ?"
                                    " ORDER BY id");
        s.With(target);
        while (s.Step())
            list.push_back(JailRequest{s.Int(0), s.Text(1), s.Text(2), s.Text(3), static_cast<LONG>(s.Int(4)),
                                       static_cast<int>(s.Int(5))});
        return list;
    });
}

} // namespace gameserver
