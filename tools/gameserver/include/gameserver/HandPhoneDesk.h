// The hand phone between users on the stand-in server: friendship requests and their
// answers, calls (ringing, answered, lines, hang-ups), messages left for later, log-on
// and log-off reports to friends, and the official board's newest article at log-on.
// What persists lives in the game state; who is ringing or talking with whom lives
// only while the connections do.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gameserver/GameServer.h"
#include "rpc/Records.h"

namespace gameserver {

inline constexpr DWORD kCallBusyOrAway = 2; // HP_CallStatusChanged: the callee cannot take it

class HandPhoneDesk {
public:
    // How the desk reaches the connections.
    struct Lines {
        // Sends the call to the user's connection; false when the user is not on line.
        std::function<bool(const std::string& user, const ServerCall&)> sendTo;
        // The place code of an on-line user; empty when off line.
        std::function<std::string(const std::string& user)> placeOf;
        // The user of a connection; empty when none is logged on there.
        std::function<std::string(SSMACHINEID)> userOf;
        std::function<SSMACHINEID(const std::string& user)> machineOf;
        // The clock of left messages (days since 1899-12-30).
        std::function<double()> now;
    };

    HandPhoneDesk(GameState& state, Lines lines) : m_state(state), m_lines(std::move(lines)) {}

    void LoggedOn(const std::string& user);
    void LoggedOff(const std::string& user);

    std::vector<CFriendGroup> Data(const std::string& user);
    void RequestFriend(const std::string& user, SSMACHINEID target);
    void RespondFriend(const std::string& user, SSMACHINEID requester, bool accept);

    void MakeCall(const std::string& caller, const std::string& callee);
    void AnswerCall(const std::string& callee, const std::string& caller, bool accept);
    void HangUp(const std::string& user, const std::string& other);
    void Say(const std::string& sender, const std::string& receiver, const std::string& text);
    void LeaveMessage(const std::string& sender, const std::string& receiver, const std::string& text);

    // Who is in a call with whom (both directions), for tests.
    std::string PartnerOf(const std::string& user) const;

private:
    void EndCallsOf(const std::string& user);

    GameState& m_state;
    Lines m_lines;
    mutable std::mutex m_lock;
    // Ringing: callee -> caller. Talking: each -> the other.
    std::map<std::string, std::string> m_ringing;
    std::map<std::string, std::string> m_talking;
    // Friendship asked: (requester, target).
    std::set<std::pair<std::string, std::string>> m_asked;
};

} // namespace gameserver
