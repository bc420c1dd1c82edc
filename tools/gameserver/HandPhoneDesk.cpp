/*
 * Carries phone traffic between players: each action is checked against who is asking, ringing or
 * talking, then packed as a ServerCall and sent through m_lines. A call moves from MakeCall, which
 * records a ring, to AnswerCall, which turns the ring into a talking pair or drops it, and ends in
 * HangUp or EndCallsOf. m_asked, m_ringing and m_talking are read and changed under m_lock, and
 * the lock is released before anything is sent. Friends, nicknames, articles and left messages
 * live in m_state instead.
 */
#include "gameserver/HandPhoneDesk.h"

#include "CallHelpers.h"

#include <cstdio>

#include "HandPhoneState.h"
#include "rpc/ServerMirror.h"

namespace gameserver {

namespace {

constexpr DWORD kOfficialBBArticleArrived = 20097;
constexpr DWORD kFriendRequested = 20103, kFriendResponded = 20105;
constexpr DWORD kCallArrived = 20107, kCallAnswered = 20109, kHungUp = 20111, kLineArrived = 20113;
constexpr DWORD kLeftMessageArrived = 20115, kCallStatusChanged = 20117;
constexpr DWORD kFriendLoggedOn = 20133, kFriendLoggedOff = 20135;

using Encode = CRHMRpcServerMirror::EncodeArgs;

} // namespace

void HandPhoneDesk::LoggedOn(const std::string& user)
{
    // Packed once, because the same bytes go to everyone in the loop below.
    const ServerCall on =
        Call(kFriendLoggedOn, [&](CSSPacket& a) { Encode::HP_FriendLoggedOn(a, CString(user), true); });
    for (const std::string& owner : FriendsOf(m_state, user)) m_lines.sendTo(owner, on);
    if (const auto article = NewestArticle(m_state))
        m_lines.sendTo(user, Call(kOfficialBBArticleArrived, [&](CSSPacket& a) {
                           Encode::OfficialBBArticleArrived(a, article->number, COleDateTime(article->date),
                                                            CString(article->title), CString(article->body), '0', '0',
                                                            true);
                       }));
}

void HandPhoneDesk::LoggedOff(const std::string& user)
{
    // Calls end before the friends are told, so a partner gets the hang-up ahead of the logged-off
    // notice.
    EndCallsOf(user);
    const ServerCall off = Call(kFriendLoggedOff, [&](CSSPacket& a) { Encode::HP_FriendLoggedOff(a, CString(user)); });
    for (const std::string& owner : FriendsOf(m_state, user)) m_lines.sendTo(owner, off);
}

std::vector<CFriendGroup> HandPhoneDesk::Data(const std::string& user)
{
    return FriendGroupsOf(m_state, user, m_lines.placeOf);
}

void HandPhoneDesk::RequestFriend(const std::string& user, SSMACHINEID target)
{
    const std::string other = m_lines.userOf(target);
    // Drops a machine with no user behind it and a request to oneself.
    if (other.empty() || other == user) return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Stored as (asker, asked) before the request is sent, so even a very quick answer finds
        // it in RespondFriend.
        m_asked.insert({user, other});
    }
    const SSMACHINEID self = m_lines.machineOf(user);
    const std::string nick = NicknameOf(m_state, user);
    m_lines.sendTo(other, Call(kFriendRequested,
                               [&](CSSPacket& a) { Encode::HP_InsertingFriendListRequested(a, self, CString(nick)); }));
}

void HandPhoneDesk::RespondFriend(const std::string& user, SSMACHINEID requester, bool accept)
{
    const std::string other = m_lines.userOf(requester);
    if (other.empty()) return;
    {
        // Only an answer to a request that was made counts.
        std::lock_guard<std::mutex> guard(m_lock);
        // The pair is looked up in the asker's order: if A asked B, B's answer erases {A, B}.
        // Erasing tests and uses up the request in one step, so a second answer to it ends here,
        // and a refusal uses it up as well.
        if (m_asked.erase({other, user}) == 0) return;
    }
    if (accept) MakeFriends(m_state, other, user);
    const SSMACHINEID self = m_lines.machineOf(user);
    const std::string nick = NicknameOf(m_state, user);
    m_lines.sendTo(other, Call(kFriendResponded, [&](CSSPacket& a) {
                       Encode::HP_InsertingFriendListResponded(a, self, CString(nick), accept);
                   }));
}

void HandPhoneDesk::MakeCall(const std::string& caller, const std::string& callee)
{
    bool free = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The test and the reservation share one lock, so two callers cannot both start ringing
        // the same phone. m_ringing is keyed by the callee and holds the caller.
        free = callee != caller && !m_talking.count(callee) && !m_ringing.count(callee) && !m_talking.count(caller);
        if (free) m_ringing[callee] = caller;
    }
    // The callee's phone shows who calls by the caller's nickname.
    const std::string nick = NicknameOf(m_state, caller);
    const ServerCall ring =
        Call(kCallArrived, [&](CSSPacket& a) { Encode::HP_HandPhoneCallArrived(a, CString(caller), CString(nick)); });
    // Success ends here. A busy callee, one without a place and a failed send all fall through to
    // the status call for the caller.
    if (free && !m_lines.placeOf(callee).empty() && m_lines.sendTo(callee, ring)) return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Only a ring set by this very call is taken back; without the test, a busy callee would
        // lose the ring of somebody else.
        if (free) m_ringing.erase(callee);
    }
    m_lines.sendTo(caller, Call(kCallStatusChanged, [&](CSSPacket& a) {
                       Encode::HP_CallStatusChanged(a, CString(callee), kCallBusyOrAway);
                   }));
}

void HandPhoneDesk::AnswerCall(const std::string& callee, const std::string& caller, bool accept)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_ringing.find(callee);
        // The answer must name the caller who is ringing now, so a late answer to a call already
        // given up changes nothing.
        if (it == m_ringing.end() || it->second != caller) return;
        m_ringing.erase(it);
        if (accept) {
            // Stored in both directions, so either side can find its partner by its own name. Code
            // that ends a call must erase both entries.
            m_talking[callee] = caller;
            m_talking[caller] = callee;
        }
    }
    // The caller learns who answered: the callee's account and nickname.
    const std::string nick = NicknameOf(m_state, callee);
    // Sent for a refusal too; accept tells the caller which it was.
    m_lines.sendTo(caller, Call(kCallAnswered, [&](CSSPacket& a) {
                       Encode::HP_HandPhoneCallAnswered(a, CString(callee), CString(nick), accept);
                   }));
}

// Covers two cases: either side ending a conversation, and a caller giving up before the callee
// has answered. A callee turning down a ring goes through AnswerCall instead.
void HandPhoneDesk::HangUp(const std::string& user, const std::string& other)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto talking = m_talking.find(user);
        // Looked up by other, since the callee is the key; the ring counts only if user is the one
        // who placed it.
        const auto ringing = m_ringing.find(other);
        const bool inCall = talking != m_talking.end() && talking->second == other;
        const bool calling = ringing != m_ringing.end() && ringing->second == user;
        if (!inCall && !calling) return;
        if (inCall) {
            m_talking.erase(user);
            m_talking.erase(other);
        }
        if (calling) m_ringing.erase(other);
    }
    m_lines.sendTo(other, Call(kHungUp, [&](CSSPacket& a) { Encode::HP_HandPhoneHungUp(a, CString(user)); }));
}

void HandPhoneDesk::Say(const std::string& sender, const std::string& receiver, const std::string& text)
{
    // A line is dropped when the receiver is not the sender's current partner.
    if (PartnerOf(sender) != receiver) return;
    const std::string nick = NicknameOf(m_state, sender);
    m_lines.sendTo(receiver, Call(kLineArrived, [&](CSSPacket& a) {
                       Encode::HP_MessageOnPhoneArrived(a, CString(sender), CString(nick), CString(text));
                   }));
}

void HandPhoneDesk::LeaveMessage(const std::string& sender, const std::string& receiver, const std::string& text)
{
    if (receiver.empty()) return;
    // Needs no call in progress. The namespace is spelled out because the plain name would find
    // this method itself; the message is put in the state first and then announced.
    const CPhoneMessage m = gameserver::LeaveMessage(m_state, receiver, sender, m_lines.now(), text);
    m_lines.sendTo(receiver, Call(kLeftMessageArrived, [&](CSSPacket& a) { Encode::HP_LeftMessageArrived(a, m); }));
}

std::string HandPhoneDesk::PartnerOf(const std::string& user) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_talking.find(user);
    // Returns a copy, as the entry may be gone once the lock is released.
    return it == m_talking.end() ? std::string() : it->second;
}

// Clears whatever ties user to others: the conversation, a ring at user's phone and rings user has
// placed.
void HandPhoneDesk::EndCallsOf(const std::string& user)
{
    std::vector<std::string> told;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (const auto it = m_talking.find(user); it != m_talking.end()) {
            told.push_back(it->second);
            // The partner's entry goes first, while the iterator can still be read for its name.
            m_talking.erase(it->second);
            m_talking.erase(it);
        }
        if (const auto it = m_ringing.find(user); it != m_ringing.end()) {
            told.push_back(it->second);
            m_ringing.erase(it);
        }
        // Rings placed by user can only be found by value, hence the full scan. It does not stop
        // at the first, since MakeCall does not refuse a caller who is already ringing someone
        // else.
        for (auto it = m_ringing.begin(); it != m_ringing.end();) {
            if (it->second == user) {
                told.push_back(it->first);
                it = m_ringing.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const std::string& other : told)
        m_lines.sendTo(other, Call(kHungUp, [&](CSSPacket& a) { Encode::HP_HandPhoneHungUp(a, CString(user)); }));
}

} // namespace gameserver
