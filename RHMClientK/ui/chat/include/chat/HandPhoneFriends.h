// The hand phone's friends page: the friend tree loaded whole from the server, group
// and friend edits that change the tree only when the server answers 0, friendship
// asked and answered both ways, and the friends' log-on colours.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "chat/FXFriendTreeList.h"
#include "chat/HandPhoneCalls.h"

namespace chat {

inline constexpr FXColor kGroupColour = 0xFF0358AA;
inline constexpr FXColor kOnLineColour = 0xFFFF3600;
inline constexpr FXColor kLoggedOffColour = 0xFF0A220A;
inline constexpr size_t kNicknameBytes = 16;
inline constexpr char kLoggedOffState[] = "0000000000";

class IHandPhoneFriendCalls : public IFriendMoveCalls {
public:
    virtual bool GetHandPhoneData(std::vector<CFriendGroup>& groups) = 0;
    virtual bool AddFriendGroup(const std::string& name, int& groupId, DWORD& result) = 0;
    virtual bool RenameFriendGroup(int groupId, const std::string& name, DWORD& result) = 0;
    virtual bool DeleteFriendGroup(int groupId, DWORD& result) = 0;
    virtual bool DeleteFriend(const std::string& friendId, DWORD& result) = 0;
    virtual bool RequestInsertingFriendList(SSMACHINEID target) = 0;
    virtual bool ResponseInsertingFriendList(SSMACHINEID requester, bool accept) = 0;
};

// What the friends page shows outside the tree.
class IHandPhoneFriendHost : public IHandPhoneNotices {
public:
    // An OK box (title: language string 35).
    virtual void MessageBox(const std::string& text) = 0;
    // A line of the chat history from "!system".
    virtual void HistoryLine(const std::string& text) = 0;
    virtual std::string UiString(int number) = 0;
    // A Yes/No box (title: language string 35) whose answer goes to
    // HandPhoneFriends::AnswerFriendRequest with the requester.
    virtual void AskFriendship(const std::string& text, SSMACHINEID requester) = 0;
};

// The calls through the client's proxy.
class ProxyHandPhoneFriendCalls : public IHandPhoneFriendCalls {
public:
    explicit ProxyHandPhoneFriendCalls(CRHMRpcClientToServer_Proxy& proxy) : m_proxy(&proxy) {}
    bool MoveFriendToGroup(int groupId, const std::string& friendId, DWORD& result) override;
    bool GetHandPhoneData(std::vector<CFriendGroup>& groups) override;
    bool AddFriendGroup(const std::string& name, int& groupId, DWORD& result) override;
    bool RenameFriendGroup(int groupId, const std::string& name, DWORD& result) override;
    bool DeleteFriendGroup(int groupId, DWORD& result) override;
    bool DeleteFriend(const std::string& friendId, DWORD& result) override;
    bool RequestInsertingFriendList(SSMACHINEID target) override;
    bool ResponseInsertingFriendList(SSMACHINEID requester, bool accept) override;

private:
    CRHMRpcClientToServer_Proxy* m_proxy;
};

// A nickname longer than 16 bytes: its first 16 bytes (one less where a two-byte
// character would be cut) and "..".
std::string ShortNickname(const std::string& nickname);

class HandPhoneFriends {
public:
    HandPhoneFriends(FXFriendTreeList& tree, IHandPhoneFriendCalls& calls, IHandPhoneFriendHost& host);

    // Replaces every row with the server's list; a failed call leaves the tree.
    void Load();
    // Group edits and friend deletion; each true when the tree changed.
    bool AddGroup(const std::string& name);
    bool RenameGroup(FXTreeItem* row, const std::string& name);
    bool DeleteGroup(FXTreeItem* row);
    bool DeleteFriend(FXTreeItem* row);
    // Whether the avatar with this nickname is none of the friends (no avatar: false).
    bool IsNotFriend(const std::optional<std::string>& nickname) const;
    // Asks the shown avatar for friendship (owner machine none: an error box).
    void RequestFriend(const std::string& nickname, SSMACHINEID owner);
    // Another user asks: the Yes/No box with the requester's name and string 967.
    void OnFriendRequest(SSMACHINEID requester, const std::string& name);
    // The answer to another user's request.
    void AnswerFriendRequest(SSMACHINEID requester, bool yes);
    // The answer to our request: accountName is the present player with that nickname
    // ("" when none is here).
    void OnFriendResponse(const std::string& accountName, const std::string& nickname, bool accepted);
    void OnFriendOnline(const std::string& accountName, bool announce, bool noticeOption);
    void OnFriendOffline(const std::string& accountName);

    FXTreeItem* DefaultGroup() const { return m_defaultGroup; }
    bool IsDefaultGroup(const FXTreeItem* row) const;

private:
    FXTreeItem* addFriendRow(FXTreeItem* group, const std::string& account, const std::string& nickname);
    FXTreeItem* findFriend(const std::string& account) const;

    FXFriendTreeList* m_tree;
    IHandPhoneFriendCalls* m_calls;
    IHandPhoneFriendHost* m_host;
    // Account names, owned here for the rows that point at them; never removed.
    std::set<std::string> m_names;
    FXTreeItem* m_defaultGroup = nullptr;
};

} // namespace chat
