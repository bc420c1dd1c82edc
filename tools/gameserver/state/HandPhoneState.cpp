/*
 * Stores friend groups, friends, left messages and board articles in the shared GameState, and
 * fills them from the configuration at each start. The functions prepare their SQL inside Read or
 * Transaction, so a check and the change that follows it see the same data. A friendship is two
 * rows, one per owner, each in a group of that owner, and either row can go without the other.
 * Requests that name a missing group or friend, or another account's, are answered with
 * kPhoneUnknown instead of an exception.
 */
#include "HandPhoneState.h"

#include "gameserver/GameServer.h"

namespace gameserver {

namespace {

// A file that has recorded this step never runs it again, so a later table change needs a new
// step, not an edit here. The key of friends puts a friend in one group per owner, and deleting a
// group deletes its friends rows.
const SchemaStep kHandPhoneSteps[] = {
    {"friend groups, friends, left messages, board articles",
     "CREATE TABLE friend_groups(id INTEGER PRIMARY KEY, owner TEXT NOT NULL, name TEXT NOT NULL, UNIQUE(owner, name));"
     "CREATE TABLE friends(owner TEXT NOT NULL, friend TEXT NOT NULL,"
     "  group_id INTEGER NOT NULL REFERENCES friend_groups(id) ON DELETE CASCADE, PRIMARY KEY(owner, friend));"
     "CREATE TABLE phone_messages(id INTEGER PRIMARY KEY, receiver TEXT NOT NULL, sender TEXT NOT NULL,"
     "  sent_at REAL NOT NULL, text TEXT NOT NULL, read INTEGER NOT NULL DEFAULT 0);"
     "CREATE TABLE board_articles(number INTEGER PRIMARY KEY, date REAL NOT NULL, title TEXT NOT NULL,"
     "  body TEXT NOT NULL);",
     nullptr},
};

// Returns the id of the owner's group, creating it when missing. The id is selected afterwards
// because an ignored insert would leave LastInsertId at some earlier row.
std::int64_t GroupNamed(GameState& state, const std::string& owner, const std::string& name)
{
    state.Prepare("INSERT OR IGNORE INTO friend_groups(owner, name) VALUES(?, ?)").With(owner, name).Run();
    Statement s = state.Prepare("SELECT id FROM friend_groups WHERE owner = ? AND name = ?");
    s.With(owner, name).Step();
    return s.Int(0);
}

void FillHandPhone(GameState& state, const Options& config)
{
    for (const FriendSeed& f : config.friendSeeds) {
        // The group is made even when the seed names no friend, so an empty group can be
        // configured.
        const std::int64_t group = GroupNamed(state, f.account, f.group);
        // A friend the player has moved to another group stays there, because the (owner, friend)
        // key is already taken and the insert is ignored.
        if (!f.friendId.empty())
            state.Prepare("INSERT OR IGNORE INTO friends(owner, friend, group_id) VALUES(?, ?, ?)")
                .With(f.account, f.friendId, group)
                .Run();
    }
    // A configured message is stored once, however often the server starts; like a
    // configured friend, one deleted is there again after the next start.
    for (const MessageSeed& m : config.messageSeeds)
        state
            .Prepare("INSERT INTO phone_messages(receiver, sender, sent_at, text) SELECT ?, ?, ?, ? WHERE NOT EXISTS"
                     " (SELECT 1 FROM phone_messages WHERE receiver = ? AND sender = ? AND sent_at = ? AND text = ?)")
            .With(m.receiver, m.sender, m.sentAt, m.text, m.receiver, m.sender, m.sentAt, m.text)
            .Run();
    // The number is the key, so a stored article keeps its title and body even if the
    // configuration now gives others for that number.
    for (const ArticleSeed& a : config.articles)
        state.Prepare("INSERT OR IGNORE INTO board_articles(number, date, title, body) VALUES(?, ?, ?, ?)")
            .With(std::int64_t{a.number}, a.date, a.title, a.body)
            .Run();
}

// A group that does not exist and one of another account both give false, so callers answer them
// alike.
bool OwnsGroup(GameState& state, const std::string& account, int group)
{
    Statement s = state.Prepare("SELECT 1 FROM friend_groups WHERE id = ? AND owner = ?");
    return s.With(std::int64_t{group}, account).Step();
}

// Expects the columns id, sender, sent_at and text in that order; MessagesOf reads its fifth
// column, the read flag, itself.
CPhoneMessage MessageFrom(const Statement& s)
{
    CPhoneMessage m;
    m.messageId = static_cast<int>(s.Int(0));
    m.sender = CString(s.Text(1));
    m.sentAt = COleDateTime(s.Real(2));
    m.text = CString(s.Text(3));
    return m;
}

// The SQL must have one placeholder when a number is given and none otherwise. No matching row
// gives nullopt.
std::optional<Article> ArticleWhere(GameState& state, const char* sql, std::optional<int> number)
{
    return state.Read([&]() -> std::optional<Article> {
        Statement s = state.Prepare(sql);
        if (number) s.With(std::int64_t{*number});
        if (!s.Step()) return std::nullopt;
        return Article{static_cast<int>(s.Int(0)), s.Real(1), s.Text(2), s.Text(3)};
    });
}

} // namespace

const StatePart& HandPhoneStatePart()
{
    static const StatePart part{"HandPhone", kHandPhoneSteps, FillHandPhone};
    return part;
}

std::vector<CFriendGroup> FriendGroupsOf(GameState& state, const std::string& account,
                                         const std::function<std::string(const std::string&)>& placeOf)
{
    // Groups come in order of creation and friends by account id. The place codes stay empty until
    // the second loop.
    std::vector<CFriendGroup> groups = state.Read([&] {
        std::vector<CFriendGroup> out;
        Statement g = state.Prepare("SELECT id, name FROM friend_groups WHERE owner = ? ORDER BY id");
        g.With(account);
        while (g.Step()) {
            CFriendGroup group;
            group.groupId = static_cast<int>(g.Int(0));
            group.name = CString(g.Text(1));
            // The left join keeps a friend without an accounts row. NULLIF turns an empty nickname
            // into NULL, so COALESCE shows the account id in both cases.
            Statement f = state.Prepare(
                "SELECT friends.friend, COALESCE(NULLIF(accounts.nickname, ''), friends.friend) FROM friends"
                " LEFT JOIN accounts ON accounts.id = friends.friend WHERE friends.group_id = ? ORDER BY friends.friend");
            f.With(g.Int(0));
            while (f.Step()) group.friends.push_back(CFriendEntry{CString(f.Text(0)), CString(f.Text(1)), CString()});
            out.push_back(std::move(group));
        }
        return out;
    });
    // Who is on line is asked outside the database's lock.
    for (CFriendGroup& group : groups)
        for (CFriendEntry& f : group.friends) {
            // An empty answer from placeOf counts as off line and is replaced by kOffLine.
            const std::string place = placeOf(f.userId.str());
            f.placeCode = CString(place.empty() ? std::string(kOffLine) : place);
        }
    return groups;
}

std::optional<int> AddFriendGroup(GameState& state, const std::string& account, const std::string& name)
{
    return state.Transaction([&]() -> std::optional<int> {
        state.Prepare("INSERT OR IGNORE INTO friend_groups(owner, name) VALUES(?, ?)").With(account, name).Run();
        // Zero changes means the account already has a group of that name. This must come before
        // LastInsertId, which would then return an older row's id.
        if (state.Changes() == 0) return std::nullopt;
        return static_cast<int>(state.LastInsertId());
    });
}

DWORD RenameFriendGroup(GameState& state, const std::string& account, int group, const std::string& name)
{
    return state.Transaction([&] {
        if (!OwnsGroup(state, account, group)) return kPhoneUnknown;
        // The UNIQUE(owner, name) rule would make the update throw; asking first turns that into
        // an answer. Leaving out the group's own id lets it be renamed to the name it has.
        Statement clash = state.Prepare("SELECT 1 FROM friend_groups WHERE owner = ? AND name = ? AND id <> ?");
        if (clash.With(account, name, std::int64_t{group}).Step()) return kPhoneUnknown;
        state.Prepare("UPDATE friend_groups SET name = ? WHERE id = ?").With(name, std::int64_t{group}).Run();
        return kPhoneDone;
    });
}

DWORD DeleteFriendGroup(GameState& state, const std::string& account, int group)
{
    return state.Transaction([&] {
        if (!OwnsGroup(state, account, group)) return kPhoneUnknown;
        // The account's friends in this group go with it through the cascade. The rows in which
        // those friends list the account stay.
        state.Prepare("DELETE FROM friend_groups WHERE id = ?").With(std::int64_t{group}).Run();
        return kPhoneDone;
    });
}

DWORD MoveFriendToGroup(GameState& state, const std::string& account, int group, const std::string& friendId)
{
    return state.Transaction([&] {
        // The foreign key proves only that the group exists, not whose it is.
        if (!OwnsGroup(state, account, group)) return kPhoneUnknown;
        state.Prepare("UPDATE friends SET group_id = ? WHERE owner = ? AND friend = ?")
            .With(std::int64_t{group}, account, friendId)
            .Run();
        // SQLite counts matched rows even if the value is the same, so moving a friend to its
        // present group is kPhoneDone.
        return state.Changes() == 0 ? kPhoneUnknown : kPhoneDone;
    });
}

DWORD DeleteFriend(GameState& state, const std::string& account, const std::string& friendId)
{
    return state.Transaction([&] {
        // Only the account's own row goes; the friend still lists the account.
        state.Prepare("DELETE FROM friends WHERE owner = ? AND friend = ?").With(account, friendId).Run();
        return state.Changes() == 0 ? kPhoneUnknown : kPhoneDone;
    });
}

void MakeFriends(GameState& state, const std::string& a, const std::string& b)
{
    state.Transaction([&] {
        // One pass for each direction, with the group looked up for that row's owner. Both are in
        // one transaction, so a failure cannot leave a one-sided friendship. A row that is already
        // there keeps its group.
        for (const auto& [owner, other] : {std::pair{a, b}, std::pair{b, a}}) {
            const std::int64_t group = GroupNamed(state, owner, kDefaultFriendGroup);
            state.Prepare("INSERT OR IGNORE INTO friends(owner, friend, group_id) VALUES(?, ?, ?)")
                .With(owner, other, group)
                .Run();
        }
    });
}

// Returns the accounts that list this one, not those it lists. After DeleteFriend(a, b),
// FriendsOf(b) lacks a, while FriendsOf(a) can still hold b.
std::vector<std::string> FriendsOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        std::vector<std::string> owners;
        Statement s = state.Prepare("SELECT owner FROM friends WHERE friend = ? ORDER BY owner");
        s.With(account);
        while (s.Step()) owners.push_back(s.Text(0));
        return owners;
    });
}

// Falls back to the account id for an unknown account or an empty nickname, as the query in
// FriendGroupsOf does.
std::string NicknameOf(GameState& state, const std::string& account)
{
    return state.Read([&] {
        Statement s = state.Prepare("SELECT nickname FROM accounts WHERE id = ?");
        std::string nick = s.With(account).Step() ? s.Text(0) : std::string();
        return nick.empty() ? account : nick;
    });
}

CPhoneMessage LeaveMessage(GameState& state, const std::string& receiver, const std::string& sender, double time,
                           const std::string& text)
{
    return state.Transaction([&] {
        state.Prepare("INSERT INTO phone_messages(receiver, sender, sent_at, text) VALUES(?, ?, ?, ?)")
            .With(receiver, sender, time, text)
            .Run();
        CPhoneMessage m;
        // Read before any other insert on the connection; the rest of the answer is built from the
        // arguments without reading the row back.
        m.messageId = static_cast<int>(state.LastInsertId());
        m.sender = CString(sender);
        m.sentAt = COleDateTime(time);
        m.text = CString(text);
        return m;
    });
}

void MessagesOf(GameState& state, const std::string& receiver, std::vector<CPhoneMessage>& unread,
                std::vector<CPhoneMessage>& read)
{
    state.Read([&] {
        // Ordering by id puts the oldest message first in both lists. Rows are appended, so
        // whatever the caller's vectors hold stays in front.
        Statement s =
            state.Prepare("SELECT id, sender, sent_at, text, read FROM phone_messages WHERE receiver = ? ORDER BY id");
        s.With(receiver);
        while (s.Step()) (s.Int(4) ? read : unread).push_back(MessageFrom(s));
    });
}

// The receiver is part of the condition, so an account can mark only its own messages. An id that
// matches nothing is passed over silently.
void MarkMessageRead(GameState& state, const std::string& receiver, int id)
{
    state.Transaction([&] {
        state.Prepare("UPDATE phone_messages SET read = 1 WHERE receiver = ? AND id = ?")
            .With(receiver, std::int64_t{id})
            .Run();
    });
}

void DeleteMessages(GameState& state, const std::string& receiver, int id)
{
    state.Transaction([&] {
        // An id of 0 clears all the receiver's messages. It cannot be mistaken for one, since
        // SQLite numbers these rows from 1.
        if (id == 0) state.Prepare("DELETE FROM phone_messages WHERE receiver = ?").With(receiver).Run();
        else
            state.Prepare("DELETE FROM phone_messages WHERE receiver = ? AND id = ?")
                .With(receiver, std::int64_t{id})
                .Run();
    });
}

std::optional<Article> ArticleOf(GameState& state, int number)
{
    return ArticleWhere(state, "SELECT number, date, title, body FROM board_articles WHERE number = ?", number);
}

// Newest means the highest number; the date is not consulted.
std::optional<Article> NewestArticle(GameState& state)
{
    return ArticleWhere(state, "SELECT number, date, title, body FROM board_articles ORDER BY number DESC LIMIT 1",
                        std::nullopt);
}

} // namespace gameserver
