// Wrong passwords slow the next log-ons, without letting anyone hold an account
// hostage. After the n-th wrong password in a row, the pause is firstDelay * 2^(n-1),
// at most maxDelay, and it counts in two ways:
// - for the address it came from, whatever the account: log-ons from that address
//   take turns, each checked a pause after the one before (one address cannot guess
//   faster by opening more connections);
// - for the account, from every address, but only as a pause after its last wrong
//   password, fixed when a log-on arrives: a log-on from another address is checked
//   at most maxDelay after it arrives, however many log-ons one address queues.
// A right password clears its account's count; counts fade away after kForgetAfter
// without a wrong password. Only the session that logs on waits (see GameServer),
// and the accounts and addresses kept are bounded.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "platform/Types.h"

namespace gameserver {

class LogonThrottle {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kMaxKept = 4096;
    static constexpr std::chrono::minutes kForgetAfter{10};

    LogonThrottle(DWORD firstDelayMs, DWORD maxDelayMs) : m_firstMs(firstDelayMs), m_maxMs(maxDelayMs) {}

    // A log-on of the account arrives: the moment its account lets it be checked
    // (now, or the end of the pause after the account's last wrong password; never
    // later than now + maxDelay). Asked once, when the log-on arrives. An empty
    // account (an id nobody has) has no pause of its own.
    Clock::time_point AccountReady(const std::string& account, Clock::time_point now);
    // The address's turn for a log-on that may not be checked before notBefore. At or
    // before now: the turn is taken now (the address's next log-on comes a pause
    // later). Later: the moment to ask again (another log-on from the address may take
    // the turn first; one whose client has gone just stops asking).
    Clock::time_point Turn(const std::string& address, Clock::time_point notBefore, Clock::time_point now);
    void Failed(const std::string& account, const std::string& address, Clock::time_point now);
    void Succeeded(const std::string& account);
    // The pause after this many wrong passwords in a row.
    Clock::duration Delay(int failures) const;
    size_t AddressesKept() const;
    size_t AccountsKept() const;

private:
    struct Entry {
        int failures = 0;
        Clock::time_point lastFailure{};
        // The last turn taken (addresses only).
        Clock::time_point lastTurn{};
    };
    // The end of an entry's pause: after its last wrong password, or, with turns,
    // after its last turn.
    Clock::time_point ReadyAt(const Entry& e, bool turns) const;
    // The entry of a key, forgetting it when it has faded; null when none.
    Entry* Find(std::map<std::string, Entry>& table, const std::string& key, Clock::time_point now);
    Entry& Make(std::map<std::string, Entry>& table, const std::string& key, Clock::time_point now);
    bool Faded(const Entry& e, Clock::time_point now) const;

    DWORD m_firstMs, m_maxMs;
    mutable std::mutex m_lock;
    std::map<std::string, Entry> m_accounts, m_addresses;
};

} // namespace gameserver
