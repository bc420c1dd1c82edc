/*
 * Keeps the friends tree in step with the server. User edits go to the server first, through the
 * thin proxy wrappers, and change the tree after it has agreed; notices from the server change the
 * tree directly. Groups are the top rows and friends their children. A friend row carries a
 * pointer to its account name, which is how later notices find it, since the visible text is a
 * shortened nickname. Load must have found the default group before an accepted friend can be
 * filed under it.
 */
#include "chat/HandPhoneFriends.h"

#include "app/UiFormat.h"
#include "rpc/Proxy.h"

namespace chat {

namespace {
constexpr int kDefaultGroupString = 963, kAlreadyFriendString = 964, kRequestString = 967;
constexpr int kAcceptedString = 968, kRefusedString = 969, kLoggedOnString = 284;
} // namespace

namespace {
constexpr SSMACHINEID kFriendsNone = SSMACHINEID::None;
} // namespace

bool ProxyHandPhoneFriendCalls::MoveFriendToGroup(int groupId, const std::string& friendId, DWORD& result)
{
    return m_proxy->HP_MoveFriendToGroup(kFriendsNone, kFriendsNone, groupId, CString(friendId), result) == RPC_OK;
}

bool ProxyHandPhoneFriendCalls::GetHandPhoneData(std::vector<CFriendGroup>& groups)
{
    return m_proxy->HP_GetHandPhoneData(kFriendsNone, kFriendsNone, groups) == RPC_OK;
}

// The returned bool tells that the call went through, while result holds the server's own answer,
// so callers have to check both. groupId is filled in by the call.
bool ProxyHandPhoneFriendCalls::AddFriendGroup(const std::string& name, int& groupId, DWORD& result)
{
    return m_proxy->HP_AddFriendGroup(kFriendsNone, kFriendsNone, groupId, CString(name), result) == RPC_OK;
}

bool ProxyHandPhoneFriendCalls::RenameFriendGroup(int groupId, const std::string& name, DWORD& result)
{
    return m_proxy->HP_RenameFriendGroup(kFriendsNone, kFriendsNone, groupId, CString(name), result) == RPC_OK;
}

bool ProxyHandPhoneFriendCalls::DeleteFriendGroup(int groupId, DWORD& result)
{
    return m_proxy->HP_DeleteFriendGroup(kFriendsNone, kFriendsNone, groupId, result) == RPC_OK;
}

bool ProxyHandPhoneFriendCalls::DeleteFriend(const std::string& friendId, DWORD& result)
{
    return m_proxy->HP_DeleteFriend(kFriendsNone, kFriendsNone, CString(friendId), result) == RPC_OK;
}

bool ProxyHandPhoneFriendCalls::RequestInsertingFriendList(SSMACHINEID target)
{
    return m_proxy->HP_RequestInsertingFriendList(kFriendsNone, kFriendsNone, target) == RPC_OK;
}

bool ProxyHandPhoneFriendCalls::ResponseInsertingFriendList(SSMACHINEID requester, bool accept)
{
    return m_proxy->HP_ResponseInsertingFriendList(kFriendsNone, kFriendsNone, requester, accept) == RPC_OK;
}

// Cuts by bytes without splitting a two-byte character: a byte of 0x80 or more counts as the first
// of a pair. With a limit of 5, three such pairs end at 2, 4 and 6, so the cut falls at 4 and two
// characters remain. The two dots come on top of the limit.
std::string ShortNickname(const std::string& nickname)
{
    if (nickname.size() <= kNicknameBytes) return nickname;
    size_t at = 0;
    while (at < nickname.size()) {
        const size_t next = at + (static_cast<unsigned char>(nickname[at]) >= 0x80 ? 2 : 1);
        if (next > kNicknameBytes) break;
        at = next;
    }
    return nickname.substr(0, at) + "..";
}

// Plain pointers are kept, so the tree, the calls and the host must outlive this object.
HandPhoneFriends::HandPhoneFriends(FXFriendTreeList& tree, IHandPhoneFriendCalls& calls, IHandPhoneFriendHost& host)
    : m_tree(&tree), m_calls(&calls), m_host(&host)
{
    m_tree->setMoveCalls(&calls);
}

// The default group is known by its text alone, compared with the UI string. A null row or a
// friend row gives false.
bool HandPhoneFriends::IsDefaultGroup(const FXTreeItem* row) const
{
    return row && !row->getParent() && row->getText() == m_host->UiString(kDefaultGroupString);
}

FXTreeItem* HandPhoneFriends::addFriendRow(FXTreeItem* group, const std::string& account, const std::string& nickname)
{
    // The set keeps one copy of each account, and a repeated account gets the existing string
    // back. Rows point into this set, so an entry must not be erased while a row still uses it.
    const std::string& name = *m_names.insert(account).first;
    FXTreeItem* row = m_tree->appendItem(group, ShortNickname(nickname));
    // The const_cast is there because the row's data is a plain void pointer. The string is a key
    // of the set and must not be changed through it.
    row->setData(const_cast<std::string*>(&name));
    row->setDraggable(true);
    return row;
}

// Fetches before clearing, so a failed call leaves the old tree on screen.
void HandPhoneFriends::Load()
{
    std::vector<CFriendGroup> groups;
    if (!m_calls->GetHandPhoneData(groups)) {
        m_host->ErrorBox("Error: HP_GetHandPhoneData");
        return;
    }
    m_tree->clearItems();
    // The old pointer named a row that clearItems has just removed. It stays null when no group
    // bears the default name, and if several do, the last one wins.
    m_defaultGroup = nullptr;
    for (const CFriendGroup& g : groups) {
        FXTreeItem* group = m_tree->appendItem(nullptr, g.name.str());
        FXFriendTreeList::SetGroupId(group, g.groupId);
        group->setTextColor(kGroupColour);
        group->setDropAllowed(true);
        group->setExpanded(true);
        for (const CFriendEntry& f : g.friends) {
            FXTreeItem* row = addFriendRow(group, f.userId.str(), f.nickName.str());
            // Any place code other than the logged-off state counts as being on line; logged-off
            // friends keep the row's initial colour.
            if (f.placeCode.str() != kLoggedOffState) row->setTextColor(kOnLineColour);
        }
        if (IsDefaultGroup(group)) m_defaultGroup = group;
    }
}

bool HandPhoneFriends::AddGroup(const std::string& name)
{
    if (name.empty()) return false;
    int id = 0;
    // Starting at 1 makes a call that never writes result count as refused, because 0 is the one
    // value taken as success. The other edits below do the same.
    DWORD result = 1;
    if (!m_calls->AddFriendGroup(name, id, result) || result != 0) return false;
    FXTreeItem* group = m_tree->appendItem(nullptr, name);
    FXFriendTreeList::SetGroupId(group, id);
    group->setTextColor(kGroupColour);
    group->setDropAllowed(true);
    return true;
}

bool HandPhoneFriends::RenameGroup(FXTreeItem* row, const std::string& name)
{
    // Friend rows have a parent and are turned away here, as is the default group, whose text must
    // stay as it is for IsDefaultGroup to recognise it.
    if (!row || row->getParent() || IsDefaultGroup(row) || name.empty()) return false;
    DWORD result = 1;
    if (!m_calls->RenameFriendGroup(FXFriendTreeList::GroupIdOf(row), name, result) || result != 0) return false;
    row->setText(name);
    m_tree->update();
    return true;
}

bool HandPhoneFriends::DeleteGroup(FXTreeItem* row)
{
    if (!row || row->getParent() || IsDefaultGroup(row)) return false;
    DWORD result = 1;
    if (!m_calls->DeleteFriendGroup(FXFriendTreeList::GroupIdOf(row), result) || result != 0) return false;
    // The row goes last, since its group id was still needed for the call. Its friends' names stay
    // in m_names.
    m_tree->removeItem(row);
    return true;
}

bool HandPhoneFriends::DeleteFriend(FXTreeItem* row)
{
    const std::string* account = FXFriendTreeList::AccountOf(row);
    if (!account) return false;
    DWORD result = 1;
    if (!m_calls->DeleteFriend(*account, result) || result != 0) return false;
    m_tree->removeItem(row);
    return true;
}

// Compares with the text shown in the tree, not with accounts. Without a nickname the answer is
// false, so nobody is offered as a possible friend.
bool HandPhoneFriends::IsNotFriend(const std::optional<std::string>& nickname) const
{
    if (!nickname) return false;
    for (FXTreeItem* g = m_tree->getFirstItem(); g; g = g->getNext())
        for (FXTreeItem* f = g->getFirst(); f; f = f->getNext())
            if (f->getText() == *nickname) return false;
    return true;
}

// Sends the request and adds no row; that waits for OnFriendResponse. A missing owner is caught
// before the server is asked.
void HandPhoneFriends::RequestFriend(const std::string& nickname, SSMACHINEID owner)
{
    if (!IsNotFriend(nickname)) {
        m_host->MessageBox(m_host->UiString(kAlreadyFriendString));
        return;
    }
    if (owner == SSMACHINEID::None) {
        m_host->ErrorBox("ssmTarget == NULL");
        return;
    }
    if (!m_calls->RequestInsertingFriendList(owner)) m_host->ErrorBox("Error: HP_RequestInsertingFriendList");
}

void HandPhoneFriends::OnFriendRequest(SSMACHINEID requester, const std::string& name)
{
    m_host->AskFriendship(name + m_host->UiString(kRequestString), requester);
}

void HandPhoneFriends::AnswerFriendRequest(SSMACHINEID requester, bool yes)
{
    if (!m_calls->ResponseInsertingFriendList(requester, yes))
        m_host->ErrorBox("Error: HP_ResponseInsertingFriendList");
}

// On acceptance the row is added under the default group, and the message uses the row's text, so
// a long nickname appears there in its shortened form. A refusal leaves the tree alone and does
// not use the account.
void HandPhoneFriends::OnFriendResponse(const std::string& accountName, const std::string& nickname, bool accepted)
{
    if (!accepted) {
        m_host->MessageBox(nickname + m_host->UiString(kRefusedString));
        return;
    }
    FXTreeItem* row = addFriendRow(m_defaultGroup, accountName, nickname);
    m_host->MessageBox(row->getText() + m_host->UiString(kAcceptedString));
}

// Walks two levels, groups and then their friends, and returns the first row whose account matches
// exactly, or null.
FXTreeItem* HandPhoneFriends::findFriend(const std::string& account) const
{
    for (FXTreeItem* g = m_tree->getFirstItem(); g; g = g->getNext())
        for (FXTreeItem* f = g->getFirst(); f; f = f->getNext())
            if (const std::string* name = FXFriendTreeList::AccountOf(f); name && *name == account) return f;
    return nullptr;
}

void HandPhoneFriends::OnFriendOnline(const std::string& accountName, bool announce, bool noticeOption)
{
    FXTreeItem* row = findFriend(accountName);
    if (!row) return;
    row->setTextColor(kOnLineColour);
    m_tree->update();
    // The colour changes in any case; the history line needs both the server's wish to announce
    // and the user's option.
    if (announce && noticeOption)
        m_host->HistoryLine(FormatUiTextOrValues(m_host->UiString(kLoggedOnString), {row->getText()}));
}

void HandPhoneFriends::OnFriendOffline(const std::string& accountName)
{
    if (FXTreeItem* row = findFriend(accountName)) {
        row->setTextColor(kLoggedOffColour);
        m_tree->update();
    }
}

} // namespace chat
