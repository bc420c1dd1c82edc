// The hand phone in the game state: each account's friend groups and friends, the
// messages left for it, and the official board's articles.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameState.h"
#include "rpc/Records.h"

namespace gameserver {

// The group a new friendship lands in on both sides (the client's language string 963
// of the sample installation names it the same).
inline constexpr char kDefaultFriendGroup[] = "Friends";
// The log-on state of a friend who is not on line.
inline constexpr char kOffLine[] = "0000000000";
// Results of the editing calls.
inline constexpr DWORD kPhoneDone = 0, kPhoneUnknown = 1;

struct Article {
    int number = 0;
    double date = 0; // days since 1899-12-30
    std::string title, body;
};

// The account's groups in id order, each with its friends in name order; placeOf gives
// an on-line friend's place code (empty: off line, shown as kOffLine).
std::vector<CFriendGroup> FriendGroupsOf(GameState& state, const std::string& account,
                                         const std::function<std::string(const std::string&)>& placeOf);
// The new group's id, or none when the account has a group of that name already.
std::optional<int> AddFriendGroup(GameState& state, const std::string& account, const std::string& name);
DWORD RenameFriendGroup(GameState& state, const std::string& account, int group, const std::string& name);
// Its friends go with it.
DWORD DeleteFriendGroup(GameState& state, const std::string& account, int group);
DWORD MoveFriendToGroup(GameState& state, const std::string& account, int group, const std::string& friendId);
DWORD DeleteFriend(GameState& state, const std::string& account, const std::string& friendId);
// Each gets the other in the default group (made when missing); one transaction.
void MakeFriends(GameState& state, const std::string& a, const std::string& b);
// The accounts that have this one among their friends.
std::vector<std::string> FriendsOf(GameState& state, const std::string& account);
std::string NicknameOf(GameState& state, const std::string& account);

// Stores a message for the receiver; the record as it was stored (its new id).
CPhoneMessage LeaveMessage(GameState& state, const std::string& receiver, const std::string& sender, double time,
                           const std::string& text);
// The receiver's unread and read messages, in id order.
void MessagesOf(GameState& state, const std::string& receiver, std::vector<CPhoneMessage>& unread,
                std::vector<CPhoneMessage>& read);
void MarkMessageRead(GameState& state, const std::string& receiver, int id);
// One of the receiver's messages, or all of them with id 0.
void DeleteMessages(GameState& state, const std::string& receiver, int id);

std::optional<Article> ArticleOf(GameState& state, int number);
std::optional<Article> NewestArticle(GameState& state);

} // namespace gameserver
